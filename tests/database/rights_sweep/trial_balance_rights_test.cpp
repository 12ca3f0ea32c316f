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
        // An entry with a line in the open paper C1, made by the administrator, for the members to change.
        c1 = paper(engagement, "C1").toInt64();
        entry = db.scalar("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, 'Cut-off', null, null, 0, :R)",
                          {{"A", engagement}, {"ITEM", c1}, {"R", group}})
                    .toInt64();
        line = db.scalar("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 9, 0)",
                         {{"A", engagement}, {"E", entry}, {"ACC", account}})
                   .toInt64();
    }

    /// Every kind of write to the trial balance and to the entries of the paper B11, as `login`; the errors in order.
    QStringList writeAll(const QString& login)
    {
        const Params on{{"A", engagement}, {"ACC", account}, {"R", group}, {"ITEM", b11},
                        {"C1", c1},        {"E", entry},     {"L", line}};
        QStringList outcomes;
        for (
            const QString& sql : {
                QString("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 5, 0)"),
                QString("execute procedure UPDATE_AD_TB_FINISH(:ACC, :A, :R, 0, 0, 0, 0, 5, 0)"),
                QString("execute procedure UPDATE_AD_TB_PREVIOUS(:ACC, :A, :R, 0, 0, 0, 0, 5, 0)"),
                QString("execute procedure IMPORT_TB_DATA_START(:A, :R, 0, 0, 0, 0, 0, 3)"),
                QString("execute procedure IMPORT_TB_DATA_FINISH(:A, :R, 0, 0, 0, 0, 0, 3)"),
                QString("execute procedure UPDATE_AD_TB_NOTES(:ACC, :A, :R, 'Seen')"),
                QString("execute procedure IMPORT_TB_DATA_PREVIOUS(:A, :R, 0, 0, 0, 0, 0, 3)"),
                QString("execute procedure REPORTDATA_CONSOLIDATE_TB(:A, :R, 0)"),
                QString("execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 1, 'x', null, null, 0, :R)"),
                QString(
                    "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :C1, 1, 0, 'Cut-off, agreed', null, null, 0, :R)"),
                QString("execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)"),
                QString("execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 1, 0, 0, 0, 0, 0, 9)"),
                QString("execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:L, :A, :E, :ACC, 0, 0, 0, 0, 0, 8, 0)"),
                QString("execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:L, :A)"),
                QString("execute procedure DELETE_AD_ADJUSTMENTS(:E, :A)"),
            })
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    qint64 account = -1, group = -1, child = -1, b11 = -1, c1 = -1, entry = -1, line = -1;
};

TEST_F(TrialBalanceRightsOnServer, AMemberWhoMayOnlyReadAndADeniedOneAreRefusedEveryWrite)
{
    const QString before =
        db.rows("select count(*), sum(KS_DT) from AD_TB_START where AUDIT_ID = :A", {{"A", engagement}}).join(' ');
    for (const QString& line : writeAll("READER"))
        EXPECT_THAT(line.toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    for (const QString& line : writeAll("DENIED"))
        EXPECT_THAT(line.toStdString(), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(
        db.rows("select count(*), sum(KS_DT) from AD_TB_START where AUDIT_ID = :A", {{"A", engagement}}).join(' '),
        before);
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_TYPE, A.ADJUSTMENT_FIXED, A.ADJUSTMENT_NOTE, E.ENTRY_NO, E.ENTRY_CB_DR "
                      "from AD_ADJUSTMENTS A join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID "
                      "where A.AUDIT_ID = :A and A.ADJUSTMENT_ID = :E",
                      {{"A", engagement}, {"E", entry}}),
              QStringList{"0|0|Cut-off|0|9.00"})
        << "the administrator's entry is as he left it";
    EXPECT_EQ(db.scalar("select count(*) from AD_ADJUSTMENTS where AUDIT_ID = :A and ITEM_ID = :B11",
                        {{"A", engagement}, {"B11", b11}})
                  .toInt(),
              0);
    // The entries show to those who may read their papers: MEMBER is denied section A and so the letter A2.
    const QString entries = "select distinct ITEM_SHIF from VIEW_USER_AD_ADJUSTMENTS where AUDIT_ID = :A order by 1";
    EXPECT_EQ(rowsAs("READER", entries, {{"A", engagement}}), QStringList({"A2", "C1"}));
    EXPECT_EQ(rowsAs("MEMBER", entries, {{"A", engagement}}), QStringList({"C1"}));
    EXPECT_TRUE(rowsAs("DENIED", entries, {{"A", engagement}}).isEmpty());
    EXPECT_EQ(rowsAs("MEMBER", "select list(distinct ITEM_NAME) from GET_TB_POSTED_ENTRIES(:A, null, null, null)",
                     {{"A", engagement}}),
              rowsAs("MEMBER",
                     "select list(distinct ITEM_SHIF || ' ' || ITEM_NAME) from VIEW_USER_AD_ADJUSTMENTS "
                     "where AUDIT_ID = :A and ITEM_SHIF = 'C1' and ADJUSTMENT_FIXED = 1",
                     {{"A", engagement}}));
    // Nor does a denied member read it.
    EXPECT_TRUE(rowsAs("DENIED", "select ACCOUNT_ID from GET_AD_TB_ONECOL(:A, null)", {{"A", engagement}}).isEmpty());
    EXPECT_FALSE(rowsAs("READER", "select ACCOUNT_ID from GET_AD_TB_ONECOL(:A, null)", {{"A", engagement}}).isEmpty());
}

