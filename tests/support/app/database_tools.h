#pragma once

#include "support/ui/ui_driver.h"

namespace quenley::test {

/// Works the backup or the restore dialog that opens next: names the backup file, runs the tool with `command`,
/// logs it on as the server's administrator and closes its log; a run that fails is a failure of the test, and
/// cancels the dialog. For UiDriver::expectDialog.
std::function<void(QWidget&)> RunDatabaseTool(UiDriver& ui, const QString& backupFile, const QString& command,
                                              bool verbose = false);

} // namespace quenley::test
