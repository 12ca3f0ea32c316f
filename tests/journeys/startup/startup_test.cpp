#include "app/application.h"
#include "core/database/logon.h"
#include "core/database/raw_sections.h"
#include "core/errors/exception_handler.h"
#include "core/modules/dashboard.h"
#include "core/rights/acl.h"
#include "core/services/help.h"
#include "core/services/process_state.h"
#include "engagement/model/item_classes.h"
#include "methodology/model/item_kinds.h"
#include "platform/data/query.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/system/process.h"
#include "support/app/database_tools.h"
#include "support/app/test_app.h"
#include "ui/help/help_system.h"
#include "ui/help/help_viewer.h"
#include "ui/settings/vel_properties.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/database_list.h"
#include "util/databases/dialogs/database_edit_dialog.h"
#include "util/databases/dialogs/database_list_dialog.h"
#include "util/databases/dialogs/logon_dialog.h"
#include "util/procs/command_line.h"
#include "util/settings/app_storage.h"

#include <QMessageBox>
#include <QProcess>
#include <QTreeWidget>

#include <gmock/gmock.h>

namespace quenley {
namespace {

using test::TestApp;
using test::UiDriver;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

Value Ask(const QString& file, const char* sql)
{
    Connection connection({.database = file, .user = "SYSDBA"});
    return connection.defaultTransaction().scalar(SqlText::dynamic(sql));
}

/// Lives the program's whole life, in which the user gives one command, once `meanwhile` has happened. Returns the
/// exit code.
int RunUntil(TestApp& app, const QString& command, const QStringList& switches = {},
             const std::function<void()>& meanwhile = {})
{
    ProgramArguments() = QStringList{"quenley", "--embdb=" + app.database().fileName()} + switches;
    QTimer user;
    user.callOnTimeout([&] {
        if (!VelMainForm || !VelMainForm->isVisible())
            return;
        // As a user would, once the start has shown all it shows: the dashboard follows the main window's first paint.
        const bool dashboardDue = HasModule<IVelDashboard>() && AuditApp->Get<IVelDashboard>().Visible();
        if (dashboardDue && !VelMainForm->findChild<QWidget*>("VelDashboardForm"))
            return;
        user.stop();
        if (meanwhile)
            meanwhile();
        app.ui.action(app.mainWindow(), command).trigger();
    });
    user.start(10);
    return RunApplication();
}

TEST(FirstStart, ANewStandaloneEntryIsCreatedOpenedAndPreselectedNextTime)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    test::UiDriver& ui = app.ui;
    const QTemporaryDir folder;
    const QString file = folder.filePath("Firm.fdb");

    const auto describe = [&](QWidget& entry) {
        ui.type(entry, "edName", "My firm");
        ui.type(entry, "edDatabase", file);
        ui.expectMessage("Create database", "Create");
        ui.expectMessage("Create database?", "Yes");
        ui.trigger(entry, "acCreate");
        ui.trigger(entry, "acSave");
    };
    ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) {
        ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) {
            ui.expectDialog<TFDDatabaseEditDialog>(describe);
            ui.trigger(list, "acNew");
            ui.trigger(list, "acClose");
        });
        ui.trigger(logon, "acDatabase");
        ui.type(logon, "edUser", "SYSDBA");
        ui.trigger(logon, "acLogin");
    });
    ASSERT_TRUE(app.startWith({}));

    EXPECT_EQ(app.mainWindow().windowTitle(), "Quenley (My firm)");
    EXPECT_EQ(VelServices->GetUser().GetACL("Administration"), aclWrite);
    EXPECT_EQ(Ask(file, "select list(EMPLOYEE_FIRSTNAME) from EMPLOYEE").toString(), "Administrator");
    EXPECT_EQ(Ask(file, "select count(*) from NOM_COUNTRIES where COUNTRY_NAME = 'United Kingdom'"), 1)
        << "the countries and currencies to enter the firm with";
    EXPECT_GT(Ask(file, "select count(*) from NOM_CURRENCY").toInt(), 100);
    ui.screenshot(app.mainWindow(), "first_start");
    app.stop();

    ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) {
        EXPECT_EQ(ui.text(logon, "cbDatabases"), "My firm");
        ui.trigger(logon, "acCancel");
    });
    EXPECT_FALSE(app.startWith({}));
}

