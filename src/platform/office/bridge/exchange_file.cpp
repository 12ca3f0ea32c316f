/*
 * Passes content through a file in the host's folder that lives as long as its ExchangeFile, named
 * to the office by URL and read back by path.
 */
#include "platform/office/bridge/exchange_file.h"

#include "platform/office/bridge/remote_document.h"
#include "platform/system/files.h"

#include <QFile>
#include <QUrl>

namespace quenley {

ExchangeFile::ExchangeFile(const RemoteDocument& document, const QString& extension, const QByteArray& content)
    : ExchangeFile(document.host(), extension, content)
{
}

ExchangeFile::ExchangeFile(OfficeHost& host, const QString& extension, const QByteArray& content)
    : m_path(host.newFilePath(extension))
{
    if (!content.isEmpty())
        replaceFile(m_path, content);
}

ExchangeFile::~ExchangeFile()
{
    // Where the file was never created, this merely returns false.
    QFile::remove(m_path);
}

QString ExchangeFile::url() const
{
    return QUrl::fromLocalFile(m_path).toEncoded();
}

QByteArray ExchangeFile::read() const
{
    return readFile(m_path);
}

} // namespace quenley
