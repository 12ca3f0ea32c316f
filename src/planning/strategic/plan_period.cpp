/*
 * Turns a period start held as one day.month number into dates, and checks such a number when a
 * user enters it. OfStored falls back to the 1st of January where Parse gives nothing, while
 * PeriodStartRefusal turns the same failure into a message.
 */
#include "planning/strategic/plan_period.h"

#include <cmath>

namespace quenley {

std::optional<TPlanPeriodStart> TPlanPeriodStart::Parse(double value)
{
    // Held with four decimals, so that 15.03 stored as 15.0299999 still reads as the 15th of March.
    const double held = std::round(value * 10000.0) / 10000.0;
    const double day = std::trunc(held);
    // With 1.1 the fraction gives month 10, so it means the 1st of October.
    const double month = std::nearbyint((held - day) * 100.0);
    if (day < 1 || day > 31 || month < 1 || month > 12)
        return std::nullopt;
    return TPlanPeriodStart{static_cast<int>(day), static_cast<int>(month)};
}

TPlanPeriodStart TPlanPeriodStart::OfStored(const Value& value)
{
    if (value.isNull())
        return {};
    return Parse(value.toDouble()).value_or(TPlanPeriodStart{});
}

QDate TPlanPeriodStart::In(int year) const
{
    const QDate first(year, Month, 1);
    return first.addDays(std::min(Day, first.daysInMonth()) - 1);
}

TPlanWorkingYear TPlanWorkingYear::Of(int year, const TPlanPeriodStart& start)
{
    // A start of 1.03 in 2024 ends on the 28th of February 2025.
    return {start.In(year), start.In(year + 1).addDays(-1)};
}

std::optional<QString> PeriodStartRefusal(const Value& value)
{
    const double number = value.isNull() ? 0 : value.toDouble();
    if (value.isNull() || number < 1.01 || number > 31.12)
        return QCoreApplication::translate("TPlanPeriodStart", "The start of the period lies from 1.01 to 31.12.");
    // 15.13 passes the range above but names month 13.
    if (!TPlanPeriodStart::Parse(number))
        return QCoreApplication::translate("TPlanPeriodStart", "Invalid start of period. Use format: DD.MM");
    return std::nullopt;
}

} // namespace quenley
