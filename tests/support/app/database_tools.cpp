/*
 * Returns a handler that fills in a database tool's dialog, runs it and answers the windows it
 * raises.
 */
#include "support/app/database_tools.h"

#include "support/database/test_server.h"
#include "util/databases/dialogs/credential_prompt.h"

#include <gtest/gtest.h>

namespace quenley::test {

std::function<void(QWidget&)> RunDatabaseTool(UiDriver& ui, const QString& backupFile, const QString& command,
                                              bool verbose)
{
    // The strings are copied, but ui is held by reference and must outlive the handler.
    return [&ui, backupFile, command, verbose](QWidget& dialog) {
        ui.type(dialog, "edFileName", backupFile);
        ui.check(dialog, "cbVerbose", verbose);
        // Both answers are registered before the trigger, which raises the windows they wait for.
        ui.expectDialog<TFDLogonLTDlg>([&](QWidget& prompt) {
            ui.type(prompt, "edUser", "SYSDBA");
            ui.type(prompt, "edPassword", TestServer::passwordOf("SYSDBA"));
            ui.trigger(prompt, "acLogin");
        });
        ui.expectMessage("Log", "Close");
        ui.trigger(dialog, command);
        // A run that failed leaves its dialog open for another try.
        if (dialog.isVisible()) {
            // ADD_FAILURE lets the function go on, so the dialog is still cancelled.
            ADD_FAILURE() << qPrintable(command) << " failed";
            ui.trigger(dialog, "acCancel");
        }
    };
}

} // namespace quenley::test
