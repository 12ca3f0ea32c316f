#pragma once

#include <QStringList>

#include <vector>

namespace quenley {

/// The calls that led to one point of a thread. Taking it is cheap: it holds addresses until it is printed.
class CallStack
{
public:
    static CallStack current();

    /// Milliseconds since the epoch.
    qint64 takenAt() const { return m_takenAt; }

    /// A line for each call, the innermost first: address, module, function and, where known, source line.
    QStringList frames() const;

private:
    std::vector<void*> m_addresses;
    qint64 m_takenAt = 0;
};

} // namespace quenley
