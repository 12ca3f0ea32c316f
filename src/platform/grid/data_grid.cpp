#include "platform/grid/data_grid.h"

#include "platform/grid/input/cell_editor.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/panels/group_panel.h"
#include "platform/grid/panels/navigator.h"
#include "platform/grid/panels/search_bar.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/error.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/theme/theme.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace quenley {
namespace {

std::function<QMenu*(DataGrid&)>& cornerMenuProvider()
{
    static std::function<QMenu*(DataGrid&)> provider;
    return provider;
}

Value keyOfCurrent(const DataSet& dataSet)
{
    const QString key = dataSet.source().key.fields.section(u';', -1);
    return dataSet.isOpen() && dataSet.hasField(key) ? dataSet[key] : Value();
}

} // namespace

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
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_searchBar);
    layout->addWidget(m_groupPanel);
    layout->addWidget(m_view, 1);
    arrangePanels();

    m_settleTimer->setSingleShot(true);
    connect(m_settleTimer, &QTimer::timeout, this, [this] { m_view->quietly([this] { settle(); }); });
    connect(m_selection.get(), &GridSelection::changed, this, &DataGrid::scheduleSettle);
    connect(m_model.get(), &GridModel::filterChanged, this, [this] { m_cursorMoved = true; });
    connect(m_model.get(), &GridModel::changed, this, [this] {
        m_rowsChanged = true;
        scheduleSettle();
    });
    connect(&columns(), &GridColumns::aboutToRemove, this, [this](const GridColumn* column) {
        if (m_currentColumn == column)
            m_currentColumn = nullptr;
    });
}

DataGrid::~DataGrid()
{
    // The parts refer to the model, which goes before Qt deletes the children.
    m_view->cellEditor().discard();
    delete m_navigator;
    delete m_groupPanel;
    delete m_searchBar;
    delete m_view;
}

void DataGrid::setDataSet(DataSet* dataSet)
{
    std::unique_ptr<GridSource> source = dataSet ? std::make_unique<GridSource>(*dataSet) : nullptr;
    setSource(source.get());
    m_ownSource = std::move(source);
}

