/*
 * Loads trial balance lines arranged under financial-statement items, together with the posted
 * entries behind the focused line. The constructor only picks a query and builds the columns to
 * suit the settings, the kind and the section; no row is read until Refresh or CheckOpen. Refresh
 * starts a new read transaction and opens the lines, and OpenEntries then takes its keys from the
 * current line. Both data sets work through the one ReadTransaction, so replacing it affects the
 * two together, and the entries must be opened again after each Refresh.
 */
#include "financials/trial_balance/mapped_dm.h"

#include "core/database/vel_dm.h"
#include "core/types/captions.h"

namespace quenley {
namespace {

// The whole engagement, then one section and those below it; each with total lines and without, one column and six.
const Sql kLines{"select * from &source(:AUDIT_ID&step, &subtotals) order by ITEM_NO",
                 {{{"source", "GET_TB_NOTELINE"}, {"step", ""}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE_6C"}, {"step", ""}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE"}, {"step", ""}, {"subtotals", "0"}},
                  {{"source", "GET_TB_NOTELINE_6C"}, {"step", ""}, {"subtotals", "0"}},
                  {{"source", "GET_TB_NOTELINE_STEP"}, {"step", ", :STEP_ID"}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE_STEP_6C"}, {"step", ", :STEP_ID"}, {"subtotals", "1"}},
                  {{"source", "GET_TB_NOTELINE_STEP"}, {"step", ", :STEP_ID"}, {"subtotals", "0"}},
                  {{"source", "GET_TB_NOTELINE_STEP_6C"}, {"step", ", :STEP_ID"}, {"subtotals", "0"}}}};
// Only entries of types 0 and 1 are let through. The account and the item are alternative keys:
// OpenEntries fills one and passes null for the other.
const Sql kEntries{
    "select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_OB_DR, "
    "ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, "
    "FINANCIAL_RESULT, TAX_RESULT, ADJUSTMENT_TYPE "
    "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, null, :ACCOUNT_ID, :FSITEM_ID) where ADJUSTMENT_TYPE in (0, 1)"};

// The order is tied to the captions array in the constructor, which is read with the same index. A
// kind added or moved here must be added or moved there, and the loop bound of 7 kept in step.
const char* const kKinds[] = {"INITIAL", "ADJUSTMENTS", "ADJUSTED", "RECLASSIFICATIONS",
                              "FINAL",   "CONTROL",     "PREVIOUS"};
// Paired by index with the parts array of the constructor; Warning also walks this list to compare
// the amounts part by part.
const char* const kParts[] = {"OB_DR", "OB_CR", "TO_DR", "TO_CR", "CB_DR", "CB_CR"};

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

} // namespace

// ReadTransaction is declared before the data sets in the class and so is constructed first, which
// they need because they are built on it.
TTrialBalanceLinesDM::TTrialBalanceLinesDM(const TTrialBalanceSettings& settings, TKind kind, qint64 stepID)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtLines(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      FSettings(settings),
      FKind(kind),
      FStepID(stepID)
{
    std::vector<Field> fields{
        Field{"ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_ITEM_ID", FieldType::BigInt}.hidden(),
        Field{"TREE_PARENT_ID", FieldType::BigInt}.hidden(),
        Field{"ITEM_NO", tr("№"), FieldType::Integer},
        Field{"ITEM_LEVEL", FieldType::Integer}.hidden(),
        Field{"IS_SUBTOTAL", FieldType::Integer}.boolean().hidden(),
        Field{"CHILD_VALUES", FieldType::Integer}.hidden(),
        Field{"ITEM_CODE", tr("Code")},
        Field{"ITEM_NAME", tr("Name"), FieldType::String, 180}.onGetText([](const Row& row, const Value& value) {
            // An unmapped account keeps its own name, since its ACCOUNT_ID is not 0; only the line
            // with neither key gets this text. The subtotal test leaves the total of the unmapped
            // accounts to the next branch, which shows it as "Total: <not mapped>".
            if (row["ITEM_ID"].toInt64() == 0 && row["ACCOUNT_ID"].toInt64() == 0 && !row["IS_SUBTOTAL"].toBool())
                return tr("<not mapped>");
            if (row["IS_SUBTOTAL"].toBool())
                return tr("Total: ") + (row["ITEM_ID"].toInt64() == 0 ? tr("<not mapped>") : value.toString());
            return value.toString();
        })};
    if (FSettings.OneColumn) {
        // The first element spells out std::pair so that the list's type can be deduced; the bare
        // braces after it convert to that type.
        for (const auto& [name, label] : {std::pair{"PREVIOUS_VALUE", tr("Previous")},
                                          {"INITIAL_VALUE", tr("Initial")},
                                          {"ADJUSTMENTS_DR", tr("Misstatements|Dr")},
                                          {"ADJUSTMENTS_CR", tr("Misstatements|Cr")},
                                          {"ADJUSTED_VALUE", tr("Adjusted")},
                                          {"RECLASSIFICATIONS_DR", tr("Reclassifications|Dr")},
                                          {"RECLASSIFICATIONS_CR", tr("Reclassifications|Cr")},
                                          {"RECLASSIFICATIONS_VALUE", tr("RJE")},
                                          {"FINAL_VALUE", tr("Final")},
                                          {"CONTROL_VALUE", tr("Control")}})
            fields.push_back(Money(name, label));
    } else {
        const QString captions[] = {tr("Initial"), tr("Adjustments"), tr("Adjusted"), tr("Reclassifications"),
                                    tr("Final"),   tr("Control"),     tr("Previous")};
        const QString parts[] = {tr("OB|Dr"), tr("OB|Cr"), tr("TO|Dr"), tr("TO|Cr"), tr("CB|Dr"), tr("CB|Cr")};
        // Makes 42 columns, the six parts of one kind side by side. With k = 1 and p = 4 the field
        // is ADJUSTMENTS_CB_DR, labelled from "Adjustments" and "CB|Dr".
        for (int k = 0; k < 7; ++k)
            for (int p = 0; p < 6; ++p)
                fields.push_back(Money(QString(kKinds[k]) + '_' + kParts[p], captions[k] + '|' + parts[p]));
    }
    // A count that is null or 0 shows as an empty cell, so only lines that have entries carry a
    // number; the stored value stays as it is.
    const auto blankZero = [](const Row&, const Value& value) {
        return value.isNull() || value.toInt() == 0 ? QString() : value.toString();
    };
    fields.push_back(Field{"ADJUSTMENTS_COUNT", tr("Misstatements|Count"), FieldType::Integer}.onGetText(blankZero));
    fields.push_back(
        Field{"RECLASSIFICATIONS_COUNT", tr("Reclassifications|Count"), FieldType::Integer}.onGetText(blankZero));
    // What the window draws by and templates read by name: an item's line, a control that disagrees, the deepest level.
    fields.push_back(Field{"IsItem", FieldType::Boolean}.hidden().calculated(
        [](const Row& row) { return Value(row["ACCOUNT_ID"].toInt64() < 1); }));
    // The setting is copied into the lambda, so the calculation does not depend on this object.
    fields.push_back(
        Field{"Warning", FieldType::Boolean}.hidden().calculated([oneColumn = FSettings.OneColumn](const Row& row) {
            if (oneColumn)
                return Value(row["CONTROL_VALUE"].toDecimal() != row["FINAL_VALUE"].toDecimal());
            // One differing part is enough to warn, and there is no tolerance: 100.00 against
            // 100.01 counts as a difference.
            for (const char* part : kParts)
                if (row[QString("CONTROL_") + part].toDecimal() != row[QString("ADJUSTED_") + part].toDecimal())
                    return Value(true);
            return Value(false);
        }));
    // MaxLevel reads its result from this aggregate, so the field name must stay the same in both
    // places.
    fields.push_back(Field{"MAX_LEVEL", FieldType::Integer}.hidden().aggregate(Aggregate::Max, "ITEM_LEVEL"));
    // The three choices add up to an index into the variants of kLines, whose order must therefore
    // not change. Six columns, FS lines and a section give 1 + 2 + 4 = 7, the last variant; one
    // column, note lines and the whole engagement give 0, the first.
    mtLines.define({.select = kLines.variant((FSettings.OneColumn ? 0 : 1) +
                                             (kind == TTrialBalanceLinesDM::NoteLines ? 0 : 2) + (stepID > 0 ? 4 : 0))},
                   std::move(fields));
    // Lines whose CHILD_VALUES is not above 0 are hidden in both kinds. The FS lines also drop
    // every line with an account key, which leaves the item lines and the one for what is not
    // mapped.
    mtLines.setFilter([kind](const Row& row) {
        return row["CHILD_VALUES"].toInt() > 0 &&
               (kind == TTrialBalanceLinesDM::NoteLines || row["ACCOUNT_ID"].toInt64() <= 0);
    });

    std::vector<Field> entries{Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                               Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                               Field{"ITEM_NAME", tr("Working paper")},
                               Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::DateTime},
                               Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name")},
                               Money("ADJUSTMENT_VALUE", tr("Adjustment")),
                               Field{"ADJUSTMENT_NOTE", tr("Note")},
                               Money("FINANCIAL_RESULT", tr("Financial result")),
                               Money("TAX_RESULT", tr("Tax result")),
                               Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(
                                   TCaptions::Of(TAdjustmentKind{}).Captions)};
    const QString entryLabels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                                   tr("Turnover|Cr"),        tr("Adjustment|Dr"),      tr("Adjustment|Cr")};
    // Matched by index with entryLabels above, so the two arrays must be changed together.
    const char* const entryColumns[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                        "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};
    for (int i = 0; i < 6; ++i)
        entries.push_back(Money(entryColumns[i], entryLabels[i]));
    mtAdjErrors.define({.select = kEntries}, std::move(entries));
}

void TTrialBalanceLinesDM::Refresh(bool tree)
{
    // The entries belong to a line of the previous read, so they are closed before the transaction
    // they were read in ends.
    mtAdjErrors.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    // The transaction stays active after this method returns, and a later OpenEntries reads
    // through it too. The next Refresh commits it before starting another.
    ReadTransaction.start();
    // The tree fields are set on every call, with empty names for a list, because the data set
    // would otherwise keep the arrangement of an earlier Refresh.
    if (tree)
        mtLines.setTree("TREE_ITEM_ID", "TREE_PARENT_ID");
    else
        mtLines.setTree(QString(), QString());
    Params params{{"AUDIT_ID", FSettings.AuditID}};
    // This must be the same test as the one that picks the variant in the constructor: only
    // variants 4 to 7 contain :STEP_ID.
    if (FStepID > 0)
        params.set("STEP_ID", FStepID);
    mtLines.open(params);
}

void TTrialBalanceLinesDM::CheckOpen()
{
    // Lines that are already open are neither read again nor rearranged, so a list opened by
    // Refresh(false) stays a list.
    if (!mtLines.isOpen())
        Refresh(true);
}

int TTrialBalanceLinesDM::MaxLevel() const
{
    // Gives 0 while the lines are closed, so callers can ask before the first read.
    return mtLines.isOpen() ? mtLines["MAX_LEVEL"].toInt() : 0;
}

void TTrialBalanceLinesDM::OpenEntries()
{
    // Without open lines there is no current line to take keys from, and the entries are left as
    // they were.
    if (!mtLines.isOpen())
        return;
    // An account's line lists the entries on that account; an item's line in the FS lines those on its own accounts.
    const qint64 account = mtLines["ACCOUNT_ID"].isNull() ? 0 : mtLines["ACCOUNT_ID"].toInt64();
    const qint64 item = mtLines["ITEM_ID"].isNull() ? 0 : mtLines["ITEM_ID"].toInt64();
    // In the FS lines, a line with item 40 and no account asks with a null account and item 40.
    // Everything else goes by account: account 7 is passed as 7, while a line without one, such as
    // a total among the note lines, passes -1, so the query never receives null for both keys.
    if (FKind == FSLines && account <= 0 && item > 0)
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID}, {"ACCOUNT_ID", Value()}, {"FSITEM_ID", item}});
    else
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID},
                          {"ACCOUNT_ID", account > 0 ? Value(account) : Value(qint64(-1))},
                          {"FSITEM_ID", Value()}});
}

} // namespace quenley
