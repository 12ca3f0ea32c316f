#pragma once

#include "engagement/model/cached_lists.h"
#include "financials/trial_balance/trial_balance_settings.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/grid.h"
#include "ui/templates/data/load_save_form.h"

#include <functional>

namespace quenley {

/// One adjusting entry of a working paper with its lines: new, edited or shown. Save writes the entry and its lines in
/// one transaction, numbering the lines in their order, after asking when debit and credit do not balance; when the
/// server refuses any of it, nothing is stored and the window keeps the edits.
class TAdjustmentEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAdjustmentEditForm)

public:
    /// An adjustment ID below 1 is a new entry of the paper `itemID`.
    TAdjustmentEditForm(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID, bool readOnly);

    qint64 AdjustmentID() const { return FAdjustmentID; }

    Transaction ReadTransaction;
    Transaction WriteTransaction;
    DataSet mtReports, mtAccounts, mtAdjustment, mtAdjustmentEntries;
    DataGrid dgEntries{"dgEntries"};

protected:
    Layout BuildLayout() override;
    QString StoragePath() const override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;

private:
    /// With a closing balance still empty, the opening and turnover amounts make it.
    void FixClosingBalance(const QString& side);
    /// The entry's key: the one the server gave it in this save when it is new.
    qint64 SavedAdjustmentID() const;

    TTrialBalanceSettings FSettings;
    qint64 FItemID;
    qint64 FAdjustmentID;
    bool FReadOnly;
};

/// The engagement's adjusting entries, of the papers that the user may read: new, edit, details, delete, post.
class TAdjustingEntriesForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAdjustingEntriesForm)

public:
    TAdjustingEntriesForm(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings);

    /// Opens the window for a new entry of the paper; its ID when it was saved, else null.
    static Value New(const TTrialBalanceSettings& settings, qint64 itemID);
    static bool Edit(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID);
    static void Details(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID);
    /// In the given order, each in its own transaction: one that the server refuses stops the rest, and those before it
    /// stay deleted.
    static void Delete(const TTrialBalanceSettings& settings, const std::vector<qint64>& adjustmentIDs);
    static void Adjust(const TTrialBalanceSettings& settings, qint64 adjustmentID);

    Transaction ReadTransaction;
    DataSet mtAdjustments;
    DataGrid dgAdjustments{"dgAdjustments"};
    Action acNew, acEditEntry, acDetails, acDelete, acPost, acCloseEntries;

protected:
    Layout BuildLayout() override;

private:
    void Reload(const Value& focus = {});
    /// Opens an entry's window; when that fails, the list is read again before the error goes on.
    void ReloadingOnError(const std::function<void()>& open);
    qint64 Focused(const char* field) const;
    /// Whether the member may change the paper of the focused entry, whose content the entry is.
    bool MayChangeFocusedPaper();

    IAuditDataMethod& FEngagement;
    TTrialBalanceSettings FSettings;
    TAuditDataCachedItemsList FPapers;
};

} // namespace quenley
