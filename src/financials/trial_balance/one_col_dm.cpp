/*
 * Reads the one-column trial balance and its posted entries through one read-only transaction,
 * which stays open between reads. Refresh replaces that transaction, opens the rows and then the
 * entries of the current account. Later calls of OpenEntries follow the focus within the same
 * transaction, so entries and rows agree. OpenReportEntries fills a set of its own, which leaves
 * the entries on screen alone while a printout is made.
 */
#include "financials/trial_balance/one_col_dm.h"

#include "core/database/vel_dm.h"
#include "core/types/captions.h"

namespace quenley {
namespace {

// HAS_VALUE = 1 drops the accounts with nothing to show. The DIFF_ and VARIANCE_ fields are not
// selected, since the constructor defines them as calculated from these columns.
const Sql kRows{
    "select ACCOUNT_ID, ACCOUNT_CODE, ACCOUNT_NAME, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME, ACCOUNTITEM_CODE, "
    "ACCOUNTITEM_NAME, ACCOUNTISITEM_CODE, ACCOUNTISITEM_NAME, REPORT_ID, INITIAL_NOTES, PREVIOUS_VALUE, "
    "INITIAL_VALUE, ADJUSTMENTS_DR, ADJUSTMENTS_CR, ADJUSTMENTS_COUNT, ADJUSTED_VALUE, RECLASSIFICATIONS_DR, "
    "RECLASSIFICATIONS_CR, RECLASSIFICATIONS_COUNT, RECLASSIFICATIONS_VALUE, FINAL_VALUE, CONTROL_VALUE "
    "from GET_AD_TB_ONECOL(:AUDIT_ID, null) where HAS_VALUE = 1 order by ACCOUNT_CODE, ACCOUNT_NAME"};
// Both entry sets use this statement and differ in the value given for ACCOUNT_ID. The closing
// debit and credit are renamed here, and EntryFields relies on the new names ADJUSTMENT_DR and
// ADJUSTMENT_CR.
const Sql kEntries{
    "select ADJUSTMENT_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_CB_DR as "
    "ADJUSTMENT_DR, ENTRY_CB_CR as ADJUSTMENT_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, FINANCIAL_RESULT, "
    "TAX_RESULT, EXTRAPOLATED_VALUES, ADJUSTMENT_TYPE "
    "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, null, :ACCOUNT_ID, null) where ADJUSTMENT_TYPE in (0, 1)"};
Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

} // namespace

// Lets the differences be worked out when a version has no amount: an initial balance of 100 with
// no previous one gives 100 and not null.
Decimal TTrialBalanceOneColDM::Amount(const Row& row, const char* name)
{
    return row[name].isNull() ? Decimal() : row[name].toDecimal();
}

// The data sets are built on ReadTransaction, so it must stay declared before them. Nothing is
// read until Refresh.
TTrialBalanceOneColDM::TTrialBalanceOneColDM(const TTrialBalanceSettings& settings)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtTB(ReadTransaction),
      mtAdjErrors(ReadTransaction),
      mtReportEntries(ReadTransaction),
      FSettings(settings)
{
    // The returned function keeps the two pointers and not the text, so pass string literals; the
    // buffer of a temporary string would be gone by the time a row is calculated.
    const auto difference = [](const char* a, const char* b) {
        return [a, b](const Row& row) { return Value(Amount(row, a) - Amount(row, b)); };
    };
    // The argument order differs between the helpers: difference takes the amount to subtract
    // second, while Variance gets the previous balance first. With 100 previous and 120 final,
    // DIFF_FP is 20. The text for an account without an FS item is for display; the field's value
    // stays empty.
    mtTB.define(
        {.select = kRows},
        {Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
         Field{"REPORT_ID", FieldType::BigInt}.hidden(),
         Field{"ACCOUNT_CODE", tr("Code")},
         Field{"ACCOUNT_NAME", tr("Name")},
         Field{"ACCOUNTFSITEM_CODE", tr("FS item #")},
         Field{"ACCOUNTFSITEM_NAME", tr("FS Item")}.onGetText([](const Row&, const Value& value) {
             return value.toString().isEmpty() ? tr("<without mapping>") : value.toString();
         }),
         Field{"ACCOUNTITEM_CODE", tr("Statement of financial position item #")},
         Field{"ACCOUNTITEM_NAME", tr("Statement of financial position item")},
         Field{"ACCOUNTISITEM_CODE", tr("Income statement item #")},
         Field{"ACCOUNTISITEM_NAME", tr("Income statement item")},
         Field{"INITIAL_NOTES", tr("Notes"), FieldType::Memo},
         Money("PREVIOUS_VALUE", tr("Previous")),
         Money("INITIAL_VALUE", tr("Initial")),
         Money("ADJUSTMENTS_DR", tr("Misstatements|Dr")),
         Money("ADJUSTMENTS_CR", tr("Misstatements|Cr")),
         Field{"ADJUSTMENTS_COUNT", tr("Misstatements|Count"), FieldType::Integer},
         Money("ADJUSTED_VALUE", tr("Adjusted")),
         Money("RECLASSIFICATIONS_DR", tr("Reclassifications|Dr")),
         Money("RECLASSIFICATIONS_CR", tr("Reclassifications|Cr")),
         Field{"RECLASSIFICATIONS_COUNT", tr("Reclassifications|Count"), FieldType::Integer},
         Money("RECLASSIFICATIONS_VALUE", tr("RJE")),
         Money("FINAL_VALUE", tr("Final")),
         Money("CONTROL_VALUE", tr("Control")),
         Money("DIFF_IP", tr("Diff Initial-Prev")).calculated(difference("INITIAL_VALUE", "PREVIOUS_VALUE")),
         Money("DIFF_FP", tr("Diff Final-Prev")).calculated(difference("FINAL_VALUE", "PREVIOUS_VALUE")),
         Field{"VARIANCE_IP", tr("Var Init/Prev %"), FieldType::Decimal, 2}.format("0.00 %").calculated(
             [](const Row& row) { return Variance(row["PREVIOUS_VALUE"], row["INITIAL_VALUE"]); }),
         Field{"VARIANCE_FP", tr("Var Final/Prev %"), FieldType::Decimal, 2}.format("0.00 %").calculated(
             [](const Row& row) { return Variance(row["PREVIOUS_VALUE"], row["FINAL_VALUE"]); }),
         Money("DIFF_CONTROL", tr("Diff Final-Control")).calculated(difference("FINAL_VALUE", "CONTROL_VALUE"))});
    mtAdjErrors.define({.select = kEntries}, EntryFields());
    mtReportEntries.define({.select = kEntries}, EntryFields());
}

// The names must match the columns of kEntries, aliases included. Both entry sets are defined from
// this one list, so a column added here needs adding to the statement too.
std::vector<Field> TTrialBalanceOneColDM::EntryFields()
{
    return {Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
            Field{"ITEM_ID", FieldType::BigInt}.hidden(),
            Field{"ITEM_NAME", tr("Working paper")},
            Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::DateTime},
            Field{"ACCOUNT_SHIF", tr("Account")},
            Field{"ACCOUNT_NAME", tr("Account name")},
            Money("ADJUSTMENT_DR", tr("Adjustment|Dr")),
            Money("ADJUSTMENT_CR", tr("Adjustment|Cr")),
            Money("ADJUSTMENT_VALUE", tr("Adjustment")),
            Field{"ADJUSTMENT_NOTE", tr("Note")},
            Money("FINANCIAL_RESULT", tr("Financial result")),
            Money("TAX_RESULT", tr("Tax result")),
            Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean(),
            Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(
                TCaptions::Of(TAdjustmentKind{}).Captions)};
}

