#pragma once

#include <QDate>
#include <QSet>
#include <QWidget>

#include <functional>

namespace quenley {

/// Twelve months, four across and three down, in which the user selects dates: a click selects one, Ctrl adds or
/// takes away one, Shift or a drag selects a range. The arrows in the corner months move the period by a month.
class TYearNavigator : public QWidget
{
    Q_OBJECT

public:
    struct DayLook
    {
        bool bold = false;
        QColor color = {}; ///< The palette's text colour when invalid.
    };

    static constexpr int Columns = 4;
    static constexpr int Rows = 3;

    explicit TYearNavigator(QWidget* parent = nullptr);

    /// Moves the period so that it starts in the month of `date`.
    void setFirstDate(QDate date);
    QDate firstDate() const { return FFirst; }
    QDate lastDate() const { return FFirst.addMonths(Columns * Rows).addDays(-1); }

    /// The point size of the day numbers; the widget asks for the room they need.
    void setFontSize(int points);
    void setDayLook(std::function<DayLook(QDate)> look);
    /// How a day not selected is drawn.
    DayLook dayLook(QDate date) const { return FLook ? FLook(date) : DayLook{}; }

    /// In the visible period, in order.
    QList<QDate> selectedDates() const;
    void select(QDate from, QDate to);

    /// The date under a point, or an invalid one.
    QDate dateAt(QPoint point) const;
    /// Where a date is drawn; empty when it is not visible.
    QRect dayRect(QDate date) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void periodChanged();
    void selectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize cellSize() const;
    QSize monthSize() const;
    QRect monthRect(int index) const;
    QRect arrowRect(bool forward) const;
    QDate monthStart(int index) const { return FFirst.addMonths(index); }

    QDate FFirst;
    QSet<QDate> FSelected;
    QDate FAnchor;
    std::function<DayLook(QDate)> FLook;
    int FFontSize = 8;
};

} // namespace quenley
