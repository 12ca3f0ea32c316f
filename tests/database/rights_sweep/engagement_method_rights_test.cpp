#include "rights_sweep_fixture.h"

#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Runs the statements as `login` in one transaction of his own and commits; "no error" or the error's text.
std::string runsAs(TestDatabase& db, const QString& login, const QStringList& statements, const Params& params)
{
    return errorOf([&] {
        Connection connection(db.options(login));
        Transaction work(connection);
        for (const QString& statement : statements)
            work.execute(SqlText::dynamic(statement), params);
        work.commit();
    });
}

/// The parts of the engagement's approach that belong to the whole engagement rather than to one section change only
/// for a member who may edit the method and has full access at the engagement's root, as its trial balance does.
/// READER, DENIED and MEMBER are each let edit the method by their team rows. MEMBER keeps full access to section B
/// while his level at the root goes down to read: a section that he adds under B is his, one that stands alone is not.
TEST_F(RightsSweepOnServer, TheWholeEngagementsPartsOfItsApproachChangeOnlyWithFullAccessAtItsRoot)
{
    const qint64 member = employeeOf("MEMBER");
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A", {{"A", engagement}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", engagement}});
    const Params on{
        {"A", engagement},
        {"ROOT", root},
        {"B", section(engagement, "B")},
        {"TB", db.scalar("select ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and PARENT_ID is null",
                         {{"A", engagement}})}};
    ASSERT_FALSE(on["TB"].isNull());
    const struct
    {
        const char* what;
        QString sql;
        const char* stored; ///< a query that gives how many such rows there are
    } writes[] = {
        {"a type of engagement", "execute procedure ADD_AS_AUDIT_METHOD_AUDIT_TYPE(null, :A, 'RV', 'Review', null)",
         "select count(*) from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A and TYPE_CODE = 'RV'"},
        {"a sector", "execute procedure ADD_AS_AUDIT_METHOD_SECTOR_TYPE(null, :A, 'AG', 'Farming', null)",
         "select count(*) from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :A and SECTOR_CODE = 'AG'"},
        {"a parameter",
         "insert into TM_AUDIT_PARAMETERS (AUDIT_ID, STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE) "
         "values (:A, :ROOT, 'Threshold', 'ptInteger', '5')",
         "select count(*) from AS_AUDIT_PARAMETERS where AUDIT_ID = :A and PARAMETER_NAME = 'Threshold'"},
        {"a line of the statement of financial position",
         "insert into TM_AUDIT_ACCOUNT_ITEMS (AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
         "values (:A, 99, 'Z9', 'Other assets')",
         "select count(*) from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_SHIF = 'Z9'"},
        {"a group of the trial balance",
         "execute procedure UPDATE_AS_AUDIT_TB_REPORTS(null, :TB, :A, null, 'Branch', 0)",
         "select count(*) from AS_AUDIT_TB_REPORTS where AUDIT_ID = :A and ITEM_NAME = 'Branch'"},
        {"a section that stands alone",
         "insert into TM_AUDIT_STEPS (AUDIT_ID, STEP_SHIF, STEP_NAME) "
         "values (:A, 'L', 'Loose')",
         "select count(*) from AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'L'"},
    };
    const auto triesEach = [&](const QString& login, const std::string& outcome, int stored) {
        SCOPED_TRACE(login.toStdString());
        for (const auto& write : writes) {
            SCOPED_TRACE(write.what);
            EXPECT_THAT(runsAs(db, login, {write.sql}, on), HasSubstr(outcome));
            EXPECT_EQ(db.scalar(write.stored, on).toInt(), stored);
        }
    };
    triesEach("READER", "ERRNOPERMISSIONS", 0);
    triesEach("DENIED", "ERRNOPERMISSIONS", 0);

    db.execute("execute procedure SET_ACL_STEP(:ROOT, :A, :E, 2, 0, 0)",
               {{"ROOT", root}, {"A", engagement}, {"E", member}});
    triesEach("MEMBER", "ERRNOPERMISSIONS", 0);
    const QString newSection = "execute procedure ADD_AS_STEP(:A, null, '%1', 'Payables', -1, %2, 1, 1, null)";
    EXPECT_THAT(runsAs(db, "MEMBER", {newSection.arg("L2", "null")}, on), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(runsAs(db, "MEMBER", {newSection.arg("B.3", ":B")}, on), "no error");
    EXPECT_EQ(db.scalar("select count(*) from VIEW_AS_AUDIT_STEPS where AUDIT_ID = :A and STEP_SHIF = 'B.3' "
                        "and PARENT_ID = :B",
                        on)
                  .toInt(),
              1);

    db.execute("execute procedure SET_ACL_STEP(:ROOT, :A, :E, 3, 1, 0)",
               {{"ROOT", root}, {"A", engagement}, {"E", member}});
    triesEach("MEMBER", "no error", 1);
}

