#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QStringList>

namespace quenley::test {

/// The files below the folder, at any depth, by their paths relative to it, in order.
inline QStringList filesBelow(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

/// The folder in the user's documents where the papers keep the edits that could not be stored.
inline QString userBackupFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Quenley/Backup";
}

/// The edits kept in the user's backup folder, by their paths relative to it, in order.
inline QStringList userBackups()
{
    return filesBelow(userBackupFolder());
}

} // namespace quenley::test
