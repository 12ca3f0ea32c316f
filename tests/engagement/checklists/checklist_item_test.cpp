/*
 * Checks how answers, notes, marks and references given to a checklist through its data model
 * reach the database, and what the model holds when a write is refused. The fixture builds one
 * engagement whose team members differ in their rights; each test restarts the services under the
 * login it needs, finds questions by ID and writes through them. What reached the database is read
 * back with stored(), which joins value, note and folder by bars: -1 stands for no answer and -
 * for an empty part. Colleagues and the leader work over connections of their own, so their
 * changes must be committed before the member's session can meet them.
 */
#include "core/modules/template_data.h"
#include "engagement/checklists/checklist_fixture.h"
#include "engagement/checklists/checklists.h"
#include "platform/data/errors.h"

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// The sample checklist (checklist_fixture.h) on the server, with conclusions. The team has a leader, two members
/// with full access, a reader and a partner, each with an ordinary login.
class ChecklistItemOnServer : public ChecklistFixture
{
protected:
    ChecklistItemOnServer() : ChecklistFixture(TestServices::Server)
    {
        // Colleague, reader and partner share these login rights; what sets them apart is the
        // access level given below and, for the partner, the role in the engagement.
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        member = services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
        colleague = services.addUser("COLLEAGUE", auditor);
        reader = services.addUser("READER", auditor);
        partner = services.addUser("PARTNER", auditor);
        addConclusions();
        // The UIDs by which templates name the checklist and its question "Fees agreed?".
        db.execute("update AUDIT_STEP_ITEMS set ITEM_UID = 12 where ITEM_ID = :I", {{"I", checklistID}});
        db.execute("update IT_CHECKLIST_ITEMS set ITEM_UID = 34 where ITEM_ID = :I", {{"I", fees}});
        // Needs the user IDs from above, and gives the auditID that the team and access rows below
        // refer to.
        makeEngagement({{"AUDIT_TEAM_LEADER", leader}, {"AUDIT_PARTNER", partner}});
        // The leader is named through makeEngagement and gets no row here. EDIT_METHOD is 1 for
        // the member alone and 0 for the other three.
        for (qint64 employee : {member, colleague, reader, partner})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :E, :EDIT)",
                       {{"AUDIT_ID", auditID}, {"E", employee}, {"EDIT", int(employee == member)}});
        Connection asLeader(db.options("LEADER"));
        // The level is set on the whole step, so it covers the checklist and the letter A2 alike.
        // Level 3 goes with SAVE 1 and shows as aalFull in the tests; the reader's level 2 goes
        // with SAVE 0 and shows as aalRead.
        for (auto [employee, level] : {std::pair{member, 3}, {colleague, 3}, {reader, 2}, {partner, 3}})
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :E, :LEVEL, :SAVE, 1)"),
                {{"ID", methodID}, {"AUDIT_ID", auditID}, {"E", employee}, {"LEVEL", level}, {"SAVE", int(level > 2)}});
        asLeader.defaultTransaction().commit();
    }

    // The IDs addUser returned, used as employee IDs in the team and access rows.
    qint64 leader, member, colleague, reader, partner;
};

TEST_F(ChecklistItemOnServer, LoadsTheTreeAndStoresAnswersAsTheyAreGiven)
{
    services.restart("MEMBER");
    TAuditDataItemChecklist& item = checklist();
    ASSERT_TRUE(item.RootItem());
    EXPECT_EQ(item.RootItem()->Count(), 2);
    EXPECT_EQ(item.AccessLevel(), aalFull);
    EXPECT_EQ(find(fees).ReferenceCount(), 1);
    EXPECT_EQ(find(fees).Reference(0).Shif(), "A2");
    EXPECT_EQ(find(fees).RefItems().ItemsState(), risNoRefs) << "the reference is switched on by No";
    EXPECT_EQ(item.Score(), 0);
    EXPECT_EQ(item.Conclusion(), "Low (0)");

    // Yes to this question brings 5 and No to the fees question brings its weight of 2, which
    // makes the 7 expected below.
    find(known).SetValue(itsYes);
    find(fees).SetValue(itsNo);
    find(fees).SetNote("Fees wait for the board");
    // Enabled by the Yes given to its parent question just before.
    EXPECT_TRUE(find(why).Enabled());
    EXPECT_EQ(find(fees).RefItems().ItemsState(), risHasRefs);
    EXPECT_EQ(item.Score(), 7);
    // The number in brackets is not the score: 7 gives High (5), while 0 gives Low (0).
    EXPECT_EQ(item.Conclusion(), "High (5)");
    EXPECT_EQ(stored(known), "1|-|-");
    EXPECT_EQ(stored(fees), "0|Fees wait for the board|-");

    // Drops the loaded tree, so that checklist() and find() below read from the database again.
    item.Unload();
    EXPECT_EQ(checklist().Score(), 7);
    // Loading the tree tells only that there is a note; its text is fetched on demand. This check
    // has to come before the call of Note(), which fetches it.
    EXPECT_FALSE(find(fees).NoteLoaded());
    EXPECT_TRUE(find(fees).HasNote);
    EXPECT_EQ(find(fees).Note(), "Fees wait for the board");
}

