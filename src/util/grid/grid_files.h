#pragma once

#include <QStringList>

namespace quenley {

class DataGrid;

// The export and print commands of windows with a grid. They take all the records that pass the grid's filters.

/// Asks for a file and one of twelve formats.
void SaveGridToFile(DataGrid& grid);

/// Asks for a file and one of six formats, which then decides the file's extension.
void ExportGridToFile(DataGrid& grid);

/// With lines of text before and after the grid.
void PrintPreviewGrid(DataGrid& grid, const QStringList& heading = {}, const QStringList& footer = {});

/// A line for each column with a filter: the prefix, the caption and the filter.
QStringList GridFilterTexts(const DataGrid& grid, const QString& prefix = {});

/// The selected records, or else all, as a table of text with box-drawing borders.
QString GridAsTextTable(DataGrid& grid);

} // namespace quenley