/// A rule that activates a section or paper on a statement line is the rule of that section or paper: MEMBER, who may
/// edit the method with full access at the root, sets one on C1 but not on A1, in section A that he is denied. A line
/// of the statement is the whole engagement's, and goes with the rules that hang on it, A1's too.
TEST_F(RightsSweepOnServer, AnActivationRuleOnAStatementLineChangesWithItsPaper)
{
    letEditTheApproach({"MEMBER"});
    db.execute("insert into AS_AUDIT_ACCOUNT_ITEMS (AUDIT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME) "
               "values (:A, 98, 'Z8', 'Deposits')",
               {{"A", engagement}});
    const Params on{{"A", engagement},
                    {"LINE", db.scalar("select ITEM_ID from AS_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and "
                                       "ITEM_SHIF = 'Z8'",
                                       {{"A", engagement}})},
                    {"A1", paper(engagement, "A1")},
                    {"C1", paper(engagement, "C1")}};
    const QString rule = "execute procedure UPDATE_AS_AUDIT_ACT_SFPITEMS(:LINE, :A, :%1, 2, 1, 0)";
    const char* const rules =
        "select count(*) from AS_AUDIT_ACTIVATOR_SFPITEMS where AUDIT_ID = :A and ITEM_ID = :LINE";

    EXPECT_EQ(runsAs(db, "MEMBER", {rule.arg("C1")}, on), "no error");
    EXPECT_THAT(runsAs(db, "MEMBER", {rule.arg("A1")}, on), HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(
        runsAs(db, "MEMBER",
               {"update TM_AUDIT_ACTIVATOR_SFPITEMS set OBJECT_ID = :A1 where AUDIT_ID = :A and ITEM_ID = :LINE"}, on),
        HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(db.scalar(rules, on).toInt(), 1);

    db.execute("insert into AS_AUDIT_ACTIVATOR_SFPITEMS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ITEM_ID, IS_MATERIAL) "
               "values (:A, :A1, 2, :LINE, 1)",
               on);
    EXPECT_EQ(runsAs(db, "MEMBER", {"delete from TM_AUDIT_ACCOUNT_ITEMS where AUDIT_ID = :A and ITEM_ID = :LINE"}, on),
              "no error");
    EXPECT_EQ(db.scalar(rules, on).toInt(), 0);
}

/// A paper's activation rule, and what a type of engagement makes of it, change only for a member who may edit the
/// method and has full access to the paper: MEMBER may not switch off A1, in the section he is denied, nor C1 until his
/// team row lets him edit the method.
TEST_F(RightsSweepOnServer, APapersActivationRuleChangesOnlyForWhoMayChangeThePaper)
{
    db.execute("insert into AS_AUDIT_METHOD_AUDIT_TYPE (AUDIT_ID, TYPE_CODE, TYPE_NAME) values (:A, 'RV', 'Review')",
               {{"A", engagement}});
    const Params on{{"A", engagement},
                    {"A1", paper(engagement, "A1")},
                    {"C1", paper(engagement, "C1")},
                    {"TYPE", db.scalar("select TYPE_ID from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :A and "
                                       "TYPE_CODE = 'RV'",
                                       {{"A", engagement}})}};
    const QString add = "execute procedure ADD_AS_AUDIT_ACT_OBJECTS(:%1, 2, :A, 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
    const QString update =
        "execute procedure UPDATE_AS_AUDIT_ACT_OBJECTS(:%1, 2, :A, 1, 0, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0)";
    const QString byType = "execute procedure UPDATE_AS_AUDIT_ACT_OBJ_ENG_TYP(:%1, 2, :A, :TYPE, 0, 0, 1)";
    const QString rules = "select (select count(*) from AS_AUDIT_ACTIVATOR_OBJECTS where AUDIT_ID = :A and OBJECT_ID = "
                          ":%1 and ACTIVE_IN_AUDIT = 0) + (select count(*) from AS_AUDIT_ACTIVATOR_OBJ_ENG_TYP where "
                          "AUDIT_ID = :A and OBJECT_ID = :%1) from RDB$DATABASE";
    const auto tries = [&](const char* paperCode, const std::string& outcome) {
        SCOPED_TRACE(paperCode);
        for (const QString& sql : {add, update, byType})
            EXPECT_THAT(runsAs(db, "MEMBER", {sql.arg(paperCode)}, on), HasSubstr(outcome)) << sql.toStdString();
    };
    tries("C1", "ERRNOPERMISSIONS");
    tries("A1", "ERRNOPERMISSIONS");
    EXPECT_EQ(db.scalar(rules.arg("C1"), on).toInt(), 0);

    letEditTheApproach({"MEMBER"});
    tries("A1", "ERRNOPERMISSIONS");
    tries("C1", "no error");
    EXPECT_EQ(db.scalar(rules.arg("A1"), on).toInt(), 0);
    EXPECT_EQ(db.scalar(rules.arg("C1"), on).toInt(), 2);
}

/// A paper's own row, its name and place, goes by the member's access to the paper as well as to its section: MEMBER,
/// who may edit the method, has full access to section B.2 and reads its paper B21 only. He renames B22 beside it.
TEST_F(RightsSweepOnServer, APaperIsRenamedMovedOrDeletedOnlyWithFullAccessToItself)
{
    const qint64 member = employeeOf("MEMBER");
    db.execute("update AUDIT_TEAMS set EDIT_METHOD = 1 where AUDIT_ID = :A and EMPLOYEE_ID = :E",
               {{"A", engagement}, {"E", member}});
    const Params on{{"A", engagement},
                    {"B21", paper(engagement, "B21")},
                    {"B22", paper(engagement, "B22")},
                    {"B2", section(engagement, "B.2")},
                    {"C", section(engagement, "C")}};
    db.execute("execute procedure SET_ACL_STEP_ITEM(:I, :A, :E, 2, 0)",
               {{"I", on["B21"].toInt64()}, {"A", engagement}, {"E", member}});
    const char* const b21 = "select STEP_ID || ' ' || ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and "
                            "ITEM_ID = :B21";
    const QStringList before = db.rows(b21, on);
    ASSERT_EQ(before.size(), 1);

    const struct
    {
        const char* what;
        QString sql;
    } refused[] = {
        {"renamed", "update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Renamed' where AUDIT_ID = :A and ITEM_ID = :B21"},
        {"moved", "update TM_AUDIT_STEP_ITEMS set STEP_ID = :C where AUDIT_ID = :A and ITEM_ID = :B21"},
        {"deleted", "delete from TM_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :B21"},
        {"deleted with its section", "delete from TM_AUDIT_STEPS where AUDIT_ID = :A and STEP_ID = :B2"},
    };
    for (const auto& attempt : refused) {
        SCOPED_TRACE(attempt.what);
        EXPECT_THAT(runsAs(db, "MEMBER", {attempt.sql}, on), HasSubstr("ERRNOPERMISSIONS"));
        EXPECT_EQ(db.rows(b21, on), before);
    }
    EXPECT_EQ(runsAs(db, "MEMBER",
                     {"update TM_AUDIT_STEP_ITEMS set ITEM_NAME = 'Aged' where AUDIT_ID = :A and ITEM_ID = :B22"}, on),
              "no error");
    EXPECT_EQ(
        db.scalar("select ITEM_NAME from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :B22", on).toString(),
        "Aged");
}

/// What is written in a paper of the engagement's copy of its methodology is read as the paper is: READER reads A1's
/// questions and the address of the letter A2, here a link, while DENIED and MEMBER, who is denied section A, get
/// neither; MEMBER reads C1's questions.
TEST_F(RightsSweepOnServer, APapersContentInTheCopyIsReadOnlyByWhoMayReadThePaper)
{
    const Params on{
        {"A", engagement}, {"A1", paper(engagement, "A1")}, {"A2", letter}, {"C1", paper(engagement, "C1")}};
    db.execute("insert into AS_IT_LINK_DETAILS (ITEM_ID, AUDIT_ID, LINK_URL) values (:A2, :A, 'https://example.org/l')",
               on);
    const QString questions = "select count(*) from TM_IT_CHECKLIST_ITEMS where AUDIT_ID = :A and STEPITEM_ID = :%1";
    const QString link = "select coalesce(LINK_URL, '-') || ' ' || ACTUAL_ACCESS_LEVEL from VIEW_USER_LINK_DETAILS "
                         "where AUDIT_ID = :A and ITEM_ID = :A2";
    const QString inA1 = db.scalar(questions.arg("A1"), on).toString(),
                  inC1 = db.scalar(questions.arg("C1"), on).toString();
    ASSERT_NE(inA1, "0");
    ASSERT_NE(inC1, "0");
    const struct
    {
        const char* login;
        QString a1, c1, link;
    } readers[] = {
        {"READER", inA1, inC1, "https://example.org/l 2"}, {"DENIED", "0", "0", "- 1"}, {"MEMBER", "0", inC1, "- 1"}};
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader.login);
        EXPECT_EQ(scalarAs(reader.login, questions.arg("A1"), on), reader.a1);
        EXPECT_EQ(scalarAs(reader.login, questions.arg("C1"), on), reader.c1);
        EXPECT_EQ(scalarAs(reader.login, link, on), reader.link);
    }
}

} // namespace
} // namespace quenley::test
