#include "platform/data/query.h"
#include "platform/system/desktop.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "platform/widgets/help_context.h"
#include "support/database/test_database.h"
#include "support/database/test_server.h"
#include "support/error_text.h"
#include "support/file_size_limit.h"
#include "support/tools_running.h"
#include "support/traced_run.h"
#include "support/ui/ui_driver.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/backup_tool.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/credential_prompt.h"
#include "util/databases/list_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <gmock/gmock.h>

#include <atomic>
#include <csignal>

#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenley::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

constexpr auto kOnlyTheAdministrator = "Only the database's administrator may do this";

struct Backup : ListFixture
{
    /// The entry of `database`, whose own connection is closed first so that the server's tools have it to
    /// themselves, and which asks for no logon.
    TDatabaseItem& closedEntryFor(TestDatabase& database) const
    {
        database.admin().close();
        TDatabaseItem& item = entryFor(database.options());
        item.NoLogonDlg = true;
        return item;
    }

    /// In a restore's own program: the administrator's entry of the database that the parent names as "host|port|file|
    /// backup", which asks for no logon.
    TDatabaseItem& restoringEntryFor(const QStringList& given) const
    {
        TDatabaseItem& item = entryFor({.database = given[2],
                                        .host = given[0],
                                        .port = given[1].toInt(),
                                        .user = "SYSDBA",
                                        .password = TestServer::passwordOf("SYSDBA")});
        item.NoLogonDlg = true;
        return item;
    }

    TDatabaseItem& entryFor(const ConnectionOptions& options) const
    {
        TDatabaseItem& item = add("Entry");
        item.LocalConnection = options.isEmbedded();
        item.ServerName = options.host;
        item.Port = QString::number(options.port);
        item.DatabaseName = options.database;
        item.SetUserName(options.user);
        item.SetPassword(options.password);
        return item;
    }

    void expectLogin(const QString& user, const QString& password)
    {
        ui.expectDialog<TFDLogonLTDlg>([=, this](QWidget& prompt) {
            ui.type(prompt, "edUser", user);
            ui.type(prompt, "edPassword", password);
            ui.screenshot(prompt, "credential_prompt");
            ui.trigger(prompt, "acLogin");
        });
    }

    void expectLog(const testing::Matcher<std::string>& content)
    {
        ui.expectDialog<TFDLogResult>([=, this](TFDLogResult& log) {
            EXPECT_THAT(log.Text().toStdString(), content);
            // F1 in the log opens the topic of its run.
            EXPECT_EQ(helpContext(&log), log.Text().startsWith("Creating backup") ? 9103 : 9104);
            ui.screenshot(log, "backup_log");
            ui.trigger(log, "acClose");
        });
    }

    static QString evidenceIn(const TDatabaseItem& item)
    {
        Connection connection(item.GetConnectionOptions());
        return connection.defaultTransaction().scalar(Sql{"select NOTE from EVIDENCE"}).toString();
    }

    static void addEvidence(TestDatabase& database)
    {
        database.execute("create table EVIDENCE (NOTE varchar(20))");
        database.execute("insert into EVIDENCE values ('Опис')");
    }

    /// A table LEDGER of `lines` rows of 2000 characters each, enough for the server's tools to take a while over.
    static void addLedger(TestDatabase& database, int lines)
    {
        database.execute("create table LEDGER (LINE varchar(2000))");
        database.execute(QString("execute block as declare n int = 0; begin while (n < %1) do begin insert into "
                                 "LEDGER values (rpad('', 2000, uuid_to_char(gen_uuid()))); n = n + 1; end end")
                             .arg(lines));
    }

    /// One more row of evidence, written and committed through the entry as a user would after the backup.
    static void addLaterEvidence(const TDatabaseItem& item)
    {
        Connection later(item.GetConnectionOptions());
        later.defaultTransaction().execute(Sql{"insert into EVIDENCE values ('later')"});
        later.defaultTransaction().commit();
    }

    /// What the entry's database holds: its rows of evidence times 10000 and its ledger's rows.
    static int evidenceAndLedger(const TDatabaseItem& item)
    {
        Connection connection(item.GetConnectionOptions());
        return connection.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt() * 10000 +
               connection.defaultTransaction().scalar(Sql{"select count(*) from LEDGER"}).toInt();
    }

    /// The trial restores left beside the database's file.
    static QStringList partialsBeside(const QString& databaseFile)
    {
        return QDir(QFileInfo(databaseFile).path()).entryList({"*.partial"}, QDir::Files);
    }

    /// Gives ANNA, a new login of the database's server, its evidence to read and add to, and backs it up into
    /// `backup`. Its entry, closed.
    TDatabaseItem& backedUpForAnna(TestServer& server, TestDatabase& database, const QString& backup)
    {
        server.addLogin("ANNA");
        addEvidence(database);
        database.execute("grant select, insert on EVIDENCE to ANNA");
        TDatabaseItem& item = closedEntryFor(database);
        expectLog(HasSubstr("Process completed."));
        EXPECT_TRUE(item.Backup(backup, {}, false, true));
        return item;
    }

    /// Runs the test that is running now once more, under strace with `options` (RunThisTestTraced).
    QStringList runTraced(const QStringList& options) const
    {
        return RunThisTestTraced(options, folder.filePath("calls.trace"));
    }

    UiDriver ui;
};

TEST_F(Backup, AServerDatabaseIsBackedUpAndRestoredElsewhereByEitherRoute)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    const QString password = TestServer::passwordOf("SYSDBA");

    for (const QString location : {"Local computer", "Database server"}) {
        const QString file = folder.filePath(location + " backup.fbk");
        const auto run = [&](QWidget& dialog, const QString& command) {
            ui.type(dialog, "edFileName", file);
            ui.check(dialog, "cbVerbose");
            ui.click(dialog, location);
            EXPECT_EQ(ui.action(dialog, "acBrowse").isVisible(), location == "Local computer");
            ui.screenshot(dialog, command.mid(2).toLower() + u'_' + location.section(u' ', 1));
            expectLogin("sysdba", password);
            expectLog(AllOf(HasSubstr("EVIDENCE"), HasSubstr("Process completed.")));
            ui.trigger(dialog, command);
        };
        ui.expectDialog<TFDBackupDialog>([&](QWidget& dialog) { run(dialog, "acBackup"); });
        EXPECT_TRUE(entryFor(database.options()).BackupDatabase());

        TDatabaseItem& copy = entryFor(server.options(folder.filePath(location + " copy.fdb")));
        ui.expectDialog<TFDRestoreDialog>([&](QWidget& dialog) { run(dialog, "acRestore"); });
        ASSERT_TRUE(copy.RestoreDatabase());
        EXPECT_EQ(evidenceIn(copy), "Опис");

        // Now that the copy is there, a new database cannot take its place: the way out is named before any login.
        ui.expectDialog<TFDRestoreDialog>([&](QWidget& dialog) {
            ui.type(dialog, "edFileName", file);
            ui.click(dialog, location);
            ui.expectMessage("exists already. Choose \"Replace database\" to restore over it");
            ui.trigger(dialog, "acRestore");
            EXPECT_TRUE(dialog.isVisible()) << "the choice can still be made";
            ui.trigger(dialog, "acCancel");
        });
        EXPECT_FALSE(copy.RestoreDatabase());
        EXPECT_EQ(evidenceIn(copy), "Опис");
    }
}

