/*
 * Fixes the entry names and kinds of a package in one place, so that export and import agree on
 * them.
 */
#pragma once

#include <QString>

namespace quenley::package_format {

inline constexpr char kManifest[] = "manifest.xml";
inline constexpr char kVersion[] = "1.0";

// The manifest's FileType.
inline constexpr char kMethod[] = "Method";
inline constexpr char kStep[] = "Step";
inline constexpr char kItem[] = "Document";

// Named by the exporter's ID: item 42 is in 42.xml.
inline QString DocumentEntry(qint64 itemID)
{
    return QString::number(itemID) + ".xml";
}

inline QString DataEntry(qint64 itemID)
{
    return QString::number(itemID) + ".dat";
}

} // namespace quenley::package_format