void DataGrid::setSource(GridSource* source)
{
    m_view->cellEditor().discard();
    if (DataSet* previous = dataSet())
        previous->disconnect(this);
    m_focus = {};
    m_model->setSource(source);
    m_ownSource.reset();
    if (!source)
        return;
    connect(dataSet(), &DataSet::currentChanged, this, &DataGrid::cursorMoved);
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
    throw Error(tr("The grid \"%1\" has no column \"%2\".").arg(objectName(), name));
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

void DataGrid::setReadOnly(bool readOnly)
{
    setOption(&GridOptions::operations, readOnly ? GridOperations() : GridOperation::All);
}

GridHandlers& DataGrid::handlers()
{
    return m_model->handlers();
}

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

void DataGrid::showSearchPanel()
{
    m_searchBar->open();
}

void DataGrid::expandAll()
{
    m_model->setAllExpanded(true);
}

void DataGrid::collapseAll()
{
    m_model->setAllExpanded(false);
}

bool DataGrid::isExpanded(const Row& node) const
{
    return node && m_model->isExpanded(node.id());
}

void DataGrid::setExpanded(const Row& node, bool expanded)
{
    m_model->setExpanded(node.id(), expanded);
}

void DataGrid::setRowExpanded(int row, bool expanded)
{
    const GridRow target = m_model->rows()[row];
    if (!target.expandable || target.expanded == expanded)
        return;
    commitEditor();
    m_model->setRowExpanded(row, expanded);
    if (currentRow() < 0)
        moveToRow(row);
    if (target.isRecord() && handlers().expansionChanged)
        handlers().expansionChanged(dataSet()->row(target.id), expanded);
}

DataGrid::Loading::Loading(DataGrid& grid, const QString& text) : m_grid(&grid)
{
    grid.view().changeHighlights().notice = text.isEmpty() ? tr("Loading...") : text;
    grid.view().viewport()->repaint();
}

DataGrid::Loading::~Loading()
{
    if (m_grid)
        m_grid->view().changeHighlights().notice.clear();
}

Row DataGrid::current() const
{
    if (!m_model->isOpen() || m_model->recordIndexOf(dataSet()->currentId()) < 0)
        return {};
    return m_focusedGroup.isEmpty() || m_model->rowOfGroup(m_focusedGroup) < 0 ? dataSet()->current() : Row();
}

std::vector<Row> DataGrid::shownRows() const
{
    std::vector<Row> rows;
    for (RowId id : m_model->records())
        rows.push_back(dataSet()->row(id));
    return rows;
}

GridColumn* DataGrid::currentColumn() const
{
    if (m_currentColumn && m_currentColumn->isVisible())
        return m_currentColumn;
    return columns().visible().empty() ? nullptr : columns().visible().front();
}

void DataGrid::setCurrentColumn(GridColumn* column)
{
    if (!column || column == currentColumn())
        return;
    commitEditor();
    if (options().postOnNextColumn)
        post();
    m_currentColumn = column;
    m_view->scrollTo(-1, options().rowSelect ? -1 : columns().visibleIndexOf(column));
    m_view->viewport()->update();
    scheduleSettle();
    if (handlers().columnChanged)
        handlers().columnChanged();
}

int DataGrid::currentRow() const
{
    if (!m_model->isOpen())
        return -1;
    const int groupRow = m_focusedGroup.isEmpty() ? -1 : m_model->rowOfGroup(m_focusedGroup);
    return groupRow >= 0 ? groupRow : m_model->rowOf(dataSet()->currentId());
}

void DataGrid::moveToRow(int row)
{
    const std::vector<GridRow>& rows = m_model->rows();
    const auto takesFocus = [&](int index) {
        return rows[index].isRecord() || rows[index].kind == GridRow::Kind::Group;
    };
    const int last = static_cast<int>(rows.size()) - 1;
    if (last < 0 || !takesFocus(0))
        return;
    const bool downwards = row > currentRow();
    for (row = std::clamp(row, 0, last); downwards && row < last && !takesFocus(row);)
        ++row;
    while (!takesFocus(row))
        --row;

    const GridRow target = rows[row];
    const QString group = target.isRecord() ? QString() : m_model->group(target.group).path;
    if (row != currentRow()) {
        leaveRecord();
        dataSet()->moveTo(target.id);
    }
    m_cursor = dataSet()->currentId();
    m_focusedGroup = group;
    m_cursorMoved = false;
    m_view->scrollTo(currentRow(), -1);
    m_view->viewport()->update();
    scheduleSettle();
    announceCurrent();
}

std::vector<Row> DataGrid::selectedRows() const
{
    std::vector<Row> rows;
    if (m_selection->kind() != GridSelectionKind::Columns) {
        for (RowId id : m_selection->block().records)
            rows.push_back(dataSet()->row(id));
    }
    if (rows.empty() && current())
        rows.push_back(current());
    return rows;
}

void DataGrid::selectRows(const std::vector<Row>& rows)
{
    std::vector<RowId> ids;
    std::ranges::transform(rows, std::back_inserter(ids), &Row::id);
    m_selection->selectRecords(std::move(ids));
}

GridBlock DataGrid::selectedBlock() const
{
    if (!m_selection->isEmpty())
        return m_selection->block();
    if (!current() || !currentColumn())
        return {};
    return {{current().id()}, options().rowSelect ? columns().visible() : GridColumns::List{currentColumn()}};
}

void DataGrid::visitSelection(const std::function<void(const GridColumns::List&)>& visit)
{
    commitEditor();
    const GridBlock block = selectedBlock();
    if (block.records.empty())
        return;
    if (m_selection->isEmpty())
        return visit({currentColumn()});

    DataSet& data = *dataSet();
    data.post();
    const RowId start = data.currentId();
    const DataSet::Batch batch(data);
    try {
        for (RowId id : block.records) {
            if (data.moveTo(id))
                visit(block.columns);
        }
        data.post();
    } catch (...) {
        data.cancel();
        data.moveTo(start);
        throw;
    }
    data.moveTo(start);
}

void DataGrid::cursorMoved()
{
    if (std::exchange(m_cursor, dataSet()->currentId()) != m_cursor) {
        m_focusedGroup.clear();
        m_cursorMoved = true;
        ++m_focus.movesSince;
    }
    m_view->viewport()->update();
    scheduleSettle();
}

void DataGrid::scheduleSettle()
{
    if (!m_settleTimer->isActive())
        m_settleTimer->start();
}

/// Catches up with whatever the program did to the data set, once it is done doing it.
void DataGrid::settle()
{
    if (isVisible()) {
        const bool mayMove = std::exchange(m_rowsChanged, false) && mayMoveCursor();
        const std::optional<int> expected = mayMove ? expectedRecordIndex() : std::nullopt;
        if (expected)
            moveToRecord(*expected);
        else if (m_cursorMoved && m_model->isOpen())
            m_model->reveal(dataSet()->currentId());
        if (mayMove && currentRow() < 0)
            focusCollapsedParent();
        if (std::exchange(m_cursorMoved, false))
            m_view->scrollTo(currentRow(), -1);
        m_view->arrange();
        emit stateChanged();
    }
    if (isVisible() || handlers().currentChanged)
        guard([this] { announceCurrent(); });
}

/// Not under the feet of an edit, nor of a dialog that may be working on the current record.
bool DataGrid::mayMoveCursor() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return m_model->isOpen() && !dataSet()->isEditing() && !m_model->records().empty() && (!modal || modal == window());
}

