/*
 * Drives the in-memory program tree and the database from both sides: a test builds an engagement,
 * reaches a procedure with find(), changes it through its methods and reads the row back with
 * stored() or a select of its own. Direct SQL through db plays the part of a colleague or of a
 * changed setting, and loaded objects do not see it until UnloadCurrent(), UpdateData() or a
 * service restart. In the strings from stored(), "-" is a missing note or folder, and an empty
 * string means that the procedure has no row at all. The last two tests log in as team members
 * with limited rights, to show what memory and tables hold after a refused or failed write.
 */
#include "engagement/checklists/program_fixture.h"
#include "engagement/model/access_rules.h"

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class ProgramItem : public ProgramFixture
{
};

TEST_F(ProgramItem, LoadsTheTreeWithItsNumberingObjectivesAndReferences)
{
    makeEngagement();
    TAuditDataItemProgram& item = program();
    ASSERT_TRUE(item.RootItem());
    TAuditDataItemProgramItems& top = *item.RootItem();
    EXPECT_TRUE(top.InfoCaption) << "the root is always a caption";
    ASSERT_EQ(top.Count(), 3);
    EXPECT_EQ(top.Caption(), "Root");
    // The number comes from the position in the tree: index 0 under the root gives "1.", its first
    // child "1.1.". The procedure's own code, here "T1", stands between number and name.
    EXPECT_EQ(top.GetItem(0).Caption(), "1. Counts");
    EXPECT_EQ(top.GetItem(0).GetItem(0).Caption(), "1.1. T1 Count the till");
    // Index 2 gives "3.": the step before it is switched off by the rules but still takes up a
    // number.
    EXPECT_EQ(top.GetItem(2).Caption(), "3. Confirm balances");
    // An empty bullet is a dash.
    EXPECT_EQ(find(belowOld).Caption(), "- Below the old step");

    // The root lists every objective of the program, a procedure its own, both in the objectives' order.
    EXPECT_THAT(item.TargetLines(top), ElementsAre("- Existence", "- Completeness", "- Cut-off"));
    EXPECT_THAT(item.TargetLines(find(till)), ElementsAre("- Existence", "- Cut-off"));
    EXPECT_THAT(item.TargetLines(find(confirm)), testing::IsEmpty());

    ASSERT_EQ(find(confirm).ReferenceCount(), 1);
    EXPECT_EQ(find(confirm).Reference(0).Shif(), "B12");
    // Reading captions, objectives and references must not mark the program as changed, or a mere
    // look at it would lead to a write.
    EXPECT_FALSE(item.GetChanged());
}

TEST_F(ProgramItem, TheRulesAndTheActiveFlagDecideWhatIsEffective)
{
    makeEngagement();
    // No unload is needed here: the procedures are first loaded by the find() below, after this
    // update.
    db.execute("update AS_IT_PROGRAM_ITEMS set ITEM_ACTIVE = 0 where ITEM_ID = :ID", {{"ID", confirm}});
    EXPECT_FALSE(find(old).IsActive) << "switched off by the rules";
    EXPECT_TRUE(find(old).Enabled()) << "a procedure has no answer to switch it off";
    // IsActive speaks for the procedure alone and does not inherit from its parent. Code that
    // needs the effective state has to look at the ancestors as well.
    EXPECT_TRUE(find(belowOld).IsActive) << "its own rules are not those of the procedure above";
    EXPECT_FALSE(find(confirm).IsActive);
    EXPECT_TRUE(find(till).IsActive);

    // With the rules set aside, only the active flag counts.
    db.execute("update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES) values (:ID, 1) "
               "matching (AUDIT_ID)",
               {{"ID", auditID}});
    // The option was written behind the loaded objects, so they must be dropped before the next
    // find() can show its effect.
    audits().UnloadCurrent();
    EXPECT_TRUE(find(old).IsActive);
    EXPECT_FALSE(find(confirm).IsActive);
}

TEST_F(ProgramItem, ANoteIsStoredAtOnceAndOnlyWhenItChanged)
{
    makeEngagement();
    find(till).SetNote("Counted at noon");
    EXPECT_EQ(stored(till), "Counted at noon|-");

    // A colleague changes it meanwhile; the same text again writes nothing over it.
    db.execute("update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = 'Recounted' where ITEM_ID = :ID", {{"ID", till}});
    // SetNote compares with the text held in memory, not with the stored one. Memory still says
    // "Counted at noon", so nothing is sent and "Recounted" survives.
    find(till).SetNote("Counted at noon");
    EXPECT_EQ(stored(till), "Recounted|-");

    // A save writes only what changed: an unread note and an untouched procedure are left as stored.
    find(confirm).SetNote("Letters sent");
    program().Save();
    EXPECT_EQ(stored(till), "Recounted|-");
    // An empty string, not "-|-": saving must not create a row for a procedure nobody touched.
    EXPECT_EQ(stored(counts), "");

    audits().UnloadCurrent();
    // HasNote is checked before Note() is called, so it has to be right without the text having
    // been asked for.
    EXPECT_TRUE(find(confirm).HasNote);
    EXPECT_EQ(find(confirm).Note(), "Letters sent");
    EXPECT_FALSE(find(counts).HasNote);
}

