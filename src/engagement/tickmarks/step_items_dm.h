#pragma once

#include "core/modules/engagement.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <map>
#include <memory>

namespace quenley {

class IAuditDataItem;

/// The engagement's working papers linked to one record of another kind: the documents that a risk affects, the
/// papers a tickmark refers to and the like. A variant names its query and sets its one key; the list, its review
/// state and hints, double click and the papers' own menus are the same for all.
class TAuditDataStepItemsTemplateDM : public TTemplateDataModule
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepItemsTemplateDM)

public:
    /// With `transaction`, the list reads through it, so that it sees what the caller has written and not committed.
    explicit TAuditDataStepItemsTemplateDM(Transaction* transaction = nullptr);
    ~TAuditDataStepItemsTemplateDM() override;

    IAuditDataMethod* Method() const { return FMethod; }
    /// Another engagement reads the list again.
    void SetMethod(IAuditDataMethod* method);
    /// Forgets the papers made for the rows and reads the list again; without an engagement the list is empty.
    void RefreshData();

    /// The paper of a row, made on first request; null when the engagement has none of that ID.
    IAuditDataItem* CachedItem(qint64 itemID);
    /// Reads the current row again; a row that is gone or cannot be read stays as it was.
    void RefreshCurrentRow();

    /// 0 none, 1 completed, 2 checked, 3 both.
    static int ItemState(const Row& row);
    static QString ItemStateHint(const Row& row);

    Transaction ReadTransaction;
    DataSet qryDocuments;

protected:
    /// The variant's key parameter, set before every read.
    virtual void SetKeyParams() = 0;
    Transaction& ListTransaction() { return FListTransaction; }

private:
    Transaction& FListTransaction;
    IAuditDataMethod* FMethod = nullptr;
    std::map<qint64, std::unique_ptr<IAuditDataItem>> FDataItems;
};

/// The papers that a tickmark refers to. Links are written in the caller's transaction when one is given, else each
/// call commits its own; a failure is reported, and the list is read again in every case.
class TAuditDataStepItemsTickmarksItemsDM : public TAuditDataStepItemsTemplateDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepItemsTickmarksItemsDM)

    std::unique_ptr<Transaction> FOwnUpdate; // before the transaction that refers to it

public:
    explicit TAuditDataStepItemsTickmarksItemsDM(Transaction* transaction = nullptr);

    const Value& TickmarkID() const { return FTickmarkID; }
    /// A different value reads the list again.
    void SetTickmarkID(const Value& tickmarkID);

    /// Nothing happens without a tickmark. A paper linked already stays linked once.
    void AddItems(const std::vector<qint64>& itemIDs);
    void RemoveItems(const std::vector<qint64>& itemIDs);

    Transaction& UpdateTransaction;

protected:
    void SetKeyParams() override;

private:
    void Write(const Sql& statement, const std::vector<qint64>& itemIDs);

    Value FTickmarkID;
    bool FAutoCommit;
};

} // namespace quenley
