#pragma once

#include <QBrush>
#include <QFont>
#include <QMargins>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

// What a chart shows and how, for windows (ChartView) and printouts (paintChart). The charting library is the
// program's plugin of charts, which is opened when the first chart is made, not at the program's start; this header
// is all that the plugin and the program share.

namespace quenley {

struct Chart
{
    struct Series
    {
        /// PercentBars lie across, each category's stacked to the whole of it; a chart of them has no other kind.
        enum class Kind { Bars, StackedBars, Line, Pie, PercentBars };

        Kind kind = Kind::Bars;
        QString name;
        /// One for each category; a pie's for each slice, which the categories name.
        QList<double> values = {};
        QColor color = {};              ///< Invalid leaves it to the chart.
        QList<QColor> sliceColors = {}; ///< A pie's, in turn; none leaves them to the chart.
        int lineWidth = 0;              ///< A line's; 0 leaves it to the chart.
        bool outlined = true;           ///< Bars have an outline.
    };

    QString title;
    /// In a window, what stands in place of a chart that has no value to draw, rather than an empty frame; empty says
    /// "No data to display", as a list without rows does.
    QString emptyText = {};
    QStringList categories = {};
    /// Those that are not pies stand over the categories along one value axis; bars of one kind share a place.
    std::vector<Series> series = {};
    bool legend = true;
    Qt::Alignment legendAlignment = Qt::AlignBottom;
    bool legendOutlined = false; ///< The legend's keys are outlined.
    /// A legend on top or at the bottom takes as many lines as its keys need, each name whole, where the chart's own
    /// would shorten the names to fit one line.
    bool legendWraps = false;
    /// Of PercentBars: each category's name stands above its bar, across the whole width of the bars, rather than
    /// beside it in a margin of its own; a name longer than that width ends in "…" and shows whole as its tooltip.
    bool categoriesAboveBars = false;
    bool axesVisible = true;
    bool categoryGridLines = true;
    int categoryLabelAngle = 0;
    /// Unset takes the values' own.
    std::optional<std::pair<double, double>> valueRange = {};
    /// The range widened to round numbers.
    bool niceNumbers = false;
    /// The values are whole numbers, such as counts: the value axis ticks at whole numbers only, and labels them so.
    bool wholeValues = false;
    /// As printf takes it; empty leaves it to the chart. The wide one, when it is set, is for a value axis that spans
    /// ten or more.
    QString valueLabelFormat = {}, wideValueLabelFormat = {};
    bool localizeNumbers = false;
    /// Unset leaves them to the chart; the categories' font is the axes' unless it is set.
    std::optional<QFont> titleFont = {}, legendFont = {}, axisFont = {}, categoryFont = {};
    /// Unset leaves it to the chart; Qt::NoBrush shows none.
    std::optional<QBrush> background = {};
    std::optional<QMargins> margins = {};
    bool antialiased = false; ///< In a window
};

} // namespace quenley

// The plugin's functions, which the program looks up when it opens it.
extern "C" {
/// A view of charts, empty, as a child of `parent`.
QWidget* quenley_chart_view(QWidget* parent);
/// Shows the chart in a view made by quenley_chart_view.
void quenley_chart_show(QWidget* view, const quenley::Chart& chart);
/// Paints the chart into the area.
void quenley_chart_paint(const quenley::Chart& chart, QPainter& painter, const QRectF& area);
}