TEST_F(Backup, ARefusedLoginFailsAndSaysWhy)
{
    TestServer server;
    server.addLogin("ana.p");
    TestDatabase database(server, TestDatabase::Blank);
    const TDatabaseItem& item = entryFor(database.options());
    const QString file = folder.filePath("a.fbk");

    for (const bool local : {true, false}) {
        expectLogin("SYSDBA", "wrong");
        expectLog(AllOf(HasSubstr("user name and password are not defined"), Not(HasSubstr(kOnlyTheAdministrator)),
                        HasSubstr("Process failed.")));
        EXPECT_FALSE(item.Backup(file, {}, false, local));

        // Known under its exact name, but not an administrator: the log says who may.
        expectLogin("ana.p", TestServer::passwordOf("ana.p"));
        expectLog(AllOf(HasSubstr("must be either SYSDBA or owner"), HasSubstr(kOnlyTheAdministrator)));
        EXPECT_FALSE(item.Backup(file, {}, false, local));
    }

    ui.expectDialog<TFDLogonLTDlg>([&](QWidget& prompt) { ui.trigger(prompt, "acCancel"); });
    EXPECT_THROW(item.Backup(file, {}, false, true), Abort);

    // Nor does an ordinary login restore over the database or beside it: the server refuses it a new database.
    addEvidence(database);
    expectLogin("SYSDBA", TestServer::passwordOf("SYSDBA"));
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, true));
    const TDatabaseItem& beside = entryFor(server.options(folder.filePath("beside.fdb")));
    for (const bool local : {true, false}) {
        for (const auto& [target, options] : {std::pair(&item, TRestoreOptions(roReplace)), {&beside, {}}}) {
            expectLogin("ana.p", TestServer::passwordOf("ana.p"));
            expectLog(AllOf(HasSubstr("no permission for CREATE access"), HasSubstr(kOnlyTheAdministrator),
                            HasSubstr("Process failed.")));
            EXPECT_FALSE(target->Restore(file, options, false, local));
        }
    }
    EXPECT_EQ(evidenceIn(entryFor(database.options())), "Опис");
    EXPECT_FALSE(QFile::exists(beside.DatabaseName));
}

// A backup or restore that the server refuses keeps its dialog open with what was typed, once the log has told why:
// the user logs on as one who may, and runs it again.
TEST_F(Backup, ADialogWhoseRunTheServerRefusesStaysOpenWithItsFile)
{
    TestServer server;
    server.addLogin("ana.p");
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    const QString file = folder.filePath("refused once.fbk");
    TDatabaseItem& copy = entryFor(server.options(folder.filePath("copy.fdb")));

    for (const bool backs : {true, false}) {
        const QString command = backs ? "acBackup" : "acRestore";
        const auto run = [&](QWidget& dialog) {
            ui.type(dialog, "edFileName", file);
            expectLogin("ana.p", TestServer::passwordOf("ana.p"));
            expectLog(AllOf(HasSubstr(backs ? "must be either SYSDBA or owner" : "no permission for CREATE access"),
                            HasSubstr("Process failed.")));
            ui.trigger(dialog, command);
            ASSERT_TRUE(dialog.isVisible()) << "refused, the dialog stays for another try";
            EXPECT_EQ(UiDriver::text(dialog, "edFileName"), file);
            expectLogin("SYSDBA", TestServer::passwordOf("SYSDBA"));
            expectLog(HasSubstr("Process completed."));
            ui.trigger(dialog, command);
        };
        if (backs) {
            ui.expectDialog<TFDBackupDialog>(run);
            EXPECT_TRUE(entryFor(database.options()).BackupDatabase());
        } else {
            ui.expectDialog<TFDRestoreDialog>(run);
            EXPECT_TRUE(copy.RestoreDatabase());
        }
        ui.verify();
    }
    EXPECT_EQ(evidenceIn(copy), "Опис");
}

TEST_F(Backup, AServerDatabaseIsCreatedOnceAndLeavesNoTemporaryFile)
{
    TestServer server;
    TDatabaseItem& item = entryFor(server.options(folder.filePath("new.fdb")));
    item.NoLogonDlg = true;

    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.CreateLocalDatabaseFromFBK());
    EXPECT_NO_THROW(
        Connection(item.GetConnectionOptions()).defaultTransaction().scalar(Sql{"select count(*) from EMPLOYEE"}));

    expectLog(HasSubstr("already exists"));
    EXPECT_FALSE(item.CreateLocalDatabaseFromFBK());
    EXPECT_EQ(QDir(privateTempFolder()).entryList({"TMP*"}), QStringList());
}

TEST_F(Backup, AStandaloneDatabaseIsBackedUpByDefaultAndReplacedOnlyOnRequest)
{
    TestDatabase database(TestDatabase::Blank);
    addEvidence(database);
    TDatabaseItem& item = closedEntryFor(database);
    item.DatabaseID = "firm";
    item.DefaultBackupOptions.BackupFolder = folder.path();
    item.DefaultBackupOptions.UseDBIDAsName = true;

    // The question's Custom button says where it leads; Cancel makes no backup.
    ui.expectDialog<QMessageBox>([&](QMessageBox& question) {
        EXPECT_EQ(question.text(), "Create database backup with default parameters?");
        QStringList hints;
        for (const QAbstractButton* button : question.buttons())
            hints << button->text() + "=" + button->toolTip();
        hints.sort();
        EXPECT_EQ(hints, (QStringList{"Cancel=", "Custom=Custom backup location", "Yes="}));
        ui.click(question, "Cancel");
    });
    EXPECT_FALSE(item.BackupDatabase());
    EXPECT_EQ(QDir(folder.path()).entryList({"*.fbk"}), QStringList());

    ui.expectMessage("Create database backup with default parameters?", "Yes");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.BackupDatabase());
    const QString name = QDir(folder.path()).entryList({"*.fbk"}).value(0);
    EXPECT_THAT(name.toStdString(), MatchesRegex("firm-[0-9]{8}-[0-9]{6}\\.fbk"));

    ASSERT_TRUE(item.CreateLocalDatabaseFromFDB(item.DatabaseName));
    expectLog(HasSubstr("already exists"));
    EXPECT_FALSE(item.Restore(folder.filePath(name), {}, false, true));
    expectLog(HasSubstr("Process completed."));
    EXPECT_TRUE(item.Restore(folder.filePath(name), roReplace, false, true));
    EXPECT_EQ(evidenceIn(item), "Опис");
}

TEST_F(Backup, AStandaloneDatabaseThatThisProgramHasOpenIsBackedUpAndTheFileNamedBeforeTheLogIsRead)
{
    TestDatabase database(TestDatabase::Blank);
    addEvidence(database);
    TDatabaseItem& item = entryFor(database.options());
    item.NoLogonDlg = true;
    const QString file = folder.filePath("firm.fbk");
    replaceFile(file, "the last backup");

    database.execute("execute block as declare n int = 0; begin while (n < 5000) do begin"
                     " insert into EVIDENCE values ('Page ' || :n); n = n + 1; end end");

    for (const bool verbose : {false, true}) {
        ui.expectDialog<TFDLogResult>([=, this](TFDLogResult& log) {
            // The window shows its lines in batches; by the time the user reads it, it shows them all.
            const QString shown = UiDriver::text(log, "memLog");
            EXPECT_EQ(shown, log.Text());
            EXPECT_THAT(log.Text().toStdString(), HasSubstr("Process completed."));
            EXPECT_EQ(log.Text().contains("EVIDENCE"), verbose) << "the engine's own log, when asked for";
            EXPECT_EQ(QDir(folder.path()).entryList({"*.fbk*"}, QDir::Files), QStringList{"firm.fbk"});
            EXPECT_NE(readFile(file), "the last backup");
            ui.trigger(log, "acClose");
        });
        ASSERT_TRUE(item.Backup(file, {}, verbose, false)) << verbose;

        const QString restored = folder.filePath(QString("copy %1.fdb").arg(verbose));
        TDatabaseItem& copy = entryFor({.database = restored, .user = "SYSDBA"});
        copy.NoLogonDlg = true;
        expectLog(HasSubstr("Process completed."));
        ASSERT_TRUE(copy.Restore(file, {}, false, true));
        Connection connection(copy.GetConnectionOptions());
        EXPECT_EQ(connection.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt(), 5001);
    }

    // A database that cannot be read fails with the engine's words, and leaves the last backup as it was.
    const QByteArray last = readFile(file);
    TDatabaseItem& gone = entryFor({.database = folder.filePath("gone.fdb"), .user = "SYSDBA"});
    gone.NoLogonDlg = true;
    expectLog(AllOf(HasSubstr("gone.fdb"), HasSubstr("Process failed."), Not(HasSubstr("completed"))));
    EXPECT_FALSE(gone.Backup(file, {}, false, false));
    EXPECT_EQ(readFile(file), last);
    EXPECT_EQ(QDir(folder.path()).entryList({"*.fbk*"}, QDir::Files), QStringList{"firm.fbk"});
}

