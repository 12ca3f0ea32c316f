// The part of GridMouse that drags.

#include "platform/grid/data_grid.h"
#include "platform/grid/input/grid_keyboard.h"
#include "platform/grid/input/grid_mouse.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/panels/group_panel.h"
#include "platform/grid/view/grid_view.h"

#include <QScrollBar>

namespace quenley {
namespace {

// Pixels inside each edge of the body where a dragging pointer makes the grid scroll.
constexpr int kScrollZone = 10;

/// The positions that a pointer at that height of a row may mean, the likeliest first.
std::vector<DropPosition> positionsAt(int y, const QRect& row)
{
    using enum DropPosition;
    // In a row 20 high, offsets 0 to 4 give Above then On, 5 to 9 On then Above, 10 to 14 On then
    // Below, and 15 to 19 Below then On. aimDrop() takes the first position that is accepted.
    const int offset = y - row.top();
    const DropPosition edge = offset < row.height() / 2 ? Above : Below;
    const bool central = offset >= row.height() / 4 && offset < row.height() * 3 / 4;
    return central ? std::vector{On, edge} : std::vector{edge, On};
}

// The line between two rows is the same from either side: for rows 20 high at 20 and 40, Below the
// first and Above the second both start at 39 and are 2 high.
QRect dropMark(DropPosition position, const QRect& row)
{
    if (position == DropPosition::On)
        return row.adjusted(0, 0, -1, -1);
    return {row.left(), position == DropPosition::Above ? row.top() - 1 : row.bottom(), row.width(), 2};
}

// Climbs from the row through its parents, starting with the row itself. If 7 lies under 3 and 3
// is being carried, 7 is refused as a target, since 3 would end up below itself.
bool isAtOrBelow(const GridSource& source, RowId id, const std::vector<Row>& rows)
{
    for (; id != kNoRow; id = source.parentOf(id)) {
        if (std::ranges::count(rows, id, &Row::id) > 0)
            return true;
    }
    return false;
}

// The widget found over a grid is its viewport, whose parent is the view. Over a widget inside the
// viewport, such as an open editor, the parent is the viewport and the result is null.
GridView* gridViewAt(const QWidget& window, QPoint global)
{
    QWidget* widget = window.childAt(window.mapFromGlobal(global));
    return widget ? qobject_cast<GridView*>(widget->parentWidget()) : nullptr;
}

} // namespace

QPoint GridMouse::pointer() const
{
    return m_view.viewport()->mapToGlobal(m_point);
}

// Turns an Undecided press into one kind of drag; the first that fits wins. Carrying comes before
// selecting, so where canDrag() agrees, dragging across cells doesn't select them.
void GridMouse::beginDrag()
{
    const auto& canDrag = m_grid.handlers().canDrag;
    const GridSelection& selection = m_grid.selection();
    if (m_pressed.area == GridHit::Area::Title)
        m_drag = Drag::Column;
    else if (canDrag && m_grid.current() && canDrag(m_grid.current()))
        m_drag = Drag::Carry;
    else if (m_pressed.area == GridHit::Area::Cell && selection.allows(GridSelectionKind::Rectangle))
        m_drag = Drag::Cells;
    else if (selection.allows(GridSelectionKind::Records) && !(m_modifiers & Qt::ControlModifier))
        m_drag = Drag::Records;
    else
        return endDrag();
    // hover() doesn't run during a drag, so an old highlight would stay until the end.
    m_view.setHover({});
    m_autoScroll.start();
    drag();
}

// Runs for each move and for each tick of the timer, so repeating it with an unmoved pointer must
// be harmless. Sizes are therefore worked out from the start of the drag, not from the last step.
void GridMouse::drag()
{
    const QPoint point = m_view.mirrored(m_point);
    if (m_drag == Drag::Size && m_pressed.area == GridHit::Area::RowEdge) {
        // Every record takes the height, as the user sees the one dragged grow.
        const int height = m_startHeight + point.y() - m_pressPoint.y();
        m_grid.setOption(&GridOptions::rowHeight, std::max(height, m_view.places().plainRowHeight()));
    } else if (m_drag == Drag::Size && pressedColumn()) {
        // With a start width of 100, a press at 240 and the pointer at 270, the width becomes 130.
        // Both points go through mirrored(), so their difference is taken in the same coordinates.
        const int width = m_startWidth + point.x() - m_view.mirrored(m_pressPoint).x();
        pressedColumn()->exactWidth(std::max(width, grid_metrics::kMinimumColumn));
    } else if (m_drag == Drag::Column) {
        scrollTowardsPointer(m_view, true);
        const GridGeometry& places = m_view.places();
        const int index = insertionIndex();
        // An index equal to the number of slots means behind the last column, where there is no
        // slot to read.
        const int x = index < std::ssize(places.columnSlots()) ? places.columnSlots()[index].x : places.columnsEnd();
        m_view.changeHighlights().dropMark = isOverGroupPanel() ? QRect() : QRect(x - 1, 0, 2, m_view.height());
        m_view.viewport()->setCursor(Qt::ClosedHandCursor);
    } else if (m_drag == Drag::Carry) {
        // aimDrop() sets m_dropTarget even where it refuses the drop, so the user can scroll past
        // refused rows to one that accepts.
        m_view.viewport()->setCursor(aimDrop() ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
        if (m_dropTarget)
            scrollTowardsPointer(*m_dropTarget, false);
    } else if (m_drag == Drag::Cells || m_drag == Drag::Records) {
        scrollTowardsPointer(m_view, true);
        scrollTowardsPointer(m_view, false);
        // Without a column, the move below extends the selection by whole records.
        const int column = m_drag == Drag::Cells ? m_view.places().columnNear(point.x()) : -1;
        m_view.keyboard().moveTo(m_view.places().rowNear(point.y()),
                                 column < 0 ? nullptr : m_grid.columns().visible()[column], true,
                                 m_drag == Drag::Records);
    }
}

// Scrolls by one step per call. With a body from 0 to 199 the calm area is 10 to 189, so a pointer
// at 195, or beyond the body, scrolls on. The view may be another grid than the one where the drag
// began.
void GridMouse::scrollTowardsPointer(GridView& view, bool horizontally)
{
    const QPoint point = view.mirrored(view.viewport()->mapFromGlobal(pointer()));
    const QRect calm = view.places().bodyArea() - QMargins(kScrollZone, kScrollZone, kScrollZone, kScrollZone);
    QScrollBar* bar = horizontally ? view.horizontalScrollBar() : view.verticalScrollBar();
    if (horizontally ? point.x() < calm.left() : point.y() < calm.top())
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (horizontally ? point.x() > calm.right() : point.y() > calm.bottom())
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

bool GridMouse::isOverGroupPanel() const
{
    const GroupPanel& panel = m_grid.groupPanel();
    return panel.isVisible() && !m_grid.model().isTree() && panel.rect().contains(panel.mapFromGlobal(pointer()));
}

// The middle of a column decides: in a slot at 100 that is 80 wide, 139 gives its own index and
// 140 the next. The result can equal the number of slots, which callers have to check. There must
// be at least one slot.
int GridMouse::insertionIndex() const
{
    const int x = m_view.mirrored(m_point).x();
    const int index = std::max(0, m_view.places().columnNear(x));
    const GridGeometry::Slot& slot = m_view.places().columnSlots()[index];
    return x < slot.x + slot.width / 2 ? index : index + 1;
}

void GridMouse::dropColumn()
{
    GridColumn* dragged = pressedColumn();
    GridColumns& columns = m_grid.columns();
    if (!dragged)
        return;
    m_grid.post();
    if (isOverGroupPanel())
        return columns.groupBy(*dragged, m_grid.groupPanel().levelAt(pointer()));
    // The visible index is turned into one among all columns, hidden ones included.
    const int before = insertionIndex();
    const int position =
        before < std::ssize(columns.visible()) ? columns.indexOf(*columns.visible()[before]) : columns.count();
    // Taking the column out shifts those behind it by one. In A B C D, dropping A before D gives
    // position 3, which becomes 2, and the result is B C A D.
    columns.move(*dragged, position > columns.indexOf(*dragged) ? position - 1 : position);
}

// Wipes the mark of the last call before it aims again, so a mark is left only where a drop was
// accepted. Without a canDrop handler every drop is accepted.
std::optional<GridDrop> GridMouse::aimDrop()
{
    if (m_dropTarget)
        m_dropTarget->changeHighlights().dropMark = {};
    m_dropTarget = gridViewAt(*m_view.window(), pointer());
    if (!m_dropTarget || !m_dropTarget->grid().handlers().drop || !m_dropTarget->grid().model().isOpen())
        return {};

    const GridModel& model = m_dropTarget->grid().model();
    const QPoint point = m_dropTarget->viewport()->mapFromGlobal(pointer());
    const GridHit hit = m_dropTarget->hitAt(point);
    const auto accepts = [&](const GridDrop& drop) {
        return !model.handlers().canDrop || model.handlers().canDrop(drop);
    };
    GridDrop drop{.from = &m_grid, .rows = m_grid.selectedRows(), .modifiers = m_modifiers};
    // Below the rows a drop has no target row, and so no mark either.
    if (hit.area == GridHit::Area::Empty)
        return accepts(drop) ? std::optional(drop) : std::nullopt;
    if (hit.area != GridHit::Area::Cell && hit.area != GridHit::Area::Indicator)
        return {};

    const GridRow entry = model.rows()[hit.row];
    // Only within the same view can the target be one of the carried rows or lie under one.
    if (!entry.isRecord() || (m_dropTarget == &m_view && isAtOrBelow(*model.source(), entry.id, drop.rows)))
        return {};
    drop.target = model.dataSet()->row(entry.id);
    const QRect row = m_dropTarget->places().rowRect(hit.row);
    for (DropPosition position : positionsAt(point.y(), row)) {
        drop.position = position;
        if (accepts(drop)) {
            m_dropTarget->changeHighlights().dropMark = dropMark(position, row);
            return drop;
        }
    }
    return {};
}

// An Undecided press is dropped as well, but it reports false because no drag was visible yet.
bool GridMouse::cancelDrag()
{
    const bool dragging = m_drag != Drag::None && m_drag != Drag::Undecided;
    endDrag();
    return dragging;
}

// May be called at any time, as it returns at once when there is no drag. It leaves m_pressed and
// m_point alone, because release() still needs them for the click or the column drop.
void GridMouse::endDrag()
{
    if (std::exchange(m_drag, Drag::None) == Drag::None)
        return;
    m_autoScroll.stop();
    m_view.viewport()->unsetCursor();
    m_view.changeHighlights().dropMark = {};
    if (const QPointer<GridView> target = std::exchange(m_dropTarget, nullptr))
        target->changeHighlights().dropMark = {};
}

} // namespace quenley
