#include "core/database/logon.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "support/database/test_server.h"
#include "support/services/offline_logon.h"
#include "support/services/test_services.h"
#include "support/tools_running.h"
#include "util/databases/backup/backup_tool.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"
#include "util/templates/mustache.h"

#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <gmock/gmock.h>

#include <csignal>

#include <sys/stat.h>

namespace quenley {
namespace {

using test::TestDatabase;
using test::TestServer;
using test::TestServices;
using test::UiDriver;
using testing::AllOf;
using testing::HasSubstr;

IVelDBConnection& Description()
{
    return VelServices->GetDBConnection();
}

/// The arguments of the program run as ANNA on the server, the program stopped again, for a logon that starts as the
/// next start of the program would.
QStringList annasArguments(TestServices& services)
{
    services.addUser("ANNA");
    services.restart("ANNA");
    const QStringList arguments = ProgramArguments().mid(1);
    services.stop();
    return arguments;
}

/// The same arguments, with the list of databases they name rewritten into `folder` so that its entry names the
/// database as `name`.
QStringList argumentsNaming(const QStringList& arguments, const QString& name, const QTemporaryDir& folder)
{
    QStringList changed;
    for (const QString& argument : arguments) {
        if (!argument.startsWith("--config=")) {
            changed << argument;
            continue;
        }
        TDatabaseList list("Default");
        EXPECT_TRUE(list.LoadFromFile(argument.mid(qstrlen("--config="))));
        list.Items().front()->DatabaseName = name;
        const QString file = folder.filePath(QFileInfo(name).baseName() + ".xml");
        list.SaveToFile(file);
        changed << "--config=" + file;
    }
    return changed;
}

TEST(ConnectionDescription, NamesTheDatabaseAndQuotesTheUserOnce)
{
    Connection connection;
    TVelDBConnection description(connection);
    TLogon logon{.DatabaseName = "/data/q.fdb",
                 .ServerName = "srv",
                 .Port = "3051",
                 .LocalConnection = false,
                 .LoginParams = {"An\"na", "secret"}};

    description.Describe(logon);
    EXPECT_EQ(description.DatabaseString(), "srv/3051:/data/q.fdb");
    EXPECT_EQ(logon.Options().user, R"("An""na")");
    EXPECT_EQ(logon.Options().port, 3051);

    logon.Port = "none";
    logon.LoginParams.UserName = "\"SYSDBA\"";
    EXPECT_EQ(logon.Options().user, "\"SYSDBA\"");
    EXPECT_EQ(logon.Options().port, 3050);

    logon.AccountType = acltWindows;
    EXPECT_EQ(logon.Options().user + logon.Options().password, "");

    description.Describe({.DatabaseName = "/db/a.fdb"});
    EXPECT_EQ(description.DatabaseString(), "/db/a.fdb");
    EXPECT_EQ(description.Hash(), "6dae393f143a6ba04065f3d992388af0871cc6ef");
}

TEST(ServerVersion, MustBeAtLeastThree)
{
    EXPECT_NO_THROW(TVelDM::CheckServerVersion({3, 0, 11}));
    EXPECT_NO_THROW(TVelDM::CheckServerVersion({4, 0}));
    EXPECT_THAT(
        [] {
            TVelDM::CheckServerVersion({2, 5, 9});
        },
        testing::ThrowsMessage<Error>("Minimum Firebird server version required 3.0.\nCurrent version is 2.5"));
}

TEST(Logon, AFileOnTheCommandLineOpensAsAdministratorWithoutChecksOrEvents)
{
    TestServices services(TestServices::Embedded, TestServices::NotStarted);

    ASSERT_TRUE(services.startWith({"--embdb=" + services.database().fileName()}));

    EXPECT_TRUE(Description().IsDBAdmin());
    EXPECT_TRUE(Description().Embedded());
    EXPECT_FALSE(VelServices->GetACL().GetEnabled());
    EXPECT_EQ(Description().RegisterEvent("AUDIT_CHANGED", {}), -1);
    EXPECT_NO_THROW(Description().PreventOfflineFunctionality());
    EXPECT_EQ(TMustacheParser().Parse("{{User.FullName}} ({{User.UserAccount}})"), "Administrator (SYSDBA)");
}

TEST(Logon, AMissingFileIsCreatedOnlyIfTheUserWants)
{
    TestServices services(TestServices::Embedded, TestServices::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("New Firm.fdb");

    services.ui.expectMessage("The database does not exist.");
    services.ui.expectMessage("Create database", "Cancel");
    EXPECT_FALSE(services.startWith({"--embdb=" + file}));
    EXPECT_FALSE(QFile::exists(file));

    services.ui.expectMessage("The database does not exist.");
    services.ui.expectMessage("Create database", "Create");
    services.ui.expectMessage("Create database?", "Yes");
    ASSERT_TRUE(services.startWith({"--embdb=" + file}));
    EXPECT_EQ(Description().Name(), "New Firm.fdb");
    EXPECT_FALSE(VelServices->GetACL().GetEnabled());
}

TEST(Logon, UpdateOnlyStopsAfterTheCheckAndStoresNothing)
{
    TestServices services(TestServices::Embedded, TestServices::NotStarted);

    EXPECT_FALSE(services.startWith({"--embdb=" + services.database().fileName(), "--UpdateOnly"}));

    EXPECT_EQ(services.database().scalar("select count(*) from CORE_PROPERTIES"), 0);
}

TEST(Logon, ARetiredOfflineCopyIsSetAsideAndANewOneOpensWithChecksOn)
{
    TestServices services(TestServices::Embedded, TestServices::NotStarted);
    QString copyFolder;
    ExpectLogonToOfflineCopy(services.ui, 7, "May", "anna", [&](TDatabaseItem& entry) {
        copyFolder = makeFolder(entry.BaseOfflineFolder() + "7");
        replaceFile(copyFolder + "/Quenley.fdb", "returned");
        replaceFile(copyFolder + "/disable_database", "");
    });

    ASSERT_TRUE(services.startWith({}));

    const QStringList files = QDir(copyFolder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    EXPECT_THAT(files[1].toStdString(), testing::MatchesRegex("Quenley.fdbdisabled-[0-9]{14}"));
    EXPECT_EQ(readFile(copyFolder + '/' + files[1]), "returned");
    EXPECT_EQ(Description().Name(), "Firm - May");
    EXPECT_EQ(Description().OfflineUsername(), "anna");
    EXPECT_EQ(Description().OfflineFolder(), copyFolder + '/');
    EXPECT_TRUE(Description().IsDBAdmin());
    EXPECT_TRUE(OfflineDatabase);
    EXPECT_TRUE(VelServices->GetACL().GetEnabled());
    EXPECT_THROW(Description().PreventOfflineFunctionality(), Error);
}

TEST(Logon, ARefusedLoginReturnsToTheDialog)
{
    TestServices services(TestServices::Server);
    EXPECT_TRUE(Description().IsDBAdmin());
    const QStringList arguments = annasArguments(services);

    UiDriver& ui = services.ui;
    ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
        ui.type(dialog, "edPassword", "wrong");
        ui.trigger(dialog, "acLogin");
    });
    ui.expectError("user name and password are not defined");
    ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
        ui.trigger(dialog, "acWindows");
        ui.trigger(dialog, "acLogin");
    });
    ui.expectError("does not accept Windows authentication");
    ui.expectMessage("Username", "Login");
    ASSERT_TRUE(services.startWith(arguments));

