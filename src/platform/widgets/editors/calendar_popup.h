#pragma once

#include <QDate>

#include <functional>

class QCalendarWidget;
class QWidget;

namespace quenley {

/// Drops a month's calendar down under `anchor` and returns at once. `picked` gets the day clicked,
/// or an invalid date for "Clear".
void dropDownCalendar(QWidget& anchor, QDate initial, std::function<void(QDate)> picked);

/// Gives a calendar the look of the drop-down one in the current palette: weekends in the palette's negative tone
/// (Qt's own pure red hardly reads on a dark ground, least of all on the selected day), today in bold accent and the
/// month's bar plain.
void styleCalendar(QCalendarWidget& calendar);

} // namespace quenley
