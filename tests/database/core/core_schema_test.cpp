/*
 * Checks the rules that the database itself keeps: grants by level, employment, refused deletions,
 * the change log, key generation and posted events. A new fixture is built for each test, with one
 * employee, Anna, and her login. The tests change data through the fixture's database and then
 * either read rows back, try a statement under Anna's login or compare the key of the refusal. The
 * keys 1 and 2 written in the statements follow from the order of the inserts, so an extra row put
 * in earlier would shift them.
 */
#include "platform/data/errors.h"
#include "platform/data/event_listener.h"
#include "support/database/test_database.h"

#include <QTest>

namespace quenley::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CoreSchema : public testing::Test
{
protected:
    // The second insert names employee 1, the key that the first has just been given, so Anna must
    // be the first employee entered.
    CoreSchema()
    {
        db.execute("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) values ('Anna', 'Berg')");
        db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values ('ANNA', 1)");
    }

    // Sets the level first and then has the second procedure work on the same employee. Tests see
    // the effect through annaMay, which connects anew on each call.
    void giveAnna(const QString& code, const QString& level)
    {
        db.execute("execute procedure ACL_UPDATE_ACL_USERS(:CODE, 1, :LEVEL)", {{"CODE", code}, {"LEVEL", level}});
        db.execute("execute procedure ACL_UPDATE_USER(1)");
    }

    bool annaMay(const QString& sql)
    {
        try {
            Connection anna(db.options("ANNA"));
            Transaction(anna).execute(SqlText::dynamic(sql));
            return true;
        } catch (const DatabaseError& error) {
            // A refusal for lack of permission is the one expected failure. Misspelt SQL or a
            // failed login also ends in false but fails the test here, so it cannot pass for a
            // withheld right.
            EXPECT_EQ(error.kind(), DatabaseError::Kind::NoPermission) << error.what();
            return false;
        }
    }

    // Gives the key of the database's refusal, or an empty string if the statement ran. In that
    // case its change has been made, and later steps must reckon with it.
    QString refusalOf(const QString& sql)
    {
        try {
            db.execute(sql);
            return {};
        } catch (const DatabaseError& error) {
            return error.exceptionKey();
        }
    }

    TestDatabase db;
};

TEST_F(CoreSchema, GrantsFollowTheLevelUpAndDown)
{
    const QString read = "select * from VIEW_CRM_CONTRACTOR_EMPLOYEES";
    const QString write = "insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Acme')";
    // The order matters: N comes after W, so it has to take rights away. Tried first, it would
    // pass on an account that never had them.
    for (const auto& [level, reads, writes] : {std::tuple{"R", true, false}, {"W", true, true}, {"N", false, false}}) {
        giveAnna("Contractors", level);
        EXPECT_EQ(annaMay(read), reads) << level;
        EXPECT_EQ(annaMay(write), writes) << level;
    }
}

TEST_F(CoreSchema, AProcedureThatWritesIsNotGrantedForReading)
{
    // The statement is the same both times, so only the level can account for the different
    // answers.
    const QString call = "execute procedure ACL_UPDATE_ACL_USERS('Administration', 1, 'W')";
    giveAnna("Administration", "R");
    EXPECT_FALSE(annaMay(call));
    giveAnna("Administration", "W");
    EXPECT_TRUE(annaMay(call));
}

TEST_F(CoreSchema, ANewAccountGetsTheDefaultsAndNothingElse)
{
    // Refused before the procedure has run, which shows that the rights checked below come from it
    // and not from the account's row.
    EXPECT_FALSE(annaMay("select * from VIEW_CORE_PARAMETERS"));
    db.execute("execute procedure ACL_UPDATE_ACCOUNT('ANNA')");

    EXPECT_TRUE(annaMay("select * from VIEW_CORE_PARAMETERS"));
    EXPECT_TRUE(annaMay("select * from VIEW_NOM_COUNTRIES"));
    EXPECT_TRUE(annaMay("select * from CORE_UPDATE_PROPERTIES_DATA('Quenley', '', null)"));
    // Reading a view gives no right to change it, and tables queried directly stay closed.
    EXPECT_FALSE(annaMay("delete from VIEW_NOM_COUNTRIES"));
    EXPECT_FALSE(annaMay("update VIEW_EMPLOYEE set EMPLOYEE_CODE = 'X'"));
    EXPECT_FALSE(annaMay("select * from CORE_PROPERTIES"));
    EXPECT_FALSE(annaMay("select * from IBE$LOG_FIELDS"));
}

