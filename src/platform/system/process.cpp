/*
 * Runs other programs, either to their end while gathering their output, or detached. Both ways
 * share one preparation of arguments, environment and input. A run waits in short event loops and
 * handles the output between them, so onLine is called from the plain loop in runProcess and not
 * from a slot.
 */
#include "platform/system/process.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

namespace quenley {

namespace {

void prepare(QProcess& process, const Command& command)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A name that our own environment already has takes the command's value.
    for (const auto [name, value] : command.environment.asKeyValueRange())
        environment.insert(name, value);

    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(command.workingFolder);
    // A program that reads its input meets the end at once instead of waiting for an answer that
    // nobody can type.
    process.setStandardInputFile(QProcess::nullDevice());
}

void waitForOutputOrEnd(QProcess& process)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Once the program has ended no further signal would come, and the loop would never quit.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

ProcessResult runProcess(const Command& command, const std::function<void(const QString&)>& onLine)
{
    QProcess process;
    prepare(process, command);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) {
        throw Error(QCoreApplication::translate("Process", "Cannot start \"%1\": %2")
                        .arg(command.program, process.errorString()));
    }

    ProcessResult result;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        // While the program runs, only whole lines are taken. After its end the rest is read too,
        // so "a\nb" calls onLine with "a" and then "b".
        if (process.state() != QProcess::NotRunning && !process.canReadLine()) {
            waitForOutputOrEnd(process);
            continue;
        }
        const QString line = QString::fromUtf8(process.readLine());
        result.output += line;
        if (onLine)
            onLine(line.endsWith(u'\n') ? line.chopped(1) : line);
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool startDetached(const Command& command)
{
    QProcess process;
    prepare(process, command);
    return process.startDetached();
}

} // namespace quenley
