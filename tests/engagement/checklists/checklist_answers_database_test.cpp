/*
 * Runs the checklist's views and procedures as different logins and checks what the database holds
 * afterwards. The fixture puts a small question tree into the methodology's table and then calls
 * formTeam; the tests find the engagement's copies in AD_IT_CHECKLIST_ITEMS under auditID. Acts
 * under test go through runAs or rowsAs with a login, so that the outcome depends on that login's
 * rights, while preparation and most comparisons use db directly. The questions have to be
 * inserted before formTeam, since nothing later adds them to the engagement.
 */
#include "engagement/checklists/tree_paper_on_server.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A checklist of three questions (a caption with a child, and a plain question).
class ChecklistAnswersOnServer : public TreePaperOnServer
{
protected:
    ChecklistAnswersOnServer() : TreePaperOnServer("AD_IT_CHECKLIST_ITEMS")
    {
        // Looked up before the first call of question(), which stamps this id on each row it
        // inserts.
        checklist = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A1'").toInt64();
        const qint64 root = question({{"ITEM_NAME", "Root"}, {"ITEM_INFO_CAPTION", 1}});
        caption =
            question({{"PARENT_ID", root}, {"ITEM_NO", 0}, {"ITEM_NAME", "Acceptance"}, {"ITEM_INFO_CAPTION", 1}});
        known = question({{"PARENT_ID", caption},
                          {"ITEM_NO", 0},
                          {"ITEM_NAME", "Known client?"},
                          {"ITEM_DEFAULT_VALUE", 1},
                          {"ITEM_WEIGHT_ON_Y", 5}});
        // Has no ITEM_DEFAULT_VALUE of its own. The tree test empties its ITEM_VALUE and still
        // reads -1, which therefore comes from the default column.
        plain = question({{"PARENT_ID", root}, {"ITEM_NO", 1}, {"ITEM_NAME", "Fees agreed?"}});
        formTeam();
    }

    // Returns the new ITEM_ID, which the next call can pass as PARENT_ID, so parents are inserted
    // before their children. The columns come by value and can be extended here without changing
    // the caller's record.
    qint64 question(Record columns)
    {
        columns.set("STEPITEM_ID", checklist);
        return insertRow(db, "IT_CHECKLIST_ITEMS", columns, "ITEM_ID").toInt64();
    }

    // The statement names :AUDIT_ID but only ID and VALUE are passed, so runAs has to supply the
    // engagement. With "matching" on both ids one statement covers both cases: it updates the row
    // if there is one and inserts it otherwise.
    void answer(const QString& login, qint64 id, int value)
    {
        runAs(login,
              "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) "
              "values (:ID, :AUDIT_ID, :VALUE) matching (ITEM_ID, AUDIT_ID)",
              {{"ID", id}, {"VALUE", value}});
    }

