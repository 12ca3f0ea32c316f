/*
 * Puts the grid together from its model, selection, view and panels, and passes most calls on to
 * them. Changes in the model or the selection are not handled on the spot: they schedule a settle,
 * which a timer runs later, with flags telling it what happened. The data set is reached through
 * the model, so replacing the source means letting go of the old one before the model switches.
 * Option changes go to the model first, and the panels are then arranged from what it holds.
 */
#include "platform/grid/data_grid.h"

#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/panels/group_panel.h"
#include "platform/grid/panels/navigator.h"
#include "platform/grid/panels/search_bar.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/error.h"
#include "platform/system/internal_error.h"
#include "platform/widgets/theme/theme.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quenley {
namespace {

// One provider serves all grids; being a local static, it exists from the first call on.
std::function<QMenu*(DataGrid&)>& cornerMenuProvider()
{
    static std::function<QMenu*(DataGrid&)> provider;
    return provider;
}

} // namespace

// The members are made in the order of their declaration: the selection needs the model, and the
// view and panels receive a grid that is still under construction.
DataGrid::DataGrid(const QString& name, QWidget* parent)
    : QFrame(parent),
      m_model(std::make_unique<GridModel>()),
      m_selection(std::make_unique<GridSelection>(*m_model)),
      m_view(new GridView(*this)),
      m_searchBar(new SearchBar(*this)),
      m_groupPanel(new GroupPanel(*this)),
      m_settleTimer(new QTimer(this))
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusProxy(m_view);
    auto* layout = new QVBoxLayout(this);
    // Leaves one pixel on each side for the border that event() draws.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_view, 1);
    arrangePanels();

    m_settleTimer->setSingleShot(true);
    connect(m_settleTimer, &QTimer::timeout, this, [this] { m_view->quietly([this] { settle(); }); });
    connect(m_selection.get(), &GridSelection::changed, this, &DataGrid::scheduleSettle);
    // Leaves a flag for the next settle but schedules none itself.
    connect(m_model.get(), &GridModel::filterChanged, this, [this] { m_cursorMoved = true; });
    connect(m_model.get(), &GridModel::changed, this, [this] {
        m_rowsChanged = true;
        scheduleSettle();
    });
    // Lets go of the pointer while the column still exists, so that it cannot dangle.
    connect(&columns(), &GridColumns::aboutToRemove, this, [this](const GridColumn* column) {
        if (m_currentColumn == column)
            m_currentColumn = nullptr;
    });
}

DataGrid::~DataGrid()
{
    // The parts refer to the model, which goes before Qt deletes the children.
    m_view->cellEditor().discard();
    // A child deleted here also leaves its parent's list, so Qt does not delete it twice. The
    // navigator may never have been made, and deleting null does nothing.
    delete m_navigator;
    delete m_groupPanel;
    delete m_searchBar;
    delete m_view;
}

// The new source waits in a local variable because setSource resets m_ownSource; stored there any
// earlier, it would be destroyed at once.
void DataGrid::setDataSet(DataSet* dataSet)
{
    std::unique_ptr<GridSource> source = dataSet ? std::make_unique<GridSource>(*dataSet) : nullptr;
    setSource(source.get());
    m_ownSource = std::move(source);
}

void DataGrid::setSource(GridSource* source)
{
    m_view->cellEditor().discard();
    // dataSet() still gives the old data set here. After the model has switched, its connections
    // to this grid could no longer be found and cut.
    if (DataSet* previous = dataSet())
        previous->disconnect(this);
    m_focus = {};
    m_model->setSource(source);
    // The old source may go only now that the model has left it.
    m_ownSource.reset();
    if (!source)
        return;
    connect(dataSet(), &DataSet::currentChanged, this, &DataGrid::cursorMoved);
    // Once set, the mark stays, whatever other rows are removed afterwards.
    connect(dataSet(), &DataSet::rowRemoved, this, [this](int, RowId id) { m_focus.removed |= id == m_focus.id; });
}

DataSet* DataGrid::dataSet() const
{
    return m_model->dataSet();
}

GridColumns& DataGrid::columns()
{
    return m_model->columns();
}

const GridColumns& DataGrid::columns() const
{
    return m_model->columns();
}

GridColumn& DataGrid::column(const QString& name)
{
    if (GridColumn* found = columns().find(name))
        return *found;
    throw InternalError(tr("The grid \"%1\" has no column \"%2\".").arg(objectName(), name));
}

void DataGrid::setColumns(std::vector<GridColumn> list)
{
    columns().clear();
    for (GridColumn& column : list)
        columns().add(std::move(column));
}

const GridOptions& DataGrid::options() const
{
    return m_model->options();
}

void DataGrid::setOptions(const GridOptions& options)
{
    m_model->setOptions(options);
    arrangePanels();
}

// Switching read-only off allows all operations; a narrower set from before is not restored.
void DataGrid::setReadOnly(bool readOnly)
{
    setOption(&GridOptions::operations, readOnly ? GridOperations() : GridOperation::All);
}

GridHandlers& DataGrid::handlers()
{
    return m_model->handlers();
}

// Made on first demand and added below the rows, so a grid that never needs a navigator has none.
Navigator& DataGrid::navigator()
{
    if (!m_navigator) {
        m_navigator = new Navigator(*this);
        layout()->addWidget(m_navigator);
    }
    return *m_navigator;
}