TEST_F(ChecklistItemOnServer, AReaderIsRefusedAndSeesWhatIsStoredAgain)
{
    // Written before the restart, so that the reader's session loads this answer (0 is No) and
    // note as the state to fall back to.
    db.execute("update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0, ITEM_NOTE = 'Stored' where ITEM_ID = :ID",
               {{"ID", fees}});
    services.restart("READER");
    EXPECT_EQ(checklist().AccessLevel(), aalRead);
    TAuditDataItemChecklistItems& question = find(fees);
    EXPECT_THAT(errorOf([&] { question.SetValue(itsYes); }), HasSubstr("was not stored"));
    // The refused Yes must not stay in memory: the element shows the stored No again.
    EXPECT_EQ(question.Value, itsNo);
    EXPECT_THAT(errorOf([&] { question.SetNote("Mine"); }), HasSubstr("was not stored"));
    EXPECT_EQ(question.Note(), "Stored");
    EXPECT_EQ(stored(fees), "0|Stored|-");
    // A refused write leaves no pending edit behind that a later save would try again.
    EXPECT_FALSE(checklist().GetChanged());

    // A locked engagement refuses before anything is written, and the answer is as before.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :ID", {{"ID", auditID}});
    // The member has full access, so the refusal now comes from the finished engagement and not
    // from his rights.
    services.restart("MEMBER");
    EXPECT_THAT(errorOf([&] { find(fees).SetValue(itsYes); }), HasSubstr("completed"));
    EXPECT_EQ(find(fees).Value, itsNo);
}

// A question that is no longer there for the member, taken out of the paper by a colleague or in a paper he has lost
// since he opened it, is told as gone whatever he writes of it or attaches to it, and nothing is stored.
TEST_F(ChecklistItemOnServer, AWriteToAQuestionNoLongerThereIsToldAsGone)
{
    const std::string gone = "The record has been deleted by another user, or is no longer available to you.";
    for (const char* what : {"taken out", "paper denied"}) {
        services.restart("MEMBER");
        TAuditDataItemChecklist& item = checklist();
        // The deletion of the first pass stays committed, so the second pass needs another
        // question. The comparison goes through std::string because two const char pointers would
        // be compared by address.
        const qint64 question = what == std::string("taken out") ? since : fees;
        // Found before the leader acts: the member goes on with an element he loaded while it was
        // still there.
        TAuditDataItemChecklistItems& element = find(question);
        Connection asLeader(db.options("LEADER"));
        if (what == std::string("taken out"))
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("delete from TM_IT_CHECKLIST_ITEMS where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID"),
                {{"ID", since}, {"AUDIT_ID", auditID}});
        else
            asLeader.defaultTransaction().execute(
                SqlText::dynamic("execute procedure SET_ACL_STEP_ITEM(:ID, :AUDIT_ID, :E, 1, 0)"),
                {{"ID", checklistID}, {"AUDIT_ID", auditID}, {"E", member}});
        asLeader.defaultTransaction().commit();
        EXPECT_EQ(errorOf([&] { element.SetValue(itsNo); }), gone) << what;
        // The answer falls back to what was loaded, none, though the stored row can no longer be
        // read for it.
        EXPECT_EQ(element.Value, itsNone) << what;
        EXPECT_EQ(errorOf([&] { element.SetNote("Mine"); }), gone) << what;
        EXPECT_EQ(errorOf([&] { element.DoComplete(true, QDateTime::currentDateTime()); }), gone) << what;
        // Asking for a folder is a write too, as it would create one for the question; FolderID
        // must stay at -1, which means no folder.
        EXPECT_EQ(errorOf([&] { element.UpdateFolderID(); }), gone) << what;
        EXPECT_EQ(element.FolderID, -1) << what;
        EXPECT_FALSE(element.Marks.Completed.Set) << what;
        EXPECT_FALSE(item.GetChanged()) << what;
    }
    EXPECT_EQ(stored(fees), "-1|-|-");
    // A question that exists without an answer would give -1|-|-. The empty string shows that none
    // of the refused writes brought the deleted question back.
    EXPECT_EQ(stored(since), "");
}

