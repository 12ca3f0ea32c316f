#pragma once

#include <QDate>
#include <QWidget>

namespace quenley::calendar {

class CalendarView;

/// Months one under another, weeks from Monday, with the days that a calendar shows marked. A click on a day shows
/// that day; the arrows in the top month's title turn a month back or on.
class DateNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit DateNavigator(QWidget* parent = nullptr);

    /// How many months it shows, one under another, where its height holds them; at least one.
    void setRows(int months);
    int rows() const { return m_rows; }
    int visibleRows() const;
    /// The top month.
    void setFirstMonth(const QDate& anyDay);
    QDate firstMonth() const { return m_first; }
    /// The days marked; the months turn to show the first of them when it is not in sight.
    void setSelection(const QDate& first, const QDate& last);
    std::pair<QDate, QDate> selection() const { return {m_selectedFirst, m_selectedLast}; }
    /// Keeps to the days that the view shows, and shows the day that is clicked in it.
    void follow(CalendarView& view);

    /// The day drawn under a point; invalid outside the days.
    QDate dayAt(const QPoint& point) const;
    /// Where a day of the month `row` is drawn.
    QRect rectOf(int row, const QDate& day) const;

    QSize sizeHint() const override;
    /// One month.
    QSize minimumSizeHint() const override;

signals:
    void dateClicked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize cell() const;
    int monthHeight() const;
    /// The first day drawn for the month `row`: the Monday on or before its first.
    QDate gridStart(int row) const;
    QRect backArrow() const;
    QRect forwardArrow() const;

    int m_rows = 1;
    QDate m_first;
    QDate m_selectedFirst;
    QDate m_selectedLast;
};

} // namespace quenley::calendar
