#pragma once

#include "platform/data/value.h"

namespace quenley {

class DataGrid;

// Each opens a grid's records in the desktop's spreadsheet program, from a temporary file, and tells the user when
// that fails.

/// As the grid shows them, with colours, totals and the titles' hints.
void ExportGridToExcel(DataGrid& grid);
/// The filters in force, and then the plain values as a table.
void ExportGridValuesToExcel(DataGrid& grid);
/// The filters in force and the plain values, as an OpenDocument spreadsheet.
void ExportGridToCalcSheet(DataGrid& grid);

/// The number format of a column of plain values.
QString ExcelNumberFormatOf(FieldType type, bool isMoney = false);

} // namespace quenley
