#include "support/error_text.h"
#include "support/sample/sample_methodology.h"
#include "support/sample/sample_rows.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// An engagement on the server led by LEADER, with OKAFOR its manager and HARLOW its partner, both with full access;
/// NAIR, an assistant with full access; REVIEWER, a controller who is neither; READER, who may only read; and
/// OUTSIDER, who is not on the team. Every one has an ordinary login.
///
/// Its papers as the tests find them: the checklist A1 is checked by REVIEWER and HARLOW; NAIR has completed the
/// checklist C1; the letter A2 has no working row yet. The questions of both checklists and the procedures of the
/// cash program B11 have their working rows; OKAFOR has marked one question of C1, and checked and marked one
/// procedure.
class SignOffOnServer : public testing::Test
{
protected:
    SignOffOnServer()
    {
        const std::map<QString, TACLType> auditor{{"Audits", aclWrite}, {"AuditEdit", aclWrite}};
        leader =
            services.addUser("LEADER", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}, {"AuditMethods", aclWrite}});
        for (auto [login, id] : {std::pair{"NAIR", &nair},
                                 {"HARLOW", &harlow},
                                 {"OKAFOR", &okafor},
                                 {"REVIEWER", &reviewer},
                                 {"READER", &reader},
                                 {"OUTSIDER", &outsider}})
            *id = services.addUser(login, auditor);

        a1 = paperOfMethod("A1");
        c1 = paperOfMethod("C1");
        b11 = paperOfMethod("B11");
        a1Question = element("IT_CHECKLIST_ITEMS", a1, {{"ITEM_NAME", "Known client?"}});
        c1Question = element("IT_CHECKLIST_ITEMS", c1, {{"ITEM_NAME", "Subsequent events reviewed?"}});
        c1Marked = element("IT_CHECKLIST_ITEMS", c1, {{"ITEM_NAME", "Representations signed?"}, {"ITEM_NO", 1}});
        db.execute("delete from IT_PROGRAM_ITEMS where STEPITEM_ID = :P", {{"P", b11}});
        step = element("IT_PROGRAM_ITEMS", b11, {{"ITEM_NAME", "Count the till"}});
        stepMarked = element("IT_PROGRAM_ITEMS", b11, {{"ITEM_NAME", "Confirm balances"}, {"ITEM_NO", 1}});

        auditID = addBareEngagement(
            db, methodID, {{"AUDIT_TEAM_LEADER", leader}, {"AUDIT_MANAGER", okafor}, {"AUDIT_PARTNER", harlow}});
        for (auto [employee, level] : {std::pair{nair, 3}, {harlow, 3}, {okafor, 3}, {reviewer, 4}, {reader, 2}}) {
            db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:AUDIT_ID, :E)",
                       {{"AUDIT_ID", auditID}, {"E", employee}});
            as("LEADER", "execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :E, :LEVEL, 1, 1)",
               {{"ID", methodID}, {"E", employee}, {"LEVEL", level}});
        }
        sectionB =
            db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B'", {{"A", auditID}})
                .toInt64();
        a2 = paper("A2");

        // The state that the work has reached, written as the administrator straight into the tables.
        for (qint64 id : {a1Question, c1Question, c1Marked})
            db.execute("update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE) "
                       "values (:ID, :A, 1, 'As agreed') matching (ITEM_ID, AUDIT_ID)",
                       {{"ID", id}, {"A", auditID}});
        for (qint64 id : {step, stepMarked})
            db.execute("update or insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
                       "values (:ID, :A, 'Counted') matching (ITEM_ID, AUDIT_ID)",
                       {{"ID", id}, {"A", auditID}});
        mark("AD_AUDIT_STEP_ITEMS", a1, "CHECKED", reviewer);
        mark("AD_AUDIT_STEP_ITEMS", a1, "CHECKED_BY_PARTNER", harlow);
        mark("AD_AUDIT_STEP_ITEMS", c1, "COMPLETED", nair);
        mark("AD_IT_CHECKLIST_ITEMS", c1Marked, "CHECKED_BY_MANAGER", okafor);
        mark("AD_IT_PROGRAM_ITEMS", stepMarked, "CHECKED", okafor);
        mark("AD_IT_PROGRAM_ITEMS", stepMarked, "CHECKED_BY_MANAGER", okafor);
    }

    qint64 paperOfMethod(const char* code)
    {
        return db.scalar("select ITEM_ID from AUDIT_STEP_ITEMS where ITEM_SHIF = :CODE", {{"CODE", code}}).toInt64();
    }

    qint64 paper(const char* code)
    {
        return db
            .scalar("select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_SHIF = :CODE",
                    {{"A", auditID}, {"CODE", code}})
            .toInt64();
    }

    qint64 element(const QString& table, qint64 paperID, Record columns)
    {
        columns.set("STEPITEM_ID", paperID);
        return insertRow(db, table, columns, "ITEM_ID").toInt64();
    }

    void mark(const QString& table, qint64 id, const QString& column, qint64 employee)
    {
        db.execute(QString("update or insert into %1 (ITEM_ID, AUDIT_ID, %2, %2_ON, %2_BY) "
                           "values (:ID, :A, 1, '2025-01-15 10:00', :E) matching (ITEM_ID, AUDIT_ID)")
                       .arg(table, column),
                   {{"ID", id}, {"A", auditID}, {"E", employee}});
    }

    /// Runs under the login, with :AUDIT_ID and the employees' keys by their logins set; "no error" or the message.
    std::string as(const QString& login, const QString& sql, Params params = {})
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), withNames(std::move(params)));
        });
    }

    QStringList rowsAs(const QString& login, const QString& sql, Params params = {})
    {
        Connection connection(db.options(login));
        QStringList rows;
        for (const Query& row :
             connection.defaultTransaction().query(SqlText::dynamic(sql), withNames(std::move(params))))
            rows << row[0].toString();
        return rows;
    }

    Params withNames(Params params)
    {
        params.set("AUDIT_ID", auditID);
        for (auto [name, id] : {std::pair{"NAIR", nair},
                                {"HARLOW", harlow},
                                {"OKAFOR", okafor},
                                {"REVIEWER", reviewer},
                                {"LEADER", leader}})
            params.set(name, id);
        return params;
    }

    /// The working rows of the engagement's sections, papers, questions and procedures, one line each, with every
    /// mark's flag, date and employee.
    QStringList workingRows()
    {
        const QString marks =
            "COMPLETED || '/' || coalesce(COMPLETED_ON, '-') || '/' || coalesce(COMPLETED_BY, '-') "
            "|| ' ' || CHECKED || '/' || coalesce(CHECKED_ON, '-') || '/' || coalesce(CHECKED_BY, '-') "
            "|| ' ' || CHECKED_BY_MANAGER || '/' || coalesce(CHECKED_BY_MANAGER_ON, '-') || '/' || "
            "coalesce(CHECKED_BY_MANAGER_BY, '-') || ' ' || CHECKED_BY_PARTNER || '/' || "
            "coalesce(CHECKED_BY_PARTNER_ON, '-') || '/' || coalesce(CHECKED_BY_PARTNER_BY, '-')";
        const Params inEngagement{{"A", auditID}};
        QStringList rows;
        rows << db.rows("select 'step ' || STEP_ID || ' ' || " + marks +
                            " from AD_AUDIT_STEPS where AUDIT_ID = :A order by STEP_ID",
                        inEngagement);
        rows << db.rows("select 'paper ' || ITEM_ID || ' ' || " + marks +
                            " || ' ' || coalesce(DOCUMENT_NUMBER, '-') || ' ' || coalesce(COMMENT, '-') "
                            "from AD_AUDIT_STEP_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                        inEngagement);
        rows << db.rows("select 'question ' || ITEM_ID || ' ' || " + marks +
                            " || ' ' || coalesce(ITEM_VALUE, '-') || ' ' || coalesce(ITEM_NOTE, '-') "
                            "from AD_IT_CHECKLIST_ITEMS where AUDIT_ID = :A order by ITEM_ID",
                        inEngagement);
        rows << db.rows("select 'procedure ' || ITEM_ID || ' ' || " + marks +
                            " || ' ' || coalesce(ITEM_NOTE, '-') from AD_IT_PROGRAM_ITEMS where AUDIT_ID = :A "
                            "order by ITEM_ID",
                        inEngagement);
        return rows;
    }

    /// "flag|date|employee" of one mark as stored, the date as yyyy-mm-dd and "now" for today.
    QString storedMark(const QString& table, const QString& key, qint64 id, const QString& column)
    {
        return db
            .rows(QString("select %3 || '|' || iif(cast(%3_ON as date) = current_date, 'now', "
                          "coalesce(cast(cast(%3_ON as date) as varchar(10)), '-')) || '|' || coalesce(%3_BY, '-') "
                          "from %1 where %2 = :ID and AUDIT_ID = :A")
                      .arg(table, key, column),
                  {{"ID", id}, {"A", auditID}})
            .join(' ');
    }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
    qint64 methodID = addSampleMethodology();
    qint64 leader, nair, harlow, okafor, reviewer, reader, outsider;
    qint64 a1, a2, c1, b11, sectionB, a1Question, c1Question, c1Marked, step, stepMarked;
    qint64 auditID = -1;
};

TEST_F(SignOffOnServer, TheContentOfAPaperIsItsCompletersAndAfterReviewTheControllersOnly)
{
    const QString check = "execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(:AUDIT_ID, :ITEM_ID)";
    struct Case
    {
        const char* login;
        qint64 paper;
        const char* outcome;
    };
    for (const Case& c : {Case{"NAIR", a2, "no error"},
                          {"NAIR", c1, "no error"},        // she completed it
                          {"OKAFOR", c1, "NoPermissions"}, // another member completed it
                          {"REVIEWER", c1, "no error"},    // a controller
                          {"NAIR", a1, "NoPermissions"},   // checked
                          {"HARLOW", a1, "NoPermissions"},
                          {"REVIEWER", a1, "no error"},
                          {"READER", a2, "NoPermissions"},
                          {"OUTSIDER", a2, "NotATeamMember"}})
        EXPECT_THAT(as(c.login, check, {{"ITEM_ID", c.paper}}), HasSubstr(c.outcome)) << c.login << " " << c.paper;

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_THAT(as("REVIEWER", check, {{"ITEM_ID", a2}}), HasSubstr("AuditIsCompleted"));
}

} // namespace
} // namespace quenley::test
