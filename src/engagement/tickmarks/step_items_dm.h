#pragma once

#include "core/modules/engagement.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/data_modules.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <vector>

namespace quenley {

class IAuditDataItem;

/// The engagement's working papers linked to one record of another kind: the documents that a risk affects, the
/// papers a tickmark refers to and the like. A variant names its query and sets its one key; the list, its review
/// state and hints, double click and the papers' own menus are the same for all. The windows of risks, control
/// activities, statement lines and tickmarks show a variant in a TAuditDataStepItemsFrameTemplate.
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
    /// The variant's list: the columns of every list, then those in `extra`, by AUDIT_ID and the variant's key.
    void DefineList(const Sql& select, std::vector<Field> extra = {});
    /// The variant's key parameter, set before every read.
    virtual void SetKeyParams() = 0;
    Transaction& ListTransaction() { return FListTransaction; }

private:
    Transaction& FListTransaction;
    IAuditDataMethod* FMethod = nullptr;
    std::map<qint64, std::unique_ptr<IAuditDataItem>> FDataItems;
};

/// A list of the papers linked to the record of one ID; -1 lists none.
class TAuditDataStepItemsKeyedDM : public TAuditDataStepItemsTemplateDM
{
public:
    qint64 Key() const { return FKey; }
    /// A different value reads the list again.
    void SetKey(qint64 key);

protected:
    TAuditDataStepItemsKeyedDM(const Sql& select, QString keyParam, std::vector<Field> extra = {});
    void SetKeyParams() override;

private:
    QString FKeyParam;
    qint64 FKey = -1;
};

/// The papers that a risk activates.
class TAuditDataStepItemsRisksAffectedDocumentsDM : public TAuditDataStepItemsKeyedDM
{
public:
    TAuditDataStepItemsRisksAffectedDocumentsDM();
    qint64 RiskID() const { return Key(); }
    void SetRiskID(qint64 riskID) { SetKey(riskID); }
};

/// The papers that are a risk's substantive procedures.
class TAuditDataStepItemsRisksSubstantiveProceduresDM : public TAuditDataStepItemsKeyedDM
{
public:
    TAuditDataStepItemsRisksSubstantiveProceduresDM();
    qint64 RiskID() const { return Key(); }
    void SetRiskID(qint64 riskID) { SetKey(riskID); }
};

/// The papers that test a control activity, with their score.
class TAuditDataStepItemsControlActionsControlTestsDM : public TAuditDataStepItemsKeyedDM
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataStepItemsControlActionsControlTestsDM)

public:
    TAuditDataStepItemsControlActionsControlTestsDM();
    qint64 ActionID() const { return Key(); }
    void SetActionID(qint64 actionID) { SetKey(actionID); }
};

/// The papers that a line of the income statement activates.
class TAuditDataStepItemsIncomeStatementAffectedDocumentsDM : public TAuditDataStepItemsKeyedDM
{
public:
    TAuditDataStepItemsIncomeStatementAffectedDocumentsDM();
    qint64 AccountISItemID() const { return Key(); }
    void SetAccountISItemID(qint64 lineID) { SetKey(lineID); }
};

/// The papers that a line of the statement of financial position activates.
class TAuditDataStepItemsStatementFPAffectedDocumentsDM : public TAuditDataStepItemsKeyedDM
{
public:
    TAuditDataStepItemsStatementFPAffectedDocumentsDM();
    qint64 AccountItemID() const { return Key(); }
    void SetAccountItemID(qint64 lineID) { SetKey(lineID); }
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
    /// Whether the member may change the content of the paper in focus, and so take its link off: the list names every
    /// linked paper to the team, and the server takes a link off only where the paper's content may change.
    bool MayRemoveCurrent();

    Transaction& UpdateTransaction;

protected:
    void SetKeyParams() override;

private:
    void Write(const Sql& statement, const std::vector<qint64>& itemIDs);

    Value FTickmarkID;
    bool FAutoCommit;
};

} // namespace quenley
