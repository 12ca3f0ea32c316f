/*
 * Supplies the lead schedule of one working paper: its account lines, the posted entries of the
 * current account and the tickmark symbols attached to the figures. The constructor fixes the
 * layout, with one value or six per version, and defines the fields to match the query.
 * OpenDatasets then reads everything in one read transaction, with the symbols first, because
 * calculated fields of the schedule look them up in the FSymbols map. OpenEntries follows the
 * schedule's current row and has to be called again when that row changes. GetReportTemplate hands
 * the same tables to a report, opening them if needed.
 */
#include "financials/lead_schedule/lead_schedule_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/types/captions.h"
#include "engagement/reports/audit_report_template.h"

#include <cmath>

namespace quenley {
namespace {

// The common columns, then those of the layout. A total row reads "Total: " and its line's name; a heading row shows
// no counts.
#define LS_COMMON_COLUMNS                                                                                              \
    "select n.ITEM_ID, iif(n.IS_SUBTOTAL = 1, cast(:TOTAL as varchar(30)), '') || n.ITEM_NAME as ITEM_NAME, "          \
    "n.ITEM_CODE, n.ACCOUNT_ID, n.TREE_ITEM_ID, n.TREE_PARENT_ID, n.ITEM_NO, n.CHILD_VALUES, "                         \
    "iif(n.IS_SUBTOTAL = 0 and n.ACCOUNT_ID <= 0, null, n.ADJUSTMENTS_COUNT) as ADJUSTMENTS_COUNT, "                   \
    "iif(n.IS_SUBTOTAL = 0 and n.ACCOUNT_ID <= 0, null, n.RECLASSIFICATIONS_COUNT) as RECLASSIFICATIONS_COUNT, "       \
    "n.ITEM_LEVEL, n.IS_SUBTOTAL, n.INITIAL_NOTES, n.TB_REPORT_NAME, "

// The macro ends in a comma, so the layout's own columns must follow it directly. It casts the
// total's caption to 30 characters, which a translation of "Total: " must not exceed. Lines with
// no child values are filtered out here and never reach the window or the report.
const Sql kOneColumnRows{LS_COMMON_COLUMNS
                         "n.PREVIOUS_VALUE, n.INITIAL_VALUE, n.ADJUSTED_VALUE, n.FINAL_VALUE, n.ADJUSTMENTS_DR, "
                         "n.ADJUSTMENTS_CR, n.RECLASSIFICATIONS_VALUE, n.RECLASSIFICATIONS_DR, n.RECLASSIFICATIONS_CR, "
                         "n.CONTROL_VALUE from GET_AD_LEADSCHEDULE(:AUDIT_ID, :DOC_ID, 1, :TB_LEVELS) n "
                         "where n.CHILD_VALUES > 0 order by n.ITEM_NO"};
// The six values of each version, named out rather than as "n.*", which would repeat the common columns.
const Sql kSixColumnRows{
    LS_COMMON_COLUMNS
    "n.PREVIOUS_OB_DR, n.PREVIOUS_OB_CR, n.PREVIOUS_TO_DR, n.PREVIOUS_TO_CR, n.PREVIOUS_CB_DR, n.PREVIOUS_CB_CR, "
    "n.INITIAL_OB_DR, n.INITIAL_OB_CR, n.INITIAL_TO_DR, n.INITIAL_TO_CR, n.INITIAL_CB_DR, n.INITIAL_CB_CR, "
    "n.ADJUSTED_OB_DR, n.ADJUSTED_OB_CR, n.ADJUSTED_TO_DR, n.ADJUSTED_TO_CR, n.ADJUSTED_CB_DR, n.ADJUSTED_CB_CR, "
    "n.FINAL_OB_DR, n.FINAL_OB_CR, n.FINAL_TO_DR, n.FINAL_TO_CR, n.FINAL_CB_DR, n.FINAL_CB_CR, "
    "n.ADJUSTMENTS_OB_DR, n.ADJUSTMENTS_OB_CR, n.ADJUSTMENTS_TO_DR, n.ADJUSTMENTS_TO_CR, "
    "n.ADJUSTMENTS_CB_DR, n.ADJUSTMENTS_CB_CR, "
    "n.RECLASSIFICATIONS_OB_DR, n.RECLASSIFICATIONS_OB_CR, n.RECLASSIFICATIONS_TO_DR, n.RECLASSIFICATIONS_TO_CR, "
    "n.RECLASSIFICATIONS_CB_DR, n.RECLASSIFICATIONS_CB_CR, "
    "n.CONTROL_OB_DR, n.CONTROL_OB_CR, n.CONTROL_TO_DR, n.CONTROL_TO_CR, n.CONTROL_CB_DR, n.CONTROL_CB_CR "
    "from GET_AD_LEADSCHEDULE_6C(:AUDIT_ID, :DOC_ID, 1, :TB_LEVELS) n "
    "where n.CHILD_VALUES > 0 order by n.ITEM_NO"};
// Every line of each posted entry of the main trial balance that has a line on the account, of every kind.
const Sql kEntries{"select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, "
                   "ENTRY_OB_DR, ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR, "
                   "ENTRY_CB_DR as ADJUSTMENT_DR, ENTRY_CB_CR as ADJUSTMENT_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, "
                   "FINANCIAL_RESULT, TAX_RESULT, EXTRAPOLATED_VALUES, ADJUSTMENT_TYPE "
                   "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, null, :ACCOUNT_ID, null)"};
// ACCOUNT_VALUE says which figure of the account a mark belongs to, in the numbering that
// TickmarkCodes gives to the columns.
const Sql kTickmarkSymbols{"select ACCOUNT_ID, ACCOUNT_VALUE, TICKMARK_SYMBOLS from VIEW_USER_AD_IT_LS_TM_GRP "
                           "where AUDIT_ID = :AUDIT_ID and ITEM_ID = :DOC_ID"};

// The order must match the translated captions in the constructor, which pairs the two by index
// when it names the 42 value fields.
const char* const kVersions[] = {"PREVIOUS",    "INITIAL",           "ADJUSTED", "FINAL",
                                 "ADJUSTMENTS", "RECLASSIFICATIONS", "CONTROL"};
// The position counts here: TickmarkCodes adds it to a version's base, and the constructor pairs
// it with a caption. Reordering the list would attach marks to the wrong columns.
const char* const kParts[] = {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"};

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

// A null amount counts as zero, so differences and comparisons between columns need no null checks
// of their own.
Decimal Amount(const Row& row, const QString& name)
{
    const Value value = row[name];
    return value.isNull() ? Decimal() : value.toDecimal();
}

/// The change against the previous year in whole percent, rounded to even; none without a previous value.
Value Percentage(const Row& row, const char* field)
{
    const Decimal previous = Amount(row, "PREVIOUS_VALUE");
    // An empty value rather than 0 tells "no basis for comparison" apart from "no change".
    if (previous.isZero())
        return {};
    // 1150 against 1000 gives 15. Halves go to the even number under the default rounding mode:
    // 1125 against 1000 is 12.5 percent and becomes 12. A null amount counts as zero and gives
    // -100.
    const double ratio = Amount(row, field).toDouble() / previous.toDouble() - 1;
    return Value(qint64(std::nearbyint(ratio * 100)));
}

} // namespace

// Maps a column's field name to the number under which its tickmarks are stored. Both lists are
// built once and live as long as the program, so the returned reference stays valid.
const std::vector<std::pair<QString, int>>& TAuditDataItemLeadScheduleDM::TickmarkCodes(bool oneColumn)
{
    static const std::vector<std::pair<QString, int>> kOneColumn{{"ITEM_NAME", 1},
                                                                 {"ITEM_CODE", 1},
                                                                 {"INITIAL_VALUE", 15},
                                                                 {"ADJUSTED_VALUE", 25},
                                                                 {"ADJUSTMENTS_DR", 27},
                                                                 {"ADJUSTMENTS_CR", 28},
                                                                 {"FINAL_VALUE", 35},
                                                                 {"PREVIOUS_VALUE", 45},
                                                                 {"CONTROL_VALUE", 55},
                                                                 {"RECLASSIFICATIONS_DR", 67},
                                                                 {"RECLASSIFICATIONS_CR", 68},
                                                                 {"RECLASSIFICATIONS_VALUE", 69}};
    // A code is the version's base plus the part's position counted from 1. INITIAL_CB_DR is 10 +
    // 4 + 1 = 15, the same code as INITIAL_VALUE in the other layout, so a mark on a closing debit
    // is found in both. ADJUSTED and ADJUSTMENTS share base 20, so ADJUSTED_OB_DR and
    // ADJUSTMENTS_OB_DR are both 21.
    static const std::vector<std::pair<QString, int>> kSixColumns = [] {
        std::vector<std::pair<QString, int>> codes{{"ITEM_NAME", 1}, {"ITEM_CODE", 1}};
        const std::pair<const char*, int> bases[] = {{"INITIAL", 10}, {"ADJUSTED", 20}, {"ADJUSTMENTS", 20},
                                                     {"FINAL", 30},   {"PREVIOUS", 40}, {"CONTROL", 50}};
        for (const auto& [version, base] : bases)
            for (int part = 0; part < 6; ++part)
                codes.emplace_back(QString(version) + '_' + kParts[part], base + part + 1);
        // The six reclassification columns share one code, so a mark on one of them belongs to all
        // six.
        for (const char* part : kParts)
            codes.emplace_back(QString("RECLASSIFICATIONS_") + part, 69);
        return codes;
    }();
    return oneColumn ? kOneColumn : kSixColumns;
}

// Compares names exactly, including case. The result 0 means the column takes no tickmarks, which
// is unambiguous as neither list uses 0 as a code.
int TAuditDataItemLeadScheduleDM::TickmarkCode(bool oneColumn, const QString& field)
{
    for (const auto& [name, code] : TickmarkCodes(oneColumn))
        if (name == field)
            return code;
    return 0;
}

// Only defines the tables; nothing is read before OpenDatasets. The layout is fixed for the
// module's life, since both the query and the field list depend on it.
TAuditDataItemLeadScheduleDM::TAuditDataItemLeadScheduleDM(IAuditDataMethod& engagement, qint64 itemID, bool oneColumn,
                                                           int tbLevels)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtLeadSchedule(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      mtTickmarkSymbols(ReadTransaction),
      FEngagement(engagement),
      FItemID(itemID),
      FOneColumn(oneColumn),
      FTBLevels(tbLevels)
{
    // Changes the displayed text only: the field's value stays 0 or null.
    const auto blankZero = [](const Row&, const Value& value) {
        return value.isNull() || value.toInt() == 0 ? QString() : value.toString();
    };
    // These fields serve both layouts and match the common columns of the queries, except for
    // IsItem and MAX_LEVEL, which are worked out here. IsItem is true on lines that stand for no
    // account, meaning an ACCOUNT_ID that is null, zero or negative.
    std::vector<Field> fields{
        Field{"ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"ITEM_NAME", tr("Name"), FieldType::String, 180},
        Field{"ITEM_CODE", tr("Code"), FieldType::String, 20},
        Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_PARENT_ID", FieldType::BigInt}.hidden(),
        Field{"ITEM_NO", tr("№"), FieldType::Integer},
        Field{"CHILD_VALUES", FieldType::Integer}.hidden(),
        Field{"ADJUSTMENTS_COUNT", tr("Misstatements|Count"), FieldType::BigInt}.onGetText(blankZero),
        Field{"RECLASSIFICATIONS_COUNT", tr("Reclassifications|Count"), FieldType::BigInt}.onGetText(blankZero),
        Field{"ITEM_LEVEL", FieldType::Integer}.hidden(),
        Field{"IS_SUBTOTAL", FieldType::Integer}.boolean().hidden(),
        Field{"INITIAL_NOTES", tr("Initial Notes"), FieldType::Memo},
        Field{"TB_REPORT_NAME", tr("Trial balance"), FieldType::String, 60},
        Field{"IsItem", FieldType::Boolean}.hidden().calculated(
            [](const Row& row) { return Value(row["ACCOUNT_ID"].isNull() || row["ACCOUNT_ID"].toInt64() < 1); })};
    // The deepest line, by which a template sizes its levels as the window does.
    fields.push_back(Field{"MAX_LEVEL", FieldType::Integer}.hidden().aggregate(Aggregate::Max, "ITEM_LEVEL"));
    if (oneColumn) {
        for (const auto& [name, label] : {std::pair{"PREVIOUS_VALUE", tr("Previous")},
                                          {"INITIAL_VALUE", tr("Initial")},
                                          {"ADJUSTED_VALUE", tr("Adjusted")},
                                          {"FINAL_VALUE", tr("Final")},
                                          {"ADJUSTMENTS_DR", tr("Misstatements|Dr")},
                                          {"ADJUSTMENTS_CR", tr("Misstatements|Cr")},
                                          {"RECLASSIFICATIONS_VALUE", tr("RJE")},
                                          {"RECLASSIFICATIONS_DR", tr("Reclassifications|Dr")},
                                          {"RECLASSIFICATIONS_CR", tr("Reclassifications|Cr")},
                                          {"CONTROL_VALUE", tr("Control")}})
            fields.push_back(Money(name, label));
        // The returned function keeps only the pointer to the column's name, so `a` must be a
        // string literal or live as long as the field. With 1150 initially and 1000 in the
        // previous year the difference is 150.
        const auto difference = [](const char* a) {
            return [a](const Row& row) { return Value(Amount(row, a) - Amount(row, "PREVIOUS_VALUE")); };
        };
        fields.push_back(Money("DiffPYInitial", tr("Diff Initial-Prev")).calculated(difference("INITIAL_VALUE")));
        fields.push_back(Money("DiffPYFinal", tr("Diff Final-Prev")).calculated(difference("FINAL_VALUE")));
        fields.push_back(Field{"DiffPYInitialPerc", tr("Diff Initial-Prev %"), FieldType::BigInt}.calculated(
            [](const Row& row) { return Percentage(row, "INITIAL_VALUE"); }));
        fields.push_back(Field{"DiffPYFinalPerc", tr("Diff Final-Prev %"), FieldType::BigInt}.calculated(
            [](const Row& row) { return Percentage(row, "FINAL_VALUE"); }));
        // Nulls count as zero on both sides, so an empty control value beside a final value of
        // 0.00 raises no warning.
        fields.push_back(Field{"Warning", FieldType::Boolean}.hidden().calculated(
            [](const Row& row) { return Value(Amount(row, "CONTROL_VALUE") != Amount(row, "FINAL_VALUE")); }));
        // These are the distinct codes of the one-column list in TickmarkCodes. A code added there
        // needs an entry here, or its symbols get no field in the table.
        const std::pair<int, QString> marks[] = {{1, tr("TM Account")},
                                                 {15, tr("TM Initial")},
                                                 {25, tr("TM Adjustments")},
                                                 {27, tr("TM Adjustments Dr")},
                                                 {28, tr("TM Adjustments Cr")},
                                                 {35, tr("TM Final")},
                                                 {45, tr("TM Previous")},
                                                 {55, tr("TM Control")},
                                                 {67, tr("TM RJEs Dr")},
                                                 {68, tr("TM RJEs Cr")},
                                                 {69, tr("TM RJEs")}};
        // Makes one hidden text field per code, for example TICKMARK_SYMBOLS_15 for the initial
        // value. The functions hold `this`, so the module must stay at its address while the table
        // uses them. The copy `code = code` is needed because a structured binding cannot be
        // captured by name before C++20.
        for (const auto& [code, label] : marks)
            fields.push_back(
                Field{"TICKMARK_SYMBOLS_" + QString::number(code), label, FieldType::String, 255}.hidden().calculated(
                    [this, code = code](const Row& row) {
                        // A line without an account looks under account 0. The answer comes from
                        // the FSymbols map, so the map must be filled before these fields are
                        // calculated.
                        const QString symbols =
                            TickmarkSymbols(row["ACCOUNT_ID"].isNull() ? 0 : row["ACCOUNT_ID"].toInt64(), code);
                        return symbols.isEmpty() ? Value() : Value(symbols);
                    }));
    } else {
        const QString versions[] = {tr("Previous"),      tr("Initial"),           tr("Adjusted"), tr("Final"),
                                    tr("Misstatements"), tr("Reclassifications"), tr("Control")};
        const QString parts[] = {tr("OB|Dr"), tr("OB|Cr"), tr("TO|Dr"), tr("TO|Cr"), tr("CB|Dr"), tr("CB|Cr")};
        // Names are put together as in the query: version 1 and part 4 give INITIAL_CB_DR under
        // the caption made of "Initial" and "CB|Dr". A name that differs from the query's column
        // would leave the field without its data.
        for (int v = 0; v < 7; ++v)
            for (int p = 0; p < 6; ++p)
                fields.push_back(Money(QString(kVersions[v]) + '_' + kParts[p], versions[v] + '|' + parts[p]));
        fields.push_back(Field{"Warning", FieldType::Boolean}.hidden().calculated([](const Row& row) {
            // One differing part is enough, and the search stops there. As elsewhere, null equals
            // zero.
            for (const char* part : kParts)
                if (Amount(row, QString("CONTROL_") + part) != Amount(row, QString("ADJUSTED_") + part))
                    return Value(true);
            return Value(false);
        }));
    }
    // The query is chosen by the same flag as the fields above, which keeps the two in agreement.
    mtLeadSchedule.define({.select = oneColumn ? kOneColumnRows : kSixColumnRows}, std::move(fields));
    mtLeadSchedule.setReadOnly(true);

    // One query feeds both layouts and returns the columns of each; the field list decides which
    // amounts are exposed.
    std::vector<Field> entries{Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                               Field{"ITEM_ID", tr("Item ID"), FieldType::BigInt}.hidden(),
                               Field{"ITEM_NAME", tr("Working paper"), FieldType::String, 276},
                               Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::Date},
                               Field{"ACCOUNT_ID", tr("Account ID"), FieldType::BigInt}.hidden(),
                               Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name"), FieldType::String, 150},
                               Field{"ADJUSTMENT_NOTE", tr("Note"), FieldType::Memo},
                               Money("FINANCIAL_RESULT", tr("Financial result")),
                               Money("TAX_RESULT", tr("Tax result")),
                               Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
                               Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(
                                   TCaptions::Of(TAdjustmentKind{}).Captions)};
    // The debit and credit shown here are the entry's closing balance amounts, which the query
    // repeats under the ADJUSTMENT names. The other layout shows them as ENTRY_CB_DR and
    // ENTRY_CB_CR, next to opening balance and turnover.
    if (oneColumn) {
        entries.push_back(Money("ADJUSTMENT_VALUE", tr("Adjustment")));
        entries.push_back(Money("ADJUSTMENT_DR", tr("Adjustment|Dr")));
        entries.push_back(Money("ADJUSTMENT_CR", tr("Adjustment|Cr")));
    } else {
        const std::pair<const char*, QString> columns[] = {
            {"ENTRY_OB_DR", tr("Opening balance|Dr")}, {"ENTRY_OB_CR", tr("Opening balance|Cr")},
            {"ENTRY_TO_DR", tr("Turnover|Dr")},        {"ENTRY_TO_CR", tr("Turnover|Cr")},
            {"ENTRY_CB_DR", tr("Closing balance|Dr")}, {"ENTRY_CB_CR", tr("Closing balance|Cr")}};
        for (const auto& [name, label] : columns)
            entries.push_back(Money(name, label));
    }
    mtAdjErrors.define({.select = kEntries}, std::move(entries));
    mtAdjErrors.setReadOnly(true);
    mtTickmarkSymbols.define({.select = kTickmarkSymbols},
                             {Field{"ACCOUNT_ID", FieldType::BigInt}, Field{"ACCOUNT_VALUE", FieldType::Integer},
                              Field{"TICKMARK_SYMBOLS", FieldType::String, 255}});
}

TAuditDataItemLeadScheduleDM::~TAuditDataItemLeadScheduleDM()
{
    // Ends the transaction as well as closing the tables, so none is left active by a module that
    // was still open.
    CloseDatasets();
}

// Also serves as a refresh: whatever was open is closed first, and a new transaction is started
// for the new reading. The current row is not restored.
void TAuditDataItemLeadScheduleDM::OpenDatasets()
{
    CloseDatasets();
    ReadTransaction.start();
    // Comes before the schedule is opened, because its TICKMARK_SYMBOLS fields take their text
    // from the map filled here. In the other order they could show the symbols of the previous
    // reading.
    RefreshTickmarkSymbols();
    // The tree is set while the table is closed. Empty names clear it, which matters when the
    // module was last opened as a tree.
    if (FActiveTreeview)
        mtLeadSchedule.setTree("TREE_ITEM_ID", "TREE_PARENT_ID");
    else
        mtLeadSchedule.setTree(QString(), QString());
    mtLeadSchedule.open(
        {{"AUDIT_ID", FEngagement.AuditID()}, {"DOC_ID", FItemID}, {"TOTAL", tr("Total: ")}, {"TB_LEVELS", FTBLevels}});
    // Needs the schedule open, since the account comes from its current row.
    OpenEntries();
}

// The tables are closed before their transaction ends. Nothing was written, so a rollback loses
// nothing. FSymbols keeps its contents until the next refresh replaces them.
void TAuditDataItemLeadScheduleDM::CloseDatasets()
{
    mtAdjErrors.close();
    mtLeadSchedule.close();
    mtTickmarkSymbols.close();
    if (ReadTransaction.isActive())
        ReadTransaction.rollback();
}

void TAuditDataItemLeadScheduleDM::SetActiveTreeview(bool tree)
{
    if (tree == FActiveTreeview)
        return;
    // With the schedule closed only the choice is remembered, and the next OpenDatasets applies
    // it. With it open, everything is read again, because the tree is set up only on opening.
    FActiveTreeview = tree;
    if (mtLeadSchedule.isOpen())
        OpenDatasets();
}

// Returns -1 when there are no lines to measure, so a caller can tell that from a schedule whose
// deepest level is 0. MAX_LEVEL is an aggregate over the table, so the current row does not
// matter.
int TAuditDataItemLeadScheduleDM::MaxLevel() const
{
    if (!mtLeadSchedule.isOpen() || mtLeadSchedule.isEmpty())
        return -1;
    return mtLeadSchedule["MAX_LEVEL"].toInt();
}

// Loads the entries of the account on the current line and does nothing while the schedule is
// closed.
void TAuditDataItemLeadScheduleDM::OpenEntries()
{
    if (!mtLeadSchedule.isOpen())
        return;
    const Value account = mtLeadSchedule["ACCOUNT_ID"];
    // Headings and other lines without a positive account id ask for account -1. A null is
    // deliberately not passed on, so the query always receives a definite account.
    mtAdjErrors.open({{"AUDIT_ID", FEngagement.AuditID()},
                      {"ACCOUNT_ID", !account.isNull() && account.toInt64() > 0 ? account : Value(qint64(-1))}});
}

// Can be called alone after marks have changed, without reopening the schedule, and therefore
// starts the transaction itself if none is active.
void TAuditDataItemLeadScheduleDM::RefreshTickmarkSymbols()
{
    mtTickmarkSymbols.close();
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    mtTickmarkSymbols.open({{"AUDIT_ID", FEngagement.AuditID()}, {"DOC_ID", FItemID}});
    // Clearing first makes removed marks disappear as well. Should two rows share account and
    // code, the later one replaces the earlier.
    FSymbols.clear();
    for (const Row& row : mtTickmarkSymbols.rows())
        FSymbols[{row["ACCOUNT_ID"].toInt64(), row["ACCOUNT_VALUE"].toInt()}] = row["TICKMARK_SYMBOLS"].toString();
}

QString TAuditDataItemLeadScheduleDM::TickmarkSymbols(qint64 accountID, int accountValue) const
{
    // Uses find rather than the subscript operator, which would add an empty entry for each miss
    // and is not available in a const method.
    const auto found = FSymbols.find({accountID, accountValue});
    return found == FSymbols.end() ? QString() : found->second;
}

// Opens the tables only when the schedule is closed, so a report printed from an open window uses
// the figures, the tree setting and the current row shown there.
std::unique_ptr<TReportTemplate> TAuditDataItemLeadScheduleDM::GetReportTemplate()
{
    if (!mtLeadSchedule.isOpen())
        OpenDatasets();
    // Each layout has a template of its own, as the two tables differ in their value fields.
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", FOneColumn ? "LeadSchedule" : "LeadSchedule_6C");
    // The shared tables are added only if the engagement has that part; without it the report
    // still gets the two tables below.
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FEngagement.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    // The quoted names are identifiers and stay untranslated, while the captions beside them
    // follow the language.
    report->DatasetList.AddDataSet(mtLeadSchedule, tr("Lead Schedule"), "mtLeadSchedule");
    // Holds the entries of the schedule's current account only, not those of all its lines.
    report->DatasetList.AddDataSet(mtAdjErrors, tr("Adjustments"), "mtAdjErrors");
    return report;
}

} // namespace quenley
