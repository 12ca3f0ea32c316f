/*
 * Edits one stored version of a trial balance: a query lists the accounts of the engagement's
 * chart with their six amounts, changes gather in a cached data set, and a save writes the changed
 * rows through the version's procedure. Loading comes first, because it settles the report id,
 * starts the read transaction and opens the set that importing and clearing work on. Amounts from
 * an import specification land in a memory table and are then copied into the cached rows, so they
 * reach the server by the same path as typed ones.
 */
#include "financials/trial_balance/tb_edit_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/data_import.h"
#include "platform/data/changed_columns.h"
#include "platform/data/sql.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// The version passed to variant() picks the entry, so the order here has to agree with the values
// of TTrialBalanceReport.
const std::vector<Macros> kVersions{{{"view", "VIEW_AD_TB_START"}, {"store", "UPDATE_AD_TB_START"}},
                                    {{"view", "VIEW_AD_TB_FINISH"}, {"store", "UPDATE_AD_TB_FINISH"}},
                                    {{"view", "VIEW_AD_TB_PREVIOUS"}, {"store", "UPDATE_AD_TB_PREVIOUS"}}};
// The conditions on the version's view stand in the join: an account with no stored amounts still
// gives a row, with nulls. In the where clause they would drop it, and nothing could be typed for
// it.
const Sql kRows{
    "select C.ACCOUNT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME, T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, "
    "T.KS_KT from VIEW_AS_AUDIT_ACCOUNTCHART C "
    "left join &view T on T.AUDIT_ID = C.AUDIT_ID and T.REPORT_ID = :REPORT_ID and T.ACCOUNT_ID = C.ACCOUNT_ID "
    "where C.AUDIT_ID = :AUDIT_ID order by C.ACCOUNT_SHIF, C.ACCOUNT_NAME",
    kVersions};
// The amounts that the window changed, so that a colleague's in the account's other columns stay.
const Sql kStore{"execute procedure &store(:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, "
                 ":KS_KT, :CHANGED_COLUMNS)",
                 kVersions};
const Sql kMainGroup{"execute procedure REPORTDATA_GET_REPORT_ID(:AUDIT_ID, :REPORT_NAME)"};

} // namespace

// fbdsTB is built on the two transactions, so the class has to declare them before it: members are
// initialised in the order of declaration, not in the order of this list.
TTrialBalanceEditForm::TTrialBalanceEditForm(const TTrialBalanceSettings& settings, qint64 reportID,
                                             TTrialBalanceReport version, const QString& groupName)
    : TTemplatePDBSDIForm({.Caption = VersionWindowCaption(tr("Edit trial balance"), version, groupName),
                           .Icon = "edit",
                           .HelpContext = 204102,
                           // Wide enough for the code, a name and the six amounts side by side, the closing ones in
                           // sight without scrolling.
                           .Size = {settings.OneColumn ? 110 : 150, 32}}),
      ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel),
      fbdsTB(ReadTransaction, WriteTransaction),
      acLoadTB(this, "acLoadTB", tr("Load data"), "load",
               {.hint = tr("Load the amounts through an import specification"),
                .run =
                    [this] {
                        // The import appends to the table, so it is emptied first; otherwise rows
                        // left from an earlier run would be taken again.
                        mtLoaded.clear();
                        auto import = AuditApp->Get<IDataImportTypes>().GetDataImport(
                            "Data", "TrialBalance", mtLoaded, TAllowedImportOperation::aioAppend);
                        import->ShowImports();
                        TakeLoaded();
                    },
                .visible = [] { return HasModule<IDataImportTypes>(); }}),
      acClearData(this, "acClearData", tr("Clear all sums"), "clear-all",
                  {.hint = tr("Clears all records"), .run = [this] { ClearAll(); }}),
      FSettings(settings),
      FReportID(reportID),
      FVersion(version)
{
    TrackChanges({&fbdsTB}, {&WriteTransaction});
    std::vector<Field> fields{Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
                              Field{"ACCOUNT_SHIF", tr("Code")}.readOnly(),
                              Field{"ACCOUNT_NAME", tr("Name")}.readOnly()};
    // The labels pair with kAmountColumns by position, here and in mtLoaded below, so both lists
    // must keep one order.
    const QString labels[] = {tr("OB Dr"), tr("OB Cr"), tr("TO Dr"), tr("TO Cr"), tr("CB Dr"), tr("CB Cr")};
    for (int i = 0; i < 6; ++i)
        fields.push_back(Field{kAmountColumns[i], labels[i], FieldType::Decimal, 2}.money());
    fbdsTB.define(
        {.select = kRows.variant(version), .key = {"ACCOUNT_ID"}, .update = kStore.variant(version), .cached = true},
        std::move(fields));
    // CHANGED_COLUMNS is a parameter of the store procedure but no field of the set, so it has to
    // be filled for each row just before the row is written.
    fbdsTB.beforeWrite.add([](const Change& change, Query& statement) {
        statement.set("CHANGED_COLUMNS", changedColumns(change.row, kAmountColumns));
    });
    std::vector<Field> loaded{Field{"ACCOUNT_SHIF", tr("Code"), FieldType::String, 20},
                              Field{"ACCOUNT_NAME", tr("Name"), FieldType::String, 150}};
    for (int i = 0; i < 6; ++i)
        loaded.push_back(Field{kAmountColumns[i], labels[i], FieldType::Decimal, 2}.money());
    mtLoaded.createTable(std::move(loaded));
}