    EXPECT_FALSE(Description().IsDBAdmin());
    EXPECT_TRUE(VelServices->GetACL().GetEnabled());
}

// A restore in place on another computer's server ends with the tool's own replace, which drops the database and makes
// it anew, shut down for all but itself until its very end; the backup stands whole beside it as a trial until then. A
// replace killed part way left half a firm under the name, which the administrator's logon opened as the firm and an
// ordinary login was refused with the server's bare "shutdown". Under an alias, which names no folder, the logon did
// not know where to look for the trial, and said no more than "shutdown" to anybody.
TEST(Logon, ADatabaseWhoseRestoreInPlaceStoppedPartWayIsNotOpenedAndTheWayBackIsTold)
{
    TestServices services(TestServices::Server);
    const QStringList byPath = annasArguments(services);
    UiDriver& ui = services.ui;
    TestDatabase& database = services.database();
    database.admin().close();
    services.server().addAlias("firm", database.fileName());
    const QTemporaryDir folder;

    // The same list of databases, whose entry names the database by its alias.
    const QStringList byAlias = argumentsNaming(byPath, "firm", folder);
    ASSERT_FALSE(::testing::Test::HasFailure());

    for (const bool alias : {false, true}) {
        SCOPED_TRACE(alias ? "alias" : "path");
        const QStringList& arguments = alias ? byAlias : byPath;
        // The server is named with its port, as from elsewhere, so that the restore cannot rename a file there.
        TDatabaseItem item;
        item.LocalConnection = false;
        item.ServerName = QString("%1/%2").arg(services.server().host()).arg(services.server().port());
        item.DatabaseName = alias ? "firm" : database.fileName();
        item.SetUserName("SYSDBA");
        item.SetPassword(TestServer::passwordOf("SYSDBA"));
        item.NoLogonDlg = true;
        const QString backup = folder.filePath("firm.fbk");
        const auto expectLog = [&](const std::string& text) {
            ui.expectDialog<TFDLogResult>([&ui, text](TFDLogResult& log) {
                EXPECT_THAT(log.Text().toStdString(), testing::HasSubstr(text));
                ui.trigger(log, "acClose");
            });
        };
        expectLog("Process completed.");
        ASSERT_TRUE(item.Backup(backup, {}, false, true));

        // The replace, the second run of the tool, is killed once it has begun the database anew.
        const auto inode = [](const QString& file) {
            struct stat status = {};
            return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
        };
        const auto before = inode(database.fileName());
        const qint64 size = QFileInfo(database.fileName()).size();
        std::vector<pid_t> seen;
        bool killed = false;
        QTimer killer;
        QObject::connect(&killer, &QTimer::timeout, [&] {
            for (const auto& [pid, writes] : test::ToolsRunning("gbak")) {
                if (std::ranges::find(seen, pid) == seen.end())
                    seen.push_back(pid);
                const qint64 written = QFileInfo(database.fileName()).size();
                if (seen.size() == 2 && seen.back() == pid &&
                    (inode(database.fileName()) != before || written < size) && written > 0) {
                    ::kill(pid, SIGKILL);
                    killed = true;
                    killer.stop();
                }
            }
        });
        killer.start(1);
        expectLog("restored whole beside it");
        EXPECT_FALSE(item.Restore(backup, roReplace, false, true));
        killer.stop();
        ASSERT_TRUE(killed) << "the replace ended before it could be killed";
        const QString trial = database.fileName() + ".restore.partial";
        QString halfKept;

        // The same for each login, once more where the replace had dropped the database and made none yet, and for an
        // ordinary login on a computer that never logged on through the alias nor ran the restore, which has no note
        // of the file that the alias stands for: the server tells it, from the header of the half database or, where
        // the replace had dropped it, as the file that it cannot open.
        for (const QString login : {"ANNA", "SYSDBA", "dropped", "elsewhere", "dropped elsewhere"}) {
            SCOPED_TRACE(login.toStdString());
            if (login.startsWith("elsewhere")) {
                ASSERT_TRUE(QFile::rename(halfKept, database.fileName()));
                halfKept.clear();
            }
            if (login.endsWith("elsewhere"))
                QSettings().remove("Databases/FilesOfAliases");
            if (login.startsWith("dropped")) {
                const QString half = database.fileName() + ".half";
                ASSERT_TRUE(QFile::rename(database.fileName(), half));
                halfKept = half;
            }
            ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
                const QString user = login == "SYSDBA" ? login : "ANNA";
                ui.type(dialog, "edUser", user);
                ui.type(dialog, "edPassword", TestServer::passwordOf(user));
                ui.trigger(dialog, "acLogin");
            });
            ui.expectError("stopped part way, and the server holds no more than half of the database under its "
                           "name.\n\nNothing of the backup is lost: it stands restored whole beside the database, as "
                           "\"" +
                           trial + "\" on the server");
            ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) { ui.trigger(dialog, "acCancel"); });
            EXPECT_FALSE(services.startWith(arguments));
            ui.verify();
        }
        // Under the alias the database stays dropped, and the restore makes it anew.
        if (!alias) {
            ASSERT_TRUE(QFile::rename(halfKept, database.fileName()));
        }

        // Restored again in its place, the database opens whole, and nothing is said.
        expectLog("Process completed.");
        EXPECT_TRUE(item.Restore(backup, roReplace, false, true));
        ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) { ui.trigger(dialog, "acLogin"); });
        ASSERT_TRUE(services.startWith(arguments));
        EXPECT_EQ(VelServices->GetUser().GetName(), "ANNA");
        services.stop();
    }
}