TEST_F(CoreSchema, ALoginNameCannotChangeTheGrant)
{
    // The quote in this name would close a quoted identifier, public would then be read as a
    // further grantee, and the dashes would hide the rest of the statement. The name belongs to
    // Anna's employee, so the next call grants to it as well.
    db.execute("insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID) values ('x\", public --', 1)");
    giveAnna("Contractors", "R");
    // The match is exact: the odd name must appear whole, as one user, and a further row for
    // PUBLIC would fail the test.
    EXPECT_THAT(db.rows("select distinct trim(RDB$USER) from RDB$USER_PRIVILEGES"
                        " where RDB$RELATION_NAME = 'CRM_CONTRACTORS' and RDB$USER_TYPE = 8 order by 1"),
                ElementsAre("ANNA", "SYSDBA", "x\", public --"));
}

TEST_F(CoreSchema, TheCurrentPositionIsTheLastEnteredOfThoseHeldToday)
{
    const QString current = "select EMPLOYEE_NAME, IS_EMPLOYED, WORK_HOURS from VIEW_EMPLOYEE_WITH_POSITION";
    // With no position entered she still has a row, marked as not employed and without hours.
    EXPECT_THAT(db.rows(current), ElementsAre("Anna Berg|0|<null>"));

    // Hours, appointment and release of four positions. 4 has no limits and 6 runs from today to
    // tomorrow, so both are held today, and 6 wins as the later entry. 7 is out because the day of
    // release no longer counts, and 8 because it starts tomorrow.
    for (const char* hoursAndPeriod :
         {"4, null, null", "6, current_date, current_date + 1", "7, null, current_date", "8, current_date + 1, null"}) {
        // One marker takes all three values as SQL text, since current_date + 1 is an expression
        // and not a value to bind.
        db.execute(
            QString("insert into EMPLOYEE_POSITIONS (EMPLOYEE_ID, WORK_HOURS, APPOINTED, RELEASED) values (1, %1)")
                .arg(hoursAndPeriod));
    }
    EXPECT_THAT(db.rows(current), ElementsAre("Anna Berg|1|6"));
}

TEST_F(CoreSchema, WhatAnEngagementUsesCannotBeDeleted)
{
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_NAME, ACCOUNT_MANAGER_ID) values ('Acme', 1)");
    // Anna is the only employee, so a delete without a condition reaches just her.
    EXPECT_EQ(refusalOf("delete from VIEW_EMPLOYEE"), "EmployeeIsUsedInContractors");

    db.execute("insert into AUDIT_AUDITS (CONTRACTOR_ID, ENGAGEMENT_TYPE, AUDIT_NOTE) values (1, 4, '')");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (1, 1)");
    // The insert named neither the project mark nor a folder; the joined row shows that the
    // database supplied both.
    EXPECT_THAT(db.rows("select AUDIT_IS_PROJECT, AUDIT_NOTE, OBJECT_TYPE from AUDIT_AUDITS"
                        " join AD_ATTACHMENT_FOLDERS using (FOLDER_ID)"),
                ElementsAre("1|<null>|Engagement"));
    // Anna still manages Acme, yet the refusal now names the audit: with both uses present, that
    // one is reported.
    EXPECT_EQ(refusalOf("delete from VIEW_EMPLOYEE"), "EmployeeIsUsedInAudit");
    EXPECT_EQ(refusalOf("delete from CRM_CONTRACTORS"), "ContractorIsUsedInAudit");
}

