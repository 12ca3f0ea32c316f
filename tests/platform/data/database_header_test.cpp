#include "platform/data/engine_backup.h"
#include "platform/system/files.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace quenley::test {
namespace {

void gfix(const TestServer& server, const QString& file, const QStringList& mode)
{
    QProcess tool;
    TestServer::runsAsAdministrator(tool);
    tool.start("gfix", mode + QStringList{server.options(file).connectionString()});
    ASSERT_TRUE(tool.waitForFinished(60'000) && tool.exitCode() == 0) << tool.readAll().toStdString();
}

// The server's service manager tells any of its logins the file that a name stands for and whether the database is
// shut, from the header page; where it holds no database under the name, it says so, and names the file where it can:
// an alias of a file that is missing names it, so that a restore in place that dropped the database can be told.
// The texts that a database keeps in its header are printed with the header's fields, and a name there, such as a
// difference file's, could bear lines of its own: they made another file the database's and the database shut.
TEST(DatabaseHeader, TellsTheFileAndWhetherItIsShutOrThatTheServerHoldsNoDatabaseThere)
{
    TestServer server;
    server.addLogin("ANNA");
    const QTemporaryDir folder;
    TestDatabase database(server, TestDatabase::Blank);
    database.admin().close();
    const QString file = database.fileName();
    server.addAlias("firm", file);
    server.addAlias("gone", folder.filePath("gone.fdb"));
    replaceFile(folder.filePath("empty.fdb"), "");
    replaceFile(folder.filePath("text.fdb"), QByteArray(16384, 'x'));
    const auto header = [&](const QString& name) { return readDatabaseHeader(server.options(name, "ANNA")); };
    const auto told = [](const ServerDatabaseHeader& header) {
        return QString("%1 shut %2 fully %3 none %4 unopened %5")
            .arg(header.File)
            .arg(header.ShutDown)
            .arg(header.ShutFully)
            .arg(header.NotADatabase)
            .arg(header.Unopened)
            .toStdString();
    };

    EXPECT_EQ(told(header("firm")), told({.File = file}));
    EXPECT_EQ(told(header(file)), told({.File = file}));
    EXPECT_EQ(told(header("gone")), told({.NotADatabase = true, .Unopened = folder.filePath("gone.fdb")}));
    EXPECT_EQ(told(header(folder.filePath("none.fdb"))),
              told({.NotADatabase = true, .Unopened = folder.filePath("none.fdb")}));
    EXPECT_EQ(told(header(folder.filePath("empty.fdb"))), told({.NotADatabase = true}));
    EXPECT_EQ(told(header(folder.filePath("text.fdb"))), told({.NotADatabase = true}));
    // Nothing answers: nothing is known.
    ConnectionOptions wrong = server.options("firm", "ANNA");
    wrong.password = "wrong";
    EXPECT_EQ(told(readDatabaseHeader(wrong)), told({}));

    {
        Connection owner(database.options());
        Transaction& work = owner.defaultTransaction();
        work.executeVerbatim("alter database add difference file '" + folder.filePath("delta") +
                             "\nDatabase \"/etc/passwd\"\n\tAttributes\t\tfull shutdown'");
        work.commit();
    }
    EXPECT_EQ(told(header("firm")), told({.File = file}));

    // A continuation file that is missing is refused by its name, which is not the database's file.
    {
        TestDatabase continued(server, TestDatabase::Blank);
        Transaction& work = continued.admin().defaultTransaction();
        const QString continuation = folder.filePath("continued.fdb");
        work.executeVerbatim("alter database add file '" + continuation + "' starting at page 5000");
        work.commit();
        continued.admin().close();
        QFile::remove(continuation);
        const ServerDatabaseHeader refused = header(continued.fileName());
        EXPECT_THAT(
            told(refused),
            testing::AnyOf(told({.NotADatabase = true, .Unopened = continuation}),
                           told({.File = continued.fileName(), .NotADatabase = true, .Unopened = continuation})));
    }

    gfix(server, file, {"-shut", "multi", "-force", "0"});
    EXPECT_EQ(told(header("firm")), told({.File = file, .ShutDown = true}));
    gfix(server, file, {"-shut", "full", "-force", "0"});
    EXPECT_EQ(told(header("firm")), told({.File = file, .ShutDown = true, .ShutFully = true}));
}

// A header page that claims a page size of 0 keeps the server's statistics reading it for ever, and the logon or the
// restore that asked for it waited with them: the server answers no more than that it reads no database there.
TEST(DatabaseHeader, AHeaderThatTheServerNeverEndsReadingIsNoDatabase)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    database.admin().close();
    const QTemporaryDir folder;
    const QString file = folder.filePath("endless.fdb");
    QByteArray header = readFile(database.fileName()).left(16384);
    header[16] = header[17] = 0;
    replaceFile(file, header);

    auto answer = std::make_shared<std::promise<ServerDatabaseHeader>>();
    std::future<ServerDatabaseHeader> told = answer->get_future();
    std::thread([answer, options = server.options(file)] { answer->set_value(readDatabaseHeader(options)); }).detach();
    ASSERT_EQ(told.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the header is read still";
    const ServerDatabaseHeader read = told.get();
    EXPECT_TRUE(read.NotADatabase);
    EXPECT_FALSE(read.ShutDown);
}

} // namespace
} // namespace quenley::test
