#pragma once

#include "platform/grid/export/delimited_text.h"
#include "platform/grid/export/grid_table.h"

namespace quenley {

/// A line of captions, a line for each record, and one for each footer row; each ends with CR LF.
QString delimitedText(const GridTable& table, const Delimiters& delimiters);

/// A whole page, with the bands of the titles, the groups and the styles of the cells.
QString htmlText(const GridTable& table);

} // namespace quenley
