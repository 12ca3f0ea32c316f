/*
 * Builds the menus for a grid's column titles and footer cells. Both factory functions create a
 * ColumnMenu and fill it through its public methods, so the order of those calls is the order of
 * the entries. An entry acts later, on the grid and columns it refers to, whereas ticks and
 * enabled states are read once, while the menu is built. Except for those in the Columns submenu,
 * entries go through one helper that posts the grid before doing their work.
 */
#include "platform/grid/input/column_menus.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/input/filter_editor.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/icons.h"

#include <QMenu>

namespace quenley {
namespace {

// The grid is its parent, so the menu and the references its entries hold to the grid end no later
// than the grid does.
class ColumnMenu : public QMenu
{
    Q_DECLARE_TR_FUNCTIONS(ColumnMenu)

public:
    explicit ColumnMenu(DataGrid& grid) : QMenu(&grid), m_grid(grid), m_columns(grid.columns())
    {
        // Entries capture columns by plain reference. Closing on the removal of any column keeps
        // an entry from being chosen after its column is gone.
        connect(&m_columns, &GridColumns::aboutToRemove, this, &QWidget::close);
    }

    void addSorting(GridColumn& column)
    {
        add("sort-ascending", tr("Sort ascending"), [this, &column] { m_columns.sortBy(column, Qt::AscendingOrder); });
        add("sort-descending", tr("Sort descending"),
            [this, &column] { m_columns.sortBy(column, Qt::DescendingOrder); });
        add({}, tr("Clear sorting"), [this] { m_columns.clearSort(); }).setEnabled(!m_columns.sortKeys().empty());
        addSeparator();
    }

    void addGrouping(GridColumn& column)
    {
        // A rank above 0 means that the column is grouped already, so the entry offers the way
        // back instead.
        if (column.spec().groupRank > 0)
            add("group", tr("Ungroup"), [&column] { column.grouped(0); });
        else
            add("group", tr("Group by this column"), [this, &column] {
                m_columns.groupBy(column);
                m_grid.setOption(&GridOptions::groupPanel, true);
            });
        addSwitch(tr("Group panel"), &GridOptions::groupPanel);
    }

    void addExpansion()
    {
        add("expand-all", tr("Expand all"), [this] { m_grid.expandAll(); });
        if (m_grid.options().collapsible)
            add("collapse-all", tr("Collapse all"), [this] { m_grid.collapseAll(); });
    }

    void addFilters(GridColumn* column)
    {
        addSeparator();
        if (column)
            add("filter", tr("Filter by values..."),
                [this, column] { m_grid.view().filterEditor().pickValues(*column); });
        add("filter-clear", tr("Clear filters"), [this] {
            m_columns.clearFilters();
        }).setEnabled(m_columns.hasFilters());
        addSwitch(tr("Filter row"), &GridOptions::filterRow);
        if (m_grid.options().searchPanel != SearchPanel::Never)
            add("search", tr("Search"), [this] { m_grid.showSearchPanel(); });
        addSeparator();
    }

    void addArrangement(GridColumn* column)
    {
        if (column) {
            add("zoom-width", tr("Best fit"), [this, column] { fit({column}); });
            // Disabled for the last visible column: with two visible either may go, with one it
            // has to stay.
            add("hidden", tr("Hide this column"), [column] {
                column->hidden();
            }).setEnabled(m_columns.visible().size() > 1);
        }
        add({}, tr("Best fit (all columns)"), [this] { fit(m_columns.visible()); });
        QMenu* choice = addMenu(quenley::icon("columns"), tr("Columns"));
        for (GridColumn* each : m_columns.offered()) {
            // Qt takes a single & in a menu text as the mark of an access key, so "R&D" is passed
            // as "R&&D" to show up intact. Visibility is read when the entry runs: a shown column
            // gets hidden(true), a hidden one hidden(false).
            QAction* entry = choice->addAction(each->caption().replace("&", "&&"), this,
                                               guarded([each] { each->hidden(each->isVisible()); }));
            entry->setCheckable(true);
            entry->setChecked(each->isVisible());
            // A hidden column can always be ticked, but the only tick left cannot be removed.
            entry->setEnabled(!each->isVisible() || m_columns.visible().size() > 1);
        }
    }

