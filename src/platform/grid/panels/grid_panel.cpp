/*
 * Paints a toned strip with a one-pixel line along the edge chosen at construction, until
 * standAlone() turns the painting off and clears the margins.
 */
#include "platform/grid/panels/grid_panel.h"

#include "platform/widgets/theme/theme.h"

#include <QPainter>

namespace quenley {

GridPanel::GridPanel(QWidget& grid, Qt::Edge lineEdge) : QWidget(&grid), m_lineEdge(lineEdge)
{
    setLayout(new QHBoxLayout);
    row().setContentsMargins(6, 5, 6, 6);
    row().setSpacing(6);
}

void GridPanel::standAlone()
{
    m_standAlone = true;
    row().setContentsMargins(0, 0, 0, 0);
    update();
}

void GridPanel::paintEvent(QPaintEvent*)
{
    if (m_standAlone)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), mixColors(themeColor(Tone::Header), themeColor(Tone::Surface), 0.4));
    // Pixel rows count from 0, so in a strip 30 high the bottom line is drawn at y = 29.
    painter.fillRect(0, m_lineEdge == Qt::TopEdge ? 0 : height() - 1, width(), 1, themeColor(Tone::Line));
}

} // namespace quenley
