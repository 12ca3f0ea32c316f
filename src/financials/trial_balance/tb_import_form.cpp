/*
 * Takes trial balance rows, typed or loaded through an import specification, and has a server
 * procedure bring them into the chosen version under the options set in the window. Until the
 * save, rows and options live in memory tables. The save checks them, copies the rows into a
 * staging table, asks the server which of them meet no account, and runs the import. Staging,
 * question and import must share ImportTransaction, because the staged rows exist only there; a
 * failure or a refusal rolls it back and starts a new one, so that the save can be repeated.
 */
#include "financials/trial_balance/tb_import_form.h"

#include "core/database/vel_dm.h"
#include "core/modules/data_import.h"
#include "platform/data/query.h"
#include "platform/system/error.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

#include <QSet>

#include <optional>
#include <string>

namespace quenley {
namespace {

// Stores one row with named parameters; it serves the rows left over when the blocks are full.
const Sql kStage{
    "insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, "
    "NOTES) values (:ACCOUNT_SHIF, :ACCOUNT_NAME, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT, :NOTES)"};

// A call to the server per row costs more than the row's insert: the rows go in blocks of kStageRows, each one
// statement whose parameters are the rows' columns in the order of kStageColumns, row after row.
constexpr int kStageRows = 48;
// The order is relied on elsewhere: the insert in StageBlockText lists the same columns in the
// same order, and StagedValue picks code, name and notes by their positions. A column added or
// moved here must be changed there too.
const char* const kStageColumns[] = {"ACCOUNT_SHIF", "ACCOUNT_NAME", "NS_DT", "NS_KT", "OB_DT",
                                     "OB_KT",        "KS_DT",        "KS_KT", "NOTES"};
// With nine columns, a block of 48 rows carries 432 parameters.
constexpr int kStageWidth = std::size(kStageColumns);
// The sizes of an account's code and name in the chart of accounts and in the staging rows.
constexpr int kAccountCodeSize = 20;
constexpr int kAccountNameSize = 150;

// Builds one Firebird block of kStageRows inserts. The head declares an input for every cell and
// binds it to a statement parameter of the same name; the body uses these inputs, row by row.
std::string StageBlockText()
{
    std::string head = "execute block (", body;
    for (int row = 0; row < kStageRows; ++row) {
        std::string names;
        for (int column = 0; column < kStageWidth; ++column) {
            // Parameters are numbered through the whole block: row 2, column 3 gives 2 * 9 + 3, so
            // P21. StageTrialBalanceRows computes the same number as the index when it sets the
            // values.
            const std::string name = "P" + std::to_string(row * kStageWidth + column);
            // The sum is 0 only for the first cell of the first row, the one place without a comma
            // before it. Taking the type from the table's column keeps the block in step with the
            // table's definition.
            head += std::string(row + column > 0 ? ", " : "") + name + " type of column GTT_AD_TRIALBALANCE." +
                    kStageColumns[column] + " = :" + name;
            names += std::string(column > 0 ? ", :" : ":") + name;
        }
        body += "insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, "
                "KS_KT, NOTES) values (" +
                names + "); ";
    }
    return head + ") as begin " + body + "end";
}
// kStageBlock is given a pointer to this string's characters, so the string has to be defined
// before it, and must neither change nor go away while the statement is in use.
const std::string kStageBlockText = StageBlockText();
const Sql kStageBlock{kStageBlockText.c_str()};
const Sql kImport{"execute procedure &procedure(:AUDIT_ID, :REPORT_ID, :UPDATE_ACCOUNTS, :ADD_TO_EXISTING, "
                  ":CLEAR_ACCOUNTS, :GROUP_ACCOUNTS, :USE_NAMES_ONLY, :GROUP_LEVEL)",
                  {{{"procedure", "IMPORT_TB_DATA_START"}},
                   {{"procedure", "IMPORT_TB_DATA_FINISH"}},
                   {{"procedure", "IMPORT_TB_DATA_PREVIOUS"}}}};
const Sql kMainGroup{"execute procedure REPORTDATA_GET_REPORT_ID(:AUDIT_ID, :REPORT_NAME)"};
// Takes the options that bear on matching, with the same values as the import itself.
// IMPORTED_ROWS comes with the unmatched rows, so a result without rows brings no count.
const Sql kUnmatched{"select ACCOUNT_SHIF, ACCOUNT_NAME, IMPORTED_ROWS from IMPORT_TB_DATA_UNMATCHED(:AUDIT_ID, "
                     ":CLEAR_ACCOUNTS, :GROUP_ACCOUNTS, :USE_NAMES_ONLY, :GROUP_LEVEL)"};
// The rows that the question about rows of no account names; it counts the others.
constexpr int kNamedRows = 10;

// Gives the value to store for one cell, by its position in kStageColumns. Codes are cut to 20
// characters and names to 150, so a code of 25 characters is stored as its first 20.
Value StagedValue(const Row& row, int column, bool notes)
{
    switch (column) {
    case 0:
        return Value::textOrNull(row["ACCOUNT_SHIF"].toString().left(kAccountCodeSize));
    case 1:
        return Value::textOrNull(row["ACCOUNT_NAME"].toString().left(kAccountNameSize));
    // The parameter exists in either case, so when notes are not wanted it is set to null rather
    // than skipped.
    case kStageWidth - 1:
        return notes ? row["NOTES"] : Value();
    default:
        return row[kStageColumns[column]];
    }
}

/// The question before an import that leaves out `rows`, with `imported` rows that meet an account.
QString UnmatchedQuestion(const QStringList& rows, int imported)
{
    using Form = TTrialBalanceImportForm;
    // Of 13 rows, the list names ten and adds that there are 3 more.
    QString list = QStringList(rows.mid(0, kNamedRows)).join(", ");
    if (rows.size() > kNamedRows)
        list = Form::tr("%1 and %2 more").arg(list, QString::number(rows.size() - kNamedRows));
    if (imported == 0)
        return Form::tr("No row with amounts matches an account of the chart of accounts, and nothing will be "
                        "imported: %1.\n\nSave anyway?")
            .arg(list);
    // The total is told only when the list is shortened; a list of up to ten rows shows it by
    // itself.
    if (rows.size() > kNamedRows)
        return Form::tr("%1 rows match no account of the chart of accounts and will not be imported: %2.\n\nImport "
                        "the rest?")
            .arg(QString::number(rows.size()), list);
    return Form::tr("These rows match no account of the chart of accounts and will not be imported: %1.\n\nImport the "
                    "rest?")
        .arg(list);
}

} // namespace

// Writes into the caller's transaction, which must be active, and neither commits nor rolls back.
// The rows can therefore be used by later statements of that transaction and vanish if it is
// rolled back.
void StageTrialBalanceRows(Transaction& transaction, const DataSet& rows, bool notes)
{
    const auto& all = rows.allRows();
    // The integer division rounds down to full blocks: of 100 rows, 96 go in two blocks and the
    // last 4 one by one. Below 48 rows the result is 0 and no block is executed.
    const int whole = int(std::ssize(all)) / kStageRows * kStageRows;
    Query block(transaction, kStageBlock);
    for (int first = 0; first < whole; first += kStageRows) {
        // Each pass sets all 432 parameters again, so nothing of the block before is left in the
        // statement.
        for (int row = 0; row < kStageRows; ++row)
            for (int column = 0; column < kStageWidth; ++column)
                block.set(row * kStageWidth + column, StagedValue(all[first + row], column, notes));
        block.execute();
    }
    Query single(transaction, kStage);
    for (int row = whole; row < int(std::ssize(all)); ++row) {
        for (int column = 0; column < kStageWidth; ++column)
            single.set(kStageColumns[column], StagedValue(all[row], column, notes));
        single.execute();
    }
}

TTrialBalanceImportForm::TTrialBalanceImportForm(const TTrialBalanceSettings& settings, qint64 reportID,
                                                 TTrialBalanceReport version, const QString& groupName)
    : TTemplatePDBSDIForm({.Caption = VersionWindowCaption(tr("Import trial balance"), version, groupName),
                           .Icon = "import",
                           .HelpContext = 204101,
                           .Size = {120, 34}}),
      ImportTransaction(VelDM->cnVel),
      acImport(this, "acImport", tr("Import data"), "import",
               {.hint = tr("Fill the rows through a stored import specification"),
                .run =
                    [this] {
                        // The specification fills the grid's own table and appends, so rows
                        // already typed stay.
                        auto import = AuditApp->Get<IDataImportTypes>().GetDataImport(
                            "Data", "TrialBalanceImport", mtTB, TAllowedImportOperation::aioAppend);
                        import->ShowImports();
                    },
                .enabled = [this] { return !FSettings.Completed; },
                .visible = [] { return HasModule<IDataImportTypes>(); }}),
      FSettings(settings),
      FReportID(reportID),
      FVersion(version)
{
    // A code or a name longer than the chart holds is cut, never refused: typed, it is cut at once; from a ledger it
    // stays whole in the rows, for a field of that size would stop the whole file, and is cut when it is stored.
    const auto cut = [](int size) {
        return [size](const QString& text) -> Value { return Value::textOrNull(text.left(size)); };
    };
    std::vector<Field> fields{Field{"ACCOUNT_SHIF", tr("Account"), FieldType::String}.onSetText(cut(kAccountCodeSize)),
                              Field{"ACCOUNT_NAME", tr("Name"), FieldType::String}.onSetText(cut(kAccountNameSize))};
    const QString labels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                              tr("Turnover|Cr"),        tr("Closing balance|Dr"), tr("Closing balance|Cr")};
    // The labels pair with kAmountColumns by position, as the grid columns in BuildLayout do with
    // their index.
    for (int i = 0; i < 6; ++i)
        fields.push_back(Field{kAmountColumns[i], labels[i], FieldType::Decimal, 2}.money().onSetText(
            [](const QString& text) -> Value {
                // A single dash empties the cell.
                if (text.trimmed().isEmpty() || text.trimmed() == "-")
                    return {};
                // The text is read by the rules of the default locale, so that locale decides
                // which sign separates the decimals.
                const std::optional<Decimal> number = Decimal::parse(text, QLocale());
                if (!number)
                    throw Error(tr("\"%1\" is not an amount").arg(text));
                return *number;
            }));
    fields.push_back(Field{"NOTES", tr("Notes"), FieldType::Memo});
    mtTB.createTable(std::move(fields));

