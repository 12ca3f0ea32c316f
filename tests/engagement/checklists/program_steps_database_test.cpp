/*
 * Tests the rules that the database itself enforces for program procedures, by running its views
 * and stored procedures under the logins of team members, without the object tree. The fixture
 * builds a small program in the methodology, forms the team and then switches one step off for
 * this engagement. Tests write through runAs() or read through rowsAs(), which return or fail as
 * that login would, while db works beside them to prepare data and to check what was stored. The
 * SQL names :AUDIT_ID, but the calls to these two helpers do not pass it, since they add it
 * themselves. Rows come back as strings with "|" between the columns.
 */
#include "engagement/checklists/tree_paper_on_server.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The cash audit program with a root, a caption "Counts" holding "Count the till" and an inactive "Old step"
/// holding "Below the old step", and a plain "Confirm balances".
class ProgramStepsOnServer : public TreePaperOnServer
{
protected:
    // The order matters. The tree is built in the methodology tables first, then the team is
    // formed, and the last update needs both: it runs as LEADER and changes the engagement's row
    // of the step, not the methodology.
    ProgramStepsOnServer() : TreePaperOnServer("AD_IT_PROGRAM_ITEMS")
    {
        program = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B11'").toInt64();
        // Clears the procedures the paper already has, so that the tests can compare complete
        // lists of exactly six.
        db.execute("delete from IT_PROGRAM_ITEMS where STEPITEM_ID = :P", {{"P", program}});
        // The root is the one step without a PARENT_ID. Below it, ITEM_NO counts from 0 anew under
        // each parent.
        root = step({{"ITEM_NAME", "Root"}, {"ITEM_INFO_CAPTION", 1}});
        counts = step({{"PARENT_ID", root}, {"ITEM_NO", 0}, {"ITEM_NAME", "Counts"}, {"ITEM_INFO_CAPTION", 1}});
        till = step({{"PARENT_ID", counts}, {"ITEM_NO", 0}, {"ITEM_NAME", "Count the till"}});
        old = step({{"PARENT_ID", root}, {"ITEM_NO", 1}, {"ITEM_NAME", "Old step"}});
        belowOld = step({{"PARENT_ID", old}, {"ITEM_NO", 0}, {"ITEM_NAME", "Below the old step"}});
        confirm = step({{"PARENT_ID", root}, {"ITEM_NO", 2}, {"ITEM_NAME", "Confirm balances"}});
        // Makes the new root the program's root. Without this, the header views could not return
        // it as PROGRAM_ITEM.
        db.execute("update or insert into IT_PROGRAM_DETAILS (ITEM_ID, PROGRAM_ITEM) values (:P, :R) "
                   "matching (ITEM_ID)",
                   {{"P", program}, {"R", root}});

        formTeam();
        runAs("LEADER", "update TM_IT_PROGRAM_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
              {{"ID", old}});
    }

    // Takes the columns by value, so that adding the program's ID does not change the caller's
    // record. Returns the ITEM_ID of the new row, which the next steps use as their parent.
    qint64 step(Record columns)
    {
        columns.set("STEPITEM_ID", program);
        return insertRow(db, "IT_PROGRAM_ITEMS", columns, "ITEM_ID").toInt64();
    }

    // Returns the server's message, or "no error" when the write went through, so a test can
    // compare either outcome as text.
    std::string writeNote(const QString& login, qint64 id, const QString& note)
    {
        return errorOf([&] {
            runAs(login,
                  "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                  "values (:ID, :AUDIT_ID, :NOTE) matching (ITEM_ID, AUDIT_ID)",
                  {{"ID", id}, {"NOTE", note}});
        });
    }

    // SQL parameters can stand for values but not for column names, so the names are put together
    // here: "CHECKED_BY_MANAGER" also gives "CHECKED_BY_MANAGER_ON" and "CHECKED_BY_MANAGER_BY".
    // Date and employee are sent as null, which leaves it to the server to fill them in.
    std::string writeMark(const QString& login, qint64 id, const QString& column, int flag)
    {
        return errorOf([&] {
            runAs(login,
                  "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, " + column + ", " + column +
                      "_ON, " + column + "_BY) values (:ID, :AUDIT_ID, :FLAG, null, null) matching (ITEM_ID, AUDIT_ID)",
                  {{"ID", id}, {"FLAG", flag}});
        });
    }

