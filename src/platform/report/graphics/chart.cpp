#include "platform/report/graphics/drawing.h"
#include "platform/report/graphics/graphics.h"

#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

namespace quenley::report {
namespace {

constexpr int labelPixels = 10;

QColor nthColor(qsizetype index)
{
    static const QList<QColor> colors{"#2f6db5", "#e08a1e", "#3d9970", "#c0392b",
                                      "#7d5ba6", "#17a2b8", "#8d6e63", "#7f8c8d"};
    return colors[index % colors.size()];
}

/// The chart reads its texts as HTML.
QString literal(const QString& text)
{
    return text.toHtmlEscaped();
}

/// The axis drops a category that it has already, so equal labels are told apart by invisible characters.
QStringList categories(const QStringList& labels)
{
    QStringList result;
    QHash<QString, int> seen;
    for (const QString& label : labels)
        result << literal(label) + QString(++seen[label], QChar(0x200B));
    return result;
}

void addPie(QChart& chart, const ChartData& data, const ChartSeries& values)
{
    auto* pie = new QPieSeries;
    for (qsizetype i = 0; i < data.labels.size(); ++i)
        pie->append(literal(data.labels[i]), std::abs(values.values[i]));
    chart.addSeries(pie);
    for (qsizetype i = 0; QPieSlice * slice : pie->slices())
        slice->setColor(nthColor(i++));
    chart.legend()->setAlignment(Qt::AlignRight);
}

void addBarsAndLines(QChart& chart, const ChartData& data)
{
    auto* bars = new QBarSeries;
    chart.addSeries(bars);
    double lowest = 0;
    double highest = 0;
    for (qsizetype index = 0; const ChartSeries& series : data.series) {
        const QColor color = series.color.isValid() ? series.color : nthColor(index);
        ++index;
        for (const double value : series.values) {
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        if (series.type == "line") {
            auto* line = new QLineSeries;
            line->setName(literal(series.caption));
            for (const double value : series.values)
                line->append(line->count(), value);
            chart.addSeries(line);
            line->setPen(QPen(color, 2));
        } else {
            auto* set = new QBarSet(literal(series.caption));
            set->append(series.values);
            bars->append(set);
            set->setColor(color);
            set->setPen(Qt::NoPen);
        }
    }

    auto* across = new QBarCategoryAxis;
    across->append(categories(data.labels));
    across->setGridLineVisible(false);
    auto* up = new QValueAxis;
    for (const auto& [axis, side] :
         {std::pair<QAbstractAxis*, Qt::Alignment>{across, Qt::AlignBottom}, {up, Qt::AlignLeft}}) {
        chart.addAxis(axis, side);
        axis->setLabelsFont(graphicFont(labelPixels));
        for (QAbstractSeries* series : chart.series())
            series->attachAxis(axis);
    }
    if (data.labels.size() > 12) {
        across->setLabelsAngle(-90);
        across->setLabelsFont(graphicFont(data.labels.size() > 50 ? 6 : labelPixels));
    }
    up->setRange(lowest, highest > lowest ? highest : 1);
    up->applyNiceNumbers();
    up->setLabelFormat(up->max() - up->min() >= 10 ? "%.0f" : "%.2f");
    chart.legend()->setAlignment(Qt::AlignBottom);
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
    return makeDrawing(height, [data](QPainter& painter, const QRectF& area) {
        QGraphicsScene scene;
        auto* chart = new QChart;
        scene.addItem(chart);
        chart->setBackgroundVisible(false);
        chart->setMargins({2, 2, 2, 2});
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->setLocalizeNumbers(true);
        chart->setTitle(literal(data.caption));
        chart->setTitleFont(graphicFont(labelPixels + 2));
        chart->legend()->setFont(graphicFont(labelPixels));
        chart->legend()->setVisible(data.legend);
        if (!data.series.isEmpty() && data.series.first().type == "pie")
            addPie(*chart, data, data.series.first());
        else
            addBarsAndLines(*chart, data);
        chart->setGeometry(area);
        chart->layout()->activate();
        scene.render(&painter, area, area);
    });
}

} // namespace quenley::report
