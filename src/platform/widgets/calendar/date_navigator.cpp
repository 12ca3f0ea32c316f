/*
 * Paints a column of month grids, marks a range of days in them and reports clicks on days.
 * Everything is placed from the font's cell size and the first month shown, so painting and hit
 * testing share the same geometry functions and agree. The widget's height decides how many of the
 * requested months appear. Once tied to a calendar view, a click is passed to that view as its new
 * date, and the marked range is read back whenever the view signals a new range.
 */
#include "platform/widgets/calendar/date_navigator.h"

#include "platform/widgets/calendar/calendar_view.h"
#include "platform/widgets/guard.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace quenley::calendar {

namespace {

constexpr int kWeeks = 6;
constexpr int kMargin = 4;

// Day 1 lets addMonths step without clamping, as 31 January plus a month would, and lets months be
// compared with ==.
QDate monthOf(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

} // namespace

DateNavigator::DateNavigator(QWidget* parent) : QWidget(parent), m_first(monthOf(QDate::currentDate()))
{
    // With Maximum, a layout may shrink the height to the one month of minimumSizeHint but not
    // stretch it past sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    setSelection(QDate::currentDate(), QDate::currentDate());
}

void DateNavigator::setRows(int months)
{
    // At least 1, since visibleRows uses this as the upper bound of a clamp that starts at 1.
    m_rows = std::max(1, months);
    updateGeometry();
    update();
}

void DateNavigator::setFirstMonth(const QDate& anyDay)
{
    if (!anyDay.isValid())
        return;
    m_first = monthOf(anyDay);
    update();
}

void DateNavigator::setSelection(const QDate& first, const QDate& last)
{
    if (!first.isValid())
        return;
    m_selectedFirst = first;
    // An invalid or earlier last day reduces the range to its first day.
    m_selectedLast = last.isValid() && last >= first ? last : first;
    // Scrolls only when the first day is out of sight: with March and April shown, 10 May makes
    // May the top month, while 10 April moves nothing. The end of a long range may stay below.
    if (first < m_first || first >= m_first.addMonths(visibleRows()))
        m_first = monthOf(first);
    update();
}

// Connections add up, so a second call keeps the earlier view connected too. Each ends when either
// object is destroyed, which covers the captured reference to the view.
void DateNavigator::follow(CalendarView& view)
{
    const auto [first, last] = view.visibleDays();
    setSelection(first, last);
    connect(&view, &CalendarView::rangeChanged, this, [this, &view] {
        const auto [from, to] = view.visibleDays();
        setSelection(from, to);
    });
    connect(this, &DateNavigator::dateClicked, &view, guarded([&view](const QDate& day) { view.setDate(day); }));
}

QSize DateNavigator::cell() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance("00") + 10, metrics.height() + 4};
}

int DateNavigator::monthHeight() const
{
    // The title, the names of the days, the weeks.
    return cell().height() * (2 + kWeeks) + kMargin;
}

QSize DateNavigator::sizeHint() const
{
    return {cell().width() * 7 + 2 * kMargin, monthHeight() * m_rows + kMargin};
}

QSize DateNavigator::minimumSizeHint() const
{
    return {sizeHint().width(), monthHeight() + kMargin};
}

int DateNavigator::visibleRows() const
{
    // With cells 20 high a month takes 20 * 8 + 4 = 164, so a height of 400 shows (400 - 4) / 164
    // = 2 months, if that many rows are set.
    return std::clamp((height() - kMargin) / monthHeight(), 1, m_rows);
}

void DateNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The day marked stays in sight when fewer months fit.
    if (m_selectedFirst.isValid() && m_selectedFirst >= m_first.addMonths(visibleRows()))
        m_first = monthOf(m_selectedFirst);
}

QDate DateNavigator::gridStart(int row) const
{
    const QDate first = m_first.addMonths(row);
    // Back to the Monday on or before the first: a month starting on Wednesday (3) goes back 2
    // days. Up to 6 leading days plus 31 need six weeks.
    return first.addDays(1 - first.dayOfWeek());
}

QRect DateNavigator::rectOf(int row, const QDate& day) const
{
    const int index = int(gridStart(row).daysTo(day));
    if (index < 0 || index >= 7 * kWeeks)
        return {};
    const QSize size = cell();
    // Index 9 is column 2 of the second week, three cell heights below the block's top because
    // title and day names take two.
    return {kMargin + index % 7 * size.width(), kMargin + row * monthHeight() + (2 + index / 7) * size.height(),
            size.width(), size.height()};
}

QRect DateNavigator::backArrow() const
{
    return {kMargin, kMargin, cell().width(), cell().height()};
}

QRect DateNavigator::forwardArrow() const
{
    return {kMargin + 6 * cell().width(), kMargin, cell().width(), cell().height()};
}

QDate DateNavigator::dayAt(const QPoint& point) const
{
    // Days of neighbouring months shown in a block count as well; titles and day names give an
    // invalid date.
    for (int row = 0; row < visibleRows(); ++row)
        for (QDate day = gridStart(row); day < gridStart(row).addDays(7 * kWeeks); day = day.addDays(1))
            if (rectOf(row, day).contains(point))
                return day;
    return {};
}

void DateNavigator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QLocale locale;
    const QSize size = cell();
    painter.fillRect(rect(), colours.base());
    for (int row = 0; row < visibleRows(); ++row) {
        const QDate month = m_first.addMonths(row);
        const int top = kMargin + row * monthHeight();
        const QRect title(kMargin, top, 7 * size.width(), size.height());
        painter.setPen(colours.color(QPalette::Text));
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(title, Qt::AlignCenter,
                         locale.standaloneMonthName(month.month()) + " " + QString::number(month.year()));
        if (row == 0) {
            painter.drawText(backArrow(), Qt::AlignCenter, "‹");
            painter.drawText(forwardArrow(), Qt::AlignCenter, "›");
        }
        painter.setFont(font());
        for (int weekday = 1; weekday <= 7; ++weekday)
            painter.drawText(
                QRect(kMargin + (weekday - 1) * size.width(), top + size.height(), size.width(), size.height()),
                Qt::AlignCenter, locale.dayName(weekday, QLocale::ShortFormat).left(2));
        for (QDate day = gridStart(row); day < gridStart(row).addDays(7 * kWeeks); day = day.addDays(1)) {
            const QRect box = rectOf(row, day);
            const bool own = monthOf(day) == month;
            // A day can appear in two adjacent blocks; only the one in its own month is marked.
            const bool selected = own && day >= m_selectedFirst && day <= m_selectedLast;
            if (selected)
                painter.fillRect(box, colours.highlight());
            if (own && day == QDate::currentDate()) {
                painter.setPen(colours.color(QPalette::Highlight).darker(130));
                // drawRect's outline extends one pixel past the rectangle's right and bottom,
                // hence the adjustment.
                painter.drawRect(box.adjusted(0, 0, -1, -1));
            }
            painter.setPen(selected ? colours.color(QPalette::HighlightedText)
                           : own    ? colours.color(QPalette::Text)
                                    : colours.color(QPalette::PlaceholderText));
            painter.drawText(box, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}

void DateNavigator::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    if (backArrow().contains(at))
        setFirstMonth(m_first.addMonths(-1));
    else if (forwardArrow().contains(at))
        setFirstMonth(m_first.addMonths(1));
    else if (const QDate day = dayAt(at); day.isValid())
        emit dateClicked(day);
}

void DateNavigator::changeEvent(QEvent* event)
{
    // The cell size comes from the font, so the layout must ask for the size hints again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace quenley::calendar
