#include "platform/widgets/chart/chart_view.h"

#include "platform/system/on_demand_library.h"
#include "platform/widgets/empty_text.h"
#include "platform/widgets/theme/contrast.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace quenley {

namespace {

OnDemandLibrary& charts()
{
    static OnDemandLibrary plugin(pluginPath("charts"));
    return plugin;
}

} // namespace

ChartView::ChartView(QWidget* parent)
    : QWidget(parent), m_view(QUENLEY_ON_DEMAND(charts(), quenley_chart_view)(this)), m_empty(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_view);
    m_empty->setObjectName("lbNoChart");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setForegroundRole(QPalette::PlaceholderText);
    m_empty->hide();
    layout->addWidget(m_empty);
    setFocusProxy(m_view);
    m_view->installEventFilter(this);
    // Before it is given a chart, the view has an empty one in the palette's colours, not the library's own, and says
    // that it has nothing to show.
    setChart({});
}

void ChartView::setChart(Chart chart)
{
    m_chart = std::move(chart);
    draw();
    // A chart without a value, a title over an empty frame, reads as a broken one: it says why it is empty.
    const bool empty =
        std::ranges::none_of(m_chart.series, [](const Chart::Series& series) { return !series.values.isEmpty(); });
    m_empty->setText(m_chart.emptyText.isEmpty() ? noDataText() : m_chart.emptyText);
    m_empty->setVisible(empty);
    m_view->setVisible(!empty);
}

bool ChartView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::PaletteChange)
        draw();
    return QWidget::eventFilter(watched, event);
}

/// A pie whose colours the chart leaves to the library would take the library's, for white paper: a lone slice is all
/// but black, and on a dark ground it is all but unseen. The view gives such slices the chart colours in turn, shaded
/// to stand out from the ground they are drawn on.
void ChartView::draw()
{
    m_drawn = m_chart;
    const QColor ground = m_view->palette().color(QPalette::Base);
    for (Chart::Series& series : m_drawn.series) {
        if (series.kind != Chart::Series::Kind::Pie || !series.sliceColors.isEmpty())
            continue;
        for (qsizetype i = 0; i < series.values.size(); ++i)
            series.sliceColors << readableShade(chartColor(i), ground, kVisibleContrast);
    }
    QUENLEY_ON_DEMAND(charts(), quenley_chart_show)(m_view, m_drawn);
}

QColor chartColor(qsizetype index)
{
    static const QList<QColor> colors{"#2f6db5", "#e08a1e", "#3d9970", "#c0392b",
                                      "#7d5ba6", "#17a2b8", "#8d6e63", "#7f8c8d"};
    return colors[index % colors.size()];
}

void paintChart(const Chart& chart, QPainter& painter, const QRectF& area)
{
    QUENLEY_ON_DEMAND(charts(), quenley_chart_paint)(chart, painter, area);
}

} // namespace quenley
