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