TEST(FirstStart, TheUsersOwnDatabaseIsMadeOnceWithoutAQuestion)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);

    ASSERT_TRUE(app.startWith({"--standalone"}));
    EXPECT_TRUE(app.mainWindow().isVisible());
    VelDM->SaveAppStorage("Evidence", "kept");
    app.stop();
    ASSERT_TRUE(app.startWith({"--standalone"}));

    EXPECT_TRUE(StandaloneDatabaseFile().endsWith("/data/Morvell/Quenley/Quenley.fdb"));
    EXPECT_EQ(Ask(StandaloneDatabaseFile(), "select count(*) from CORE_COMMON_PROPERTIES"), 1);
}

TEST(FirstStart, TheUsersOwnDatabaseIsInTheListOfDatabasesAndBacksUpWhileItIsOpen)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    UiDriver& ui = app.ui;
    const QTemporaryDir folder;
    const QString backup = folder.filePath("mine.fbk");
    ASSERT_TRUE(app.startWith({"--standalone"}));

    for (int start = 0; start < 2; ++start) {
        ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) {
            auto& entries = UiDriver::find<QTreeWidget>(list, "lvDatabases");
            ASSERT_EQ(entries.topLevelItemCount(), 1) << "once, however often it starts";
            EXPECT_EQ(entries.topLevelItem(0)->text(0), "My database");
            EXPECT_EQ(entries.topLevelItem(0)->text(1), StandaloneDatabaseFile());
            entries.setCurrentItem(entries.topLevelItem(0));
            ui.expectDialog<TFDBackupDialog>(test::RunDatabaseTool(ui, backup, "acBackup"));
            ui.trigger(list, "acBackup");
            ui.trigger(list, "acClose");
        });
        app.trigger("acServiceDatabases");
        EXPECT_TRUE(QFileInfo(backup).size() > 100'000);
        app.stop();
        ASSERT_TRUE(app.startWith({"--standalone"}));
    }
}

// A restore cut off by the program's end left the file that was to take the database's place beside it, as large as the
// database and never opened again: the next start removes it.
TEST(FirstStart, WhatARestoreCutOffLeftBesideADatabaseOfTheListIsGoneAtTheNextStart)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startWith({"--standalone"}));
    app.stop();
    const QString left = StandaloneDatabaseFile() + ".x7Kq2P.partial";
    replaceFile(left, "pages of a restore");
    ASSERT_TRUE(app.startWith({"--standalone"}));
    EXPECT_FALSE(QFile::exists(left));
}

// Two programs share the list of databases: one that only looks at the list, or gives up at the logon dialog, leaves
// what the other added since in the file.
TEST(FirstStart, AnEntryThatAnotherProgramAddedOutlivesTheListLookedAtAndClosed)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    ASSERT_TRUE(app.startWith({"--standalone"}));
    const auto sameFiles = [] {
        auto list = std::make_unique<TDatabaseList>("Default");
        list->AppName = DatabaseList->AppName;
        list->AppConfigName = DatabaseList->AppConfigName;
        list->AppConfigSuffix = DatabaseList->AppConfigSuffix;
        list->Load();
        return list;
    };
    {
        const auto other = sameFiles();
        TDatabaseItem& added = other->Add();
        added.Name = "Firm server";
        added.DatabaseName = "/srv/firm.fdb";
        added.ServerName = "firm";
        added.LocalConnection = false;
        other->Save();
    }
    app.ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) { app.ui.trigger(list, "acClose"); });
    app.trigger("acServiceDatabases");
    app.ui.verify();

    QStringList names;
    const auto written = sameFiles();
    for (const TDatabaseItem* entry : written->Items())
        names << entry->Name;
    EXPECT_TRUE(names.contains("Firm server")) << names.join(", ").toStdString();
    EXPECT_TRUE(names.contains("My database")) << names.join(", ").toStdString();
}

