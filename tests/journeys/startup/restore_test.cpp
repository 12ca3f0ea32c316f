#include "core/rights/acl.h"
#include "support/app/database_tools.h"
#include "support/app/test_app.h"
#include "util/databases/backup/backup_dialogs.h"
#include "util/databases/dialogs/database_edit_dialog.h"
#include "util/databases/dialogs/database_list_dialog.h"
#include "util/databases/dialogs/logon_dialog.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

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
    const auto moveDatabase = [&](QWidget& entry) {
        ui.type(entry, "icbConnection", "Network (connect to a database server)");
        ui.type(entry, "edServer", app.server().host());
        ui.type(entry, "edPort", QString::number(app.server().port()));
        ui.type(entry, "edDatabase", app.database().fileName());
        ui.expectDialog<TFDBackupDialog>(runTool("acBackup"));
        ui.trigger(entry, "acBackup");

        ui.type(entry, "edName", "Restored");
        ui.type(entry, "edDatabase", folder.filePath("restored.fdb"));
        ui.expectDialog<TFDRestoreDialog>(runTool("acRestore"));
        ui.trigger(entry, "acRestore");
        ui.trigger(entry, "acSave");
    };
    ui.expectDialog<TFDLogonDialog>([&](QWidget& logon) {
        ui.expectDialog<TFDDatabaseListDialog>([&](QWidget& list) {
            ui.expectDialog<TFDDatabaseEditDialog>(moveDatabase);
            ui.trigger(list, "acNew");
            ui.screenshot(list, "database_list_restored");
            ui.trigger(list, "acClose");
        });
        ui.trigger(logon, "acDatabase");
        ui.type(logon, "edUser", "ANNA");
        ui.type(logon, "edPassword", TestServer::passwordOf("ANNA"));
        ui.screenshot(logon, "logon_restored");
        ui.trigger(logon, "acLogin");
    });
    ASSERT_TRUE(app.startWith({"--config=" + folder.filePath("Databases.xml")}));

    EXPECT_EQ(VelDM->cnVel.options().database, folder.filePath("restored.fdb"));
    EXPECT_EQ(VelServices->GetUser().GetACL("Contractors"), aclRead);
    EXPECT_EQ(VelServices->GetUser().GetACL("Administration"), aclNone);
    app.stop();
}

} // namespace
} // namespace quenley::test
