#pragma once

#include "core/modules/audit_app.h"
#include "core/types/crm_types.h"
#include "platform/data/value.h"

#include <QList>

namespace quenley {

/// What the firm sells, and at which prices.
class ICRMProducts : public IModule
{
public:
    virtual void Show() = 0;
    virtual void ShowPricelists() = 0;
    virtual void EditUnits() = 0;
    virtual void EditCharacteristics() = 0;
    /// Modal; true when the prices were saved.
    virtual bool EditPrices(qint64 versionID) = 0;
    /// The products that the user ticks.
    virtual QList<qint64> SelectProducts() = 0;

    /// These two ask for the name of the copy, and give its key; null when the user cancels.
    virtual Value CopyProduct(qint64 productID, const QString& proposedName) = 0;
    virtual Value CopyPricelistVersion(qint64 versionID, const QString& proposedName) = 0;
    /// All of them or, after an error, none. A null group is no group.
    virtual void MoveProductsToGroup(const Value& groupID, const QList<qint64>& productIDs) = 0;

    /// Shared by all users; only an administrator's change is stored.
    virtual TProductsDepartmentFilter ProductsDepartmentFilter() = 0;
    virtual void SetProductsDepartmentFilter(TProductsDepartmentFilter filter) = 0;
};

/// Quotes made to clients.
class IFDocsQuotes : public IModule
{
public:
    /// These two give the key of the saved quote, or null when the user cancelled.
    virtual Value NewQuote() = 0;
    virtual Value NewQuoteForContractor(qint64 contractorID) = 0;
    /// True when it was saved.
    virtual bool EditQuote(qint64 quoteID) = 0;
    /// Asks nothing: the caller confirms.
    virtual void DeleteQuote(qint64 quoteID) = 0;
    /// The list, one window at a time.
    virtual void EditQuotes() = 0;
};

/// Clients' orders.
class IFDocsOrders : public IModule
{
public:
    /// These give the key of the saved order, or null when the user cancelled.
    virtual Value NewOrder() = 0;
    virtual Value NewOrderForContractor(qint64 contractorID) = 0;
    /// Its client, price list and lines are the quote's.
    virtual Value NewOrderFromQuote(qint64 quoteID) = 0;
    virtual bool EditOrder(qint64 orderID) = 0;
    virtual void DeleteOrder(qint64 orderID) = 0;
    virtual void EditOrders() = 0;
};

} // namespace quenley
