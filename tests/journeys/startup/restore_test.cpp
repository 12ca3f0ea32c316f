/*
 * Moves a server database to a new file through the program's own dialogs, once as an ordinary
 * user and once as a second administrator, and checks who the user is in the copy. The shared
 * helper only registers nested dialog handlers; nothing runs until `startWith` brings up the
 * logon. From there the logon opens the list, the list opens the new entry, and the entry runs the
 * backup and then the restore. Each test stops the program first, because the move takes place at
 * a logon.
 */
#include "core/rights/acl.h"
#include "support/app/database_tools.h"
#include "support/app/test_app.h"
#include "support/database/test_server.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/backup/log_window.h"
#include "util/databases/dialogs/credential_prompt.h"
#include "util/databases/dialogs/database_edit_dialog.h"
#include "util/databases/dialogs/database_list_dialog.h"
#include "util/databases/dialogs/logon_dialog.h"

#include <QFile>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// At the next logon, opens the list of databases and adds one by moving the server's database: backs it up into
/// `folder`'s firm.fbk and restores it there as restored.fdb, each through `runTool(command)`, then logs on to it as
/// `user`. `backedUp` runs between the backup and the restore; `pictures` saves the list and the logon as they stand.
void MoveTheDatabaseAtLogon(TestApp& app, const QTemporaryDir& folder,
                            const std::function<std::function<void(QWidget&)>(const QString&)>& runTool,
                            const QString& user, bool pictures, const std::function<void()>& backedUp = {})
{
    // The dialogs open once the program starts, after this returns: what they use is kept by value.
    UiDriver& ui = app.ui;
    // `app`, `ui` and `folder` are still held by reference, so the caller must keep the app and
    // the folder alive until `startWith` returns. `ui` itself is a local reference, but the
    // capture refers to the driver inside `app`.
    const auto moveDatabase = [&app, &ui, &folder, runTool, backedUp](QWidget& entry) {
        ui.type(entry, "icbConnection", "Network (connect to a database server)");
        ui.type(entry, "edServer", app.server().host());
        ui.type(entry, "edPort", QString::number(app.server().port()));
        ui.type(entry, "edDatabase", app.database().fileName());
        ui.expectDialog<TFDBackupDialog>(runTool("acBackup"));
        ui.trigger(entry, "acBackup");
        // The default is an empty function, and calling that would throw.
        if (backedUp)
            backedUp();

        ui.type(entry, "edName", "Restored");
        // The same entry now points at the new file, while host and port stay as typed. The backup
        // had to run before this, as it reads the database that the entry names.
        ui.type(entry, "edDatabase", folder.filePath("restored.fdb"));
        ui.expectDialog<TFDRestoreDialog>(runTool("acRestore"));
        ui.trigger(entry, "acRestore");
        // Saved only now, so the list keeps the entry as "Restored" with restored.fdb and not the
        // source database.
        ui.trigger(entry, "acSave");
    };
    ui.expectDialog<TFDLogonDialog>([&ui, moveDatabase, user, pictures](QWidget& logon) {
        ui.expectDialog<TFDDatabaseListDialog>([&ui, moveDatabase, pictures](QWidget& list) {
            ui.expectDialog<TFDDatabaseEditDialog>(moveDatabase);
            ui.trigger(list, "acNew");
            if (pictures)
                ui.screenshot(list, "database_list_restored");
            ui.trigger(list, "acClose");
        });
        ui.trigger(logon, "acDatabase");
        ui.type(logon, "edUser", user);
        ui.type(logon, "edPassword", TestServer::passwordOf(user));
        if (pictures)
            ui.screenshot(logon, "logon_restored");
        ui.trigger(logon, "acLogin");
    });
}

TEST(MovingADatabase, AnOrdinaryUserLogsOnToTheRestoredBackupWithTheSameRights)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    app.addUser("ANNA", {{"Contractors", aclRead}});
    app.stop();
    const QTemporaryDir folder;

    const auto runTool = [&](const QString& command) {
        return RunDatabaseTool(ui, folder.filePath("firm.fbk"), command, true);
    };
    MoveTheDatabaseAtLogon(app, folder, runTool, "ANNA", true);
    // The folder is new, so no Databases.xml exists there before the start.
    ASSERT_TRUE(app.startWith({"--config=" + folder.filePath("Databases.xml")}));

    // Without this check, the rights below could have been read from the source database and still
    // match.
    EXPECT_EQ(VelDM->cnVel.options().database, folder.filePath("restored.fdb"));
    EXPECT_EQ(VelServices->GetUser().GetACL("Contractors"), aclRead);
    EXPECT_EQ(VelServices->GetUser().GetACL("Administration"), aclNone);
    // Locals are destroyed in reverse order, so `folder` would go before `app`; stopping here
    // closes the program before its database file is removed.
    app.stop();
}

TEST(MovingADatabase, ASecondAdministratorBacksTheServerDatabaseUpAndRestoresItBeside)
{
    TestApp app(TestApp::Server);
    UiDriver& ui = app.ui;
    app.addUser("BORIS", {{"Administration", aclWrite}});
    app.database().admin().defaultTransaction().executeVerbatim("alter user BORIS grant admin role");
    // The statement above covers the server's user accounts; this role is granted separately in
    // each database.
    app.database().admin().defaultTransaction().executeVerbatim("grant RDB$ADMIN to BORIS");
    app.stop();
    const QTemporaryDir folder;
    const QString backup = folder.filePath("firm.fbk");

    QString log;
    const auto runToolAsBoris = [&](const QString& command) {
        // `command` is copied because it belongs to a call that has returned by the time the
        // dialog opens; the rest lives in the test's body.
        return [&, command](QWidget& dialog) {
            ui.type(dialog, "edFileName", backup);
            ui.expectDialog<TFDLogonLTDlg>([&](QWidget& prompt) {
                ui.type(prompt, "edUser", "BORIS");
                ui.type(prompt, "edPassword", TestServer::passwordOf("BORIS"));
                ui.trigger(prompt, "acLogin");
            });
            ui.expectDialog<TFDLogResult>([&](TFDLogResult& shown) {
                log += shown.Text();
                ui.trigger(shown, "acClose");
            });
            // Both the credential prompt and the log window come up during this command, so their
            // handlers have to be in place before it.
            ui.trigger(dialog, command);
        };
    };
    MoveTheDatabaseAtLogon(app, folder, runToolAsBoris, "BORIS", false,
                           [&] { EXPECT_TRUE(QFile::exists(backup)) << qPrintable(log); });
    ASSERT_TRUE(app.startWith({"--config=" + folder.filePath("Databases.xml")})) << qPrintable(log);

    EXPECT_THAT(log.toStdString(), testing::Not(testing::HasSubstr("SYSDBA or owner")));
    EXPECT_EQ(VelDM->cnVel.options().database, folder.filePath("restored.fdb"));
    // Firebird makes the user who restores a database its owner, so BORIS owns the copy.
    EXPECT_TRUE(VelServices->GetUser().IsDBOwner());
    app.stop();
}

} // namespace
} // namespace quenley::test