// A task says who created it and who has it to do, and a calendar is its employee's: neither is left without them.
TEST_F(CoreSchema, AnEmployeeWithTasksOrEventsStays)
{
    db.execute("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Boris')");
    // The first task names Boris, employee 2, only as creator and the second only as assignee, so
    // each link is tested alone.
    const std::pair<const char*, const char*> uses[] = {
        {"insert into PM_TASKS (TASK_TITLE, CREATOR_ID) values ('Plan', 2)", "EmployeeIsUsedInTasks"},
        {"insert into PM_TASKS (TASK_TITLE, ASSIGNEE_ID) values ('Visit', 2)", "EmployeeIsUsedInTasks"},
        {"insert into PM_EVENTS (EMPLOYEE_ID, EVENT_START, EVENT_FINISH) values (2, current_timestamp, current_timestamp)",
         "EmployeeIsUsedInEvents"}};
    for (const auto& [use, refusal] : uses) {
        db.execute(use);
        EXPECT_EQ(refusalOf("delete from VIEW_EMPLOYEE where EMPLOYEE_ID = 2"), refusal) << use;
        // Both tables are emptied each round, so that the next refusal has a single cause and the
        // last delete finds none.
        db.execute("delete from PM_TASKS");
        db.execute("delete from PM_EVENTS");
    }
    EXPECT_EQ(refusalOf("delete from VIEW_EMPLOYEE where EMPLOYEE_ID = 2"), "");
}

TEST_F(CoreSchema, TheChangeLogRecordsKeysAndChangedFieldsWhileItIsActive)
{
    const QString log = "select OPERATION, KEY_FIELD, KEY_VALUE, FIELD_NAME, OLD_VALUE, NEW_VALUE from IBE$LOG_TABLES T"
                        " join IBE$LOG_KEYS K on K.LOG_TABLES_ID = T.ID join IBE$LOG_FIELDS F on F.LOG_TABLES_ID = T.ID"
                        " where TABLE_NAME = 'EMPLOYEE' and FIELD_NAME <> 'EMPLOYEE_ID' order by T.ID";
    // Anna's own insert left no trace, as logging had not been switched on.
    EXPECT_THAT(db.rows(log), IsEmpty());

    giveAnna("HR", "W");
    db.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    Connection anna(db.options("ANNA"));
    // The view's EMPLOYEE_CODE is logged under the table's column name, EMPLOYEE_SHIF. The
    // inserted row gets key 2, after Anna's 1, which the update and the delete rely on.
    for (const char* change : {"insert into VIEW_EMPLOYEE (EMPLOYEE_CODE) values ('A')",
                               "update VIEW_EMPLOYEE set EMPLOYEE_CODE = 'B' where EMPLOYEE_ID = 2",
                               "delete from VIEW_EMPLOYEE where EMPLOYEE_ID = 2"})
        anna.defaultTransaction().execute(SqlText::dynamic(change));
    db.execute("execute procedure LOG_TABLES_ACTIVE(0)");
    // Made after logging was switched off: a row with C in the log would fail the match below.
    db.execute("update EMPLOYEE set EMPLOYEE_SHIF = 'C'");

    // An update of a table with texts also writes the marker that says its log names the texts it changed (none here).
    EXPECT_THAT(db.rows(log),
                ElementsAre("I|EMPLOYEE_ID|2|EMPLOYEE_SHIF|<null>|A", "U|EMPLOYEE_ID|2|EMPLOYEE_SHIF|A|B",
                            "U|EMPLOYEE_ID|2|IBE$BLOBS|<null>|", "D|EMPLOYEE_ID|2|EMPLOYEE_SHIF|B|<null>"));
}