    /// "note|folder" of a procedure as stored, "" without a row.
    QString stored(qint64 id)
    {
        return db
            .rows("select coalesce(ITEM_NOTE, '-') || '|' || coalesce(FOLDER_ID, '-') from AD_IT_PROGRAM_ITEMS "
                  "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    qint64 program, root, counts, till, old, belowOld, confirm;
};

TEST_F(ProgramStepsOnServer, RefusesWithTheServersErrorWhatTheMemberMayNotWrite)
{
    EXPECT_EQ(writeNote("MEMBER", till, "Counted at noon"), "no error");
    EXPECT_EQ(stored(till), "Counted at noon|-");

    EXPECT_THAT(writeNote("READER", till, "x"), HasSubstr("NoPermissions"));
    EXPECT_THAT(writeNote("OUTSIDER", till, "x"), HasSubstr("NotATeamMember"));
    // Finishes the engagement through db and not as a member. MEMBER's write succeeded before, so
    // the refusal that follows comes from the completed state alone.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    EXPECT_THAT(writeNote("MEMBER", till, "x"), HasSubstr("AuditIsCompleted"));
    // None of the three refused writes has touched the row.
    EXPECT_EQ(stored(till), "Counted at noon|-");
}

TEST_F(ProgramStepsOnServer, AFolderOnceGivenIsKeptAndMadeOnlyOnce)
{
    // This select has a side effect: it creates the folder if the procedure has none and otherwise
    // returns the existing one. Running it again must therefore give the same ID.
    const QString sql = "select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:ID, :AUDIT_ID)";
    const QStringList first = rowsAs("MEMBER", sql, {{"ID", confirm}});
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(rowsAs("MEMBER", sql, {{"ID", confirm}}), first);
    EXPECT_EQ(db.scalar("select OBJECT_TYPE from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F",
                        {{"F", first.front().toLongLong()}})
                  .toString(),
              "ProgramStep");
    // Uses a procedure that has no folder yet, so READER would have to create one, which takes the
    // right to write.
    EXPECT_THAT(errorOf([&] { rowsAs("READER", sql, {{"ID", till}}); }), HasSubstr("NoPermissions"));

    // A write that names the folder as null, as an old save would, leaves it where it is.
    runAs("MEMBER",
          "update or insert into VIEW_USER_AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE, FOLDER_ID) "
          "values (:ID, :AUDIT_ID, 'Seen', null) matching (ITEM_ID, AUDIT_ID)",
          {{"ID", confirm}});
    // The note has changed while the folder is still the one from the first call.
    EXPECT_EQ(stored(confirm), "Seen|" + first.front());
}

TEST_F(ProgramStepsOnServer, MarksTakeTheirWriterAndOnlyTheManagerAndPartnerSetTheirOwn)
{
    EXPECT_EQ(writeMark("MEMBER", till, "COMPLETED", 1), "no error");
    // Reads as flag, date and employee. The word "date" only says that a date is there, so the
    // test does not depend on the clock.
    EXPECT_EQ(mark("COMPLETED", till), QString("1|date|%1").arg(member));
    EXPECT_EQ(writeMark("MEMBER", till, "COMPLETED", 0), "no error");
    // Taking a mark back clears its date and employee too, not just the flag.
    EXPECT_EQ(mark("COMPLETED", till), "0|none|0");

    EXPECT_THAT(writeMark("MEMBER", till, "CHECKED_BY_MANAGER", 1), HasSubstr("NoPermissions"));
    // The manager has a mark of his own but still cannot set the partner's: each of these two
    // marks belongs to one role.
    EXPECT_THAT(writeMark("MANAGER", till, "CHECKED_BY_PARTNER", 1), HasSubstr("NoPermissions"));
    EXPECT_EQ(mark("CHECKED_BY_MANAGER", till), "0|none|0");

    // The partner's mark fills the reviewer's date and employee, not its flag. The procedure is then nobody's to
    // change, a controller's included, until the partner takes his mark back.
    EXPECT_EQ(writeMark("PARTNER", till, "CHECKED_BY_PARTNER", 1), "no error");
    EXPECT_EQ(mark("CHECKED_BY_PARTNER", till), QString("1|date|%1").arg(partner));
    EXPECT_EQ(mark("CHECKED", till), QString("0|date|%1").arg(partner));
    EXPECT_THAT(writeNote("MEMBER", till, "After review"), HasSubstr("NoPermissions"));
    EXPECT_THAT(writeNote("LEADER", till, "After review"), HasSubstr("NoPermissions"));
    EXPECT_EQ(mark("CHECKED_BY_PARTNER", till), QString("1|date|%1").arg(partner));
    EXPECT_EQ(writeMark("PARTNER", till, "CHECKED_BY_PARTNER", 0), "no error");
    // The same write by the same login was refused three steps earlier, so the partner's mark was
    // the sole obstacle.
    EXPECT_EQ(writeNote("LEADER", till, "After review"), "no error");
}

TEST_F(ProgramStepsOnServer, TheTreeComesParentsFirstAndOnlyToTheTeam)
{
    // Gives one procedure a note, so that HAS_NOTE is 1 in a single row of the list below.
    writeNote("MEMBER", confirm, "x");
    const QString sql = "select ITEM_NAME, ITEM_LEVEL, ITEM_ACTIVE, HAS_NOTE, ACT_IS_ACTIVE "
                        "from GET_USER_IT_PROGRAM_ITEMS(:AUDIT_ID, :ITEM)";
    const Params item{{"ITEM", program}};
    // The rows come level by level, so a reader can attach each one to a parent it already has.
    // ITEM_ACTIVE is the step's own flag: "Old step" has 0, but "Below the old step" keeps 1.
    // ACT_IS_ACTIVE is separate and stays 1 even for the step switched off.
    EXPECT_EQ(rowsAs("READER", sql, item),
              (QStringList{"Root|0|1|0|1", "Counts|1|1|0|1", "Old step|1|0|0|1", "Confirm balances|1|1|1|1",
                           "Count the till|2|1|0|1", "Below the old step|2|1|0|1"}));
    // An outsider gets an empty list and no error, unlike on a write.
    EXPECT_THAT(rowsAs("OUTSIDER", sql, item), testing::IsEmpty());

    const QString access = "select PROGRAM_ITEM, ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_PROGRAM_DETAILS "
                           "where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM";
    // The columns are root, access level and save right: 2 and 0 for READER, 3 and 1 for MEMBER.
    EXPECT_EQ(rowsAs("READER", access, item), QStringList{QString("%1|2|0").arg(root)});
    EXPECT_EQ(rowsAs("MEMBER", access, item), QStringList{QString("%1|3|1").arg(root)});
    EXPECT_EQ(rowsAs("READER",
                     "select ITEM_NOTE from VIEW_USER_IT_PROGRAM_ITEMS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                     {{"ID", confirm}}),
              QStringList{"x"});
}

TEST_F(ProgramStepsOnServer, AReferenceIsListedOnceAndOnlyThoseWhoMayChangeTheCopyAddIt)
{
    const qint64 other = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
    const qint64 schedule = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'B12'").toInt64();
    const QString add = "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:ID, :AUDIT_ID, :TO)";
    runAs("MEMBER", add, {{"ID", till}, {"TO", other}});
    // The same reference again: it must neither fail nor add a second row.
    runAs("MEMBER", add, {{"ID", till}, {"TO", other}});
    runAs("MEMBER", add, {{"ID", till}, {"TO", schedule}});
    const QString refs = "select ITEM_NO, ITEM_READONLY, STEPITEM_ID, ITEM_SHIF from VIEW_USER_IT_PROGRAM_REFS_NC "
                         "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID order by ITEM_NO";
    // The repeated call has not used up a number either: A1 has 0 and B12 follows with 1.
    EXPECT_EQ(rowsAs("READER", refs, {{"ID", till}}),
              (QStringList{QString("0|0|%1|A1").arg(other), QString("1|0|%1|B12").arg(schedule)}));

    EXPECT_THAT(errorOf([&] { runAs("READER", add, {{"ID", confirm}, {"TO", other}}); }), testing::Ne("no error"));
    EXPECT_EQ(errorOf([&] {
                  runAs("MEMBER", "execute procedure REMOVE_AS_IT_PROGRAM_REFERENCE(:ID, :AUDIT_ID, :TO)",
                        {{"ID", till}, {"TO", other}});
              }),
              "no error");
    // B12 keeps number 1 after A1 is gone. The numbers give an order but may have gaps, so they
    // cannot serve as list indexes.
    EXPECT_EQ(rowsAs("READER", refs, {{"ID", till}}), QStringList{QString("1|0|%1|B12").arg(schedule)});
}

TEST_F(ProgramStepsOnServer, TheReportListsEveryProcedureDepthFirstSayingWhichAreEffective)
{
    // "Old step" is switched off by its own flag; "Count the till" by the engagement's rules.
    db.execute("insert into AS_AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, AUDIT_ID, IS_ACTIVE, IS_VISIBLE) "
               "values (:ID, 4, :A, 0, 1)",
               {{"ID", till}, {"A", auditID}});
    const QString sql = "select ITEM_NAME, DISTANCE, IS_ACTIVE from REPORT_GET_AS_PROGRAM_ITEMS(:AUDIT_ID, :ROOT, 0)";
    // Unlike the tree above, the report goes depth first and IS_ACTIVE takes the ancestors into
    // account, so "Below the old step" is false without a flag of its own.
    EXPECT_EQ(rowsAs("READER", sql, {{"ROOT", root}}),
              (QStringList{"Root|0|true", "Counts|1|true", "Count the till|2|false", "Old step|1|false",
                           "Below the old step|2|false", "Confirm balances|1|true"}));
    EXPECT_THAT(rowsAs("OUTSIDER", sql, {{"ROOT", root}}), testing::IsEmpty());

    // With the rules set aside only the own flags count; a sub-tree asked for below a step that is not effective is
    // not effective either.
    db.execute("update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:A, 1) "
               "matching (AUDIT_ID)",
               {{"A", auditID}});
    // "Count the till" turns true because only the rules had switched it off. "Old step" stays
    // false by its own flag, and the step below it follows.
    EXPECT_EQ(rowsAs("READER", sql, {{"ROOT", root}}),
              (QStringList{"Root|0|true", "Counts|1|true", "Count the till|2|true", "Old step|1|false",
                           "Below the old step|2|false", "Confirm balances|1|true"}));
    // The step asked for is not in the answer, just its child, with the same distance of 2 that it
    // has when listed from the root.
    EXPECT_EQ(rowsAs("READER",
                     "select ITEM_NAME, DISTANCE, IS_ACTIVE from REPORT_GET_AS_PROGRAM_ITEMS(:AUDIT_ID, :OLD, 1, 0)",
                     {{"OLD", old}}),
              QStringList{"Below the old step|2|false"});
}

TEST_F(ProgramStepsOnServer, AnInactiveProgramStillHasItsHeaderRowAndItsInactiveReferences)
{
    const qint64 other = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
    runAs("MEMBER", "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:ID, :AUDIT_ID, :TO)",
          {{"ID", confirm}, {"TO", other}});
    // Switches off the program itself and, in the same update, the paper that its procedure refers
    // to.
    runAs("LEADER", "update TM_AUDIT_STEP_ITEMS set ITEM_ACTIVE = 0 where AUDIT_ID = :AUDIT_ID and ITEM_ID in (:P, :O)",
          {{"P", program}, {"O", other}});
    // The row must still come, with 0 in ITEM_ACTIVE; an inner filter on active papers would leave
    // the report without its header.
    EXPECT_EQ(
        rowsAs("READER",
               "select PROGRAM_ITEM, ITEM_SHIF, ITEM_ACTIVE from VIEW_REP_PROGRAM_DETAILS where ITEM_ID = :ITEM and "
               "AUDIT_ID = :AUDIT_ID",
               {{"ITEM", program}}),
        QStringList{QString("%1|B11|0").arg(root)});
    // The reference is listed too and carries its state in two forms, the paper's own flag as 0
    // and the effective state as the text "false". Leaving it out is up to whoever reads the view.
    EXPECT_EQ(rowsAs("READER",
                     "select ITEM_SHIF, ITEM_ACTIVE, IS_ACTIVE from VIEW_REP_PROGRAM_REFS where ITEM_ID = :ID and "
                     "AUDIT_ID = :AUDIT_ID",
                     {{"ID", confirm}}),
              QStringList{"A1|0|false"});
}

} // namespace
} // namespace quenley::test
