#pragma once

#include "platform/office/bridge/exchange_file.h"
#include "platform/office/bridge/office_host.h"

namespace quenley {

/// A document loaded in the office host. It closes there when its last user lets go of it.
class RemoteDocument
{
public:
    /// Loads a private copy of the content, whose format the extension names.
    static std::shared_ptr<RemoteDocument> load(const QByteArray& content, const QString& extension);
    /// A new document of an office module: "swriter" or "scalc".
    static std::shared_ptr<RemoteDocument> create(const QString& module);

    ~RemoteDocument();
    Q_DISABLE_COPY_MOVE(RemoteDocument)

    QVariant call(const QString& operation, const QVariantList& arguments = {});
    void post(const QString& operation, const QVariantList& arguments = {});
    /// Lets the host forget an object, at a later call.
    void release(int handle) { m_released.append(handle); }

    OfficeHost& host() const { return *m_host; }
    int number() const { return m_number; }

private:
    RemoteDocument();

    void open(const QString& url);

    std::shared_ptr<OfficeHost> m_host;
    int m_number;
    std::optional<ExchangeFile> m_copy;
    QVariantList m_released;
};

} // namespace quenley
