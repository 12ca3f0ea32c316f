#pragma once

#include "platform/widgets/chart/chart.h"

#include <QWidget>

class QLabel;

namespace quenley {

/// A chart in a window, in the colours of the palette. Making the first one opens the charting library.
class ChartView : public QWidget
{
public:
    explicit ChartView(QWidget* parent = nullptr);

    /// What it shows.
    const Chart& chart() const { return m_chart; }
    void setChart(Chart chart);
    /// What it draws: the chart, with the colours it gave to the slices that the chart left to it.
    const Chart& drawn() const { return m_drawn; }

protected:
    /// A new palette shows at once: the chart is drawn again when its view has taken the palette, which the view
    /// does after this widget is told of it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();

    Chart m_chart;
    Chart m_drawn;
    QWidget* m_view;
    QLabel* m_empty;
};

/// The colours of the slices and series that a chart is left to colour, in turn: hues apart from one another, each
/// readable on paper. In a window they are shaded to stand out from its ground.
QColor chartColor(qsizetype index);

/// Paints the chart into the area of a printout or a picture, opening the charting library when it is the first.
void paintChart(const Chart& chart, QPainter& painter, const QRectF& area);

} // namespace quenley
