#pragma once

#include <QStringList>

namespace quenley {

// The folders that these procedures return end with "/".

QString IncludeTrailingDelimiter(const QString& folder);

/// The folder of the program's executable.
QString ApplicationFolder();

/// <root>/<company>/<application>/ under the user's roaming, the all-users and the user's local root.
QString UserAppDataFolder(const QString& application, bool create, const QString& company = "Morvell");
QString CommonAppDataFolder(const QString& application, bool create, const QString& company = "Morvell");
QString UserLocalAppDataFolder(const QString& application, bool create, const QString& company = "Morvell");

/// A folder for data that can be fetched again, created when missing. Empty when that fails.
QString GetCacheFolder(const QString& subFolder);

/// Whether the folder exists or could be created.
bool EnsureFolder(const QString& folder, bool createParents = true);

/// The paths of the files whose names match a mask such as "*.xml", in any letter case; names that begin with "." are
/// left out. A recursive search then enters the sub-folders whose own names match.
QStringList FindFilesByMask(const QString& folder, const QString& mask, bool recursive = false);

/// An unused file name in `folder`, or in the private temporary folder when that is empty. For the extension "tmp" an
/// empty file of that name is left in place; for any other (".docx") none is. Aborts when no name can be made.
QString MakeTempFileName(const QString& folder, const QString& prefix, const QString& extension);

/// Whether the file is missing, in use, or not open to this user.
bool FileIsLocked(const QString& fileName, bool forWrite);

/// Whether the file can be written or, when it is missing, created.
bool FileIsWritable(const QString& fileName);

/// Opens a file in the program that the desktop has for it, and tells the user when that fails. A file that the desktop
/// would start as a program of its own (isProgramFile) is not handed over. Raises an error when the file does not
/// exist.
bool ShellOpenFile(const QString& fileName);

} // namespace quenley
