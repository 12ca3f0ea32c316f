#pragma once

#include <QString>

namespace quenley {

class OfficeHost;
class RemoteDocument;

/// A temporary file through which content passes to or from the host of a document.
class ExchangeFile
{
public:
    /// Without content, the file is left for the office to create.
    ExchangeFile(const RemoteDocument& document, const QString& extension, const QByteArray& content = {});
    ExchangeFile(OfficeHost& host, const QString& extension, const QByteArray& content = {});
    ~ExchangeFile();
    Q_DISABLE_COPY_MOVE(ExchangeFile)

    QString url() const;
    QByteArray read() const;

private:
    QString m_path;
};

} // namespace quenley
