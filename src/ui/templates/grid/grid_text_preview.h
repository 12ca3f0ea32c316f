#pragma once

#include <QStringList>

namespace quenley {

class DataGrid;

/// Opens the selected records, or else all, as a table of text in the editor from which it can be printed or saved.
void PreviewGridInEditor(DataGrid& grid, const QString& caption, const QStringList& header = {},
                         const QStringList& footer = {});

} // namespace quenley
