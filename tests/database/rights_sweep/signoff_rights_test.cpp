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

TEST_F(SignOffOnServer, TheContentOfAPaperIsItsCompletersAndItsControllersUntilItIsReviewed)
{
    const QString check = "execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(:AUDIT_ID, :ITEM_ID)";
    constexpr qint64 kNoPaper = 987654321;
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
                          {"NAIR", a1, "NoPermissions"},   // checked: nobody changes it
                          {"HARLOW", a1, "NoPermissions"},
                          {"REVIEWER", a1, "NoPermissions"},
                          {"READER", a2, "NoPermissions"},
                          {"OUTSIDER", a2, "NotATeamMember"},
                          // A key that is no paper answers as a paper he may not change.
                          {"NAIR", kNoPaper, "NoPermissions"},
                          {"OUTSIDER", kNoPaper, "NotATeamMember"}})
        EXPECT_THAT(as(c.login, check, {{"ITEM_ID", c.paper}}), HasSubstr(c.outcome)) << c.login << " " << c.paper;

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    EXPECT_THAT(as("REVIEWER", check, {{"ITEM_ID", a2}}), HasSubstr("AuditIsCompleted"));
}

/// What an assistant with full access who signed nothing tried, as an attacker would: each is refused, and every
/// working row stays as it was.
TEST_F(SignOffOnServer, ForgedAndForeignMarksAndEditsOfSignedPapersAreRefused)
{
    struct Case
    {
        const char* what;
        QString sql;
        qint64 id;
    };
    const QString paperMark =
        "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, %1, %1_ON, %1_BY) "
        "values (:ID, :AUDIT_ID, %2, %3, %4) matching (ITEM_ID, AUDIT_ID)";
    const QString questionMark =
        QString(paperMark).replace("VIEW_USER_AD_AUDIT_STEP_ITEMS", "VIEW_USER_AD_IT_CHECKLIST_ITEMS");
    const QString stepMark =
        QString(paperMark).replace("VIEW_USER_AD_AUDIT_STEP_ITEMS", "VIEW_USER_AD_IT_PROGRAM_ITEMS");
    const std::vector<Case> cases{
        {"answers of a checked checklist rewritten",
         "update VIEW_USER_AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = 0, ITEM_NOTE = 'Rewritten' "
         "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
         a1Question},
        {"a note of a checked checklist rewritten",
         "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE) "
         "values (:ID, :AUDIT_ID, 'Rewritten') matching (ITEM_ID, AUDIT_ID)",
         a1Question},
        {"a paper inserted as completed by the partner in 2020",
         paperMark.arg("COMPLETED", "1", "'2020-03-01'", ":HARLOW"), a2},
        {"her own paper's completion put in the manager's name",
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED_BY = :OKAFOR where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
         c1},
        {"her own paper marked checked by herself, who is no controller", paperMark.arg("CHECKED", "1", "null", "null"),
         c1},
        {"a section completed in the manager's name",
         "update or insert into VIEW_USER_AD_AUDIT_STEPS (STEP_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
         "values (:ID, :AUDIT_ID, 1, null, :OKAFOR) matching (STEP_ID, AUDIT_ID)",
         sectionB},
        {"a question checked in the reviewer's name", questionMark.arg("CHECKED", "1", "null", ":REVIEWER"),
         c1Question},
        {"a question marked by the manager in his name", questionMark.arg("CHECKED_BY_MANAGER", "1", "null", ":OKAFOR"),
         c1Question},
        {"a question marked by the manager, no name given", questionMark.arg("CHECKED_BY_MANAGER", "1", "null", "null"),
         c1Question},
        {"a question marked by the partner in her name", questionMark.arg("CHECKED_BY_PARTNER", "1", "null", ":HARLOW"),
         c1Question},
        {"the manager's mark of a question cleared", questionMark.arg("CHECKED_BY_MANAGER", "0", "null", "null"),
         c1Marked},
        {"a procedure checked in the manager's name", stepMark.arg("CHECKED", "1", "null", ":OKAFOR"), step},
        {"a procedure completed in the partner's name, backdated",
         stepMark.arg("COMPLETED", "1", "'2020-01-01'", ":HARLOW"), step},
        {"the manager's check of a procedure cleared", stepMark.arg("CHECKED", "0", "null", "null"), stepMarked}};

    const QStringList before = workingRows();
    for (const Case& c : cases) {
        EXPECT_THAT(as("NAIR", c.sql, {{"ID", c.id}}), HasSubstr("NoPermissions")) << c.what;
        EXPECT_EQ(workingRows(), before) << c.what;
    }
}

