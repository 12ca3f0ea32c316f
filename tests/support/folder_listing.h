#pragma once

#include <QDir>
#include <QDirIterator>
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

} // namespace quenley::test
