#pragma once

#include <QStringList>
#include <QVersionNumber>

namespace quenley {

/// The computer that the program runs on, for error reports. What the system does not tell stays empty.
struct MachineInfo
{
    static MachineInfo read();

    QString systemName;
    QString systemType;
    QVersionNumber kernelVersion;
    QString kernelRelease;

    QString processorVendor;
    QString processorName;
    int processorMHz = 0;
    QStringList processorFeatures; ///< Such as "SSE2" and "64 bits".

    qint64 totalMemory = 0; ///< In bytes.
    qint64 freeMemory = 0;
};

} // namespace quenley