TEST_F(SignOffOnServer, EachRoleSetsAndClearsItsOwnMarkInItsOwnName)
{
    const auto write = [&](const QString& login, const QString& view, const QString& key, qint64 id,
                           const QString& column, int flag, const QString& on = "null") {
        return as(login,
                  QString("update or insert into %1 (%2, AUDIT_ID, %3, %3_ON, %3_BY) values (:ID, :AUDIT_ID, %4, %5, "
                          "iif(%4 = 1, :%6, null)) matching (%2, AUDIT_ID)")
                      .arg(view, key, column)
                      .arg(flag)
                      .arg(on, login),
                  {{"ID", id}});
    };
    const auto paperMark = [&](const QString& column) {
        return storedMark("AD_AUDIT_STEP_ITEMS", "ITEM_ID", a2, column);
    };
    const QString papers = "VIEW_USER_AD_AUDIT_STEP_ITEMS";
    const QString sections = "VIEW_USER_AD_AUDIT_STEPS";

    // The reviewer, a controller, checks the letter on the date he gives.
    EXPECT_EQ(write("REVIEWER", papers, "ITEM_ID", a2, "CHECKED", 1, "'2025-02-03'"), "no error");
    EXPECT_EQ(paperMark("CHECKED"), QString("1|2025-02-03|%1").arg(reviewer));
    // The manager checks an unchecked section as the program does: the reviewer's mark first, then his own.
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED", 1), "no error");
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED_BY_MANAGER", 1), "no error");
    EXPECT_EQ(storedMark("AD_AUDIT_STEPS", "STEP_ID", sectionB, "CHECKED"), QString("1|now|%1").arg(okafor));
    EXPECT_EQ(storedMark("AD_AUDIT_STEPS", "STEP_ID", sectionB, "CHECKED_BY_MANAGER"), QString("1|now|%1").arg(okafor));
    // He takes both back as the program does, his own first: the reviewer's mark in his name is his to clear once his
    // own no longer stands on it. One update may take back both.
    const QString uncheckSection =
        "update VIEW_USER_AD_AUDIT_STEPS set %1 where STEP_ID = :ID and AUDIT_ID = :AUDIT_ID";
    const auto sectionMarks = [&] {
        return storedMark("AD_AUDIT_STEPS", "STEP_ID", sectionB, "CHECKED") + ' ' +
               storedMark("AD_AUDIT_STEPS", "STEP_ID", sectionB, "CHECKED_BY_MANAGER");
    };
    EXPECT_THAT(as("OKAFOR", uncheckSection.arg("CHECKED = 0"), {{"ID", sectionB}}), HasSubstr("NoPermissions"));
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED_BY_MANAGER", 0), "no error");
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED", 0), "no error");
    EXPECT_EQ(sectionMarks(), "0|-|- 0|-|-");
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED", 1), "no error");
    EXPECT_EQ(write("OKAFOR", sections, "STEP_ID", sectionB, "CHECKED_BY_MANAGER", 1), "no error");
    EXPECT_EQ(as("OKAFOR", uncheckSection.arg("CHECKED = 0, CHECKED_BY_MANAGER = 0"), {{"ID", sectionB}}), "no error");
    EXPECT_EQ(sectionMarks(), "0|-|- 0|-|-");
    // ... but the reviewer's mark in another's name is not his, and the partner likewise.
    EXPECT_EQ(write("HARLOW", papers, "ITEM_ID", a2, "CHECKED_BY_PARTNER", 1), "no error");
    EXPECT_EQ(write("OKAFOR", papers, "ITEM_ID", a2, "CHECKED_BY_MANAGER", 1), "no error");
    EXPECT_THAT(write("HARLOW", papers, "ITEM_ID", a2, "CHECKED", 0), HasSubstr("NoPermissions"));
    EXPECT_THAT(write("HARLOW", papers, "ITEM_ID", a2, "CHECKED_BY_MANAGER", 0), HasSubstr("NoPermissions"));
    // A later review stands over an earlier one: the manager keeps his mark while the partner's stands.
    EXPECT_THAT(write("OKAFOR", papers, "ITEM_ID", a2, "CHECKED_BY_MANAGER", 0), HasSubstr("NoPermissions"));
    EXPECT_EQ(write("HARLOW", papers, "ITEM_ID", a2, "CHECKED_BY_PARTNER", 0), "no error");
    EXPECT_EQ(paperMark("CHECKED_BY_PARTNER"), "0|-|-");
    EXPECT_EQ(paperMark("CHECKED_BY_MANAGER"), QString("1|now|%1").arg(okafor));
    EXPECT_EQ(paperMark("CHECKED"), QString("1|2025-02-03|%1").arg(reviewer));
    // A controller clears the reviewer's mark whoever set it, once no manager's mark stands over it, and never puts
    // his own name over another's.
    EXPECT_THAT(write("LEADER", papers, "ITEM_ID", a2, "CHECKED", 0), HasSubstr("NoPermissions"));
    EXPECT_THAT(write("LEADER", papers, "ITEM_ID", a2, "CHECKED", 1), HasSubstr("NoPermissions"));
    EXPECT_EQ(paperMark("CHECKED"), QString("1|2025-02-03|%1").arg(reviewer));
    EXPECT_EQ(write("OKAFOR", papers, "ITEM_ID", a2, "CHECKED_BY_MANAGER", 0), "no error");
    EXPECT_EQ(write("LEADER", papers, "ITEM_ID", a2, "CHECKED", 0), "no error");
    EXPECT_EQ(paperMark("CHECKED"), "0|-|-");

    // The partner's mark on a question fills the reviewer's date and employee, not its flag.
    EXPECT_EQ(write("HARLOW", "VIEW_USER_AD_IT_CHECKLIST_ITEMS", "ITEM_ID", c1Question, "CHECKED_BY_PARTNER", 1),
              "no error");
    EXPECT_EQ(storedMark("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", c1Question, "CHECKED"), QString("0|now|%1").arg(harlow));
    EXPECT_EQ(write("OKAFOR", "VIEW_USER_AD_IT_PROGRAM_ITEMS", "ITEM_ID", stepMarked, "CHECKED_BY_MANAGER", 0),
              "no error");
    EXPECT_EQ(storedMark("AD_IT_PROGRAM_ITEMS", "ITEM_ID", stepMarked, "CHECKED_BY_MANAGER"), "0|-|-");
    // The reviewer's mark that his check of the procedure set is his to take back as well, and to nobody else below a
    // controller.
    EXPECT_THAT(write("HARLOW", "VIEW_USER_AD_IT_PROGRAM_ITEMS", "ITEM_ID", stepMarked, "CHECKED", 0),
                HasSubstr("NoPermissions"));
    EXPECT_EQ(write("OKAFOR", "VIEW_USER_AD_IT_PROGRAM_ITEMS", "ITEM_ID", stepMarked, "CHECKED", 0), "no error");
    EXPECT_EQ(storedMark("AD_IT_PROGRAM_ITEMS", "ITEM_ID", stepMarked, "CHECKED"), "0|-|-");
}