TEST_F(Backup, AStandaloneBackupThatRunsOutOfSpaceLeavesTheLastOneAsItWas)
{
    TestDatabase database(TestDatabase::Blank);
    addEvidence(database);
    database.execute("create table PAGES (TEXT varchar(400))");
    database.execute("execute block as declare n int = 0; begin while (n < 10000) do begin"
                     " insert into PAGES values (rpad(:n, 400, uuid_to_char(gen_uuid()))); n = n + 1; end end");
    TDatabaseItem& item = closedEntryFor(database);
    const QString file = folder.filePath("firm.fbk");
    replaceFile(file, "the last backup");

    {
        // The engine of this process writes the backup itself, so the limit meets it mid-way. The limit is above
        // the size of the engine's own shared files, which it maps and would otherwise fail to grow.
        const FileSizeLimit full(2 << 20);
        expectLog(AllOf(HasSubstr("Process failed."), Not(HasSubstr("completed"))));
        EXPECT_FALSE(item.Backup(file, {}, false, false));
    }
    EXPECT_EQ(readFile(file), "the last backup");
    EXPECT_EQ(QDir(folder.path()).entryList({"*.fbk*"}, QDir::Files), QStringList{"firm.fbk"});
}

TEST_F(Backup, ABackupThatRunsOutOfSpaceLeavesTheLastOneAsItWas)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    database.execute("execute block as declare n int = 0; begin while (n < 500) do begin"
                     " insert into EVIDENCE values ('Page ' || :n); n = n + 1; end end");
    TDatabaseItem& item = entryFor(database.options());
    item.NoLogonDlg = true;
    const QString file = folder.filePath("firm.fbk");

    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, true));
    const QByteArray last = readFile(file);
    ASSERT_GT(last.size(), 8192);

    {
        const FileSizeLimit full(2048);
        ui.expectDialog<TFDLogResult>([this](TFDLogResult& log) {
            EXPECT_THAT(log.Text().toStdString(), AllOf(HasSubstr("Process failed."), Not(HasSubstr("completed"))));
            ui.trigger(log, "acClose");
        });
        EXPECT_FALSE(item.Backup(file, {}, false, true));
    }
    EXPECT_EQ(readFile(file), last);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"firm.fbk"});

    // With room again, the new backup takes the old one's place and restores.
    database.execute("insert into EVIDENCE values ('Nachtrag')");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, true));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"firm.fbk"});
    TDatabaseItem& copy = entryFor(server.options(folder.filePath("copy.fdb")));
    copy.NoLogonDlg = true;
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(copy.Restore(file, {}, false, true));
    Connection restored(copy.GetConnectionOptions());
    EXPECT_EQ(restored.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt(), 502);
}

TEST_F(Backup, ABackupThroughTheServerThatIsKilledPartWayLeavesTheLastOneAsItWas)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    // Enough for the server to be still writing when it is killed.
    addLedger(database, 6000);
    TDatabaseItem& item = closedEntryFor(database);
    const QString file = folder.filePath("firm.fbk");
    const auto files = [this] { return QDir(folder.path()).entryList(QDir::Files); };

    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, false));
    const QByteArray last = readFile(file);
    ASSERT_GT(last.size(), 1'000'000);

    // As soon as the server has begun to write, it dies.
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        const QFileInfoList partial = QDir(folder.path()).entryInfoList({"*.partial"}, QDir::Files);
        if (!partial.isEmpty() && partial.front().size() > 0) {
            killer.stop();
            server.stop();
        }
    });
    killer.start(1);
    expectLog(AllOf(HasSubstr("Process failed."), Not(HasSubstr("completed"))));
    EXPECT_FALSE(item.Backup(file, {}, false, false));
    EXPECT_FALSE(killer.isActive()) << "the backup ended before the server could be killed";
    EXPECT_EQ(readFile(file), last);
    EXPECT_EQ(files(), QStringList{"firm.fbk"});

    // Out of reach from here, the file is left to the server to write in place, and the message says what that means.
    server.start();
    expectLog(HasSubstr("Process failed."));
    ui.expectMessage("did not finish the backup");
    EXPECT_FALSE(item.Backup(folder.filePath("gone/firm.fbk"), {}, false, false));

    // With the server back, the new backup takes the old one's place and restores.
    {
        Connection writer(item.GetConnectionOptions());
        writer.defaultTransaction().execute(Sql{"insert into EVIDENCE values ('Nachtrag')"});
        writer.defaultTransaction().commit();
    }
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, false));
    EXPECT_EQ(files(), QStringList{"firm.fbk"});
    TDatabaseItem& copy = entryFor(server.options(folder.filePath("copy.fdb")));
    copy.NoLogonDlg = true;
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(copy.Restore(file, {}, false, false));
    Connection restored(copy.GetConnectionOptions());
    EXPECT_EQ(restored.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt(), 2);
}

// The tool's own replace drops the database first: a file that is no backup, or one cut short, left none, or half.
TEST_F(Backup, ARestoreInPlaceOfADatabaseKeepsItUntilTheBackupHasRestoredWhole)
{
    TestServer server;
    for (const bool onServer : {false, true}) {
        SCOPED_TRACE(onServer ? "server" : "standalone");
        auto database = onServer ? std::make_unique<TestDatabase>(server, TestDatabase::Blank)
                                 : std::make_unique<TestDatabase>(TestDatabase::Blank);
        addEvidence(*database);
        addLedger(*database, 2000);
        TDatabaseItem& item = closedEntryFor(*database);
        const QString backup = folder.filePath("whole.fbk");
        expectLog(HasSubstr("Process completed."));
        ASSERT_TRUE(item.Backup(backup, {}, false, true));
        const QByteArray whole = readFile(backup);
        replaceFile(folder.filePath("cut.fbk"), whole.left(whole.size() / 2));
        replaceFile(folder.filePath("other.fbk"), "not a backup");
        addLaterEvidence(item);
        const auto rows = [&] {
            Connection connection(item.GetConnectionOptions());
            return connection.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt() +
                   connection.defaultTransaction().scalar(Sql{"select count(*) from LEDGER"}).toInt();
        };
        const auto leftBeside = [&] { return partialsBeside(database->fileName()); };

        const struct
        {
            QString file;
            std::string log;
        } refused[] = {{"other.fbk", "expected backup description record"},
                       {"cut.fbk", "The backup file ends before the backup does: it is cut short."}};
        for (const auto& [file, log] : refused) {
            for (const bool local : {true, false}) {
                expectLog(AllOf(HasSubstr(log), HasSubstr("Process failed."), Not(HasSubstr("replaces"))));
                EXPECT_FALSE(item.Restore(folder.filePath(file), roReplace, false, local)) << file.toStdString();
                EXPECT_EQ(rows(), 2002) << file.toStdString() << " " << local;
                EXPECT_EQ(leftBeside(), QStringList());
            }
        }

        if (onServer) {
            // Through the server's service manager a backup cut short once passed for a whole one.
            TDatabaseItem& fresh = entryFor(server.options(folder.filePath("fresh.fdb")));
            fresh.NoLogonDlg = true;
            expectLog(AllOf(HasSubstr("it is cut short"), HasSubstr("Process failed.")));
            EXPECT_FALSE(fresh.Restore(folder.filePath("cut.fbk"), {}, false, false));
        }

        // A whole backup takes the database's place, read here or by the server.
        for (const bool local : {true, false}) {
            if (!onServer && !local)
                continue;
            addLaterEvidence(item);
            expectLog(AllOf(HasSubstr("Process completed."), Not(HasSubstr("failed"))));
            EXPECT_TRUE(item.Restore(backup, roReplace, false, local)) << local;
            EXPECT_EQ(rows(), 2001) << local;
            EXPECT_EQ(leftBeside(), QStringList()) << local;
        }
    }

    // A standalone database that a program has open, here this one, is not restored under it: its engine would go on
    // with a file that another had overwritten.
    TestDatabase open(TestDatabase::Blank);
    addEvidence(open);
    TDatabaseItem& item = entryFor(open.options());
    item.NoLogonDlg = true;
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(folder.filePath("open.fbk"), {}, false, true));
    open.execute("insert into EVIDENCE values ('later')");
    try {
        item.Restore(folder.filePath("open.fbk"), roReplace, false, true);
        ADD_FAILURE() << "restored over an open database";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(), HasSubstr("is open in a program, perhaps in this one"));
    }
    EXPECT_EQ(open.scalar("select count(*) from EVIDENCE").toInt(), 2);
    open.admin().close();
    EXPECT_EQ(evidenceIn(item), "Опис") << "the file is whole";
}

