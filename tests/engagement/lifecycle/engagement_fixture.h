#pragma once

#include "methodology/model/method_fixture.h"
#include "support/sample/sample_staff.h"

namespace quenley::test {

/// The sample methodology with an engagement on it, and what the database holds of each engagement.
class EngagementFixture : public MethodFixture
{
protected:
    explicit EngagementFixture(TestServices::Place place = TestServices::Embedded) : MethodFixture(place) {}

    /// "TABLE=rows" for every table that holds rows of the engagement, by table name.
    QStringList rowsOf(qint64 audit)
    {
        QStringList counts;
        for (const QString& table : engagementTables()) {
            const qint64 count =
                db.scalar("select count(*) from " + table + " where AUDIT_ID = :AUDIT_ID", {{"AUDIT_ID", audit}})
                    .toInt64();
            if (count > 0)
                counts << table + "=" + QString::number(count);
        }
        return counts;
    }

    /// The engagement's attachment folder, discussion thread and firm snapshot, as "folder|thread|organisation".
    QString ownRowsOf(qint64 audit)
    {
        return db
            .rows("select F.FOLDER_ID, T.THREAD_ID, O.ORGANISATION_ID from AUDIT_AUDITS A "
                  "left join AD_ATTACHMENT_FOLDERS F on F.FOLDER_ID = A.FOLDER_ID "
                  "left join DISCUSSION_THREADS T on T.THREAD_ID = A.THREAD_ID "
                  "left join ORGANISATIONS O on O.ORGANISATION_ID = A.ORGANISATION_ID "
                  "where A.AUDIT_ID = :AUDIT_ID",
                  {{"AUDIT_ID", audit}})
            .value(0);
    }

    qint64 addSnapshot()
    {
        return insertRow(db, "ORGANISATIONS", {{"ORGANISATION_NAME", "Firm"}}, "ORGANISATION_ID").toInt64();
    }

    qint64 addClient(const QString& name)
    {
        return insertRow(db, "CRM_CONTRACTORS", {{"CONTRACTOR_NAME", name}}, "CONTRACTOR_ID").toInt64();
    }

    /// A member of the engagement's team, with the level given on one section and everything below it.
    qint64 addMember(qint64 audit, const QString& sectionCode, int level)
    {
        const qint64 member = addSampleEmployee(db, "Ann", "Member");
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :MEMBER, 0)",
                   {{"AUDIT_ID", audit}, {"MEMBER", member}});
        db.execute("update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE) "
                   "values (:STEP_ID, :AUDIT_ID, :MEMBER, :LEVEL, 1) matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID)",
                   {{"STEP_ID", section(sectionCode).ID()}, {"AUDIT_ID", audit}, {"MEMBER", member}, {"LEVEL", level}});
        return member;
    }

    /// The actual level of the member on a section.
    Value levelOn(qint64 audit, qint64 member, const QString& sectionCode)
    {
        return db.scalar("select ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS "
                         "where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :MEMBER",
                         {{"STEP_ID", section(sectionCode).ID()}, {"AUDIT_ID", audit}, {"MEMBER", member}});
    }

    /// The paper's working row with a folder of two files, of which the second is pinned. Returns the folder.
    qint64 addPaperFiles(qint64 audit, const QString& itemCode)
    {
        const qint64 folder =
            insertRow(db, "AD_ATTACHMENT_FOLDERS", {{"OBJECT_TYPE", "WorkingPaper"}}, "FOLDER_ID").toInt64();
        for (const auto& [name, pinned] : {std::pair{"notes.txt", 0}, std::pair{"letter.pdf", 1}})
            insertRow(
                db, "AD_ATTACHMENT_FILES",
                {{"FOLDER_ID", folder}, {"FILE_NAME", name}, {"FILE_DATA", QByteArray(name)}, {"FILE_PINNED", pinned}},
                "FILE_ID");
        db.execute("insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMMENT, FOLDER_ID) "
                   "values (:ITEM_ID, :AUDIT_ID, 1, 'Done', :FOLDER_ID)",
                   {{"ITEM_ID", item(itemCode).ID()}, {"AUDIT_ID", audit}, {"FOLDER_ID", folder}});
        return folder;
    }

    /// "name|pinned" of the files in the paper's folder.
    QStringList paperFiles(qint64 audit, const QString& itemCode)
    {
        return db.rows("select F.FILE_NAME, F.FILE_PINNED from AD_AUDIT_STEP_ITEMS D "
                       "join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID "
                       "where D.ITEM_ID = :ITEM_ID and D.AUDIT_ID = :AUDIT_ID order by F.FILE_ID",
                       {{"ITEM_ID", item(itemCode).ID()}, {"AUDIT_ID", audit}});
    }

private:
    QStringList engagementTables()
    {
        return db.rows("select trim(R.RDB$RELATION_NAME) from RDB$RELATIONS R "
                       "join RDB$RELATION_FIELDS F on F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                       "where F.RDB$FIELD_NAME = 'AUDIT_ID' and R.RDB$VIEW_BLR is null "
                       "and coalesce(R.RDB$SYSTEM_FLAG, 0) = 0 order by 1");
    }
};

} // namespace quenley::test
