#include "platform/widgets/chart/chart_view.h"
#include "platform/widgets/theme/theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalPercentBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <tuple>

#include <gtest/gtest.h>

namespace quenley::test {
namespace {

using Kind = Chart::Series::Kind;

QChart& shownChart(ChartView& view)
{
    auto* shown = view.findChild<QChartView*>();
    if (!shown || !shown->chart())
        throw std::runtime_error("The view shows no chart");
    return *shown->chart();
}

TEST(Charts, AChartWithNothingToShowSaysWhyInsteadOfAnEmptyFrame)
{
    QWidget window;
    auto* view = new ChartView(&window);
    window.resize(400, 300);
    window.show();
    const auto saying = [&]() -> QString {
        QCoreApplication::processEvents();
        auto* text = view->findChild<QLabel*>("lbNoChart");
        return text && text->isVisibleTo(&window) ? text->text() : QString();
    };
    view->setChart({.emptyText = "Nothing to chart yet"});
    EXPECT_EQ(saying(), "Nothing to chart yet");
    EXPECT_FALSE(view->findChild<QChartView*>()->isVisibleTo(&window));

    view->setChart({.emptyText = "Nothing to chart yet", .categories = {"A"}, .series = {{.values = {1}}}});
    EXPECT_EQ(saying(), QString());
    EXPECT_TRUE(view->findChild<QChartView*>()->isVisibleTo(&window));
    // Without a text of its own it says what a list without rows says, also where its series have no value, as a
    // pivot's over no records.
    view->setChart({});
    EXPECT_EQ(saying(), "No data to display");
    view->setChart({.title = "Hours", .series = {{.name = "Hours"}}});
    EXPECT_EQ(saying(), "No data to display");
    EXPECT_FALSE(view->findChild<QChartView*>()->isVisibleTo(&window));
}

TEST(Charts, EachKindOfSeriesIsDrawnAlongTheAxesAsDescribed)
{
    ChartView view;
    view.setChart({.title = "Sums",
                   .categories = {"A", "B", "C"},
                   .series = {{.name = "Debit", .values = {1, 2, 3}, .color = Qt::blue, .outlined = false},
                              {.kind = Kind::Line, .name = "Expected", .values = {2, 2, 2}, .lineWidth = 3},
                              {.name = "Credit", .values = {3, 2, 1}},
                              {.kind = Kind::StackedBars, .name = "Part", .values = {1, 0, 0}}},
                   .legend = false,
                   .valueRange = std::pair{-1.0, 10.0}});
    QChart& chart = shownChart(view);
    EXPECT_EQ(chart.title(), "Sums");
    EXPECT_FALSE(chart.legend()->isVisible());
    // Bars of one kind share one series, before the lines.
    const QList<QAbstractSeries*> series = chart.series();
    ASSERT_EQ(series.size(), 3);
    auto* bars = qobject_cast<QBarSeries*>(series[0]);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), "Debit");
    EXPECT_EQ(bars->barSets()[0]->color(), QColor(Qt::blue));
    EXPECT_EQ(bars->barSets()[0]->pen().style(), Qt::NoPen);
    EXPECT_EQ(bars->barSets()[1]->at(0), 3);
    ASSERT_TRUE(qobject_cast<QStackedBarSeries*>(series[1]));
    auto* line = qobject_cast<QLineSeries*>(series[2]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->points(), (QList<QPointF>{{0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(line->pen().width(), 3);
    for (QAbstractSeries* each : series)
        EXPECT_EQ(each->attachedAxes().size(), 2) << qPrintable(each->name());
    auto* up = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->min(), -1);
    EXPECT_EQ(up->max(), 10);

    // A new chart takes the place of the old one.
    view.setChart(
        {.categories = {"Cash", "Bank"}, .series = {{.kind = Kind::Pie, .values = {1, 3}, .sliceColors = {Qt::red}}}});
    QChart& pie = shownChart(view);
    ASSERT_EQ(pie.series().size(), 1);
    auto* slices = qobject_cast<QPieSeries*>(pie.series()[0]);
    ASSERT_TRUE(slices);
    ASSERT_EQ(slices->count(), 2);
    EXPECT_EQ(slices->slices()[1]->label(), "Bank");
    EXPECT_EQ(slices->slices()[1]->value(), 3);
    EXPECT_EQ(slices->slices()[1]->color(), QColor(Qt::red));
    EXPECT_TRUE(pie.axes().isEmpty());
}

// A border parts slices; a slice that is the whole disc has none to part, else its edges meet at the top as a hairline.
TEST(Charts, OnlySlicesBesideOthersHaveABorder)
{
    ChartView view;
    for (const auto& [values, bordered] : {std::pair{QList<double>{5}, false}, {{0, 5, 0}, false}, {{1, 3}, true}}) {
        view.setChart({.categories = {"A", "B", "C"}, .series = {{.kind = Kind::Pie, .values = values}}});
        auto* pie = qobject_cast<QPieSeries*>(shownChart(view).series().value(0));
        ASSERT_TRUE(pie);
        for (const QPieSlice* slice : pie->slices())
            EXPECT_EQ(slice->pen().style() != Qt::NoPen, bordered) << values.size() << " " << slice->value();
    }
}

// Bars across, each stacked to the whole: the categories stand down the left, the shares along the bottom, and the
// legend's keys are outlined.
TEST(Charts, PercentBarsLieAcrossWithTheCategoriesDownTheLeft)
{
    ChartView view;
    view.setChart({.categories = {"Year end", "Interim"},
                   .series = {{.kind = Kind::PercentBars, .name = "Done", .values = {3, 1}, .color = Qt::green},
                              {.kind = Kind::PercentBars, .name = "Open", .values = {1, 1}}},
                   .legendAlignment = Qt::AlignTop,
                   .legendOutlined = true});
    QChart& chart = shownChart(view);
    ASSERT_EQ(chart.series().size(), 1);
    auto* bars = qobject_cast<QHorizontalPercentBarSeries*>(chart.series()[0]);
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->barSets().size(), 2);
    EXPECT_EQ(bars->barSets()[0]->label(), "Done");
    EXPECT_EQ(bars->barSets()[0]->color(), QColor(Qt::green));
    EXPECT_EQ(bars->barSets()[1]->at(1), 1);
    auto* categories = qobject_cast<QBarCategoryAxis*>(chart.axes(Qt::Vertical).value(0));
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->categories(), (QStringList{"Year end", "Interim"}));
    EXPECT_EQ(categories->alignment(), Qt::AlignLeft);
    ASSERT_TRUE(qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0)));
    EXPECT_EQ(chart.legend()->alignment(), Qt::AlignTop);
    for (QLegendMarker* marker : chart.legend()->markers())
        EXPECT_NE(marker->pen().style(), Qt::NoPen);
}

