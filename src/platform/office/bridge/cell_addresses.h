/*
 * Converts between CellArea, which counts from 1, and the office's zero-based cell ranges.
 */
#pragma once

#include "platform/office/bridge/remote_object.h"
#include "platform/office/cell_area.h"

// The office counts rows and columns from 0.

namespace quenley {

inline RemoteObject cellsOf(const RemoteObject& sheet, const CellArea& area)
{
    // The office takes the column before the row.
    return sheet.object("getCellRangeByPosition",
                        {area.firstColumn - 1, area.firstRow - 1, area.lastColumn - 1, area.lastRow - 1});
}

inline CellArea areaOf(const QVariant& rangeAddress)
{
    // StartRow 4 becomes row 5; a missing key reads as 0 and so becomes 1.
    const QVariantMap address = rangeAddress.toMap();
    return {address["StartRow"].toInt() + 1, address["StartColumn"].toInt() + 1, address["EndRow"].toInt() + 1,
            address["EndColumn"].toInt() + 1};
}

} // namespace quenley
