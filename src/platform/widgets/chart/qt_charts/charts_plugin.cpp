#include "platform/widgets/chart/chart.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QHorizontalPercentBarSeries>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

// The charts of the program drawn by Qt Charts. The program opens this plugin when it first needs a chart.

namespace quenley {
namespace {

using Kind = Chart::Series::Kind;

void addPie(QChart& chart, const Chart& from, const Chart::Series& series)
{
    auto* pie = new QPieSeries;
    pie->setName(series.name);
    for (qsizetype i = 0; i < series.values.size(); ++i)
        pie->append(from.categories.value(i), series.values[i]);
    for (qsizetype i = 0; i < pie->slices().size() && !series.sliceColors.isEmpty(); ++i)
        pie->slices()[i]->setColor(series.sliceColors[i % series.sliceColors.size()]);
    chart.addSeries(pie);
}

QBarSet* barSet(const Chart::Series& series)
{
    auto* set = new QBarSet(series.name);
    set->append(series.values);
    if (series.color.isValid())
        set->setColor(series.color);
    if (!series.outlined)
        set->setPen(Qt::NoPen);
    return set;
}

QLineSeries* line(const Chart::Series& series)
{
    auto* line = new QLineSeries;
    line->setName(series.name);
    for (qsizetype x = 0; x < series.values.size(); ++x)
        line->append(double(x), series.values[x]);
    if (series.color.isValid() || series.lineWidth > 0) {
        QPen pen = line->pen();
        if (series.color.isValid())
            pen.setColor(series.color);
        if (series.lineWidth > 0)
            pen.setWidth(series.lineWidth);
        line->setPen(pen);
    }
    return line;
}

/// The bars of each kind in one series of their own, first, then the lines, all along the two axes. Bars that lie
/// across have their categories down the left.
void addAlongAxes(QChart& chart, const Chart& from)
{
    QBarSeries* bars = nullptr;
    QStackedBarSeries* stacked = nullptr;
    QHorizontalPercentBarSeries* percent = nullptr;
    QList<QAbstractSeries*> lines;
    for (const Chart::Series& series : from.series) {
        if (series.kind == Kind::Bars)
            (bars ? bars : bars = new QBarSeries)->append(barSet(series));
        else if (series.kind == Kind::StackedBars)
            (stacked ? stacked : stacked = new QStackedBarSeries)->append(barSet(series));
        else if (series.kind == Kind::PercentBars)
            (percent ? percent : percent = new QHorizontalPercentBarSeries)->append(barSet(series));
        else if (series.kind == Kind::Line)
            lines << line(series);
    }
    if (percent)
        chart.addSeries(percent);
    else
        for (QAbstractSeries* series : QList<QAbstractSeries*>{bars, stacked} + lines)
            if (series)
                chart.addSeries(series);

    auto* across = new QBarCategoryAxis;
    across->append(from.categories);
    across->setGridLineVisible(from.categoryGridLines);
    auto* up = new QValueAxis;
    const Qt::Alignment categoriesSide = percent ? Qt::AlignLeft : Qt::AlignBottom;
    const Qt::Alignment valuesSide = percent ? Qt::AlignBottom : Qt::AlignLeft;
    for (const auto& [axis, side] :
         {std::pair<QAbstractAxis*, Qt::Alignment>{across, categoriesSide}, {up, valuesSide}}) {
        chart.addAxis(axis, side);
        if (from.axisFont)
            axis->setLabelsFont(*from.axisFont);
        axis->setVisible(from.axesVisible);
        for (QAbstractSeries* series : chart.series())
            series->attachAxis(axis);
    }
    if (from.categoryFont)
        across->setLabelsFont(*from.categoryFont);
    if (from.categoryLabelAngle != 0)
        across->setLabelsAngle(from.categoryLabelAngle);
    if (from.valueRange)
        up->setRange(from.valueRange->first, from.valueRange->second);
    if (from.niceNumbers)
        up->applyNiceNumbers();
    const bool wide = !from.wideValueLabelFormat.isEmpty() && up->max() - up->min() >= 10;
    if (!from.valueLabelFormat.isEmpty() || wide)
        up->setLabelFormat(wide ? from.wideValueLabelFormat : from.valueLabelFormat);
}

QChart* chartOf(const Chart& from)
{
    auto* chart = new QChart;
    chart->setTitle(from.title);
    if (from.titleFont)
        chart->setTitleFont(*from.titleFont);
    chart->legend()->setVisible(from.legend);
    chart->legend()->setAlignment(from.legendAlignment);
    if (from.legendFont)
        chart->legend()->setFont(*from.legendFont);
    if (from.background && from.background->style() == Qt::NoBrush)
        chart->setBackgroundVisible(false);
    else if (from.background)
        chart->setBackgroundBrush(*from.background);
    if (from.margins)
        chart->setMargins(*from.margins);
    chart->setLocalizeNumbers(from.localizeNumbers);
    const bool pie =
        std::ranges::any_of(from.series, [](const Chart::Series& series) { return series.kind == Kind::Pie; });
    if (pie) {
        for (const Chart::Series& series : from.series)
            if (series.kind == Kind::Pie)
                addPie(*chart, from, series);
    } else if (!from.series.empty()) {
        addAlongAxes(*chart, from);
    }
    if (from.legendOutlined)
        for (QLegendMarker* marker : chart->legend()->markers())
            marker->setPen(QPen(chart->legend()->labelColor()));
    return chart;
}

} // namespace
} // namespace quenley

using quenley::Chart;

extern "C" {

QWidget* quenley_chart_view(QWidget* parent)
{
    return new QChartView(parent);
}

void quenley_chart_show(QWidget* view, const Chart& chart)
{
    auto& shown = static_cast<QChartView&>(*view);
    const std::unique_ptr<QChart> old(shown.chart());
    shown.setChart(quenley::chartOf(chart));
    shown.setRenderHint(QPainter::Antialiasing, chart.antialiased);
}

void quenley_chart_paint(const Chart& chart, QPainter& painter, const QRectF& area)
{
    QGraphicsScene scene;
    QChart* drawn = quenley::chartOf(chart);
    scene.addItem(drawn);
    drawn->layout()->setContentsMargins(0, 0, 0, 0);
    drawn->setGeometry(area);
    drawn->layout()->activate();
    scene.render(&painter, area, area);
}
}