/// The data set knows neither this grid's order nor its filters, so where it puts its cursor after opening or a
/// deletion need not be where the user expects it, nor even on display. Where the program put it, it stays.
std::optional<int> DataGrid::expectedRecordIndex() const
{
    const DataSet& data = *dataSet();
    const bool reloaded = data.generation() != m_focus.generation;
    if (!reloaded && m_focus.removed && m_focus.movesSince <= 1 && !m_model->isTree())
        return m_focus.recordIndex;
    const bool hasOtherRows = reloaded ? m_focus.key.isNull() || m_focus.key != keyOfCurrent(data)
                                       : m_focus.id != kNoRow && !m_focus.removed && data.positionOf(m_focus.id) < 0;
    if ((hasOtherRows && data.position() == 0 && m_ownSource) || m_model->recordIndexOf(data.currentId()) < 0)
        return 0;
    return {};
}

void DataGrid::moveToRecord(int index)
{
    if (const std::vector<RowId>& records = m_model->records(); !records.empty())
        dataSet()->moveTo(records[std::clamp(index, 0, static_cast<int>(records.size()) - 1)]);
}

void DataGrid::focusCollapsedParent()
{
    const int hidden = m_model->recordIndexOf(dataSet()->currentId());
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        if (const GridRow entry = m_model->rows()[row]; entry.expandable && m_model->recordIndexOf(entry.id) <= hidden)
            return moveToRow(row);
    }
}

void DataGrid::announceCurrent()
{
    const Row row = current();
    const int generation = m_model->isOpen() ? dataSet()->generation() : -1;
    const bool moved = row.id() != m_focus.id || (row && generation != m_focus.generation);
    m_focus = {row.id(), generation, m_model->recordIndexOf(row.id()), row ? keyOfCurrent(*dataSet()) : Value()};
    if (moved && handlers().currentChanged)
        handlers().currentChanged();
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

bool DataGrid::event(QEvent* event)
{
    if (event->type() == QEvent::Show) {
        scheduleSettle();
    } else if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.setPen(mixColors(themeColor(Tone::Line), themeColor(Tone::Border), 0.6));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return true;
    }
    return QFrame::event(event);
}

} // namespace quenley