    /// "value|note" of a question as stored.
    QString stored(qint64 id)
    {
        // Concatenation with a null gives null in SQL, hence a '-' for each empty column. A
        // missing row gives an empty string, and a second row would be appended after a blank, so
        // a duplicate fails the comparison too.
        return db
            .rows("select coalesce(ITEM_VALUE, '-') || '|' || coalesce(ITEM_NOTE, '-') from AD_IT_CHECKLIST_ITEMS "
                  "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    qint64 checklist, caption, known, plain;
};

TEST_F(ChecklistAnswersOnServer, WritesOnlyWhatTheMemberMayAndLeavesOtherColumnsAlone)
{
    // Put in place first because answer() names ITEM_VALUE only: the note shows whether the other
    // columns survive the write.
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'Seen the passport' where ITEM_ID = :ID", {{"ID", known}});
    answer("MEMBER", known, 0);
    EXPECT_EQ(stored(known), "0|Seen the passport");

    // A reader, someone outside the team and anyone after completion change nothing, and are not told so here:
    // the program compares what it wrote with what is stored.
    answer("READER", known, 1);
    answer("OUTSIDER", known, 1);
    EXPECT_EQ(stored(known), "0|Seen the passport");
    // This step comes last. MEMBER's 0 was accepted above, so completion is the only thing that
    // can stop his 1 here.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    answer("MEMBER", known, 1);
    EXPECT_EQ(stored(known), "0|Seen the passport");
}

TEST_F(ChecklistAnswersOnServer, AMissingWorkingRowIsMadeByTheFirstWrite)
{
    // Without its row the question forces the next write through the inserting branch of "update
    // or insert".
    db.execute("delete from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :ID", {{"ID", plain}});
    runAs("MEMBER",
          "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
          "values (:ID, :AUDIT_ID, 'Agreed in writing') matching (ITEM_ID, AUDIT_ID)",
          {{"ID", plain}});
    // The new row keeps a null value, shown as '-', although the write named only the note, and
    // its mark reads as not set.
    EXPECT_EQ(stored(plain), "-|Agreed in writing");
    EXPECT_EQ(mark("COMPLETED", plain), "0|none|0");
}

TEST_F(ChecklistAnswersOnServer, MarksTakeTheirWriterAndTimeAndLoseThemWhenCleared)
{
    // For COMPLETED this fills COMPLETED, COMPLETED_ON and COMPLETED_BY. The last two are sent as
    // null, so a date or an employee found afterwards was put there by the server. Column names
    // cannot be parameters, which is why they are joined into the text.
    const auto write = [&](const QString& login, const QString& column, int flag) {
        runAs(login,
              "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, " + column + ", " + column +
                  "_ON, " + column + "_BY) values (:ID, :AUDIT_ID, :FLAG, null, null) matching (ITEM_ID, AUDIT_ID)",
              {{"ID", known}, {"FLAG", flag}});
    };
    write("MEMBER", "COMPLETED", 1);
    EXPECT_EQ(mark("COMPLETED", known), QString("1|date|%1").arg(member));
    write("MEMBER", "COMPLETED", 0);
    EXPECT_EQ(mark("COMPLETED", known), "0|none|0");

    // The partner's mark fills the reviewer's date and employee, not its flag.
    write("PARTNER", "CHECKED_BY_PARTNER", 1);
    EXPECT_EQ(mark("CHECKED_BY_PARTNER", known), QString("1|date|%1").arg(partner));
    EXPECT_EQ(mark("CHECKED", known), QString("0|date|%1").arg(partner));

    // Someone who is not the manager does not set the manager's mark.
    EXPECT_THAT(errorOf([&] { write("MEMBER", "CHECKED_BY_MANAGER", 1); }), HasSubstr("NoPermissions"));
    // The refused write left nothing behind, so the manager's own mark below starts from an empty
    // one.
    EXPECT_EQ(mark("CHECKED_BY_MANAGER", known), "0|none|0");
    write("MANAGER", "CHECKED_BY_MANAGER", 1);
    EXPECT_EQ(mark("CHECKED_BY_MANAGER", known), QString("1|date|%1").arg(manager));
}

TEST_F(ChecklistAnswersOnServer, TheTreeComesParentsFirstAndOnlyToTheTeam)
{
    // The note gives HAS_NOTE something to report, and the null value makes the query fall back on
    // the default answer.
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_NOTE = 'x', ITEM_VALUE = null where ITEM_ID = :ID",
               {{"ID", plain}});
    const QString sql = "select ITEM_NAME, ITEM_LEVEL, coalesce(ITEM_VALUE, ITEM_DEFAULT_VALUE), HAS_NOTE, "
                        "ACT_IS_ACTIVE from GET_USER_IT_CHECKLIST_ITEMS(:AUDIT_ID, :ITEM)";
    const Params item{{"ITEM", checklist}};
    // Each row reads name, level, answer, note flag, active flag. The order goes by level and not
    // by branch: "Fees agreed?" at level 1 comes before "Known client?" at level 2, although the
    // latter belongs to "Acceptance" above. A parent is thus known before its children arrive.
    EXPECT_EQ(rowsAs("READER", sql, item),
              (QStringList{"Root|0|-1|0|1", "Acceptance|1|-1|0|1", "Fees agreed?|1|-1|1|1", "Known client?|2|1|0|1"}));
    EXPECT_THAT(rowsAs("OUTSIDER", sql, item), testing::IsEmpty());

    const QString access = "select ACTUAL_ACCESS_LEVEL, CAN_SAVE from VIEW_USER_CHECKLIST_DETAILS "
                           "where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM";
    EXPECT_EQ(rowsAs("READER", access, item), QStringList{"2|0"});
    EXPECT_EQ(rowsAs("MEMBER", access, item), QStringList{"3|1"});
    EXPECT_EQ(rowsAs("READER",
                     "select ITEM_NOTE from VIEW_USER_IT_CHECKLIST_ITEMS where ITEM_ID = :ID "
                     "and AUDIT_ID = :AUDIT_ID",
                     {{"ID", plain}}),
              QStringList{"x"});
}

TEST_F(ChecklistAnswersOnServer, AReferenceIsListedOnceAndOnlyThoseWhoMayChangeTheCopyAddIt)
{
    // Takes the lowest id among the papers other than A1, so the choice is repeatable, and "rows
    // 1" limits the result to a single value.
    const qint64 other = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF <> 'A1' "
                                   "order by ITEM_ID rows 1")
                             .toInt64();
    const QString add = "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:ID, :AUDIT_ID, :TO, 'ciaBoth')";
    // The same reference is added twice and then one to the checklist itself. The list below has
    // numbers 0 and 1, so the repeated call neither added a row nor used up a number.
    runAs("MEMBER", add, {{"ID", known}, {"TO", other}});
    runAs("MEMBER", add, {{"ID", known}, {"TO", other}});
    runAs("MEMBER", add, {{"ID", known}, {"TO", checklist}});
    const QString refs = "select ITEM_NO, ITEM_ACTIVATED_ON, ITEM_READONLY, STEPITEM_ID from "
                         "VIEW_USER_IT_CHECKLIST_REFS_NC where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID order by ITEM_NO";
    EXPECT_EQ(rowsAs("READER", refs, {{"ID", known}}),
              (QStringList{QString("0|ciaBoth|0|%1").arg(other), QString("1|ciaBoth|0|%1").arg(checklist)}));

