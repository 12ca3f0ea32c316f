/*
 * Splits program arguments into named switches, from a list that is filled on first use and can be
 * replaced through the returned reference.
 */
#include "util/procs/command_line.h"

#include <QRegularExpression>

namespace quenley {

QStringList& ProgramArguments()
{
    static QStringList arguments = QCoreApplication::arguments();
    return arguments;
}

TSwitches ParseCommandLine(const QStringList& arguments)
{
    // Both alternatives of the value share group 2, so --Mode="a b" gives a b without quotes under
    // "mode".
    static const QRegularExpression pattern(R"re(^--(\w+)(?:=(?|"(.+)"|(.+)))?$)re");
    TSwitches switches;
    for (const QString& argument : arguments.mid(1)) {
        if (const auto match = pattern.match(argument); match.hasMatch())
            switches.insert(match.captured(1).toLower(), match.hasCaptured(2) ? match.captured(2) : "yes");
    }
    return switches;
}

} // namespace quenley
