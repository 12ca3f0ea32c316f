#include "platform/reflect/day_count.h"

#include <cmath>

namespace quenley {

namespace {

constexpr double kMillisecondsPerDay = 24 * 60 * 60 * 1000;

QDate dayZero()
{
    return {1899, 12, 30};
}

} // namespace

// Before day zero the fraction still counts forward from midnight: -1.25 is six in the morning.

double toDayCount(const QDateTime& moment)
{
    if (!moment.isValid())
        return 0;
    const auto days = double(dayZero().daysTo(moment.date()));
    return days + std::copysign(moment.time().msecsSinceStartOfDay() / kMillisecondsPerDay, days);
}

QDateTime fromDayCount(double days)
{
    constexpr double kFarthestDay = 1e7;
    if (!(std::abs(days) < kFarthestDay))
        return {};
    const qint64 milliseconds = std::llround(std::abs(days - std::trunc(days)) * kMillisecondsPerDay);
    const QDateTime utc = QDateTime(dayZero().addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(milliseconds);
    return {utc.date(), utc.time()};
}

} // namespace quenley