// A template of a paper that a member reads names a question of a checklist by the UIDs of both: its note reaches him
// only where he may read the checklist.
TEST_F(ChecklistItemOnServer, AQuestionsNoteReachesATemplateOnlyOfAMemberWhoMayReadTheChecklist)
{
    // Level 1 is set on the checklist alone, so the reader keeps his level 2 on the other papers
    // of the step, among them A2.
    Connection asLeader(db.options("LEADER"));
    asLeader.defaultTransaction().execute(
        SqlText::dynamic("execute procedure SET_ACL_STEP_ITEM(:ID, :AUDIT_ID, :E, 1, 0)"),
        {{"ID", checklistID}, {"AUDIT_ID", auditID}, {"E", reader}});
    asLeader.defaultTransaction().commit();
    services.restart("MEMBER");
    find(fees).SetNote("Fees wait for the board");

    // Opens a new session for the login and asks from the letter A2 for "12/34", the UIDs that the
    // constructor gave to the checklist (12) and to the question (34).
    const auto note = [&](const QString& login) -> QString {
        services.restart(login);
        TAuditDataItem& asking = paper("A", "A2");
        // Without this the "none" expected of the reader would prove little, since he might have
        // been kept out of the asking paper itself.
        EXPECT_GT(asking.AccessLevel(), aalDenied) << qPrintable(login);
        const TScriptObjectPtr object = ChecklistQuestionNotes(&asking, "12/34");
        // A null object also ends as "none", since dynamic_cast of a null pointer gives null.
        auto* texts = dynamic_cast<IAuditDataTextValueCollection*>(object.get());
        return texts ? texts->GetValue("Notes") : "none";
    };
    EXPECT_EQ(note("COLLEAGUE"), "Fees wait for the board");
    EXPECT_EQ(note("READER"), "none") << "the reader may read the letter, not the checklist";
}

TEST_F(ChecklistItemOnServer, ASaveWritesOnlyWhatChangedAndKeepsColleaguesWork)
{
    services.restart("MEMBER");
    TAuditDataItemChecklist& item = checklist();
    // From here on edits stay in memory until Save().
    item.SetCachedUpdates(true);
    // Fetching the note must not mark it as changed, or the save would write the empty text over
    // the note the colleague stores below.
    find(why).Note(); // read, not changed
    find(fees).SetValue(itsNo);
    EXPECT_TRUE(item.GetChanged());
    EXPECT_EQ(stored(fees), "-1|-|-") << "held until the save";

    // Meanwhile a colleague answers another question and attaches a file to it.
    Connection other(db.options("COLLEAGUE"));
    other.defaultTransaction().execute(
        SqlText::dynamic("update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, "
                         "ITEM_NOTE) values (:ID, :AUDIT_ID, 1, 'Colleague') matching (ITEM_ID, AUDIT_ID)"),
        {{"ID", why}, {"AUDIT_ID", auditID}});
    // Selecting from this procedure creates the folder of the question, which is why stored(known)
    // ends in "folder" below.
    other.defaultTransaction().execute(
        SqlText::dynamic("select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:ID, :AUDIT_ID)"),
        {{"ID", known}, {"AUDIT_ID", auditID}});
    // Committed before the save, so that the save meets finished changes and no locked rows.
    other.defaultTransaction().commit();

    item.Save();
    EXPECT_FALSE(item.GetChanged());
    // Each question shows one side of the rule: fees has the member's answer, why keeps the
    // colleague's although its note was read here, and known keeps the folder created meanwhile.
    EXPECT_EQ(stored(fees), "0|-|-");
    EXPECT_EQ(stored(why), "1|Colleague|-");
    EXPECT_EQ(stored(known), "-1|-|folder");
}