TEST_F(SignOffOnServer, TheServerStampsTheWriterWhateverTheRowSent)
{
    // Sent without a name or date, in the writer's own name, or with only the flag: the writer and the time, or the
    // date given.
    EXPECT_EQ(as("NAIR",
                 "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, "
                 "COMPLETED_BY) values (:ID, :AUDIT_ID, 1, '2025-04-30', :NAIR) matching (ITEM_ID, AUDIT_ID)",
                 {{"ID", a2}}),
              "no error");
    EXPECT_EQ(storedMark("AD_AUDIT_STEP_ITEMS", "ITEM_ID", a2, "COMPLETED"), QString("1|2025-04-30|%1").arg(nair));
    EXPECT_EQ(as("NAIR",
                 "update VIEW_USER_AD_IT_PROGRAM_ITEMS set COMPLETED = 1 where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                 {{"ID", step}}),
              "no error");
    EXPECT_EQ(storedMark("AD_IT_PROGRAM_ITEMS", "ITEM_ID", step, "COMPLETED"), QString("1|now|%1").arg(nair));
    EXPECT_EQ(as("REVIEWER",
                 "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, CHECKED, CHECKED_ON, "
                 "CHECKED_BY) values (:ID, :AUDIT_ID, 1, null, null) matching (ITEM_ID, AUDIT_ID)",
                 {{"ID", c1Question}}),
              "no error");
    EXPECT_EQ(storedMark("AD_IT_CHECKLIST_ITEMS", "ITEM_ID", c1Question, "CHECKED"), QString("1|now|%1").arg(reviewer));

    // A write of something else leaves a mark that it does not set as stored, whatever it sent for its date and name.
    EXPECT_EQ(as("NAIR",
                 "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, CHECKED_BY_MANAGER, "
                 "CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY) values (:ID, :AUDIT_ID, 'See the file', 0, "
                 "'2020-01-01', :OKAFOR) matching (ITEM_ID, AUDIT_ID)",
                 {{"ID", c1}}),
              "no error");
    EXPECT_EQ(storedMark("AD_AUDIT_STEP_ITEMS", "ITEM_ID", c1, "CHECKED_BY_MANAGER"), "0|-|-");
    EXPECT_EQ(storedMark("AD_AUDIT_STEP_ITEMS", "ITEM_ID", c1, "COMPLETED"), QString("1|2025-01-15|%1").arg(nair));
}

TEST_F(SignOffOnServer, ACompletedPaperIsItsCompletersAndItsControllersAndACheckedOneNobodys)
{
    const auto answer = [&](const QString& login, qint64 question, int value) {
        return as(login,
                  "update or insert into VIEW_USER_AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE) "
                  "values (:ID, :AUDIT_ID, :VALUE) matching (ITEM_ID, AUDIT_ID)",
                  {{"ID", question}, {"VALUE", value}});
    };
    const auto number = [&](const QString& login, qint64 paperID, const QString& text) {
        return as(login,
                  "update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_NUMBER) "
                  "values (:ID, :AUDIT_ID, :TEXT) matching (ITEM_ID, AUDIT_ID)",
                  {{"ID", paperID}, {"TEXT", text}});
    };
    // C1 is Nair's: she and a controller change it, the manager does not.
    EXPECT_EQ(answer("NAIR", c1Question, 0), "no error");
    EXPECT_EQ(number("NAIR", c1, "C1/1"), "no error");
    EXPECT_EQ(answer("REVIEWER", c1Question, -1), "no error");
    EXPECT_EQ(number("REVIEWER", c1, "C1/2"), "no error");
    EXPECT_THAT(answer("OKAFOR", c1Question, 1), HasSubstr("NoPermissions"));
    EXPECT_THAT(number("OKAFOR", c1, "C1/3"), HasSubstr("NoPermissions"));
    EXPECT_EQ(
        db.scalar("select ITEM_VALUE from AD_IT_CHECKLIST_ITEMS where ITEM_ID = :ID", {{"ID", c1Question}}).toInt(),
        -1);
    // She may take her completion back; the manager may not.
    const QString uncomplete = "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMPLETED = 0 "
                               "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID";
    EXPECT_THAT(as("OKAFOR", uncomplete, {{"ID", c1}}), HasSubstr("NoPermissions"));
    EXPECT_EQ(as("NAIR", uncomplete, {{"ID", c1}}), "no error");

    // A1 is checked: nobody changes it, whatever his role or level, the controllers who checked it included.
    for (const char* login : {"NAIR", "OKAFOR", "HARLOW", "REVIEWER", "LEADER"}) {
        EXPECT_THAT(answer(login, a1Question, 0), HasSubstr("NoPermissions")) << login;
        EXPECT_THAT(number(login, a1, "A1/1"), HasSubstr("NoPermissions")) << login;
    }
    const auto note = [&](const QString& login, qint64 procedure, const QString& text) {
        return as(login,
                  "update VIEW_USER_AD_IT_PROGRAM_ITEMS set ITEM_NOTE = :TEXT where ITEM_ID = :ID and AUDIT_ID = "
                  ":AUDIT_ID",
                  {{"ID", procedure}, {"TEXT", text}});
    };
    // A procedure that bears its own review mark is nobody's either; one of an open paper is the controller's.
    EXPECT_THAT(note("REVIEWER", stepMarked, "Recounted"), HasSubstr("NoPermissions"));
    EXPECT_EQ(note("REVIEWER", step, "Recounted"), "no error");
    // Once the controller checks the cash program, its procedures' notes are nobody's; once he takes his mark back,
    // they are his again. So is A1 once the partner and he have taken theirs back.
    const QString checkPaper = "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED = :SET, CHECKED_BY = :REVIEWER "
                               "where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID";
    mark("AD_AUDIT_STEP_ITEMS", b11, "COMPLETED", nair);
    EXPECT_EQ(as("REVIEWER", checkPaper, {{"ID", b11}, {"SET", 1}}), "no error");
    EXPECT_THAT(note("REVIEWER", step, "Counted twice"), HasSubstr("NoPermissions"));
    EXPECT_THAT(note("LEADER", step, "Counted twice"), HasSubstr("NoPermissions"));
    EXPECT_EQ(as("REVIEWER", checkPaper, {{"ID", b11}, {"SET", 0}}), "no error");
    EXPECT_EQ(note("REVIEWER", step, "Counted twice"), "no error");
    EXPECT_EQ(as("HARLOW",
                 "update VIEW_USER_AD_AUDIT_STEP_ITEMS set CHECKED_BY_PARTNER = 0 where ITEM_ID = :ID and AUDIT_ID = "
                 ":AUDIT_ID",
                 {{"ID", a1}}),
              "no error");
    EXPECT_EQ(as("REVIEWER", checkPaper, {{"ID", a1}, {"SET", 0}}), "no error");
    EXPECT_EQ(answer("REVIEWER", a1Question, 0), "no error");
    EXPECT_EQ(number("LEADER", a1, "A1/1"), "no error");
    EXPECT_EQ(db.rows("select ITEM_NOTE from AD_IT_PROGRAM_ITEMS where ITEM_ID in (:S, :M) order by ITEM_ID",
                      {{"S", step}, {"M", stepMarked}}),
              (QStringList{"Counted twice", "Counted"}));
    mark("AD_AUDIT_STEP_ITEMS", a1, "CHECKED", reviewer);
    // ... but its completion stands while it is checked, for a controller too.
    for (const auto& [view, id] :
         {std::pair{"VIEW_USER_AD_AUDIT_STEP_ITEMS", a1}, {"VIEW_USER_AD_IT_PROGRAM_ITEMS", stepMarked}})
        EXPECT_THAT(as("REVIEWER",
                       QString("update %1 set COMPLETED = 1 where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID").arg(view),
                       {{"ID", id}}),
                    HasSubstr("NoPermissions"))
            << view;
}

// Every column of a paper's own row that a member writes, through his view and through the view an offline return
// writes by, on an open paper, on one that NAIR completed and on a checked one. The comment needs only full access:
// reviewers write their notes on signed papers. The number and the score are what the paper holds, and change only
// while it is not signed off for the writer. A return's refusal is silent, counted as not applied.
TEST_F(SignOffOnServer, EachColumnOfAPaperRowChangesAsItsSignOffAllows)
{
    const std::map<QString, int> level{{"NAIR", 3}, {"OKAFOR", 3}, {"REVIEWER", 4}, {"READER", 2}, {"OUTSIDER", 1}};
    struct Paper
    {
        const char* what;
        qint64 id;
        bool completedByNair;
        bool checked;
    };
    const std::vector<Paper> papers{
        {"open", a2, false, false}, {"completed", c1, true, false}, {"checked", a1, false, true}};
    const auto reset = [&] {
        for (const Paper& p : papers)
            db.execute("update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER, "
                       "DOCUMENT_SCORE) values (:ID, :A, 'Stored', 'N0', 5) matching (ITEM_ID, AUDIT_ID)",
                       {{"ID", p.id}, {"A", auditID}});
    };
    const auto stored = [&](qint64 id) {
        return db
            .rows("select COMMENT || ' ' || DOCUMENT_NUMBER || ' ' || DOCUMENT_SCORE from AD_AUDIT_STEP_ITEMS "
                  "where ITEM_ID = :ID and AUDIT_ID = :A",
                  {{"ID", id}, {"A", auditID}})
            .join(',');
    };
    struct Column
    {
        const char* name;
        bool content; // what the paper holds, as against the reviewers' comment
        const char* update;
        const char* returned; // the offline return's insert, or none where it brings no such column
        const char* after;
    };
    const std::vector<Column> columns{
        {"COMMENT", false,
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = 'Reviewed' where ITEM_ID = :ID and "
         "AUDIT_ID = :AUDIT_ID",
         "insert into VIEW_USER_AD_AUDIT_STEP_ITEMS_S (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
         "values (:ID, :AUDIT_ID, 'Reviewed', 'N0')",
         "Reviewed N0 5"},
        {"DOCUMENT_NUMBER", true,
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = 'N1' where ITEM_ID = :ID "
         "and AUDIT_ID = :AUDIT_ID",
         "insert into VIEW_USER_AD_AUDIT_STEP_ITEMS_S (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER) "
         "values (:ID, :AUDIT_ID, 'Stored', 'N1')",
         "Stored N1 5"},
        {"DOCUMENT_SCORE", true,
         "update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_SCORE = 9 where ITEM_ID = :ID and "
         "AUDIT_ID = :AUDIT_ID",
         nullptr, "Stored N0 9"}};

    for (const Column& column : columns)
        for (const Paper& paper : papers)
            for (const auto& [login, writerLevel] : level) {
                const bool signedOff = paper.checked || (paper.completedByNair && login != "NAIR" && writerLevel < 4);
                const bool allowed = writerLevel >= 3 && !(column.content && signedOff);
                const QString expected = allowed ? column.after : "Stored N0 5";
                const std::string what =
                    std::string(column.name) + " of the " + paper.what + " paper by " + login.toStdString();
                reset();
                const std::string answer = as(login, column.update, {{"ID", paper.id}});
                if (allowed) {
                    EXPECT_EQ(answer, "no error") << what;
                } else if (writerLevel > 1) { // one off the team does not see the row, and so updates none
                    EXPECT_THAT(answer, HasSubstr("NoPermissions")) << what;
                }
                EXPECT_EQ(stored(paper.id), expected) << what;
                if (!column.returned)
                    continue;
                reset();
                EXPECT_EQ(as(login, column.returned, {{"ID", paper.id}}), "no error") << what << ", returned";
                EXPECT_EQ(stored(paper.id), expected) << what << ", returned";
            }
}

TEST_F(SignOffOnServer, AMemberDeniedAPaperReadsNoneOfItsAnswersNotesOrReferences)
{
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", auditID}, {"E", leader}});
    // A checked paper keeps its approach: the reference goes in before the review, whose marks are then put back.
    db.execute("update AD_AUDIT_STEP_ITEMS set CHECKED = 0, CHECKED_BY_PARTNER = 0 where ITEM_ID = :I and "
               "AUDIT_ID = :A",
               {{"I", a1}, {"A", auditID}});
    ASSERT_EQ(as("LEADER", "execute procedure ADD_AS_IT_CHECKLIST_REFERENCE(:Q, :AUDIT_ID, :P, 'ciaBoth')",
                 {{"Q", a1Question}, {"P", a2}}),
              "no error");
    mark("AD_AUDIT_STEP_ITEMS", a1, "CHECKED", reviewer);
    mark("AD_AUDIT_STEP_ITEMS", a1, "CHECKED_BY_PARTNER", harlow);
    ASSERT_EQ(
        as("LEADER", "execute procedure ADD_AS_IT_PROGRAM_REFERENCE(:Q, :AUDIT_ID, :P)", {{"Q", step}, {"P", a2}}),
        "no error");
    const Params checklist{{"P", paper("A1")}, {"Q", a1Question}};
    const Params program{{"P", paper("B11")}, {"Q", step}};
    const auto seen = [&](const QString& login) {
        return QStringList{
            rowsAs(login,
                   "select ITEM_NOTE from VIEW_USER_AD_IT_CHECKLIST_ITEMS where ITEM_ID = :Q and AUDIT_ID = :AUDIT_ID",
                   checklist)
                .join(','),
            rowsAs(login,
                   "select coalesce(ITEM_VALUE, '-') || HAS_NOTE || CHECKED_BY_PARTNER from "
                   "GET_USER_IT_CHECKLIST_ITEMS(:AUDIT_ID, :P) where ITEM_ID = :Q",
                   checklist)
                .join(','),
            rowsAs(login,
                   "select STEPITEM_ID from VIEW_USER_IT_CHECKLIST_REFS_NC where ITEM_ID = :Q and AUDIT_ID = :AUDIT_ID",
                   checklist)
                .join(','),
            rowsAs(login,
                   "select ITEM_NOTE from VIEW_USER_AD_IT_PROGRAM_ITEMS where ITEM_ID = :Q and AUDIT_ID = :AUDIT_ID",
                   program)
                .join(','),
            rowsAs(login, "select HAS_NOTE from GET_USER_IT_PROGRAM_ITEMS(:AUDIT_ID, :P) where ITEM_ID = :Q", program)
                .join(','),
            rowsAs(login,
                   "select STEPITEM_ID from VIEW_USER_IT_PROGRAM_REFS_NC where ITEM_ID = :Q and AUDIT_ID = :AUDIT_ID",
                   program)
                .join(','),
            rowsAs(login, "select STEPITEM_ID from VIEW_REP_PROGRAM_REFS where ITEM_ID = :Q and AUDIT_ID = :AUDIT_ID",
                   program)
                .join(',')};
    };
    const QString a2Key = QString::number(a2);
    const QStringList everything{"As agreed",
                                 "1"
                                 "1"
                                 "0",
                                 a2Key,
                                 "Counted",
                                 "1",
                                 a2Key,
                                 a2Key};
    EXPECT_EQ(seen("READER"), everything);
    EXPECT_EQ(seen("NAIR"), everything);

    for (const char* section : {"A", "B.1"})
        as("LEADER", "execute procedure SET_ACL_STEP(:ID, :AUDIT_ID, :E, 1, 0, 1)",
           {{"ID", db.scalar("select STEP_ID from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = :S",
                             {{"A", auditID}, {"S", section}})},
            {"E", nair}});
    // Nor the questions and procedures themselves: they are a part of the paper.
    EXPECT_EQ(seen("NAIR"), (QStringList{"", "", "", "", "", "", ""}));
    EXPECT_EQ(seen("READER"), everything);
}

TEST_F(SignOffOnServer, AFolderIsTakenOnceAndKeptWhateverAWriteSends)
{
    const QString paperFolder =
        rowsAs("NAIR", "select FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:ID, :AUDIT_ID)", {{"ID", c1}}).join(',');
    const QString questionFolder =
        rowsAs("NAIR", "select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:ID, :AUDIT_ID)", {{"ID", c1Question}})
            .join(',');
    ASSERT_FALSE(paperFolder.isEmpty());
    ASSERT_FALSE(questionFolder.isEmpty());
    // Only one who may write the paper takes its folder, which locks the paper's row.
    for (auto [login, refusal] : {std::pair{"READER", "NoPermissions"}, {"OUTSIDER", "NotATeamMember"}})
        for (const char* procedure : {"GET_FOLDER_ID_STEP_ITEM", "GET_FOLDER_ID_CHECKLIST_ITEM"})
            EXPECT_THAT(as(login, QString("select FOLDER_ID from %1(:ID, :AUDIT_ID)").arg(procedure),
                           {{"ID", QString(procedure).contains("CHECKLIST") ? c1Question : c1}}),
                        HasSubstr(refusal))
                << login << " " << procedure;
    const auto folderOf = [&](const QString& table, qint64 id) {
        return db
            .rows("select coalesce(FOLDER_ID, 0) from " + table + " where ITEM_ID = :ID and AUDIT_ID = :A",
                  {{"ID", id}, {"A", auditID}})
            .join(',');
    };
    const auto setFolder = [&](const QString& view, qint64 id, const QString& folder) {
        return as("NAIR",
                  "update " + view + " set FOLDER_ID = " + folder + " where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID",
                  {{"ID", id}});
    };

    // Another record's files are not taken into a paper, a question or a procedure of hers.
    EXPECT_THAT(setFolder("VIEW_USER_AD_AUDIT_STEP_ITEMS", c1, questionFolder), HasSubstr("IncorrectOperation"));
    EXPECT_THAT(setFolder("VIEW_USER_AD_IT_CHECKLIST_ITEMS", c1Question, paperFolder), HasSubstr("IncorrectOperation"));
    EXPECT_THAT(setFolder("VIEW_USER_AD_IT_PROGRAM_ITEMS", step, paperFolder), HasSubstr("IncorrectOperation"));
    // A write without a folder leaves the one there.
    EXPECT_EQ(setFolder("VIEW_USER_AD_AUDIT_STEP_ITEMS", c1, "null"), "no error");
    EXPECT_EQ(setFolder("VIEW_USER_AD_IT_CHECKLIST_ITEMS", c1Question, "null"), "no error");
    EXPECT_EQ(folderOf("AD_AUDIT_STEP_ITEMS", c1), paperFolder);
    EXPECT_EQ(folderOf("AD_IT_CHECKLIST_ITEMS", c1Question), questionFolder);
    EXPECT_EQ(folderOf("AD_IT_PROGRAM_ITEMS", step), "0");
}

// The files of a question or a procedure are a part of it, as its note is: once it bears a review mark nobody adds or
// deletes them, and once another member completed it only a controller does, whatever the paper allows.
TEST_F(SignOffOnServer, TheFilesOfAQuestionOrProcedureChangeOnlyAsItsSignOffAllows)
{
    mark("AD_IT_PROGRAM_ITEMS", step, "COMPLETED", okafor);
    const auto folderOf = [&](const QString& procedure, qint64 id) {
        const QString folder =
            rowsAs("REVIEWER", QString("select FOLDER_ID from %1(:ID, :AUDIT_ID)").arg(procedure), {{"ID", id}})
                .join(',');
        db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) values (:F, 'evidence.txt', 'x')",
                   {{"F", folder}});
        return folder;
    };
    const QString markedQuestion = folderOf("GET_FOLDER_ID_CHECKLIST_ITEM", c1Marked);
    const QString openQuestion = folderOf("GET_FOLDER_ID_CHECKLIST_ITEM", c1Question);
    const QString markedStep = folderOf("GET_FOLDER_ID_PROGRAM_ITEM", stepMarked);
    const QString completedStep = folderOf("GET_FOLDER_ID_PROGRAM_ITEM", step);
    const auto files = [&](const QString& folder) {
        return db.scalar("select count(*) from AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folder}}).toInt();
    };
    struct Case
    {
        const char* login;
        const QString& folder;
        const char* outcome;
        const char* what;
    };
    for (const Case& c :
         {Case{"NAIR", markedQuestion, "NoPermissions", "a question with the manager's mark in her paper"},
          {"REVIEWER", markedQuestion, "NoPermissions", "the same, a controller"},
          {"NAIR", markedStep, "NoPermissions", "a checked procedure of an open program"},
          {"REVIEWER", markedStep, "NoPermissions", "the same, a controller"},
          {"OKAFOR", markedStep, "NoPermissions", "the same, by the manager who checked it"},
          {"NAIR", completedStep, "NoPermissions", "a procedure the manager completed"},
          {"OKAFOR", completedStep, "no error", "the same, by him"},
          {"REVIEWER", completedStep, "no error", "the same, a controller"},
          {"NAIR", openQuestion, "no error", "an open question of her paper"}}) {
        const int before = files(c.folder);
        EXPECT_THAT(as(c.login,
                       "insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
                       "values (:F, 'more.txt', 'y')",
                       {{"F", c.folder}}),
                    HasSubstr(c.outcome))
            << c.login << ": " << c.what;
        EXPECT_THAT(as(c.login,
                       "delete from VIEW_AD_ATTACHMENT_FILES where FOLDER_ID = :F and FILE_NAME = 'evidence.txt'",
                       {{"F", c.folder}}),
                    HasSubstr(c.outcome))
            << c.login << ": " << c.what;
        if (std::string(c.outcome) != "no error") {
            EXPECT_EQ(files(c.folder), before) << c.login << ": " << c.what;
        }
    }
    EXPECT_EQ(files(markedQuestion), 1);
    EXPECT_EQ(files(markedStep), 1);
}

