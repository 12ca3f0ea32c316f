#include "platform/system/files.h"

#include "platform/system/deferred_sync.h"
#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quenley {

namespace {

struct Files
{
    Q_DECLARE_TR_FUNCTIONS(Files)
};

constexpr qsizetype kBlockSize = 64 * 1024;
/// File systems take 255 bytes; the rest is left for the suffixes of temporary and lock files.
constexpr qsizetype kLongestFileName = 230;
constexpr qsizetype kLongestExtension = 16;

QString nameOf(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file ? file->fileName() : device.objectName();
}

[[noreturn]] void throwReadError(const QIODevice& device)
{
    throw Error(Files::tr("Cannot read \"%1\": %2").arg(nameOf(device), device.errorString()));
}

} // namespace

[[noreturn]] void throwWriteError(const QIODevice& device)
{
    // A write that the file system cuts short, at the end of the disk or of the largest file allowed, fails in Qt
    // without a cause: a file takes less than it was given only where there is no room.
    if (qobject_cast<const QFileDevice*>(&device) &&
        device.errorString() == QCoreApplication::translate("QIODevice", "Unknown error"))
        throw WriteError::diskFull(nameOf(device));
    throw writeFailure(nameOf(device), device.errorString());
}

namespace {

/// Whether the system's words for a failed write mean that the file system has no room: the disk is full, the
/// user's quota is spent, or the file would grow past the largest that it, or the process, allows. Qt words some of
/// them itself, translated.
bool meansNoRoom(const QString& reason)
{
    for (const int code : {ENOSPC, EDQUOT, EFBIG})
        if (reason == QString::fromLocal8Bit(strerror(code)))
            return true;
    return reason == QCoreApplication::translate("QIODevice", "No space left on device");
}

/// A file written beside its target and then renamed over it, as QSaveFile does, but without forcing it to the disk.
/// It answers to the target's name, so that errors name the file the caller asked for.
class UnsyncedFile : public QFile
{
public:
    UnsyncedFile(const QString& partial, const QString& target) : QFile(partial), m_target(target) {}
    QString fileName() const override { return m_target; }

private:
    QString m_target;
};

void replaceUnsynced(const QString& target, const std::function<void(QIODevice&)>& write)
{
    const QString partial = partialNameBeside(target);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(partial); });
    UnsyncedFile file(partial, target);
    openForWriting(file);
    write(file);
    if (!file.flush())
        throwWriteError(file);
    file.close();
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        throw writeFailure(target, QString::fromLocal8Bit(strerror(errno)));
}

/// Forces the folder of `path` to the disk, and with it a rename into it. The file has its name already: a folder
/// that cannot be forced leaves it so, as it is until a crash.
void syncFolderOf(const QString& path)
{
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

QString shortened(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > 0 && name.size() - dot <= kLongestExtension ? name.mid(dot) : QString();
    QString stem = name.chopped(extension.size()).left(kLongestFileName);
    while ((stem + extension).toUtf8().size() > kLongestFileName || (!stem.isEmpty() && stem.back().isHighSurrogate()))
        stem.chop(1);
    return stem + extension;
}

} // namespace

WriteError WriteError::diskFull(const QString& path)
{
    WriteError error(path.isEmpty() ? Files::tr("The disk is full.")
                                    : Files::tr("Cannot write \"%1\": the disk is full.").arg(path));
    error.m_diskFull = true;
    return error;
}

bool isNoRoomError(int code)
{
    return code == ENOSPC || code == EDQUOT || code == EFBIG;
}

void throwFailedWrite(const QString& otherwise)
{
    if (isNoRoomError(errno))
        throw WriteError::diskFull();
    throw Error(otherwise);
}

WriteError writeFailure(const QString& path, const QString& reason)
{
    if (meansNoRoom(reason))
        return WriteError::diskFull(path);
    return WriteError(Files::tr("Cannot write \"%1\": %2").arg(path, reason));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    openForReading(file);
    const QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        throwReadError(file);
    return content;
}

void replaceFile(const QString& path, const QByteArray& content)
{
    replaceFile(path, [&](QIODevice& file) { writeAll(file, content); });
}

void replaceFile(const QString& path, const std::function<void(QIODevice&)>& write)
{
    if (const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath()); DeferredSync::Covers(target))
        return replaceUnsynced(target, write);
    QSaveFile file(path);
    openForWriting(file);
    write(file);
    commitFile(file);
}

void replaceOwnFile(const QString& path, const QByteArray& content)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString partial = partialNameBeside(target);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(partial); });
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        throwWriteError(file);
    writeAll(file, content);
    if (!file.flush() || ::fsync(file.handle()) != 0)
        throwWriteError(file);
    file.close();
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        throw writeFailure(target, QString::fromLocal8Bit(strerror(errno)));
    syncFolderOf(target);
}