    // The options that create or delete accounts are for those whom the server lets change the chart; for the others
    // they stay off, so that an import of the amounts alone is not refused. Matching by name changes no account, and
    // is for every member who may change the trial balance.
    const bool manager = settings.MayChangeAccounts && settings.CanChange();
    mtOptions.createTable(
        {Field{"UPDATE_ACCOUNTS", tr("Update accounts"), FieldType::Integer}.boolean().readOnly(!manager),
         Field{"ADD_TO_EXISTING", tr("Add to existing values"), FieldType::Integer}.boolean(),
         Field{"CLEAR_ACCOUNTS", tr("Clear existing accounts"), FieldType::Integer}.boolean().readOnly(!manager),
         Field{"GROUP_ACCOUNTS", tr("Group accounts"), FieldType::Integer}.boolean(),
         Field{"USE_NAMES_ONLY", tr("Match by name"), FieldType::Integer}.boolean().readOnly(!settings.CanChange()),
         Field{"GROUP_LEVEL", tr("Group level"), FieldType::Integer}.range(1, 20)});
    // One row holds the options. For a user who may change the chart, UPDATE_ACCOUNTS starts
    // switched on, and DoSaveData then does not ask about unmatched rows. GROUP_LEVEL is sent to
    // the server even while grouping is off.
    mtOptions.append({{"UPDATE_ACCOUNTS", manager ? 1 : 0},
                      {"ADD_TO_EXISTING", 0},
                      {"CLEAR_ACCOUNTS", 0},
                      {"GROUP_ACCOUNTS", 0},
                      {"USE_NAMES_ONLY", 0},
                      {"GROUP_LEVEL", 3}});
    // Saving imports every row there is; with none, an option changed alone would still be applied.
    TrackChanges({&mtTB, &mtOptions});
    // A completed engagement is open for viewing only: both tables are locked along with the form,
    // and closing does not ask about changes.
    if (settings.Completed) {
        ReadOnly = true;
        SaveChanges = false;
        AskWhenClose = false;
        mtTB.setReadOnly(true);
        mtOptions.setReadOnly(true);
    }
}

