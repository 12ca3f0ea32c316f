// The generators hand out the keys of every colleague's next rows. No login moves one by a step of its own: a login
// draws a key only forward, through the procedure that the program's windows use, and the rows it adds get theirs from
// the server.

#include "platform/data/connection.h"
#include "support/error_text.h"
#include "support/services/test_services.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

const QString kEvent = "execute procedure ADD_PM_EVENT(null, 'Probe', null, null, 0, current_timestamp, "
                       "current_timestamp, 0, 0, 0, 0, 0, null, null, null, null, null, null, null, null)";

/// On the server, logins of no employee (NOBODY), of an employee without permissions (NEWCOMER), of one who works
/// with the calendar (PLANNER), of one who writes methodologies (AUTHOR) and of one who only reads them (LIBRARIAN),
/// and a few events of the administrator's.
class GeneratorRights : public testing::Test
{
protected:
    GeneratorRights()
    {
        services.server().addLogin("NOBODY");
        services.addUser("NEWCOMER");
        services.addUser("PLANNER", {{"PMEvents", aclWrite}});
        services.addUser("AUTHOR", {{"Methods", aclWrite}});
        services.addUser("LIBRARIAN", {{"Methods", aclRead}});
        for (int i = 0; i < 3; ++i)
            db.execute(kEvent);
    }

    std::string runAs(const QString& login, const QString& sql, const Params& params = {})
    {
        return errorOf([&] {
            Connection connection(db.options(login));
            connection.defaultTransaction().execute(SqlText::dynamic(sql), params);
            connection.defaultTransaction().commit();
        });
    }

    qint64 drawn() { return db.scalar("select gen_id(GEN_PM_EVENTS_ID, 0) from RDB$DATABASE").toInt64(); }

    TestServices services{TestServices::Server};
    TestDatabase& db = services.database();
};

