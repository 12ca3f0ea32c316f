#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

namespace quenley {

/// A program to run. No shell is involved: every argument reaches the program as it stands.
struct Command
{
    QString program;
    QStringList arguments{};
    /// Added to our own environment. Passwords go here, because other users can see the arguments.
    QMap<QString, QString> environment{};
    QString workingFolder{};
};

struct ProcessResult
{
    int exitCode = 0; ///< -1 when the program crashed.
    QString output;   ///< Standard output and standard error, as they came.

    bool succeeded() const { return exitCode == 0; }
};

/// Runs a program to its end. Windows keep painting meanwhile, but take no input.
/// `onLine` gets each line of output as it arrives. Throws when the program cannot be started.
ProcessResult runProcess(const Command& command, const std::function<void(const QString&)>& onLine = {});

/// Starts a program that may outlive ours. False when it cannot be started.
bool startDetached(const Command& command);

} // namespace quenley
