#pragma once

#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/files_fixture.h"
#include "financials/materiality/materiality.h"
#include "financials/misstatements/errors.h"
#include "services/reports/reports_module.h"

namespace quenley::test {

/// The engagement of the files' tests, with a line of each statement (A1 "Trade receivables", R "Turnover"), the
/// account 411 of its chart, the trial balance's report, and an overall materiality of 100 thousand with 50 % as
/// performance materiality and `threshold` thousand as that of the uncorrected misstatements. It logs on as nobody:
/// a test writes what it needs as the database's administrator first.
class MisstatementsFixture : public FilesFixture
{
protected:
    explicit MisstatementsFixture(const char* threshold)
    {
        RegisterReports();
        RegisterEngagementCommonData();
        RegisterGlobalParameters();
        RegisterMisstatements();
        receivables = addLine("AS_AUDIT_ACCOUNT_ITEMS", "A1", "Trade receivables");
        revenue = addLine("AS_AUDIT_ACCOUNT_ISITEMS", "R", "Turnover");
        db.execute("execute procedure ADD_AD_AUDIT_MATERIALITY(:A, 100, null, null, null, 50, null, null, null, :T)",
                   {{"A", auditID}, {"T", *Decimal::parse(QString::fromLatin1(threshold))}});
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", auditID}});
        account = db.scalar("select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                   "values (:ID, :A, '411', 'Trade debtors')",
                   {{"ID", account}, {"A", auditID}});
    }

    qint64 addLine(const QString& table, const QString& code, const QString& name)
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into " + table +
                       " (ITEM_ID, AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) values (:ID, :A, 0, :C, :N)",
                   {{"ID", id}, {"A", auditID}, {"C", code}, {"N", name}});
        return id;
    }

    /// An entry of the paper with one line that moves `closing` on the account's closing balance, as another client
    /// of the database writes it.
    qint64 addAdjustment(qint64 paper, int type, bool posted, const Value& closing, const QString& note = "Found")
    {
        const qint64 id = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, :T, :P, :N, null, null, 0, "
                                    "null)",
                                    {{"A", auditID}, {"ITEM", paper}, {"T", type}, {"P", posted ? 1 : 0}, {"N", note}})
                              .toInt64();
        db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, 0, 0, 0, 0, 0, :CB, 0)",
                   {{"A", auditID}, {"ADJ", id}, {"ACC", account}, {"CB", closing}});
        return id;
    }

    qint64 receivables = -1, revenue = -1, account = -1;
};

} // namespace quenley::test
