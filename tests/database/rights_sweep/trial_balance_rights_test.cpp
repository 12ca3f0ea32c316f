#include "rights_sweep_fixture.h"

#include "platform/data/connection.h"
#include "support/error_text.h"

#include <thread>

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
        account = bank;
        db.execute("execute procedure REPORTDATA_GET_REPORT_ID(:A, 'Trial balance')", {{"A", engagement}});
        group = db.scalar("select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                          {{"A", engagement}})
                    .toInt64();
        child = db.scalar("select NEXT_KEY('GEN_AUDIT_TB_REPORTS_ID', 1) from RDB$DATABASE").toInt64();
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
                // As the edit window saves them, naming the amount it changed.
                QString("execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, 6, 0, ',KS_DT,')"),
                QString("execute procedure UPDATE_AD_TB_FINISH(:ACC, :A, :R, 0, 0, 0, 0, 6, 0, ',KS_DT,')"),
                QString("execute procedure UPDATE_AD_TB_PREVIOUS(:ACC, :A, :R, 0, 0, 0, 0, 6, 0, ',KS_DT,')"),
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
                // As the entry's window saves it, naming the amount it changed.
                QString("execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:L, :A, :E, :ACC, 0, 0, 0, 0, 0, 7, 0, "
                        "',ENTRY_CB_DR,')"),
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

// A kind of entry that the reports and derived versions do not know is refused, whoever calls the procedures; the
// entry keeps the kind that it has.
TEST_F(TrialBalanceRightsOnServer, AnEntryIsAMisstatementAReclassificationOrAnEliminationAndNoOtherKind)
{
    const Params on{{"A", engagement}, {"ITEM", c1}, {"R", group}, {"E", entry}};
    const QString stored = "select ADJUSTMENT_ID, ADJUSTMENT_TYPE, ADJUSTMENT_NOTE from AD_ADJUSTMENTS "
                           "where AUDIT_ID = :A order by ADJUSTMENT_ID";
    const QStringList before = db.rows(stored, on);
    for (const int kind : {-1, 3, 7}) {
        const Params with = Params(on).set("K", kind);
        EXPECT_THAT(
            runAs("NAIR", "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, :K, 0, 'x', null, null, 0, :R)", with),
            HasSubstr("AdjustmentTypeUnknown"))
            << kind;
        EXPECT_THAT(runAs("NAIR",
                          "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :ITEM, :K, 0, 'x', null, null, 0, :R)",
                          with),
                    HasSubstr("AdjustmentTypeUnknown"))
            << kind;
        EXPECT_THAT(runAs("NAIR",
                          "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :ITEM, :K, 0, null, null, null, 0, null, "
                          "',ADJUSTMENT_TYPE,')",
                          with),
                    HasSubstr("AdjustmentTypeUnknown"))
            << kind;
    }
    EXPECT_EQ(db.rows(stored, on), before);
    for (const int kind : {2, 1, 0})
        EXPECT_EQ(runAs("NAIR", "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :ITEM, :K, 0, 'x', null, null, 0, :R)",
                        Params(on).set("K", kind)),
                  "no error")
            << kind;
}

// An entry posted once keeps its first poster and date, whoever posts it again or saves it posted, and the stamp is
// nobody's to write.
TEST_F(TrialBalanceRightsOnServer, APostingKeepsItsFirstPosterWhoeverPostsOrSavesItAgain)
{
    const Params on{{"E", entry}, {"A", engagement}, {"C1", c1}, {"R", group}};
    const auto posted = [&] {
        return db
            .rows("select A.ADJUSTMENT_FIXED, E.EMPLOYEE_ACCOUNT, A.ADJUSTMENT_FIXED_DATE from AD_ADJUSTMENTS A "
                  "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY where A.ADJUSTMENT_ID = :E",
                  on)
            .value(0);
    };
    ASSERT_EQ(runAs("NAIR", "execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)", on), "no error");
    const QString first = posted();
    EXPECT_TRUE(first.startsWith("1|NAIR|")) << first.toStdString();
    EXPECT_EQ(runAs("OKAFOR", "execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)", on), "no error");
    EXPECT_EQ(
        runAs("OKAFOR", "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :C1, 0, 1, 'Cut-off', null, null, 0, :R)", on),
        "no error");
    EXPECT_THAT(runAs("OKAFOR", "update VIEW_USER_AD_ADJUSTMENTS set ADJUSTMENT_FIXED_BY = :P where ADJUSTMENT_ID = :E",
                      {{"E", entry}, {"P", partner}}),
                HasSubstr("read-only view"));
    EXPECT_EQ(posted(), first);
}

// Two members who enter an account's first amounts at the same moment both add its row. The later one waits for the
// first, and is then told that another changed the same data, as for any other conflict; the first one's amounts stay.
TEST_F(TrialBalanceRightsOnServer, TwoWhoEnterAnAccountsFirstAmountsAtOnceAreToldTheLaterOneConflicts)
{
    const QString store = "execute procedure UPDATE_AD_TB_START(:ACC, :A, :R, 0, 0, 0, 0, :V, 0)";
    const auto on = [&](int amount) {
        return Params{{"ACC", account}, {"A", engagement}, {"R", child}, {"V", amount}};
    };
    ASSERT_EQ(db.scalar("select count(*) from AD_TB_START where ACCOUNT_ID = :ACC and REPORT_ID = :R", on(0)), 0);
    Connection nair(db.options("NAIR"));
    Transaction first(nair);
    first.execute(SqlText::dynamic(store), on(100));
    std::string later;
    std::thread okafor([&] {
        Connection connection(db.options("OKAFOR"));
        later = errorOf([&] {
            Transaction second(connection);
            second.execute(SqlText::dynamic(store), on(200));
            second.commit();
        });
    });
    // The later one waits on the first's row until it is committed.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    first.commit();
    okafor.join();
    EXPECT_THAT(later, HasSubstr("ERRCHANGEDBYANOTHERUSER"));
    EXPECT_EQ(db.rows("select KS_DT from AD_TB_START where ACCOUNT_ID = :ACC and REPORT_ID = :R", on(0)),
              QStringList{"100.00"});
}

TEST_F(TrialBalanceRightsOnServer, TheEntriesOfAPaperCompletedByAnotherAreItsControllersAndThoseOfACheckedOneNobodys)
{
    // A1 is checked; B21 is completed by OKAFOR. NAIR has full access to both, HARLOW controls the engagement.
    const QString add = "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, 'x', null, null, 0, :R)";
    for (const auto& [code, controller] : {std::pair{"A1", "ERRNOPERMISSIONS"}, std::pair{"B21", "no error"}}) {
        SCOPED_TRACE(code);
        const Params here{{"A", engagement}, {"R", group}, {"ITEM", paper(engagement, code)}};
        EXPECT_THAT(runAs("NAIR", add, here), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_THAT(runAs("HARLOW", add, here), HasSubstr(controller));
    }
    // An entry of C1 stays with C1 once that is checked: moving it to an open paper is no way round.
    signPaper(engagement, "C1", "CHECKED", staff.manager, QDateTime::currentDateTime());
    const Params moved{{"A", engagement}, {"E", entry},     {"L", line},
                       {"R", group},      {"ACC", account}, {"OPEN", paper(engagement, "C2")},
                       {"C1", c1}};
    for (const char* sql :
         {"execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :OPEN, 0, 0, 'y', null, null, 0, :R)",
          // By the field it changes, on its own paper.
          "execute procedure UPDATE_AD_ADJUSTMENTS(:E, :A, :C1, 0, 1, null, null, null, 0, null, ',ADJUSTMENT_FIXED,')",
          "execute procedure SET_AD_ADJUSTMENT_ADJUSTED(:E, :A)",
          "execute procedure UPDATE_AD_ADJUSTMENT_ENTRIES(:L, :A, :E, :ACC, 0, 0, 0, 0, 0, 1, 0)",
          "execute procedure DELETE_AD_ADJUSTMENT_ENTRIES(:L, :A)", "execute procedure DELETE_AD_ADJUSTMENTS(:E, :A)"})
        EXPECT_THAT(runAs("NAIR", sql, moved), HasSubstr("ERRNOPERMISSIONS")) << sql;
    EXPECT_EQ(db.rows("select ITEM_ID, ADJUSTMENT_FIXED from AD_ADJUSTMENTS where ADJUSTMENT_ID = :E", {{"E", entry}}),
              QStringList{QString::number(c1) + "|0"});
}

TEST_F(TrialBalanceRightsOnServer, TheServerDrawsTheKeysOfEntriesAndLinesSoThatNoMemberTakesOneDueToAnother)
{
    // NAIR names the keys that the generators hand out next; were they taken, HARLOW's entry and line would fail.
    const Params next{
        {"A", engagement},
        {"ITEM", c1},
        {"R", group},
        {"E", entry},
        {"ACC", account},
        {"NEXT_ENTRY", db.scalar("select NEXT_KEY('GEN_AD_ADJUSTMENTS_ID', 0) + 1 from RDB$DATABASE")},
        {"NEXT_LINE", db.scalar("select NEXT_KEY('GEN_AD_ADJUSTMENT_ENTRIES_ID', 0) + 1 from RDB$DATABASE")}};
    EXPECT_THAT(runAs("NAIR",
                      "execute procedure ADD_AD_ADJUSTMENTS(:NEXT_ENTRY, :A, :ITEM, 0, 0, 'Mine', null, "
                      "null, 0, :R)",
                      next),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(runAs("NAIR",
                      "execute procedure ADD_AD_ADJUSTMENT_ENTRIES(:NEXT_LINE, :A, :E, :ACC, 1, 0, 0, 0, 0, 1, 0)",
                      next),
                HasSubstr("ERRINCORRECTOPERATION"));
    for (const char* login : {"HARLOW", "NAIR"})
        EXPECT_EQ(runAs(login,
                        QString("execute block (A bigint = :A, ITEM bigint = :ITEM, R bigint = :R, ACC bigint = :ACC) "
                                "as declare E bigint; declare L bigint; begin "
                                "execute procedure ADD_AD_ADJUSTMENTS(null, :A, :ITEM, 0, 0, '%1', null, null, 0, :R) "
                                "returning_values :E; "
                                "execute procedure ADD_AD_ADJUSTMENT_ENTRIES(null, :A, :E, :ACC, 0, 0, 0, 0, 0, 4, 0) "
                                "returning_values :L; "
                                "end")
                            .arg(login),
                        next),
                  "no error")
            << login;
    EXPECT_EQ(
        db.rows("select A.ADJUSTMENT_NOTE, A.ADJUSTMENT_ID - cast(:NEXT_ENTRY as bigint), "
                "E.ENTRY_ID - cast(:NEXT_LINE as bigint) "
                "from AD_ADJUSTMENTS A join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID "
                "and E.AUDIT_ID = A.AUDIT_ID where A.AUDIT_ID = :A and A.ADJUSTMENT_ID >= cast(:NEXT_ENTRY as bigint) "
                "order by A.ADJUSTMENT_ID",
                next),
        QStringList({"HARLOW|0|0", "NAIR|1|1"}))
        << "the keys are the generators' next ones, in turn";
}

TEST_F(TrialBalanceRightsOnServer, TheDerivedVersionsCountEveryPostedEntryWhileOnlyReadablePapersShowTheirLines)
{
    // Two posted misstatements credit the account 10 each at closing, one in the letter A2, which MEMBER may not read,
    // and one in C1; the initial closing debit is 120.
    const Params on{{"A", engagement}, {"ACC", account}};
    const QStringList adjusted{"100.00|0.00"};
    for (const char* login : {"READER", "MEMBER"}) {
        SCOPED_TRACE(login);
        for (const char* version : {"GET_AD_TB_FIXED", "GET_AD_TB_FINAL"})
            EXPECT_EQ(
                rowsAs(login, QString("select KS_DT, KS_KT from %1(:A) where ACCOUNT_ID = :ACC").arg(version), on),
                adjusted)
                << version;
        EXPECT_EQ(rowsAs(login,
                         "select KS_DT, KS_KT from GET_RD_TB_FINAL_ITEMS(:A) "
                         "where ACCOUNT_ID = :ACC and PARENT_REPORT_ID is null",
                         on),
                  adjusted);
    }
    for (const char* version : {"GET_AD_TB_FIXED", "GET_AD_TB_FINAL", "GET_RD_TB_FINAL_ITEMS"})
        EXPECT_TRUE(rowsAs("DENIED", QString("select ACCOUNT_ID from %1(:A)").arg(version), on).isEmpty()) << version;

    // The lines themselves show only with a paper that the member may read: the papers of the lines each sees.
    const auto seen = [&](const QString& login) {
        QStringList papers;
        for (const QString& id : rowsAs(login,
                                        "select ADJUSTMENT_ID from VIEW_USER_AD_ADJUSTMENT_ENTRIES "
                                        "where AUDIT_ID = :A order by ENTRY_CB_DR, ENTRY_CB_CR",
                                        on))
            papers << db.scalar("select I.ITEM_SHIF from AD_ADJUSTMENTS A join AS_AUDIT_STEP_ITEMS I "
                                "on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID "
                                "where A.ADJUSTMENT_ID = :E and A.AUDIT_ID = :A",
                                {{"E", id.toLongLong()}, {"A", engagement}})
                          .toString();
        return papers;
    };
    EXPECT_EQ(seen("READER"), QStringList({"A2", "C1", "C1"}));
    EXPECT_EQ(seen("MEMBER"), QStringList({"C1", "C1"}));
    EXPECT_TRUE(seen("DENIED").isEmpty());
}

/// The chart holds the client's accounts, which the trial balance imports: whoever reads the trial balance reads it,
/// also once the engagement is completed, and a member denied the engagement reads none of it.
TEST_F(TrialBalanceRightsOnServer, TheChartIsReadByWhoeverReadsTheTrialBalance)
{
    const Params on{{"A", engagement}};
    const QString all = db.scalar("select count(*) from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A", on).toString();
    ASSERT_NE(all, "0");
    for (const bool completed : {false, true}) {
        if (completed)
            db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", on);
        for (const auto& [login, seen] :
             {std::pair{"NAIR", all}, {"READER", all}, {"DENIED", QString("0")}, {"OUTSIDER", QString("0")}})
            for (const char* view : {"VIEW_AS_AUDIT_ACCOUNTCHART", "TM_AUDIT_ACCOUNTCHART"})
                EXPECT_EQ(scalarAs(login, QString("select count(*) from %1 where AUDIT_ID = :A").arg(view), on), seen)
                    << login << " in " << view << (completed ? ", completed" : "");
    }
}

TEST_F(TrialBalanceRightsOnServer, AnImportCreatesTheManagersAccountsWhileTheChartStaysClosedToDirectWrites)
{
    const Params on{{"A", engagement}, {"R", group}};
    const QString direct = "insert into TM_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME) "
                           "values (:A, '999', 'Suspense')";
    // OKAFOR manages the engagement but may not edit its approach.
    for (const char* login : {"READER", "DENIED", "OKAFOR"})
        EXPECT_THAT(runAs(login, direct, on), HasSubstr("ERRNOPERMISSIONS")) << login;
    EXPECT_THAT(runAs("OKAFOR", "insert into GTT_CHART_CHECKED_AUDITS (AUDIT_ID) values (:A)", on),
                HasSubstr("no permission"));

    // His import creates the account, which it checks once for all rows; its check does not outlast it.
    const QString import = "execute block (A bigint = :A, R bigint = :R) as begin "
                           "insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, KS_DT) "
                           "values ('999', 'Suspense', 5); "
                           "execute procedure IMPORT_TB_DATA_START(:A, :R, 1, 0, 0, 0, 0, 3); %1 end";
    EXPECT_THAT(runAs("OKAFOR",
                      import.arg("insert into TM_AUDIT_ACCOUNTCHART (AUDIT_ID, ACCOUNT_SHIF) "
                                 "values (:A, '998');"),
                      on),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runAs("OKAFOR", import.arg(""), on), "no error");
    EXPECT_EQ(db.rows("select C.ACCOUNT_NAME, S.KS_DT from AS_AUDIT_ACCOUNTCHART C join AD_TB_START S "
                      "on S.ACCOUNT_ID = C.ACCOUNT_ID and S.AUDIT_ID = C.AUDIT_ID "
                      "where C.AUDIT_ID = :A and C.ACCOUNT_SHIF starting with '99'",
                      on),
              QStringList{"Suspense|5.00"});
    // NAIR has full access but neither manages nor edits the approach.
    EXPECT_THAT(runAs("NAIR", import.arg(""), on), HasSubstr("ERRNOPERMISSIONS"));

    // A member who may edit the approach writes the chart directly while the engagement is open.
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", engagement}, {"E", staff.assistant}});
    EXPECT_EQ(runAs("NAIR", direct, on), "no error");
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const char* login : {"NAIR", "OKAFOR"}) {
        EXPECT_THAT(runAs(login, direct, on), HasSubstr("ERRAUDITISCOMPLETED")) << login;
        EXPECT_THAT(runAs(login, import.arg(""), on), HasSubstr("ERRAUDITISCOMPLETED")) << login;
    }
}

TEST_F(TrialBalanceRightsOnServer, AReturnedRowKeepsItsKeysAndOneNamingWhatTheEngagementLacksIsSkippedAndCounted)
{
    const qint64 another = db.scalar("select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A "
                                     "and ACCOUNT_ID <> :ACC order by ACCOUNT_ID",
                                     {{"A", engagement}, {"ACC", account}})
                               .toInt64();
    const Params on{{"A", engagement},
                    {"ACC", account},
                    {"R", group},
                    {"C", child},
                    {"OTHER", another},
                    {"UNKNOWN", account + 100000},
                    {"NOGROUP", group + 100000}};
    const auto rows = [&] {
        return db.rows(
            "select ACCOUNT_ID - cast(:ACC as bigint), REPORT_ID - cast(:R as bigint), cast(KS_DT as integer) from AD_TB_START "
            "where AUDIT_ID = :A order by 1, 2",
            on);
    };
    const QString insert = "insert into %1 (ACCOUNT_ID, AUDIT_ID, REPORT_ID, KS_DT) values (%2, :A, %3, 7)";
    const auto versions = [&] {
        return db.rows("select 'control', count(*) from AD_TB_FINISH where AUDIT_ID = :A union all "
                       "select 'previous', count(*) from AD_TB_PREVIOUS where AUDIT_ID = :A",
                       on);
    };
    const QStringList otherVersions = versions();
    ASSERT_EQ(skippedAs("NAIR", {insert.arg("VIEW_USER_AD_TB_INITIAL_S", ":ACC", ":R")}, on), QStringList{});
    const QStringList stored = rows();
    ASSERT_EQ(stored, QStringList{"0|0|7"});

    // A changed account or group would put the amounts on the row it leaves; an account or a group that the engagement
    // lacks (one whose account the return could not bring, or that a colleague deleted) would fail the whole return.
    const QString moved =
        "update VIEW_USER_AD_TB_INITIAL_S set %1, KS_DT = 9 where ACCOUNT_ID = :ACC and AUDIT_ID = :A";
    EXPECT_EQ(skippedAs("NAIR", {moved.arg("ACCOUNT_ID = :OTHER"), moved.arg("REPORT_ID = :C")}, on),
              QStringList{"VIEW_USER_AD_TB_INITIAL_S|2"});
    EXPECT_EQ(rows(), stored);
    EXPECT_EQ(
        skippedAs("NAIR",
                  {insert.arg("VIEW_USER_AD_TB_INITIAL_S", ":UNKNOWN", ":R"),
                   insert.arg("VIEW_USER_AD_TB_CONTROL_S", ":UNKNOWN", ":R"),
                   insert.arg("VIEW_USER_AD_TB_PREVIOUS_S", ":ACC", ":NOGROUP")},
                  on),
        QStringList({"VIEW_USER_AD_TB_INITIAL_S|1", "VIEW_USER_AD_TB_CONTROL_S|1", "VIEW_USER_AD_TB_PREVIOUS_S|1"}));
    EXPECT_EQ(rows(), stored);
    EXPECT_EQ(versions(), otherVersions);
    EXPECT_EQ(skippedAs("NAIR",
                        {"update VIEW_USER_AD_TB_INITIAL_S set KS_DT = 8 where ACCOUNT_ID = :ACC and AUDIT_ID = :A"},
                        on),
              QStringList{});
    EXPECT_EQ(rows(), QStringList{"0|0|8"});

    // A copy of the whole engagement takes every row or none: one naming an account it lacks still fails it.
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute block (A bigint = :A, ACC bigint = :UNKNOWN, R bigint = :R) as begin "
                               "insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (:A); "
                               "insert into VIEW_USER_AD_TB_INITIAL_S (ACCOUNT_ID, AUDIT_ID, REPORT_ID, KS_DT) "
                               "values (:ACC, :A, :R, 7); end",
                               on);
                }),
                HasSubstr("FOREIGN KEY"));
}