// What an offline copy brings back of a question's or a procedure's note is judged as the member's own write: a
// controller's return of an element that bears a review mark on the server is skipped, as is a reader's, while the
// open elements take the controller's.
TEST_F(SignOffOnServer, AReturnedNoteChangesNoElementThatBearsAReviewMark)
{
    struct Case
    {
        const char* login;
        const char* view;
        qint64 element;
    };
    for (const Case& c : {Case{"REVIEWER", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S", stepMarked},
                          Case{"REVIEWER", "VIEW_USER_AD_IT_CHECKLIST_IT_S", c1Marked},
                          Case{"READER", "VIEW_USER_AD_IT_PROGRAM_ITEMS_S", step},
                          Case{"REVIEWER", "VIEW_USER_AD_IT_CHECKLIST_IT_S", c1Question}})
        EXPECT_EQ(as(c.login,
                     QString("update %1 set ITEM_NOTE = '%2' where ITEM_ID = :ID and AUDIT_ID = :AUDIT_ID")
                         .arg(c.view, c.login),
                     {{"ID", c.element}}),
                  "no error")
            << c.login << " " << c.view;
    const auto note = [&](const QString& table, qint64 id) {
        return db
            .rows("select ITEM_NOTE from " + table + " where ITEM_ID = :ID and AUDIT_ID = :A",
                  {{"ID", id}, {"A", auditID}})
            .join(',');
    };
    EXPECT_EQ(note("AD_IT_PROGRAM_ITEMS", stepMarked), "Counted");
    EXPECT_EQ(note("AD_IT_CHECKLIST_ITEMS", c1Marked), "As agreed");
    EXPECT_EQ(note("AD_IT_PROGRAM_ITEMS", step), "Counted");
    EXPECT_EQ(note("AD_IT_CHECKLIST_ITEMS", c1Question), "REVIEWER");
}

// What an offline copy brings back of a question's or a procedure's files is judged as its note is: a return adds or
// changes no file of an element that bears a review mark, nor, below a controller, of one another member completed.
TEST_F(SignOffOnServer, AReturnedFileChangesNoElementSignedOffForTheMember)
{
    mark("AD_IT_PROGRAM_ITEMS", step, "COMPLETED", okafor);
    const auto folderOf = [&](const QString& procedure, qint64 id) {
        return rowsAs("REVIEWER", QString("select FOLDER_ID from %1(:ID, :AUDIT_ID)").arg(procedure), {{"ID", id}})
            .join(',');
    };
    const auto evidence = [&](const QString& folder) {
        return insertRow(db, "AD_ATTACHMENT_FILES",
                         Record{{"FOLDER_ID", folder}, {"FILE_NAME", "evidence.txt"}, {"FILE_DATA", "as reviewed"}},
                         "FILE_ID")
            .toInt64();
    };
    const auto stored = [&](const QString& folder) {
        return db
            .rows("select FILE_NAME || '=' || cast(FILE_DATA as varchar(20)) from AD_ATTACHMENT_FILES "
                  "where FOLDER_ID = :F order by FILE_NAME",
                  {{"F", folder}})
            .join(',');
    };
    struct Case
    {
        const char* login;
        const char* view;
        const char* folderOfElement;
        qint64 element;
        const char* after;
    };
    qint64 offlineKey = 990001;
    for (const Case& c :
         {Case{"REVIEWER", "VIEW_USER_AD_ATT_FILES_CI_S", "GET_FOLDER_ID_CHECKLIST_ITEM", c1Marked,
               "evidence.txt=as reviewed"},
          {"NAIR", "VIEW_USER_AD_ATT_FILES_PI_S", "GET_FOLDER_ID_PROGRAM_ITEM", stepMarked, "evidence.txt=as reviewed"},
          {"NAIR", "VIEW_USER_AD_ATT_FILES_PI_S", "GET_FOLDER_ID_PROGRAM_ITEM", step, "evidence.txt=as reviewed"},
          {"REVIEWER", "VIEW_USER_AD_ATT_FILES_PI_S", "GET_FOLDER_ID_PROGRAM_ITEM", step,
           "evidence.txt=from the copy,more.txt=more"},
          {"NAIR", "VIEW_USER_AD_ATT_FILES_CI_S", "GET_FOLDER_ID_CHECKLIST_ITEM", c1Question,
           "evidence.txt=from the copy,more.txt=more"}}) {
        const QString folder = folderOf(c.folderOfElement, c.element);
        db.execute("delete from AD_ATTACHMENT_FILES where FOLDER_ID = :F", {{"F", folder}});
        const qint64 file = evidence(folder);
        EXPECT_EQ(as(c.login, QString("update %1 set FILE_DATA = 'from the copy' where FILE_ID = :FILE").arg(c.view),
                     {{"FILE", file}}),
                  "no error")
            << c.login << " " << c.view;
        EXPECT_EQ(
            as(c.login,
               QString("insert into %1 (ITEM_ID, AUDIT_ID, FILE_ID, FOLDER_ID, FILE_NAME, FILE_DATA, FILE_PINNED) "
                       "values (:ID, :AUDIT_ID, :FILE, :F, 'more.txt', 'more', 0)")
                   .arg(c.view),
               {{"ID", c.element}, {"FILE", offlineKey++}, {"F", folder}}),
            "no error")
            << c.login << " " << c.view;
        EXPECT_EQ(stored(folder), QString(c.after)) << c.login << " " << c.view;
    }
}

} // namespace
} // namespace quenley::test