    void addTotals(GridColumn& column, int footerRow, std::optional<Aggregate> current)
    {
        // Numbers that show a text of their own count as neither summable nor ordered. A plain
        // number column thus offers everything, a temporal one Min, Max, Count and None, and the
        // rest just Count and None.
        const bool numbers = isNumeric(column.type()) && !column.hasOwnText();
        const bool ordered = numbers || isTemporal(column.type());
        const std::tuple<QString, std::optional<Aggregate>, bool> choices[] = {
            {tr("Sum"), Aggregate::Sum, numbers},         {tr("Min"), Aggregate::Min, ordered},
            {tr("Max"), Aggregate::Max, ordered},         {tr("Count"), Aggregate::Count, true},
            {tr("Average"), Aggregate::Average, numbers}, {tr("None"), std::nullopt, true}};
        for (const auto& [caption, function, possible] : choices) {
            QAction& entry = add({}, caption, [&column, footerRow, function = function] {
                column.footer({.function = function}, footerRow);
            });
            entry.setCheckable(true);
            // Both sides are optionals, so None is ticked when there is no current function.
            entry.setChecked(function == current);
            entry.setEnabled(possible);
        }
    }

private:
    // Posts first, so the entry works on stored data; if post throws, `run` is skipped. The action
    // is returned for callers to tick or disable.
    QAction& add(const QString& iconName, const QString& caption, std::function<void()> run)
    {
        return *addAction(quenley::icon(iconName), caption, this, guarded([this, run = std::move(run)] {
                              m_grid.post();
                              run();
                          }));
    }

    // The member pointer lets one method serve any bool option. The click negates the value of
    // that moment, not the one ticked here.
    void addSwitch(const QString& caption, bool GridOptions::*option)
    {
        QAction& entry = add({}, caption, [this, option] { m_grid.setOption(option, !(m_grid.options().*option)); });
        entry.setCheckable(true);
        entry.setChecked(m_grid.options().*option);
    }

    // Widths are looked up by visible index, so each column passed in has to be visible.
    void fit(GridColumns::List columns)
    {
        for (GridColumn* column : columns)
            column->exactWidth(m_grid.view().places().fittingWidth(m_columns.visibleIndexOf(column)));
    }

    DataGrid& m_grid;
    GridColumns& m_columns;
};

} // namespace

QMenu* makeTitleMenu(DataGrid& grid, GridColumn* column)
{
    auto* menu = new ColumnMenu(grid);
    // Beside the last title there is no column to sort or group by. Trees are never offered
    // grouping, yet they get the expansion entries below, which a flat grid gets only while it is
    // grouped.
    if (column && grid.options().sortable) {
        menu->addSorting(*column);
        if (!grid.model().isTree())
            menu->addGrouping(*column);
    }
    if (grid.model().isTree() || !grid.columns().groupKeys().empty())
        menu->addExpansion();
    menu->addFilters(column);
    menu->addArrangement(column);
    return menu;
}

QMenu* makeFooterMenu(DataGrid& grid, GridColumn& column, int footerRow)
{
    const std::vector<GridTotal>& footers = column.spec().footers;
    // A row without a footer yet counts as a default total: with one footer, row 0 reads it and
    // row 1 gets GridTotal().
    const GridTotal total = footerRow < std::ssize(footers) ? footers[footerRow] : GridTotal();
    if (total.text || !total.field.isEmpty())
        return nullptr;
    auto* menu = new ColumnMenu(grid);
    menu->addTotals(column, footerRow, total.function);
    return menu;
}

} // namespace quenley