void replaceFileWith(const QString& path, const std::function<QByteArray()>& make)
{
    QByteArray content;
    try {
        content = make();
    } catch (const WriteError& error) {
        if (!error.isDiskFull())
            throw;
        throw WriteError::diskFull(path);
    }
    replaceFile(path, content);
}

QString partialNameBeside(const QString& target)
{
    QTemporaryFile reserved(target + ".XXXXXX.partial");
    if (!reserved.open())
        throw writeFailure(target, reserved.errorString());
    const QString name = reserved.fileName();
    reserved.close();
    reserved.remove();
    return name;
}

bool replaceFileBy(const QString& path, const std::function<bool(const QString& partial)>& write)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString partial = partialNameBeside(target);
    const auto cleanUp = qScopeGuard([&] { QFile::remove(partial); });
    if (!write(partial))
        return false;
    if (!QFileInfo(partial).isFile())
        throw WriteError(Files::tr("Cannot write \"%1\": %2").arg(target, Files::tr("nothing was written")));
    if (const QString failure = moveIntoPlace(partial, target); !failure.isEmpty())
        throw writeFailure(target, failure);
    return true;
}

QString moveIntoPlace(const QString& partial, const QString& target)
{
    const auto failure = [] { return QString::fromLocal8Bit(strerror(errno)); };
    const QByteArray from = QFile::encodeName(partial);
    const int folder =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failure();
    const int file = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    const auto closing = qScopeGuard([&] {
        if (file >= 0)
            ::close(file);
        ::close(folder);
    });
    // A file that another account's program wrote, such as the database server's, may be closed to this one: then its
    // whole file system is forced.
    if ((file >= 0 ? ::fsync(file) : ::syncfs(folder)) != 0 || ::fsync(folder) != 0)
        return failure();
    if (::rename(from.constData(), QFile::encodeName(target).constData()) != 0)
        return failure();
    // The file has its place; until the folder is on the disk, a crash may give the old one back, whole.
    ::fsync(folder);
    return {};
}

QString makeFolder(const QString& path)
{
    if (path.isEmpty() || !QDir().mkpath(path))
        throw WriteError(Files::tr("Cannot create the folder \"%1\".").arg(path));
    return path;
}

void removeFolder(const QString& path)
{
    // To QDir, an empty path is the current folder.
    if (path.isEmpty() || !QDir(path).removeRecursively())
        throw Error(Files::tr("Cannot remove the folder \"%1\".").arg(path));
}

QString safeFileName(const QString& name)
{
    if (name == "." || name == "..")
        return QString(name.size(), u'_');

    QString safe = name;
    for (QChar& character : safe) {
        if (character.isNull() || QStringView(uR"("%*/:<>?\|)").contains(character))
            character = u'_';
    }
    return shortened(safe);
}

bool isFileInUse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // Programs use either of two kinds of lock, which do not see each other.
    struct flock wholeFile = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
    if (fcntl(file.handle(), F_OFD_GETLK, &wholeFile) == 0 && wholeFile.l_type != F_UNLCK)
        return true;
    return flock(file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

void openForReading(QFileDevice& file)
{
    if (!file.open(QIODevice::ReadOnly))
        throwReadError(file);
}

void openForWriting(QFileDevice& file)
{
    if (!file.open(QIODevice::WriteOnly))
        throwWriteError(file);
}

bool commitToDisk(QSaveFile& file)
{
    if (!file.flush() || !file.commit())
        return false;
    syncFolderOf(file.fileName());
    return true;
}

void commitFile(QSaveFile& file)
{
    if (!commitToDisk(file))
        throwWriteError(file);
}

void writeAll(QIODevice& target, QByteArrayView bytes)
{
    // A file that reaches the end of the disk or its size limit takes what fits and sets no error: only the write
    // after it fails, and says why.
    while (!bytes.isEmpty()) {
        const qint64 written = target.write(bytes.data(), bytes.size());
        if (written <= 0)
            throwWriteError(target);
        bytes = bytes.sliced(written);
    }
}

void readBlocks(QIODevice& source, const std::function<void(QByteArrayView)>& consume)
{
    QByteArray block(kBlockSize, Qt::Uninitialized);
    while (const qint64 size = source.read(block.data(), block.size())) {
        if (size < 0 && source.isReadable() && source.isSequential() && source.atEnd())
            return;
        if (size < 0)
            throwReadError(source);
        consume(QByteArrayView(block).first(size));
    }
}

void copyStream(QIODevice& source, QIODevice& target)
{
    readBlocks(source, [&](QByteArrayView block) { writeAll(target, block); });
}

} // namespace quenley
