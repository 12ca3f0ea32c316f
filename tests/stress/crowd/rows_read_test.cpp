#include "stress/crowd/saves_race.h"
#include "support/app/test_app.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"

#include <gmock/gmock.h>

// Writes whose server side reads the engagement's row or a paper's, while a colleague's window saves that row and now
// and then takes the save back. A reader of committed rows may miss the row just as a save of it is taken back; what
// the server then took from it was nothing: a time record went without the engagement's client, which its table
// refused with a bare validation error; an engagement's rules were judged on no type, which made a paper active that
// its type leaves out; a finding was listed in the register under no paper. Each write stores what the row says, or
// is refused as a change at the same moment.

namespace quenley::test::crowd {
namespace {

/// An engagement of the sample methodology for the client, led by LEADER, with MEMBER on its team at full access.
/// The program is then closed, so that only the racing users' connections stay on the server.
class RowsRead : public testing::Test
{
protected:
    RowsRead()
    {
        const std::map<QString, TACLType> auditor{
            {"Audits", aclWrite}, {"AuditMethods", aclWrite}, {"Timesheet", aclWrite}};
        leader = app.addUser("LEADER", auditor);
        member = app.addUser("MEMBER", auditor);
        client = insertRow(db, "VIEW_CRM_CONTRACTORS", {{"CONTRACTOR_NAME", "Calder Mills"}}, "CONTRACTOR_ID");
        method = addSampleMethodology();
        auditID = addBareEngagement(db, method, {{"CONTRACTOR_ID", client}, {"AUDIT_TYPE", 1}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const qint64 employee : {leader, member}) {
            db.execute("update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E) matching "
                       "(AUDIT_ID, EMPLOYEE_ID)",
                       {{"A", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 3, 1, 1)",
                       {{"ID", root}, {"A", auditID}, {"E", employee}});
        }
        // LEADER leads the team from now on.
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :E where AUDIT_ID = :A",
                   {{"E", leader}, {"A", auditID}});
        paper = db.scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'B22'",
                          {{"A", auditID}});
    }

    void closeProgram()
    {
        app.stop();
        db.admin().close();
    }

    /// A window that stores a text by `statement`, its :V the text with the save's number and the rest `keys`; every
    /// second save its user cancels, or it fails and is taken back.
    static std::function<void(Transaction&, int)> savesOf(const QString& statement, const QString& text,
                                                          const Params& keys)
    {
        return [statement, text, keys](Transaction& save, int number) {
            save.execute(SqlText::dynamic(statement), Params{keys}.set("V", text + " " + QString::number(number)));
            takeBackEveryOther(save, number);
        };
    }

    /// The engagement's window stores its name.
    std::function<void(Transaction&, int)> engagementSaves()
    {
        return savesOf("update AUDIT_AUDITS set AUDIT_NAME = :V where AUDIT_ID = :A", "Year end", {{"A", auditID}});
    }

