/*
 * Describes the computer from QSysInfo and from two tables that the Linux kernel keeps under
 * /proc. Each table is parsed into a hash, from which single entries are then picked by name. A
 * table that cannot be opened, or an entry it lacks, ends as empty text or zero rather than an
 * error.
 */
#include "platform/system/machine_info.h"

#include <QFile>
#include <QHash>
#include <QSysInfo>

namespace quenley {
namespace {

/// The "name: value" lines of a file of the kernel.
QHash<QString, QString> kernelTable(const QString& path)
{
    QHash<QString, QString> table;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first colon divides a line, so a value may hold more of them. A repeated name
        // overwrites the earlier one: with several processors, the last one listed is described.
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
            table.insert(line.section(':', 0, 0).trimmed(), line.section(':', 1).trimmed());
    }
    return table;
}

QStringList features(const QHash<QString, QString>& processor)
{
    const std::pair<const char*, const char*> names[] = {
        {"fdiv", "[FDIV Bug]"}, {"mmxext", "MMXex"},      {"mmx", "MMX"},      {"sse", "SSE"},      {"sse2", "SSE2"},
        {"pni", "SSE3"},        {"ssse3", "SSSE3"},       {"sse4_1", "SSE41"}, {"sse4_2", "SSE42"}, {"sse4a", "SSE4A"},
        {"xop", "SSE5"},        {"3dnowext", "3DNow!ex"}, {"3dnow", "3DNow!"}, {"lm", "64 bits"},   {"nx", "DEP"}};
    const QStringList present = processor["flags"].split(' ') + processor["bugs"].split(' ');

    QStringList result;
    // Whole words are compared, so "sse2" alone does not report "SSE". The result follows the
    // order of the table above.
    for (const auto& [flag, name] : names) {
        if (present.contains(flag))
            result << name;
    }
    return result;
}

// "16384 kB" gives 16384 * 1024 = 16777216; an empty text gives 0.
qint64 bytes(const QString& kilobytes)
{
    return kilobytes.section(' ', 0, 0).toLongLong() * 1024;
}

} // namespace

MachineInfo MachineInfo::read()
{
    const auto processor = kernelTable("/proc/cpuinfo");
    const auto memory = kernelTable("/proc/meminfo");
    return {.systemName = QSysInfo::prettyProductName(),
            .systemType = QSysInfo::kernelType(),
            .kernelVersion = QVersionNumber::fromString(QSysInfo::kernelVersion()),
            .kernelRelease = QSysInfo::kernelVersion(),
            .processorVendor = processor["vendor_id"],
            .processorName = processor["model name"],
            .processorMHz = qRound(processor["cpu MHz"].toDouble()),
            .processorFeatures = features(processor),
            .totalMemory = bytes(memory["MemTotal"]),
            .freeMemory = bytes(memory["MemAvailable"])};
}

} // namespace quenley
