#pragma once

#include <QString>

namespace quenley {

/// Raises WriteError::diskFull when an XML part of the zipped package at `path` ends short: its root element is not
/// closed. A library that writes a package's parts through unchecked stdio, such as the workbook writer, cuts them
/// short on a full disk and reports success; the package then opens as an empty or broken file.
void checkZippedXmlWhole(const QString& path);

} // namespace quenley
