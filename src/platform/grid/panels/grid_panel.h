#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace quenley {

/// A strip above or below a grid's rows, with a hairline towards them.
class GridPanel : public QWidget
{
protected:
    GridPanel(QWidget& grid, Qt::Edge lineEdge);

    QHBoxLayout& row() const { return *static_cast<QHBoxLayout*>(layout()); }
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::Edge m_lineEdge;
};

} // namespace quenley
