// An engagement's copy keeps the keys of its methodology, and the sections and papers added to either draw their keys
// from the same generators, ahead of their first save. So no login but the administrator stores such a row under a
// key that the generator has not handed out yet, in a methodology or in an engagement: a colleague's next row would
// draw it, and be refused, or take the place of the row that has it.

#include "rights_sweep_fixture.h"

#include "support/error_text.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

using DrawnKeysOnServer = RightsSweepOnServer;

/// The statements with which an engagement's structure adds a paper: its key drawn ahead, then the row written under
/// it, made or, where the key is stored already, changed.
const QString kNextPaperKey = "select NEXT_KEY('GEN_AUDIT_STEP_ITEMS_ID') from RDB$DATABASE";
const QString kSavePaper = "update or insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, "
                           "ITEM_SHIF, ITEM_NAME) values (:A, :K, :S, -1, 'sitDocument', :CODE, :NAME)";

// A writer of methodologies stores a paper in the sample methodology two keys ahead of the generator. An engagement is
// made from it, and its leader adds two papers of his own: the second would draw the planted key, and the leader's
// new paper would take the place of the copied one, which it changes rather than adds.
TEST_F(DrawnKeysOnServer, AMethodologyRowAheadOfItsGeneratorIsRefusedAndAnEngagementsNextPaperIsItsOwn)
{
    const Value section = db.scalar(
        "select STEP_ID from VIEW_AUDIT_STEP_ITEMS_MT where METHOD_ID = :M and ITEM_SHIF = 'C1'", {{"M", method}});
    const qint64 handedOut = db.scalar("select gen_id(GEN_AUDIT_STEP_ITEMS_ID, 0) from RDB$DATABASE").toInt64();
    EXPECT_THAT(runAs("HARLOW",
                      "insert into AUDIT_STEP_ITEMS (ITEM_ID, STEP_ID, ITEM_TYPE, ITEM_SHIF, ITEM_NAME) "
                      "values (:K, :S, 'sitChecklist', 'C9', 'Planted')",
                      {{"K", handedOut + 2}, {"S", section}}),
                HasSubstr("ERRINCORRECTOPERATION"));

    ASSERT_EQ(runAs("OUTSIDER",
                    "execute block (M bigint = :M, L bigint = :L) as declare NEW_ID bigint; begin "
                    "insert into AUDIT_AUDITS (AUDIT_NAME, AUDIT_SHIF, AUDIT_STEP_ID, AUDIT_TEAM_LEADER) "
                    "values ('Next year', 'CM-2026', :M, :L) returning AUDIT_ID into :NEW_ID; "
                    "execute procedure COPY_METHOD(:M, :NEW_ID); execute procedure UPDATE_AUDIT_TEAM(:NEW_ID); "
                    "update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :NEW_ID; end",
                    {{"M", method}, {"L", employeeOf("OUTSIDER")}}),
              "no error");
    const Value copy = db.scalar("select AUDIT_ID from AUDIT_AUDITS where AUDIT_SHIF = 'CM-2026'");
    const int copied = db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", copy}}).toInt();
    Connection leader(db.options("OUTSIDER"));
    for (const char* name : {"Bank confirmation", "Debtors circularisation"}) {
        SCOPED_TRACE(name);
        Transaction work(leader);
        const Value key = work.scalar(SqlText::dynamic(kNextPaperKey));
        EXPECT_EQ(errorOf([&] {
                      work.execute(
                          SqlText::dynamic(kSavePaper),
                          {{"A", copy}, {"K", key}, {"S", section}, {"CODE", QString(name).left(4)}, {"NAME", name}});
                      work.commit();
                  }),
                  "no error");
    }
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", {{"A", copy}}).toInt(),
              copied + 2)
        << "a new paper took the place of a copied one";
    EXPECT_EQ(db.rows("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID > :K order by 1",
                      {{"A", copy}, {"K", handedOut}}),
              QStringList({"Bank confirmation", "Debtors circularisation"}));
}

// In an engagement, a member who may change its structure adds sections and papers under the keys that he drew, and
// under none ahead of them, for a colleague's next section would be refused and her next paper would change his.
TEST_F(DrawnKeysOnServer, AnEngagementsSectionOrPaperTakesOnlyAKeyThatItsGeneratorHasHandedOut)
{
    letEditTheApproach({"MEMBER"});
    const Value parent = section(engagement, "B");
    const auto handedOut = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    const QString addSection = "execute procedure ADD_AS_STEP(:A, :K, 'B.9', 'Added', -1, :S, 1, 1, null)";
    const QString addPaper = "insert into TM_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_TYPE, ITEM_SHIF, "
                             "ITEM_NAME) values (:A, :K, :S, 'sitDocument', 'B9', 'Added')";
    const auto aheadOf = [&](const char* generator) {
        const qint64 last = handedOut(generator);
        return std::vector<qint64>{last + 1, last + 1000, qint64(9223372036854775000)};
    };
    for (const qint64 key : aheadOf("GEN_AUDIT_STEPS_ID"))
        EXPECT_THAT(runAs("MEMBER", addSection, {{"A", engagement}, {"K", key}, {"S", parent}}),
                    HasSubstr("ERRINCORRECTOPERATION"))
            << key;
    for (const qint64 key : aheadOf("GEN_AUDIT_STEP_ITEMS_ID"))
        EXPECT_THAT(runAs("MEMBER", addPaper, {{"A", engagement}, {"K", key}, {"S", parent}}),
                    HasSubstr("ERRINCORRECTOPERATION"))
            << key;
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_NAME = 'Added'",
                        {{"A", engagement}})
                  .toInt(),
              0);

    // What the structure's windows do: the key drawn, then the row stored under it.
    Connection member(db.options("MEMBER"));
    const auto drawn = [&](const char* generator) {
        const Value key = member.defaultTransaction().scalar(
            SqlText::dynamic(QString("select NEXT_KEY('%1') from RDB$DATABASE").arg(generator)));
        member.defaultTransaction().commit();
        return key;
    };
    EXPECT_EQ(runAs("MEMBER", addSection, {{"A", engagement}, {"K", drawn("GEN_AUDIT_STEPS_ID")}, {"S", parent}}),
              "no error");
    EXPECT_EQ(runAs("MEMBER", addPaper, {{"A", engagement}, {"K", drawn("GEN_AUDIT_STEP_ITEMS_ID")}, {"S", parent}}),
              "no error");
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_NAME = 'Added'",
                        {{"A", engagement}})
                  .toInt(),
              1);
}

