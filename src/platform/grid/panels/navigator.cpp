/*
 * Builds the strip's buttons, position text and selection totals, and keeps them in step with the
 * grid. The built-in buttons carry small functions that ask the grid whether they are shown or
 * enabled, so their state is not stored here. When the grid emits stateChanged, the buttons are
 * updated before the position is fitted, because its room depends on which of them show. The
 * totals come last and are cut to the width that is left.
 */
#include "platform/grid/panels/navigator.h"

#include "platform/data/value_format.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/model/totals.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QToolBar>

namespace quenley {
namespace {

/// Beyond this many selected cells, adding them up on every change would be felt.
constexpr size_t kMostCellsSummed = 1'000'000;

} // namespace

Navigator::Navigator(DataGrid& grid)
    : GridPanel(grid, Qt::TopEdge),
      m_grid(grid),
      m_bar(addBar({}, 0)),
      m_position(new QLabel(this)),
      m_selection(new QLabel(this))
{
    row().setContentsMargins(2, 1, 8, 0);
    m_position->setObjectName("lbGridPosition");
    m_position->setForegroundRole(QPalette::PlaceholderText);
    m_selection->setObjectName("lbGridSelection");
    m_selection->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The totals ask for no width of their own, so a long text is shortened instead of widening
    // the strip.
    m_selection->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row().addWidget(m_position);
    row().addWidget(m_selection, 1);

    addMoves();
    addEditing();
    add(NavigatorButton::Refresh, "acGridRefresh", tr("Refresh"), "refresh",
        {.run = [this] { m_grid.model().source()->refresh(); },
         .enabled = [this] { return m_grid.model().isOpen() && !isEditing(); }});
    add(NavigatorButton::Search, "acGridSearch", tr("Search"), "search",
        {.run = [this] { m_grid.showSearchPanel(); },
         .visible = [this] { return m_grid.options().searchPanel == SearchPanel::OnDemand; }});
    connect(&grid, &DataGrid::stateChanged, this, guarded([this] {
        m_position->setText(positionText());
        followButtons();
        fitPosition();
        const QString totals = selectionText();
        // Applies the pending layout now. Otherwise the width read on the next line would be the
        // one from before the position and the buttons changed.
        row().activate();
        m_selection->setText(fontMetrics().elidedText(totals, Qt::ElideRight, m_selection->width() - 12));
        m_selection->setToolTip(totals);
    }));
}

QToolBar* Navigator::addBar(const MenuItems& items, int position)
{
    QToolBar* bar = makeToolBar(this, items);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row().insertWidget(position, bar);
    for (QAction* action : bar->actions())
        connect(action, &QAction::visibleChanged, this, [this] {
            // The minimum width depends on which buttons show, so the parent layout has to ask for
            // it again.
            updateGeometry();
            fitPosition();
        });
    return bar;
}

void Navigator::setOwnItems(const MenuItems& items)
{
    // Deleting a null pointer does nothing, so the first call needs no check. An empty list leaves
    // m_ownBar null, which followButtons() and minimumSizeHint() allow for.
    delete m_ownBar;
    m_ownBar = items.empty() ? nullptr : addBar(items, 1);
    followButtons();
}

void Navigator::followButtons()
{
    for (const QToolBar* bar : {m_bar, m_ownBar}) {
        if (!bar)
            continue;
        // Actions of another type in the bar, such as separators, fail the cast and are passed
        // over.
        for (QAction* action : bar->actions())
            if (auto* command = qobject_cast<Action*>(action))
                command->update();
    }
}

bool Navigator::event(QEvent* event)
{
    // The options that choose the buttons are set after the navigator is made.
    if (event->type() == QEvent::Polish)
        guard([this] { followButtons(); });
    return GridPanel::event(event);
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    GridPanel::resizeEvent(event);
    fitPosition();
}

QSize Navigator::minimumSizeHint() const
{
    int buttons = 0;
    // isHidden() tells whether the bar itself was hidden, so the bars count even before the strip
    // is on screen, when isVisible() would be false. Bars of 180 and 60 with a spacing of 6 and
    // margins of 2 and 8 give 186 + 66 + 10 = 262.
    for (const QToolBar* bar : {m_bar, m_ownBar})
        if (bar && !bar->isHidden())
            buttons += bar->sizeHint().width() + row().spacing();
    const QMargins margins = row().contentsMargins();
    return {buttons + margins.left() + margins.right(), GridPanel::minimumSizeHint().height()};
}

void Navigator::fitPosition()
{
    // The position takes the spacing before the totals beside it as well.
    const int needed = minimumSizeHint().width() + m_position->sizeHint().width() + row().spacing();
    // Showing or hiding the position does not change `needed`, so the outcome cannot flip back and
    // forth. With 262 for the buttons, 90 for the text and 6 for the spacing, it shows from a
    // width of 358.
    const bool fits = needed <= width();
    m_position->setVisible(fits);
    // While the position is hidden, its text can still be read as the strip's tooltip.
    setToolTip(fits ? QString() : m_position->text());
}

void Navigator::contextMenuEvent(QContextMenuEvent* event)
{
    guard([&] {
        if (const MenuItems items = m_grid.handlers().spaceMenu ? m_grid.handlers().spaceMenu() : MenuItems();
            !items.empty()) {
            QMenu* menu = makeMenu(this, items);
            // popup() returns at once, so the menu must outlive this function and delete itself
            // when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(event->globalPos());
        }
    });
}

void Navigator::add(NavigatorButton group, const QString& name, const QString& caption, const QString& iconName,
                    ActionOptions options)
{
    // Wraps the caller's rule, which is moved into the new function before the member is
    // overwritten. A button shows only if its group is switched on in the options and its own
    // rule, if it has one, agrees.
    options.visible = [this, group, rule = std::move(options.visible)] {
        return m_grid.options().navigatorButtons.testFlag(group) && (!rule || rule());
    };
    m_bar->addAction(new Action(this, name, caption, iconName, std::move(options)));
}

void Navigator::addMoves()
{
    const auto hasPrevious = [this] { return m_grid.currentRow() > 0; };
    // Compares record ids, not row numbers: there is a next record unless the current one is the
    // last in the list. The check for an empty list must come first, as back() needs an element.
    const auto hasNext = [this] {
        const std::vector<RowId>& records = m_grid.model().records();
        return !records.empty() && records.back() != m_grid.current().id();
    };
    const auto by = [this](int rows) { return [this, rows] { m_grid.moveToRow(m_grid.currentRow() + rows); }; };
    QStringList icons{"first", "previous", "next", "last"};
    // Only the icons swap sides in a right-to-left layout. The captions and moves keep their
    // order, so "First record" then carries the "last" icon.
    if (isRightToLeft())
        std::ranges::reverse(icons);
    // Half the largest int leaves room to add the current row without overflow. The targets lie
    // far outside the grid, so the first and last moves rely on moveToRow() accepting such rows.
    constexpr int kFar = std::numeric_limits<int>::max() / 2;
    add(NavigatorButton::Moves, "acGridFirst", tr("First record"), icons[0],
        {.run = by(-kFar), .enabled = hasPrevious});
    add(NavigatorButton::Moves, "acGridPrior", tr("Prior record"), icons[1], {.run = by(-1), .enabled = hasPrevious});
    add(NavigatorButton::Moves, "acGridNext", tr("Next record"), icons[2], {.run = by(1), .enabled = hasNext});
    add(NavigatorButton::Moves, "acGridLast", tr("Last record"), icons[3], {.run = by(kFar), .enabled = hasNext});
}

void Navigator::addEditing()
{
    const auto allows = [this](GridOperation operation) {
        return [this, operation] { return m_grid.allows(operation); };
    };
    // Applying and discarding belong to new records as well as changed ones, so either permission
    // is enough to show both buttons.
    const auto changes = [this] {
        return m_grid.allows(GridOperation::Update) || m_grid.allows(GridOperation::Insert);
    };
    const auto editing = [this] { return isEditing(); };
    add(NavigatorButton::Insert, "acGridAppend", tr("Append record"), "add",
        {.run = [this] { m_grid.appendRecord(); }, .visible = allows(GridOperation::Insert)});
    add(NavigatorButton::Delete, "acGridDelete", tr("Delete record"), "remove",
        {.run = [this] { m_grid.removeSelectedRecords(); },
         .enabled = [this] { return m_grid.canRemoveRecords(); },
         .visible = allows(GridOperation::Delete)});
    add(NavigatorButton::Edit, "acGridEdit", tr("Edit record"), "edit",
        {.run =
             [this] {
                 m_grid.model().source()->edit();
                 m_grid.view().cellEditor().open();
             },
         .enabled = [this] { return m_grid.canEditCurrentRecord() && !isEditing(); },
         .visible = allows(GridOperation::Update)});
    add(NavigatorButton::Edit, "acGridPost", tr("Apply record changes"), "post",
        {.run = [this] { m_grid.post(); }, .enabled = editing, .visible = changes});
    add(NavigatorButton::Edit, "acGridCancel", tr("Discard record changes"), "cancel",
        {.run = [this] { m_grid.cancel(); }, .enabled = editing, .visible = changes});
}

bool Navigator::isEditing() const
{
    // The order matters: the data set is not asked while the model is closed.
    return m_grid.model().isOpen() && m_grid.dataSet()->isEditing();
}

QString Navigator::positionText() const
{
    const GridModel& model = m_grid.model();
    if (!model.isOpen())
        return {};
    const auto count = static_cast<int>(model.records().size());
    // A negative index means that the current row is not among the records, and then only their
    // number is given. Index 4 of 20 records reads "Record 5 of 20".
    const int index = model.recordIndexOf(m_grid.current().id());
    const QString text = index < 0 ? tr("Records: %L1").arg(count) : tr("Record %L1 of %L2").arg(index + 1).arg(count);
    return model.isFiltered() ? tr("%1 (filtered from %L2)").arg(text).arg(model.dataSet()->rowCount()) : text;
}

QString Navigator::selectionText() const
{
    const GridSelectionKind kind = m_grid.selection().kind();
    const GridBlock block = m_grid.selection().block();
    if (block.records.empty())
        return {};
    // Whole records are only counted, and so is a block that is too large: 50,000 records by 30
    // columns make 1,500,000 cells and read as a number of records. Exactly 1,000,000 cells are
    // still added up.
    if (kind == GridSelectionKind::Records || kind == GridSelectionKind::All ||
        block.records.size() * block.columns.size() > kMostCellsSummed)
        return tr("Selected: %L1").arg(block.records.size());

    Totals numbers;
    for (const GridColumn* column : block.columns) {
        if (!isNumeric(column->type()) || column->hasOwnText() || column->display() == GridColumn::Display::CheckBox)
            continue;
        for (RowId id : block.records)
            numbers.add(column->value(id));
    }
    // Without any number to add, the text falls back to the number of cells: 3 records by 2 text
    // columns give 6.
    if (numbers.count() == 0)
        return tr("Count: %L1").arg(block.records.size() * block.columns.size());
    const auto text = [&](Aggregate function, const QString& format = {}) {
        return formatValue(numbers.result(function), format);
    };
    return tr("Sum: %1    Count: %2    Average: %3    Min: %4    Max: %5")
        .arg(text(Aggregate::Sum), text(Aggregate::Count), text(Aggregate::Average, m_grid.options().averageFormat),
             text(Aggregate::Min), text(Aggregate::Max));
}

} // namespace quenley
