/*
 * Builds the program's folder paths, creates folders and temporary files, searches folders, and
 * checks and opens files. The three application data procedures differ only in the root they pass
 * to one shared helper. EnsureFolder reports failure by its result, and the callers decide what
 * that means: GetCacheFolder turns it into an empty path, while the helper still returns the path.
 */
#include "util/procs/file_procs.h"

#include "platform/system/desktop.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryFile>

namespace quenley {

namespace {

// Gives the free functions below a tr() with the translation context "FileProcs"; under another
// name the existing translations would not be found.
struct FileProcs
{
    Q_DECLARE_TR_FUNCTIONS(FileProcs)
};

QString AppDataFolder(StandardFolder root, const QString& application, bool create, const QString& company)
{
    // cleanPath folds doubled slashes, as an empty company leaves them, and strips a trailing one,
    // so the delimiter is added afterwards.
    const QString folder = QDir::cleanPath(standardFolder(root) + u'/' + company + u'/' + application) + u'/';
    if (create)
        EnsureFolder(folder);
    return folder;
}

} // namespace

QString IncludeTrailingDelimiter(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ApplicationFolder()
{
    return IncludeTrailingDelimiter(programFolder());
}

QString UserAppDataFolder(const QString& application, bool create, const QString& company)
{
    return AppDataFolder(StandardFolder::UserConfig, application, create, company);
}

QString CommonAppDataFolder(const QString& application, bool create, const QString& company)
{
    return AppDataFolder(StandardFolder::AllUsersConfig, application, create, company);
}

QString UserLocalAppDataFolder(const QString& application, bool create, const QString& company)
{
    return AppDataFolder(StandardFolder::UserData, application, create, company);
}

QString GetCacheFolder(const QString& subFolder)
{
    const QString folder = productFolder(StandardFolder::UserData) + "/Cache/" + subFolder;
    return EnsureFolder(folder) ? IncludeTrailingDelimiter(folder) : QString();
}

bool EnsureFolder(const QString& folder, bool createParents)
{
    // An existing folder is accepted before anything is created, because mkdir, unlike mkpath, can
    // report failure for one that is already there.
    return !folder.isEmpty() &&
           (QFileInfo(folder).isDir() || (createParents ? QDir().mkpath(folder) : QDir().mkdir(folder)));
}

QStringList FindFilesByMask(const QString& folder, const QString& mask, bool recursive)
{
    const QString prefix = IncludeTrailingDelimiter(folder);
    // By convention "*.*" also matches names without an extension.
    const QDir directory(prefix, mask == "*.*" ? "*" : mask);

    QStringList files;
    for (const QString& name : directory.entryList(QDir::Files))
        files << prefix + name;
    if (recursive) {
        // Links to folders are not entered, since one that points back up the tree would make the
        // recursion go round in circles.
        for (const QString& name : directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            files << FindFilesByMask(prefix + name, mask, true);
    }
    return files;
}

QString MakeTempFileName(const QString& folder, const QString& prefix, const QString& extension)
{
    const bool needsDot = !extension.isEmpty() && !extension.startsWith(u'.');
    // QTemporaryFile replaces the run of X with random characters. The prefix "invoice" and the
    // extension "docx" give the template "invXXXXXXXX.docx".
    const QString name = safeFileName(prefix.left(3) + "XXXXXXXX" + (needsDot ? "." : "") + extension);
    QTemporaryFile file(QDir(folder.isEmpty() ? privateTempFolder() : folder).filePath(name));
    if (!file.open())
        throw Abort();
    // The destructor deletes the file on return unless this is switched off, which is what frees
    // the name for the caller.
    file.setAutoRemove(extension != "tmp");
    return file.fileName();
}

bool FileIsLocked(const QString& fileName, bool forWrite)
{
    const QFileInfo file(fileName);
    return !file.isFile() || !file.isReadable() || (forWrite && !file.isWritable()) || isFileInUse(fileName);
}

bool FileIsWritable(const QString& fileName)
{
    const QFileInfo file(fileName);
    // A missing file is probed by creating a temporary one beside it, under a name with a random
    // suffix, which disappears again with the temporary object.
    return file.exists() ? !FileIsLocked(fileName, true) : QTemporaryFile(file.absoluteFilePath()).open();
}

bool ShellOpenFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    // Only a missing file raises an error; each later check shows its message and ends in the
    // false below.
    if (!file.exists())
        throw Error(FileProcs::tr("File not found:\r\n%1").arg(fileName));

    // The files handed over are documents that anybody may have stored or mailed: the desktop would run a program.
    if (!file.isReadable())
        showError(FileProcs::tr("Error opening file"));
    else if (isProgramFile(fileName))
        showWarning(FileProcs::tr("%1 is a program, which is not started from here. Save it, and run it yourself only "
                                  "if you trust where it came from.")
                        .arg(file.fileName()));
    else if (!openFileWithDesktop(fileName))
        showWarning(FileProcs::tr("No associated program with this file type"));
    else
        return true;
    return false;
}

} // namespace quenley
