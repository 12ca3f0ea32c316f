#pragma once

#include "platform/office/host/channel.h"
#include "platform/office/host/hosted_document.h"

#include <map>

namespace quenley::office {

/// Serves the program's requests from inside the office's own main loop. With everything on one thread, a request
/// sees the effect of all that came before it: a save includes the last keystroke.
class Server
{
public:
    Server(lok::Office& office, Channel& channel);

    void run();

private:
    int poll(int timeoutMicroseconds);
    void serve(const QVariantList& request);
    QVariant perform(const QString& operation, int document, const QVariantList& arguments);
    void open(int number, const QString& url, const QString& options);
    QString convert(const QString& source, const QString& target, const QVariantList& filter, const QString& kind);
    void runMacro(const QString& source, const QString& target, const QString& module, const QString& macro);

    lok::Office& m_office;
    Channel& m_channel;
    /// Shared, because a document may be closed while one of its commands still runs a dialog.
    std::map<int, std::shared_ptr<HostedDocument>> m_documents;
    bool m_replyPending = false;
};

} // namespace quenley::office
