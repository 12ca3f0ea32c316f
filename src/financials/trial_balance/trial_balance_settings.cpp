/*
 * Gathers what the trial-balance windows need to know of their engagement, and builds the captions
 * and grid fields they share. The settings come from one query on the user's own views;
 * SettingsNow later refreshes the completion flag alone. AmountFields gives the six stored
 * amounts, and MovementFields adds calculated columns that read those amounts, without a prefix,
 * from the same row. The percentages all go through Variance.
 */
#include "financials/trial_balance/trial_balance_settings.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_archive.h"
#include "platform/data/prefetched_rows.h"
#include "platform/data/transaction.h"

namespace quenley {
namespace {

// The left join keeps the engagement's row when the member has no entry in VIEW_USER_TB_ACCESS;
// ACCESS_LEVEL is then null.
const Sql kSettings{"select A.AUDIT_ACCOUNTING_TYPE, A.AUDIT_ACC_USE_CONTROLTB, A.AUDIT_COMPLETED, L.ACCESS_LEVEL, "
                    "A.EDIT_METHOD, A.IS_TEAM_LEADER, A.IS_MANAGER, A.IS_PARTNER "
                    "from VIEW_USER_AUDITS A left join VIEW_USER_TB_ACCESS L on L.AUDIT_ID = A.AUDIT_ID "
                    "where A.AUDIT_ID = :AUDIT_ID"};

struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(TTrialBalanceTexts)
};

} // namespace

TTrialBalanceSettings ReadTrialBalanceSettings(IAuditDataMethod& engagement)
{
    // If the query returns no row, the defaults stand: access level 1 and no right to change
    // accounts, so CanChange() is false.
    TTrialBalanceSettings settings{.AuditID = engagement.AuditID()};
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const Record& row : readRecords(read, kSettings, {{"AUDIT_ID", settings.AuditID}})) {
        settings.OneColumn = row["AUDIT_ACCOUNTING_TYPE"].toInt() == 1;
        settings.UsesControl = row["AUDIT_ACC_USE_CONTROLTB"].toInt() == 1;
        settings.Completed = row["AUDIT_COMPLETED"].toInt() == 1;
        // A missing level counts as 1, below the 3 that CanChange() asks for.
        settings.AccessLevel = row["ACCESS_LEVEL"].isNull() ? 1 : row["ACCESS_LEVEL"].toInt();
        // The server's own rule for creating and deleting accounts in an import: the member whom the team leader
        // lets edit the approach, or who leads, manages or is the partner of the engagement. The firm's right to
        // edit approaches is not asked, as the server does not ask it.
        settings.MayChangeAccounts = row["EDIT_METHOD"].toInt() == 1 || row["IS_TEAM_LEADER"].toInt() == 1 ||
                                     row["IS_MANAGER"].toInt() == 1 || row["IS_PARTNER"].toInt() == 1;
    }
    read.commit();
    return settings;
}

TTrialBalanceSettings SettingsNow(TTrialBalanceSettings settings, IAuditDataMethod& engagement)
{
    // The argument is a copy, so the caller's settings stay as they were. Access level and account
    // rights are not read again.
    settings.Completed = engagement.Completed();
    return settings;
}

void RegisterTrialBalanceSettingsReading()
{
    // Every paper's adjustments ask for them; they are read once as the engagement file is written.
    RegisterArchiveReading({.Paper = kSettings, .Key = {}});
}

QString VersionCaption(TTrialBalanceReport version)
{
    switch (version) {
    case tbrInitial:
        return Texts::tr("Initial");
    case tbrControl:
        return Texts::tr("Control");
    case tbrPrevious:
        return Texts::tr("Previous");
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a version is added without a caption.
    return {};
}

QString VersionWindowCaption(const QString& title, TTrialBalanceReport version, const QString& groupName)
{
    const QString caption = title + " - " + VersionCaption(version);
    return groupName.isEmpty() ? caption : caption + " - " + groupName;
}

std::vector<Field> AmountFields(const QString& prefix)
{
    // Label i belongs to kAmountColumns[i], so both lists must keep the same order: i = 3 puts
    // "Turnover|Credit" over OB_KT, or over FX_OB_KT with the prefix "FX_".
    const QString labels[] = {Texts::tr("Opening balance|Debit"), Texts::tr("Opening balance|Credit"),
                              Texts::tr("Turnover|Debit"),        Texts::tr("Turnover|Credit"),
                              Texts::tr("Closing balance|Debit"), Texts::tr("Closing balance|Credit")};
    std::vector<Field> fields;
    for (int i = 0; i < 6; ++i)
        fields.push_back(Field{prefix + kAmountColumns[i], labels[i], FieldType::Decimal, 2}.money());
    return fields;
}

std::vector<Field> MovementFields()
{
    std::vector<Field> fields;
    // A null amount counts as zero, so an account with only an opening or only a closing balance
    // still gets a difference.
    const auto money = [](const Row& row, const char* name) {
        return row[name].isNull() ? Decimal() : row[name].toDecimal();
    };
    fields.push_back(Field{"DIFF_DT", Texts::tr("Difference|Dr"), FieldType::Decimal, 2}.money().calculated(
        [money](const Row& row) { return Value(money(row, "KS_DT") - money(row, "NS_DT")); }));
    fields.push_back(Field{"DIFF_CT", Texts::tr("Difference|Cr"), FieldType::Decimal, 2}.money().calculated(
        [money](const Row& row) { return Value(money(row, "KS_KT") - money(row, "NS_KT")); }));
    // Net is debit less credit: closing 150 and 0 against opening 100 and 20 gives 150 - 80 = 70.
    fields.push_back(
        Field{"DIFF", Texts::tr("Difference"), FieldType::Decimal, 2}.money().calculated([money](const Row& row) {
            return Value(money(row, "KS_DT") - money(row, "KS_KT") - (money(row, "NS_DT") - money(row, "NS_KT")));
        }));
    fields.push_back(
        Field{"VARIANCE_DT", Texts::tr("Variance %|Dr"), FieldType::Decimal, 2}.format("0.00 %").calculated(
            [](const Row& row) { return Variance(row["NS_DT"], row["KS_DT"]); }));
    fields.push_back(
        Field{"VARIANCE_CT", Texts::tr("Variance %|Cr"), FieldType::Decimal, 2}.format("0.00 %").calculated(
            [](const Row& row) { return Variance(row["NS_KT"], row["KS_KT"]); }));
    // Net credit balances are negative on both sides of the quotient, so a credit growing from
    // -100 to -150 shows as +50.
    fields.push_back(Field{"VARIANCE", Texts::tr("Variance %"), FieldType::Decimal, 2}.format("0.00 %").calculated(
        [money](const Row& row) {
            return Variance(money(row, "NS_DT") - money(row, "NS_KT"), money(row, "KS_DT") - money(row, "KS_KT"));
        }));
    return fields;
}

Value Variance(const Value& opening, const Value& closing)
{
    const Decimal from = opening.isNull() ? Decimal() : opening.toDecimal();
    const Decimal to = closing.isNull() ? Decimal() : closing.toDecimal();
    // A zero opening is settled here, before it could become the divisor below.
    if (from == Decimal())
        return to == Decimal() ? Value(Decimal()) : Value();
    // From 80 to 100 this is 100 * (1.25 - 1) = 25; from 80 to 0 it is -100.
    return Value(Decimal(100) * (to / from - Decimal(1)));
}

} // namespace quenley
