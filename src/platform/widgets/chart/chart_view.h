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

protected:
    /// A new palette shows at once: the chart is drawn again when its view has taken the palette, which the view
    /// does after this widget is told of it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Chart m_chart;
    QWidget* m_view;
    QLabel* m_empty;
};

/// Paints the chart into the area of a printout or a picture, opening the charting library when it is the first.
void paintChart(const Chart& chart, QPainter& painter, const QRectF& area);

} // namespace quenley