TEST_F(TrialBalanceRightsOnServer, AMemberWithFullAccessWritesUntilTheEngagementIsCompletedAndTheServerStampsThePosting)
{
    for (const QString& line : writeAll("NAIR"))
        EXPECT_EQ(line, "no error");
    EXPECT_EQ(db.rows("select A.ADJUSTMENT_FIXED, E.EMPLOYEE_ACCOUNT from AD_ADJUSTMENTS A "
                      "join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY where A.AUDIT_ID = :A "
                      "and A.ITEM_ID = :B11",
                      {{"A", engagement}, {"B11", b11}}),
              QStringList{"1|NAIR"});
    EXPECT_EQ(db.scalar("select count(*) from AD_ADJUSTMENTS where ADJUSTMENT_ID = :E", {{"E", entry}}).toInt(), 0);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    const QStringList completed = writeAll("NAIR");
    for (int i = 0; i < std::ssize(completed); ++i)
        EXPECT_THAT(completed[i].toStdString(), HasSubstr("ERRAUDITISCOMPLETED")) << "statement " << i;
}

TEST_F(TrialBalanceRightsOnServer,
       TheEntriesOfAPaperThatIsCheckedOrCompletedByAnotherStayAsTheyAreForAllButItsController)
{
    // A1 is checked; B21 is completed by OKAFOR. NAIR has full access to both, HARLOW controls the engagement.
    for (const char* code : {"A1", "B21"}) {
        SCOPED_TRACE(code);
        const Params here{{"A", engagement}, {"R", group}, {"ITEM", paper(engagement, code)}};
        EXPECT_THAT(
            runAs("NAIR", "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, 'x', null, null, 0, :R)", here),
            HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(runAs("HARLOW", "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, 'x', null, null, 0, :R)",
                        here),
                  "no error");
    }
    // An entry of C1 stays with C1 once that is checked: moving it to an open paper is no way round.
    signPaper(engagement, "C1", "CHECKED", staff.manager, QDateTime::currentDateTime());
    const Params moved{{"A", engagement}, {"E", entry},     {"L", line},
                       {"R", group},      {"ACC", account}, {"OPEN", paper(engagement, "C2")}};
    for (const char* sql :
         {"execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :OPEN, 0, 0, 'y', null, null, 0, :R)",
          "execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)",
          "execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:L, :A, :E, :ACC, 0, 0, 0, 0, 0, 1, 0)",
          "execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:L, :A)", "execute procedure DELETE_AD_ADJUSTMENTS(:E, :A)"})
        EXPECT_THAT(runAs("NAIR", sql, moved), HasSubstr("ERRNOPERMISSIONS")) << sql;
    EXPECT_EQ(db.rows("select ITEM_ID, ADJUSTMENT_FIXED from AD_ADJUSTMENTS where ADJUSTMENT_ID = :E", {{"E", entry}}),
              QStringList{QString::number(c1) + "|0"});
}

} // namespace
} // namespace quenley::test