TEST_F(ChecklistItemOnServer, AWriteAfterANoteThatMetAColleaguesKeepsTheNoteSheStored)
{
    services.restart("MEMBER");
    checklist();
    // The colleague writes the note of a question whose note is empty, and commits only after the member's note met
    // hers; then the member answers the question.
    Connection other(db.options("COLLEAGUE"));
    // Left open on purpose: until the commit below, its uncommitted row makes the member's write
    // fail with a lock conflict.
    Transaction colleague(other);
    colleague.execute(
        SqlText::dynamic("update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                         "values (:ID, :AUDIT_ID, 'Colleague') matching (ITEM_ID, AUDIT_ID)"),
        {{"ID", fees}, {"AUDIT_ID", auditID}});
    bool met = false;
    // Caught by hand because the kind of the error is checked, not its text.
    try {
        find(fees).SetNote("Mine");
    } catch (const DatabaseError& error) {
        met = error.kind() == DatabaseError::Kind::LockConflict;
    }
    EXPECT_TRUE(met) << "the member is told of the colleague's change";
    // Neither "Mine", which was refused, nor the colleague's text, which is not committed yet.
    EXPECT_EQ(find(fees).Note(), "");
    colleague.commit();

    // This write must carry the answer alone. Sent along with it, the empty note still held in
    // memory would wipe out the one just committed.
    find(fees).SetValue(itsNo);
    EXPECT_EQ(stored(fees), "0|Colleague|-");
}

TEST_F(ChecklistItemOnServer, ASaveWithARefusedQuestionStoresNothingAndKeepsTheOtherEdits)
{
    services.restart("MEMBER");
    TAuditDataItemChecklist& item = checklist();
    item.SetCachedUpdates(true);
    find(known).SetValue(itsYes);
    find(fees).SetValue(itsNo);
    // The second question's write is skipped, as the view's trigger skips what a member may not write.
    db.admin().defaultTransaction().executeVerbatim(
        QString("create trigger TEST_SKIP for AD_IT_CHECKLIST_ITEMS before update as begin "
                "if (new.ITEM_ID = %1) then new.ITEM_VALUE = old.ITEM_VALUE; end")
            .arg(fees));
    // The trigger puts the old value back without raising an error, so the save can learn of the
    // refusal only by looking at what was stored.
    db.admin().defaultTransaction().commit();

    EXPECT_THAT(errorOf([&] { item.Save(); }), HasSubstr("was not stored"));
    // Both questions are saved in one transaction, so the refusal of the second undoes the first.
    EXPECT_EQ(stored(known), "-1|-|-") << "rolled back";
    EXPECT_EQ(find(known).Value, itsYes) << "still pending";
    EXPECT_EQ(find(fees).Value, itsNone) << "what is stored";
    EXPECT_TRUE(item.GetChanged());

    db.admin().defaultTransaction().executeVerbatim("drop trigger TEST_SKIP");
    db.admin().defaultTransaction().commit();
    // Stores only the answer still pending. The edit of the fees question was given up when it was
    // refused, so it stays unanswered even with the trigger gone.
    item.Save();
    EXPECT_EQ(stored(known), "1|-|-");
    EXPECT_EQ(stored(fees), "-1|-|-");
    EXPECT_FALSE(item.GetChanged());
}

TEST_F(ChecklistItemOnServer, MarksFollowTheRoleAndReferencesAreListedOnce)
{
    services.restart("PARTNER");
    const QDateTime now = QDateTime::currentDateTime();
    TAuditDataItemChecklistItems& question = find(known);
    question.DoCheck(true, now);
    // The partner's check sets two marks in memory but only his own columns in the database, hence
    // "0|1|" and his ID.
    EXPECT_TRUE(question.Marks.CheckedByPartner.Set);
    EXPECT_TRUE(question.Marks.Checked.Set) << "the reviewer's mark in memory";
    EXPECT_EQ(db.rows("select coalesce(CHECKED, 0) || '|' || CHECKED_BY_PARTNER || '|' || CHECKED_BY_PARTNER_BY "
                      "from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :ID",
                      {{"ID", known}}),
              QStringList({QString("0|1|%1").arg(partner)}));
    // His level on the step is 3, yet the question he has checked is down to reading for him.
    EXPECT_EQ(question.AccessPermissions(), aalRead);

    services.restart("READER");
    EXPECT_THAT(errorOf([&] { find(fees).DoComplete(true, now); }), HasSubstr("was not stored"));
    EXPECT_FALSE(find(fees).Marks.Completed.Set);

    services.restart("MEMBER");
    TAuditDataItemChecklistItems& fees_ = find(fees);
    // The letter is the reference the sample already has, so the count stays at 1.
    fees_.AddReference(letter);
    EXPECT_EQ(fees_.ReferenceCount(), 1);
    const qint64 c1 = db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = 'C1'").toInt64();
    fees_.AddReference(c1);
    fees_.AddReference(c1);
    EXPECT_EQ(fees_.ReferenceCount(), 2);
    // Reads the references back from the database, where a doubled row of C1 would show as a count
    // of 3.
    fees_.ReloadReferences();
    EXPECT_EQ(fees_.ReferenceCount(), 2);
    fees_.RemoveReference(c1);
    EXPECT_EQ(fees_.ReferenceCount(), 1);
    EXPECT_EQ(db.scalar("select count(*) from AS_IT_CHKLIST_REF_ITEMS where ITEM_ID = :ID", {{"ID", fees}}).toInt(), 1);
}

} // namespace
} // namespace quenley::test