void TTrialBalanceOneColDM::Refresh()
{
    // Entries of the former transaction are closed before it ends. The printout's set stays closed
    // until OpenReportEntries is called again.
    mtAdjErrors.close();
    mtReportEntries.close();
    // The first call finds no active transaction. Later, the commit has nothing to write and just
    // ends the old view of the data, without which the new reads would not see what was stored
    // since.
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
    ReadTransaction.start();
    mtTB.open({{"AUDIT_ID", FSettings.AuditID}});
    OpenEntries();
}

void TTrialBalanceOneColDM::OpenEntries()
{
    // A change of the current row can call this while the rows are closed. A row without an
    // account passes -1 and not null, because null asks for the entries of every account.
    if (mtTB.isOpen())
        mtAdjErrors.open({{"AUDIT_ID", FSettings.AuditID},
                          {"ACCOUNT_ID", mtTB["ACCOUNT_ID"].isNull() ? Value(qint64(-1)) : mtTB["ACCOUNT_ID"]}});
}

void TTrialBalanceOneColDM::OpenReportEntries()
{
    // An active transaction is used as it is, so the printed entries belong to the same state of
    // the data as the rows on screen.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // No account: the entries of every account.
    mtReportEntries.open({{"AUDIT_ID", FSettings.AuditID}, {"ACCOUNT_ID", Value()}});
}

} // namespace quenley
