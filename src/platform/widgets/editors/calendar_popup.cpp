#include "platform/widgets/editors/calendar_popup.h"

#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextCharFormat>
#include <QWidgetAction>

namespace quenley {
namespace {

QCalendarWidget* makeCalendar(QDate initial)
{
    auto* calendar = new QCalendarWidget;
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Qt's own typing of a date into the calendar reads the keys by sections, so that "12 Jan 2026" picked 12 December
    // and a date in the user's own form none at all, which cleared the field. A date is typed in the field itself,
    // which keeps every key; the calendar is moved by the arrow keys and the mouse.
    calendar->setDateEditEnabled(false);
    calendar->setSelectedDate(initial.isValid() ? initial : QDate::currentDate());
    styleCalendar(*calendar);
    return calendar;
}

} // namespace

void styleCalendar(QCalendarWidget& calendar)
{
    QTextCharFormat weekend;
    weekend.setForeground(themeColor(Tone::Negative));
    calendar.setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar.setWeekdayTextFormat(Qt::Sunday, weekend);
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setForeground(themeColor(Tone::Accent));
    calendar.setDateTextFormat(QDate::currentDate(), today);

    if (auto* bar = calendar.findChild<QWidget*>("qt_calendar_navigationbar")) {
        QPalette plain = bar->palette();
        plain.setColor(QPalette::Highlight, themeColor(Tone::Surface));
        plain.setColor(QPalette::HighlightedText, themeColor(Tone::Text));
        bar->setPalette(plain);
    }
}

void dropDownCalendar(QWidget& anchor, QDate initial, std::function<void(QDate)> picked)
{
    auto* popup = new QMenu(&anchor);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    const auto pick = guarded([popup, picked = std::move(picked)](QDate date) {
        popup->close();
        picked(date);
    });

    auto* panel = new QWidget;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 0, 4, 4);
    QCalendarWidget* calendar = makeCalendar(initial);
    grid->addWidget(calendar, 0, 0, 1, 2);
    QObject::connect(calendar, &QCalendarWidget::clicked, popup, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, popup, pick);

    const std::pair<QString, QDate> shortcuts[] = {
        {QCoreApplication::translate("Calendar", "Today"), QDate::currentDate()},
        {QCoreApplication::translate("Calendar", "Clear"), QDate()}};
    for (int column = 0; const auto& shortcut : shortcuts) {
        auto* button = new QPushButton(shortcut.first);
        grid->addWidget(button, 1, column++);
        QObject::connect(button, &QPushButton::clicked, popup, [pick, date = shortcut.second] { pick(date); });
    }

    auto* content = new QWidgetAction(popup);
    content->setDefaultWidget(panel);
    popup->addAction(content);
    popup->popup(anchor.mapToGlobal(anchor.isRightToLeft() ? anchor.rect().bottomRight() : anchor.rect().bottomLeft()));
    calendar->setFocus();
}

} // namespace quenley
