#pragma once

#include <QString>

#include <optional>

namespace quenley {

/// A rectangle of cells. Rows and columns count from 1, as a spreadsheet shows them, and both ends belong to it.
struct CellArea
{
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = firstRow;
    int lastColumn = firstColumn;

    /// From "B2" or "$B$2:$D$9".
    static std::optional<CellArea> parse(const QString& address);
    QString address(bool absolute = false) const;

    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }

    bool operator==(const CellArea&) const = default;
};

} // namespace quenley
