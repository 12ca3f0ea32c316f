#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "util/databases/database_list.h"
#include "util/procs/file_procs.h"

#include <QFile>
#include <QFileInfo>

namespace quenley {

namespace {

TXMLOfflineDataList ListInPackage(const QString& packageFile)
{
    ArchiveReader package(packageFile);
    if (!package.find(kOfflineListFile))
        return NewOfflineDataList();
    return OfflineDataListOf(xml::Document::fromBytes(package.read(), {.name = kOfflineListFile}));
}

bool CanNameFolder(const QString& name)
{
    return safeFileName(name) == name;
}

} // namespace

QString TDatabaseItem::BaseOfflineFolder() const
{
    if (!FList || DatabaseID.isEmpty())
        return {};
    if (!CanNameFolder(DatabaseID))
        throw Error(tr("The database ID \"%1\" has characters that are not allowed in a path.").arg(DatabaseID));
    return IncludeTrailingDelimiter(FList->BaseOfflineFolder) + DatabaseID + u'/';
}

QString TDatabaseItem::OfflineCopyFolder(qint64 id) const
{
    const QString base = BaseOfflineFolder();
    if (base.isEmpty())
        throw Error(tr("A database needs a database ID to have offline copies."));
    return base + QString::number(id);
}

bool TDatabaseItem::HasOfflineDBs()
{
    if (!FHasOffline) {
        FHasOffline = FList && FList->OfflineSupport && !DatabaseID.isEmpty() && CanNameFolder(DatabaseID) &&
                      QFile::exists(BaseOfflineFolder() + kOfflineListFile);
    }
    return *FHasOffline;
}

const TXMLOfflineDataList& TDatabaseItem::OfflineItems()
{
    if (!FOfflineItems)
        FOfflineItems =
            HasOfflineDBs() ? LoadOfflineDataList(BaseOfflineFolder() + kOfflineListFile) : NewOfflineDataList();
    return *FOfflineItems;
}

void TDatabaseItem::ImportOfflineData(const QString& packageFile)
{
    const TXMLOfflineDataList packaged = ListInPackage(packageFile);
    if (packaged.Count() == 0)
        throw Error(tr("Missing data."));
    const TXMLOfflineDataItem copy = packaged[0];
    // A package names the database it was taken from; one of another database would never return there.
    const QString origin = copy.Element.attribute("DatabaseID");
    if (!origin.isEmpty() && origin != DatabaseID)
        throw Error(tr("The offline data belong to another database."));
    // A copy is told from the online database by its number alone: one of 0 or below would open the online database
    // in its place, the user's work going straight to it.
    if (copy.ID() <= 0) {
        throw Error(tr("The offline data carry no valid number of a copy (\"%1\"): they would open as the online "
                       "database, so they are not imported.")
                        .arg(copy.Element.attribute("ID")));
    }
    if (std::ranges::count(OfflineItems().Items(), copy.ID(), &TXMLOfflineDataItem::ID) > 0)
        throw Error(tr("Offline data is already imported."));

    // A package refused half-way would leave the files unpacked before the bad entry: a copy that no list names.
    const QString folder = OfflineCopyFolder(copy.ID());
    const bool isNew = !QFileInfo::exists(folder);
    try {
        ArchiveReader(packageFile).extractTo(folder, [](const ArchiveEntry& entry) {
            return entry.name.compare(kOfflineListFile, Qt::CaseInsensitive) != 0;
        });
    } catch (const Error&) {
        if (isNew)
            removeFolder(folder);
        throw;
    }

    const TXMLOfflineDataItem added = OfflineItems().Add();
    added.SetID(copy.ID());
    added.SetDate(copy.Date());
    added.SetName(copy.Name());
    SaveOfflineItems();
}

void TDatabaseItem::DeleteOfflineData(int index)
{
    removeFolder(OfflineCopyFolder(OfflineItems()[index].ID()));
    OfflineItems().Delete(index);
    SaveOfflineItems();
}

void TDatabaseItem::SaveOfflineItems()
{
    OfflineItems().Element().document().save(BaseOfflineFolder() + kOfflineListFile);
    FHasOffline.reset();
}

} // namespace quenley
