#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include <unistd.h>

namespace quenley::test {

/// The tools named `name` that this process runs now, in the order they started, with the database each writes: its
/// last argument but one, without the server's part.
inline std::vector<std::pair<pid_t, QString>> ToolsRunning(const QString& name)
{
    std::vector<std::pair<pid_t, QString>> tools;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number)
            continue;
        // A process may end while it is read.
        const auto read = [&](const QString& file) {
            QFile proc("/proc/" + entry + u'/' + file);
            return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
        };
        const QList<QByteArray> stat = read("stat").split(' ');
        if (stat.size() < 4 || stat[1] != '(' + name.toUtf8() + ')' || stat[3].toInt() != ::getpid())
            continue;
        const QList<QByteArray> arguments = read("cmdline").split('\0');
        const QString last = arguments.size() > 1 ? QString::fromUtf8(arguments[arguments.size() - 2]) : QString();
        tools.emplace_back(pid, last.mid(last.indexOf(":/") + 1));
    }
    std::ranges::sort(tools);
    return tools;
}

} // namespace quenley::test
