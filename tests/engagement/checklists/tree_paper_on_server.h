#pragma once

#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gtest/gtest.h>

namespace quenley::test {

/// A paper of the sample methodology whose content is a tree of elements, in an engagement on the server whose team
/// has a leader, a member with full access who may change the engagement's methodology, a reader, a manager and a
/// partner, each with an ordinary login; an outsider has a login but is not in the team. The elements' working rows
/// are kept in `workingTable`.
class TreePaperOnServer : public testing::Test
{
protected:
    explicit TreePaperOnServer(QString workingTable) : workingTable(std::move(workingTable))
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        member = services.addUser("MEMBER", {{"Audits", aclWrite}, {"AuditMethods", aclWrite}});
        reader = services.addUser("READER", auditor);
        manager = services.addUser("MANAGER", auditor);
        partner = services.addUser("PARTNER", auditor);
        outsider = services.addUser("OUTSIDER", auditor);
    }

    /// The engagement, once the methodology's paper is built: the member gets full access, the reader reads.
    void formTeam()
    {
        auditID = addBareEngagement(
            db, methodID, {{"AUDIT_TEAM_LEADER", leader}, {"AUDIT_MANAGER", manager}, {"AUDIT_PARTNER", partner}});
        for (qint64 employee : {member, reader, manager, partner})
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:AUDIT_ID, :E, :EDIT)",
                       {{"AUDIT_ID", auditID}, {"E", employee}, {"EDIT", int(employee == member)}});
        for (auto [employee, level] : {std::pair{member, 3}, {reader, 2}, {manager, 3}, {partner, 3}})
            runAs("LEADER", "execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :E, :LEVEL, :SAVE, 1)",
                  {{"ID", methodID}, {"E", employee}, {"LEVEL", level}, {"SAVE", int(level > 2)}});
    }

    /// These run under the login, with :AUDIT_ID set.
    void runAs(const QString& login, const QString& sql, Params params = {})
    {
        Connection connection(db.options(login));
        connection.defaultTransaction().execute(SqlText::dynamic(sql), params.set("AUDIT_ID", auditID));
    }

    /// Each row as its values joined by "|", null as "-".
    QStringList rowsAs(const QString& login, const QString& sql, Params params = {})
    {
        Connection connection(db.options(login));
        QStringList rows;
        for (const Query& row :
             connection.defaultTransaction().query(SqlText::dynamic(sql), params.set("AUDIT_ID", auditID))) {
            QStringList values;
            for (int i = 0; i < int(row.columns().size()); ++i)
                values << (row.isNull(i) ? "-" : row[i].toString());
            rows << values.join('|');
        }
        return rows;
    }

    /// "flag|has date|employee" of one mark of an element as stored.
    QString mark(const QString& column, qint64 id)
    {
        return db
            .rows(QString("select coalesce(%1, 0) || '|' || iif(%1_ON is null, 'none', 'date') || '|' || "
                          "coalesce(%1_BY, 0) from %2 where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID")
                      .arg(column, workingTable),
                  {{"ID", id}, {"AUDIT_ID", auditID}})
            .join(' ');
    }

    const QString workingTable;
    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 leader, member, reader, manager, partner, outsider;
    qint64 auditID = -1;
};

} // namespace quenley::test