// A server restarted without its last generator steps on disk gives out again keys that the engagement's papers have.
// The key that the structure's windows draw for a new paper then moves past them, for a member who may change the
// copy, who reads it through the team's views; one who may not is refused whatever he names.
TEST_F(DrawnKeysOnServer, AKeyThatTheEngagementsCopyHasIsPassedOverForAMemberWhoMayChangeIt)
{
    letEditTheApproach({"MEMBER"});
    const Params of{{"A", engagement}};
    const qint64 highest = db.scalar("select max(ITEM_ID) from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A", of).toInt64();
    db.execute(QString("alter sequence GEN_AUDIT_STEP_ITEMS_ID restart with %1").arg(highest - 3));
    const QString draw = "select KEY_VALUE || ' ' || STORED from NEXT_FREE_AUDIT_KEY('GEN_AUDIT_STEP_ITEMS_ID', :A)";
    EXPECT_EQ(scalarAs("MEMBER", draw, of), QString("%1 0").arg(highest + 1));
    for (const char* login : {"READER", "DENIED", "OUTSIDER", "NEWCOMER", "NOBODY"})
        EXPECT_THAT(runAs(login, draw, of), testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"),
                                                           HasSubstr("ERRNOTATEAMMEMBER"), HasSubstr("no permission")))
            << login;
    EXPECT_THAT(runAs("MEMBER", "select KEY_VALUE from NEXT_FREE_AUDIT_KEY('GEN_PM_EVENTS_ID', :A)", of),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(db.scalar("select gen_id(GEN_AUDIT_STEP_ITEMS_ID, 0) from RDB$DATABASE").toInt64(), highest + 1);
}

// The same for the lists of the copy that have no team view, each for whoever passes the check of the list's own
// procedures: the groups, types and sectors for a member who may change the structure, the plan's tasks for one whose
// team row lets him change the copy. NAIR's row lets her; her login may not change the structure.
TEST_F(DrawnKeysOnServer, AKeyThatAListOfTheCopyWithoutATeamViewHasIsPassedOverForWhoMayChangeTheList)
{
    letEditTheApproach({"MEMBER", "NAIR", "READER"});
    const Params of{{"A", engagement}};
    const struct
    {
        const char* generator;
        const char* table;
        const char* key;
        QStringList passing;
    } lists[] = {
        {"GEN_AUDIT_TB_REPORTS_ID", "AS_AUDIT_TB_REPORTS", "ITEM_ID", {"MEMBER"}},
        {"GEN_AUDIT_METHOD_SECTOR_TYPE_ID", "AS_AUDIT_METHOD_SECTOR_TYPE", "SECTOR_ID", {"MEMBER"}},
        {"GEN_AUDIT_METHOD_AUDIT_TYPE_ID", "AS_AUDIT_METHOD_AUDIT_TYPE", "TYPE_ID", {"MEMBER"}},
        {"GEN_AUDIT_SCHEDULER_TASKS_ID", "AS_AUDIT_SCHEDULE_TASK", "TASK_ID", {"MEMBER", "NAIR"}},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.generator);
        const qint64 highest =
            db.scalar(QString("select max(%1) from %2 where AUDIT_ID = :A").arg(list.key, list.table), of).toInt64();
        ASSERT_GT(highest, 0) << "the fixture's copy has rows in the list";
        const QString draw =
            QString("select KEY_VALUE || ' ' || STORED from NEXT_FREE_AUDIT_KEY('%1', :A)").arg(list.generator);
        for (const char* login : {"MEMBER", "NAIR", "READER", "DENIED", "OUTSIDER"}) {
            db.execute(QString("alter sequence %1 restart with %2").arg(list.generator).arg(highest - 1));
            if (list.passing.contains(login))
                EXPECT_EQ(scalarAs(login, draw, of), QString("%1 0").arg(highest + 1)) << login;
            else
                EXPECT_THAT(runAs(login, draw, of),
                            testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"), HasSubstr("ERRNOTATEAMMEMBER")))
                    << login;
        }
        EXPECT_EQ(db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(list.generator)).toInt64(),
                  highest - 1)
            << "a refused caller moves nothing";
    }
}

} // namespace
} // namespace quenley::test
