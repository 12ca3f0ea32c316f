#include "methodology/model/method_fixture.h"
#include "support/sample/sample_staff.h"

namespace quenley::test {
namespace {

class DeleteAudit : public MethodFixture
{
protected:
    /// "TABLE=rows" for every table that holds rows of the engagement, in the order of the table names.
    QStringList rowsOf(qint64 audit)
    {
        QStringList counts;
        for (const QString& table : db.rows("select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R "
                                            "join RDB$RELATION_FIELDS F on F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                                            "where F.RDB$FIELD_NAME = 'AUDIT_ID' and R.RDB$VIEW_BLR is null "
                                            "and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 order by 1")) {
            const qint64 count =
                db.scalar("select count(*) from " + table + " where AUDIT_ID = :AUDIT_ID", {{"AUDIT_ID", audit}})
                    .toInt64();
            if (count > 0)
                counts << table + "=" + QString::number(count);
        }
        return counts;
    }

    QStringList ownRowsOf(qint64 audit)
    {
        return db.rows("select F.FOLDER_ID, T.THREAD_ID, O.ORGANISATION_ID from AUDIT_AUDITS A "
                       "left join AD_ATTACHMENT_FOLDERS F on F.FOLDER_ID = A.FOLDER_ID "
                       "left join DISCUSSION_THREADS T on T.THREAD_ID = A.THREAD_ID "
                       "left join ORGANISATIONS O on O.ORGANISATION_ID = A.ORGANISATION_ID "
                       "where A.AUDIT_ID = :AUDIT_ID",
                       {{"AUDIT_ID", audit}});
    }

    qint64 addSnapshot()
    {
        return insertRow(db, "ORGANISATIONS", {{"ORGANISATION_NAME", "Firm"}}, "ORGANISATION_ID").toInt64();
    }
};

TEST_F(DeleteAudit, LeavesNoRowOfTheEngagementAndKeepsTheOthers)
{
    const qint64 kept = addBareEngagement(db, methodID, {{"ORGANISATION_ID", addSnapshot()}});
    switchToEngagement({{"ORGANISATION_ID", addSnapshot()}, {"AUDIT_PREVIOUS_ID", kept}});
    const qint64 member = addSampleEmployee(db, "Ann", "Member");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :MEMBER, 0)",
               {{"AUDIT_ID", auditID}, {"MEMBER", member}});
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :AUDIT_ID",
               {{"AUDIT_ID", auditID}});
    const QStringList keptRows = rowsOf(kept);
    const QStringList keptOwn = ownRowsOf(kept);
    const QString before = rowsOf(auditID).join(' ');
    ASSERT_TRUE(before.contains("AS_ACL_STEPS=") && before.contains("AS_AUDIT_STEP_LINKS="))
        << before.toStdString();
    const QStringList own = ownRowsOf(auditID).value(0).split('|');
    ASSERT_EQ(own.size(), 3);
    ASSERT_FALSE(own.contains("<null>"));

    db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});

    EXPECT_EQ(rowsOf(auditID), QStringList());
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", auditID}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :ID", {{"ID", own[0]}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from DISCUSSION_THREADS where THREAD_ID = :ID", {{"ID", own[1]}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from ORGANISATIONS where ORGANISATION_ID = :ID", {{"ID", own[2]}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from ORGANISATIONS where DEFAULT_RECORD = 1"), 1);
    EXPECT_EQ(rowsOf(kept), keptRows);
    EXPECT_EQ(ownRowsOf(kept), keptOwn);
}

TEST_F(DeleteAudit, KeepsASnapshotThatAnotherEngagementShares)
{
    const qint64 snapshot = addSnapshot();
    const qint64 other = addBareEngagement(db, methodID, {{"ORGANISATION_ID", snapshot}});
    switchToEngagement({{"ORGANISATION_ID", snapshot}});

    db.execute("execute procedure DELETE_AUDIT(:AUDIT_ID)", {{"AUDIT_ID", auditID}});

    EXPECT_EQ(db.scalar("select ORGANISATION_ID from AUDIT_AUDITS where AUDIT_ID = :ID", {{"ID", other}}), snapshot);
}

} // namespace
} // namespace quenley::test