    /// The paper's window stores its description.
    std::function<void(Transaction&, int)> paperSaves()
    {
        return savesOf("update AS_AUDIT_STEP_ITEMS set ITEM_DESC = :V where AUDIT_ID = :A and ITEM_ID = :I",
                       "Count sheets", {{"A", auditID}, {"I", paper}});
    }

    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    qint64 method = 0, leader = 0, member = 0;
    Value client, auditID, paper;
};

TEST_F(RowsRead, TimeRecordsOnTheEngagementTakeItsClientWhileItIsSaved)
{
    const Value activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values ('FW', "
                                     "'Fieldwork') returning ACTIVITY_ID");
    closeProgram();
    SavesRace race;
    // A minute each, a thousand to a day, which keeps every day of hers below its 24 hours.
    std::atomic<int> records = 0;
    raceSaves(db, race, "SYSDBA", engagementSaves(), "MEMBER",
              [&](Transaction& write) {
                  write.scalar(SqlText::dynamic("select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :A, :D, "
                                                "null, null, 1, null, :W, 'Stock count', null)"),
                               {{"A", auditID}, {"D", QDate(2026, 1, 1).addDays(records++ / 1000)}, {"W", activity}});
                  write.commit();
              },
              {.savesTold = false});
    tellAndExpectNothingElse(race, "records stored");
    Connection check(db.options());
    EXPECT_EQ(
        check.defaultTransaction()
            .scalar(Sql{"select count(*) from TIMESHEET_WORKRECORDS R join AD_AUDIT_TIMESHEET_RECORDS L on "
                        "L.RECORD_ID = R.RECORD_ID where L.AUDIT_ID = :A and R.CONTRACTOR_ID is distinct from :C"},
                    {{"A", auditID}, {"C", client}})
            .toInt(),
        0)
        << "records without the engagement's client";
    EXPECT_GT(race.writes, 0);
}

// The same miss held open: an engagement made after MEMBER's transaction began, which reads the database as it was
// then and so never sees it, while its record is added to it.
TEST_F(RowsRead, ATimeRecordOnAnEngagementItsTransactionDoesNotSeeIsRefusedAsAChange)
{
    const Value activity = db.scalar("insert into TIMESHEET_ACTIVITIES (ACTIVITY_CODE, ACTIVITY_NAME) values ('FW', "
                                     "'Fieldwork') returning ACTIVITY_ID");
    Connection connection(db.options("MEMBER"));
    Transaction work(connection, {.snapshot = true});
    work.scalar(SqlText::dynamic("select count(*) from RDB$DATABASE"));
    const qint64 made = addBareEngagement(db, method, {{"CONTRACTOR_ID", client}});
    std::string told = "no error";
    try {
        work.scalar(SqlText::dynamic("select NEW_RECORD_ID from TIMESHEET_ADD_AD_AUDIT_REC(null, :A, '2026-01-05', "
                                     "null, null, 1, null, :W, 'Stock count', null)"),
                    {{"A", made}, {"W", activity}});
        work.commit();
    } catch (const std::exception& error) {
        told = error.what();
    }
    EXPECT_THAT(told, testing::HasSubstr("ChangedByAnotherUser"));
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_TIMESHEET_RECORDS where AUDIT_ID = :A", {{"A", made}}).toInt(),
              0);
}

// The engagement's type 1 is not among the types that the rule of B22 lets in: every evaluation leaves it inactive.
TEST_F(RowsRead, TheEngagementsRulesAreJudgedOnItsTypeWhileItIsSaved)
{
    db.execute("update or insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, "
               "ACTIVE_IN_ORDER_TYPE, IS_ACTIVE, IS_VISIBLE) values (:I, 2, :A, 1, 0, 1) matching (OBJECT_ID, "
               "OBJECT_TYPE, AUDIT_ID)",
               {{"I", paper}, {"A", auditID}});
    closeProgram();
    SavesRace race;
    std::atomic<int> activeAfter = 0;
    raceSaves(
        db, race, "SYSDBA", engagementSaves(), "LEADER",
        [&](Transaction& write) {
            write.execute(SqlText::dynamic("execute procedure UPDATE_AUDIT_ITEMS_ACTIVATION(:A)"), {{"A", auditID}});
            if (write
                    .scalar(SqlText::dynamic("select ACT_IS_ACTIVE from VIEW_USER_AUDIT_STEP_ITEMS_NC "
                                             "where ITEM_ID = :I and AUDIT_ID = :A"),
                            {{"I", paper}, {"A", auditID}})
                    .toInt() != 0)
                ++activeAfter;
            write.commit();
        },
        {.savesTold = false});
    tellAndExpectNothingElse(race, "evaluations stored");
    EXPECT_EQ(activeAfter, 0) << "evaluations that made B22 active";
    EXPECT_GT(race.writes, 0);
}

// The same right alone, which every change of the engagement's copy of its methodology asks, and which LEADER holds
// as the team's leader, as the engagement's row names him: missing the row, the check refused him as one who may
// not, a few times in 30 seconds; he is refused only as a change at the same moment.
TEST_F(RowsRead, TheLeadersRightToChangeTheMethodIsJudgedWhileTheEngagementIsSaved)
{
    closeProgram();
    SavesRace race;
    raceSaves(db, race, "SYSDBA", engagementSaves(), "LEADER",
              [&](Transaction& write) {
                  write.execute(SqlText::dynamic("execute procedure CHECK_CAN_UPDATE_METHOD_OF(:A)"), {{"A", auditID}});
                  write.commit();
              },
              {.savesTold = false});
    tellAndExpectNothingElse(race, "checks passed");
    EXPECT_GT(race.writes, 0);
}

// Findings added to a paper while a colleague saves it and now and then takes the save back: each is stored under the
// paper, or refused as a change at the same moment, never as a paper its member may not change.
TEST_F(RowsRead, FindingsAreListedUnderTheirPaperWhileItIsSaved)
{
    closeProgram();
    SavesRace race;
    raceSaves(db, race, "SYSDBA", paperSaves(), "MEMBER",
              [&](Transaction& write) {
                  write.scalar(
                      SqlText::dynamic("select NEW_ASCERTAINMENT_ID from ADD_AD_DOC_ASCERTAINMENT(:I, :A, 'F', "
                                       "'Stock not counted', null, 1, null, 0, null, 0, null, 0, null, 0, null, "
                                       "null, 2, 0, null, null, null, null, null, null, null, null, 1)"),
                      {{"I", paper}, {"A", auditID}});
                  write.commit();
              },
              {.savesTold = false});
    tellAndExpectNothingElse(race, "findings stored");
    Connection check(db.options());
    Transaction& read = check.defaultTransaction();
    EXPECT_EQ(read.scalar(Sql{"select count(*) from AD_ASCRTS_ORDER where AUDIT_ID = :A and ITEM_SHIF is "
                              "distinct from 'B22'"},
                          {{"A", auditID}})
                  .toInt(),
              0)
        << "findings listed under no paper";
    EXPECT_EQ(read.scalar(Sql{"select count(*) from AD_ASCRTS_ORDER where AUDIT_ID = :A"}, {{"A", auditID}}).toInt(),
              int(race.writes));
    EXPECT_GT(race.writes, 0);
}

// MEMBER may not change the engagement's copy of its methodology: his team row does not allow it and he does not lead
// the team. Deleting a paper while the engagement's row is saved, he is refused every time, as not his or as a change
// at the same moment; missing the row, the guard let the deletion through unchecked. The paper holds nothing of its
// own, whose rows' checks would stop the deletion first.
TEST_F(RowsRead, APaperDeletedWhileTheEngagementIsSavedIsRefusedToOneWhoMayNotEditTheMethod)
{
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 0 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", auditID}, {"E", member}});
    const Value bare = db.scalar("insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, "
                                 "ITEM_NAME) select AUDIT_ID, STEP_ID, 99, 'sitLink', 'L9', 'Link' from "
                                 "AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I returning ITEM_ID",
                                 {{"A", auditID}, {"I", paper}});
    closeProgram();
    SavesRace race;
    std::atomic<int> passed = 0;
    raceSaves(db, race, "SYSDBA", engagementSaves(), "MEMBER",
              [&](Transaction& write) {
                  try {
                      write.execute(
                          SqlText::dynamic("delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I"),
                          {{"A", auditID}, {"I", bare}});
                      ++passed;
                  } catch (const DatabaseError& error) {
                      if (!error.message().contains("NoPermissions"))
                          throw;
                      ++race.denied;
                  }
                  write.rollback();
              },
              {.savesTold = false});
    std::cout << race.denied << " deletions refused as not his, " << race.refusedWrites << " as a change at the same "
              << "moment, " << race.saves << " saves of the engagement" << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
    EXPECT_EQ(passed, 0) << "deletions let through";
    EXPECT_GT(race.denied, 0);
}

// A file paper's first document, stored while a colleague saves the paper and now and then takes the save back: each
// store is refused as a change at the same moment, or passes its checks, and never told as a paper that a colleague
// deleted nor as one that its member may not change. Each store is taken back, so that every one of them is the paper's
// first.
TEST_F(RowsRead, AFilePapersFirstDocumentIsStoredWhileThePaperIsSaved)
{
    closeProgram();
    SavesRace race;
    raceSaves(db, race, "SYSDBA", paperSaves(), "MEMBER",
              [&](Transaction& write) {
                  write.execute(SqlText::dynamic("update or insert into VIEW_USER_FILE_DETAILS (ITEM_ID, AUDIT_ID, "
                                                 "FILE_DATA) values (:I, :A, :D) matching (ITEM_ID, AUDIT_ID)"),
                                {{"I", paper}, {"A", auditID}, {"D", QByteArray("count sheets")}});
                  write.rollback();
              },
              {.savesTold = false});
    tellAndExpectNothingElse(race, "documents stored", "the paper");
    EXPECT_GT(race.writes, 0);
}

// The team's decision on a line of the statement of financial position, stored while a colleague saves the line and
// now and then takes the save back: each decision is stored, or refused as a change at the same moment, never as a
// line that a colleague deleted.
TEST_F(RowsRead, AStatementLineIsDecidedWhileTheLineIsSaved)
{
    const Value line = db.scalar("insert into AS_AUDIT_ACCOUNT_ITEMS (AUDIT_ID, ITEM_SHIF, ITEM_NAME) values (:A, "
                                 "'130', 'Inventories') returning ITEM_ID",
                                 {{"A", auditID}});
    closeProgram();
    SavesRace race;
    raceSaves(db, race, "SYSDBA",
              savesOf("update AS_AUDIT_ACCOUNT_ITEMS set ITEM_NAME = :V where AUDIT_ID = :A and ITEM_ID = :L",
                      "Inventories", {{"A", auditID}, {"L", line}}),
              "MEMBER",
              [&](Transaction& write) {
                  write.execute(
                      SqlText::dynamic("execute procedure UPDATE_AD_ACCOUNTITEMS_MAT(:L, :A, 1, null, null, null, "
                                       "'Counted', 3, ',IS_MATERIAL,')"),
                      {{"L", line}, {"A", auditID}});
                  write.commit();
              },
              {.savesTold = false});
    tellAndExpectNothingElse(race, "decisions stored", "the line");
    EXPECT_GT(race.writes, 0);
}

// A risk's and an activity's links made and taken away by three members at once while a colleague saves the risk, the
// activity and the paper, taking every other save back: each is stored, or refused as a change at the same moment,
// never as a risk, an activity or a paper gone nor with the engine's own words.
TEST_F(RowsRead, RisksAndActivitiesAreLinkedWhileTheyAndTheirPapersAreSaved)
{
    db.execute("insert into AS_AUDIT_RISK_ASSERTIONS (AUDIT_ID, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME) "
               "values (:A, 9301, 'E', 'Existence')",
               {{"A", auditID}});
    const Params on{
        {"A", auditID},
        {"I", paper},
        {"R", db.scalar("insert into AUDIT_RISK_REGISTER (AUDIT_ID, RISK_NAME, RISK_LIKELIHOOD, RISK_IMPACT) "
                        "values (:A, 'Cut-off', 3, 4) returning RISK_ID",
                        {{"A", auditID}})},
        {"C", db.scalar("execute procedure ADD_AUDIT_CONTROL_ACTION(null, :A, 'Reconciliation')", {{"A", auditID}})}};
    closeProgram();
    const char* const links[] = {"execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 9301, 1)",
                                 "execute procedure UPDATE_AD_RISK_ASSERTS(:R, :A, 9301, 0)",
                                 "execute procedure ADD_AD_RISK_SUBSTANTIVEPROC(:R, :I, :A)",
                                 "execute procedure DELETE_AD_CA_RISK_SUBSTANTPROC(:R, :I, :A)",
                                 "execute procedure ADD_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                                 "execute procedure DELETE_AD_RISK_CONTROL_ACTIONS(:R, :C, :A)",
                                 "execute procedure UPDATE_AD_CA_ASSERTS(:C, :A, 9301, 1)",
                                 "execute procedure ADD_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                                 "execute procedure DELETE_AD_CA_CONTROL_TESTS(:C, :I, :A)",
                                 "execute procedure UPDATE_AUDIT_CA_ASSESSMENT(:C, :A, 1, 1, 1, 1, 1, 0, "
                                 "',IS_EFFECTIVE,')"};
    std::atomic<int> next = 0;
    SavesRace race;
    raceSaves(
        db, race, "SYSDBA",
        [&](Transaction& save, int number) {
            Params row = on;
            row.set("V", QString::number(number));
            save.execute(SqlText::dynamic("update AUDIT_RISK_REGISTER set RISK_DESCRIPTION = :V where RISK_ID = :R"),
                         row);
            save.execute(
                SqlText::dynamic("update AUDIT_CONTROL_ACTIONS set ACTION_DESCRIPTION = :V where ACTION_ID = :C"), row);
            save.execute(SqlText::dynamic("update AS_AUDIT_STEP_ITEMS set ITEM_DESC = :V where AUDIT_ID = :A and "
                                          "ITEM_ID = :I"),
                         row);
            takeBackEveryOther(save, number);
        },
        "MEMBER",
        [&](Transaction& write) {
            write.execute(SqlText::dynamic(links[next++ % std::size(links)]), on);
            write.commit();
        },
        {.savesTold = false});
    std::cout << race.writes << " links made or taken away, " << race.refusedWrites << " refused as a change at the "
              << "same moment, " << race.saves << " saves of the risk, the activity and the paper" << std::endl;
    EXPECT_THAT(race.unexpected, testing::IsEmpty());
    EXPECT_GT(race.writes, 0);
}

} // namespace
} // namespace quenley::test::crowd
