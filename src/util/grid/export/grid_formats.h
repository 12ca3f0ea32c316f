#pragma once

#include "platform/grid/export/grid_table.h"
#include "platform/grid/export/xlsx_writer.h"

namespace quenley {

enum class TGridFormat {
    TextTable,     ///< Fixed widths, UTF-16.
    TabDelimited,  ///< In the ANSI code page.
    UnicodeText,   ///< With tabs, UTF-16.
    Csv,           ///< With the locale's list separator and every value in quotes, UTF-8.
    TabText,       ///< UTF-8.
    SemicolonText, ///< Every value in quotes, UTF-8.
    Rtf,
    Html,
    Xls,
    XlsDataOnly,
    Xlsx,
    Xml,
    Interchange, ///< The binary file that readTableFile() reads.
};

/// The content of a file of that format. Throws Error for more rows or columns than the format holds.
QByteArray ExportGrid(const GridTable& table, TGridFormat format);

/// Shows its progress when the table is large.
QByteArray ExportGridAsXlsx(const GridTable& table, XlsxOptions options = {});

} // namespace quenley
