/*
 * Lets the team list, enter, change, post and delete the adjusting entries of an engagement.
 * TAdjustingEntriesForm shows the list and runs the commands; adding, editing and viewing go
 * through TAdjustmentEditForm, a modal window with one entry and its lines. The edit form reads on
 * one transaction and writes on another: changes are held in its data sets until DoSaveData
 * applies the entry and then its lines. Delete and Adjust call server procedures directly, in
 * transactions of their own. Reloading the list also clears what the form has looked up about
 * working papers.
 */
#include "financials/trial_balance/adjustment_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_parts.h"
#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "platform/data/changed_columns.h"
#include "platform/data/required_row.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "ui/settings/vel_properties.h"
#include "util/grid/grid_selection.h"

namespace quenley {
namespace {

// The order matters beyond display: DoLoadData proposes the first row without a parent for a new
// entry, and rows without a number come first.
const Sql kReports{"select ITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE from VIEW_USER_AS_AUDIT_TB_REPORTS "
                   "where AUDIT_ID = :AUDIT_ID order by ITEM_NO nulls first"};
const Sql kAccounts{"select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME from VIEW_AS_AUDIT_ACCOUNTCHART "
                    "where AUDIT_ID = :AUDIT_ID order by ACCOUNT_SHIF, ACCOUNT_NAME"};
// NEW_ADJUSTMENT_ID is selected as an empty column so that the row has a place for the key that
// the server returns on insert; SavedAdjustmentID reads it there.
const Sql kAdjustment{
    "select ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_FIXED_BY_NAME, "
    "ADJUSTMENT_FIXED_DATE, ADJUSTMENT_NOTE, ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, "
    "REPORT_ID, cast(null as bigint) as NEW_ADJUSTMENT_ID from VIEW_USER_AD_ADJUSTMENTS "
    "where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID"};
// The server draws the keys of new entries and lines and returns them.
const Sql kAddAdjustment{"execute procedure ADD_AD_ADJUSTMENTS(null, :AUDIT_ID, :ITEM_ID, :ADJUSTMENT_TYPE, "
                         ":ADJUSTMENT_FIXED, :ADJUSTMENT_NOTE, :ADJUSTMENT_FIN_RESULT, :ADJUSTMENT_TAX_RESULT, "
                         ":EXTRAPOLATED_VALUES, :REPORT_ID)"};
// CHANGED_COLUMNS tells the server which columns to write; the data set's beforeWrite handler
// fills it.
const Sql kUpdateAdjustment{"execute procedure UPDATE_AD_ADJUSTMENTS(:ADJUSTMENT_ID, :AUDIT_ID, :ITEM_ID, "
                            ":ADJUSTMENT_TYPE, :ADJUSTMENT_FIXED, :ADJUSTMENT_NOTE, :ADJUSTMENT_FIN_RESULT, "
                            ":ADJUSTMENT_TAX_RESULT, :EXTRAPOLATED_VALUES, :REPORT_ID, :CHANGED_COLUMNS)"};
// Read in the order of ENTRY_NO, which DoSaveData rewrites, so the lines come back in the order
// they had when they were saved.
const Sql kEntries{"select ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, ENTRY_OB_CR, "
                   "ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR from VIEW_USER_AD_ADJUSTMENT_ENTRIES "
                   "where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID order by ENTRY_NO"};
const Sql kAddEntry{"execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :AUDIT_ID, :ADJUSTMENT_ID, :ACCOUNT_ID, "
                    ":ENTRY_NO, :ENTRY_OB_DR, :ENTRY_OB_CR, :ENTRY_TO_DR, :ENTRY_TO_CR, :ENTRY_CB_DR, :ENTRY_CB_CR)"};
const Sql kUpdateEntry{"execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:ENTRY_ID, :AUDIT_ID, :ADJUSTMENT_ID, "
                       ":ACCOUNT_ID, :ENTRY_NO, :ENTRY_OB_DR, :ENTRY_OB_CR, :ENTRY_TO_DR, :ENTRY_TO_CR, :ENTRY_CB_DR, "
                       ":ENTRY_CB_CR, :CHANGED_COLUMNS)"};
const Sql kDeleteEntry{"execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:OLD_ENTRY_ID, :AUDIT_ID)"};
const Sql kDelete{"execute procedure DELETE_AD_ADJUSTMENTS(:ADJUSTMENT_ID, :AUDIT_ID)"};
const Sql kPost{"execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:ADJUSTMENT_ID, :AUDIT_ID)"};
// One row per entry with the closing totals of its lines. A line with an empty amount counts as
// zero, but a sum over no lines is null, so an entry without lines has empty totals and not 0. The
// coalesce in PAPER keeps a missing code or name from making the whole text null, and trim removes
// the blank that is then left over.
const Sql kAdjustments{
    "select A.ADJUSTMENT_ID, A.ITEM_ID, trim(coalesce(A.ITEM_SHIF, '') || ' ' || coalesce(A.ITEM_NAME, '')) as PAPER, "
    "A.ADJUSTMENT_TYPE, A.ADJUSTMENT_FIXED, A.ADJUSTMENT_FIXED_DATE, A.ADJUSTMENT_FIXED_BY_NAME, A.REPORT_NAME, "
    "A.ADJUSTMENT_NOTE, A.ADJUSTMENT_FIN_RESULT, A.ADJUSTMENT_TAX_RESULT, "
    "(select sum(coalesce(E.ENTRY_CB_DR, 0)) from VIEW_USER_AD_ADJUSTMENT_ENTRIES E "
    "where E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID) as CB_DR, "
    "(select sum(coalesce(E.ENTRY_CB_CR, 0)) from VIEW_USER_AD_ADJUSTMENT_ENTRIES E "
    "where E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID) as CB_CR "
    "from VIEW_USER_AD_ADJUSTMENTS A where A.AUDIT_ID = :AUDIT_ID order by A.ADJUSTMENT_TYPE, A.ITEM_SHIF, "
    "A.ADJUSTMENT_ID"};

// The order is relied on by position: 0 and 1 are the opening balance, 2 and 3 the turnover, 4 and
// 5 the closing balance, debit before credit. The labels, the OneColumn tests and the totals in
// DoSaveData all go by these indexes.
const char* const kEntryAmounts[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                     "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};
// The columns of a line that CHANGED_COLUMNS can name. A column left out here could be changed in
// the window without the server being told to write it.
const char* const kEntryColumns[] = {"ACCOUNT_ID",  "ENTRY_NO",    "ENTRY_OB_DR", "ENTRY_OB_CR",
                                     "ENTRY_TO_DR", "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};

// Both forms show the kind of an entry with the same captions, so the field is built in one place.
Field KindField()
{
    return Field{"ADJUSTMENT_TYPE", TAdjustmentEditForm::tr("Type"), FieldType::Integer}.choicesFrom(
        TCaptions::Of(TAdjustmentKind{}).Captions);
}

} // namespace

// An `adjustmentID` below 1 means a new entry. A completed audit makes the window read-only
// whatever the caller asks for.
TAdjustmentEditForm::TAdjustmentEditForm(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID,
                                         bool readOnly)
    : TTemplatePDBSDIForm({.Caption = readOnly           ? tr("Adjustment details")
                                      : adjustmentID < 1 ? tr("Add adjustment")
                                                         : tr("Edit adjustment"),
                           .Icon = "adjustment",
                           .HelpContext = 201104,
                           .Size = {150, 34}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      mtReports(ReadTransaction),
      mtAccounts(ReadTransaction),
      mtAdjustment(ReadTransaction, WriteTransaction),
      mtAdjustmentEntries(ReadTransaction, WriteTransaction),
      FSettings(settings),
      FItemID(itemID),
      FAdjustmentID(adjustmentID),
      FReadOnly(readOnly || settings.Completed)
{
    TrackChanges({&mtAdjustment, &mtAdjustmentEntries}, {&WriteTransaction});
    mtReports.define({.select = kReports}, {Field{"ITEM_ID", FieldType::BigInt}, Field{"PARENT_ID", FieldType::BigInt},
                                            Field{"ITEM_NAME", tr("Trial balance")}});
    mtReports.setTree("ITEM_ID", "PARENT_ID");
    mtAccounts.define({.select = kAccounts}, {Field{"ACCOUNT_ID", FieldType::BigInt}, Field{"ACCOUNT_SHIF", tr("Code")},
                                              Field{"ACCOUNT_NAME", tr("Name")}});

    // Cached, so edits stay in memory until DoSaveData applies them. There is no delete statement
    // here: this window can remove lines, but the entry itself is deleted from the list.
    mtAdjustment.define({.select = kAdjustment,
                         .key = {"ADJUSTMENT_ID"},
                         .insert = kAddAdjustment,
                         .update = kUpdateAdjustment,
                         .cached = true},
                        {Field{"ADJUSTMENT_ID", tr("Adjustment ID"), FieldType::BigInt}.readOnly(),
                         Field{"AUDIT_ID", FieldType::BigInt}.hidden(), Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                         KindField(), Field{"ADJUSTMENT_FIXED", tr("Posted"), FieldType::Integer}.boolean(),
                         Field{"ADJUSTMENT_FIXED_BY_NAME", tr("Posted by")}.readOnly(),
                         Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on"), FieldType::Date}.readOnly(),
                         Field{"ADJUSTMENT_NOTE", tr("Note"), FieldType::String, 4096},
                         Field{"ADJUSTMENT_FIN_RESULT", tr("Financial result"), FieldType::Decimal, 2}.money(),
                         Field{"ADJUSTMENT_TAX_RESULT", tr("Tax result"), FieldType::Decimal, 2}.money(),
                         Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
                         Field{"REPORT_ID", tr("Trial balance"), FieldType::BigInt}.required().lookup(
                             mtReports, "ITEM_ID", "ITEM_NAME"),
                         // The key that the server gave a new entry, which its lines are written with.
                         Field{"NEW_ADJUSTMENT_ID", FieldType::BigInt}.hidden()});
    mtAdjustment.beforeWrite.add([this](const Change& change, Query& statement) {
        // The keys come from the window and not from the row, so the entry is written for the
        // engagement and the paper that the window was opened with.
        statement.set({{"ADJUSTMENT_ID", FAdjustmentID}, {"AUDIT_ID", FSettings.AuditID}, {"ITEM_ID", FItemID}});
        // A colleague may have posted the entry or changed its other fields since this window read it: the server
        // writes only what changed here, so a note typed here does not take a posting made meanwhile back.
        if (change.kind == ChangeKind::Update)
            statement.set({{"CHANGED_COLUMNS",
                            changedColumns(change.row, {"ADJUSTMENT_TYPE", "ADJUSTMENT_FIXED", "ADJUSTMENT_NOTE",
                                                        "ADJUSTMENT_FIN_RESULT", "ADJUSTMENT_TAX_RESULT",
                                                        "EXTRAPOLATED_VALUES", "REPORT_ID"})}});
    });

    // ACCOUNT_NAME is not a column of kEntries: it is looked up in mtAccounts by ACCOUNT_ID and so
    // follows the account chosen.
    std::vector<Field> entries{Field{"ENTRY_ID", FieldType::BigInt}.hidden(),
                               Field{"AUDIT_ID", FieldType::BigInt}.hidden(),
                               Field{"ADJUSTMENT_ID", FieldType::BigInt}.hidden(),
                               Field{"ACCOUNT_ID", tr("Account"), FieldType::BigInt}.required().lookup(
                                   mtAccounts, "ACCOUNT_ID", "ACCOUNT_SHIF", {"ACCOUNT_SHIF", "ACCOUNT_NAME"}),
                               Field{"ACCOUNT_NAME", tr("Account name"), FieldType::String, 150}.lookedUp(
                                   "ACCOUNT_ID", mtAccounts, "ACCOUNT_ID", "ACCOUNT_NAME"),
                               Field{"ENTRY_NO", FieldType::Integer}.hidden()};
    const QString labels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                              tr("Turnover|Cr"),        tr("Closing balance|Dr"), tr("Closing balance|Cr")};
    for (int i = 0; i < 6; ++i) {
        QString label = labels[i];
        // With OneColumn the closing pair stands for the adjustment itself: index 4 is labelled
        // "Adjustment|Dr" instead of "Closing balance|Dr", and index 5 likewise for Cr.
        if (settings.OneColumn && i >= 4)
            label = i == 4 ? tr("Adjustment|Dr") : tr("Adjustment|Cr");
        entries.push_back(Field{kEntryAmounts[i], label, FieldType::Decimal, 2}.money());
    }
    mtAdjustmentEntries.define({.select = kEntries,
                                .key = {"ENTRY_ID"},
                                .insert = kAddEntry,
                                .update = kUpdateEntry,
                                .remove = kDeleteEntry,
                                .cached = true},
                               std::move(entries));
    mtAdjustmentEntries.beforeWrite.add([this](const Change& change, Query& statement) {
        // The key is asked for at the moment of writing. For a new entry it exists only after the
        // entry's own insert has run, which is why DoSaveData applies the entry before its lines.
        Params values{{"ADJUSTMENT_ID", SavedAdjustmentID()}, {"AUDIT_ID", FSettings.AuditID}};
        // A line's save writes what this window changed in it: a colleague's other amount or account stays.
        if (change.kind == ChangeKind::Update)
            values.set("CHANGED_COLUMNS", changedColumns(change.row, kEntryColumns));
        statement.set(values);
    });
    // Registers four handlers, for ENTRY_OB_DR, ENTRY_TO_DR, ENTRY_OB_CR and ENTRY_TO_CR. The
    // captured `side` points to a string literal, so it stays valid after the loop. The closing
    // columns get no handler, so filling one does not lead back here.
    for (const char* side : {"DR", "CR"})
        for (const char* part : {"ENTRY_OB_", "ENTRY_TO_"})
            mtAdjustmentEntries.onChange(part + QString(side), [this, side] { FixClosingBalance(side); });

    // A read-only window has nothing to save, so it does not ask on closing, and neither data set
    // takes edits.
    if (FReadOnly) {
        ReadOnly = true;
        SaveChanges = false;
        AskWhenClose = false;
        mtAdjustment.setReadOnly(true);
        mtAdjustmentEntries.setReadOnly(true);
    }
}

QString TAdjustmentEditForm::StoragePath() const
{
    // OneColumn shows fewer amounts under other labels, so its layout is stored apart and does not
    // overwrite the one with all six.
    return FSettings.OneColumn ? "Forms/" + ClassName() + "-1C/" : TTemplatePDBSDIForm::StoragePath();
}

// Proposes a closing balance for `side` as the sum of its opening balance and turnover, when the
// FixTBCB option is on. It acts only while both closing amounts are empty or zero: an amount that
// already stands on either side, typed or proposed, is kept. An opening Dr of 100 in an otherwise
// empty line gives a closing Dr of 100.
void TAdjustmentEditForm::FixClosingBalance(const QString& side)
{
    const auto amount = [this](const QString& name) {
        // An empty cell counts as zero, so one filled cell is enough for a sum.
        return mtAdjustmentEntries[name].isNull() ? Decimal() : mtAdjustmentEntries[name].toDecimal();
    };
    if (!AppProperties().ErrorsProperties.FixTBCB || amount("ENTRY_CB_DR") != Decimal() ||
        amount("ENTRY_CB_CR") != Decimal())
        return;
    const Decimal closing = amount("ENTRY_OB_" + side) + amount("ENTRY_TO_" + side);
    // A sum of zero, as from 100 and -100, is not written, so an empty closing cell stays empty.
    if (closing != Decimal())
        mtAdjustmentEntries.set("ENTRY_CB_" + side, closing);
}

Layout TAdjustmentEditForm::BuildLayout()
{
    // An amount takes the width its digits need, and the account's name the room the amounts leave.
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_ID"}.width(77).footer({.function = Aggregate::Count}),
                                    GridColumn{"ACCOUNT_NAME"}.width(226).stretch()};
    // OneColumn makes indexes 0 to 3, the opening balance and the turnover, internal and leaves
    // the closing pair to work with.
    for (int i = 0; i < 6; ++i)
        columns.push_back(
            GridColumn{kEntryAmounts[i]}.width(90).fitContent().sum().internal(FSettings.OneColumn && i < 4));
    return Column{
        Across{Input{"ADJUSTMENT_TYPE", ImageCombo<TAdjustmentKind>()}, "REPORT_ID", "ADJUSTMENT_FIXED",
               "EXTRAPOLATED_VALUES"},
        Across{"ADJUSTMENT_FIN_RESULT", "ADJUSTMENT_TAX_RESULT", "ADJUSTMENT_FIXED_BY_NAME", "ADJUSTMENT_FIXED_DATE"},
        Input{"ADJUSTMENT_NOTE"}.memo().lines(3),
        Grid{dgEntries, mtAdjustmentEntries}.columns(std::move(columns)).caption(tr("Entries")), SaveCancelButtons()}
        .of(mtAdjustment);
}

// Opens the lookups, the entry and its lines on one read transaction, then either insists that the
// entry exists or starts a new one. A read-only window without a key gets no new row.
void TAdjustmentEditForm::DoLoadData()
{
    const WaitCursor wait;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    const Params params{{"AUDIT_ID", FSettings.AuditID}, {"ADJUSTMENT_ID", FAdjustmentID}};
    // The lookup sets open first, so that the entry and its lines find the names of their trial
    // balance and accounts.
    mtReports.open({{"AUDIT_ID", FSettings.AuditID}});
    mtAccounts.open({{"AUDIT_ID", FSettings.AuditID}});
    mtAdjustment.open(params);
    mtAdjustmentEntries.open(params);
    // An entry that a colleague deleted meanwhile is not taken for a new one.
    if (FAdjustmentID >= 1)
        requireRow(mtAdjustment);
    else if (!FReadOnly) {
        // The trial balance proposed is the first one at the top of the tree. If there is none,
        // the value stays null and the user has to choose, since REPORT_ID is required.
        Value root;
        for (const Row& row : mtReports.allRows())
            if (row["PARENT_ID"].isNull()) {
                root = row["ITEM_ID"];
                break;
            }
        // A new entry starts as a misstatement that is not posted. It gets no key here, because
        // the server draws it on insert.
        mtAdjustment.append({{"REPORT_ID", root},
                             {"ADJUSTMENT_TYPE", int(akMisstatement)},
                             {"ADJUSTMENT_FIXED", 0},
                             {"EXTRAPOLATED_VALUES", 0},
                             {"AUDIT_ID", FSettings.AuditID},
                             {"ITEM_ID", FItemID}});
        mtAdjustment.edit();
    }
}

// Checks, numbers and writes the entry with its lines. The question about unequal sums comes
// before the numbering and the write, so declining it leaves the database untouched.
void TAdjustmentEditForm::DoSaveData()
{
    // Rows still being edited are posted first; otherwise their latest amounts could be missing
    // from the totals and from what is written.
    if (mtAdjustment.isEditing())
        mtAdjustment.post();
    if (mtAdjustmentEntries.isEditing())
        mtAdjustmentEntries.post();
    Decimal sums[6];
    for (const Row& row : mtAdjustmentEntries.allRows())
        for (int i = 0; i < 6; ++i)
            if (!row[kEntryAmounts[i]].isNull())
                sums[i] += row[kEntryAmounts[i]].toDecimal();
    // Dr has to equal Cr over all lines together, not within each line: one line with a closing Dr
    // of 500 and another with a closing Cr of 500 pass. The opening balance is compared only
    // without OneColumn. A difference raises a question and does not forbid the save.
    const bool unbalanced = sums[4] != sums[5] || sums[2] != sums[3] || (!FSettings.OneColumn && sums[0] != sums[1]);
    if (unbalanced && !confirm(tr("The sums of Dr and Cr are not equal.\nDo you want to save?")))
        throw Abort();
    // The lines are numbered in the order they are shown.
    int number = 0;
    for (const Row& row : mtAdjustmentEntries.rows()) {
        if (row["ENTRY_NO"].isNull() || row["ENTRY_NO"].toInt() != number)
            mtAdjustmentEntries.update(row.id(), {{"ENTRY_NO", number}});
        ++number;
    }
    // One transaction spans the entry and its lines, so a failure in a line takes the entry back
    // as well.
    SaveScope save(WriteTransaction);
    applyUpdates({&mtAdjustment, &mtAdjustmentEntries});
    // Reached only when both sets were applied, so a failed insert leaves no false key in
    // FAdjustmentID.
    FAdjustmentID = SavedAdjustmentID();
}

// The key that the lines are written with: the one that the server returned for this window's
// insert, if there is one, or else the one that the window holds.
qint64 TAdjustmentEditForm::SavedAdjustmentID() const
{
    // A save that failed after the entry was added is rolled back, and the next one adds it again under a new key.
    const Value added = mtAdjustment.isEmpty() ? Value() : mtAdjustment["NEW_ADJUSTMENT_ID"];
    return added.isNull() ? FAdjustmentID : added.toInt64();
}

void TAdjustmentEditForm::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    // The lines close before the entry, and both before the lookups that they take names from.
    for (DataSet* table : {&mtAdjustmentEntries, &mtAdjustment, &mtAccounts, &mtReports})
        table->close();
    // A write transaction that is still active here holds work that was not saved, so it is
    // dropped. The read transaction has nothing to lose and is simply ended.
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

// Returns the key of the new entry, or a null value when the window was not closed with mrOk.
// Reload takes either.
Value TAdjustingEntriesForm::New(const TTrialBalanceSettings& settings, qint64 itemID)
{
    TInstance<TAdjustmentEditForm> form(settings, itemID, -1, false);
    if (form.ShowModal() != mrOk)
        return {};
    return form.AdjustmentID();
}

// True only when the window closes with mrOk, which tells the caller that the list needs reading
// again.
bool TAdjustingEntriesForm::Edit(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID)
{
    return TInstance<TAdjustmentEditForm>(settings, itemID, adjustmentID, false).ShowModal() == mrOk;
}

// The same window as for editing, opened read-only; there is no result, as nothing can have
// changed.
void TAdjustingEntriesForm::Details(const TTrialBalanceSettings& settings, qint64 itemID, qint64 adjustmentID)
{
    TInstance<TAdjustmentEditForm>(settings, itemID, adjustmentID, true).ShowModal();
}

void TAdjustingEntriesForm::Delete(const TTrialBalanceSettings& settings, const std::vector<qint64>& adjustmentIDs)
{
    // The actions are disabled on a completed audit as well, but this method goes by the settings
    // that its caller passes and checks them itself.
    if (settings.Completed)
        throw Error(tr("The audit is completed"));
    const WaitCursor wait;
    // In the given order, each for itself: one that the server refuses stops the rest, and those before it stay
    // deleted.
    for (qint64 id : adjustmentIDs) {
        Transaction write(VelDM->cnVel);
        SaveScope save(write);
        write.execute(kDelete, {{"ADJUSTMENT_ID", id}, {"AUDIT_ID", settings.AuditID}});
    }
}

// Posts one stored entry on the server without opening it, in a transaction of its own.
void TAdjustingEntriesForm::Adjust(const TTrialBalanceSettings& settings, qint64 adjustmentID)
{
    if (settings.Completed)
        throw Error(tr("The audit is completed"));
    Transaction write(VelDM->cnVel);
    SaveScope save(write);
    write.execute(kPost, {{"ADJUSTMENT_ID", adjustmentID}, {"AUDIT_ID", settings.AuditID}});
}

TAdjustingEntriesForm::TAdjustingEntriesForm(IAuditDataMethod& engagement, const TTrialBalanceSettings& settings)
    : TTemplateSDIForm(
          {.Caption = tr("Adjusting entries"), .Icon = "adjustment", .HelpContext = 201104, .Size = {184, 30}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtAdjustments(ReadTransaction),
      acNew(this, "acNew", tr("New"), "add",
            {.shortcut = "Ctrl+N",
             .hint = tr("A new adjusting entry of a working paper"),
             .run =
                 [this] {
                     // Below 1 no paper was chosen, and the command ends without a message.
                     const qint64 item = FEngagement.Part<IAuditDataSearch>().SelectItemID();
                     if (item < 1)
                         return;
                     // The entry is the paper's content: on a paper read-only for the member the server would
                     // refuse it only once it was typed.
                     IAuditDataItem* paper = FPapers.GetItem(item);
                     // A paper that GetItem does not return is treated as one that the member has
                     // no right to.
                     if (!paper)
                         throw Error(tr("You don't have permission."));
                     if (paper->ReadOnly())
                         throw Error(tr("%1 is read-only for you, so it takes no new adjusting entry. Choose a paper "
                                        "that you may change.")
                                         .arg(paper->ShifName()));
                     // After a cancelled window the key is null: the list is still read again, but
                     // no row is looked for.
                     Reload(New(FSettings, item));
                 },
             .enabled = [this] { return !FSettings.Completed; },
             .visible = [] { return HasEngagementPart<IAuditDataSearch>(); }}),
      acEditEntry(this, "acEditEntry", tr("Edit"), "edit",
                  {.shortcut = "Ctrl+E",
                   .run =
                       [this] {
                           // Taken before the window opens, so that the same entry can be focused
                           // again after the reload.
                           const qint64 id = Focused("ADJUSTMENT_ID");
                           // ReloadingOnError runs a function without a result, so the answer is
                           // carried out in `saved`. After a cancel the list is not read again.
                           bool saved = false;
                           ReloadingOnError([&] { saved = Edit(FSettings, Focused("ITEM_ID"), id); });
                           if (saved)
                               Reload(id);
                       },
                   .enabled = [this] { return !FSettings.Completed && MayChangeFocusedPaper(); }}),
      acDetails(
          this, "acDetails", tr("Details"), "details",
          {.shortcut = "Ctrl+D",
           .run =
               [this] { ReloadingOnError([&] { Details(FSettings, Focused("ITEM_ID"), Focused("ADJUSTMENT_ID")); }); },
           .enabled = [this] { return Focused("ADJUSTMENT_ID") > 0; }}),
      acDelete(this, "acDelete", tr("Delete"), "delete",
               {.shortcut = "Ctrl+Del",
                .run =
                    [this] {
                        const std::vector<qint64> ids = ConfirmedKeysToDelete(
                            dgAdjustments, "ADJUSTMENT_ID", tr("Delete selected adjusting entry?"),
                            tr("Delete %1 selected adjusting entries?"));
                        if (ids.empty())
                            return;
                        // Delete works key by key, so some rows may be gone when it fails: with
                        // the keys 5, 6 and 7 and a refusal at 6, entry 5 is deleted and 7 is not
                        // tried. The list has to show that before the error is passed on.
                        try {
                            Delete(FSettings, ids);
                        } catch (...) {
                            Reload();
                            throw;
                        }
                        Reload();
                    },
                .enabled = [this] { return !FSettings.Completed && MayChangeFocusedPaper(); }}),
      acPost(this, "acPost", tr("Post"), "post",
             {.hint = tr("Post the adjusting entry"),
              .run =
                  [this] {
                      const qint64 id = Focused("ADJUSTMENT_ID");
                      Adjust(FSettings, id);
                      Reload(id);
                  },
              .enabled =
                  [this] {
                      // The order of the tests matters: MayChangeFocusedPaper is false without a
                      // focused entry, so the posted flag is read only when there is a row. An
                      // entry already posted is not offered for posting again.
                      return !FSettings.Completed && MayChangeFocusedPaper() &&
                             !mtAdjustments["ADJUSTMENT_FIXED"].toBool();
                  }}),
      acCloseEntries(this, "acCloseEntries", tr("Close"), "close", [this] { Close(mrOk); }),
      FEngagement(engagement),
      FSettings(settings),
      FPapers(engagement)
{
    mtAdjustments.define({.select = kAdjustments},
                         {Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                          Field{"ITEM_ID", FieldType::BigInt}.hidden(), Field{"PAPER", tr("Working paper")},
                          KindField(), Field{"ADJUSTMENT_FIXED", tr("Posted"), FieldType::Integer}.boolean(),
                          Field{"ADJUSTMENT_FIXED_DATE", tr("Posted on"), FieldType::Date},
                          Field{"ADJUSTMENT_FIXED_BY_NAME", tr("Posted by")}, Field{"REPORT_NAME", tr("Trial balance")},
                          Field{"ADJUSTMENT_NOTE", tr("Note")},
                          Field{"ADJUSTMENT_FIN_RESULT", tr("Financial result"), FieldType::Decimal, 2}.money(),
                          Field{"ADJUSTMENT_TAX_RESULT", tr("Tax result"), FieldType::Decimal, 2}.money(),
                          Field{"CB_DR", tr("Closing balance|Dr"), FieldType::Decimal, 2}.money(),
                          Field{"CB_CR", tr("Closing balance|Cr"), FieldType::Decimal, 2}.money()});
    // The list has to be defined before it can be opened, so this comes last.
    Reload();
}

Layout TAdjustingEntriesForm::BuildLayout()
{
    // One set of commands feeds both the toolbar and the context menu, so the two cannot drift
    // apart.
    const MenuItems commands{acNew, acEditEntry, acDetails, acDelete, acPost};
    return Column{
        ToolBar{commands},
        Grid{dgAdjustments, mtAdjustments}
            .columns({GridColumn{"ADJUSTMENT_ID"}.width(70), GridColumn{"PAPER"}.width(180).fitContent(),
                      GridColumn{"ADJUSTMENT_TYPE"}.width(110), GridColumn{"ADJUSTMENT_FIXED"}.checkBox(),
                      GridColumn{"ADJUSTMENT_FIXED_DATE"}, GridColumn{"ADJUSTMENT_FIXED_BY_NAME"}.width(150),
                      GridColumn{"REPORT_NAME"}.width(140), GridColumn{"CB_DR"}.sum(), GridColumn{"CB_CR"}.sum(),
                      GridColumn{"ADJUSTMENT_FIN_RESULT"}.hidden(), GridColumn{"ADJUSTMENT_TAX_RESULT"}.hidden(),
                      GridColumn{"ADJUSTMENT_NOTE"}.width(150).stretch()})
            // A note says why the entry is made; it reads whole, on as many lines as it needs.
            .wrapText()
            .readOnly()
            .multiSelect()
            .onActivate(acDetails)
            .contextMenu(commands),
        Buttons{Stretch{}, acCloseEntries}};
}

// The value of a key column in the focused row, or -1 when the list is closed or has no value
// there. Callers take anything below 1 as no entry.
qint64 TAdjustingEntriesForm::Focused(const char* field) const
{
    return mtAdjustments.isOpen() && !mtAdjustments[field].isNull() ? mtAdjustments[field].toInt64() : -1;
}

// Edit, Delete and Post change the entry as its paper's content: the server refuses them on a paper that is read-only
// for the member (one he may only read, completed by another, checked), so there they are not offered.
bool TAdjustingEntriesForm::MayChangeFocusedPaper()
{
    // Without a focused entry there is no paper to ask about.
    if (Focused("ADJUSTMENT_ID") < 1)
        return false;
    // The answer can come from an earlier lookup, which is why Reload clears FPapers. A null paper
    // counts as one that may not be changed.
    IAuditDataItem* paper = FPapers.GetItem(Focused("ITEM_ID"));
    return paper && !paper->ReadOnly();
}

// Runs `open` and, if it throws, reads the list again before passing the error on, so that the
// user sees both the reason and the current entries.
void TAdjustingEntriesForm::ReloadingOnError(const std::function<void()>& open)
{
    // An entry that a colleague deleted meanwhile is refused on opening; the list then shows it gone.
    try {
        open();
    } catch (...) {
        Reload(Focused("ADJUSTMENT_ID"));
        throw;
    }
}

// Reads the entries again and, given a key, moves to that entry; with a null key no row is looked
// for. Commands that changed something call it with the key that they worked on, or without one
// after a deletion.
void TAdjustingEntriesForm::Reload(const Value& focus)
{
    // A paper may have been signed off meanwhile.
    FPapers.Clear();
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    mtAdjustments.open({{"AUDIT_ID", FSettings.AuditID}});
    if (!focus.isNull())
        mtAdjustments.locate("ADJUSTMENT_ID", focus);
}

} // namespace quenley
