#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace quenley {

/// Hands a file, a folder or an address to the program that the user's desktop has for it. False when there is none.
bool openWithDesktop(const QUrl& url);
bool openFileWithDesktop(const QString& path);
/// Whether the desktop would start the file, by its name or its content, as a program of its own rather than open it
/// in one: an executable, a script, a launcher or an installer.
bool isProgramFile(const QString& path);

/// While one lives, nothing reaches the desktop: the requests are recorded instead.
class DesktopInterceptor
{
public:
    DesktopInterceptor();
    ~DesktopInterceptor();
    Q_DISABLE_COPY_MOVE(DesktopInterceptor)

    QList<QUrl> opened;
    bool succeeds = true; ///< What the requests answer.

private:
    DesktopInterceptor* m_outer;
};

QString computerName();
/// This computer's first IPv4 address on a network, or the loopback address when it is on none.
QString computerAddress();

} // namespace quenley
