/*
 * Works out where settings, data, resources, temporary files and helper programs lie. Resources
 * and helpers are sought from the running executable's own folder. The private temporary folder is
 * the one that gets created here.
 */
#include "platform/system/folders.h"

#include "platform/system/error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace quenley {

QString standardFolder(StandardFolder root)
{
    switch (root) {
    case StandardFolder::UserConfig:
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    case StandardFolder::UserData:
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    case StandardFolder::AllUsersConfig:
        // The list begins with the user's own folder, so index 1 is the first system-wide one.
        return QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation).value(1, "/etc/xdg");
    }
    Q_UNREACHABLE();
}

QString productFolder(StandardFolder root)
{
    return standardFolder(root) + "/Morvell/Quenley";
}

QString privateTempFolder()
{
    const QString folder = QDir::temp().filePath(QString("Quenley-%1").arg(geteuid()));
    const QByteArray path = QFile::encodeName(folder);
    // The result is ignored because the folder may exist from an earlier run; the checks below
    // decide.
    mkdir(path.constData(), S_IRWXU);

    struct stat status = {};
    // lstat looks at the entry itself, so a symbolic link is refused even when it leads to a
    // folder of ours.
    const bool isOurs = lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
    if (!isOurs || chmod(path.constData(), S_IRWXU) != 0)
        throw Error(QCoreApplication::translate("Folders", "Cannot use the temporary folder \"%1\".").arg(folder));
    return folder;
}

QString programFolder()
{
    // Unlike QCoreApplication, this also answers before the application object exists.
    static const QString folder = QFileInfo(QFile::symLinkTarget("/proc/self/exe")).path();
    return folder;
}

QString resourcePath(const QString& relativePath)
{
    // With the program in /opt/app/bin, "a.png" gives /opt/app/share/quenley/a.png.
    return QDir::cleanPath(programFolder() + "/../share/quenley/" + relativePath);
}

QString findProgram(const QString& name)
{
    // A program beside ours wins over one in PATH; the result is empty when neither place has it.
    const QString beside = QStandardPaths::findExecutable(name, {programFolder()});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

} // namespace quenley