TEST(Program, UpdatesItsOwnDatabaseAndEndsWhenAskedToUpdateOnly)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);

    EXPECT_EQ(QProcess::execute(findProgram("quenley"), {"--standalone", "--updateonly"}), 0);

    EXPECT_EQ(Ask(StandaloneDatabaseFile(), "select count(*) from EMPLOYEE"), 0);
}

TEST(Program, EndsWhenTheSystemAsksItTo)
{
    const TestApp profile(TestApp::Embedded, TestApp::NotStarted);
    const QString configuration = productFolder(StandardFolder::UserConfig);
    QProcess program;
    program.start(findProgram("quenley"), {"--standalone"});
    ASSERT_TRUE(test::UiDriver::waitUntil([&] { return !QDir(configuration).entryList({"*.db"}).isEmpty(); }));

    program.terminate();

    EXPECT_TRUE(program.waitForFinished());
}

TEST(Program, RunsUntilItsMainWindowClosesAndThenStoresTheSettings)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);

    EXPECT_EQ(RunUntil(app, "acServiceExit"), 0);

    EXPECT_FALSE(RestartRequested);
    EXPECT_FALSE(VelServices);
    // The user's own settings, the main window's, and those of the tiles of the shipped dashboard that keep theirs.
    EXPECT_EQ(app.database().rows("select PROPERTIES_CLASSNAME from CORE_PROPERTIES order by 1"),
              QStringList({"", "TAuditDashboardTaskActivitiesFrame", "TAuditDashboardTasksFrame", "TMain"}));
}

TEST(Program, AFailedStartSaysWhyAndKeepsTheStoredSettings)
{
    struct TBrokenHelp : IVelHelp
    {
        TBrokenHelp() { throw Error("No help today"); }
        void ShowContext(int) override {}
    };
    TestApp app;
    AppProperties().MethodProperties.CaptionFormat = "Mine";
    app.stop();
    RegisterService<IVelHelp, TBrokenHelp>();

    app.ui.expectMessage("Error initialising application.\nNo help today");
    EXPECT_FALSE(app.startWith({"--embdb=" + app.database().fileName()}));

    EXPECT_FALSE(VelMainForm);
    RegisterHelp();
    app.start();
    EXPECT_EQ(AppProperties().MethodProperties.CaptionFormat, "Mine");
}

// What the program registers goes with the program object: settings read after it by a test that starts no program
// have none of its sections, whose help section reads the running program's help ("The application is not running."),
// and a program object after that has them all again. So do the families of raw files that take an engagement
// offline, whose steps ask the engagement for parts that went with the program ("This function is not available."),
// and the classes of the methodology's items and the engagement's papers, with which a sample methodology made after
// it gave its checklists a first question of their own name.
TEST(Program, ItsRegistrationsGoWithItAndComeBackWithTheNext)
{
    const auto checklistClasses = [] {
        return std::pair{StepItemsFactory().TypeByID(sitChecklist).HasStructItemClass(),
                         TAuditDataItemClasses::Has(sitChecklist)};
    };
    const auto before = checklistClasses();
    {
        TestApp app;
        EXPECT_NO_THROW(VelProperties->Section<TVelHelpProperties>());
        EXPECT_TRUE(FindRawFileFamily("RiskRegister"));
        EXPECT_EQ(checklistClasses(), std::pair(true, true));
    }
    EXPECT_FALSE(FindRawFileFamily("RiskRegister"));
    EXPECT_EQ(checklistClasses(), before);
    TAppStorage storage;
    TVelProperties properties(storage);
    EXPECT_NO_THROW(properties.LoadProperties());
    EXPECT_NO_THROW(properties.SaveProperties());
    EXPECT_THROW(properties.Section<TVelHelpProperties>(), std::exception);

    TestApp app;
    EXPECT_NO_THROW(VelProperties->Section<TVelHelpProperties>());
    EXPECT_TRUE(FindRawFileFamily("RiskRegister"));
    EXPECT_EQ(checklistClasses(), std::pair(true, true));
}

