#pragma once

#include "platform/grid/grid_column.h"
#include "platform/widgets/actions/menus.h"

class QPainter;

namespace quenley {

class DataGrid;

/// One cell of a record, as the handlers see it. Reading it does not move the cursor.
struct GridCell
{
    Row row;
    const GridColumn& column;
    int level = 0; ///< the depth in a tree

    Value value() const { return column.value(row.id()); }
    bool is(QStringView columnName) const { return column.name().compare(columnName, Qt::CaseInsensitive) == 0; }
    bool is(const char* columnName) const { return is(QString::fromUtf8(columnName)); }
};

enum class DropPosition { Above, On, Below };

/// Records dragged from a grid, this one or another, onto a record.
struct GridDrop
{
    DataGrid* from = nullptr;
    std::vector<Row> rows;
    Row target; ///< none over the empty area
    DropPosition position = DropPosition::On;
    Qt::KeyboardModifiers modifiers;
};

/// What a feature adds to a grid's behaviour. Each may be empty, and each may throw.
struct GridHandlers
{
    std::function<void(const GridCell&, CellStyle&)> style;
    /// Paints over a cell that was drawn as usual.
    std::function<void(const GridCell&, QPainter&, const QRect&)> paint;
    /// Without a hint, a cell that is cut short shows its whole text.
    std::function<QString(const GridCell&)> hint;
    /// Hides records in this grid only. Call DataGrid::refilter() when its answers change.
    std::function<bool(const Row&)> filter;
    std::function<bool(const GridCell&)> canEdit;
    /// A condition on deleting a record: a delete goes ahead only when every record it would take meets it.
    std::function<bool(const Row&)> canRemove;

    /// A double click or Enter on a cell that does not edit; the record is current by then.
    std::function<void()> activate;
    std::function<void(const GridCell&)> click;
    /// The record under the pointer is current by then. No items, no menu.
    std::function<MenuItems()> contextMenu;
    /// For a right click on no record, or on the navigator: the commands that need none. Without it, contextMenu.
    std::function<MenuItems()> spaceMenu;
    /// Another record, or none, is in focus. The moves of a loop or a reload are told once, afterwards.
    std::function<void()> currentChanged;
    std::function<void()> columnChanged;

    std::function<bool(const Row&)> startsExpanded;
    /// The user expanded or collapsed a node.
    std::function<void(const Row&, bool expanded)> expansionChanged;

    /// Makes records draggable; asked for the one under the pointer.
    std::function<bool(const Row&)> canDrag;
    /// Asked for the position nearest to the pointer first, then for the others.
    std::function<bool(const GridDrop&)> canDrop;
    std::function<void(const GridDrop&)> drop;
};

} // namespace quenley
