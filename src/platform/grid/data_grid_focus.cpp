// The part of DataGrid that keeps the focus and the selection.

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/grid/model/record_order.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/guard.h"

#include <QApplication>
#include <QTimer>

namespace quenley {
namespace {

Value keyOfCurrent(const DataSet& dataSet)
{
    // Only the last name of the list counts: "order;line" gives "line". A closed data set, or one
    // without that field, gives an empty Value.
    const QString key = dataSet.source().key.fields.section(u';', -1);
    return dataSet.isOpen() && dataSet.hasField(key) ? dataSet[key] : Value();
}

} // namespace

Row DataGrid::current() const
{
    // A record the model does not list, for example one filtered out, is not current here although
    // the data set's cursor stands on it. Nor is there a current record while a group row has the
    // focus.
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

std::vector<RowId> DataGrid::arrangedRecords() const
{
    std::vector<RowId> records = dataSet()->rowIds();
    sortRecords(records, m_model->columns().orderKeys(), *dataSet());
    return records;
}

bool DataGrid::isRearranged() const
{
    return m_model->isFiltered() || !m_model->columns().sortKeys().empty() || !m_model->columns().groupKeys().empty();
}

GridColumn* DataGrid::currentColumn() const
{
    // A hidden current column is only stood in for, not replaced, so it is current again once
    // shown.
    if (m_currentColumn && m_currentColumn->isVisible())
        return m_currentColumn;
    return columns().visible().empty() ? nullptr : columns().visible().front();
}

void DataGrid::setCurrentColumn(GridColumn* column)
{
    if (!column || column == currentColumn())
        return;
    // Commit and post come before the change: if either throws, the current column stays.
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
    // Row 0 must take the focus, since the upward search below relies on it to end.
    if (last < 0 || !takesFocus(0))
        return;
    const bool downwards = row > currentRow();
    // Rows that take no focus are skipped in the direction of travel. If only rows 0 and 3 take
    // it, going from 0 to 1 lands on 3, and going from 3 to 2 lands on 0.
    for (row = std::clamp(row, 0, last); downwards && row < last && !takesFocus(row);)
        ++row;
    while (!takesFocus(row))
        --row;

    // Copied because leaveRecord() may post and so rebuild the rows that the reference looks into.
    const GridRow target = rows[row];
    const QString group = target.isRecord() ? QString() : m_model->group(target.group).path;
    if (row != currentRow()) {
        leaveRecord();
        dataSet()->moveTo(target.id);
    }
    m_cursor = dataSet()->currentId();
    // Must follow moveTo(), since cursorMoved() clears the focused group when the record changes.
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
    // Nothing is selected: the current cell is visited in place, without a batch, and posting is
    // left to others.
    if (m_selection->isEmpty())
        return visit({currentColumn()});

    DataSet& data = *dataSet();
    // Stores pending edits first, so a refusal ends the call before any record is visited.
    data.post();
    const RowId start = data.currentId();
    const DataSet::Batch batch(data);
    try {
        for (RowId id : block.records) {
            if (data.moveTo(id))
                visit(block.columns);
        }
        // Inside the try, because the last visited record may still be unposted, and a refusal
        // must cancel it before the cursor returns to start.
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
    // Calls made while the timer runs do not restart it, so a stream of changes cannot put the
    // settling off.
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
        // The record may still have no row, being inside something collapsed; then the row that
        // hides it gets the focus.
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
    // A modal window that holds this grid does not count as being in the way.
    return m_model->isOpen() && !dataSet()->isEditing() && !m_model->records().empty() && (!modal || modal == window());
}

/// The data set knows neither this grid's order nor its filters, so where it puts its cursor after opening or a
/// deletion need not be where the user expects it, nor even on display. Where the program put it, it stays.
std::optional<int> DataGrid::expectedRecordIndex() const
{
    const DataSet& data = *dataSet();
    const bool reloaded = data.generation() != m_focus.generation;
    // After a deletion, the data set's own step to a neighbour counts as one move. A second move
    // means the program chose a place, which is respected.
    if (!reloaded && m_focus.removed && m_focus.movesSince <= 1 && !m_model->isTree())
        return m_focus.recordIndex;
    // A refresh that no longer found the focused record put the cursor on its neighbour in the data set's order,
    // which this grid's sort, groups or filters may show anywhere, or hide: the record shown in its place takes it.
    if (reloaded && data.lostItsRowAtRefresh() && isRearranged() && !m_model->isTree() && m_focus.recordIndex >= 0)
        return m_focus.recordIndex;
    const bool hasOtherRows = reloaded ? m_focus.key.isNull() || m_focus.key != keyOfCurrent(data)
                                       : m_focus.id != kNoRow && !m_focus.removed && data.positionOf(m_focus.id) < 0;
    // A descending sort may show the data set's position 0 last; the cursor then goes to the first
    // shown record instead. It also goes there if its own record is not listed.
    if ((hasOtherRows && data.position() == 0 && m_ownSource) || m_model->recordIndexOf(data.currentId()) < 0)
        return 0;
    return {};
}

void DataGrid::moveToRecord(int index)
{
    // Clamped, so with four records index 4 gives the last one and -1 the first.
    if (const std::vector<RowId>& records = m_model->records(); !records.empty())
        dataSet()->moveTo(records[std::clamp(index, 0, static_cast<int>(records.size()) - 1)]);
}

void DataGrid::focusCollapsedParent()
{
    const int hidden = m_model->recordIndexOf(dataSet()->currentId());
    // Searched from the bottom for the nearest row at or before the hidden record: with expandable
    // rows at record indexes 0, 4 and 9, record 6 is found under 4.
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        const GridRow entry = m_model->rows()[row];
        const bool hides = entry.expandable && (!entry.isRecord() || m_model->isTree());
        if (hides && m_model->recordIndexOf(entry.id) <= hidden)
            return moveToRow(row);
    }
}

void DataGrid::announceCurrent()
{
    const Row row = current();
    const int generation = m_model->isOpen() ? dataSet()->generation() : -1;
    // The same id in a new generation counts as a move, because the rows were loaded anew.
    const bool moved = row.id() != m_focus.id || (row && generation != m_focus.generation);
    // Stored before the handler runs, so a handler that leads back here is not called again for
    // the same record. The members not listed, removed and movesSince, return to their defaults.
    m_focus = {row.id(), generation, m_model->recordIndexOf(row.id()), row ? keyOfCurrent(*dataSet()) : Value()};
    if (moved && handlers().currentChanged)
        handlers().currentChanged();
}

} // namespace quenley
