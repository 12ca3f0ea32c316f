#pragma once

#include <QDate>

#include <functional>

class QWidget;

namespace quenley {

/// Drops a month's calendar down under `anchor` and returns at once. `picked` gets the day clicked,
/// or an invalid date for "Clear".
void dropDownCalendar(QWidget& anchor, QDate initial, std::function<void(QDate)> picked);

} // namespace quenley