QString TTrialBalanceImportForm::StoragePath() const
{
    // The one-column window hides four of the amounts, so its stored state is kept apart from the
    // full window's.
    return FSettings.OneColumn ? "Forms/" + ClassName() + "-1C/" : TTemplatePDBSDIForm::StoragePath();
}

Layout TTrialBalanceImportForm::BuildLayout()
{
    std::vector<GridColumn> columns{GridColumn{"ACCOUNT_SHIF"}.width(90).footer({.function = Aggregate::Count}),
                                    GridColumn{"ACCOUNT_NAME"}.width(220)};
    for (int i = 0; i < 6; ++i)
        columns.push_back(GridColumn{kAmountColumns[i]}.width(105).sum().internal(FSettings.OneColumn && i < 4));
    // Notes are staged for the initial version alone, so the column is hidden for the others,
    // where its text would not be stored.
    columns.push_back(GridColumn{"NOTES"}.stretch().internal(FVersion != tbrInitial));
    // On a completed engagement nothing is imported, and the chart is changed only by those whom the server lets.
    const Rule open = [this] { return !FSettings.Completed; };
    const Rule managing = [this] { return FSettings.MayChangeAccounts && FSettings.CanChange(); };
    const Rule changing = [this] { return FSettings.CanChange(); };
    return Column{
        Across{ToolBar{acImport},
               Input{"UPDATE_ACCOUNTS"}.hint(tr("Update accounts (add new accounts)")).enabledWhen(managing),
               Input{"ADD_TO_EXISTING"}.hint(tr("Add current values to existing")).enabledWhen(open),
               Input{"CLEAR_ACCOUNTS"}.hint(tr("Clear existing accounts and add current")).enabledWhen(managing),
               Input{"USE_NAMES_ONLY"}.enabledWhen(changing),
               Input{"GROUP_ACCOUNTS"}.hint(tr("Group accounts to specified level")).enabledWhen(open),
               Input{"GROUP_LEVEL", {.spin = true}}.hint(tr("Group level")).enabledWhen([this] {
                   // The table is checked first, so that the option is not read before there is a
                   // row of options.
                   return mtOptions.isOpen() && Option("GROUP_ACCOUNTS");
               }),
               Stretch{}}
            .of(mtOptions),
        Grid{dgTB, mtTB}.columns(std::move(columns)).filterRow().multiSelect(), SaveCancelButtons()};
}