// F1 answers from the first window on: the logon and the list of databases, which the user meets before any other
// window, open their own help pages, where F1 did nothing until after the logon.
TEST(Logon, F1OpensTheHelpOfTheLogonAndOfTheListOfDatabases)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    UiDriver& ui = app.ui;
    const auto shownHelp = [] {
        for (TSimpleHelpHtmlViewerForm* viewer : UiDriver::windows<TSimpleHelpHtmlViewerForm>())
            if (viewer->isVisible())
                return viewer->windowTitle();
        return QString("no help");
    };
    ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) {
        ui.press(logon, "F1");
        EXPECT_EQ(shownHelp(), "Help - Logging in");
        ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) {
            ui.press(list, "F1");
            EXPECT_EQ(shownHelp(), "Help - Databases");
            ui.trigger(list, "acClose");
        });
        ui.trigger(logon, "acDatabase");
        ui.trigger(logon, "acCancel");
    });
    EXPECT_FALSE(app.startWith({}));
}

TEST(Logon, ADamagedListOfDatabasesIsNamedWithWhatIsWrongAndLeftAsItIs)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString file = folder.filePath("firm.xml");
    const QByteArray damaged = "<TDatabaseList version=\"2\"><TDatabaseItem><Name>Firm</Name>";
    replaceFile(file, damaged);

    app.ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
        EXPECT_THAT(box.text().toStdString(),
                    AllOf(HasSubstr("cannot be read"), HasSubstr(file.toStdString()), HasSubstr("line 1")));
        app.ui.screenshot(box, "damaged_database_list");
        app.ui.click(box, "OK");
    });
    app.ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) { app.ui.trigger(logon, "acCancel"); });
    EXPECT_FALSE(app.startWith({"--config=" + file}));
    EXPECT_EQ(readFile(file), damaged);
}

TEST(Logon, ADamagedFileIsCalledSoAndItsBackupIsRestoredThroughTheDatabaseTools)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    test::UiDriver& ui = app.ui;
    const QTemporaryDir folder;
    const QString backup = folder.filePath("firm.fbk");
    const QString file = app.database().fileName();
    app.database().execute("insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Kept')");
    TDatabaseItem item;
    item.DatabaseName = file;
    item.SetUserName("SYSDBA");
    item.NoLogonDlg = true;
    ui.expectMessage("Log", "Close");
    ASSERT_TRUE(item.Backup(backup, {}, false, true));
    app.database().admin().close();
    // Cut short, and then with the header whole and the rest overwritten.
    const QByteArray good = readFile(file);
    replaceFile(file, good.left(100'000));
    ui.expectMessage("is damaged and cannot be opened", "No");
    EXPECT_FALSE(app.startWith({"--embdb=" + file}));
    replaceFile(file, good.left(16384) + QByteArray(good.size() - 16384, 'x'));

    ui.expectDialog<QMessageBox>([&](QMessageBox& question) {
        EXPECT_THAT(question.text().toStdString(), AllOf(HasSubstr(file.toStdString()), HasSubstr("corrupt"),
                                                         Not(HasSubstr("Check if database exists"))));
        ui.screenshot(question, "damaged_database");
        ui.click(question, "Yes");
    });
    ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& tools) {
        auto& entries = UiDriver::find<QTreeWidget>(tools, "lvDatabases");
        entries.setCurrentItem(entries.topLevelItem(0));
        ui.expectDialog<TFDRestoreDialog>([&](QWidget& restore) {
            ui.click(restore, "Replace database");
            test::RunDatabaseTool(ui, backup, "acRestore")(restore);
        });
        ui.trigger(tools, "acRestore");
        ui.trigger(tools, "acClose");
    });
    EXPECT_FALSE(app.startWith({"--embdb=" + file}));

    ASSERT_TRUE(app.startWith({"--embdb=" + file}));
    EXPECT_EQ(VelDM->cnVel.defaultTransaction()
                  .scalar(Sql{"select count(*) from EMPLOYEE where EMPLOYEE_FIRSTNAME = 'Kept'"})
                  .toInt(),
              1);
}

