#include "platform/widgets/chart/chart_view.h"

#include "platform/system/on_demand_library.h"

#include <QVBoxLayout>

namespace quenley {

namespace {

OnDemandLibrary& charts()
{
    static OnDemandLibrary plugin(pluginPath("charts"));
    return plugin;
}

} // namespace

ChartView::ChartView(QWidget* parent) : QWidget(parent), m_view(QUENLEY_ON_DEMAND(charts(), quenley_chart_view)(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_view);
    setFocusProxy(m_view);
}

void ChartView::setChart(Chart chart)
{
    m_chart = std::move(chart);
    QUENLEY_ON_DEMAND(charts(), quenley_chart_show)(m_view, m_chart);
}

void paintChart(const Chart& chart, QPainter& painter, const QRectF& area)
{
    QUENLEY_ON_DEMAND(charts(), quenley_chart_paint)(chart, painter, area);
}

} // namespace quenley
