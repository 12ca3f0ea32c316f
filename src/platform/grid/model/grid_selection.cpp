/*
 * Holds a selection as a kind plus the records and columns that the kind needs. The selecting
 * methods end in set(), which replaces the whole state and emits changed(). Selecting all stores
 * no lists, so it follows whatever the model shows at the time. Stored records may include some
 * that a filter now hides; block() drops those when it turns the selection into actual records and
 * columns.
 */
#include "platform/grid/model/grid_selection.h"

#include <algorithm>

namespace quenley {

using enum GridSelectionKind;

GridSelection::GridSelection(GridModel& model) : m_model(model)
{
    connect(&model, &GridModel::reloaded, this, &GridSelection::clear);
    // The list holds bare pointers, so a column must leave it before it is removed.
    connect(&model.columns(), &GridColumns::aboutToRemove, this,
            [this](const GridColumn* column) { std::erase(m_columns, column); });
    // Wider filters must not add records to a selection that the user made among fewer. Ticked records stay.
    connect(&model, &GridModel::filterChanged, this, [this] {
        if (m_kind != Records)
            clear();
    });
}

bool GridSelection::allows(GridSelectionKind kind) const
{
    const GridOptions& options = m_model.options();
    if (options.rowSelect && (kind == Rectangle || kind == Columns))
        return false;
    // Check boxes are enough to allow a selection without multiSelect, but the kind must be among
    // the allowed ones in either case.
    return (options.multiSelect || options.selectionCheckBoxes) && options.allowedSelections.testFlag(kind);
}

void GridSelection::set(GridSelectionKind kind, std::vector<RowId> records, GridColumns::List columns)
{
    // Clearing an empty selection changes nothing and sends no signal.
    if (kind == None && m_kind == None)
        return;
    m_kind = kind;
    m_records = std::move(records);
    // The vector keeps the order for block(), the set makes lookups quick. It is filled from
    // m_records, as `records` has been moved from.
    m_recordSet = {m_records.begin(), m_records.end()};
    m_columns = std::move(columns);
    emit changed();
}

bool GridSelection::coversAll() const
{
    if (m_kind == All)
        return true;
    // A tick may stay on a record that a filter hides, so the count alone does not tell.
    const std::vector<RowId>& shown = m_model.records();
    // An empty grid must be ruled out, since all_of is true for no records.
    return m_kind == Records && !shown.empty() && m_records.size() >= shown.size() &&
           std::ranges::all_of(shown, [this](RowId id) { return m_recordSet.contains(id); });
}

void GridSelection::clear()
{
    set(None, {}, {});
}

void GridSelection::selectAll()
{
    set(m_model.records().empty() ? None : All, {}, {});
}

void GridSelection::selectRecords(std::vector<RowId> records)
{
    const GridSelectionKind kind = records.empty() ? None : Records;
    set(kind, std::move(records), {});
}

void GridSelection::setRecordSelected(RowId id, bool selected)
{
    // Unticking one of five records while all are selected leaves an explicit list of four. A
    // rectangle or a column selection is dropped.
    std::vector<RowId> records = m_kind == All       ? m_model.records()
                                 : m_kind == Records ? m_records
                                                     : std::vector<RowId>();
    // Erased even when it is to be selected, so that it cannot occur twice.
    std::erase(records, id);
    if (selected)
        records.push_back(id);
    selectRecords(std::move(records));
}

std::vector<RowId> GridSelection::recordsBetween(RowId from, RowId to) const
{
    const auto [first, last] = std::minmax({m_model.rowOf(from), m_model.rowOf(to)});
    std::vector<RowId> records;
    // A record without a row gives a negative index, and the range shrinks to the other end: -1
    // and 4 yield row 4 alone. With both negative the loop does not run.
    for (int row = first < 0 ? last : first; row >= 0 && row <= last; ++row) {
        if (const GridRow& each = m_model.rows()[row]; each.isRecord())
            records.push_back(each.id);
    }
    return records;
}

void GridSelection::selectRange(RowId from, RowId to)
{
    selectRecords(recordsBetween(from, to));
}

void GridSelection::selectRectangle(RowId fromRecord, GridColumn* fromColumn, RowId toRecord, GridColumn* toColumn)
{
    const GridColumns& columns = m_model.columns();
    const auto [left, right] = std::minmax({columns.visibleIndexOf(fromColumn), columns.visibleIndexOf(toColumn)});
    std::vector<RowId> records = recordsBetween(fromRecord, toRecord);
    // `left` is negative as soon as either column is not visible.
    if (left < 0 || records.empty())
        return clear();
    const auto first = columns.visible().begin();
    set(Rectangle, std::move(records), {first + left, first + right + 1});
}

void GridSelection::selectColumns(GridColumns::List columns)
{
    const GridSelectionKind kind = columns.empty() ? None : Columns;
    set(kind, {}, std::move(columns));
}

bool GridSelection::containsRecord(RowId id) const
{
    return m_kind == All || (m_kind == Records && m_recordSet.contains(id));
}

bool GridSelection::containsColumn(const GridColumn* column) const
{
    return m_kind == All || (m_kind == Columns && std::ranges::count(m_columns, column) > 0);
}

bool GridSelection::contains(RowId id, const GridColumn* column) const
{
    // A rectangle needs both the record and the column to match; for the other kinds one is
    // enough.
    if (m_kind == Rectangle)
        return m_recordSet.contains(id) && std::ranges::count(m_columns, column) > 0;
    return containsRecord(id) || containsColumn(column);
}

GridBlock GridSelection::block() const
{
    if (m_kind == None)
        return {};
    GridBlock block{m_kind == All || m_kind == Columns ? m_model.records() : m_records,
                    m_kind == All || m_kind == Records ? m_model.columns().visible() : m_columns};
    std::erase_if(block.records, [this](RowId id) { return m_model.recordIndexOf(id) < 0; });
    std::erase_if(block.columns, std::not_fn(&GridColumn::isVisible));
    // The records may have been sorted anew since the rectangle was drawn. Records selected one by
    // one keep their own order.
    if (m_kind == Rectangle)
        std::ranges::sort(block.records, {}, [this](RowId id) { return m_model.recordIndexOf(id); });
    return block;
}

} // namespace quenley