// The tool's own replace drops the database before it restores the backup in its place, so a program or a tool
// stopped during it left no database, or half of one, and only the backup.
TEST_F(Backup, ARestoreInPlaceOnTheServerStoppedAtAnyMomentKeepsTheOldDatabase)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    addLedger(database, 3000);
    TDatabaseItem& item = closedEntryFor(database);
    const QString backup = folder.filePath("whole.fbk");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(backup, {}, false, true));
    addLaterEvidence(item);
    const auto evidence = [&] { return evidenceAndLedger(item); };
    const auto leftBeside = [&] { return partialsBeside(database.fileName()); };
    const qint64 size = QFileInfo(database.fileName()).size();
    // The file that a run writes, once it is no longer the database as it was.
    const auto inode = [](const QString& file) {
        struct stat status = {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const auto before = inode(database.fileName());

    // Someone still at work in the database keeps it: the restored one would take its name while he went on in it.
    {
        Connection colleague(item.GetConnectionOptions());
        expectLog(AllOf(HasSubstr("The database is in use"), Not(HasSubstr("taken the place"))));
        EXPECT_FALSE(item.Restore(backup, roReplace, false, true));
    }
    EXPECT_EQ(evidence(), 23000);
    EXPECT_EQ(leftBeside(), QStringList());

    // Each run of the tool in turn is killed once it has written a third of a database.
    int victim = 0;
    for (;; ++victim) {
        SCOPED_TRACE("the tool's run " + std::to_string(victim));
        std::vector<pid_t> seen;
        bool killed = false;
        QTimer killer;
        QObject::connect(&killer, &QTimer::timeout, [&] {
            for (const auto& [pid, writes] : ToolsRunning("gbak")) {
                if (std::ranges::find(seen, pid) == seen.end())
                    seen.push_back(pid);
                if (seen.size() == std::size_t(victim) + 1 && seen.back() == pid && inode(writes) != before &&
                    QFileInfo(writes).size() > size / 3) {
                    ::kill(pid, SIGKILL);
                    killed = true;
                    killer.stop();
                }
            }
        });
        killer.start(1);
        expectLog(testing::_);
        const bool restored = item.Restore(backup, roReplace, false, true);
        killer.stop();
        if (!killed) {
            EXPECT_TRUE(restored);
            EXPECT_EQ(evidence(), 13000) << "the backup has taken the database's place";
            break;
        }
        EXPECT_FALSE(restored);
        ASSERT_EQ(evidence(), 23000) << "the old database is whole";
        RemoveRestoresLeftBehind(*list);
        EXPECT_EQ(leftBeside(), QStringList());
    }
    EXPECT_EQ(victim, 1) << "one run of the tool, and one with none killed";
    EXPECT_EQ(leftBeside(), QStringList());
}

// On another computer's server the tool's own replace ends a restore in place, as the server renames no file, and it
// drops the database before it restores: a replace stopped part way then left neither a database there nor the trial
// restored beside it. The test's server is named as from elsewhere, with its port in its name, which this computer
// does not take for its own.
TEST_F(Backup, ARestoreInPlaceOnAServerElsewhereStoppedPartWayLeavesTheBackupRestoredWholeBesideTheDatabase)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    addLedger(database, 6000);
    database.admin().close();
    TDatabaseItem& item = entryFor(database.options());
    item.ServerName += '/' + item.Port;
    item.Port.clear();
    item.NoLogonDlg = true;
    ASSERT_FALSE(ServerFileIsReachable(item, database.fileName())) << "the server is taken for this computer's";
    const QString backup = folder.filePath("whole.fbk");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(backup, {}, false, true));
    addLaterEvidence(item);
    ASSERT_EQ(evidenceAndLedger(item), 26000);
    TDatabaseItem& trial = entryFor(server.options(database.fileName() + ".restore.partial"));
    const qint64 size = QFileInfo(database.fileName()).size();
    const auto inode = [](const QString& file) {
        struct stat status = {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_ino : 0;
    };
    const auto before = inode(database.fileName());

    // The second run of the tool, the replace, is killed once it has dropped the database and begun to make it anew.
    std::vector<pid_t> seen;
    bool killed = false;
    QTimer killer;
    QObject::connect(&killer, &QTimer::timeout, [&] {
        for (const auto& [pid, writes] : ToolsRunning("gbak")) {
            if (std::ranges::find(seen, pid) == seen.end())
                seen.push_back(pid);
            // The new file may get the dropped one's inode, but it grows from nothing.
            const qint64 written = QFileInfo(writes).size();
            if (seen.size() == 2 && seen.back() == pid && writes == database.fileName() &&
                (inode(writes) != before || written < size) && written > 0) {
                ::kill(pid, SIGKILL);
                killed = true;
                killer.stop();
            }
        }
    });
    killer.start(1);
    expectLog(AllOf(HasSubstr("now replaces"), HasSubstr("Process failed."), HasSubstr("restored whole beside it")));
    EXPECT_FALSE(item.Restore(backup, roReplace, false, true));
    killer.stop();
    ASSERT_TRUE(killed) << "the replace ended before it could be killed";
    EXPECT_EQ(evidenceAndLedger(trial), 16000) << "the backup stands whole beside the database";
    // Whoever logs on next is told of the trial, an ordinary login too, whom the server keeps out of the half database.
    server.addLogin("ANNA");
    for (const QString& login : {QString("SYSDBA"), QString("ANNA")})
        EXPECT_EQ(TrialRestoredBeside(server.options(database.fileName(), login)), trial.DatabaseName)
            << qPrintable(login);

    // The next restore drops that trial, and its replace puts the backup in the database's place.
    expectLog(AllOf(HasSubstr("now replaces"), HasSubstr("Process completed.")));
    EXPECT_TRUE(item.Restore(backup, roReplace, false, true));
    EXPECT_EQ(evidenceAndLedger(item), 16000);
    EXPECT_EQ(partialsBeside(database.fileName()), QStringList());
    EXPECT_EQ(TrialRestoredBeside(server.options(database.fileName(), "ANNA")), QString());
}

