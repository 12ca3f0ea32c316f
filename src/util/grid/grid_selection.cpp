/*
 * Reads and edits a data grid through its selection and columns. Functions that collect values ask
 * the grid for its selected rows and pick one field by index, while those that act on cells hand
 * the work to the grid's own selection methods. The key list for deletion builds on the value list
 * and then asks the user. The last two functions work on the columns instead, one searching by
 * field name and one rewriting footers.
 */
#include "util/grid/grid_selection.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"

namespace quenley {

QList<Value> GetListOfSelectedRecords(const DataGrid& grid, const QString& field)
{
    QList<Value> values;
    // A grid without a data set and an unknown field both end as index -1, so the list stays
    // empty.
    if (const int index = grid.dataSet() ? grid.dataSet()->fieldIndex(field) : -1; index >= 0) {
        for (const Row& row : grid.selectedRows())
            values << row[index];
    }
    return values;
}

QList<qint64> GetListOfSelectedRecordsInt64(const DataGrid& grid, const QString& field)
{
    QList<qint64> keys;
    for (const Value& value : GetListOfSelectedRecords(grid, field))
        keys << value.toInt64();
    return keys;
}

std::vector<qint64> ConfirmedKeysToDelete(const DataGrid& grid, const QString& field, const QString& one,
                                          const QString& several)
{
    std::vector<qint64> keys;
    // Works on the values and not on the Int64 list, where a null key would already have become 0
    // and could not be told from a real one.
    for (const Value& key : GetListOfSelectedRecords(grid, field))
        if (!key.isNull())
            keys.push_back(key.toInt64());
    // Falls back to the record in focus when the selection gave no key. Here a key must also be
    // above zero, so a record whose key is 0 yields nothing.
    if (const DataSet* rows = grid.dataSet(); keys.empty() && rows && rows->isOpen() && !rows->isEmpty()) {
        if (const Value key = (*rows)[field]; !key.isNull() && key.toInt64() > 0)
            keys.push_back(key.toInt64());
    }
    // With no keys the test stops before the question, so the user is not asked. One key shows the
    // first text as it is; three keys put 3 into the second.
    if (keys.empty() || !confirm(keys.size() > 1 ? several.arg(keys.size()) : one))
        return {};
    return keys;
}

void ForEachSelectedRecord(DataGrid& grid, const std::function<void(const GridColumn&)>& action)
{
    if (!grid.dataSet() || grid.dataSet()->isReadOnly())
        return;
    grid.visitSelection([&](const GridColumns::List& columns) {
        try {
            for (const GridColumn* column : columns)
                action(*column);
        } catch (const Error&) {
            // With cells selected, the error goes on to the caller.
            if (!grid.selection().isEmpty())
                throw;
        }
    });
}

void SetSelectionValue(DataGrid& grid, const Value& value)
{
    grid.setSelectionValue(value);
}

GridColumn* ColumnByFieldName(const DataGrid& grid, const QString& fieldName)
{
    const GridColumns::List& columns = grid.columns().all();
    const auto found = std::ranges::find_if(columns, [&](const GridColumn* column) {
        return column->spec().fieldName.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
    return found == columns.end() ? nullptr : *found;
}

void SetFooterSummaryFormat(DataGrid& grid, const QString& format, const QList<FieldType>& types)
{
    const DataSet* dataSet = grid.dataSet();
    if (!dataSet)
        return;
    for (GridColumn* column : grid.columns().all()) {
        for (int row = 0; row < std::ssize(column->spec().footers); ++row) {
            GridTotal total = column->spec().footers[row];
            // A total that names no field but has a function is taken over the column's own field.
            const QString field = total.field.isEmpty() && total.function ? column->spec().fieldName : total.field;
            if (total.function != Aggregate::Count && dataSet->hasField(field) &&
                types.contains(dataSet->field(field).type())) {
                // The total is a copy, so the new format takes effect only when it is handed back
                // to the column under the same index.
                total.format = format;
                column->footer(std::move(total), row);
            }
        }
    }
}

} // namespace quenley
