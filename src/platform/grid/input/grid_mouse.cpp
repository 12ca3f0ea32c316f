// Clicks; grid_mouse_drags.cpp has the drags.

#include "platform/grid/input/grid_mouse.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/input/filter_editor.h"
#include "platform/grid/input/grid_keyboard.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"

#include <QApplication>

#include <QMouseEvent>

namespace quenley {

using Area = GridHit::Area;
using Part = GridHit::Part;

// The connections use the view as their context object, so Qt drops them when the view is
// destroyed.
GridMouse::GridMouse(GridView& view) : m_view(view), m_grid(view.grid())
{
    // beginDrag() starts this timer, which then repeats drag() every 60 ms. A pointer held still
    // near an edge sends no move events, and without the timer the scrolling would stop there.
    m_autoScroll.setInterval(60);
    QObject::connect(&m_autoScroll, &QTimer::timeout, &view, [this] {
        // A false result from guard() ends the drag, so the next tick doesn't repeat the same
        // step.
        if (!guard([this] { drag(); }))
            endDrag();
    });
    // m_pressed holds plain row and column indices. After a reload or a removal they could point
    // at something else, so a drag outlives neither.
    QObject::connect(&m_grid.model(), &GridModel::reloaded, &view, [this] { endDrag(); });
    QObject::connect(&m_grid.columns(), &GridColumns::aboutToRemove, &view, [this] { endDrag(); });
}

// Stores the pointer and the modifiers first, because the methods below and the timer's drag()
// read them instead of the event. An Undecided press becomes a real drag in beginDrag() once the
// pointer has moved far enough, or a click in release() if it hasn't.
void GridMouse::handle(const QMouseEvent& event)
{
    m_point = event.position().toPoint();
    m_modifiers = event.modifiers();
    if (event.type() == QEvent::MouseButtonPress) {
        press(event);
    } else if (event.type() == QEvent::MouseButtonDblClick) {
        doubleClick(event);
    } else if (event.type() == QEvent::MouseButtonRelease) {
        release();
    } else if (!(event.buttons() & Qt::LeftButton) || m_drag == Drag::None) {
        // A move without the left button also ends a drag whose release never arrived here.
        endDrag();
        hover();
    } else if (m_drag != Drag::Undecided) {
        drag();
    } else if ((m_point - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
        // down begins the drag, while 5 and 4 doesn't.
        beginDrag();
    }
}

// Looks the column up anew at each call. A negative index, or one that no longer fits the visible
// columns, gives null, which callers have to check for.
GridColumn* GridMouse::pressedColumn() const
{
    const GridColumns::List& columns = m_grid.columns().visible();
    return m_pressed.column >= 0 && m_pressed.column < std::ssize(columns) ? columns[m_pressed.column] : nullptr;
}

void GridMouse::hover()
{
    const GridHit hit = m_view.hitAt(m_point);
    m_view.viewport()->setCursor(hit.area == Area::TitleEdge ? Qt::SplitHCursor
                                 : hit.area == Area::RowEdge ? Qt::SplitVCursor
                                                             : Qt::ArrowCursor);
    m_view.setHover(hit);
}

void GridMouse::press(const QMouseEvent& event)
{
    endDrag();
    // The editor is committed before the hit test, so that m_pressed fits the grid as the commit
    // leaves it.
    m_grid.commitEditor();
    m_pressPoint = m_point;
    m_pressed = m_view.hitAt(m_point);
    // Buttons other than the left one leave m_drag at None, so moving or releasing them starts
    // nothing.
    if (event.button() == Qt::RightButton)
        return pressRight();
    if (event.button() != Qt::LeftButton)
        return;

    GridSelection& selection = m_grid.selection();
    switch (m_pressed.area) {
    case Area::Corner:
        if (m_pressed.part == Part::CheckBox)
            selection.coversAll() ? selection.clear() : selection.selectAll();
        else
            m_view.popUpContextMenu(m_point);
        break;
    case Area::TitleEdge:
        // Sizing needs no minimum movement, so it skips Undecided. drag() adds the whole distance
        // from m_pressPoint to this starting width.
        m_startWidth = m_view.places().columnSlots()[m_pressed.column].width;
        m_drag = Drag::Size;
        break;
    case Area::RowEdge:
        m_startHeight = m_view.places().rowHeight(m_pressed.row);
        m_drag = Drag::Size;
        break;
    case Area::Title:
        pressTitle(event.modifiers());
        break;
    case Area::Filter:
        if (!pressedColumn())
            m_grid.columns().clearFilters();
        else if (m_pressed.part == Part::Button)
            m_view.filterEditor().pickValues(*pressedColumn());
        else
            m_view.filterEditor().open(*pressedColumn());
        break;
    case Area::Indicator:
    case Area::Cell:
        pressRow(event.modifiers());
        break;
    default:
        break;
    }
}

// Opens the value list or selects columns at once. Otherwise a leaf title is left Undecided, and
// the release clicks it or the movement drags its column.
void GridMouse::pressTitle(Qt::KeyboardModifiers modifiers)
{
    GridColumn* column = pressedColumn();
    if (!column)
        return;
    const TitleCell title = m_view.places().titles().cells[m_pressed.title];
    const bool ownClick = title.isLeaf && column->spec().titleClick;
    // Columns are selected by a title that isn't a leaf, by a leaf when sorting is off, and by a
    // leaf pressed with Alt when sorting is on. A leaf with its own titleClick doesn't select.
    const bool selects = !ownClick && (!title.isLeaf || !m_grid.options().sortable || modifiers & Qt::AltModifier);
    if (m_pressed.part == Part::Button && m_grid.options().sortable) {
        m_view.filterEditor().pickValues(*column);
    } else if (selects && m_grid.selection().allows(GridSelectionKind::Columns)) {
        const bool adds = modifiers & Qt::ControlModifier && m_grid.selection().kind() == GridSelectionKind::Columns;
        GridColumns::List chosen = adds ? m_grid.selection().block().columns : GridColumns::List();
        // Each column under the title is toggled: with A and B chosen, a Ctrl press on a title
        // over B and C takes B out and adds C, which leaves A and C. Without Ctrl the list starts
        // empty, so all of them are added.
        for (int index = title.column; index <= title.lastColumn(); ++index) {
            if (GridColumn* each = m_grid.columns().visible()[index]; std::erase(chosen, each) == 0)
                chosen.push_back(each);
        }
        m_grid.selection().selectColumns(std::move(chosen));
    } else if (title.isLeaf) {
        m_drag = Drag::Undecided;
    }
}

// Tries the new item row first, then the parts within a row, and last the selection. What has to
// be known about the row from before the press is kept in m_wasCurrent and m_selectionKept for
// click().
void GridMouse::pressRow(Qt::KeyboardModifiers modifiers)
{
    // A copy, so that entry stays the same if the calls below change the model's rows.
    const GridRow entry = m_grid.model().rows()[m_pressed.row];
    if (entry.kind == GridRow::Kind::NewItem) {
        m_grid.appendRecord();
        if (pressedColumn() && m_grid.canEdit(m_grid.current().id(), *pressedColumn()) &&
            !m_grid.options().postOnNextColumn)
            m_grid.setCurrentColumn(pressedColumn());
        m_view.cellEditor().openAt(m_pressPoint);
        // m_drag is still None here, so the release doesn't click the cell as well.
        return;
    }
    if (pressPart(entry))
        return;

    GridSelection& selection = m_grid.selection();
    const bool onIndicator = m_pressed.area == Area::Indicator;
    const bool picksRecords = entry.isRecord() && selection.allows(GridSelectionKind::Records);
    // The arrow that the current record's choice shows drops its list down, as it would in the cell's editor.
    const bool onArrow = m_pressed.row == m_grid.currentRow() && pressedColumn() && entry.isRecord() &&
                         GridGeometry::endButton(m_view.places().cellRect(m_pressed.row, m_pressed.column))
                             .contains(m_view.mirrored(m_pressPoint)) &&
                         m_grid.dropsDown(*pressedColumn());
    // Has to be taken before the moves below, which change the current row and column. A first
    // click on a cell therefore only goes there, and a second one may open the editor.
    m_wasCurrent = (m_pressed.row == m_grid.currentRow() && pressedColumn() == m_grid.currentColumn()) || onArrow;
    // Pressing a selected record may begin to carry the whole selection.
    m_selectionKept =
        m_grid.handlers().canDrag && selection.containsRecord(entry.id) && !(modifiers & Qt::ControlModifier);
    // The row becomes current but the selection isn't touched yet, since only the release tells a
    // click from a drag. click() makes the plain move later.
    if (m_selectionKept) {
        m_grid.moveToRow(m_pressed.row);
    } else if (modifiers & Qt::ControlModifier && picksRecords) {
        // The current record joins an empty selection before the move makes another one current.
        // With A current, a Ctrl press on B thus selects A and B, not B alone.
        if (selection.isEmpty() && m_grid.current() && m_grid.current().id() != entry.id &&
            !m_grid.options().selectionCheckBoxes)
            selection.selectRecords({m_grid.current().id()});
        m_grid.moveToRow(m_pressed.row);
        selection.setRecordSelected(entry.id, !selection.containsRecord(entry.id));
    } else {
        const bool extend = modifiers & Qt::ShiftModifier;
        m_view.keyboard().moveTo(m_pressed.row, pressedColumn(), extend, onIndicator);
        if (onIndicator && picksRecords && !extend && !m_grid.options().selectionCheckBoxes)
            selection.selectRecords({entry.id});
    }
    // A row that isn't a record gets neither a drag nor a click() on release.
    m_drag = entry.isRecord() ? Drag::Undecided : Drag::None;
}

// Returns true when a part of the row has used up the press. pressRow() then stops with m_drag at
// None, so no click() follows.
bool GridMouse::pressPart(const GridRow& entry)
{
    GridColumn* column = pressedColumn();
    if (m_pressed.part == Part::Expander) {
        m_grid.setRowExpanded(m_pressed.row, !entry.expanded);
    } else if (m_pressed.part == Part::CheckBox && m_pressed.area == Area::Indicator && entry.isRecord()) {
        m_grid.moveToRow(m_pressed.row);
        m_grid.selection().setRecordSelected(entry.id, !m_grid.selection().containsRecord(entry.id));
    } else if (m_pressed.part == Part::CheckBox && column) {
        m_view.keyboard().moveTo(m_pressed.row, column, false);
        m_grid.toggleCell(*column);
        // As click() won't run for this press, the handler is called here, after the toggle.
        if (m_grid.handlers().click && m_grid.current())
            m_grid.handlers().click(m_grid.model().cell(entry, *column));
    } else if (m_pressed.part == Part::Button && m_pressed.row == m_grid.currentRow() && column &&
               m_grid.offersButton(entry.id, *column)) {
        m_grid.setCurrentColumn(column);
        // Calls a copy, so the function object lives until it returns even if it changes the
        // column's spec.
        std::function(column->spec().button)();
    } else {
        // Also reached for a button in a row that isn't current yet; that press is handled as one
        // on the cell.
        return false;
    }
    return true;
}

// A press inside the selection moves the current cell without the plain move that a press
// elsewhere makes. The new item row is ignored, so a right press appends no record.
void GridMouse::pressRight()
{
    if (m_pressed.area != Area::Cell && m_pressed.area != Area::Indicator)
        return;
    const GridRow entry = m_grid.model().rows()[m_pressed.row];
    if (entry.isRecord() && m_grid.selection().contains(entry.id, pressedColumn())) {
        m_grid.moveToRow(m_pressed.row);
        m_grid.setCurrentColumn(pressedColumn());
    } else if (entry.kind != GridRow::Kind::NewItem) {
        m_view.keyboard().moveTo(m_pressed.row, pressedColumn(), false);
    }
}

// Qt delivers a press and a release before the double click, so the first click has already taken
// effect. The hit is taken afresh, as that click may have changed the grid.
void GridMouse::doubleClick(const QMouseEvent& event)
{
    endDrag();
    const GridHit hit = m_view.hitAt(m_point);
    if (hit.area == Area::TitleEdge) {
        m_grid.columns().visible()[hit.column]->exactWidth(m_view.places().fittingWidth(hit.column));
        return;
    }
    const bool onRow = hit.area == Area::Cell || hit.area == Area::Indicator;
    const bool onCheckBox = onRow && hit.part == Part::CheckBox;
    if (onCheckBox && hit.column >= 0 && m_grid.canEdit(m_grid.current().id(), *m_grid.currentColumn()))
        return; // the first click has switched it
    // Anything but a left double click on the current row counts as another press, so two quick
    // clicks on an expander toggle it twice.
    if (!onRow || hit.part == Part::Expander || hit.row != m_grid.currentRow() || event.button() != Qt::LeftButton)
        return press(event);

    const GridRow entry = m_grid.model().rows()[hit.row];
    // activate() comes first: when it returns true, the double click neither edits nor expands.
    if (m_view.keyboard().activate())
        return;
    const bool mayEdit = m_grid.options().autoEdit || m_grid.dataSet()->isEditing();
    if (mayEdit && hit.column >= 0 && m_grid.canEdit(m_grid.current().id(), *m_grid.currentColumn())) {
        m_grid.editCell();
        if (m_view.cellEditor().isOpen() && m_grid.currentColumn()->hasOwnText() && m_grid.currentColumn()->field())
            m_view.cellEditor().dropDown();
    } else {
        m_grid.setRowExpanded(hit.row, !entry.expanded);
    }
}

// Finishes what the press began. Size, Cells and Records need nothing more, since drag() has
// applied them along the way.
void GridMouse::release()
{
    const Drag drag = m_drag;
    // aimDrop() sets m_dropTarget, so it runs before the target is copied, and both come before
    // endDrag() clears the state. The drag is thus over when a handler runs.
    const std::optional<GridDrop> drop = drag == Drag::Carry ? aimDrop() : std::nullopt;
    const QPointer<GridView> target = m_dropTarget;
    endDrag();
    if (drag == Drag::Undecided)
        m_pressed.area == Area::Title ? clickTitle() : click();
    else if (drag == Drag::Column)
        dropColumn();
    else if (drop)
        target->grid().handlers().drop(*drop);
}

void GridMouse::click()
{
    // The press kept the selection in case it was going to be carried. No drag came, so the move
    // that pressRow() left out is made now.
    if (m_selectionKept && m_modifiers == Qt::NoModifier)
        m_view.keyboard().moveTo(m_grid.currentRow(), pressedColumn(), false);
    if (!pressedColumn() || !m_grid.current())
        return;
    if (m_grid.handlers().click)
        m_grid.handlers().click(m_grid.model().cell(m_grid.model().rows()[m_grid.currentRow()], *pressedColumn()));
    const GridOptions& options = m_grid.options();
    // Where a double click opens the record, a click edits only the record that is being edited already.
    const bool editing = m_grid.model().isOpen() && m_grid.dataSet() && m_grid.dataSet()->isEditing();
    const bool edits =
        m_wasCurrent && m_modifiers == Qt::NoModifier && !options.rowSelect && (!m_grid.handlers().activate || editing);
    // Checked after the click handler has run, so no editor opens if the handler closed the model.
    if (edits && m_grid.model().isOpen() && (options.autoEdit || editing))
        m_view.cellEditor().openAt(m_point);
}

void GridMouse::clickTitle()
{
    GridColumn* column = pressedColumn();
    if (column && column->spec().titleClick)
        return column->spec().titleClick();
    if (!column || !m_grid.options().sortable)
        return;
    m_grid.post();
    const GridColumn::Spec& spec = column->spec();
    const bool isOrdered = spec.sortRank > 0 || spec.groupRank > 0;
    // Repeated plain clicks on an ungrouped column go from ascending to descending and then to
    // rank 0, which takes it out of the sort order.
    if (spec.sortRank > 0 && spec.sortOrder == Qt::DescendingOrder) {
        column->sorted(Qt::AscendingOrder, 0);
    } else {
        m_grid.columns().sortBy(*column, isOrdered ? Qt::DescendingOrder : Qt::AscendingOrder,
                                m_modifiers & (Qt::ControlModifier | Qt::ShiftModifier));
    }
    // Sorting may have put the current row elsewhere, so the view follows it.
    m_view.scrollTo(m_grid.currentRow(), -1);
}

} // namespace quenley