// An account names lines of the statements and a group its parent. A return's account or group that names one the
// engagement lacks, as a line or a group that a colleague deleted meanwhile, is skipped and counted on its own, where
// it failed the whole return on a foreign key.
TEST_F(TrialBalanceRightsOnServer, AReturnedAccountOrGroupNamingWhatTheEngagementLacksIsSkippedAndCounted)
{
    // NAIR may change the engagement's approach, which the chart and the groups are part of.
    letEditTheApproach({"NAIR"});
    const Params on{{"A", engagement}, {"ACC", account}, {"R", group}, {"NONE", group + 100000}};
    const auto chart = [&] {
        return db.rows("select ACCOUNT_SHIF, coalesce(ACCOUNTITEM_ID, 0), coalesce(ACCOUNTISITEM_ID, 0) from "
                       "AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :A order by ACCOUNT_SHIF",
                       on) +
               db.rows("select ITEM_NAME from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A order by ITEM_ID", on);
    };
    const QStringList before = chart();
    const QString newAccount =
        "insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, "
        "ACCOUNT_NAME, %1) values (NEXT_KEY('GEN_AUDIT_ACCOUNTCHART_ID', 1), :A, '9990', 'New', %2)";
    EXPECT_EQ(skippedAs("NAIR",
                        {newAccount.arg("ACCOUNTITEM_ID", ":NONE"), newAccount.arg("ACCOUNTISITEM_ID", ":NONE"),
                         "update VIEW_USER_AS_AUDIT_ACCCHART_S set ACCOUNTITEM_ID = :NONE "
                         "where ACCOUNT_ID = :ACC and AUDIT_ID = :A",
                         "insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NAME) "
                         "values (NEXT_KEY('GEN_AUDIT_TB_REPORTS_ID', 1), :A, :NONE, 'Orphan')"},
                        on),
              QStringList({"VIEW_USER_AS_AUDIT_ACCCHART_S|3", "VIEW_USER_AS_AUDIT_TB_REP_S|1"}));
    EXPECT_EQ(chart(), before);

    // What the engagement has is taken.
    EXPECT_EQ(skippedAs("NAIR",
                        {newAccount.arg("ACCOUNTITEM_ID", "null"),
                         "insert into VIEW_USER_AS_AUDIT_TB_REP_S (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NAME) "
                         "values (NEXT_KEY('GEN_AUDIT_TB_REPORTS_ID', 1), :A, :R, 'February')"},
                        on),
              QStringList{});
    EXPECT_EQ(chart().size(), before.size() + 2);

    // A copy of the whole engagement takes every row or none: one naming a line it lacks still fails it.
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute block (A bigint = :A, L bigint = :NONE) as begin "
                               "insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (:A); "
                               "insert into VIEW_USER_AS_AUDIT_ACCCHART_S (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, "
                               "ACCOUNT_NAME, ACCOUNTITEM_ID) values (NEXT_KEY('GEN_AUDIT_ACCOUNTCHART_ID', 1), :A, "
                               "'9991', 'Copied', :L); end",
                               on);
                }),
                HasSubstr("FOREIGN KEY"));
}

