/*
 * Gathers chained calls as set-up steps for a DataGrid and applies them through with(). For a grid
 * made by name, each step wraps the function that creates the widget, so nothing reaches a
 * DataGrid until that function is called; for a grid that already exists, the step runs at once.
 * Steps take effect in the order of the calls, so a later value for the same option or handler
 * replaces the earlier one, whereas conditions given to canEdit() add up.
 */
#include "platform/grid/grid.h"

namespace quenley {

Grid::Grid(const QString& name)
{
    m_spec.kind = LayoutKind::Widget;
    m_spec.name = name;
    m_spec.create = [name](QWidget* parent) { return new DataGrid(name, parent); };
}

Grid::Grid(const QString& name, DataSet& dataSet) : Grid(name)
{
    // The data set is captured by reference and used when the widget is created, so it must still
    // exist then.
    with([&dataSet](DataGrid& grid) { grid.setDataSet(&dataSet); });
}

Grid::Grid(const QString& name, GridSource& source) : Grid(name)
{
    with([&source](DataGrid& grid) { grid.setSource(&source); });
}

Grid::Grid(DataGrid& grid) : LayoutExpression(grid), m_member(&grid) {}

Grid::Grid(DataGrid& grid, DataSet& dataSet) : Grid(grid)
{
    grid.setDataSet(&dataSet);
}

Grid::Grid(DataGrid& grid, GridSource& source) : Grid(grid)
{
    grid.setSource(&source);
}

Grid& Grid::with(std::function<void(DataGrid&)> setUp)
{
    if (m_member) {
        setUp(*m_member);
        return *this;
    }
    // The new function takes over the old one before replacing it, so steps nest: after columns()
    // and filterRow(), the outer function calls the inner one, which creates the grid and sets its
    // columns, and then turns the filter row on.
    m_spec.create = [create = std::move(m_spec.create), setUp = std::move(setUp)](QWidget* parent) {
        // The cast holds because the innermost function, set in the constructor, returns a
        // DataGrid.
        auto* grid = static_cast<DataGrid*>(create(parent));
        setUp(*grid);
        return grid;
    };
    return *this;
}

template <typename Function>
Grid& Grid::handle(Function GridHandlers::*member, Function handler)
{
    return with([member, handler](DataGrid& grid) { grid.handlers().*member = handler; });
}

Grid& Grid::columns(std::vector<GridColumn> columns)
{
    return with([columns = std::move(columns)](DataGrid& grid) { grid.setColumns(columns); });
}

Grid& Grid::detail(GridDetail detail)
{
    return with([detail = std::move(detail)](DataGrid& grid) { grid.setDetail(detail); });
}

Grid& Grid::list()
{
    return rowSelect()
        .autoWidth()
        .option(&GridOptions::titles, false)
        .option(&GridOptions::lines, false)
        .option(&GridOptions::indicator, false)
        .option(&GridOptions::useDefaults, false);
}

Grid& Grid::readOnly(bool on)
{
    return with([on](DataGrid& grid) { grid.setReadOnly(on); });
}

Grid& Grid::navigator(MenuItems ownButtons, NavigatorButtons buttons)
{
    return option(&GridOptions::navigator, true)
        .option(&GridOptions::navigatorButtons, buttons)
        .with([items = std::move(ownButtons)](DataGrid& grid) { grid.setNavigatorItems(items); });
}

Grid& Grid::onActivate(Action& action)
{
    // The action is captured by reference, so it must outlive the grid.
    return onActivate([&action] { action.execute(); });
}

Grid& Grid::contextMenu(MenuItems items)
{
    return onContextMenu([items = std::move(items)] { return items; });
}

Grid& Grid::spaceMenu(MenuItems items)
{
    // The lambda is wrapped explicitly because handle() deduces Function from both arguments, and
    // the two must agree.
    return handle(&GridHandlers::spaceMenu, std::function<MenuItems()>([items = std::move(items)] { return items; }));
}

Grid& Grid::draggable(decltype(GridHandlers::canDrag) rule)
{
    if (!rule)
        rule = [](const Row&) { return true; };
    return handle(&GridHandlers::canDrag, std::move(rule));
}

Grid& Grid::onDrop(decltype(GridHandlers::canDrop) rule, decltype(GridHandlers::drop) handler)
{
    return handle(&GridHandlers::canDrop, std::move(rule)).handle(&GridHandlers::drop, std::move(handler));
}

Grid& Grid::style(decltype(GridHandlers::style) handler)
{
    return handle(&GridHandlers::style, std::move(handler));
}

Grid& Grid::cellHint(decltype(GridHandlers::hint) handler)
{
    return handle(&GridHandlers::hint, std::move(handler));
}

Grid& Grid::filter(decltype(GridHandlers::filter) handler)
{
    return handle(&GridHandlers::filter, std::move(handler));
}

Grid& Grid::canRemove(decltype(GridHandlers::canRemove) handler)
{
    return handle(&GridHandlers::canRemove, std::move(handler));
}

Grid& Grid::canEdit(decltype(GridHandlers::canEdit) handler)
{
    if (m_canEdit && handler) {
        handler = [first = std::move(m_canEdit), second = std::move(handler)](const GridCell& cell) {
            return first(cell) && second(cell);
        };
    }
    // The joined condition is kept here as well as in the grid, so a third call builds (a && b) &&
    // c. An empty handler skips the joining and clears what was gathered.
    m_canEdit = handler;
    return handle(&GridHandlers::canEdit, std::move(handler));
}

Grid& Grid::onActivate(Handler handler)
{
    return handle(&GridHandlers::activate, std::move(handler));
}

Grid& Grid::onClick(decltype(GridHandlers::click) handler)
{
    return handle(&GridHandlers::click, std::move(handler));
}

Grid& Grid::onCurrentChanged(Handler handler)
{
    return handle(&GridHandlers::currentChanged, std::move(handler));
}

Grid& Grid::onColumnChanged(Handler handler)
{
    return handle(&GridHandlers::columnChanged, std::move(handler));
}

Grid& Grid::onContextMenu(decltype(GridHandlers::contextMenu) handler)
{
    return handle(&GridHandlers::contextMenu, std::move(handler));
}

} // namespace quenley
