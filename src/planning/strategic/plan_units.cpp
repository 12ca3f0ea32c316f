/*
 * Converts between stored hours and the whole hours or days that a plan shows and takes.
 */
#include "planning/strategic/plan_units.h"

#include <QLocale>

namespace quenley {

TPlanUnits::TPlanUnits(bool useDays, int workhoursPerDay)
    : FInDays(useDays && workhoursPerDay > 0), FWorkhoursPerDay(workhoursPerDay > 0 ? workhoursPerDay : 8)
{
}

int TPlanUnits::DivideUp(int x, int divisor)
{
    const int quotient = x / divisor;
    // Division drops the fraction, which already rounds negatives up: 9 / 8 gives 2, -26 / 8 gives
    // -3.
    return quotient + ((x % divisor) > 0 ? 1 : 0);
}

int TPlanUnits::Shown(int hours) const
{
    return FInDays ? DivideUp(hours, FWorkhoursPerDay) : hours;
}

QString TPlanUnits::Text(int hours) const
{
    const int shown = Shown(hours);
    return shown == 0 ? QString() : QString::number(shown);
}

int TPlanUnits::ReadTyped(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const int plain = trimmed.toInt(&ok);
    if (ok)
        return plain;
    // The locale comes second, for numbers typed with its group separators.
    const int local = QLocale().toInt(trimmed, &ok);
    return ok ? local : 0;
}

} // namespace quenley
