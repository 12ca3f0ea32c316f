#include "rights_sweep_fixture.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The statements of Calder Mills, read and written by members under their own logins: NAIR has full access at the
/// root, READER may only read, DENIED is denied the whole engagement, OUTSIDER is on no team.
class StatementRightsOnServer : public RightsSweepOnServer
{
protected:
    StatementRightsOnServer()
    {
        line = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A order by ITEM_NO",
                         {{"A", engagement}})
                   .toInt64();
        db.execute("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, 7, 5, null)", {{"L", line}, {"A", engagement}});
    }

    /// Every kind of write to the statements, as `login`; the errors in order.
    QStringList writeAll(const QString& login)
    {
        const Params on{{"A", engagement}, {"L", line}};
        QStringList outcomes;
        for (const QString& sql : {QString("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 0, 1, 2, 3)"),
                                   QString("execute procedure UPDATE_RD_SFP_NOTE(:L, :A, 'Seen')"),
                                   QString("execute procedure CALC_RD_STATEMENTFP_TB(:A, 0)"),
                                   QString("execute procedure CALC_RD_INCOMESTATEMENT_CTB(:A)"),
                                   QString("execute procedure COPY_RD_STATEMENTFP_INITIAL(:A, 0, 1, 1)"),
                                   // By the period it changes: the others stay as stored.
                                   QString("execute procedure UPDATE_RD_SFP_ROW(:L, :A, 1, 1, 1, 9, "
                                           "',PREPREVIOUS_VALUE,')")})
            outcomes << QString::fromStdString(runAs(login, sql, on));
        return outcomes;
    }

    QStringList stored()
    {
        return db.rows("select RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE from AD_ACCOUNTITEMS_REPORT where AUDIT_ID = :A "
                       "order by RDTYPE, ACCOUNTITEM_ID",
                       {{"A", engagement}});
    }

    qint64 line = -1;
};