// Set back, the generator would hand out the keys of stored events, and every colleague's next event would be refused;
// set far forward, it would reach its end. Neither moves for any login, whatever the statement.
TEST_F(GeneratorRights, NoLoginSetsAGeneratorBackOrForwardByAStepOfItsOwn)
{
    const qint64 before = drawn();
    for (const char* login : {"NOBODY", "NEWCOMER", "PLANNER"}) {
        SCOPED_TRACE(login);
        for (const char* step : {"-3", "0", "1", "4611686018427387904"}) {
            SCOPED_TRACE(step);
            EXPECT_THAT(runAs(login, QString("select gen_id(GEN_PM_EVENTS_ID, %1) from RDB$DATABASE").arg(step)),
                        HasSubstr("no permission"));
            EXPECT_THAT(runAs(login, QString("execute block as declare K bigint; begin "
                                             "K = gen_id(GEN_PM_EVENTS_ID, %1); end")
                                         .arg(step)),
                        HasSubstr("no permission"));
        }
        EXPECT_THAT(runAs(login, "select next value for GEN_PM_EVENTS_ID from RDB$DATABASE"),
                    HasSubstr("no permission"));
        // The key procedure only moves forward, and only a generator of the database, whatever the name says.
        for (const auto& [name, step] : {std::pair{"GEN_PM_EVENTS_ID", -3},
                                         {"GEN_PM_EVENTS_ID, -3) + (0", 1},
                                         {"RDB$BACKUP_HISTORY", 1},
                                         {"NO_SUCH_GENERATOR", 1}})
            EXPECT_THAT(runAs(login, "select NEXT_KEY(:G, :S) from RDB$DATABASE", {{"G", name}, {"S", step}}),
                        HasSubstr(QString(login) == "NOBODY" ? "ERRNOPERMISSIONS" : "ERRINCORRECTOPERATION"))
                << name << " " << step;
        EXPECT_THAT(runAs(login, "select NEXT_KEY('GEN_PM_EVENTS_ID', null) from RDB$DATABASE"),
                    HasSubstr(QString(login) == "NOBODY" ? "ERRNOPERMISSIONS" : "ERRINCORRECTOPERATION"));
    }
    // Nor far forward: one step of its own would carry the package generator past the integer that the merge keeps
    // a package's key in, and a loop of them any generator to its end. Nor at all for a login of no employee.
    for (const char* login : {"NOBODY", "NEWCOMER", "PLANNER"}) {
        SCOPED_TRACE(login);
        for (const char* generator : {"GEN_CORE_OFFLINE_DATA_ID", "GEN_PM_EVENTS_ID"})
            EXPECT_THAT(runAs(login, "select NEXT_KEY(:G, 2147483647) from RDB$DATABASE", {{"G", generator}}),
                        HasSubstr(QString(login) == "NOBODY" ? "ERRNOPERMISSIONS" : "ERRINCORRECTOPERATION"))
                << generator;
        EXPECT_THAT(runAs(login, "select NEXT_KEY('GEN_PM_EVENTS_ID', 2) from RDB$DATABASE"),
                    HasSubstr(QString(login) == "NOBODY" ? "ERRNOPERMISSIONS" : "ERRINCORRECTOPERATION"));
    }
    EXPECT_THAT(runAs("NOBODY", "select NEXT_KEY('GEN_PM_EVENTS_ID', 1) from RDB$DATABASE"),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_THAT(runAs("NOBODY", "select NEXT_KEY('GEN_PM_EVENTS_ID', 0) from RDB$DATABASE"),
                HasSubstr("ERRNOPERMISSIONS"));
    EXPECT_EQ(drawn(), before);
    EXPECT_EQ(runAs("SYSDBA", kEvent), "no error") << "the administrator's next event takes a free key";
    EXPECT_EQ(drawn(), before + 1);
}

// Every generator of the database, as the catalogue lists them, so that a new one is closed too.
TEST_F(GeneratorRights, EveryGeneratorIsClosedToEveryLogin)
{
    const QStringList generators =
        db.rows("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    ASSERT_GT(generators.size(), 100);
    Connection newcomer(db.options("NEWCOMER"));
    QStringList open;
    for (const QString& generator : generators) {
        const std::string outcome = errorOf([&] {
            newcomer.defaultTransaction().scalar(
                SqlText::dynamic(QString("select gen_id(\"%1\", 0) from RDB$DATABASE").arg(generator)));
        });
        if (outcome.find("no permission") == std::string::npos)
            open << generator + ": " + QString::fromStdString(outcome);
    }
    EXPECT_THAT(open, testing::IsEmpty());
}

// What the program's windows do: a key drawn ahead of the save, forward, and a row whose key the server draws.
TEST_F(GeneratorRights, AnEmployeeDrawsKeysForwardAndAddsRowsWhoseKeysTheServerDraws)
{
    const qint64 before = drawn();
    Connection planner(db.options("PLANNER"));
    EXPECT_EQ(planner.nextGeneratorValue("GEN_PM_EVENTS_ID"), before + 1);
    EXPECT_EQ(planner.nextGeneratorValue("gen_pm_events_id"), before + 2);
    EXPECT_EQ(planner.nextGeneratorValue("GEN_PM_EVENTS_ID", 0), before + 2) << "step 0 reads the last key";
    EXPECT_EQ(runAs("PLANNER", kEvent), "no error");
    EXPECT_EQ(db.scalar("select count(*) from PM_EVENTS").toInt(), 4);
    EXPECT_EQ(drawn(), before + 3);
}

// A methodology's store passes over a key that a stored row has, and the generator that gave it moves on past the
// stored keys. How far is the server's to say: just past the highest key committed in the tables that the generator
// draws the keys of, for whoever writes methodologies; never by a step of the caller's choosing, nor past a row of his
// own that he may take back.
TEST_F(GeneratorRights, OnlyTheServerCatchesAMethodologyGeneratorUpAndOnlyPastTheStoredKeys)
{
    const QStringList caughtUp = db.rows("select distinct trim(GENERATOR_NAME) from CORE_TABLE_GENERATORS "
                                         "where CATCH_UP_PERMISSION is not null");
    ASSERT_THAT(caughtUp, testing::Contains("GEN_AUDIT_STEPS_ID"));
    for (const QString& generator : caughtUp) {
        SCOPED_TRACE(generator.toStdString());
        const qint64 before = db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
        for (const char* step : {"2", "3", "1000000", "2147483647"})
            EXPECT_THAT(
                runAs("AUTHOR", QString("select NEXT_KEY(:G, %1) from RDB$DATABASE").arg(step), {{"G", generator}}),
                HasSubstr("ERRINCORRECTOPERATION"))
                << step;
        EXPECT_EQ(db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64(), before);
    }

    for (const int key : {101, 102, 250})
        db.execute("insert into AUDIT_STEPS (STEP_ID, STEP_NAME) values (:K, 'Stored')", {{"K", key}});
    const auto generator = [&] { return db.scalar("select gen_id(GEN_AUDIT_STEPS_ID, 0) from RDB$DATABASE"); };
    const auto setBack = [&] { db.execute("alter sequence GEN_AUDIT_STEPS_ID restart with 100"); };
    const QString freeKey = "select KEY_VALUE || ' ' || STORED from NEXT_FREE_KEY('GEN_AUDIT_STEPS_ID')";
    const auto freeKeyAs = [&](const QString& login) {
        QString answer;
        const std::string error = errorOf([&] {
            Connection connection(db.options(login));
            answer = connection.defaultTransaction().scalar(SqlText::dynamic(freeKey)).toString();
        });
        return error == "no error" ? answer.toStdString() : error;
    };
    // Ahead of the stored keys: the next key, as NEXT_KEY gives it.
    db.execute("alter sequence GEN_AUDIT_STEPS_ID restart with 300");
    EXPECT_EQ(freeKeyAs("AUTHOR"), "301 0");
    // Behind them: just past the highest, however far behind.
    setBack();
    EXPECT_EQ(freeKeyAs("AUTHOR"), "251 0");
    EXPECT_EQ(generator(), 251);
    // A row of his own sets no length of step: he stores none ahead of the generator, and one that he has not
    // committed, and may take back, is not counted.
    setBack();
    {
        Connection author(db.options("AUTHOR"));
        Transaction work(author);
        EXPECT_THAT(errorOf([&] {
                        work.execute(SqlText::dynamic(
                            "insert into AUDIT_STEPS (STEP_ID, STEP_NAME) values (1000000000, 'Mine')"));
                    }),
                    HasSubstr("ERRINCORRECTOPERATION"));
        work.execute(SqlText::dynamic("insert into AUDIT_STEPS (STEP_ID, STEP_NAME) values (99, 'Mine')"));
        EXPECT_EQ(work.scalar(SqlText::dynamic(freeKey)).toString(), "251 0");
        work.rollback();
    }
    EXPECT_EQ(generator(), 251);

    // Whoever only reads methodologies is told that the key is stored, and the generator moves by that one key; who
    // may not read them draws nothing.
    setBack();
    EXPECT_EQ(freeKeyAs("LIBRARIAN"), "101 1");
    EXPECT_EQ(freeKeyAs("LIBRARIAN"), "102 1");
    for (const char* login : {"NOBODY", "NEWCOMER", "PLANNER"})
        EXPECT_THAT(freeKeyAs(login), testing::AnyOf(HasSubstr("ERRNOPERMISSIONS"), HasSubstr("no permission")))
            << login;
    EXPECT_EQ(generator(), 102);
    // Nor any generator but the methodology's.
    setBack();
    for (const char* name : {"GEN_PM_EVENTS_ID", "GEN_CORE_OFFLINE_DATA_ID", "GEN_AUDIT_STEPS_ID, 1) + (0",
                             "RDB$BACKUP_HISTORY", "NO_SUCH_GENERATOR"})
        EXPECT_THAT(runAs("AUTHOR", "select KEY_VALUE from NEXT_FREE_KEY(:G)", {{"G", name}}),
                    HasSubstr("ERRINCORRECTOPERATION"))
            << name;
    EXPECT_EQ(generator(), 100);
    EXPECT_EQ(db.scalar("select max(STEP_ID) from AUDIT_STEPS"), 250);
}

// A methodology's rows keep their keys in every engagement made from it, whose own new sections and papers draw from
// the same generators. A writer of methodologies who stored a row under a key ahead of its generator would have it met
// there by a colleague's next section, refused, or by her next paper, which would take the copied paper's place with
// whatever it held. Every table of a methodology whose keys the program draws ahead takes only a key that its
// generator has handed out, on insert and on a change of the key; what the store draws is stored.
TEST_F(GeneratorRights, AMethodologyRowTakesOnlyAKeyThatItsGeneratorHasHandedOut)
{
    const std::vector<std::pair<QString, QString>> tables = [&] {
        std::vector<std::pair<QString, QString>> all;
        for (const QString& row : db.rows("select trim(TABLE_NAME) || ' ' || trim(FIELD_NAME) || ' ' || "
                                          "trim(GENERATOR_NAME) from CORE_TABLE_GENERATORS "
                                          "where CATCH_UP_PERMISSION is not null order by 1"))
            all.emplace_back(row.section(' ', 0, 1), row.section(' ', 2));
        return all;
    }();
    ASSERT_GE(tables.size(), 18u);
    for (const auto& [table, generator] : tables) {
        SCOPED_TRACE(table.toStdString());
        const qint64 handedOut = db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
        const QString name = table.section(' ', 0, 0), key = table.section(' ', 1, 1);
        for (const qint64 ahead : {handedOut + 1, handedOut + 1000, qint64(9223372036854775000)})
            EXPECT_THAT(runAs("AUTHOR", QString("insert into %1 (%2) values (:K)").arg(name, key), {{"K", ahead}}),
                        HasSubstr("ERRINCORRECTOPERATION"))
                << ahead;
    }

    Connection author(db.options("AUTHOR"));
    const qint64 drawn = author.defaultTransaction()
                             .scalar(SqlText::dynamic("select KEY_VALUE from NEXT_FREE_KEY('GEN_AUDIT_STEPS_ID')"))
                             .toInt64();
    author.defaultTransaction().commit();
    EXPECT_EQ(runAs("AUTHOR", "execute procedure ADD_STEP(:K, 'M', 'Drawn', -1, null, 1, 1, null)", {{"K", drawn}}),
              "no error");
    EXPECT_THAT(runAs("AUTHOR", "execute procedure ADD_STEP(:K, 'P', 'Planted', -1, :M, 1, 1, null)",
                      {{"K", drawn + 2}, {"M", drawn}}),
                HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_THAT(
        runAs("AUTHOR", "update AUDIT_STEPS set STEP_ID = :A where STEP_ID = :K", {{"A", drawn + 5}, {"K", drawn}}),
        HasSubstr("ERRINCORRECTOPERATION"));
    EXPECT_EQ(runAs("AUTHOR", "update AUDIT_STEPS set STEP_NAME = 'Renamed' where STEP_ID = :K", {{"K", drawn}}),
              "no error");
    EXPECT_EQ(db.rows("select STEP_ID || ' ' || STEP_NAME from AUDIT_STEPS where STEP_ID >= :K", {{"K", drawn}}),
              QStringList{QString("%1 Renamed").arg(drawn)});
    // The database's administrator keeps the keys he gives, as a file of one's own does.
    EXPECT_EQ(
        runAs("SYSDBA", "insert into AUDIT_STEPS (STEP_ID, STEP_NAME) values (:K, 'Restored')", {{"K", drawn + 100}}),
        "no error");
}

// A writer of methodologies stores a section under the key he gives it, so he could store one near the end of the
// keys, and one at the key that the generator gives next: the catch-up past the stored keys would then carry the
// generator there in one call, and every colleague's next section, in a methodology or in an engagement, would find it
// at its end. It moves at most as far as a step of a 32-bit integer, as the store's longest step did, and the next key
// it gives is free all the same.
TEST_F(GeneratorRights, TheCatchUpOfAMethodologyGeneratorGoesNoFurtherThanAStepOfA32BitInteger)
{
    const auto generator = [&] {
        return db.scalar("select gen_id(GEN_AUDIT_STEPS_ID, 0) from RDB$DATABASE").toInt64();
    };
    const qint64 before = generator();
    // Only the database's administrator stores one ahead of the generator now, as a restore may.
    for (const qint64 key : {before + 1, qint64(9223372036854775000)})
        EXPECT_EQ(runAs("SYSDBA", "insert into AUDIT_STEPS (STEP_ID, STEP_NAME) values (:K, 'Planted')", {{"K", key}}),
                  "no error");
    Connection author(db.options("AUTHOR"));
    const Record drawn = *author.defaultTransaction().row(
        SqlText::dynamic("select KEY_VALUE, STORED from NEXT_FREE_KEY('GEN_AUDIT_STEPS_ID')"));
    author.defaultTransaction().commit();
    EXPECT_EQ(drawn["STORED"].toInt(), 0);
    EXPECT_GT(drawn["KEY_VALUE"].toInt64(), before + 1);
    EXPECT_LE(generator(), before + 1 + 2147483647LL);
    EXPECT_EQ(drawn["KEY_VALUE"].toInt64(), generator());
}

// The same holds where the server adds a row of its own under a key it draws, passing over keys that stored rows have:
// a namespace that an import brings, which only the database's administrator may store under a key ahead of the
// generator now, as a restore may; a writer of methodologies is refused one.
TEST_F(GeneratorRights, AProcedureThatPassesOverStoredKeysGoesNoFurtherThanAStepOfA32BitInteger)
{
    const auto generator = [&] {
        return db.scalar("select gen_id(GEN_AUDIT_NAMESPACES_ID, 0) from RDB$DATABASE").toInt64();
    };
    const qint64 before = generator();
    const QString plant = "insert into AUDIT_NAMESPACES (NAMESPACE_ID, NAMESPACE) values (:K, :N)";
    for (const qint64 key : {before + 1, qint64(9223372036854775000)}) {
        const Params planted = {{"K", key}, {"N", QString("Planted %1").arg(key)}};
        EXPECT_THAT(runAs("AUTHOR", plant, planted), HasSubstr("ERRINCORRECTOPERATION"));
        EXPECT_EQ(runAs("SYSDBA", plant, planted), "no error");
    }
    EXPECT_EQ(runAs("AUTHOR", "execute procedure ADD_NAMESPACE('Imported')"), "no error");
    EXPECT_LE(generator(), before + 1 + 2147483647LL);
    EXPECT_EQ(db.scalar("select NAMESPACE_ID from AUDIT_NAMESPACES where NAMESPACE = 'Imported'").toInt64(),
              generator());
}

// The task windows draw a new task's, activity's or called number's key before its first save, so the server takes a
// key from the caller; but only one that the generator has handed out. One ahead of it would be a colleague's next
// key, and every new task of the firm would be refused until the generator passed it.
TEST_F(GeneratorRights, ATaskItsActivitiesAndTheNumbersCalledTakeOnlyAKeyThatTheGeneratorHandedOut)
{
    services.addUser("TASKER", {{"PMTasks", aclWrite}});
    services.addUser("COLLEAGUE", {{"PMTasks", aclWrite}});
    const auto last = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    Connection tasker(db.options("TASKER"));
    const qint64 task = tasker.nextGeneratorValue("GEN_PM_TASKS_TASK_ID");
    const qint64 call = tasker.nextGeneratorValue("GEN_PM_TASK_ACTIVITY_ID");
    // Each with its key drawn as its window draws it, or drawn here (0); the phone call's number needs the call first.
    const struct
    {
        const char* what;
        const char* generator;
        qint64 drawn;
        QString insert;
    } kCases[] = {
        {"a task", "GEN_PM_TASKS_TASK_ID", task,
         "insert into VIEW_USER_TASKS (TASK_ID, TASK_TITLE, TASK_STATUS, TASK_VISIBILITY) "
         "values (:K, 'Chase the bank letter', 1, 2)"},
        {"an activity", "GEN_PM_TASK_ACTIVITY_ID", 0,
         QString("insert into VIEW_PM_TASK_ACTIVITY (ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE) "
                 "values (:K, %1, 'NOTE', 'Asked for the signed copy')")
             .arg(task)},
        {"an extended phone call", "GEN_PM_TASK_ACTIVITY_ID", call,
         QString("insert into VIEW_PM_TASK_ACT_PCALL_EXT (ACTIVITY_ID, TASK_ID, TALKED_ABOUT) values (:K, %1, 'Stock')")
             .arg(task)},
        {"a number called", "GEN_PM_TASK_ACT_PCALL_EXT_ID", 0,
         QString("insert into VIEW_PM_TASK_ACT_PCALL_EXT_CONT (CONTACT_ID, ACTIVITY_ID, CONTACT_PHONE) "
                 "values (:K, %1, '0207 946 0000')")
             .arg(call)},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.what);
        for (const qint64 ahead : {last(each.generator) + 1, qint64(1000000)})
            EXPECT_THAT(runAs("TASKER", each.insert, {{"K", ahead}}), HasSubstr("ERRINCORRECTOPERATION")) << ahead;
        const qint64 key = each.drawn ? each.drawn : tasker.nextGeneratorValue(each.generator);
        EXPECT_EQ(runAs("TASKER", each.insert, {{"K", key}}), "no error");
    }
    EXPECT_EQ(runAs("COLLEAGUE", "insert into VIEW_USER_TASKS (TASK_TITLE, TASK_STATUS, TASK_VISIBILITY) "
                                 "values ('Book the stock count', 1, 0)"),
              "no error")
        << "a colleague's next task";
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from PM_TASK_ACTIVITY_PCALL_EXT_CONT").toInt(), 1);
}

// The clients' window draws a new client's, contact person's or premise's key before its first save, as the task
// windows do: one ahead of the generator would be the next new client's, or person's, of the whole firm.
TEST_F(GeneratorRights, AClientItsContactPersonsAndPremisesTakeOnlyAKeyThatTheGeneratorHandedOut)
{
    services.addUser("SELLER", {{"Contractors", aclWrite}});
    services.addUser("COLLEAGUE", {{"Contractors", aclWrite}});
    const auto last = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    Connection seller(db.options("SELLER"));
    const qint64 client = seller.nextGeneratorValue("GEN_CRM_CONTRACTORS_ID");
    ASSERT_EQ(runAs("SELLER",
                    "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (:K, 'Calder Mills')",
                    {{"K", client}}),
              "no error");
    const struct
    {
        const char* table;
        const char* key;
        const char* generator;
        QString add;
    } kRows[] = {
        {"CRM_CONTRACTORS", "CONTRACTOR_ID", "GEN_CRM_CONTRACTORS_ID",
         "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (:K, 'Brightwater Foods')"},
        {"CRM_CONTRACTOR_EMPLOYEES", "EMPLOYEE_ID", "GEN_CRM_CONTRACTOR_EMPLOYEE_ID",
         QString("insert into VIEW_CRM_CONTRACTOR_EMPLOYEES (EMPLOYEE_ID, CONTRACTOR_ID, EMPLOYEE_NAME) "
                 "values (:K, %1, 'Helen Royd')")
             .arg(client)},
        {"CRM_CONTRACTOR_OFFICES", "OFFICE_ID", "GEN_CRM_CONTRACTOR_OFFICES_ID",
         QString(
             "insert into VIEW_CRM_CONTRACTOR_OFFICES (OFFICE_ID, CONTRACTOR_ID, OFFICE_NAME) values (:K, %1, 'Mill')")
             .arg(client)},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.table);
        for (const qint64 ahead : {last(row.generator) + 1, qint64(1000000)})
            EXPECT_THAT(runAs("SELLER", row.add, {{"K", ahead}}), HasSubstr("ERRINCORRECTOPERATION")) << ahead;
        EXPECT_EQ(runAs("SELLER", row.add, {{"K", seller.nextGeneratorValue(row.generator)}}), "no error");
        EXPECT_THAT(runAs("SELLER",
                          QString("update %1 set %2 = :K where %2 = (select max(%2) from %1)").arg(row.table, row.key),
                          {{"K", last(row.generator) + 1}}),
                    HasSubstr("ERRINCORRECTOPERATION"))
            << "a key moved ahead";
        EXPECT_EQ(runAs("COLLEAGUE", row.add, {{"K", Value()}}), "no error") << "a colleague's next row";
    }
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTORS").toInt(), 3);
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTOR_EMPLOYEES").toInt(), 2);
    EXPECT_EQ(db.scalar("select count(*) from CRM_CONTRACTOR_OFFICES").toInt(), 2);
}

// The lists of the practice, the organisation, the staff, planning, the workflows, the products and the
// administration, which their windows key ahead of the first save as the client window does: each takes only a key
// that its generator has handed out, from the least login that writes it. One ahead of the generator would be the
// key of a colleague's next row of that list, whose save would then be refused, or a key change would take it.
TEST_F(GeneratorRights, EveryListThatItsWindowKeysAheadTakesOnlyAKeyThatItsGeneratorHandedOut)
{
    db.execute("update or insert into NOM_COUNTRIES (COUNTRY_CODE, COUNTRY_NAME) values ('GB', 'United Kingdom')");
    db.execute("insert into PIVOTGRID_TYPES (TYPE_NAME) values ('Probe')");
    const std::map<QString, std::map<QString, TACLType>> kWriters = {
        {"LISTKEEPER", {{"Nomenclatures", aclWrite}}},
        {"ORGANISER", {{"Organisation", aclWrite}}},
        {"PERSONNEL", {{"HR", aclWrite}}},
        {"SELLER", {{"Contractors", aclWrite}}},
        {"TASKMASTER", {{"PMTasks", aclWrite}}},
        {"PLANS", {{"Planning", aclWrite}}},
        {"ADMINISTRATOR", {{"Administration", aclWrite}}},
        {"TEMPLATER", {{"ReportTemplates", aclWrite}}},
        {"SPECIFIER", {{"SMISpecifications", aclWrite}}},
        {"TIMEKEEPER", {{"Timesheet", aclWrite}, {"Nomenclatures", aclWrite}}},
        {"ENGAGER", {{"AuditEdit", aclWrite}}},
    };
    for (const auto& [login, levels] : kWriters)
        services.addUser(login, levels);
    // Each row as the least writer adds it, in the order of their references; :N is its name, told apart per row.
    const struct
    {
        const char* login;
        const char* table;
        const char* key;
        const char* generator;
        const char* columns;
        const char* values;
    } kLists[] = {
        {"LISTKEEPER", "RISK_CATEGORIES", "CATEGORY_ID", "GEN_RISK_CATEGORIES_ID", "CATEGORY_NAME", ":N"},
        {"LISTKEEPER", "RISK_CATEGORY_TYPES", "TYPE_ID", "GEN_RISK_CATEGORY_TYPES_ID", "CATEGORY_ID, TYPE_NAME",
         "(select max(CATEGORY_ID) from RISK_CATEGORIES), :N"},
        {"LISTKEEPER", "CONTROL_COMPONENTS", "COMPONENT_ID", "GEN_CONTROL_COMPONENTS_ID", "COMPONENT_NAME", ":N"},
        {"LISTKEEPER", "CONTROL_PRINCIPLES", "PRINCIPLE_ID", "GEN_CONTROL_PRINCIPLES_ID", "CONTROL_ID, PRINCIPLE_NAME",
         "(select max(COMPONENT_ID) from CONTROL_COMPONENTS), :N"},
        {"LISTKEEPER", "CONTROL_FOCUS", "FOCUS_ID", "GEN_CONTROL_FOCUS_ID", "PRINCIPLE_ID, FOCUS_NAME",
         "(select max(PRINCIPLE_ID) from CONTROL_PRINCIPLES), :N"},
        {"LISTKEEPER", "CRM_ACTIVITY_TYPES", "TYPE_ID", "GEN_CRM_ACTIVITY_TYPES_ID", "TYPE_NAME", ":N"},
        {"LISTKEEPER", "CRM_MARKET_TYPE", "MARKET_ID", "GEN_CRM_MARKET_TYPE_ID", "MARKET_NAME", ":N"},
        {"LISTKEEPER", "CRM_OWNERSHIP_TYPE", "OWNERSHIP_ID", "GEN_CRM_OWNERSHIP_TYPE_ID", "OWNERSHIP_NAME", ":N"},
        {"LISTKEEPER", "CRM_SECTORS_OF_ECONOMY", "SECTOR_ID", "GEN_CRM_SECTORS_OF_ECONOMY_ID", "SECTOR_NAME", ":N"},
        {"LISTKEEPER", "CRM_CONTRACTOR_OFFICE_TYPES", "TYPE_ID", "GEN_CRM_CONTRACTOR_OFFICE_T_ID", "TYPE_NAME", ":N"},
        {"LISTKEEPER", "NOM_AUDIT_UNIVERSE", "UNIVERSE_ID", "GEN_NOM_AUDIT_UNIVERSE_ID", "UNIVERSE_CODE", ":N"},
        {"LISTKEEPER", "NOM_AUDITED_ENTITIES", "ENTITY_ID", "GEN_NOM_AUDITED_ENTITIES_ID", "UNIVERSE_ID, ENTITY_NAME",
         "(select max(UNIVERSE_ID) from NOM_AUDIT_UNIVERSE), :N"},
        {"LISTKEEPER", "NOM_AUDITEE_STRUCTURES", "STRUCTURE_ID", "GEN_NOM_AUDITEE_STRUCTURES_ID",
         "STRUCTURE_CODE, STRUCTURE_NAME", ":N, :N"},
        {"LISTKEEPER", "NOM_AUDITEES", "AUDITEE_ID", "GEN_NOM_AUDITEES_ID", "STRUCTURE_ID, AUDITEE_NAME",
         "(select max(STRUCTURE_ID) from NOM_AUDITEE_STRUCTURES), :N"},
        {"LISTKEEPER", "NOM_AUDITEE_PROCESSES", "PROCESSES_ID", "GEN_NOM_AUDITEE_PROCESSES_ID",
         "PROCESSES_CODE, PROCESSES_NAME", ":N, :N"},
        {"LISTKEEPER", "NOM_AUDITEE_PROCESS_ITEMS", "PROCESS_ID", "GEN_NOM_AUDITEE_PROCESSITEMS_ID",
         "PROCESSES_ID, PROCESS_NAME", "(select max(PROCESSES_ID) from NOM_AUDITEE_PROCESSES), :N"},
        {"LISTKEEPER", "NOM_COUNTRY_REGIONS", "REGION_ID", "GEN_NOM_COUNTRY_REGIONS_ID", "COUNTRY_CODE, REGION_NAME",
         "'GB', :N"},
        {"LISTKEEPER", "NOM_COUNTRY_MUNICIPALITIES", "MUNICIPALITY_ID", "GEN_NOM_COUNTRY_MUNICIPALIT_ID",
         "MUNICIPALITY_NAME", ":N"},
        {"LISTKEEPER", "NOM_COUNTRY_SETTLEMENTS", "SETTLEMENT_ID", "GEN_NOM_COUNTRY_SETTLEMENTS_ID", "SETTLEMENT_NAME",
         ":N"},
        {"LISTKEEPER", "NOM_TAGS", "TAG_ID", "GEN_NOM_TAGS_ID", "TAG_NAME", ":N"},
        {"LISTKEEPER", "VIEW_PM_TASK_OBJECTIVES", "OBJECTIVE_ID", "GEN_PM_TASK_OBJECTIVES_ID", "OBJECTIVE_NAME", ":N"},
        {"ORGANISER", "ORGANISATIONS", "ORGANISATION_ID", "GEN_ORGANISATIONS_ID", "ORGANISATION_NAME", ":N"},
        {"ORGANISER", "ORGANISATION_OFFICES", "OFFICE_ID", "GEN_ORGANISATION_OFFICES_ID", "OFFICE_NAME", ":N"},
        {"ORGANISER", "ORGANISATION_STRUCTURE", "DEPARTMENT_ID", "GEN_ORGANISATION_STRUCTURE_ID", "DEPARTMENT_NAME",
         ":N"},
        {"PERSONNEL", "EMPLOYEE", "EMPLOYEE_ID", "GEN_EMPLOYEE_ID", "EMPLOYEE_FIRSTNAME", ":N"},
        {"PERSONNEL", "HR_POSITIONS", "POSITION_ID", "GEN_HR_POSITIONS_ID", "POSITION_NAME", ":N"},
        {"PERSONNEL", "HR_PLANNED_LEAVE", "LEAVE_ID", "GEN_HR_PLANNED_LEAVE_ID", "LEAVE_NAME", ":N"},
        {"PERSONNEL", "VIEW_HR_WORKCALENDAR", "CALENDAR_ID", "GEN_HR_WORKCALENDAR_ID", "CALENDAR_NAME", ":N"},
        {"PERSONNEL", "EMPLOYEE_POSITIONS", "EMPPOSITION_ID", "GEN_EMPLOYEE_POSITIONS_ID", "EMPLOYEE_ID",
         "(select max(EMPLOYEE_ID) from EMPLOYEE)"},
        {"PERSONNEL", "EMPLOYEE_LEAVE", "EMPLLEAVE_ID", "GEN_EMPLOYEE_LEAVE_ID", "EMPLOYEE_ID, LEAVE_ID",
         "(select max(EMPLOYEE_ID) from EMPLOYEE), (select max(LEAVE_ID) from HR_PLANNED_LEAVE)"},
        {"SELLER", "CRM_CONTRACTOR_GROUPS", "GROUP_ID", "GEN_CRM_CONTRACTOR_GROUP_ID", "GROUP_NAME", ":N"},
        {"SELLER", "CRM_PRODUCT_UNITS", "UNIT_ID", "GEN_CRM_PRODUCT_UNITS_ID", "UNIT_NAME", ":N"},
        {"SELLER", "CRM_PRODUCTS", "PRODUCT_ID", "GEN_CRM_PRODUCTS_ID", "PRODUCT_NAME", ":N"},
        {"SELLER", "CRM_PRODUCT_OPTIONS", "OPTION_ID", "GEN_CRM_PRODUCT_OPTIONS_ID", "PRODUCT_ID, OPTION_NAME",
         "(select min(PRODUCT_ID) from CRM_PRODUCTS), :N"},
        {"SELLER", "CRM_NOM_PRODUCT_CHARACT", "CHARACTERISTICS_ID", "GEN_CRM_NOM_PRODUCT_CHARACT_ID",
         "CHARACTERISTICS_NAME", ":N"},
        {"SELLER", "CRM_NOM_PRODUCT_CHARACT_IT", "CHARACTERISTIC_ID", "GEN_CRM_NOM_PRODUCT_CH_IT_ID",
         "CHARACTERISTICS_ID", "(select max(CHARACTERISTICS_ID) from CRM_NOM_PRODUCT_CHARACT)"},
        {"SELLER", "VIEW_CRM_PRICELISTS", "PRICELIST_ID", "GEN_CRM_PRICELISTS_ID", "PRICELIST_NAME", ":N"},
        {"SELLER", "CRM_PRICELIST_VERSIONS", "VERSION_ID", "GEN_CRM_PRICELIST_VERSIONS_ID",
         "PRICELIST_ID, VERSION_NAME, VERSION_VALID_FROM",
         "0, :N, date '2026-01-01' + char_length(cast(:N as varchar(20)))"},
        {"TASKMASTER", "PM_RESOURCE_GROUPS", "GROUP_ID", "GEN_PM_RESOURCE_GROUPS_ID", "GROUP_NAME", ":N"},
        {"TASKMASTER", "PM_RESOURCES", "RESOURCE_ID", "GEN_PM_RESOURCES_ID", "RESOURCE_NAME", ":N"},
        {"TASKMASTER", "PM_WORKFLOW_GROUPS", "GROUP_ID", "GEN_PM_WORKFLOW_GROUPS_ID", "GROUP_NAME", ":N"},
        {"TASKMASTER", "PM_WORKFLOWS", "WORKFLOW_ID", "GEN_PM_WORKFLOWS_ID", "WORKFLOW_NAME", ":N"},
        {"TASKMASTER", "PM_WORKFLOW_EVENTS", "EVENT_ID", "GEN_PM_WORKFLOW_EVENTS_ID", "WORKFLOW_ID, PROCEDURE_NAME",
         "(select max(WORKFLOW_ID) from PM_WORKFLOWS), (select min(PROCEDURE_NAME) from CP_PROCEDURES)"},
        {"TASKMASTER", "PM_WORKFLOW_TASKS", "TASK_ID", "GEN_PM_WORKFLOW_TASKS_ID", "WORKFLOW_ID, TASK_TITLE",
         "(select max(WORKFLOW_ID) from PM_WORKFLOWS), :N"},
        {"TASKMASTER", "PM_WORKFLOW_TASK_EVENTS", "EVENT_ID", "GEN_PM_WORKFLOW_TASK_EVENTS_ID",
         "WORKFLOW_ID, TASK_ID, PROCEDURE_NAME",
         "(select max(WORKFLOW_ID) from PM_WORKFLOWS), (select min(TASK_ID) from PM_WORKFLOW_TASKS), "
         "(select min(PROCEDURE_NAME) from CP_PROCEDURES)"},
        {"TASKMASTER", "PM_WORKFLOW_TASK_FILES", "FILE_ID", "GEN_PM_WORKFLOW_TASK_FILES_ID", "TASK_ID, FILE_NAME",
         "(select min(TASK_ID) from PM_WORKFLOW_TASKS), :N"},
        {"PLANS", "AUDIT_RISK_WORK_VERSIONS", "VERSION_ID", "GEN_AUDIT_RISK_WORK_VERSIONS_ID", "VERSION_CODE", ":N"},
        {"PLANS", "AUDIT_RISK_WORK_TABLE", "ESTIMATION_ID", "GEN_AUDIT_RISK_WORK_TABLE_ID",
         "VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS",
         "(select max(VERSION_ID) from AUDIT_RISK_WORK_VERSIONS), char_length(cast(:N as varchar(20))), char_length(cast(:N as varchar(20))) + 0.5, 1, 8"},
        {"PLANS", "RA_ASSESSMENTS", "ASSESSMENT_ID", "GEN_RA_ASSESSMENTS_ID",
         "ASSESSMENT_NAME, AUDIT_PERIOD, UNIVERSE_ID", ":N, 2026, (select max(UNIVERSE_ID) from NOM_AUDIT_UNIVERSE)"},
        {"PLANS", "RA_PLANS", "PLAN_ID", "GEN_RA_PLANS_ID", "PLAN_NAME, PLAN_YEAR", ":N, 2026"},
        {"PLANS", "RA_STRATEGIC_PLAN", "SPLAN_ID", "GEN_RA_STRATEGIC_PLAN_ID",
         "SPLAN_NAME, SPLAN_YEAR, SPLAN_PERIOD_YEARS", ":N, 2026, 3"},
        {"PLANS", "RA_RISK_VERSIONS", "VERSION_ID", "GEN_RA_RISK_VERSIONS_ID", "VERSION_NAME", ":N"},
        {"PLANS", "RA_RISKS", "RISK_ID", "GEN_RA_RISKS_ID", "VERSION_ID, RISK_NAME",
         "(select max(VERSION_ID) from RA_RISK_VERSIONS), :N"},
        {"PLANS", "RA_RISK_FACTORS", "FACTOR_ID", "GEN_RA_RISK_FACTORS_ID",
         "RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_WEIGHT", "(select max(RISK_ID) from RA_RISKS), :N, :N, 1"},
        {"ADMINISTRATOR", "CORE_COUNTERS", "COUNTER_ID", "GEN_CORE_COUNTERS_ID", "COUNTER_NAME", ":N"},
        {"TEMPLATER", "REPORT_TYPES", "REPTYPE_ID", "GEN_REPORT_TYPE_ID", "REPTYPE_NAME", ":N"},
        {"TEMPLATER", "REPORT_REPORTS", "REPORT_ID", "GEN_REPORT_REPORT_ID", "REPTYPE_ID, REPORT_NAME, TEMPLATE_TYPE",
         "(select max(REPTYPE_ID) from REPORT_TYPES), :N, 0"},
        {"SPECIFIER", "SMI_TYPES", "TYPE_ID", "GEN_SMI_TYPES_ID", "TYPE_NAME", ":N"},
        {"SPECIFIER", "SMI_SPECIFICATIONS", "SPECIFICATION_ID", "GEN_SMI_SPECIFICATIONS_ID",
         "TYPE_ID, SPECIFICATION_NAME, SPECIFICATION_TYPE", "(select max(TYPE_ID) from SMI_TYPES), :N, 0"},
        {"TIMEKEEPER", "TIMESHEET_ACTIVITIES", "ACTIVITY_ID", "GEN_TIMESHEET_ACTIVITIES_ID", "ACTIVITY_NAME", ":N"},
        {"NEWCOMER", "PIVOTGRID_ITEMS", "ITEM_ID", "GEN_PIVOTGRID_ITEM_ID", "TYPE_ID, ITEM_NAME",
         "(select max(TYPE_ID) from PIVOTGRID_TYPES), :N"},
        {"AUTHOR", "AUDIT_NAMESPACES", "NAMESPACE_ID", "GEN_AUDIT_NAMESPACES_ID", "NAMESPACE", ":N"},
        {"ENGAGER", "AUDIT_AUDITS", "AUDIT_ID", "GEN_AUDIT_AUDITS_ID", "AUDIT_NAME", ":N"},
        {"ENGAGER", "AUDIT_CONTRACT_STAGES", "STAGE_ID", "GEN_AUDIT_CONTRACT_STAGES_ID", "AUDIT_ID, STAGE_NAME",
         "(select max(AUDIT_ID) from AUDIT_AUDITS), :N"},
        {"ENGAGER", "AUDIT_CONTRACT_PRODUCTS", "ITEM_ID", "GEN_AUDIT_CONTRACT_PRODUCTS_ID", "AUDIT_ID, PRODUCT_ID",
         "(select max(AUDIT_ID) from AUDIT_AUDITS), (select min(PRODUCT_ID) from CRM_PRODUCTS)"},
    };
    const auto last = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    for (const auto& list : kLists) {
        SCOPED_TRACE(list.table);
        const QString add =
            QString("insert into %1 (%2, %3) values (:K, %4)").arg(list.table, list.key, list.columns, list.values);
        for (const qint64 ahead : {last(list.generator) + 1, qint64(1000000)})
            EXPECT_THAT(runAs(list.login, add, {{"K", ahead}, {"N", "Ahead"}}), HasSubstr("ERRINCORRECTOPERATION"))
                << ahead;
        Connection writer(db.options(list.login));
        const qint64 drawnKey = writer.nextGeneratorValue(list.generator);
        EXPECT_EQ(runAs(list.login, add, {{"K", drawnKey}, {"N", "Drawn"}}), "no error") << "a key drawn ahead";
        EXPECT_EQ(runAs(list.login, add, {{"K", Value()}, {"N", "Server's"}}), "no error") << "a key from the server";
        EXPECT_THAT(runAs(list.login, QString("update %1 set %2 = :K where %2 = :D").arg(list.table, list.key),
                          {{"K", last(list.generator) + 1}, {"D", drawnKey}}),
                    HasSubstr("ERRINCORRECTOPERATION"))
            << "a key moved ahead";
        EXPECT_EQ(db.scalar(QString("select count(*) from %1 where %2 in (:D, :L)").arg(list.table, list.key),
                            {{"D", drawnKey}, {"L", last(list.generator)}})
                      .toInt(),
                  2);
    }
}

// Whatever table a permission lets a login write, and whose key a generator draws, takes only a key that the generator
// has handed out, so that a new list is not left open.
TEST_F(GeneratorRights, EveryTableThatALoginWritesUnderAGeneratorsKeyTakesOnlyAKeyItHandedOut)
{
    // The one list that only its own triggers write, by update or insert under the keys of the lines it mirrors.
    const QStringList kMirrors = {"AUDIT_ACCOUNT_FSITEMS"};
    const QStringList open =
        db.rows("select trim(G.TABLE_NAME) from CORE_TABLE_GENERATORS G join ACL_REL R on R.ACL_REL = G.TABLE_NAME "
                "where R.REL_TYPE = 'T' and R.ACL_RW = 1 and not exists (select 1 from RDB$TRIGGERS T where "
                "T.RDB$RELATION_NAME = G.TABLE_NAME and trim(T.RDB$TRIGGER_NAME) like '%\\_DRAWN\\_KEY' escape '\\') "
                "order by 1");
    EXPECT_EQ(open, kMirrors);
}

// A message template, which its window adds without a key, takes on a server only a key that its generator handed out,
// whether through the procedure that adds it, the templates' view or a key moved; and the list of one's offline
// packages, which only the procedures that take and return them write, takes no row and no change through its view: a
// package planted so under a key ahead, or for a colleague, would make his next taking offline fail or stand for him.
TEST_F(GeneratorRights, ATemplateTakesOnlyADrawnKeyAndThePackagesListOnlyReads)
{
    services.addUser("MAILER", {{"Messaging", aclWrite}});
    services.addUser("TRAVELLER", {{"OfflineData", aclWrite}});
    const auto last = [&](const char* generator) {
        return db.scalar(QString("select gen_id(%1, 0) from RDB$DATABASE").arg(generator)).toInt64();
    };
    const QString add = "execute procedure ADD_MESSAGE_TEMPLATES(:K, 'Reminder', 'Body', 'Subject', 0, "
                        "'CRM_CONTRACTORS', 0)";
    const qint64 ahead = last("GEN_MESSAGE_TEMPLATES_ID") + 1000;
    EXPECT_THAT(runAs("MAILER", add, {{"K", ahead}}), HasSubstr("ERRINCORRECTOPERATION")) << "the procedure";
    EXPECT_THAT(runAs("MAILER", "insert into VIEW_MESSAGE_TEMPLATES (TEMPLATE_ID, TEMPLATE_NAME) values (:K, 'Mine')",
                      {{"K", ahead}}),
                HasSubstr("ERRINCORRECTOPERATION"))
        << "the view";
    EXPECT_EQ(runAs("MAILER", add, {{"K", Value()}}), "no error") << "the window's way";
    const qint64 made = last("GEN_MESSAGE_TEMPLATES_ID");
    EXPECT_THAT(runAs("MAILER", "update VIEW_MESSAGE_TEMPLATES set TEMPLATE_ID = :K where TEMPLATE_ID = :M",
                      {{"K", ahead}, {"M", made}}),
                HasSubstr("ERRINCORRECTOPERATION"))
        << "a key moved ahead";
    EXPECT_EQ(runAs("MAILER",
                    "execute procedure UPDATE_MESSAGE_TEMPLATES(:M, 'Renamed', 'Body', 'Subject', 0, "
                    "'CRM_CONTRACTORS', 0)",
                    {{"M", made}}),
              "no error");
    EXPECT_EQ(db.rows("select TEMPLATE_ID || ' ' || TEMPLATE_NAME from MESSAGE_TEMPLATES where TEMPLATE_ID >= :M",
                      {{"M", made}}),
              QStringList{QString("%1 Renamed").arg(made)});

    EXPECT_EQ(runAs("TRAVELLER", "execute procedure CORE_OFFLINE_DATA_TAKE('Laptop')"), "no error");
    const qint64 package = last("GEN_CORE_OFFLINE_DATA_ID");
    for (const char* write :
         {"insert into VIEW_USER_CORE_OFFLINE_DATA (DATA_ID, EMPLOYEE_ID, DATA_STATUS) values (:K, null, 1)",
          "update VIEW_USER_CORE_OFFLINE_DATA set DATA_ID = :K where DATA_ID = :P",
          "update VIEW_USER_CORE_OFFLINE_DATA set DATA_STATUS = 3 where DATA_ID = :P",
          "delete from VIEW_USER_CORE_OFFLINE_DATA where DATA_ID = :P"})
        EXPECT_THAT(runAs("TRAVELLER", write, {{"K", package + 1000}, {"P", package}}), HasSubstr("no permission"))
            << write;
    EXPECT_EQ(db.rows("select DATA_ID || ' ' || DATA_STATUS from CORE_OFFLINE_DATA"),
              QStringList{QString("%1 1").arg(package)});
}

} // namespace
} // namespace quenley::test
