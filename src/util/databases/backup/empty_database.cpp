#include "platform/archive/archive.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/busy.h"
#include "util/databases/database_item.h"
#include "util/procs/file_procs.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace quenley {

namespace {

/// Unpacks the one file of a shipped archive. False when the program lacks the archive.
bool Unpack(const QString& resource, const QString& fileName)
{
    if (!QFile::exists(resourcePath(resource)))
        return false;

    const WaitCursor wait;
    ArchiveReader archive(resourcePath(resource));
    if (!archive.next())
        return false;
    makeFolder(QFileInfo(fileName).absolutePath());
    replaceFile(fileName, [&](QIODevice& file) { archive.copyTo(file); });
    // As the engine has it for the files that it creates: nothing for other users.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    return true;
}

} // namespace

bool TDatabaseItem::CreateLocalDatabaseFromFDB(const QString& fileName) const
{
    if (isFileInUse(fileName))
        throw Error(tr("File %1 is in use.").arg(fileName));
    return Unpack("database/new_database_fdb.7z", fileName);
}

bool TDatabaseItem::CreateLocalDatabaseFromFBK() const
{
    const QString backup = MakeTempFileName({}, "TMP", "tmp");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(backup); });
    return Unpack("database/new_database_fbk.7z", backup) && Restore(backup, {}, false, true);
}

} // namespace quenley
