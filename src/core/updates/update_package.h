#pragma once

#include "core/updates/update_documents.h"

#include <QHash>

namespace quenley {

/// The modules whose versions a database records: the product, its sibling product and the framework.
inline const QString kProductModule = "Quenley";
inline const QString kSiblingModule = "Brisken";
inline const QString kFrameworkModule = "Vel";

/// A database update package, unpacked in memory.
class TUpdatePackage
{
public:
    /// Nothing when there is no such file, or no index in it.
    static std::optional<TUpdatePackage> Load(const QString& fileName);

    const TDatabaseUpdates& Index() const { return FIndex; }
    /// The product that the package has a range for; empty when it has none.
    QString ProductModule() const;
    bool CanUpdate(const QString& module, const QString& version) const;

    /// The root of the document at a path as the index writes it; null when the package lacks it.
    xml::Element Document(const QString& path) const;

private:
    QHash<QString, QByteArray> FFiles;
    TDatabaseUpdates FIndex;
};

} // namespace quenley
