#pragma once

#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {

/// An engagement on the sample methodology with a chart of accounts of its own, the main trial balance and a paper to
/// raise adjusting entries on; the administrator is its only member.
class TrialBalanceFixture : public testing::Test
{
protected:
    TrialBalanceFixture()
    {
        db.execute("delete from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A", {{"A", audit}});
        root = addGroup({}, 0, "Trial balance", 0);
        paper = db.scalar("select first 1 ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                          {{"A", audit}})
                    .toInt64();
    }

    /// The engagement's chart of accounts and the lines of both statements emptied, for a test to build its own.
    void clearChartAndLines()
    {
        for (const char* table : {"AS_AUDIT_ACCOUNTCHART", "AS_AUDIT_ACCOUNT_ITEMS", "AS_AUDIT_ACCOUNT_ISITEMS"})
            db.execute(QString("delete from %1 where AUDIT_ID = :A").arg(table), {{"A", audit}});
    }

    /// An account, mapped to a line of the statement of financial position (and so to its financial-statement item).
    qint64 addAccount(const QString& code, const QString& name = {}, const Value& line = {})
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, "
                   "ACCOUNTITEM_ID) values (:ID, :A, :CODE, :NAME, :LINE)",
                   {{"ID", id}, {"A", audit}, {"CODE", code}, {"NAME", name.isEmpty() ? code : name}, {"LINE", line}});
        return id;
    }

    qint64 addLine(const Value& parent, int number, const QString& code, const QString& name)
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_ACCOUNT_FSITEMS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
                   "values (:ID, :A, :P, :N, :CODE, :NAME)",
                   {{"ID", id}, {"A", audit}, {"P", parent}, {"N", number}, {"CODE", code}, {"NAME", name}});
        return id;
    }

    qint64 addGroup(const Value& parent, int number, const QString& name, int childType)
    {
        const qint64 id = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (:ID, :A, :P, :N, :NAME, :T)",
                   {{"ID", id}, {"A", audit}, {"P", parent}, {"N", number}, {"NAME", name}, {"T", childType}});
        return id;
    }

    /// The six amounts of an account in a group of a version, through the version's procedure.
    void store(const QString& version, qint64 account, qint64 group, const std::array<int, 6>& amounts)
    {
        db.execute("execute procedure UPDATE_AD_TB_" + version +
                       "(:ACC, :A, :R, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)",
                   {{"ACC", account},
                    {"A", audit},
                    {"R", group},
                    {"NS_DT", amounts[0]},
                    {"NS_KT", amounts[1]},
                    {"OB_DT", amounts[2]},
                    {"OB_KT", amounts[3]},
                    {"KS_DT", amounts[4]},
                    {"KS_KT", amounts[5]}});
    }

    /// An entry of the paper with one line per account: {account, six amounts}.
    qint64 addEntry(int kind, bool posted, const std::vector<std::pair<qint64, std::array<int, 6>>>& lines,
                    const Value& group = {})
    {
        const qint64 id =
            db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, :KIND, :POSTED, 'Found', "
                      "null, null, 0, :R)",
                      {{"A", audit}, {"ITEM", paper}, {"KIND", kind}, {"POSTED", posted ? 1 : 0}, {"R", group}})
                .toInt64();
        int number = 0;
        for (const auto& [account, a] : lines)
            db.execute("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :ADJ, :ACC, :NO, :A0, :A1, :A2, :A3, "
                       ":A4, :A5)",
                       {{"A", audit},
                        {"ADJ", id},
                        {"ACC", account},
                        {"NO", number++},
                        {"A0", a[0]},
                        {"A1", a[1]},
                        {"A2", a[2]},
                        {"A3", a[3]},
                        {"A4", a[4]},
                        {"A5", a[5]}});
        return id;
    }

    /// "code|NS_DT|NS_KT|OB_DT|OB_KT|KS_DT|KS_KT" of a procedure's rows, by code.
    QStringList amounts(const QString& procedure, const QString& codeColumn = "ACCOUNT_SHIF")
    {
        return db.rows("select " + codeColumn + ", NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT from " + procedure +
                           "(:A) order by 1",
                       {{"A", audit}});
    }

    TestServices services;
    TestDatabase& db = services.database();
    qint64 method = addSampleMethodology();
    qint64 audit = addBareEngagement(db, method);
    qint64 root = -1;
    qint64 paper = -1;
};

} // namespace quenley::test