void TTrialBalanceImportForm::DoLoadData()
{
    // The staging rows live in this transaction alone; a new one starts empty.
    if (ImportTransaction.isActive())
        ImportTransaction.rollback();
    ImportTransaction.start();
}

// Refuses two rows with the same code before anything is sent to the server. Codes are compared
// without outer spaces, so "51" and "51 " count as one account.
void TTrialBalanceImportForm::CheckDuplicates() const
{
    // Grouping brings several rows together on purpose, and matching by name does not go by the
    // code, so in both cases a repeated code is no error.
    if (Option("GROUP_ACCOUNTS") || Option("USE_NAMES_ONLY"))
        return;
    QSet<QString> codes;
    for (const Row& row : mtTB.allRows()) {
        const QString code = row["ACCOUNT_SHIF"].toString().trimmed();
        // Rows without a code cannot be compared by it; any number of them passes.
        if (code.isEmpty())
            continue;
        if (codes.contains(code))
            throw Error(
                tr("The account %1 is in the rows twice. Keep one row for it, or group the accounts.").arg(code));
        codes.insert(code);
    }
}

// The server judges the staged rows, so StageTrialBalanceRows must have run before in the same
// transaction. `imported` stays 0 when no row comes back, and so has a meaning only if the
// returned list is not empty.
QStringList TTrialBalanceImportForm::UnmatchedRows(int& imported)
{
    QStringList rows;
    imported = 0;
    for (const Query& row : ImportTransaction.query(kUnmatched, {{"AUDIT_ID", FSettings.AuditID},
                                                                 {"CLEAR_ACCOUNTS", Option("CLEAR_ACCOUNTS") ? 1 : 0},
                                                                 {"GROUP_ACCOUNTS", Option("GROUP_ACCOUNTS") ? 1 : 0},
                                                                 {"USE_NAMES_ONLY", Option("USE_NAMES_ONLY") ? 1 : 0},
                                                                 {"GROUP_LEVEL", GroupLevel()}})) {
        const QString code = row["ACCOUNT_SHIF"].toString().trimmed();
        const QString name = row["ACCOUNT_NAME"].toString().trimmed();
        // A row reads as "51 Cash", or as its code or name alone when the other is empty.
        rows << (code.isEmpty() ? name : name.isEmpty() ? code : code + ' ' + name);
        imported = row["IMPORTED_ROWS"].toInt();
    }
    return rows;
}