/// Stages a row of the bank account and one of an account that the chart lacks as `login`, and asks which meet no
/// account of `audit`, as the import window does before it imports: the rows named and how many records the asking
/// wrote, or the error's text. Nothing is committed.
std::string unmatchedAs(TestDatabase& db, const QString& login, const Value& audit)
{
    QStringList named;
    const std::string error = errorOf([&] {
        Connection connection(db.options(login));
        Transaction work(connection);
        work.start();
        for (const auto& [code, name, amount] :
             {std::tuple{"1200", "Bank current account", 10}, {"6100", "Wages and salaries", 400}})
            work.execute(SqlText::dynamic("insert into GTT_AD_TRIALBALANCE (ACCOUNT_SHIF, ACCOUNT_NAME, KS_DT) "
                                          "values (:C, :N, :D)"),
                         {{"C", code}, {"N", name}, {"D", amount}});
        const SqlText written = SqlText::dynamic(
            "select R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES from MON$TRANSACTIONS T "
            "join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$STAT_ID where T.MON$TRANSACTION_ID = current_transaction");
        const qint64 staged = work.scalar(written).toInt64();
        for (const Query& row : work.query(SqlText::dynamic("select ACCOUNT_SHIF, ACCOUNT_NAME from "
                                                            "IMPORT_TB_DATA_UNMATCHED(:A, 0, 0, 0, 3)"),
                                           {{"A", audit}}))
            named << row["ACCOUNT_SHIF"].toString() + " " + row["ACCOUNT_NAME"].toString();
        named << QString("wrote %1").arg(work.scalar(written).toInt64() - staged);
        work.rollback();
    });
    return error == "no error" ? named.join(", ").toStdString() : error;
}

