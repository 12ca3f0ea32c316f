#pragma once

#include "platform/sheet/sheet_reader.h"

namespace quenley::sheet {

std::unique_ptr<Reader> openXlsx(const QString& path);
std::unique_ptr<Reader> openOds(const QString& path);
std::unique_ptr<Reader> openXls(const QString& path);

/// Keeps a cell in its column, adding empty ones before it.
inline void putCell(std::vector<Cell>& cells, int column, Cell cell)
{
    if (column < 1)
        return;
    if (int(cells.size()) < column)
        cells.resize(column);
    cells[column - 1] = std::move(cell);
}

} // namespace quenley::sheet
