#include "platform/widgets/chart/chart.h"

#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPalette>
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

#include <algorithm>
#include <array>
#include <cmath>

// The charts of the program drawn by Qt Charts. The program opens this plugin when it first needs a chart.

namespace quenley {
namespace {

using Kind = Chart::Series::Kind;

/// Above the chart's own items.
constexpr qreal kOnTop = 10;

/// The legend's keys in as many lines across the chart as they need, on top or at the bottom, in place of the chart's
/// own legend, which shortens every name to keep to one line. They are laid out again whenever the chart is resized,
/// and the chart's margin on their side makes room for them. Only a key too wide for a line of its own is shortened,
/// and then shows its whole name as its tooltip.
class WrappedLegend : public QObject
{
public:
    WrappedLegend(QChart& chart, bool onTop)
        : QObject(&chart), m_chart(chart), m_onTop(onTop), m_margins(chart.margins())
    {
        QLegend& legend = *chart.legend();
        m_font = legend.font();
        for (QLegendMarker* marker : legend.markers()) {
            Key key{new QGraphicsRectItem(&chart), new QGraphicsSimpleTextItem(&chart), marker->label()};
            key.box->setBrush(marker->brush());
            key.box->setPen(marker->pen());
            key.text->setFont(m_font);
            key.text->setBrush(legend.labelColor());
            key.box->setZValue(kOnTop);
            key.text->setZValue(kOnTop);
            m_keys.push_back(key);
        }
        legend.setVisible(false);
        connect(&chart, &QGraphicsWidget::geometryChanged, this, &WrappedLegend::arrange);
        arrange();
    }

private:
    struct Key
    {
        QGraphicsRectItem* box;
        QGraphicsSimpleTextItem* text;
        QString name;
    };

    void arrange()
    {
        qreal left = 0, top = 0, right = 0, bottom = 0;
        m_chart.layout()->getContentsMargins(&left, &top, &right, &bottom);
        const QRectF inner = m_chart.rect()
                                 .adjusted(left, top, -right, -bottom)
                                 .adjusted(m_margins.left(), m_margins.top(), -m_margins.right(), -m_margins.bottom());
        const QFontMetricsF metrics(m_font);
        const qreal line = std::ceil(metrics.height());
        const qreal side = std::round(line * 0.6);
        const qreal gap = metrics.horizontalAdvance(' ');
        const qreal room = std::max(inner.width() - side - gap, line);
        // Each line's keys and width; a key starts a new line when it would pass the right edge.
        std::vector<std::pair<std::vector<size_t>, qreal>> lines;
        std::vector<qreal> widths;
        for (size_t i = 0; i < m_keys.size(); ++i) {
            const QString shown = metrics.elidedText(m_keys[i].name, Qt::ElideRight, room);
            m_keys[i].text->setText(shown);
            m_keys[i].text->setToolTip(shown == m_keys[i].name ? QString() : m_keys[i].name);
            widths.push_back(side + gap + metrics.horizontalAdvance(shown));
            if (lines.empty() || lines.back().second + line + widths[i] > inner.width())
                lines.push_back({{i}, widths[i]});
            else {
                lines.back().first.push_back(i);
                lines.back().second += line + widths[i];
            }
        }
        // A quarter of a line from the chart's edge.
        const qreal height = qreal(lines.size()) * line;
        qreal y = m_onTop ? inner.top() + line / 4 : inner.bottom() - line / 4 - height;
        for (const auto& [keys, width] : lines) {
            qreal x = inner.left() + std::max(0.0, (inner.width() - width) / 2);
            for (const size_t i : keys) {
                m_keys[i].box->setRect(x, y + (line - side) / 2, side, side);
                m_keys[i].text->setPos(x + side + gap, y);
                x += widths[i] + line;
            }
            y += line;
        }
        // The room of the keys, and half a line between them and the plot.
        const int taken = lines.empty() ? 0 : int(std::ceil(height + line * 3 / 4));
        QMargins wanted = m_margins;
        if (m_onTop)
            wanted.setTop(wanted.top() + taken);
        else
            wanted.setBottom(wanted.bottom() + taken);
        if (m_chart.margins() != wanted)
            m_chart.setMargins(wanted);
    }

    QChart& m_chart;
    const bool m_onTop;
    const QMargins m_margins;
    QFont m_font;
    std::vector<Key> m_keys;
};

/// The names of the categories of bars that lie across, each above its bar from the bars' left edge, in place of the
/// axis's labels beside them, which have only a share of the chart's width. The bars are made thin enough to leave a
/// line for the names. A name longer than the bars are wide ends in "…" and shows whole as its tooltip.
class NamesAboveBars : public QObject
{
public:
    NamesAboveBars(QChart& chart, QAbstractBarSeries& bars, QBarCategoryAxis& axis)
        : QObject(&chart), m_bars(bars), m_font(axis.labelsFont())
    {
        for (const QString& name : axis.categories()) {
            auto* text = new QGraphicsSimpleTextItem(&chart);
            text->setFont(m_font);
            text->setBrush(axis.labelsColor());
            text->setZValue(kOnTop);
            m_names.emplace_back(text, name);
        }
        // Read from the top, as a list is; the names stand where the axis's line and the lines between the bars
        // would cross them.
        axis.setLabelsVisible(false);
        axis.setLineVisible(false);
        axis.setGridLineVisible(false);
        axis.setReverse(true);
        connect(&chart, &QChart::plotAreaChanged, this, &NamesAboveBars::arrange);
        arrange(chart.plotArea());
    }

private:
    /// The first category is the highest.
    void arrange(const QRectF& plot)
    {
        if (m_names.empty() || plot.height() <= 0)
            return;
        const QFontMetricsF metrics(m_font);
        const qreal line = std::ceil(metrics.height());
        const qreal band = plot.height() / qreal(m_names.size());
        const qreal share = std::clamp((band - line - 2) / band, 0.2, 0.6);
        if (!qFuzzyCompare(m_bars.barWidth(), share))
            m_bars.setBarWidth(share);
        for (size_t i = 0; i < m_names.size(); ++i) {
            const auto& [text, name] = m_names[i];
            const QString shown = metrics.elidedText(name, Qt::ElideRight, plot.width());
            text->setText(shown);
            text->setToolTip(shown == name ? QString() : name);
            const qreal barTop = plot.top() + (qreal(i) + 0.5) * band - share * band / 2;
            text->setPos(plot.left(), barTop - line - 1);
        }
    }