/// The question of which rows of an import meet no account is answered to whoever may import into the engagement, by
/// the same rules as the import, and writes nothing: NAIR holds only "Work on engagements" and full access at the root;
/// MEMBER is denied a section, which the trial balance is not part of. A member who may only read the engagement, one
/// denied the whole of it, one on another team, a login that only reads engagements, one with no permission and one of
/// no employee are refused, and so is everybody once the engagement is completed.
TEST_F(TrialBalanceRightsOnServer, OnlyWhoMayImportIsToldWhichRowsMeetNoAccount)
{
    const qint64 auditReader = services.addUser("AUDITREADER", {{"Audits", aclRead}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)",
               {{"A", engagement}, {"E", auditReader}});
    db.execute("execute procedure SET_ACL_STEP((select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A), :A, :E, "
               "3, 1, 1)",
               {{"A", engagement}, {"E", auditReader}});
    const std::string named = "6100 Wages and salaries, wrote 0";
    const Value missing = 987654321;
    const struct
    {
        const char* login;
        Value audit;
        std::string answer;
    } callers[] = {
        {"NAIR", engagement, named},
        {"MEMBER", engagement, named},
        {"HARLOW", engagement, named},
        {"READER", engagement, "ERRNOPERMISSIONS"},
        {"DENIED", engagement, "ERRNOPERMISSIONS"},
        {"AUDITREADER", engagement, "ERRNOPERMISSIONS"},
        {"OUTSIDER", engagement, "ERRNOTATEAMMEMBER"},
        {"NAIR", other, "ERRNOTATEAMMEMBER"},
        {"NAIR", missing, "ERRNOTATEAMMEMBER"},
        {"NEWCOMER", engagement, "no permission"},
        {"NOBODY", engagement, "no permission"},
    };
    for (const auto& caller : callers) {
        const std::string answer = unmatchedAs(db, caller.login, caller.audit);
        if (caller.answer == named)
            EXPECT_EQ(answer, named) << caller.login;
        else
            EXPECT_THAT(answer, HasSubstr(caller.answer))
                << caller.login << " on " << caller.audit.toString().toStdString();
    }
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", engagement}});
    for (const char* login : {"NAIR", "HARLOW"})
        EXPECT_THAT(unmatchedAs(db, login, engagement), HasSubstr("ERRAUDITISCOMPLETED")) << login;
}

} // namespace
} // namespace quenley::test
