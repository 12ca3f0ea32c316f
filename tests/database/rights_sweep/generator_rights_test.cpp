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
/// with the calendar (PLANNER) and of one who writes methodologies (AUTHOR), and a few events of the administrator's.
class GeneratorRights : public testing::Test
{
protected:
    GeneratorRights()
    {
        services.server().addLogin("NOBODY");
        services.addUser("NEWCOMER");
        services.addUser("PLANNER", {{"PMEvents", aclWrite}});
        services.addUser("AUTHOR", {{"Methods", aclWrite}});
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
    // A methodology's store moves a generator that lags behind the stored keys past them, by a longer step.
    Connection author(db.options("AUTHOR"));
    const qint64 steps = author.nextGeneratorValue("GEN_AUDIT_STEPS_ID", 0);
    EXPECT_EQ(author.nextGeneratorValue("GEN_AUDIT_STEPS_ID", 3), steps + 3);
    // Only a generator of the methodology's tables.
    EXPECT_THAT(runAs("AUTHOR", "select NEXT_KEY('GEN_CORE_OFFLINE_DATA_ID', 2147483647) from RDB$DATABASE"),
                HasSubstr("ERRINCORRECTOPERATION"));
}

} // namespace
} // namespace quenley::test