    EXPECT_THAT(errorOf([&] { runAs("READER", add, {{"ID", plain}, {"TO", other}}); }), testing::Ne("no error"));
    EXPECT_THAT(errorOf([&] {
                    runAs("MEMBER", "execute procedure REMOVE_AS_IT_CHECKLIST_REF(:ID, :AUDIT_ID, :TO)",
                          {{"ID", known}, {"TO", other}});
                }),
                "no error");
    // The remaining reference still has number 1: removing the first does not renumber the rest.
    EXPECT_EQ(rowsAs("READER", refs, {{"ID", known}}), QStringList{QString("1|ciaBoth|0|%1").arg(checklist)});
}

TEST_F(ChecklistAnswersOnServer, AQuestionKeepsTheFolderItWasGiven)
{
    const QString sql = "select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:ID, :AUDIT_ID)";
    const QStringList first = rowsAs("MEMBER", sql, {{"ID", known}});
    // Has to stop the test when no row came back, because first.front() is read below.
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(rowsAs("MEMBER", sql, {{"ID", known}}), first);
    EXPECT_EQ(db.scalar("select OBJECT_TYPE from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :F",
                        {{"F", first.front().toLongLong()}})
                  .toString(),
              "ChecklistQuestion");
    // Uses the other question, for which this test has not asked a folder before, so the reader's
    // call cannot just return one made for the member.
    EXPECT_THAT(errorOf([&] { rowsAs("READER", sql, {{"ID", plain}}); }), testing::Ne("no error"));
}

} // namespace
} // namespace quenley::test