TEST_F(CoreSchema, ImportedRowsStayUnstampedAndNewKeysFollowThem)
{
    db.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, 1)");
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID) values (500)");
    // Brings key generation up to the imported 500. It has to come before the next insert, which
    // asks for a new key with 0 and gets 501.
    db.execute("execute procedure CORE_UPDATE_TABLE_GENERATORS(0)");
    db.execute("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, 1)");
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID) values (0)");
    // Only the stamp of the change appears on row 500; its creator stays null, as imported.
    db.execute("update EMPLOYEE set EMPLOYEE_SHIF = 'X' where EMPLOYEE_ID = 500");

    EXPECT_THAT(db.rows("select EMPLOYEE_ID, CREATEDBY, MODIFIEDBY from EMPLOYEE where EMPLOYEE_ID > 1 order by 1"),
                ElementsAre("500|<null>|SYSDBA", "501|SYSDBA|<null>"));
}

TEST_F(CoreSchema, AnOpenEngagementHearsEveryChangeOfWhatItShowsOfItsFirmClientAndTeam)
{
    db.execute("insert into ORGANISATIONS (ORGANISATION_NAME) values ('Morvell Audit')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_NAME) values ('Acme')");
    db.execute("insert into AUDIT_AUDITS (ORGANISATION_ID, CONTRACTOR_ID, ENGAGEMENT_TYPE) values (1, 1, 0)");
    db.execute("insert into ORGANISATION_OFFICES (OFFICE_NAME, HEAD_OFFICE) values ('Branch', 0)");

    // Later cases build on earlier ones: Anna is on the team before her name changes, and the head
    // office is entered before its web address is updated. The last case turns the branch into a
    // head office.
    const std::pair<const char*, const char*> cases[] = {
        {"insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (1, 1)", "TEAM_CHANGED_1"},
        {"update AUDIT_AUDITS set AUDIT_TEAM_LEADER = 1", "TEAMLEADER_CHANGED_1"},
        {"update AUDIT_AUDITS set AUDIT_MANAGER = 1", "MANAGER_CHANGED_1"},
        {"update AUDIT_AUDITS set AUDIT_PARTNER = 1", "PARTNER_CHANGED_1"},
        {"update AUDIT_AUDITS set AUDIT_NAME = 'Year end'", "AUDIT_CHANGED_1"},
        {"update ORGANISATIONS set ORGANISATION_NAME = 'Morvell & Co'", "ORGANISATION_CHANGED_1"},
        {"update CRM_CONTRACTORS set CONTRACTOR_NAME = 'Acme Ltd'", "CONTRACTOR_CHANGED_1"},
        {"update EMPLOYEE set EMPLOYEE_LASTNAME = 'Bergh'", "USER_CHANGED_1"},
        {"insert into EMPLOYEE_AUDIT (EMPLOYEE_ID, SIGN_INITIALS) values (1, 'AB')", "USER_CHANGED_1"},
        {"insert into ORGANISATION_OFFICES (OFFICE_NAME, HEAD_OFFICE) values ('Head', 1)", "ORGHEADOFFICE_CHANGED_1"},
        {"update ORGANISATION_OFFICES set OFFICE_WEB = 'morvell.example' where HEAD_OFFICE = 1",
         "ORGHEADOFFICE_CHANGED_1"},
        {"update ORGANISATION_OFFICES set HEAD_OFFICE = 1 where OFFICE_NAME = 'Branch'", "ORGHEADOFFICE_CHANGED_1"},
    };
    Connection connection(db.options());
    EventListener listener(connection);
    QStringList heard;
    QObject::connect(&listener, &EventListener::posted, [&](const QString& name) { heard << name; });
    QStringList names;
    for (const auto& [change, name] : cases)
        names << name;
    // Listening begins before the first change, since an event posted earlier would not be
    // delivered.
    listener.listen(names);

    for (const auto& [change, name] : cases) {
        // Some names occur in several cases, so what was heard before must be forgotten, or an old
        // USER_CHANGED_1 would satisfy the next case.
        heard.clear();
        db.execute(change);
        // Events arrive asynchronously, so the wait keeps the event loop running and ends as soon
        // as the name is heard, after 20 seconds at the latest. Other events heard meanwhile do no
        // harm.
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.contains(name); }, 20'000)) << change;
    }
}

} // namespace
} // namespace quenley::test
