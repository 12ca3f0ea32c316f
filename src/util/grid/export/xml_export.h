#pragma once

#include "platform/grid/export/grid_table.h"

namespace quenley {

/// A grid as an XML document with a style sheet of its own, so that a browser shows it as a table.
/// UTF-8 with a byte order mark.
QByteArray ExportGridAsXML(const GridTable& table);

} // namespace quenley
