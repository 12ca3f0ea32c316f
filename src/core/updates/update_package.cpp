/*
 * Unpacks an update package into memory, parses its index once, and answers later questions from
 * those two members, so the archive is not opened again after Load().
 */
#include "core/updates/update_package.h"

#include "platform/archive/archive.h"

#include <QFileInfo>

namespace quenley {
namespace {

// Paths in the index and names in the archive are compared without regard to slashes or case:
// "SQL\A.xml" and "sql/a.xml" share one key, and of two such files the later one replaces the
// earlier.
QString FileKey(QString path)
{
    return path.replace('\\', '/').toLower();
}

} // namespace

std::optional<TUpdatePackage> TUpdatePackage::Load(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return std::nullopt;

    TUpdatePackage package;
    for (const ArchiveFile& file : ArchiveReader(fileName).readAll())
        package.FFiles.insert(FileKey(file.name), file.content);
    const xml::Element index = package.Document("database.xml");
    if (!index)
        return std::nullopt;
    package.FIndex = TDatabaseUpdates::FromXML(index);
    return package;
}

QString TUpdatePackage::ProductModule() const
{
    // The order decides: a package with ranges for both products counts as one for kProductModule.
    for (const QString& module : {kProductModule, kSiblingModule}) {
        if (FIndex.DatabaseModuleVersions.contains(module))
            return module;
    }
    return {};
}

bool TUpdatePackage::CanUpdate(const QString& module, const QString& version) const
{
    return FIndex.DatabaseModuleVersions.SupportsVersion(module, version);
}

xml::Element TUpdatePackage::Document(const QString& path) const
{
    const auto file = FFiles.find(FileKey(path));
    return file == FFiles.end() ? xml::Element() : xml::Document::fromBytes(*file, {.name = path}).root();
}

} // namespace quenley
