#include "practice/people/work_calendar/year_navigator.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace quenley {
namespace {

constexpr int kWeeks = 6;
constexpr int kDaysInWeek = 7;
constexpr int kTitleLines = 2; ///< The month's name and the weekdays' initials.
constexpr int kMargin = 6;

} // namespace

TYearNavigator::TYearNavigator(QWidget* parent) : QWidget(parent)
{
    setObjectName("dnCalendar");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    FFirst = QDate(QDate::currentDate().year(), 1, 1);
    setFontSize(FFontSize);
}

void TYearNavigator::setFirstDate(QDate date)
{
    const QDate first(date.year(), date.month(), 1);
    if (first == FFirst)
        return;
    FFirst = first;
    update();
    emit periodChanged();
}

void TYearNavigator::setFontSize(int points)
{
    FFontSize = points;
    QFont font = this->font();
    font.setPointSize(points);
    setFont(font);
    updateGeometry();
    resize(sizeHint());
    update();
}

void TYearNavigator::setDayLook(std::function<DayLook(QDate)> look)
{
    FLook = std::move(look);
    update();
}

QList<QDate> TYearNavigator::selectedDates() const
{
    QList<QDate> dates;
    for (const QDate& date : FSelected) {
        if (date >= FFirst && date <= lastDate())
            dates << date;
    }
    std::ranges::sort(dates);
    return dates;
}

void TYearNavigator::select(QDate from, QDate to)
{
    if (from > to)
        std::swap(from, to);
    FSelected.clear();
    for (QDate date = from; date.isValid() && date <= to; date = date.addDays(1))
        FSelected.insert(date);
    update();
    emit selectionChanged();
}

QSize TYearNavigator::cellSize() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance("000") + 4, metrics.height() + 4};
}

QSize TYearNavigator::monthSize() const
{
    const QSize cell = cellSize();
    return {cell.width() * kDaysInWeek + 2 * kMargin, cell.height() * (kWeeks + kTitleLines) + 2 * kMargin};
}

QSize TYearNavigator::sizeHint() const
{
    const QSize month = monthSize();
    return {month.width() * Columns, month.height() * Rows};
}

QRect TYearNavigator::monthRect(int index) const
{
    const QSize month = monthSize();
    return {QPoint((index % Columns) * month.width(), (index / Columns) * month.height()), month};
}

QRect TYearNavigator::arrowRect(bool forward) const
{
    const QRect month = monthRect(forward ? Columns - 1 : 0);
    const QSize cell = cellSize();
    const int top = month.top() + kMargin;
    return forward ? QRect(month.right() - kMargin - cell.width(), top, cell.width(), cell.height())
                   : QRect(month.left() + kMargin, top, cell.width(), cell.height());
}

/// Weeks start on Monday.
static int ColumnOf(QDate date)
{
    return date.dayOfWeek() - 1;
}

QRect TYearNavigator::dayRect(QDate date) const
{
    if (!date.isValid() || date < FFirst || date > lastDate())
        return {};
    const int index = (date.year() - FFirst.year()) * 12 + date.month() - FFirst.month();
    const QDate start = monthStart(index);
    const int week = (ColumnOf(start) + date.day() - 1) / kDaysInWeek;
    const QSize cell = cellSize();
    const QRect month = monthRect(index);
    return {month.left() + kMargin + ColumnOf(date) * cell.width(),
            month.top() + kMargin + (kTitleLines + week) * cell.height(), cell.width(), cell.height()};
}

QDate TYearNavigator::dateAt(QPoint point) const
{
    for (int index = 0; index < Columns * Rows; ++index) {
        if (!monthRect(index).contains(point))
            continue;
        const QDate start = monthStart(index);
        for (QDate date = start; date.month() == start.month(); date = date.addDays(1)) {
            if (dayRect(date).contains(point))
                return date;
        }
    }
    return {};
}

void TYearNavigator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QSize cell = cellSize();
    const QLocale locale;
    QFont bold = font();
    bold.setBold(true);
    for (int index = 0; index < Columns * Rows; ++index) {
        const QRect month = monthRect(index);
        const QDate start = monthStart(index);
        painter.setFont(bold);
        painter.setPen(palette().text().color());
        const QRect title(month.left() + kMargin, month.top() + kMargin, month.width() - 2 * kMargin, cell.height());
        painter.drawText(
            title, Qt::AlignCenter,
            QString("%1 %2").arg(locale.standaloneMonthName(start.month()), QString::number(start.year())));
        painter.setFont(font());
        painter.setPen(palette().placeholderText().color());
        for (int day = 0; day < kDaysInWeek; ++day) {
            const QRect initial(month.left() + kMargin + day * cell.width(), title.bottom() + 1, cell.width(),
                                cell.height());
            painter.drawText(initial, Qt::AlignCenter, locale.standaloneDayName(day + 1, QLocale::NarrowFormat));
        }
        for (QDate date = start; date.month() == start.month(); date = date.addDays(1)) {
            const QRect box = dayRect(date);
            const DayLook look = dayLook(date);
            if (FSelected.contains(date)) {
                painter.fillRect(box.adjusted(1, 1, -1, -1), palette().highlight());
                painter.setPen(palette().highlightedText().color());
            } else {
                painter.setPen(look.color.isValid() ? look.color : palette().text().color());
            }
            if (date == QDate::currentDate())
                painter.drawRect(box.adjusted(1, 1, -2, -2));
            painter.setFont(look.bold ? bold : font());
            painter.drawText(box, Qt::AlignCenter, QString::number(date.day()));
        }
    }
    painter.setFont(bold);
    painter.setPen(palette().text().color());
    painter.drawText(arrowRect(false), Qt::AlignCenter, "‹");
    painter.drawText(arrowRect(true), Qt::AlignCenter, "›");
}

void TYearNavigator::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton) {
        // A right click on a date outside the selection selects that date, for the pop-up menu.
        if (const QDate date = dateAt(event->position().toPoint()); date.isValid() && !FSelected.contains(date))
            select(date, date);
        return QWidget::mousePressEvent(event);
    }
    for (const bool forward : {false, true}) {
        if (arrowRect(forward).contains(event->position().toPoint()))
            return setFirstDate(FFirst.addMonths(forward ? 1 : -1));
    }
    const QDate date = dateAt(event->position().toPoint());
    if (!date.isValid())
        return;
    if (event->modifiers() & Qt::ShiftModifier && FAnchor.isValid()) {
        select(FAnchor, date);
    } else if (event->modifiers() & Qt::ControlModifier) {
        if (!FSelected.remove(date))
            FSelected.insert(date);
        FAnchor = date;
        update();
        emit selectionChanged();
    } else {
        FAnchor = date;
        select(date, date);
    }
}

void TYearNavigator::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !FAnchor.isValid())
        return;
    if (const QDate date = dateAt(event->position().toPoint()); date.isValid())
        select(FAnchor, date);
}

void TYearNavigator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
        return setFirstDate(FFirst.addMonths(-1));
    case Qt::Key_PageDown:
        return setFirstDate(FFirst.addMonths(1));
    default:
        return QWidget::keyPressEvent(event);
    }
}

} // namespace quenley
