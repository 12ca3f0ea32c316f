/*
 * Ties one document to the office host: it takes a number from the running host, sends each
 * request under that number and posts a close when destroyed. Released handles gather here and
 * leave together ahead of a later call.
 */
#include "platform/office/bridge/remote_document.h"

#include <QLocale>

namespace quenley {

namespace {

constexpr int kReleasedAtOnce = 64;

/// It decides how typed numbers and dates are understood.
QString languageTag()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? "en-US" : locale.name().replace('_', '-');
}

} // namespace

RemoteDocument::RemoteDocument() : m_host(OfficeHost::running()), m_number(m_host->newDocumentNumber()) {}

std::shared_ptr<RemoteDocument> RemoteDocument::load(const QByteArray& content, const QString& extension)
{
    std::shared_ptr<RemoteDocument> document(new RemoteDocument);
    document->open(document->m_copy.emplace(*document, extension, content).url());
    return document;
}

std::shared_ptr<RemoteDocument> RemoteDocument::create(const QString& module)
{
    std::shared_ptr<RemoteDocument> document(new RemoteDocument);
    document->open("private:factory/" + module);
    return document;
}

RemoteDocument::~RemoteDocument()
{
    // Posted, not called, since a destructor must not raise and post() never does.
    post("close");
}

void RemoteDocument::open(const QString& url)
{
    call("open", {url, "Language=" + languageTag()});
}

QVariant RemoteDocument::call(const QString& operation, const QVariantList& arguments)
{
    // The exchange empties the list as it is sent, so no handle goes out twice. Fewer than 64 just
    // wait for a later call.
    if (m_released.size() >= kReleasedAtOnce)
        post("release", std::exchange(m_released, {}));
    return m_host->call(operation, m_number, arguments);
}

void RemoteDocument::post(const QString& operation, const QVariantList& arguments)
{
    m_host->post(operation, m_number, arguments);
}

} // namespace quenley
