#pragma once

#include <QTemporaryDir>

namespace quenley {

/// A copy of a document for another program to open. It lies in a fresh private folder, under the last part of its
/// name, so that no name can touch another file. The folder goes with this object.
class TExternalCopy
{
public:
    TExternalCopy(const QByteArray& content, const QString& fileName);

    const QString& Path() const { return FPath; }
    /// Leaves the copy behind, for a program that goes on showing it.
    void Keep() { FFolder.setAutoRemove(false); }

private:
    QTemporaryDir FFolder;
    QString FPath;
};

} // namespace quenley
