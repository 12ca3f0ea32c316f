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
// a namespace that an import brings, which a writer of methodologies may also store under a key of his choosing.
TEST_F(GeneratorRights, AProcedureThatPassesOverStoredKeysGoesNoFurtherThanAStepOfA32BitInteger)
{
    const auto generator = [&] {
        return db.scalar("select gen_id(GEN_AUDIT_NAMESPACES_ID, 0) from RDB$DATABASE").toInt64();
    };
    const qint64 before = generator();
    for (const qint64 key : {before + 1, qint64(9223372036854775000)})
        EXPECT_EQ(runAs("AUTHOR", "insert into AUDIT_NAMESPACES (NAMESPACE_ID, NAMESPACE) values (:K, :N)",
                        {{"K", key}, {"N", QString("Planted %1").arg(key)}}),
                  "no error");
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

} // namespace
} // namespace quenley::test
