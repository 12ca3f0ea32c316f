/*
 * Converts efforts between stored hours and the text a user sees or types, in hours or in days.
 * Apply hooks both directions, Text and Hours, into a data field.
 */
#include "planning/riskhours/effort.h"

#include "core/types/pick_lists.h"

namespace quenley {

std::vector<Choice> PlanningRiskLevels()
{
    return PickList<TPlanningRiskLevel>();
}

QString TEffortUnit::Caption() const
{
    return Days ? tr("Days") : tr("Hours");
}

QString TEffortUnit::Text(const Value& hours) const
{
    if (hours.isNull())
        return {};
    const qint64 stored = hours.toInt64();
    if (!Days)
        return QString::number(stored);
    if (HoursPerDay <= 0)
        return {};
    // With 8 hours per day, 12 hours give 1 day and a remainder of exactly half, so the odd 1
    // becomes 2; 20 hours stay at the even 2.
    qint64 days = stored / HoursPerDay;
    const qint64 twice = 2 * (stored % HoursPerDay);
    if (twice > HoursPerDay || (twice == HoursPerDay && days % 2 != 0))
        ++days;
    return QString::number(days);
}

Value TEffortUnit::Hours(const QString& text) const
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return {};
    bool whole = false;
    const qint64 number = typed.toLongLong(&whole);
    if (!whole || number < 0)
        throw ValidationError(tr("\"%1\" is not a whole number of %2.").arg(typed, Caption().toLower()), {});
    if (!Days)
        return number;
    if (HoursPerDay <= 0)
        throw ValidationError(tr("The version counts in days but has no hours per day: enter them in its list first."),
                              {});
    return number * HoursPerDay;
}

void TEffortUnit::Apply(Field& field) const
{
    // The handlers keep their own copy, since the field may outlive this object.
    const TEffortUnit unit = *this;
    field.onGetText([unit](const Row&, const Value& value) { return unit.Text(value); })
        .onSetText([unit](const QString& text) { return unit.Hours(text); });
}

} // namespace quenley
