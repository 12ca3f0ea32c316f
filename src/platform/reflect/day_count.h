#pragma once

#include <QDateTime>

// Stored settings and spreadsheets hold a moment as the days since 30 December 1899, the time being the fraction.

namespace quenley {

/// 0 for a moment that is not valid.
double toDayCount(const QDateTime& moment);
QDateTime fromDayCount(double days);

} // namespace quenley