TEST_F(StatementRightsOnServer, OnlyAMemberWithFullAccessChangesThemAndOnlyTheTeamWithReadAccessReadsThem)
{
    const QString read = "select count(*) from GET_RD_SFP(:A, 1)";
    EXPECT_NE(scalarAs("READER", read, {{"A", engagement}}), "0");
    EXPECT_THAT(runAs("DENIED", read, {{"A", engagement}}), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("OUTSIDER", read, {{"A", engagement}}), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_THAT(runAs("NAIR", read, {{"A", other}}), HasSubstr("ERRNOTATEAMMEMBER"));
    for (const QString login : {"READER", "DENIED"})
        for (const QString& outcome : writeAll(login))
            EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRNOPERMISSIONS")) << login.toStdString();
    for (const QString& outcome : writeAll("OUTSIDER"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRNOTATEAMMEMBER"));
    EXPECT_EQ(stored(), QStringList{"1|7|5"});

    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_EQ(outcome, "no error");
    EXPECT_EQ(db.rows("select CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from AD_ACCOUNTITEMS_REPORT "
                      "where AUDIT_ID = :A and ACCOUNTITEM_ID = :L and RDTYPE = 1",
                      {{"A", engagement}, {"L", line}}),
              QStringList{"7|5|9"});
    // Only the final version is calculated from the final trial balance: the initial one keeps what it holds.
    const QStringList calculated = stored();
    for (const char* version : {"1", "null", "2"})
        for (const char* statement : {"STATEMENTFP", "INCOMESTATEMENT"})
            EXPECT_THAT(runAs("NAIR", QString("execute procedure CALC_RD_%1_TB(:A, %2)").arg(statement, version),
                              {{"A", engagement}}),
                        HasSubstr("ERRINCORRECTOPERATION"))
                << statement << ' ' << version;
    EXPECT_EQ(stored(), calculated);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    const QStringList before = stored();
    for (const QString& outcome : writeAll("NAIR"))
        EXPECT_THAT(outcome.toStdString(), HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(stored(), before);
}

// Every way of reading either statement keeps to the team and to the members who may read the engagement, and the
// income statement's writes are its twin's: only a member with full access changes them.
TEST_F(StatementRightsOnServer, EveryReadingOfBothStatementsAndTheIncomeStatementsWritesAreJudgedAlike)
{
    const Params on{{"A", engagement}};
    for (const char* kind : {"SFP", "IS"})
        for (const QString& read :
             {QString("select count(*) from GET_RD_%1(:A, 0)"), QString("select count(*) from GET_RD_%1(:A, 1)"),
              QString("select count(*) from GET_RD_%1_FINALTB(:A, null)"),
              QString("select count(*) from GET_RD_%1_CONTROLTB(:A)"),
              QString("select count(*) from GET_RD_%1_TB(:A, 1)")}) {
            const QString sql = read.arg(kind);
            SCOPED_TRACE(sql.toStdString());
            EXPECT_NE(scalarAs("READER", sql, on), "0");
            EXPECT_THAT(runAs("DENIED", sql, on), HasSubstr("ERRNOPERMISSIONS"));
            EXPECT_THAT(runAs("OUTSIDER", sql, on), HasSubstr("ERRNOTATEAMMEMBER"));
            EXPECT_THAT(runAs("NAIR", sql, {{"A", other}}), HasSubstr("ERRNOTATEAMMEMBER"));
        }

    const qint64 income =
        db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ISITEMS where AUDIT_ID = :A order by ITEM_NO",
                  {{"A", engagement}})
            .toInt64();
    const Params row{{"A", engagement}, {"L", income}};
    const QStringList writes{"execute procedure UPDATE_RD_IS_ROW(:L, :A, 0, 1, 2, 3)",
                             "execute procedure UPDATE_RD_IS_NOTE(:L, :A, 'Seen')",
                             "execute procedure CALC_RD_INCOMESTATEMENT_TB(:A, 0)",
                             "execute procedure COPY_RD_INCOMESTATEMENT_INITIAL(:A, 0, 1, 1)"};
    const auto rows = [&] {
        return db.rows(
            "select RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE from AD_INCOMESTATEMENT_REPORT where AUDIT_ID = :A "
            "order by RDTYPE, ACCOUNTISITEM_ID",
            {{"A", engagement}});
    };
    for (const auto& [login, refusal] :
         {std::pair{"READER", "ERRNOPERMISSIONS"}, {"DENIED", "ERRNOPERMISSIONS"}, {"OUTSIDER", "ERRNOTATEAMMEMBER"}})
        for (const QString& sql : writes)
            EXPECT_THAT(runAs(login, sql, row), HasSubstr(refusal)) << login << ' ' << sql.toStdString();
    EXPECT_TRUE(rows().isEmpty());
    for (const QString& sql : writes)
        EXPECT_EQ(runAs("NAIR", sql, row), "no error") << sql.toStdString();
    EXPECT_FALSE(rows().isEmpty());
}

TEST_F(StatementRightsOnServer, AReturnWritesALineOnlyUnderItsOwnKeysAndCountsEveryRowItSkips)
{
    const qint64 next = db.scalar("select first 1 ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A "
                                  "and ITEM_ID <> :L order by ITEM_NO",
                                  {{"A", engagement}, {"L", line}})
                            .toInt64();
    const Params on{{"A", engagement}, {"O", other}, {"L", line}, {"N", next}, {"UNKNOWN", line + 100000}};
    const QString insert = "insert into VIEW_USER_RD_SFP_S (ACCOUNTITEM_ID, AUDIT_ID, RDTYPE, CURRENT_VALUE) "
                           "values (%1, %2, %3, 10)";
    ASSERT_EQ(skippedAs("NAIR", {insert.arg(":L", ":A", "0"), insert.arg(":N", ":A", "0")}, on), QStringList{});
    const QStringList returned = stored();

    // A changed line or version would write over another row and leave its own; a version other than the two would
    // fail the whole return on the column's domain; a line the engagement lacks, or another engagement's, is not
    // written.
    const QString moved = "update VIEW_USER_RD_SFP_S set %1, CURRENT_VALUE = 99 where ACCOUNTITEM_ID = :L "
                          "and AUDIT_ID = :A and RDTYPE = 0";
    EXPECT_EQ(skippedAs("NAIR",
                        {moved.arg("ACCOUNTITEM_ID = :N"), moved.arg("RDTYPE = 1"), insert.arg(":L", ":A", "5"),
                         insert.arg(":UNKNOWN", ":A", "0"), insert.arg(":L", ":O", "0")},
                        on),
              QStringList{"VIEW_USER_RD_SFP_S|5"});
    EXPECT_EQ(stored(), returned);
    // Who may not change the statements is counted as well, so that the one who merges is told.
    for (const char* login : {"READER", "DENIED", "OUTSIDER"})
        EXPECT_EQ(skippedAs(login, {insert.arg(":L", ":A", "0")}, on), QStringList{"VIEW_USER_RD_SFP_S|1"}) << login;
    EXPECT_EQ(stored(), returned);
}

} // namespace
} // namespace quenley::test
