#pragma once

#include "platform/grid/view/grid_geometry.h"

#include <QTimer>

class QMouseEvent;

namespace quenley {

class DataGrid;
class GridView;

/// What the mouse does in a grid: clicks, and the drags that size the rows or size or move a column, select cells, or
/// carry records to a grid of the same window.
class GridMouse
{
public:
    explicit GridMouse(GridView& view);

    void handle(const QMouseEvent& event);
    /// False when nothing is being dragged.
    bool cancelDrag();

private:
    enum class Drag { None, Undecided, Size, Column, Cells, Records, Carry };

    void press(const QMouseEvent& event);
    void pressTitle(Qt::KeyboardModifiers modifiers);
    void pressRow(Qt::KeyboardModifiers modifiers);
    bool pressPart(const GridRow& entry);
    void pressRight();
    void doubleClick(const QMouseEvent& event);
    void hover();
    void beginDrag();
    void drag();
    void release();
    void click();
    void clickTitle();
    void endDrag();

    GridColumn* pressedColumn() const;
    QPoint pointer() const;
    bool isOverGroupPanel() const;
    /// The visible index before which a dragged column would go.
    int insertionIndex() const;
    void dropColumn();
    void scrollTowardsPointer(GridView& view, bool horizontally);
    /// What would happen if the records were let go now; also marks the place.
    std::optional<GridDrop> aimDrop();

    GridView& m_view;
    DataGrid& m_grid;
    Drag m_drag = Drag::None;
    GridHit m_pressed;
    QPoint m_pressPoint;
    QPoint m_point; ///< in the viewport
    Qt::KeyboardModifiers m_modifiers;
    int m_startWidth = 0;
    int m_startHeight = 0;
    bool m_wasCurrent = false;
    bool m_selectionKept = false;
    QPointer<GridView> m_dropTarget;
    QTimer m_autoScroll;
};

} // namespace quenley
