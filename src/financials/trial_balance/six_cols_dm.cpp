/*
 * Sets up eight tables over one read-only transaction and decides when each is read. The
 * constructor pairs every query with its fields and sets the audit once, so a table can later be
 * opened without parameters; the posted entries are the exception and are opened anew for an
 * account and a kind. Open reads a table when it is first needed and leaves an open one alone.
 * After a change the affected tables are closed, and those that were open are read again. Notes
 * are written in a transaction of their own, committed before that second reading.
 */
#include "financials/trial_balance/six_cols_dm.h"

#include "core/database/vel_dm.h"
#include "core/types/captions.h"

namespace quenley {
namespace {

// The columns that every table of the window has.
#define TB_ACCOUNT                                                                                                     \
    "ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, ACCOUNTISITEM_ID, "   \
    "ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME"
// NS is the opening balance, OB the turnover and KS the closing balance, with DT for debit and KT
// for credit. Some captions use "OB" for the opening balance, so FX_NS_DT is labelled OB although
// the column OB_DT is a turnover.
#define TB_AMOUNTS "NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT"

// Rows with a PARENT_REPORT_ID are balances of groups below the main one and are kept out, here
// and in the next two queries. Of the version queries this one alone reads NOTES.
const Sql kStart{"select " TB_ACCOUNT ", " TB_AMOUNTS
                 ", NOTES from VIEW_AD_TB_START where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null "
                 "order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kControl{"select " TB_ACCOUNT ", " TB_AMOUNTS
                   " from VIEW_AD_TB_FINISH where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null "
                   "order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kPrevious{"select " TB_ACCOUNT ", " TB_AMOUNTS
                    " from VIEW_AD_TB_PREVIOUS where AUDIT_ID = :AUDIT_ID and PARENT_REPORT_ID is null "
                    "order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kFixed{"select " TB_ACCOUNT ", " TB_AMOUNTS
                 " from GET_AD_TB_FIXED(:AUDIT_ID) order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kFinal{"select " TB_ACCOUNT ", " TB_AMOUNTS
                 " from GET_AD_TB_FINAL(:AUDIT_ID) order by ACCOUNT_SHIF, ACCOUNT_NAME"};
// PY is the previous period, FX the final version and FI the control version; the captions given
// in the constructor follow the same prefixes.
const Sql kCheckPrevious{"select " TB_ACCOUNT
                         ", PY_KS_DT, FX_NS_DT, FX_DIFF_DT, FI_NS_DT, FI_DIFF_DT, PY_KS_KT, FX_NS_KT, FX_DIFF_KT, "
                         "FI_NS_KT, FI_DIFF_KT from GET_AD_TB_CHECK_PREVIOUS(:AUDIT_ID) "
                         "order by ACCOUNT_SHIF, ACCOUNT_NAME"};
const Sql kCheckFinal{"select " TB_ACCOUNT
                      ", FX_NS_DT, FI_NS_DT, DIFF_NS_DT, FX_NS_KT, FI_NS_KT, DIFF_NS_KT, FX_OB_DT, FI_OB_DT, "
                      "DIFF_OB_DT, FX_OB_KT, FI_OB_KT, DIFF_OB_KT, FX_KS_DT, FI_KS_DT, DIFF_KS_DT, FX_KS_KT, FI_KS_KT, "
                      "DIFF_KS_KT from GET_AD_TB_CHECK_FINAL(:AUDIT_ID) order by ACCOUNT_SHIF, ACCOUNT_NAME"};
// The account goes into the procedure as an argument, while the kind filters the rows that it
// returns.
const Sql kPostedEntries{
    "select ADJUSTMENT_ID, ENTRY_ID, ITEM_ID, ITEM_NAME, ADJUSTED_DATE, ACCOUNT_SHIF, ACCOUNT_NAME, ENTRY_OB_DR, "
    "ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR, ADJUSTMENT_VALUE, ADJUSTMENT_NOTE, "
    "FINANCIAL_RESULT, TAX_RESULT, EXTRAPOLATED_VALUES, ADJUSTMENT_TYPE "
    "from GET_TB_POSTED_ENTRIES(:AUDIT_ID, :REPORT_ID, :ACCOUNT_ID, null) where ADJUSTMENT_TYPE = :KIND"};
const Sql kSetNotes{"execute procedure UPDATE_AD_TB_NOTES(:ACCOUNT_ID, :AUDIT_ID, null, :NOTES)"};

// These names repeat the columns of TB_ACCOUNT, so a column added to one belongs in the other as
// well. The IDs are hidden but stay readable from the rows.
std::vector<Field> AccountFields()
{
    return {Field{"ACCOUNT_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNT_SHIF", TTrialBalanceSixColsDM::tr("Code")},
            Field{"ACCOUNT_NAME", TTrialBalanceSixColsDM::tr("Name")},
            Field{"ACCOUNTITEM_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNTITEM_SHIF", TTrialBalanceSixColsDM::tr("Statement of financial position item #")},
            Field{"ACCOUNTITEM_NAME", TTrialBalanceSixColsDM::tr("Statement of financial position item")},
            Field{"ACCOUNTISITEM_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNTISITEM_SHIF", TTrialBalanceSixColsDM::tr("Income statement item #")},
            Field{"ACCOUNTISITEM_NAME", TTrialBalanceSixColsDM::tr("Income statement item")},
            Field{"ACCOUNTFSITEM_ID", FieldType::BigInt}.hidden(),
            Field{"ACCOUNTFSITEM_CODE", TTrialBalanceSixColsDM::tr("FS item #")},
            Field{"ACCOUNTFSITEM_NAME", TTrialBalanceSixColsDM::tr("FS item")}};
}

// The flag is true for kStart, whose query selects NOTES; the movement fields are added with it.
// The other versions get the account and the six amounts.
std::vector<Field> VersionFields(bool initial)
{
    std::vector<Field> fields = AccountFields();
    for (Field& field : AmountFields())
        fields.push_back(std::move(field));
    if (!initial)
        return fields;
    fields.push_back(Field{"NOTES", TTrialBalanceSixColsDM::tr("Notes"), FieldType::Memo});
    for (Field& field : MovementFields())
        fields.push_back(std::move(field));
    return fields;
}

Field Money(const QString& name, const QString& label)
{
    return Field{name, label, FieldType::Decimal, 2}.money();
}

} // namespace

// ReadTransaction is declared before the tables in the class, so it exists when they are built on
// it and is destroyed after them.
TTrialBalanceSixColsDM::TTrialBalanceSixColsDM(const TTrialBalanceSettings& settings)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      mtTBStart(ReadTransaction),
      mtTBFixed(ReadTransaction),
      mtTBFinal(ReadTransaction),
      mtTBControl(ReadTransaction),
      mtTBPrevious(ReadTransaction),
      mtTBCheckPY(ReadTransaction),
      mtTBCheckFinal(ReadTransaction),
      mtPostedEntries(ReadTransaction),
      FSettings(settings)
{
    mtTBStart.define({.select = kStart}, VersionFields(true));
    mtTBFixed.define({.select = kFixed}, VersionFields(false));
    mtTBFinal.define({.select = kFinal}, VersionFields(false));
    mtTBControl.define({.select = kControl}, VersionFields(false));
    mtTBPrevious.define({.select = kPrevious}, VersionFields(false));

    std::vector<Field> checkPrevious = AccountFields();
    // Side and prefix make the column name, and each '|' in a label starts a deeper heading: for
    // "DT" the second field is FX_NS_DT under Debit, Final, OB.
    for (const auto& [side, caption] : {std::pair{"DT", tr("Debit")}, std::pair{"KT", tr("Credit")}}) {
        checkPrevious.push_back(Money(QString("PY_KS_") + side, caption + tr("|Previous period CB")));
        checkPrevious.push_back(Money(QString("FX_NS_") + side, caption + tr("|Final|OB")));
        checkPrevious.push_back(Money(QString("FX_DIFF_") + side, caption + tr("|Final|Difference")));
        checkPrevious.push_back(Money(QString("FI_NS_") + side, caption + tr("|Control|OB")));
        checkPrevious.push_back(Money(QString("FI_DIFF_") + side, caption + tr("|Control|Difference")));
    }
    mtTBCheckPY.define({.select = kCheckPrevious}, std::move(checkPrevious));

    std::vector<Field> checkFinal = AccountFields();
    // Matched to kAmountColumns by position, so both must keep the same order. For OB_DT, the
    // turnover debit, the loop adds FX_OB_DT, FI_OB_DT and DIFF_OB_DT under "Turnover|Debit".
    const QString bands[] = {tr("Opening balance|Debit"), tr("Opening balance|Credit"), tr("Turnover|Debit"),
                             tr("Turnover|Credit"),       tr("Closing balance|Debit"),  tr("Closing balance|Credit")};
    for (int i = 0; i < 6; ++i) {
        checkFinal.push_back(Money("FX_" + kAmountColumns[i], bands[i] + tr("|Final")));
        checkFinal.push_back(Money("FI_" + kAmountColumns[i], bands[i] + tr("|Control")));
        checkFinal.push_back(Money("DIFF_" + kAmountColumns[i], bands[i] + tr("|Difference")));
    }
    mtTBCheckFinal.define({.select = kCheckFinal}, std::move(checkFinal));

    std::vector<Field> entries{Field{"ADJUSTMENT_ID", tr("Adjustment"), FieldType::BigInt},
                               Field{"ENTRY_ID", FieldType::BigInt}.hidden(),
                               Field{"ITEM_ID", FieldType::BigInt}.hidden(),
                               Field{"ITEM_NAME", tr("Working paper")},
                               Field{"ADJUSTED_DATE", tr("Adjusted on"), FieldType::DateTime},
                               Field{"ACCOUNT_SHIF", tr("Account")},
                               Field{"ACCOUNT_NAME", tr("Account name")}};
    // Labels and columns are paired by index as well: index 2 puts ENTRY_TO_DR under
    // "Turnover|Dr".
    const QString entryLabels[] = {tr("Opening balance|Dr"), tr("Opening balance|Cr"), tr("Turnover|Dr"),
                                   tr("Turnover|Cr"),        tr("Closing balance|Dr"), tr("Closing balance|Cr")};
    const QString entryColumns[] = {"ENTRY_OB_DR", "ENTRY_OB_CR", "ENTRY_TO_DR",
                                    "ENTRY_TO_CR", "ENTRY_CB_DR", "ENTRY_CB_CR"};
    for (int i = 0; i < 6; ++i)
        entries.push_back(Money(entryColumns[i], entryLabels[i]));
    entries.push_back(Money("ADJUSTMENT_VALUE", tr("Adjustment")));
    entries.push_back(Field{"ADJUSTMENT_NOTE", tr("Note")});
    entries.push_back(Money("FINANCIAL_RESULT", tr("Financial result")));
    entries.push_back(Money("TAX_RESULT", tr("Tax result")));
    entries.push_back(Field{"EXTRAPOLATED_VALUES", tr("Extrapolated values"), FieldType::Integer}.boolean());
    // The captions come from the adjustment kinds, the same numbers that OpenPostedEntries passes
    // as KIND.
    entries.push_back(Field{"ADJUSTMENT_TYPE", tr("Type"), FieldType::Integer}.choicesFrom(
        TCaptions::Of(TAdjustmentKind{}).Captions));
    mtPostedEntries.define({.select = kPostedEntries}, std::move(entries));

    // Set once for the lifetime of the module, which is why Open can call open() without
    // parameters.
    for (DataSet* table : Tables())
        table->setParam("AUDIT_ID", FSettings.AuditID);
    // Tables() leaves the posted entries out, so they get their parameters here; account and kind
    // follow in OpenPostedEntries.
    mtPostedEntries.setParams({{"AUDIT_ID", FSettings.AuditID}, {"REPORT_ID", Value()}});
}

// Returns at once for an open table, so callers may call it on each visit to a tab at no cost. The
// shared transaction is started by whichever table is read first.
void TTrialBalanceSixColsDM::Open(DataSet& table)
{
    if (table.isOpen())
        return;
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    table.open();
}

void TTrialBalanceSixColsDM::OpenAll()
{
    for (DataSet* table : Tables())
        Open(*table);
}

// Works in two passes, so that all the given tables are closed before the first is read again. A
// table that was never opened stays closed and is read when it is first needed.
void TTrialBalanceSixColsDM::Reopen(const std::vector<DataSet*>& tables)
{
    std::vector<DataSet*> wereOpen;
    for (DataSet* table : tables)
        if (table->isOpen()) {
            wereOpen.push_back(table);
            table->close();
        }
    for (DataSet* table : wereOpen)
        Open(*table);
}

void TTrialBalanceSixColsDM::Refresh()
{
    // The posted entries are closed but not read again, since Reopen knows neither account nor
    // kind; they stay empty until the next OpenPostedEntries.
    mtPostedEntries.close();
    Reopen(Tables());
}

void TTrialBalanceSixColsDM::VersionChanged(TTrialBalanceReport version)
{
    // Every derived version and check stands on the initial one; the final one on the sub-balances too.
    mtPostedEntries.close();
    switch (version) {
    case tbrInitial:
        return Reopen({&mtTBStart, &mtTBFixed, &mtTBFinal, &mtTBCheckPY, &mtTBCheckFinal});
    // The control version feeds the FI columns of both checks, but neither derived version.
    case tbrControl:
        return Reopen({&mtTBControl, &mtTBCheckPY, &mtTBCheckFinal});
    // The previous period appears in the PY columns of the first check and nowhere in the second,
    // so that one is kept.
    case tbrPrevious:
        return Reopen({&mtTBPrevious, &mtTBCheckPY});
    }
}

void TTrialBalanceSixColsDM::OpenPostedEntries(int kind, const Value& accountID)
{
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    // Without an account in focus -1 is sent in place of null, so the procedure is never called
    // with a null account.
    mtPostedEntries.open({{"AUDIT_ID", FSettings.AuditID},
                          {"REPORT_ID", Value()},
                          {"ACCOUNT_ID", accountID.isNull() ? Value(qint64(-1)) : accountID},
                          {"KIND", kind}});
}

void TTrialBalanceSixColsDM::SetNotes(const Value& accountID, const QString& notes)
{
    // ReadTransaction is read-only, so the note needs a transaction that can write. An exception
    // in the call skips both the commit and the second reading.
    Transaction write(VelDM->cnVel);
    write.start();
    write.execute(kSetNotes,
                  {{"ACCOUNT_ID", accountID}, {"AUDIT_ID", FSettings.AuditID}, {"NOTES", Value::textOrNull(notes)}});
    // The tables below are read through the other transaction, so the change has to be committed
    // first.
    write.commit();
    // The note reaches every table that shows it.
    Reopen({&mtTBStart, &mtTBCheckPY});
}

} // namespace quenley
