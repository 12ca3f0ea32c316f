#pragma once

#include "platform/grid/data_grid.h"
#include "platform/widgets/layout/layout.h"

namespace quenley {

/// A DataGrid as an item of a layout.
///
///     Grid{"grUnits", DM.Units}.columns({"UNIT_CODE", GridColumn{"UNIT_NAME"}.stretch()}).filterRow().navigator()
///
/// By default the user can sort, search with Ctrl+F, arrange the columns, and edit as far as the data set
/// allows it. Without columns() there is one for every field that is not hidden.
class Grid : public LayoutExpression<Grid>
{
public:
    Grid(const QString& name, DataSet& dataSet);
    Grid(const QString& name, GridSource& source);
    /// These set up a grid that is a member of the window, at once.
    Grid(DataGrid& grid, DataSet& dataSet);
    Grid(DataGrid& grid, GridSource& source);
    explicit Grid(DataGrid& grid);

    Grid& columns(std::vector<GridColumn> columns);
    /// For what has no call of its own: `.option(&GridOptions::enterAsTab, false)`.
    template <typename Type>
    Grid& option(Type GridOptions::*option, std::type_identity_t<Type> value)
    {
        return with([option, value](DataGrid& grid) { grid.setOption(option, value); });
    }
    Grid& with(std::function<void(DataGrid&)> setUp);

    /// A plain list or tree to pick from: no titles, lines or indicator, and whole rows in focus.
    Grid& list();
    Grid& readOnly(bool on = true);
    /// Records can be changed, but neither added nor deleted.
    Grid& updateOnly() { return option(&GridOptions::operations, GridOperation::Update); }
    Grid& filterRow() { return option(&GridOptions::filterRow, true); }
    /// Always in sight, not only after Ctrl+F.
    Grid& searchPanel() { return option(&GridOptions::searchPanel, SearchPanel::Always); }
    Grid& groupPanel() { return option(&GridOptions::groupPanel, true); }
    Grid& groupFooters() { return option(&GridOptions::groupFooters, true); }
    Grid& newItemRow() { return option(&GridOptions::newItemRow, true); }
    Grid& navigator(MenuItems ownButtons = {}, NavigatorButtons buttons = NavigatorButton::Standard);
    Grid& frozen(int columns) { return option(&GridOptions::frozenColumns, columns); }
    Grid& autoWidth() { return option(&GridOptions::autoWidth, true); }
    /// The room the columns leave is shared by them all, in proportion to their widths, rather than taken by the main
    /// text, as in a table of figures whose labels are one column among many; they still scroll where they do not fit.
    Grid& spreadColumns() { return option(&GridOptions::spreadColumns, true); }
    Grid& wrapText() { return option(&GridOptions::wrapText, true); }
    /// Every record as high, however long its texts: a list of long texts that shows a few lines of each.
    Grid& rowHeight(int pixels) { return option(&GridOptions::rowHeight, pixels); }
    /// The user may make the records higher or lower, all alike, by dragging a lower edge in the indicator.
    Grid& rowSizing() { return option(&GridOptions::rowSizing, true); }
    Grid& unsortable() { return option(&GridOptions::sortable, false); }
    /// The nodes of a tree start expanded.
    Grid& expanded() { return option(&GridOptions::expandNodes, true); }
    /// The tree is always whole: no node can be collapsed, and none shows an expander.
    Grid& alwaysExpanded() { return expanded().option(&GridOptions::collapsible, false); }
    /// A panel below each record that has one, opened by the user; see GridDetail.
    Grid& detail(GridDetail detail);
    Grid& rowSelect() { return option(&GridOptions::rowSelect, true); }
    Grid& multiSelect() { return option(&GridOptions::multiSelect, true); }
    Grid& selectionCheckBoxes() { return multiSelect().option(&GridOptions::selectionCheckBoxes, true); }
    /// What is stored for the user beside the columns; `remember({})` for nothing more.
    Grid& remember(GridMemories parts) { return option(&GridOptions::remember, parts); }

    // See GridHandlers.
    Grid& style(decltype(GridHandlers::style) handler);
    Grid& cellHint(decltype(GridHandlers::hint) handler);
    Grid& filter(decltype(GridHandlers::filter) handler);
    /// A condition on editing a cell. A later call adds another, which must hold too.
    Grid& canEdit(decltype(GridHandlers::canEdit) handler);
    Grid& canRemove(decltype(GridHandlers::canRemove) handler);
    Grid& onActivate(Handler handler);
    /// Runs the command, if it is enabled.
    Grid& onActivate(Action& action);
    Grid& onClick(decltype(GridHandlers::click) handler);
    Grid& onCurrentChanged(Handler handler);
    Grid& onColumnChanged(Handler handler);
    Grid& contextMenu(MenuItems items);
    Grid& onContextMenu(decltype(GridHandlers::contextMenu) handler);
    Grid& spaceMenu(MenuItems items);
    /// Without a rule, every record can be dragged.
    Grid& draggable(decltype(GridHandlers::canDrag) rule = {});
    Grid& onDrop(decltype(GridHandlers::canDrop) rule, decltype(GridHandlers::drop) handler);

private:
    explicit Grid(const QString& name);

    template <typename Function>
    Grid& handle(Function GridHandlers::*member, Function handler);

    DataGrid* m_member = nullptr;
    decltype(GridHandlers::canEdit) m_canEdit;
};

} // namespace quenley