QString TTrialBalanceEditForm::StoragePath() const
{
    // The one-column window is narrower and hides four amounts, so its stored state has a path of
    // its own and does not mix with that of the full window.
    return FSettings.OneColumn ? "Forms/" + ClassName() + "-1C/" : TTemplatePDBSDIForm::StoragePath();
}

Layout TTrialBalanceEditForm::BuildLayout()
{
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_SHIF"}.width(80).footer({.function = Aggregate::Count}),
                                    GridColumn{"ACCOUNT_NAME"}.stretch()};
    // With one column the amounts 0 to 3 become internal, and only the last two, the closing debit
    // and credit, are left for the user.
    for (int i = 0; i < 6; ++i)
        columns.push_back(GridColumn{kAmountColumns[i]}
                              .width(110)
                              .sum()
                              .negativeRed()
                              .internal(FSettings.OneColumn && i < 4)
                              .style([amount = kAmountColumns[i]](const Row& row, CellStyle& style) {
                                  // An empty amount shows nothing; a zero, entered or stored, is there but muted.
                                  if (!row[amount].isNull() && row[amount].toDecimal() == Decimal())
                                      style.greyed = true;
                              }));
    return Column{ToolBar{acLoadTB, acClearData},
                  Grid{dgTB, fbdsTB}.columns(std::move(columns)).updateOnly().filterRow().multiSelect(),
                  SaveCancelButtons()};
}

void TTrialBalanceEditForm::DoLoadData()
{
    const WaitCursor wait;
    // An id below 1 stands for a group not yet known. The id found is kept in FReportID, so a
    // second load does not ask for it again.
    if (FReportID < 1) {
        // The main trial balance is made here when the engagement has none yet.
        WriteTransaction.start();
        FReportID =
            WriteTransaction.scalar(kMainGroup, {{"AUDIT_ID", FSettings.AuditID}, {"REPORT_NAME", tr("Trial balance")}})
                .toInt64();
        // This commit is separate from the user's save: the group stays even if the window is
        // closed without saving. It also comes before the read transaction is started below.
        WriteTransaction.commit();
    }
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    fbdsTB.open({{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", FReportID}});
}

void TTrialBalanceEditForm::DoSaveData()
{
    SaveScope save(WriteTransaction);
    applyUpdates({&fbdsTB});
}

void TTrialBalanceEditForm::UnloadData()
{
    TTemplatePDBSDIForm::UnloadData();
    // The set works through both transactions, so it is closed before they end. A write
    // transaction still active here holds nothing that was saved, and is rolled back.
    fbdsTB.close();
    if (WriteTransaction.isActive())
        WriteTransaction.rollback();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TTrialBalanceEditForm::TakeLoaded()
{
    if (mtLoaded.isEmpty() || !fbdsTB.isOpen())
        return;
    QStringList missing;
    {
        // The batch lasts to the end of this block, so it is over before the warning below opens a
        // window.
        const DataSet::Batch batch(fbdsTB);
        // locate() moves the current row, so the user's place is remembered here and restored
        // after the loop.
        const RowId current = fbdsTB.currentId();
        for (const Row& row : mtLoaded.allRows()) {
            const QString code = row["ACCOUNT_SHIF"].toString().trimmed();
            const QString name = row["ACCOUNT_NAME"].toString().trimmed();
            // A code decides alone: a row with an unknown code is left out even if its name is in
            // the chart. The name is tried only when the code is empty, and never when it is empty
            // too.
            const bool found = code.isEmpty() ? !name.isEmpty() && fbdsTB.locate("ACCOUNT_NAME", name)
                                              : fbdsTB.locate("ACCOUNT_SHIF", code);
            if (!found) {
                missing << (code.isEmpty() ? name : code);
                continue;
            }
            // Only filled amounts enter the record. A row with just KS_DT = 500 changes that
            // amount and leaves the other five. If two rows meet the same account, the later one's
            // amounts replace the earlier one's; they are not added up.
            Record amounts;
            for (const QString& amount : kAmountColumns)
                if (!row[amount].isNull())
                    amounts.set(amount, row[amount]);
            fbdsTB.update(fbdsTB.currentId(), amounts);
        }
        fbdsTB.moveTo(current);
    }
    mtLoaded.clear();
    // At most 20 rows are named: with 23 left out, the text lists 20 and ends in dots.
    if (!missing.isEmpty())
        showWarning(tr("These rows name no account of the chart of accounts and were left out: %1")
                        .arg(missing.mid(0, 20).join(", ") + (missing.size() > 20 ? ", ..." : "")));
}

// Clears in the cached set alone; the server keeps its amounts until the user saves.
void TTrialBalanceEditForm::ClearAll()
{
    const DataSet::Batch batch(fbdsTB);
    const RowId current = fbdsTB.currentId();
    for (const Row& row : fbdsTB.rows()) {
        // An account with no amounts is skipped, so it does not become a changed row that the save
        // would send for nothing.
        bool any = false;
        for (const QString& amount : kAmountColumns)
            any = any || !row[amount].isNull();
        if (!any)
            continue;
        // The amounts become null, not zero: a null cell shows nothing, while a zero would stay in
        // sight, greyed.
        Record empty;
        for (const QString& amount : kAmountColumns)
            empty.set(amount, Value());
        fbdsTB.update(row.id(), empty);
    }
    fbdsTB.moveTo(current);
}

} // namespace quenley
