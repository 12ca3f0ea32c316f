#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// What the firm sells, and at which prices.
class ICRMProducts : public IModule
{
public:
    virtual void Show() = 0;
    virtual void ShowPricelists() = 0;
    virtual void EditUnits() = 0;
    virtual void EditCharacteristics() = 0;
};

/// Quotes made to clients.
class IFDocsQuotes : public IModule
{
public:
    virtual void EditQuotes() = 0;
};

/// Clients' orders.
class IFDocsOrders : public IModule
{
public:
    virtual void EditOrders() = 0;
};

} // namespace quenley
