#pragma once

#include "platform/grid/export/grid_table.h"

class QIODevice;

namespace quenley {

struct XlsxOptions
{
    enum class Look {
        AsShown,  ///< banded titles with their hints as comments, groups, footer, colours and fonts
        DataOnly, ///< one row of captions, and the records
        Table,    ///< the same as a table named "ResultTable", with a row for totals
    };

    Look look = Look::AsShown;
    /// Texts above the titles, a list of cells for each row. The first row is bold.
    QList<QStringList> heading = {};
    /// A column's number format in the spreadsheet's own notation; by default the one it has in the grid.
    std::function<QString(const GridColumn&)> numberFormat = {};
    /// Told now and then how many lines are written.
    std::function<void(int)> progress = {};
};

/// Writes a workbook of one sheet. Numbers and dates stay numbers and dates. Throws Error for more than a sheet holds.
void writeXlsx(const GridTable& table, QIODevice& target, const XlsxOptions& options = {});

/// A pattern of formatValue() for that type, in a spreadsheet's notation.
QString spreadsheetFormat(FieldType type, const QString& pattern);

} // namespace quenley