// A restore on this computer's server shuts the database for everybody a moment before the restored file takes its
// name. A program stopped in that moment leaves the database whole but shut, and every logon, the administrator's too,
// got the server's bare "shutdown", with nothing in the program to say why or what to do. Once opened again on the
// server, as the message says, the database is there as it was.
TEST(Logon, ADatabaseLeftShutDownIsToldWithWhatOpensItAgain)
{
    TestServices services(TestServices::Server);
    const QStringList arguments = annasArguments(services);
    UiDriver& ui = services.ui;
    TestDatabase& database = services.database();
    database.admin().close();
    const auto gfix = [&](const QStringList& mode) {
        const ProcessResult run = runProcess(
            {.program = findProgram("gfix"),
             .arguments = mode + QStringList{services.server().options(database.fileName()).connectionString()},
             .environment = {{"ISC_USER", "SYSDBA"}, {"ISC_PASSWORD", TestServer::passwordOf("SYSDBA")}}});
        ASSERT_TRUE(run.succeeded()) << run.output.toStdString();
    };
    gfix({"-shut", "full", "-attach", "0"});

    for (const QString login : {"ANNA", "SYSDBA"}) {
        SCOPED_TRACE(login.toStdString());
        ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
            ui.type(dialog, "edUser", login);
            ui.type(dialog, "edPassword", TestServer::passwordOf(login));
            ui.trigger(dialog, "acLogin");
        });
        ui.expectError("is shut down: the server lets nobody log on to it.\n\nA restore in its place that was cut off "
                       "as the restored database took its name leaves it so, whole; so does an administrator who shut "
                       "it on purpose. Have an administrator restore the backup in its place again (Databases, the "
                       "database's entry, Restore, \"Replace database\"), or bring it online on the server: gfix "
                       "-online normal \"" +
                       database.fileName() + "\".");
        ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) { ui.trigger(dialog, "acCancel"); });
        EXPECT_FALSE(services.startWith(arguments));
        ui.verify();
    }

    gfix({"-online", "normal"});
    ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
        ui.type(dialog, "edUser", "ANNA");
        ui.type(dialog, "edPassword", TestServer::passwordOf("ANNA"));
        ui.trigger(dialog, "acLogin");
    });
    ASSERT_TRUE(services.startWith(arguments));
    EXPECT_EQ(VelServices->GetUser().GetName(), "ANNA");
    services.stop();
}