// The tool's own replace refuses a database in which somebody works, and leaves it as it was: the log said that the
// database might be half made, and kept the trial beside it, which the start on the server's computer would take for
// the backup that stands whole beside half a database.
TEST_F(Backup, ARestoreInPlaceOnAServerElsewhereThatTheToolRefusesLeavesTheDatabaseAndSaysSo)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    addLedger(database, 10);
    database.admin().close();
    TDatabaseItem& item = entryFor(database.options());
    item.ServerName += '/' + item.Port;
    item.Port.clear();
    item.NoLogonDlg = true;
    const QString backup = folder.filePath("whole.fbk");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(backup, {}, false, true));
    addLaterEvidence(item);

    Connection colleague(item.GetConnectionOptions());
    expectLog(AllOf(HasSubstr("now replaces"), HasSubstr("Process failed."), HasSubstr("left as it was"),
                    Not(HasSubstr("half of one"))));
    EXPECT_FALSE(item.Restore(backup, roReplace, false, true));
    colleague.close();
    EXPECT_EQ(evidenceAndLedger(item), 20010) << "the database stands as it was";
    EXPECT_EQ(partialsBeside(database.fileName()), QStringList());
}

// An alias names no folder, so a restore in place through one ran the tool's own replace, which drops the database
// before it has read a page of the backup: a backup cut short left half a database. The server names the file that
// the alias stands for, and there the restore goes beside it as for a path.
TEST_F(Backup, ARestoreInPlaceThroughAnAliasKeepsTheDatabaseUntilTheBackupHasRestoredWhole)
{
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addEvidence(database);
    addLedger(database, 1000);
    database.admin().close();
    server.addAlias("firm", database.fileName());
    TDatabaseItem& item = entryFor(server.options("firm"));
    item.NoLogonDlg = true;
    const QString backup = folder.filePath("whole.fbk");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(backup, {}, false, true));
    const QByteArray whole = readFile(backup);
    replaceFile(folder.filePath("cut.fbk"), whole.left(whole.size() / 2));
    const auto addLater = [&] { addLaterEvidence(item); };
    const auto rows = [&] { return evidenceAndLedger(item); };
    const auto leftBeside = [&] { return partialsBeside(database.fileName()); };
    addLater();

    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "read here" : "read by the server");
        expectLog(AllOf(HasSubstr("it is cut short"), HasSubstr("Process failed."), Not(HasSubstr("replaces"))));
        EXPECT_FALSE(item.Restore(folder.filePath("cut.fbk"), roReplace, false, local));
        ASSERT_EQ(rows(), 21000) << "the old database is whole";
        EXPECT_EQ(leftBeside(), QStringList());
    }
    {
        Connection colleague(item.GetConnectionOptions());
        expectLog(AllOf(HasSubstr("The database is in use"), Not(HasSubstr("taken the place"))));
        EXPECT_FALSE(item.Restore(backup, roReplace, false, true));
    }
    EXPECT_EQ(rows(), 21000);

    // What a restore cut off by the program's end left beside the file goes with the next restore: the start-up knows
    // the file by no name of the list.
    replaceFile(database.fileName() + ".a1B2c3.partial", "pages");
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "read here" : "read by the server");
        expectLog(AllOf(HasSubstr("taken the place"), HasSubstr("Process completed.")));
        EXPECT_TRUE(item.Restore(backup, roReplace, false, local));
        EXPECT_EQ(rows(), 11000) << "the backup has taken the database's place";
        EXPECT_EQ(leftBeside(), QStringList());
        addLater();
    }
}

// A new backup, and a restored database on this computer, took the old file's place by a rename that nothing had forced
// to the disk: a crash soon after could leave under the name a file whose pages the disk had never received, with the
// old one gone. Each must be on the disk, and its folder, before the rename, and the folder again after it.
TEST_F(Backup, ANewBackupOrRestoredDatabaseTakesTheOldOnesPlaceOnlyOnceItIsOnTheDisk)
{
    if (!IsTracedRun()) {
        const QStringList calls = runTraced({"-e", "trace=fsync,fdatasync,syncfs,rename,renameat,renameat2"});
        static const QRegularExpression moved(R"re(^rename\("([^"]+\.partial)", "([^"]+)"\) = 0$)re");
        const auto forced = [&](qsizetype line, const QString& path) {
            return line >= 0 && line < calls.size() && calls[line].startsWith("fsync(") &&
                   calls[line].contains('<' + path + '>') && calls[line].endsWith("= 0");
        };
        QStringList replaced;
        qsizetype last = -1;
        for (qsizetype at = 0; at < calls.size(); ++at) {
            const QRegularExpressionMatch match = moved.match(calls[at]);
            if (!match.hasMatch())
                continue;
            const QString partial = match.captured(1), target = match.captured(2);
            const QString parent = QFileInfo(target).absolutePath();
            bool fileBefore = false, folderBefore = false;
            for (qsizetype before = last + 1; before < at; ++before) {
                fileBefore = fileBefore || forced(before, partial);
                folderBefore = folderBefore || forced(before, parent);
            }
            EXPECT_TRUE(fileBefore) << "the new file was not forced before it took the place of "
                                    << target.toStdString();
            EXPECT_TRUE(folderBefore) << "its folder was not forced before the rename over " << target.toStdString();
            EXPECT_TRUE(forced(at + 1, parent))
                << "the folder was not forced after the rename over " << target.toStdString();
            replaced << QFileInfo(target).suffix();
            last = at;
        }
        replaced.sort();
        EXPECT_EQ(replaced, (QStringList{"fbk", "fbk", "fbk", "fdb", "fdb"})) << calls.join(u'\n').toStdString();
        return;
    }

    // A standalone database's backup, made and made again, and its restore in its place.
    TestDatabase standalone(TestDatabase::Blank);
    addEvidence(standalone);
    TDatabaseItem& own = closedEntryFor(standalone);
    const QString ownBackup = folder.filePath("standalone.fbk");
    for (int run = 0; run < 2; ++run) {
        expectLog(HasSubstr("Process completed."));
        ASSERT_TRUE(own.Backup(ownBackup, {}, false, true));
    }
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(own.Restore(ownBackup, roReplace, false, true));
    EXPECT_EQ(evidenceIn(own), "Опис");

    // A database on this computer's server, backed up by the server and restored in its place.
    TestServer server;
    TestDatabase onServer(server, TestDatabase::Blank);
    addEvidence(onServer);
    TDatabaseItem& served = closedEntryFor(onServer);
    const QString servedBackup = folder.filePath("server.fbk");
    ASSERT_TRUE(ServerFileIsReachable(served, servedBackup));
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(served.Backup(servedBackup, {}, false, false));
    expectLog(HasSubstr("taken the place"));
    ASSERT_TRUE(served.Restore(servedBackup, roReplace, false, true));
    EXPECT_EQ(evidenceIn(served), "Опис");
}