TEST(Logon, ASoundFileThatAnotherProgramHoldsIsNotCalledDamaged)
{
    // The server's process has the file open, and its lock keeps the engine of this one out.
    TestApp app(TestApp::Server, TestApp::NotStarted);
    const QString file = app.database().fileName();
    Connection held(app.database().options());
    held.defaultTransaction().scalar(Sql{"select count(*) from RDB$DATABASE"});
    app.ui.expectError("\"lock\" operation");
    EXPECT_FALSE(app.startWith({"--embdb=" + file}));
}

TEST(Logon, ANameTypedInSmallLettersIsTheAccountInCapitalsAsOnTheServer)
{
    for (const TestApp::Place place : {TestApp::Embedded, TestApp::Server}) {
        SCOPED_TRACE(place == TestApp::Server ? "on a server" : "embedded");
        TestApp app(place, TestApp::NotStarted);
        const qint64 harlow = app.addUser("HARLOW", {{"Audits", aclRead}});
        app.start("harlow");
        EXPECT_EQ(VelServices->GetUser().GetID(), harlow);
        EXPECT_EQ(VelServices->GetUser().GetName(), "HARLOW");
    }
}

// A server that cannot be reached, as after a restart with the database server gone, or whose host name is wrong: the
// logon says which server it is and what to do, keeps the engine's own words below for whoever looks into it, and then
// asks again.
TEST(Logon, AServerThatCannotBeReachedIsNamedWithWhatToDo)
{
    TestApp app(TestApp::Server, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString config = folder.filePath("databases.xml");
    const int port = app.server().port();
    app.server().stop();
    GlobalExceptionHandler().Install();
    // The top-level domain "invalid" is never given to anybody, so no resolver knows the name.
    for (const QString& host : {app.server().host(), QString("harlow-server.invalid")}) {
        SCOPED_TRACE(host.toStdString());
        TDatabaseList list("Default");
        TDatabaseItem& entry = list.Add();
        entry.Name = "Harlow server";
        entry.LocalConnection = false;
        entry.ServerName = host;
        entry.Port = QString::number(port);
        entry.DatabaseName = app.database().fileName();
        entry.SetUserName("ANNA");
        entry.SetPassword("Sesame-4711");
        list.SaveToFile(config);

        app.ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) { app.ui.trigger(logon, "acLogin"); });
        app.ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
            const std::string text = (box.text() + '\n' + box.detailedText()).toStdString();
            const std::string server = QString("%1, port %2").arg(host).arg(port).toStdString();
            EXPECT_THAT(text, AllOf(HasSubstr(server), HasSubstr("cannot be reached"), HasSubstr("server is running"),
                                    HasSubstr("administrator"), HasSubstr("Unable to complete network request"),
                                    Not(HasSubstr("Sesame-4711"))));
            EXPECT_LT(box.text().indexOf("cannot be reached"), box.text().indexOf("Unable to complete"));
            app.ui.screenshot(box, host.endsWith(".invalid") ? "logon_server_unknown" : "logon_server_unreachable");
            app.ui.click(box, "OK");
        });
        app.ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) { app.ui.trigger(logon, "acCancel"); });
        EXPECT_FALSE(app.startWith({"--config=" + config}));
        app.ui.verify();
    }
}

// A database deleted or moved on the server by hand, under an alias of the server's aliases file: the logon says which
// database and file it is and what puts it back, with the server's own words below, and then asks again.
TEST(Logon, ADatabaseThatTheServerDoesNotFindIsNamedWithWhatPutsItBack)
{
    TestApp app(TestApp::Server, TestApp::NotStarted);
    app.addUser("ANNA", {{"Audits", aclRead}});
    const QTemporaryDir folder;
    const QString gone = folder.filePath("harlow.fdb");
    app.server().addAlias("harlow", gone);
    const QString config = folder.filePath("databases.xml");
    GlobalExceptionHandler().Install();
    TDatabaseList list("Default");
    TDatabaseItem& entry = list.Add();
    entry.Name = "Harlow";
    entry.LocalConnection = false;
    entry.ServerName = app.server().host();
    entry.Port = QString::number(app.server().port());
    entry.DatabaseName = "harlow";
    entry.SetUserName("ANNA");
    entry.SetPassword(test::TestServer::passwordOf("ANNA"));
    list.SaveToFile(config);

    app.ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) { app.ui.trigger(logon, "acLogin"); });
    app.ui.expectDialog<QMessageBox>([&](QMessageBox& box) {
        EXPECT_THAT(box.text().toStdString(),
                    AllOf(HasSubstr("The database \"harlow\""), HasSubstr(gone.toStdString()),
                          HasSubstr("is not there"), HasSubstr("restore the database from a backup"),
                          HasSubstr("aliases file"), HasSubstr("I/O error during \"open\"")));
        EXPECT_LT(box.text().indexOf("is not there"), box.text().indexOf("I/O error"));
        app.ui.screenshot(box, "logon_database_not_there");
        app.ui.click(box, "OK");
    });
    app.ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) { app.ui.trigger(logon, "acCancel"); });
    EXPECT_FALSE(app.startWith({"--config=" + config}));
}