// A database deleted or moved on the server by hand, or an alias of the server's aliases file that names a file that is
// gone, empty or no database at all, with no restore's trial beside it: the logon gave the engine's bare "I/O error
// during "open" operation" or "is not a valid database", which tells the user neither why nor what to do.
TEST(Logon, ADatabaseThatTheServerDoesNotFindIsToldWithWhereItWasLookedForAndWhatPutsItBack)
{
    TestServices services(TestServices::Server);
    const QStringList arguments = annasArguments(services);
    UiDriver& ui = services.ui;
    const QTemporaryDir folder;
    const QString gone = folder.filePath("gone.fdb");
    const QString empty = folder.filePath("empty.fdb");
    const QString text = folder.filePath("text.fdb");
    replaceFile(empty, "");
    // Longer than any page that a database begins with.
    replaceFile(text, "Account;Debit;Credit\n" + QByteArray("1000;250.00;0.00\n").repeated(5000));
    services.server().addAlias("gone", gone);
    services.server().addAlias("empty", empty);
    services.server().addAlias("text", text);

    // The same list of databases, whose entry names the database as given.
    const auto naming = [&](const QString& name) { return argumentsNaming(arguments, name, folder); };

    const struct
    {
        QString name, file;
        bool there;
    } cases[] = {{"gone", gone, false}, {gone, gone, false}, {"empty", empty, true}, {"text", {}, true}};
    for (const auto& [name, file, there] : cases) {
        SCOPED_TRACE(name.toStdString());
        ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) {
            ui.type(dialog, "edUser", "ANNA");
            ui.type(dialog, "edPassword", TestServer::passwordOf("ANNA"));
            ui.trigger(dialog, "acLogin");
        });
        // Under an alias, the file that it stands for is named too, where the server tells it: not of a file that it
        // reads as no database at all, whose error names only the alias.
        const QString where =
            QString("The database \"%1\" on the server %2").arg(name, services.server().host()) +
            (name == file || file.isEmpty() ? QString() : ", the file \"" + file + "\" on the server,");
        if (there)
            ui.expectError(
                where +
                " holds no database: the file is there, but it is empty, cut short, or "
                "a file of another kind.\n\nHave the server's administrator restore the database from a backup in "
                "its place, or, where the name is an alias, correct it in the server's aliases file, "
                "databases.conf, to name the database's file. Then log on again.\n\nThe server "
                "reported:\n");
        else
            ui.expectError(
                where +
                " is not there: the server finds no database under that name. Its file "
                "has been deleted or moved on the server, or the alias names a file that is not there.\n\nHave the server's administrator restore the "
                "database from a backup in its place, or, where the name is an alias, correct it in the "
                "server's aliases file, databases.conf, to name the database's file. Then log on "
                "again.\n\nThe server reported:\nI/O error during \"open\" operation for file \"" +
                name + "\"");
        ui.expectDialog<TFDLogonDialog>([&](TFDLogonDialog& dialog) { ui.trigger(dialog, "acCancel"); });
        EXPECT_FALSE(services.startWith(naming(name)));
        ui.verify();
    }
}

TEST(DatabaseEvents, ReachTheirCallbacksUntilUnregisteredAndSurviveReopening)
{
    TestServices services(TestServices::Server);
    const auto post = [&](const QString& name) {
        services.database().execute(QString("execute block as begin post_event '%1'; end").arg(name));
    };
    QStringList heard;
    const int once = Description().RegisterEvent("ONE", [&](const QString&) {
        heard << "once";
        Description().UnregisterEvent(once);
    });
    Description().RegisterEvent("ONE, TWO", [&](const QString& name) { heard << name; });

    post("ONE");
    ASSERT_TRUE(UiDriver::waitUntil([&] { return heard.size() == 2; }));
    heard.clear();
    VelDM->RestartDatabase();
    post("ONE");
    post("TWO");

    ASSERT_TRUE(UiDriver::waitUntil([&] { return heard.contains("TWO") && heard.contains("ONE"); }));
    EXPECT_FALSE(heard.contains("once"));
}

} // namespace
} // namespace quenley