// On this computer's server the restored database takes the old one's place by a rename, once nobody works in the old
// one. A colleague who logged on between that look and the rename worked on in the old file after it had lost its
// name, and what he saved was in no database. Here the rename is held back for a second and a half, and the colleague
// logs on while it waits: he gets into the new database, or the old one stays.
TEST_F(Backup, AColleagueWhoLogsOnWhileTheRestoredDatabaseTakesItsPlaceSavesIntoTheNewOne)
{
    if (!IsTracedRun()) {
        runTraced(
            {"-e", "trace=rename,renameat,renameat2", "-e", "inject=rename,renameat,renameat2:delay_enter=1500000"});
        return;
    }
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    const QString backup = folder.filePath("whole.fbk");
    TDatabaseItem& item = backedUpForAnna(server, database, backup);

    // The colleague begins once this thread waits in the rename of the restored database.
    const QString waitsIn = QString("/proc/self/task/%1/syscall").arg(::gettid());
    const auto renaming = [&] {
        const QByteArray call = readFile(waitsIn).split(' ').front();
        return (call == "82" || call == "264" || call == "316") && !partialsBeside(database.fileName()).isEmpty();
    };
    std::atomic<bool> saved = false;
    std::atomic<bool> sawTheRename = false;
    std::unique_ptr<QThread> colleague(QThread::create([&] {
        QElapsedTimer waited;
        waited.start();
        while (!renaming() && waited.elapsed() < 60'000)
            QThread::msleep(1);
        sawTheRename = renaming();
        while (!saved && waited.elapsed() < 90'000) {
            try {
                Connection anna(server.options(database.fileName(), "ANNA"));
                anna.defaultTransaction().execute(Sql{"insert into EVIDENCE values ('colleague')"});
                anna.defaultTransaction().commit();
                saved = true;
            } catch (const Error&) {
                QThread::msleep(10);
            }
        }
    }));
    colleague->start();
    expectLog(testing::_);
    const bool restored = item.Restore(backup, roReplace, false, true);
    colleague->wait();
    ASSERT_TRUE(sawTheRename) << "the restore ended before the colleague could log on";
    ASSERT_TRUE(saved);
    EXPECT_TRUE(restored);
    Connection reader(item.GetConnectionOptions());
    EXPECT_EQ(reader.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE where NOTE = 'colleague'"}).toInt(),
              1)
        << "the colleague's row went into the file that lost its name";
}

// On this computer's server the restored database takes the old one's name by a rename, with the old one shut for
// everybody a moment before. A rename that fails leaves the old database under its name, whole, and opens it to its
// users again. A program killed in that moment leaves it whole but shut: the logon says so and what opens it, and the
// next restore puts the restored database in its place, open to all. The restore runs in a program of its own, whose
// rename over the database strace fails or kills.
TEST_F(Backup, ARestoreWhoseRenameFailsOrIsCutOffLeavesTheDatabaseWholeAndTheNextRestoreOpensIt)
{
    static constexpr auto kRestore = "QUENLEY_TEST_RESTORE";
    if (IsTracedRun()) {
        const QStringList given = qEnvironmentVariable(kRestore).split(u'|');
        ASSERT_EQ(given.size(), 4);
        TDatabaseItem& item = restoringEntryFor(given);
        expectLog(HasSubstr("The restored database cannot take the place of"));
        EXPECT_FALSE(item.Restore(given[3], roReplace, false, true));
        return;
    }
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    const QString backup = folder.filePath("whole.fbk");
    TDatabaseItem& item = backedUpForAnna(server, database, backup);
    // Worked on after the backup: what the old database holds, and the restored one does not.
    addLaterEvidence(item);
    const auto evidence = [&] {
        Connection anna(server.options(database.fileName(), "ANNA"));
        return anna.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt();
    };
    const QMap<QString, QString> restore{
        {kRestore, QStringList{server.host(), QString::number(server.port()), database.fileName(), backup}.join(u'|')}};
    // The restore's program renames nothing else: strace fails or kills its renames, and the trace shows which.
    const auto renameOver = [&](const QString& outcome) {
        return QStringList{"-e", "trace=rename,renameat,renameat2", "-e",
                           "inject=rename,renameat,renameat2:" + outcome};
    };
    const QStringList failed = RunThisTestTraced(renameOver("error=EXDEV"), folder.filePath("failed.trace"), restore);
    EXPECT_THAT(failed.join(u'\n').toStdString(), HasSubstr(database.fileName().toStdString() + "\") = -1 EXDEV"));
    EXPECT_EQ(evidence(), 2) << "the old database, open to its users";
    EXPECT_EQ(partialsBeside(database.fileName()), QStringList{});

    const QStringList cut =
        RunThisTestTraced(renameOver("signal=SIGKILL"), folder.filePath("cut.trace"), restore, false);
    EXPECT_THAT(cut.join(u'\n').toStdString(),
                AllOf(HasSubstr(database.fileName().toStdString() + "\") = ?"), HasSubstr("+++ killed by SIGKILL")))
        << "the restore was not cut off at its rename";
    EXPECT_THAT(errorOf([&] { evidence(); }), HasSubstr("shutdown"));
    const std::optional<Error> told = DatabaseShutDown(server.options(database.fileName(), "ANNA"));
    ASSERT_TRUE(told.has_value());
    EXPECT_THAT(told->message().toStdString(), HasSubstr("gfix -online normal \"" + database.fileName().toStdString()));
    expectLog(HasSubstr("The restored database has taken the place of the old one."));
    EXPECT_TRUE(item.Restore(backup, roReplace, false, true));
    EXPECT_EQ(evidence(), 1) << "the restored database, open to its users";
    EXPECT_EQ(partialsBeside(database.fileName()), QStringList{});
}

// A new database whose backup fails to restore is no database: the tool left what it had made of it, which the
// list's entry then opened as the firm's database, half of it, or found in the way of the next try. One that was
// there before the restore is not the restore's to take away.
TEST_F(Backup, ANewDatabaseWhoseRestoreFailsLeavesNoneBehindAndKeepsOneThatWasThere)
{
    TestServer server;
    TestDatabase source(server, TestDatabase::Blank);
    addEvidence(source);
    addLedger(source, 1000);
    source.admin().close();
    TDatabaseItem& from = entryFor(source.options());
    from.NoLogonDlg = true;
    const QString backup = folder.filePath("whole.fbk");
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(from.Backup(backup, {}, false, true));
    const QByteArray whole = readFile(backup);
    replaceFile(folder.filePath("cut.fbk"), whole.left(whole.size() / 2));

    TestDatabase standalone(TestDatabase::Blank);
    const ConnectionOptions targets[] = {server.options(folder.filePath("fresh.fdb")),
                                         {.database = QFileInfo(standalone.fileName()).path() + "/fresh.fdb",
                                          .user = standalone.options().user,
                                          .password = standalone.options().password}};
    for (const ConnectionOptions& target : targets) {
        for (const bool local : {true, false}) {
            if (target.isEmbedded() && !local)
                continue;
            SCOPED_TRACE((target.isEmbedded() ? "standalone " : "server ") + std::to_string(local));
            TDatabaseItem& item = entryFor(target);
            item.NoLogonDlg = true;
            expectLog(AllOf(HasSubstr("it is cut short"), HasSubstr("Process failed.")));
            EXPECT_FALSE(item.Restore(folder.filePath("cut.fbk"), {}, false, local));
            EXPECT_FALSE(QFile::exists(target.database)) << "half a database left";

            expectLog(HasSubstr("Process completed."));
            ASSERT_TRUE(item.Restore(backup, {}, false, local)) << "the way is free for the next try";
            expectLog(AllOf(HasSubstr("already exists"), HasSubstr("Process failed.")));
            EXPECT_FALSE(item.Restore(folder.filePath("cut.fbk"), {}, false, local));
            EXPECT_EQ(evidenceIn(item), "Опис") << "the database that was there is kept";
            Connection(item.GetConnectionOptions()).drop();
        }
    }
}

// A backup that the tool cannot open, a name mistyped or a file of the server's that it may not read, stops it before
// it has looked for the database: what it found there was not made by the restore, and stays.
TEST_F(Backup, ARestoreOfABackupThatTheToolCannotOpenKeepsTheDatabaseThatWasThere)
{
    TestServer server;
    TestDatabase served(server, TestDatabase::Blank);
    TestDatabase standalone(TestDatabase::Blank);
    for (TestDatabase* there : {&served, &standalone}) {
        addEvidence(*there);
        there->admin().close();
        for (const bool local : {true, false}) {
            if (there->options().isEmbedded() && !local)
                continue;
            SCOPED_TRACE((there->options().isEmbedded() ? "standalone " : "server ") + std::to_string(local));
            TDatabaseItem& item = entryFor(there->options());
            item.NoLogonDlg = true;
            expectLog(AllOf(HasSubstr("cannot open backup file"), HasSubstr("Process failed.")));
            EXPECT_FALSE(item.Restore(folder.filePath("mistyped.fbk"), {}, false, local));
            ASSERT_TRUE(QFile::exists(there->options().database)) << "the database that was there is kept";
            EXPECT_EQ(evidenceIn(item), "Опис");
        }
    }
}

// A restore cut off by the program's end left its new file, or its trial database on the server, beside the database:
// each as large as the database, and never opened again. The next start removes them, but not one that a restore
// still running has open, nor a backup still written in a backup folder (which took it for one cut off), nor what the
// program did not name so.
TEST_F(Backup, WhatACutOffRestoreLeftBesideADatabaseIsRemovedAtTheNextStartUnlessItIsStillOpen)
{
    TestServer server;
    TDatabaseItem& standalone = add("Firm");
    standalone.LocalConnection = true;
    TDatabaseItem& served = entryFor(server.options(folder.filePath("Served.fdb")));
    const QStringList left{"Firm.fdb.a1B2c3.partial", "Served.fdb.0123abcd.partial"};
    const QStringList others{"Firm.fdb.partial", "Firm.fdb.notes.partial.txt", "Other.fdb.a1B2c3.partial",
                             "Firm.fdb.a1B2c3.partial.fdb"};
    for (const QString& name : left + others)
        replaceFile(folder.filePath(name), "pages");
    // A restore still running: a file that a program holds locked, and a trial database that the server has open.
    QFile running(folder.filePath("Firm.fdb.Zz9Yy8.partial"));
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(running.handle(), LOCK_EX), 0);
    Connection trial;
    trial.create(server.options(served.DatabaseName + ".4567cdef.partial"), false);

    // A backup cut off in the entry's backup folder left its new file beside the last backup.
    const QDir backups(makeFolder(folder.filePath("backups")));
    standalone.DefaultBackupOptions.BackupFolder = backups.path();
    const QStringList backupsLeft{"Firm-20270103-101010.fbk.Ab12Cd.partial", "mine.fbk.x1Y2z3.partial"};
    // Backups still written there, which hold no lock on their files: by another program of this user, whose note of
    // the run is locked, and by a program elsewhere or the server, which write on without a note here.
    const QStringList backupsRunning{"Firm-20270104-020000.fbk.Qw12Er.partial",
                                     "Firm-20270104-020500.fbk.Ty34Ui.partial"};
    const QStringList backupsKept =
        QStringList{"Firm.fbk", "notes.fbk.partial", "Firm.fbk.Ab12Cd.partial.txt", "Firm.fdb.Ab12Cd"} + backupsRunning;
    const QDateTime quietSince = QDateTime::currentDateTime().addSecs(-2 * 60 * 60);
    for (const QString& name : backupsLeft + backupsKept) {
        QFile file(backups.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("pages");
        file.close();
        if (name != backupsRunning[1]) {
            ASSERT_TRUE(file.open(QIODevice::Append));
            ASSERT_TRUE(file.setFileTime(quietSince, QFileDevice::FileModificationTime));
        }
    }
    const QString notes = productFolder(StandardFolder::UserData) + "/Backups under way";
    QLockFile underWay(makeFolder(notes) + '/' + backupsRunning[0] + ".lock");
    ASSERT_TRUE(underWay.tryLock(0));
    // Another computer's folder of the same name is not this one's.
    TDatabaseItem& remote = add("Remote");
    remote.LocalConnection = false;
    remote.ServerName = "192.0.2.7";
    remote.DefaultBackupOptions.BackupFolder = folder.path();
    replaceFile(folder.filePath("There.fbk.a1B2c3.partial"), "pages");

    // The trial that a restore from another computer keeps beside the server's database may be the backup whole beside
    // half a database, the replace having stopped part way.
    replaceFile(folder.filePath("Served.fdb.restore.partial"), "pages");

    RemoveRestoresLeftBehind(*list);
    const QStringList kept = QDir(folder.path()).entryList(QDir::Files);
    for (const QString& name : left)
        EXPECT_FALSE(kept.contains(name)) << name.toStdString();
    for (const QString& name : others + QStringList{"Firm.fdb.Zz9Yy8.partial", "Served.fdb.4567cdef.partial",
                                                    "There.fbk.a1B2c3.partial", "Served.fdb.restore.partial"})
        EXPECT_TRUE(kept.contains(name)) << name.toStdString();
    QStringList sorted = backupsKept;
    sorted.sort();
    EXPECT_EQ(backups.entryList(QDir::Files), sorted) << "only the backups cut off go";
    trial.drop();
}

// A program killed during a backup that the user named outside the entry's backup folder left its new file there,
// which the next start did not know. The child that is killed is this test again, which backs up with the engine of
// its own process, so that the writing ends with it.
constexpr auto kBackUpAndWait = "QUENLEY_TEST_BACK_UP_AND_WAIT";

TEST_F(Backup, ABackupCutOffBesideAFileNamedAnywhereIsRemovedAtTheNextStartOnceNoProgramRunsIt)
{
    if (const QStringList child = qEnvironmentVariable(kBackUpAndWait).split(u'|'); child.size() == 3) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(child[2]));
        TDatabaseItem& item = add("Killed");
        item.LocalConnection = true;
        item.DatabaseName = child[0];
        item.SetUserName("SYSDBA");
        item.NoLogonDlg = true;
        expectLog(HasSubstr("Process"));
        item.Backup(child[1], {}, false, false);
        return;
    }
    TestDatabase database(TestDatabase::Blank);
    addEvidence(database);
    // Enough for the backup to be still writing when the checks below have run.
    addLedger(database, 20000);
    database.admin().close();
    const QDir named(makeFolder(folder.filePath("named")));
    const QString file = named.filePath("firm.fbk");
    replaceFile(file, "the last backup");
    const QString data = makeFolder(folder.filePath("data"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    // The entry's backup folder is elsewhere, and the list names no file of that folder.
    TDatabaseItem& item = entryFor(database.options());
    item.DefaultBackupOptions.BackupFolder = makeFolder(folder.filePath("backups"));
    const auto partials = [&] { return named.entryList({"*.partial"}, QDir::Files); };
    const auto notes = [&] {
        QStringList found;
        for (QDirIterator each(data, QDir::Files, QDirIterator::Subdirectories); each.hasNext();)
            found << each.next();
        return found;
    };

    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kBackUpAndWait, QStringList{database.options().database, file, data}.join(u'|'));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (child.state() == QProcess::Running && waited.elapsed() < 60'000 &&
           (partials().isEmpty() || QFileInfo(named.filePath(partials().front())).size() == 0))
        QThread::msleep(1);
    ASSERT_EQ(partials().size(), 1) << child.readAll().toStdString();

    // A start while the backup runs leaves it.
    RemoveRestoresLeftBehind(*list);
    EXPECT_EQ(partials().size(), 1) << "the backup of a program that runs it was removed";
    ASSERT_EQ(child.state(), QProcess::Running) << "the backup ended before it could be killed";
    EXPECT_EQ(notes().size(), 2) << "a note and its lock";
    child.kill();
    child.waitForFinished();
    ASSERT_EQ(partials().size(), 1);

    // The next start removes what it left, and nothing else.
    RemoveRestoresLeftBehind(*list);
    EXPECT_EQ(partials(), QStringList());
    EXPECT_EQ(readFile(file), "the last backup");
    EXPECT_EQ(named.entryList(QDir::Files), QStringList{"firm.fbk"});
    EXPECT_EQ(notes(), QStringList());

    // A backup that ends leaves no note of itself, and takes the last one's place.
    item.NoLogonDlg = true;
    expectLog(HasSubstr("Process completed."));
    ASSERT_TRUE(item.Backup(file, {}, false, false));
    EXPECT_EQ(named.entryList(QDir::Files), QStringList{"firm.fbk"});
    EXPECT_NE(readFile(file), "the last backup");
    EXPECT_EQ(notes(), QStringList());
}

