/*
 * Runs the DELETE_AUDIT procedure directly on the database and compares what is stored before and
 * after. Rows carrying the engagement's id are counted table by table; the folder, thread and firm
 * snapshot that it points to are looked up by their own ids, noted while its row still exists.
 */
#include "engagement_fixture.h"

namespace quenley::test {
namespace {

using DeleteAudit = EngagementFixture;

TEST_F(DeleteAudit, LeavesNoRowOfTheEngagementAndKeepsTheOthers)
{
    const qint64 kept = addBareEngagement(db, methodID, {{"ORGANISATION_ID", addSnapshot()}});
    // The engagement to be deleted names the kept one as its previous, so the deletion meets a
    // link between them.
    switchToEngagement({{"ORGANISATION_ID", addSnapshot()}, {"AUDIT_PREVIOUS_ID", kept}});
    addMember(auditID, "B", 2);
    const qint64 paperFolder = addPaperFiles(auditID, "B11");
    const QStringList keptRows = rowsOf(kept);
    const QString keptOwn = ownRowsOf(kept);
    const QString before = rowsOf(auditID).join(' ');
    // Makes sure that there is something to delete, or the empty list expected at the end would
    // prove little.
    ASSERT_TRUE(before.contains("AS_ACL_STEPS=") && before.contains("AS_AUDIT_STEP_LINKS=")) << before.toStdString();
    // A missing folder, thread or snapshot would read "<null>" here, and the counts of 0 below
    // would then say nothing.
    const QStringList own = ownRowsOf(auditID).split('|');
    ASSERT_EQ(own.size(), 3);
    ASSERT_FALSE(own.contains("<null>"));

    // A locked engagement is read only, for the administrator too, until it is unlocked.
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :AUDIT_ID",
               {{"AUDIT_ID", auditID}});
    EXPECT_THAT(errorOf([&] {
                    db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});
                }),
                testing::HasSubstr("ERRAUDITISCOMPLETED"));
    EXPECT_EQ(rowsOf(auditID).join(' '), before);
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :AUDIT_ID", {{"AUDIT_ID", auditID}});

    db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});

    EXPECT_EQ(rowsOf(auditID), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :ID", {{"ID", own[0]}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from DISCUSSION_THREADS where THREAD_ID = :ID", {{"ID", own[1]}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from ORGANISATIONS where ORGANISATION_ID = :ID", {{"ID", own[2]}}), 0);
    // Deleting the snapshot must spare the default firm's record in the same table.
    EXPECT_EQ(db.scalar("select count(*) from ORGANISATIONS where DEFAULT_RECORD = 1"), 1);
    // The paper's folder was reached through its working row, so its id had to be kept from the
    // set-up.
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :ID", {{"ID", paperFolder}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FILES where FOLDER_ID = :ID", {{"ID", paperFolder}}), 0);
    EXPECT_EQ(rowsOf(kept), keptRows);
    EXPECT_EQ(ownRowsOf(kept), keptOwn);
}

TEST_F(DeleteAudit, KeepsASnapshotThatAnotherEngagementShares)
{
    const qint64 snapshot = addSnapshot();
    const qint64 other = addBareEngagement(db, methodID, {{"ORGANISATION_ID", snapshot}});
    switchToEngagement({{"ORGANISATION_ID", snapshot}});

    db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});

    // The other engagement still points to the shared snapshot.
    EXPECT_EQ(db.scalar("select ORGANISATION_ID from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", other}}), snapshot);
}

} // namespace
} // namespace quenley::test
