#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

namespace quenley {

/// The program's path and arguments: those of the process, unless the program is started inside another one.
QStringList& ProgramArguments();

/// Values by lower-case switch name.
using TSwitches = QMap<QString, QString>;

/// Reads the switches --name and --name=value among the arguments that follow the program's path. A switch without a
/// value reads "yes", a later switch replaces an earlier one, and everything else is passed over.
TSwitches ParseCommandLine(const QStringList& arguments = ProgramArguments());

} // namespace quenley