// A backup named as the database file took its place: what was left was a backup, which opens as no database.
TEST_F(Backup, ABackupIsNeverWrittenOverTheDatabaseItself)
{
    TestServer server;
    for (const auto& [onServer, local] : {std::pair(false, true), {true, true}, {true, false}}) {
        SCOPED_TRACE(std::string(onServer ? "server" : "standalone") + (local ? ", this computer" : ", the server"));
        auto database = onServer ? std::make_unique<TestDatabase>(server, TestDatabase::Blank)
                                 : std::make_unique<TestDatabase>(TestDatabase::Blank);
        addEvidence(*database);
        TDatabaseItem& item = closedEntryFor(*database);
        try {
            item.Backup(database->fileName(), {}, false, local);
            ADD_FAILURE() << "backed up over the database";
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("is the database itself"));
        }
        EXPECT_EQ(evidenceIn(item), "Опис");
    }

    // On another computer only the server reaches the file, and a path in its own spelling is the same file.
    TDatabaseItem& remote = add("Remote");
    remote.LocalConnection = false;
    remote.ServerName = "192.0.2.7";
    remote.DatabaseName = "C:\\Data\\Firm.fdb";
    remote.NoLogonDlg = true;
    EXPECT_THROW(remote.Backup("c:/data/firm.FDB", {}, false, false), Error);
}

