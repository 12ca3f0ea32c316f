#pragma once

#include "platform/system/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace quenley {

/// A damaged, truncated or unsafe archive. The message names it.
class ArchiveError : public Error
{
public:
    using Error::Error;
};

enum class ArchiveFormat { SevenZip, Zip };

struct ArchiveEntry
{
    QString name; ///< The path inside the archive, with "/" between folders and none at the end.
    qint64 size = 0;
    bool isFolder = false;

    /// The name is absolute or climbs with "..".
    bool pointsOutside() const;
};

struct ArchiveFile
{
    QString name;
    QByteArray content;

    bool operator==(const ArchiveFile&) const = default;
};

/// Reads a 7z or zip archive once, from first entry to last: in a solid archive, getting at one entry costs as much as
/// reading all before it. Links and devices among the entries are refused.
class ArchiveReader
{
public:
    using Filter = std::function<bool(const ArchiveEntry&)>;

    explicit ArchiveReader(const QString& path);
    /// An archive in memory. `name` is what error messages call it.
    ArchiveReader(const QByteArray& bytes, const QString& name);
    ~ArchiveReader();

    /// Moves to the next entry; nothing after the last.
    std::optional<ArchiveEntry> next();
    /// Moves on to the file of that name, in any letter case. False when there is none further on.
    bool find(const QString& name);

    /// The content of the current entry, which can be taken once.
    QByteArray read();
    void copyTo(QIODevice& target);
    /// The next part of the current entry, for reading one that is too big to hold: up to `size` bytes, 0 at its end.
    qint64 readSome(char* data, qint64 size);

    /// The names of the remaining files, in order.
    QStringList fileNames();
    /// The remaining files, in order.
    QList<ArchiveFile> readAll();
    /// Unpacks the remaining entries that `wanted` accepts below a folder, which is created when missing. An entry
    /// that would land outside the folder is an error; what was unpacked before it stays.
    void extractTo(const QString& folder, const Filter& wanted = {});

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Writes a 7z or zip archive, entries in the order in which they are added (7z lists empty files last).
/// The target file is replaced by finish(); a writer destroyed before that leaves it as it was.
class ArchiveWriter
{
public:
    static constexpr int kStore = 0;
    static constexpr int kNormal = 5;
    static constexpr int kBest = 9;

    ArchiveWriter(const QString& path, ArchiveFormat format, int level = kNormal);
    /// Writes to an open device, which must outlive the writer.
    ArchiveWriter(QIODevice& target, ArchiveFormat format, int level = kNormal);
    ~ArchiveWriter();

    void add(const QString& name, const QByteArray& content);
    /// Adds all of a random-access device, from its start, in constant memory.
    void add(const QString& name, QIODevice& content);
    void addFile(const QString& name, const QString& path);
    /// Adds every file below a folder under its relative path.
    void addFolder(const QString& folder);
    void finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// A whole archive in memory.
QByteArray packArchive(const QList<ArchiveFile>& files, ArchiveFormat format, int level = ArchiveWriter::kNormal);

} // namespace quenley
