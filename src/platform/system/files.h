#pragma once

#include "platform/system/error.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QFileDevice;
class QIODevice;
class QSaveFile;

// File operations that report every failure as an Error naming the file.

namespace quenley {

/// A file or folder that could not be written: the disk is full, the file too large, or the folder refuses it. What
/// writes many files treats it as the end of the whole, where other errors may end only the one file.
class WriteError : public Error
{
public:
    using Error::Error;

    /// The disk, or the user's share of it, has no room for the file at `path`, or the file grew past the largest it
    /// allows: told in those plain words, with the file's name where it is one that the user knows.
    static WriteError diskFull(const QString& path = {});
    bool isDiskFull() const { return m_diskFull; }

private:
    bool m_diskFull = false;
};

/// The error of a write to `path` that failed for `reason`, the system's words for it; a full disk says so plainly.
WriteError writeFailure(const QString& path, const QString& reason);

/// Whether the `errno` of a failed write means that the file system had no room for it.
bool isNoRoomError(int code);

/// Throws for a write to `device` that has just failed: a full disk in those plain words, which Qt does not give for
/// a write that the file system cut short, else the device's own, with the file's name.
[[noreturn]] void throwWriteError(const QIODevice& device);

/// Throws for a write through a library's own stdio that has just failed: a full disk in those plain words, which the
/// library's own ("fwrite function failed") do not give, and without the name of its scratch file, which whoever
/// writes the user's file replaces with its own; else `otherwise`.
[[noreturn]] void throwFailedWrite(const QString& otherwise);

QByteArray readFile(const QString& path);

/// Creates or replaces a file atomically: after an error or a crash it has its old content, never part of the new.
void replaceFile(const QString& path, const QByteArray& content);
void replaceFile(const QString& path, const std::function<void(QIODevice&)>& write);
/// As replaceFile, for a file that only its owner may read or write, from its first byte on, whatever the file that
/// it replaces allowed: a file replaced through QSaveFile is made as others may read it, or as the one it replaces
/// was, and narrowing it once written leaves a moment in which another user can open it and keep reading.
void replaceOwnFile(const QString& path, const QByteArray& content);
/// Replaces `path` with what `make` returns. A full disk that `make` meets on the way, in a scratch file whose name the
/// user never saw, is told as the failure to write `path`.
void replaceFileWith(const QString& path, const std::function<QByteArray()>& make);

/// For a file that another program writes in place, such as a backup tool: `write` is handed the name of a new file
/// beside `path`, and on success that file takes the place of `path` in one step. When `write` fails or throws, the
/// new file is removed and `path` keeps its old content. Returns what `write` returned.
bool replaceFileBy(const QString& path, const std::function<bool(const QString& partial)>& write);

/// Puts `partial`, a whole file that any program wrote, in the place of `target` in one step. The file and its folder
/// are forced to the disk first, and the folder again after, so that a crash at any moment leaves under the name either
/// the old file or the whole new one: renamed unforced, the new file may lose its pages while the old one is gone.
/// Returns an empty text, or the system's words for what failed; `target` is then as it was.
QString moveIntoPlace(const QString& partial, const QString& target);

/// A free name beside `target` for a file that is to take its place. Only the name is reserved: whoever writes the
/// file creates it, as a tool or a server may refuse to write into a file that exists.
QString partialNameBeside(const QString& target);

/// Creates a folder with its parents and returns its path.
QString makeFolder(const QString& path);

/// Removes a folder with everything in it. A folder that does not exist is no error.
void removeFolder(const QString& path);

/// Turns a name from outside (the database, a package, a mail) into one that names a file inside its folder.
/// Each of " % * / : < > ? \ | and the null character becomes "_", as do the dots of "." and "..". A name too long for
/// the file system is shortened and keeps its extension.
QString safeFileName(const QString& name);

/// Whether a program holds a lock on the file, as editors and database engines do while they have it open.
bool isFileInUse(const QString& path);

void openForReading(QFileDevice& file);
void openForWriting(QFileDevice& file);
/// Replaces the file's target with what was written, as QSaveFile::commit does, which forces the file to the disk
/// before the rename; then forces the folder, so that the rename itself survives a crash: until the folder is on the
/// disk, a crash may give the old file back, or leave neither name. False where the commit failed, the reason in the
/// file's errorString(); commitFile throws it as a WriteError.
bool commitToDisk(QSaveFile& file);
void commitFile(QSaveFile& file);

/// Writes all of `bytes` or throws.
void writeAll(QIODevice& target, QByteArrayView bytes);

/// Hands what is left of `source` to `consume`, a block at a time.
void readBlocks(QIODevice& source, const std::function<void(QByteArrayView)>& consume);

/// Copies what is left of `source`, in constant memory.
void copyStream(QIODevice& source, QIODevice& target);

} // namespace quenley
