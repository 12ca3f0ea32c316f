#pragma once

#include "platform/data/firebird/attachment.h"

#include <QObject>
#include <QStringList>

namespace quenley::firebird {

/// A standing request for some events of one attachment. The server answers a request once, on a thread of the client
/// library, with how often each event has ever been posted; the request is then made again with those counts.
class EventSubscription : public QObject
{
public:
    using Postings = std::vector<std::pair<QString, int>>;

    /// `onAnswer` is called from the event loop, and should call takePostings().
    EventSubscription(std::shared_ptr<Attachment> attachment, QStringList names, std::function<void()> onAnswer);
    ~EventSubscription() override;

    /// What was posted since the last call.
    Postings takePostings();

private:
    class Mailbox;

    void request();

    std::shared_ptr<Attachment> m_attachment;
    QStringList m_names;
    QByteArray m_counts;
    Ref<Mailbox> m_mailbox;
    Ref<Firebird::IEvents> m_request;
};

} // namespace quenley::firebird