void DataGrid::setNavigatorItems(const MenuItems& items)
{
    navigator().setOwnItems(items);
    // The call above makes the navigator even where the options leave it out; this hides it again
    // in that case.
    arrangePanels();
}

void DataGrid::arrangePanels()
{
    m_searchBar->follow();
    m_groupPanel->setVisible(options().groupPanel);
    if (options().navigator || m_navigator)
        navigator().setVisible(options().navigator);
}

void DataGrid::refilter()
{
    m_model->invalidate();
}

QString DataGrid::searchText() const
{
    return m_model->searchText();
}

void DataGrid::setSearchText(const QString& text)
{
    m_model->setSearchText(text);
    m_searchBar->follow();
}

QWidget& DataGrid::releaseSearchPanel()
{
    m_searchBar->standAlone();
    return *m_searchBar;
}

void DataGrid::showSearchPanel()
{
    m_searchBar->open();
}

void DataGrid::expandAll()
{
    m_model->setAllExpanded(true);
}

// Does nothing where the options rule out collapsing, whereas expandAll does not ask them.
void DataGrid::collapseAll()
{
    if (options().collapsible)
        m_model->setAllExpanded(false);
}

bool DataGrid::isExpanded(const Row& node) const
{
    return node && m_model->isExpanded(node.id());
}

// Goes straight to the model: unlike setRowExpanded it neither commits the editor nor calls the
// expansionChanged handler.
void DataGrid::setExpanded(const Row& node, bool expanded)
{
    m_model->setExpanded(node.id(), expanded);
}

void DataGrid::setRowExpanded(int row, bool expanded)
{
    // The row must be one on display, as the index is not checked. The copy outlives the change of
    // rows below.
    const GridRow target = m_model->rows()[row];
    // The collapsible option binds records only; group rows open and close regardless of it.
    if (!target.expandable || target.expanded == expanded || (target.isRecord() && !options().collapsible))
        return;
    commitEditor();
    m_model->setRowExpanded(row, expanded);
    // Collapsing can hide the current record, and the focus then goes to the row that was
    // collapsed.
    if (currentRow() < 0)
        moveToRow(row);
    // An opened panel comes into sight with its record.
    if (expanded && target.isRecord() && !m_model->isTree())
        m_view->scrollTo(m_model->rowOf(target.id), -1);
    if (target.isRecord() && handlers().expansionChanged)
        handlers().expansionChanged(dataSet()->row(target.id), expanded);
}

void DataGrid::setDetail(GridDetail detail)
{
    m_model->setDetail(std::move(detail));
}

bool DataGrid::hasDetail(const Row& record) const
{
    return record && m_model->hasDetail(record.id());
}

bool DataGrid::isDetailShown(const Row& record) const
{
    return record && m_model->isDetailShown(record.id());
}

void DataGrid::showDetail(const Row& record, bool shown)
{
    if (!record || shown == isDetailShown(record) || !hasDetail(record))
        return;
    // A record on display takes the user's way, with its commit, scrolling and handler. One that
    // is hidden has no row, so only the model's state changes.
    if (const int row = m_model->rowOf(record.id()); row >= 0)
        return setRowExpanded(row, shown);
    m_model->setDetailShown(record.id(), shown);
}

QWidget* DataGrid::detailPanel(const Row& record)
{
    return record && isDetailShown(record) ? m_view->detailPanel(record.id()) : nullptr;
}

DataGrid::Loading::Loading(DataGrid& grid, const QString& text) : m_grid(&grid)
{
    grid.view().changeHighlights().notice = text.isEmpty() ? tr("Loading...") : text;
    // Paints at once, since the event loop may not run again until the caller's work is done.
    grid.view().viewport()->repaint();
}

DataGrid::Loading::~Loading()
{
    // The grid may be gone before the notice; the QPointer is then null.
    if (m_grid)
        m_grid->view().changeHighlights().notice.clear();
}

void DataGrid::setCornerMenu(std::function<QMenu*(DataGrid&)> provider)
{
    cornerMenuProvider() = std::move(provider);
}

QMenu* DataGrid::makeCornerMenu()
{
    return cornerMenuProvider() ? cornerMenuProvider()(*this) : nullptr;
}

QSize DataGrid::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 60, fontMetrics().height() * 12};
}

/// The least room holds the titles, one record and what stands below the rows; a record of more lines than one, as
/// the options ask, adds their spacing.
QSize DataGrid::minimumSizeHint() const
{
    QSize least = QFrame::minimumSizeHint();
    // The base hint already holds one line, so leastLines of 3 adds two line spacings.
    if (options().leastLines > 1)
        least.rheight() += (options().leastLines - 1) * fontMetrics().lineSpacing();
    return least;
}

bool DataGrid::event(QEvent* event)
{
    // Showing schedules a settle and still reaches QFrame, while painting ends here, so QFrame
    // draws no frame of its own.
    if (event->type() == QEvent::Show) {
        scheduleSettle();
    } else if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.setPen(mixColors(themeColor(Tone::Line), themeColor(Tone::Border), 0.6));
        // drawRect with a one-pixel pen covers one pixel more than the width it is given: for a
        // grid 100 wide, 99 puts the right line on the last column of pixels.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return true;
    }
    return QFrame::event(event);
}

} // namespace quenley
