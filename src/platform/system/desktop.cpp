#include "platform/system/desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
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
    return openWithDesktop(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

} // namespace quenley
