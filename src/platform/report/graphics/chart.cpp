/*
 * Builds a Chart from the data of a report chart and wraps it in a drawing that paints it.
 * ChartData::of reads only the caption, the legend flag and the series from the node, so labels
 * and values have to be filled in before makeChart is called. The type of the first series decides
 * between a pie and a chart of bars and lines. The drawing owns the finished Chart, so later
 * changes to the data do not reach it.
 */
#include "platform/report/graphics/drawing.h"
#include "platform/report/graphics/graphics.h"
#include "platform/widgets/chart/chart_view.h"

namespace quenley::report {
namespace {

constexpr int labelPixels = 10;

/// The chart reads its texts as HTML.
QString literal(const QString& text)
{
    return text.toHtmlEscaped();
}

/// The axis drops a category that it has already, so equal labels are told apart by invisible characters.
QStringList categories(const QStringList& labels)
{
    QStringList result;
    // Counts how often a label has come up so far, which is also the number of zero-width spaces
    // added: A, B, A get one, one and two.
    QHash<QString, int> seen;
    for (const QString& label : labels)
        result << literal(label) + QString(++seen[label], QChar(0x200B));
    return result;
}

// Shows one series only, with a slice for each label. The series must hold at least as many values
// as there are labels, since they are read by the label's index.
void addPie(Chart& chart, const ChartData& data, const ChartSeries& values)
{
    Chart::Series& pie = chart.series.emplace_back(Chart::Series{.kind = Chart::Series::Kind::Pie});
    for (qsizetype i = 0; i < data.labels.size(); ++i) {
        chart.categories << literal(data.labels[i]);
        // A slice has no negative size, so -30 is drawn as large as 30.
        pie.values << std::abs(values.values[i]);
        pie.sliceColors << chartColor(i);
    }
    chart.legendAlignment = Qt::AlignRight;
}

void addBarsAndLines(Chart& chart, const ChartData& data)
{
    // Both limits start at zero, so the axis includes it: values of 5 and 8 give 0 to 8, and
    // values of -3 and -1 give -3 to 0.
    double lowest = 0;
    double highest = 0;
    for (qsizetype index = 0; const ChartSeries& series : data.series) {
        const QColor color = series.color.isValid() ? series.color : chartColor(index);
        // Counted for series with a colour of their own too, so the third series takes the third
        // palette colour whatever the first two use.
        ++index;
        for (const double value : series.values) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        if (series.type == "line")
            chart.series.push_back({.kind = Chart::Series::Kind::Line,
                                    .name = literal(series.caption),
                                    .values = series.values,
                                    .color = color,
                                    .lineWidth = 2});
        else
            chart.series.push_back(
                {.name = literal(series.caption), .values = series.values, .color = color, .outlined = false});
    }
    chart.categories = categories(data.labels);
    chart.categoryGridLines = false;
    chart.axisFont = graphicFont(labelPixels);
    // More than 12 labels are turned upright to fit side by side, and more than 50 are also set in
    // a smaller font.
    if (data.labels.size() > 12) {
        chart.categoryLabelAngle = -90;
        chart.categoryFont = graphicFont(data.labels.size() > 50 ? 6 : labelPixels);
    }
    // The limits are equal only if there are no values or all are zero. The range is then 0 to 1,
    // so that it is not empty.
    chart.valueRange = {lowest, highest > lowest ? highest : 1};
    chart.niceNumbers = true;
    chart.valueLabelFormat = "%.2f";
    chart.wideValueLabelFormat = "%.0f";
}

} // namespace

ChartData ChartData::of(const Node& chart)
{
    ChartData data{chart.get("caption"), Properties({}, chart).flag("legend")};
    for (const Node& series : chart.childrenOfKind("series")) {
        const Properties values({}, series);
        data.series.append({values.text("type"), values.text("caption"), values.color("color")});
    }
    return data;
}

Graphic::Pointer makeChart(const ChartData& data, double height)
{
    Chart chart{.title = literal(data.caption),
                .legend = data.legend,
                .localizeNumbers = true,
                .titleFont = graphicFont(labelPixels + 2),
                .legendFont = graphicFont(labelPixels),
                .background = QBrush(Qt::NoBrush),
                .margins = QMargins{2, 2, 2, 2}};
    // A chart without series also goes the way of bars and lines, and shows its axes without data.
    if (!data.series.isEmpty() && data.series.first().type == "pie")
        addPie(chart, data, data.series.first());
    else
        addBarsAndLines(chart, data);
    return makeDrawing(height, [chart = std::move(chart)](QPainter& painter, const QRectF& area) {
        paintChart(chart, painter, area);
    });
}

} // namespace quenley::report
