#pragma once

#include <QDate>

namespace quenley {

class Connection;

struct TCounterValue
{
    qint64 Number = 0;
    QDate VersionDate; ///< The start of the number's period; null for a counter without periods.

    bool operator==(const TCounterValue&) const = default;
};

/// The counters that number documents. Each call is committed at once, whatever becomes of the caller's own work.
class IVelCounters
{
public:
    virtual ~IVelCounters() = default;

    /// The next number for that date; 0 from a counter that does not exist. A counter at its end raises an error.
    virtual TCounterValue GetValue(qint64 counterID, QDate forDate) = 0;
    /// Gives a number back. False when another has been handed out since.
    virtual bool ReleaseValue(qint64 counterID, const TCounterValue& value) = 0;
};

class TVelCounters : public IVelCounters
{
public:
    explicit TVelCounters(Connection& connection) : FConnection(connection) {}

    TCounterValue GetValue(qint64 counterID, QDate forDate) override;
    bool ReleaseValue(qint64 counterID, const TCounterValue& value) override;

private:
    Connection& FConnection;
};

} // namespace quenley