TEST(Program, RestartsAsANewProcessWithTheSameCommandLine)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString trace = folder.filePath("restarted.xml");

    // The new process is this test program, which these switches make run nothing and leave a file.
    EXPECT_EQ(RunUntil(app, "acServiceRestartApp", {"--gtest_filter=none", "--gtest_output=xml:" + trace}), 0);

    EXPECT_TRUE(app.ui.waitUntil([&] { return QFile::exists(trace); }));
}

// A restart first asks whether the program may close while a window is open in it; a user who answers No keeps the
// program open, and the Exit he chooses later only exits.
TEST(Program, ARestartRefusedAtItsQuestionIsNotMadeAtTheNextExit)
{
    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    const QTemporaryDir folder;
    const QString trace = folder.filePath("restarted.xml");
    const auto refuseTheRestart = [&] {
        app.ui.action(app.mainWindow(), "acNomCountries").trigger();
        app.ui.expectMessage("Close application?", "No");
        app.ui.action(app.mainWindow(), "acServiceRestartApp").trigger();
        EXPECT_TRUE(VelMainForm && VelMainForm->isVisible());
        app.ui.expectMessage("Close application?", "Yes");
    };

    // A new process would be this test program, which these switches make run nothing and leave a file.
    EXPECT_EQ(RunUntil(app, "acServiceExit", {"--gtest_filter=none", "--gtest_output=xml:" + trace}, refuseTheRestart),
              0);

    EXPECT_FALSE(RestartRequested);
    EXPECT_FALSE(app.ui.waitUntil([&] { return QFile::exists(trace); }, 3000)) << "the program was started again";
}

/// Set in the copy of the test program whose file goes while it runs.
constexpr char kCopyThatGoes[] = "QUENLEY_TEST_COPY_THAT_GOES";

// While the program runs, its file may go, as in an update that takes the old file away before it puts the new one in
// its place. A restart then cannot start the program: the user is told so, rather than waiting for a window that does
// not come.
TEST(Program, SaysSoWhenItCannotBeStartedAgain)
{
    if (!qEnvironmentVariableIsSet(kCopyThatGoes)) {
        // A copy of this test program, beside the shared files of the build.
        const QTemporaryDir folder;
        const QString copy = folder.filePath("bin/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        ASSERT_TRUE(QDir().mkpath(folder.filePath("bin")));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        ASSERT_TRUE(QFile::link(QDir(programFolder()).absoluteFilePath("../share"), folder.filePath("share")));
        const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
        const ProcessResult run = runProcess(
            {copy, {QString("--gtest_filter=%1.%2").arg(test.test_suite_name(), test.name())}, {{kCopyThatGoes, "1"}}});
        EXPECT_TRUE(run.succeeded() && run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
        return;
    }

    TestApp app(TestApp::Embedded, TestApp::NotStarted);
    const QString program = QCoreApplication::applicationFilePath();
    app.ui.expectMessage("could not be started again");
    EXPECT_EQ(RunUntil(app, "acServiceRestartApp", {"--gtest_filter=none"}, [&] { QFile::remove(program); }), 0);
    EXPECT_FALSE(QFile::exists(program));
}

} // namespace
} // namespace quenley
