#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace quenley {

/// A strip above or below a grid's rows, with a hairline towards them.
class GridPanel : public QWidget
{
public:
    /// For a host that places it among its own controls: without the strip's ground, line and margins.
    void standAlone();

protected:
    GridPanel(QWidget& grid, Qt::Edge lineEdge);

    QHBoxLayout& row() const { return *static_cast<QHBoxLayout*>(layout()); }
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge m_lineEdge;
    bool m_standAlone = false;
};

} // namespace quenley