void TTrialBalanceImportForm::DoSaveData()
{
    // A cell still being edited is not yet part of the row; posting first lets the checks and the
    // staging see what the user typed last.
    if (mtTB.isEditing())
        mtTB.post();
    if (mtOptions.isEditing())
        mtOptions.post();
    CheckDuplicates();
    // Asked before anything is staged or stored, so a refusal leaves the server as it was and the
    // rows in the window.
    if (Option("CLEAR_ACCOUNTS") &&
        !confirm(tr("All existing accounts will be deleted, including existing Trial Balance records. Continue with "
                    "operation?"),
                 MessageKind::Warning))
        throw Abort();
    // The cursor is held in an optional so that it can be taken away while a question waits for
    // the user and put back afterwards.
    std::optional<WaitCursor> wait(std::in_place);
    // The group is made in a transaction of its own. If the import below is rolled back, the group
    // still exists and the id in FReportID stays valid for the next try.
    if (FReportID < 1) {
        Transaction group(VelDM->cnVel);
        group.start();
        FReportID =
            group.scalar(kMainGroup, {{"AUDIT_ID", FSettings.AuditID}, {"REPORT_NAME", tr("Trial balance")}}).toInt64();
        group.commit();
    }
    // A successful save ends the transaction with its commit, so a second save from the same
    // window has to start a new one.
    if (!ImportTransaction.isActive())
        ImportTransaction.start();
    // Everything of the run is stored together, or nothing: the staging rows go with a rollback too.
    try {
        StageTrialBalanceRows(ImportTransaction, mtTB, FVersion == tbrInitial);
        // With UPDATE_ACCOUNTS on, the import adds the accounts that the chart does not have, so
        // there are no left-out rows to ask about.
        if (!Option("UPDATE_ACCOUNTS")) {
            int imported = 0;
            const QStringList unmatched = UnmatchedRows(imported);
            if (!unmatched.isEmpty()) {
                wait.reset();
                // Refusing throws inside the try block, so the staged rows are rolled back just as
                // after a server error.
                if (!confirm(UnmatchedQuestion(unmatched, imported), MessageKind::Warning))
                    throw Abort();
                wait.emplace();
            }
        }
        // Works on the rows staged above. The matching options must be the same as those given to
        // UnmatchedRows, or the user would have agreed to a different result.
        ImportTransaction.execute(kImport.variant(FVersion), {{"AUDIT_ID", FSettings.AuditID},
                                                              {"REPORT_ID", FReportID},
                                                              {"UPDATE_ACCOUNTS", Option("UPDATE_ACCOUNTS") ? 1 : 0},
                                                              {"ADD_TO_EXISTING", Option("ADD_TO_EXISTING") ? 1 : 0},
                                                              {"CLEAR_ACCOUNTS", Option("CLEAR_ACCOUNTS") ? 1 : 0},
                                                              {"GROUP_ACCOUNTS", Option("GROUP_ACCOUNTS") ? 1 : 0},
                                                              {"USE_NAMES_ONLY", Option("USE_NAMES_ONLY") ? 1 : 0},
                                                              {"GROUP_LEVEL", GroupLevel()}});
    } catch (...) {
        // The rollback removes the staged rows; without it the next save would stage the same rows
        // a second time. The new transaction stands ready for that save, and the error goes on to
        // the caller.
        ImportTransaction.rollback();
        ImportTransaction.start();
        throw;
    }
    // Only here does the import become final; the edits in the memory tables are not touched by
    // it.
    ImportTransaction.commit();
}

} // namespace quenley