TEST_F(Backup, OnlyAServerOnThisComputerHasItsBackupPutInPlaceFromHere)
{
    const QString here = folder.filePath("firm.fbk");
    const struct
    {
        QString host;
        QString file;
        bool reachable;
    } cases[] = {
        {"127.0.0.1", here, true},
        {"localhost", here, true},
        {computerName().toUpper(), here, true},
        {"::1", here, true},
        {"192.0.2.7", here, false}, // an address kept for documentation, of no computer
        {"", here, false},
        {"127.0.0.1", "firm.fbk", false}, // relative to the server's own folder
        {"127.0.0.1", folder.filePath("missing/firm.fbk"), false},
    };
    for (const auto& [host, file, reachable] : cases) {
        TDatabaseItem& item = add("Entry");
        item.LocalConnection = false;
        item.ServerName = host;
        EXPECT_EQ(ServerFileIsReachable(item, file), reachable) << host.toStdString() << " " << file.toStdString();
    }
}

// The program killed at any moment of a restore in place on the server, its server's tool left to run on as it is when
// its program dies: the database's name holds the old database or the restored one, each whole, or the old one shut
// as the cut restore left it, which the logon tells; and once the next start has removed what the cut restore left
// beside it, the next restore in its place puts the restored database there. The moments are drawn over the time an
// uncut run takes, from QUENLEY_CRASH_SEED or the clock.
TEST_F(Backup, ARestoreInPlaceWhoseProgramIsKilledAtAnyMomentLeavesAWholeDatabaseAndTheNextRestorePutsItThere)
{
    static constexpr auto kRestore = "QUENLEY_TEST_RESTORE";
    if (qEnvironmentVariableIsSet(kRestore)) {
        const QStringList given = qEnvironmentVariable(kRestore).split(u'|');
        ASSERT_EQ(given.size(), 4);
        TDatabaseItem& item = restoringEntryFor(given);
        expectLog(testing::_);
        EXPECT_TRUE(item.Restore(given[3], roReplace, false, true));
        return;
    }
    // The tools of a killed run become this test's, so that it can wait for them as a user's next start would find
    // them ended or running.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    TestServer server;
    TestDatabase database(server, TestDatabase::Blank);
    addLedger(database, 2000);
    const QString backup = folder.filePath("whole.fbk");
    TDatabaseItem& item = backedUpForAnna(server, database, backup);
    const auto evidence = [&] {
        Connection anna(server.options(database.fileName(), "ANNA"));
        return anna.defaultTransaction().scalar(Sql{"select count(*) from EVIDENCE"}).toInt();
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        kRestore, QStringList{server.host(), QString::number(server.port()), database.fileName(), backup}.join(u'|'));
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // Runs the restore in a program of its own, killed after `killAfterMs`, or left to its end for -1; how long it ran.
    const auto restoreKilledAfter = [&](int killAfterMs) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer ran;
        ran.start();
        program.start(QCoreApplication::applicationFilePath(),
                      {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())});
        EXPECT_TRUE(program.waitForStarted());
        if (killAfterMs >= 0 && !program.waitForFinished(killAfterMs))
            ::kill(pid_t(program.processId()), SIGKILL);
        EXPECT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
        if (killAfterMs < 0) {
            EXPECT_TRUE(program.exitCode() == 0 && program.readAll().contains("[  PASSED  ] 1 test"));
        }
        // Those that ended are this test's to reap.
        for (auto tools = ToolsRunning("gbak"); !tools.empty(); tools = ToolsRunning("gbak")) {
            for (const auto& [pid, writes] : tools)
                ::waitpid(pid, nullptr, WNOHANG);
            QThread::msleep(20);
        }
        return int(ran.elapsed());
    };
    const auto laterWork = [&] {
        if (evidence() == 1)
            addLaterEvidence(item);
        ASSERT_EQ(evidence(), 2);
    };
    laterWork();
    const int uncut = restoreKilledAfter(-1);
    EXPECT_EQ(evidence(), 1) << "the restored database";

    bool given = false;
    const quint64 chosen = qEnvironmentVariable("QUENLEY_CRASH_SEED").toULongLong(&given);
    const quint64 seed = given ? chosen : quint64(QDateTime::currentMSecsSinceEpoch());
    QRandomGenerator random{quint32(seed)};
    SCOPED_TRACE(QString("QUENLEY_CRASH_SEED=%1, an uncut run %2 ms").arg(seed).arg(uncut).toStdString());
    int shut = 0, old = 0, restored = 0;
    for (int kill = 0; kill < 20; ++kill) {
        laterWork();
        const int moment = int(random.bounded(uncut + 1));
        SCOPED_TRACE("killed after " + std::to_string(moment) + " ms");
        restoreKilledAfter(moment);
        try {
            const int found = evidence();
            EXPECT_TRUE(found == 1 || found == 2) << found;
            ++(found == 1 ? restored : old);
        } catch (const Error& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr("shutdown"));
            const std::optional<Error> told = DatabaseShutDown(server.options(database.fileName(), "ANNA"));
            EXPECT_TRUE(told.has_value()) << "the logon does not tell the shut database";
            ++shut;
        }
        RemoveRestoresLeftBehind(*list);
        expectLog(HasSubstr("The restored database has taken the place of the old one."));
        EXPECT_TRUE(item.Restore(backup, roReplace, false, true));
        EXPECT_EQ(evidence(), 1) << "the restored database, open to its users";
        EXPECT_EQ(partialsBeside(database.fileName()), QStringList{});
        if (HasFailure())
            break;
    }
    std::cout << old << " kills left the old database, " << restored << " the restored one, " << shut
              << " the old one shut" << std::endl;
}

TEST_F(Backup, TheArgumentsHoldTheOptionsButNeitherTheLoginNorForeignSwitches)
{
    const TDatabaseItem& item =
        entryFor({.database = "/my data/q.fdb", .host = "srv", .port = 3051, .user = "ana", .password = "secret"});
    EXPECT_EQ(BackupArguments(item, "/b.fbk", {}, false, true).join(u'|'),
              "-b|-T|-role|RDB$ADMIN|srv/3051:/my data/q.fdb|/b.fbk");
    EXPECT_EQ(BackupArguments(item, "b.fbk", {boNonTransportable, boMetadataOnly}, true, false).join(u'|'),
              "-b|-M|-V|-role|RDB$ADMIN|-service|srv/3051:service_mgr|/my data/q.fdb|b.fbk");
    EXPECT_EQ(RestoreArguments(item, "/b.fbk", {roReplace, roNoValidityCheck}, false, true).join(u'|'),
              "-r|o|-n|-p|16384|-role|RDB$ADMIN|/b.fbk|srv/3051:/my data/q.fdb");
    EXPECT_THROW(RestoreArguments(item, "-rep", {}, false, false), Error);
}

} // namespace
} // namespace quenley::test
