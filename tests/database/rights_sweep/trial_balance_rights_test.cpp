#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The trial balance of Calder Mills, written by members under their own logins: NAIR has full access at the root,
/// READER may only read, DENIED is denied the whole engagement.
class TrialBalanceRightsOnServer : public RightsSweepOnServer
{
protected:
    TrialBalanceRightsOnServer()
    {
        account = db.scalar("select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by 1",
                            {{"A", engagement}})
                      .toInt64();
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", engagement}});
        group = db.scalar("select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                          {{"A", engagement}})
                    .toInt64();
        child = db.scalar("select gen_id(GEN_AUDIT_TB_REPORTS_ID, 1) from RDB$DATABASE").toInt64();
        db.execute("insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE) "
                   "values (:C, :A, :R, 1, 'January', 0)",
                   {{"C", child}, {"A", engagement}, {"R", group}});
        db.execute("update AS_AUDIT_TB_REPORTS set CHILD_TYPE = 2 where ITEM_ID = :R and AUDIT_ID = :A",
                   {{"R", group}, {"A", engagement}});
        b11 = paper(engagement, "B11").toInt64();
    }

    /// Every kind of write to the trial balance and to the entries of the paper B11, as `login`; the errors in order.
    QStringList writeAll(const QString& login)
    {
        const Params on{{"A", engagement}, {"ACC", account}, {"R", group}, {"ITEM", b11}};
        QStringList outcomes;
        for (const QString& sql : {
                 QString("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 5, 0)"),
                 QString("execute procedure UPDATE_AD_TB_FINISH(:ACC, :A, :R, 0, 0, 0, 0, 5, 0)"),
                 QString("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, :R, 'Seen')"),
                 QString("execute procedure IMPORT_TB_DATA_PREVIOUS(:A, :R, 0, 0, 0, 0, 0, 3)"),
                 QString("execute procedure REPORTDATA_CONSOLIDATE_TB(:A, :R, 0)"),
                 QString("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 1, 'x', null, null, 0, :R)"),
             })
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    qint64 account = -1, group = -1, child = -1, b11 = -1;
};

TEST_F(TrialBalanceRightsOnServer, AMemberWhoMayOnlyReadAndADeniedOneAreRefusedEveryWrite)
{
    for (const QString& line : writeAll("READER"))
        EXPECT_THAT(line.toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    for (const QString& line : writeAll("DENIED"))
        EXPECT_THAT(line.toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(db.scalar("select count(*) from AD_TB_START where AUDIT_ID = :A", {{"A", engagement}}).toInt(), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A", {{"A", engagement}}).toInt(), 0);
    // Nor does a denied member read it.
    EXPECT_TRUE(rowsAs("DENIED", "select ACCOUNT_ID from GET_AD_TB_ONECOL(:A, null)", {{"A", engagement}}).isEmpty());
    EXPECT_FALSE(rowsAs("READER", "select ACCOUNT_ID from GET_AD_TB_ONECOL(:A, null)", {{"A", engagement}}).isEmpty());
}

TEST_F(TrialBalanceRightsOnServer, AMemberWithFullAccessWritesUntilTheEngagementIsCompletedAndTheServerStampsThePosting)
{
    for (const QString& line : writeAll("NAIR"))
        EXPECT_EQ(line, "no error");
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_FIXED, E.EMPLOYEE_ACCOUNT from AD_ADJUSTMENTS A "
                      "join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY where A.AUDIT_ID = :A",
                      {{"A", engagement}}),
              QStringList{"1|NAIR"});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const QString& line : writeAll("NAIR"))
        EXPECT_THAT(line.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
}

} // namespace
} // namespace quenley::test
