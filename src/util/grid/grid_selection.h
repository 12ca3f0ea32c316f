#pragma once

#include "platform/data/value.h"

#include <QList>

#include <functional>
#include <vector>

namespace quenley {

class DataGrid;
class GridColumn;

/// A field's values for the selected records, in the order they were selected; without a selection, for the record
/// in focus. Empty when there is none, or no such field. The field needs no column, and the cursor does not move.
QList<Value> GetListOfSelectedRecords(const DataGrid& grid, const QString& field);
/// The same for a key; null gives 0.
QList<qint64> GetListOfSelectedRecordsInt64(const DataGrid& grid, const QString& field);

/// The keys of the selected records, or else that of the record in focus, leaving out records without one; empty
/// unless the user confirms deleting them: with `one` for one, with `several` and their number for %1 for more.
std::vector<qint64> ConfirmedKeysToDelete(const DataGrid& grid, const QString& field, const QString& one,
                                          const QString& several);

/// Runs the action for every selected cell, or else the current one, with the data set on the cell's record, and then
/// returns to the record that was current. Does nothing for a data set that is read-only. Without a selection, the
/// action's error is dropped.
void ForEachSelectedRecord(DataGrid& grid, const std::function<void(const GridColumn&)>& action);

/// Writes the value into every selected cell that takes it. A record that refuses it is left as it was.
void SetSelectionValue(DataGrid& grid, const Value& value);

/// The first column of that field, in any letter case; null when there is none.
GridColumn* ColumnByFieldName(const DataGrid& grid, const QString& fieldName);

/// Gives a format to the footers that show a total or the value of a field of one of the types, but not to counts.
void SetFooterSummaryFormat(DataGrid& grid, const QString& format, const QList<FieldType>& types);

} // namespace quenley