    QAbstractBarSeries& m_bars;
    const QFont m_font;
    std::vector<std::pair<QGraphicsSimpleTextItem*, QString>> m_names;
};

void addPie(QChart& chart, const Chart& from, const Chart::Series& series)
{
    auto* pie = new QPieSeries;
    pie->setName(series.name);
    for (qsizetype i = 0; i < series.values.size(); ++i)
        pie->append(from.categories.value(i), series.values[i]);
    for (qsizetype i = 0; i < pie->slices().size() && !series.sliceColors.isEmpty(); ++i)
        pie->slices()[i]->setColor(series.sliceColors[i % series.sliceColors.size()]);
    // A border parts a slice from its neighbours. A slice that is the whole disc has none: its two edges meet at the
    // top and would be drawn there as a hairline from the centre to the rim.
    if (std::ranges::count_if(series.values, [](double value) { return value != 0; }) == 1)
        for (QPieSlice* slice : pie->slices())
            slice->setPen(Qt::NoPen);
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

/// The axis's range widened to whole steps of 1, 2 or 5 times a power of ten, at most five of them, with a tick at
/// each step; the chart's own ticks divide the range in four, which gives a count of 2 the ticks 0.5 and 1.5.
void tickAtWholeNumbers(QValueAxis& axis, bool labelWhole)
{
    double low = std::floor(axis.min());
    double high = std::max(low + 1, std::ceil(axis.max()));
    constexpr std::array kFactors{1.0, 2.0, 5.0};
    double step = 1;
    for (int i = 1; (high - low) / step > 5; ++i)
        step = kFactors[i % 3] * std::pow(10.0, i / 3);
    low = std::floor(low / step) * step;
    high = std::ceil(high / step) * step;
    axis.setRange(low, high);
    axis.setTickType(QValueAxis::TicksDynamic);
    axis.setTickAnchor(0);
    axis.setTickInterval(step);
    axis.setMinorTickCount(0);
    if (labelWhole)
        axis.setLabelFormat("%.0f");
}

/// The bars of each kind in one series of their own, first, then the lines, all along the two axes. Bars that lie
/// across have their categories down the left. The axes' labels take the palette's text colour when one is given.
void addAlongAxes(QChart& chart, const Chart& from, const QPalette* palette)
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
        if (palette)
            axis->setLabelsColor(palette->color(QPalette::Text));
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
    if (percent && from.categoriesAboveBars && from.axesVisible)
        new NamesAboveBars(chart, *percent, *across);
    if (from.valueRange)
        up->setRange(from.valueRange->first, from.valueRange->second);
    if (from.niceNumbers)
        up->applyNiceNumbers();
    if (from.wholeValues)
        tickAtWholeNumbers(*up, from.valueLabelFormat.isEmpty() && from.wideValueLabelFormat.isEmpty());
    const bool wide = !from.wideValueLabelFormat.isEmpty() && up->max() - up->min() >= 10;
    if (!from.valueLabelFormat.isEmpty() || wide)
        up->setLabelFormat(wide ? from.wideValueLabelFormat : from.valueLabelFormat);
}

/// In a window a chart stands on the palette's ground, with its texts and lines in the palette's colours; on paper
/// it keeps the charting library's own, which are for white.
void followPalette(QChart& chart, const QPalette& palette, const Chart& from)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor ground = palette.color(QPalette::Base);
    if (!from.background)
        chart.setBackgroundBrush(ground);
    chart.setBackgroundPen(Qt::NoPen);
    chart.setTitleBrush(text);
    chart.legend()->setLabelColor(text);
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setTitleBrush(text);
        axis->setLinePenColor(palette.color(QPalette::Mid));
        axis->setGridLineColor(palette.color(QPalette::Midlight));
    }
    for (QAbstractSeries* series : chart.series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            for (QPieSlice* slice : pie->slices()) {
                slice->setLabelColor(text);
                slice->setBorderColor(ground);
            }
        }
    }
}

QChart* chartOf(const Chart& from, const QPalette* palette = nullptr)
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
        addAlongAxes(*chart, from, palette);
    }
    if (palette)
        followPalette(*chart, *palette, from);
    if (from.legendOutlined)
        for (QLegendMarker* marker : chart->legend()->markers())
            marker->setPen(QPen(chart->legend()->labelColor()));
    if (from.legend && from.legendWraps && (from.legendAlignment & (Qt::AlignTop | Qt::AlignBottom)))
        new WrappedLegend(*chart, from.legendAlignment & Qt::AlignTop);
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
    shown.setChart(quenley::chartOf(chart, &shown.palette()));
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
