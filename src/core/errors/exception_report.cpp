/*
 * Joins the versions, the error's details, the machine's data and the call stacks into one plain
 * text. The details arrive ready in TExceptionText, while the stack trace is a function that is
 * called only here, so its symbols are looked up when a report is composed. StackTrace must
 * therefore hold a function, and a primary screen must exist.
 */
#include "core/errors/exception_report.h"

#include "core/services/process_state.h"
#include "platform/system/machine_info.h"
#include "util/procs/versions.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenley {
namespace {

QStringList Environment()
{
    constexpr qint64 kMebibyte = 1024 * 1024;
    const MachineInfo machine = MachineInfo::read();
    const QScreen& screen = *QGuiApplication::primaryScreen();

    QStringList lines;
    if (OfflineDatabase)
        lines << "Offline database";
    // The build is written in hexadecimal: 19045 appears as 4a65.
    lines << QString("System   : %1 %2, Version: %3.%4, Build: %5, \"%6\"")
                 .arg(machine.systemName, machine.systemType)
                 .arg(machine.kernelVersion.majorVersion())
                 .arg(machine.kernelVersion.minorVersion())
                 .arg(machine.kernelVersion.microVersion(), 0, 16)
                 .arg(machine.kernelRelease);
    // One call fills in all four texts, so a percent sign with a digit inside a processor name is
    // not taken for a placeholder.
    lines << QString("Processor: %1, %2, %3 MHz %4")
                 .arg(machine.processorVendor, machine.processorName, QString::number(machine.processorMHz),
                      machine.processorFeatures.join(' '));
    // Whole division drops the remainder.
    lines << QString("Memory: %1; free %2").arg(machine.totalMemory / kMebibyte).arg(machine.freeMemory / kMebibyte);
    lines << QString("Display  : %1x%2 pixels, %3 bpp")
                 .arg(screen.size().width())
                 .arg(screen.size().height())
                 .arg(screen.depth());
    return lines;
}

} // namespace

QString ExceptionReport(const TExceptionText& text)
{
    const auto [version, appId, coreId, libId] = ApplicationVersionTuple();

    QStringList lines{"Application: Quenley", "Version: " + version};
    if (!DatabaseVersion.isEmpty())
        lines << "Database version: " + DatabaseVersion;
    lines += {"", text.Details, "", "Environment", kReportRule};
    lines += Environment();
    lines += {"App ID: " + appId, "Core ID: " + coreId, "Lib ID: " + libId};
    lines += {"", kReportRule, "Stack trace:", kReportRule, text.StackTrace()};
    return lines.join('\n');
}

} // namespace quenley
