#pragma once

#include "core/modules/audit_app.h"
#include "platform/data/value.h"

#include <QHash>
#include <QList>

#include <optional>

namespace quenley {

class GridColumn;
class Transaction;

/// The register of clients. The operations that answer a Boolean are modal, and true means saved.
class ICRMContractors : public IModule
{
public:
    virtual void Show() = 0;
    virtual void ShowModal() = 0;
    /// All clients in one editable grid.
    virtual bool Edit() = 0;
    /// The same grid in the caller's transaction, starting on `current`; the client that the user leaves it on.
    virtual Value ChooseContractor(const Value& current, Transaction& transaction) = 0;

    /// The key of the new client; null when the user cancels.
    virtual Value NewContractorInGroup(const QString& name, const Value& groupID) = 0;
    Value NewContractor(const QString& name) { return NewContractorInGroup(name, {}); }
    virtual bool EditContractor(qint64 contractorID) = 0;
    virtual void ShowContractorDetails(qint64 contractorID) = 0;

    /// These two change all the clients or, after an error, none. They ask nothing.
    virtual void DeleteContractors(const QList<qint64>& contractorIDs) = 0;
    virtual void MoveContractorsToGroup(const Value& groupID, const QList<qint64>& contractorIDs) = 0;
    /// False at once for a user who may not merge.
    virtual bool MergeContractors(const QList<qint64>& contractorIDs) = 0;

    virtual void ShowContractorOffices(qint64 contractorID) = 0;
    /// The premises that the user ticks.
    virtual QList<qint64> SelectContractorOffices(qint64 contractorID) = 0;
    virtual bool NewContractorOffice(qint64 contractorID) = 0;
    virtual bool EditContractorOffice(qint64 contractorID, qint64 officeID) = 0;

    virtual void EditActivityTypes() = 0;
    virtual void EditMarketTypes() = 0;
    virtual void EditSectorsOfEconomy() = 0;
    virtual void EditOwnershipTypes() = 0;
    virtual void EditOfficeTypes() = 0;
    /// The telephone number that the user picks; empty when none.
    virtual QString SelectPhoneFromAddressBook() = 0;

    /// Makes a column of client statuses show their captions and pictures.
    virtual void SetContractorStateImageComboBoxProps(GridColumn& column) = 0;

    /// Whether the editor's registration number has a button that searches the company register.
    bool EnableClientRegister = true;
};

/// The client windows beyond the register itself: details, premises, the address book and merging. The register's
/// module passes these operations on once a module registers this interface.
class ICRMContractorDetails : public IModule
{
public:
    virtual void ShowContractorDetails(qint64 contractorID) = 0;
    /// The merge window for these clients; the caller has checked the user's rights. True when it closed with OK.
    virtual bool ShowMergeContractors(const QList<qint64>& contractorIDs) = 0;

    virtual void ShowContractorOffices(qint64 contractorID) = 0;
    virtual QList<qint64> SelectContractorOffices(qint64 contractorID) = 0;
    virtual bool NewContractorOffice(qint64 contractorID) = 0;
    virtual bool EditContractorOffice(qint64 contractorID, qint64 officeID) = 0;
    virtual QString SelectPhoneFromAddressBook() = 0;
};

/// A company chosen in the company register, and how the user wants it copied into the client.
struct TRegisterCompany
{
    /// By the names of the register's answer, nested ones dotted: "companyName", "seat.addressDistrictEkatte".
    QHash<QString, QString> Fields;
    bool OverrideExisting = true;
    bool CopyToContactInfo = true;
};

/// The search in the company register.
class ICRMContractorRegisterSearch : public IModule
{
public:
    /// Shows the search dialog; a text that is not empty is searched at once. Nothing when the user cancels.
    virtual std::optional<TRegisterCompany> SearchInRegister(const QString& text) = 0;
};

} // namespace quenley