// Too narrow for one line of keys or for names beside the bars: the keys take more lines and each name stands whole
// above its bar, the first category on top; the chart's own legend and labels, which would shorten them, are hidden.
TEST(Charts, AWrappedLegendAndNamesAboveTheBarsKeepEveryNameWhole)
{
    // In the program's own font, whichever test came first; how many lines the keys take depends on it.
    Theme::instance().install();
    ChartView view;
    view.resize(320, 300);
    const QStringList statuses{"Cancelled", "Completed", "In progress", "Waiting", "Deferred", "Not started"};
    Chart chart{.categories = {"Calder Mills / Year ended 2025", "Brightwater Foods / Interim review"},
                .legendAlignment = Qt::AlignTop,
                .legendWraps = true,
                .categoriesAboveBars = true};
    for (const QString& status : statuses)
        chart.series.push_back({.kind = Kind::PercentBars, .name = status, .values = {1, 2}});
    view.setChart(chart);
    view.show();
    QCoreApplication::processEvents();

    QChart& shown = shownChart(view);
    EXPECT_FALSE(shown.legend()->isVisible());
    EXPECT_FALSE(shown.axes(Qt::Vertical).value(0)->labelsVisible());
    std::map<QString, QPointF> drawn;
    for (QGraphicsItem* item : shown.childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible())
            drawn[text->text()] = text->pos();
    std::set<qreal> keyLines;
    for (const QString& status : statuses) {
        ASSERT_TRUE(drawn.contains(status)) << status.toStdString();
        keyLines.insert(drawn[status].y());
        EXPECT_LT(drawn[status].y(), shown.plotArea().top()) << status.toStdString();
    }
    EXPECT_GE(keyLines.size(), 2U);
    const QPointF first = drawn[chart.categories[0]];
    const QPointF second = drawn[chart.categories[1]];
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_LT(first.y(), second.y());
    EXPECT_GE(first.y(), *keyLines.rbegin());
}

// A count of 2 ticks at 0, 1 and 2, where the chart's own four parts gave 0.5 and 1.5; a larger count ticks in whole
// steps of 1, 2 or 5 times a power of ten, at most five of them.
TEST(Charts, WholeValuesTickAtWholeNumbersOnly)
{
    for (const auto& [highest, step, top] :
         {std::tuple{2.0, 1.0, 2.0}, {7.0, 2.0, 8.0}, {37.0, 10.0, 40.0}, {1234.0, 500.0, 1500.0}}) {
        ChartView view;
        view.setChart({.categories = {"A", "B"}, .series = {{.values = {1, highest}}}, .wholeValues = true});
        auto* up = qobject_cast<QValueAxis*>(shownChart(view).axes(Qt::Vertical).value(0));
        ASSERT_TRUE(up);
        EXPECT_EQ(up->tickType(), QValueAxis::TicksDynamic) << highest;
        EXPECT_EQ(up->tickAnchor(), 0) << highest;
        EXPECT_EQ(up->tickInterval(), step) << highest;
        EXPECT_EQ(up->min(), 0) << highest;
        EXPECT_EQ(up->max(), top) << highest;
        EXPECT_EQ(up->labelFormat(), "%.0f") << highest;
    }
}

// The palette chosen while a chart is shown takes the chart too: its ground is the new palette's.
TEST(Charts, AChartShownFollowsANewPalette)
{
    Theme::instance().install();
    QWidget window;
    auto* view = new ChartView(&window);
    view->setChart({.categories = {"A"}, .series = {{.values = {1}}}});
    window.show();
    for (const char* palette : {"Dark", "Default"}) {
        Theme::instance().setPaletteName(palette);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownChart(*view).backgroundBrush().color().name(), view->palette().color(QPalette::Base).name())
            << palette;
    }
}

TEST(Charts, APaintedChartDrawsItsBarsIntoTheAreaOnly)
{
    QImage picture(400, 300, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        paintChart({.categories = {"A", "B"},
                    .series = {{.values = {5, 10}, .color = QColor(0, 200, 0)}},
                    .legend = false,
                    .background = QBrush(Qt::NoBrush)},
                   painter, QRectF(0, 0, 200, 300));
    }
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0, 200, 0))
                ++(x < 200 ? inside : outside);
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace quenley::test
