/*
 * Passes files and addresses to the desktop, tells whether a file counts as a program, and names
 * this computer on the network. Requests to open something all go through openWithDesktop, where
 * the interceptor in force, if there is one, records the URL and supplies the answer. Interceptors
 * nest: each keeps the one before it and puts it back when destroyed, so they must end in the
 * reverse order of their creation. The current one is shared by the whole process, not kept per
 * thread.
 */
#include "platform/system/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QNetworkInterface>
#include <QSysInfo>

#include <utility>

namespace quenley {

namespace {

DesktopInterceptor* activeInterceptor = nullptr;

} // namespace

bool openWithDesktop(const QUrl& url)
{
    if (!activeInterceptor)
        return QDesktopServices::openUrl(url);
    activeInterceptor->opened << url;
    return activeInterceptor->succeeds;
}

bool openFileWithDesktop(const QString& path)
{
    // A relative path is resolved against the current folder here, since the receiving program may
    // run in another.
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool isProgramFile(const QString& path)
{
    // Scripts of every language are kinds of executables; the others are started by programs that the desktop hands
    // them to (a launcher by the desktop itself, a Windows program by its emulator, an archive of Java by Java).
    static const char* const programs[] = {"application/x-executable", "application/x-pie-executable",
                                           "application/x-sharedlib",  "application/x-shellscript",
                                           "application/x-desktop",    "application/x-ms-dos-executable",
                                           "application/x-msdownload", "application/vnd.microsoft.portable-executable",
                                           "application/x-msi",        "application/x-ms-shortcut",
                                           "application/x-bat",        "application/x-java-archive",
                                           "application/vnd.appimage"};
    const QFileInfo file(path);
    // Folders and missing paths end here; a link is judged by the file it leads to.
    if (!file.isFile())
        return false;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    for (const char* program : programs)
        if (type.inherits(QString::fromLatin1(program)))
            return true;
    return false;
}

DesktopInterceptor::DesktopInterceptor() : m_outer(std::exchange(activeInterceptor, this)) {}

DesktopInterceptor::~DesktopInterceptor()
{
    activeInterceptor = m_outer;
}

QString computerName()
{
    return QSysInfo::machineHostName();
}

QString computerAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        // The first match wins, in the order in which the system lists its addresses.
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

} // namespace quenley