TEST_F(ProgramItem, NotesWaitForTheSaveWhileUpdatesAreCached)
{
    makeEngagement();
    // Must come before SetNote, which otherwise writes at once.
    program().SetCachedUpdates(true);
    find(till).SetNote("Held back");
    EXPECT_EQ(stored(till), "");
    EXPECT_TRUE(program().GetChanged());
    program().Save();
    EXPECT_EQ(stored(till), "Held back|-");
    EXPECT_FALSE(program().GetChanged());
}

TEST_F(ProgramItem, ASavedFolderIsNeverTakenAway)
{
    makeEngagement();
    // Asking for the folder stores it at once, in a row that has no note yet. The later note goes
    // into that same row and must carry the folder along or leave it alone.
    EXPECT_GE(find(till).UpdateFolderID(), 0);
    EXPECT_EQ(stored(till), "-|folder");
    find(till).SetNote("With a file");
    program().Save();
    EXPECT_EQ(stored(till), "With a file|folder");
}

TEST_F(ProgramItem, MarksFollowTheRoleInTheTeam)
{
    const qint64 me = CurrentEmployeeID();
    // Midnight, so that the comparisons further down work with whole days and exact values.
    const QDateTime today = QDateTime(QDate::currentDate(), QTime());
    // Gives CHECKED, CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_PARTNER and COMPLETED in this
    // order. The employee needs coalesce because in SQL one null would make the whole
    // concatenation null.
    const auto marks = [&](qint64 id) {
        return db
            .rows("select CHECKED || '|' || coalesce(CHECKED_BY, 0) || '|' || CHECKED_BY_MANAGER || '|' || "
                  "CHECKED_BY_PARTNER || '|' || COMPLETED from AD_IT_PROGRAM_ITEMS "
                  "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}, {"AUDIT_ID", auditID}})
            .join(' ');
    };

    makeEngagement({{"AUDIT_PARTNER", me}});
    find(till).DoCheck(true, today);
    // Read as: reviewer's flag 0, reviewer me, manager 0, partner 1, completed 0. Table and memory
    // differ on purpose here, since the reviewer's flag stays 0 in the row while Marks.Checked is
    // set.
    EXPECT_EQ(marks(till), QString("0|%1|0|1|0").arg(me)) << "the partner sets his own mark";
    EXPECT_TRUE(find(till).Marks.Checked.Set) << "and, in memory, the reviewer's";
    EXPECT_TRUE(find(till).Marks.CheckedByPartner.Set);

    find(confirm).DoComplete(true, today);
    // DoComplete sets a state and does not toggle it: the second call with true leaves the mark at
    // 1, and completing leaves the reviewer's fields at 0.
    find(confirm).DoComplete(true, today);
    EXPECT_EQ(marks(confirm), "0|0|0|0|1");
    find(confirm).DoComplete(false, today);
    EXPECT_EQ(marks(confirm), "0|0|0|0|0");

    db.execute("update AUDIT_AUDITS set AUDIT_PARTNER = null, AUDIT_MANAGER = :ME where AUDIT_ID = :ID",
               {{"ME", me}, {"ID", auditID}});
    // The role is taken from the engagement's data, so the new manager counts only after a reload.
    // The check then goes to a procedure that has no marks yet.
    audits().UnloadCurrent();
    find(counts).DoCheck(true, today);
    EXPECT_EQ(marks(counts), QString("0|%1|1|0|0").arg(me)) << "the manager sets the manager's mark";

    db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = null where AUDIT_ID = :ID", {{"ID", auditID}});
    audits().UnloadCurrent();
    find(confirm).DoCheck(true, today);
    EXPECT_EQ(marks(confirm), QString("1|%1|0|0|0").arg(me)) << "anyone else the reviewer's";

    // Checked again on the same day by the same reviewer, the mark is not written again; on another day it is.
    const auto checkedOn = [&] {
        return db
            .scalar("select CHECKED_ON from AD_IT_PROGRAM_ITEMS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                    {{"ID", confirm}, {"AUDIT_ID", auditID}})
            .toDateTime();
    };
    // The stored date is moved back behind the loaded object, which still remembers today. If
    // DoCheck(true, today) wrote, the column would return to today; that it stays three days back
    // proves that no write took place.
    const QDateTime moved = today.addDays(-3);
    db.execute("update AD_IT_PROGRAM_ITEMS set CHECKED_ON = :ON where ITEM_ID = :ID", {{"ON", moved}, {"ID", confirm}});
    find(confirm).DoCheck(true, today);
    EXPECT_EQ(checkedOn(), moved);
    find(confirm).DoCheck(true, today.addDays(1));
    EXPECT_EQ(checkedOn(), today.addDays(1));
}

TEST_F(ProgramItem, AReferenceIsAddedOnceAndRemovedWithEveryEntry)
{
    makeEngagement();
    const qint64 letter = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'A2'").toInt64();
    find(till).AddReference(letter);
    find(till).AddReference(letter);
    ASSERT_EQ(find(till).ReferenceCount(), 1);
    EXPECT_EQ(find(till).Reference(0).Shif(), "A2");
    find(till).RemoveReference(letter);
    EXPECT_EQ(find(till).ReferenceCount(), 0);
    // Reads the list again from the database, to show that the removal was stored and did not just
    // empty the list in memory.
    find(till).ReloadReferences();
    EXPECT_EQ(find(till).ReferenceCount(), 0);
}

TEST_F(ProgramItem, ACompletedEngagementRefusesEveryWrite)
{
    makeEngagement();
    // Taken before the engagement is finished and used afterwards, so the tree must stay loaded in
    // between. That is why UpdateData() is called below instead of UnloadCurrent().
    TAuditDataItemProgramItems& procedure = find(till);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    engagement().UpdateData();
    EXPECT_THAT(errorOf([&] { procedure.SetNote("Too late"); }), HasSubstr("completed"));
    // A refused write must not leave its text behind in memory, where it would look like a stored
    // note.
    EXPECT_EQ(procedure.Note(), "") << "what is stored is shown again";
    EXPECT_THAT(errorOf([&] { procedure.DoComplete(true, QDateTime::currentDateTime()); }), HasSubstr("completed"));
    EXPECT_FALSE(procedure.Marks.Completed.Set);
    EXPECT_EQ(stored(till), "");
}

/// On the server: a member who may only read the program, and one with full access.
class ProgramItemOnServer : public ProgramFixture
{
protected:
    ProgramItemOnServer() : ProgramFixture(TestServices::Server)
    {
        makeEngagement();
        // Both logins get the same general right on audits, so that any difference between them
        // comes from the access to this one program. The save right follows from the level: 2 - 2
        // = 0 for READER, 3 - 2 = 1 for MEMBER.
        for (auto [login, level] : {std::pair{"READER", 2}, {"MEMBER", 3}}) {
            const qint64 employee = services.addUser(login, {{"Audits", aclWrite}});
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:ID, :E, 0)",
                       {{"ID", auditID}, {"E", employee}});
            db.execute("execute procedure SET_ACL_STEP(:STEP, :ID, :E, :LEVEL, :SAVE, 1)",
                       {{"STEP", methodID}, {"ID", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", level - 2}});
        }
    }
};

TEST_F(ProgramItemOnServer, ARefusedNoteShowsWhatIsStored)
{
    db.execute("insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) values (:ID, :AUDIT_ID, 'Stored')",
               {{"ID", till}, {"AUDIT_ID", auditID}});
    // The row above is inserted before the login changes, so READER's first load already finds
    // "Stored".
    services.restart("READER");
    EXPECT_EQ(program().AccessLevel(), aalRead);
    EXPECT_EQ(find(till).AccessPermissions(), aalRead) << "a procedure's access is its program's";
    ASSERT_EQ(find(confirm).ReferenceCount(), 1);
    EXPECT_FALSE(find(confirm).Reference(0).ACL().CanSave) << "a reference keeps the stored save right";
    EXPECT_THAT(errorOf([&] { find(till).SetNote("Mine"); }), HasSubstr("NoPermissions"));
    EXPECT_EQ(find(till).Note(), "Stored");
    EXPECT_EQ(stored(till), "Stored|-");
}

TEST_F(ProgramItemOnServer, ASaveThatFailsPartWayStoresNothing)
{
    services.restart("MEMBER");
    // With cached updates both notes reach the database in one Save(), which makes a failure
    // between two writes possible.
    program().SetCachedUpdates(true);
    find(counts).SetNote("First");
    find(confirm).SetNote("Second");
    // The methodology's copy loses the second procedure meanwhile, so that its write fails after the first.
    db.execute("delete from AS_IT_PROGRAM_ITEMS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
               {{"ID", confirm}, {"AUDIT_ID", auditID}});
    EXPECT_EQ(errorOf([&] { program().Save(); }),
              "The record has been deleted by another user, or is no longer available to you.");
    EXPECT_EQ(stored(counts), "") << "the first write went back with the rest";
    // The changed state may be cleared only after the whole save has succeeded; clearing it per
    // procedure would lose "First" here.
    EXPECT_TRUE(program().GetChanged()) << "and waits for the next save";
}

} // namespace
} // namespace quenley::test
