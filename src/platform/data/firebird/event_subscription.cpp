/*
 * Turns the server's single answers about events into numbers of new postings. A thread of the
 * client library leaves each answer in the mailbox, which queues a call to the receiver;
 * takePostings() then empties the mailbox, subtracts the stored counts from the new ones and makes
 * the next request with the new ones. The mailbox's mutex guards what both threads touch. An empty
 * answer ends this cycle, as no request follows it.
 */
#include "platform/data/firebird/event_subscription.h"

#include "platform/data/errors.h"

#include <QtEndian>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace quenley::firebird {
namespace {

constexpr char kEventBlockVersion = 1;
constexpr std::chrono::seconds kFirstAnswerTimeout{5};

/// Each name with its length before it and a count of four bytes after it.
QByteArray eventBlock(const QStringList& names)
{
    QByteArray block(1, kEventBlockVersion);
    for (const QString& name : names) {
        // The length must fit one char that countsIn() reads back as a signed number, hence at
        // most 127 bytes.
        const QByteArray bytes = name.toUtf8().left(127);
        block.append(static_cast<char>(bytes.size())).append(bytes).append(sizeof(qint32), 0);
    }
    return block;
}

QHash<QString, int> countsIn(const QByteArray& block)
{
    QHash<QString, int> counts;
    // Starts behind the version byte. A name of 6 bytes takes 1 + 6 + 4 = 11, so the entry after
    // it begins at 12. An entry that the block cuts short ends the loop.
    for (qsizetype at = 1; at < block.size() && at + block[at] + 5 <= block.size(); at += block[at] + 5) {
        const char* name = block.constData() + at + 1;
        counts.insert(QString::fromUtf8(name, block[at]), qFromLittleEndian<qint32>(name + block[at]));
    }
    return counts;
}

} // namespace

/// Takes the server's answers. The library holds references to it, so it may outlive its subscription.
class EventSubscription::Mailbox final : public Firebird::IEventCallbackImpl<Mailbox, Firebird::CheckStatusWrapper>
{
public:
    void addRef() override { ++m_references; }

    int release() override
    {
        // Kept in a local, since no member may be read after the delete.
        const int rest = --m_references;
        if (rest == 0)
            delete this;
        return rest;
    }

    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        const std::scoped_lock lock(m_mutex);
        m_answer = QByteArray(reinterpret_cast<const char*>(events), length);
        m_answered.notify_all();
        // Queued, so the handler runs in the receiver's thread and not under this lock.
        if (m_receiver)
            QMetaObject::invokeMethod(m_receiver, m_onAnswer, Qt::QueuedConnection);
    }

    void setReceiver(QObject* receiver, std::function<void()> onAnswer)
    {
        const std::scoped_lock lock(m_mutex);
        m_receiver = receiver;
        m_onAnswer = std::move(onAnswer);
    }

    bool hasAnswer()
    {
        const std::scoped_lock lock(m_mutex);
        return m_answer.has_value();
    }

    /// An empty answer means that the server has gone.
    std::optional<QByteArray> take(std::chrono::seconds patience = {})
    {
        std::unique_lock lock(m_mutex);
        m_answered.wait_for(lock, patience, [this] { return m_answer.has_value(); });
        // Leaves the mailbox empty, so hasAnswer() is true only for an answer that nobody has
        // taken.
        return std::exchange(m_answer, std::nullopt);
    }

private:
    std::atomic<int> m_references = 1;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<QByteArray> m_answer;
    QObject* m_receiver = nullptr;
    std::function<void()> m_onAnswer;
};

EventSubscription::EventSubscription(std::shared_ptr<Attachment> attachment, QStringList names,
                                     std::function<void()> onAnswer)
    : m_attachment(std::move(attachment)),
      m_names(std::move(names)),
      m_counts(eventBlock(m_names)),
      m_mailbox(new Mailbox)
{
    // The first request is answered at once, and only tells where the counts stand.
    request();
    if (const std::optional<QByteArray> answer = m_mailbox->take(kFirstAnswerTimeout); answer && !answer->isEmpty())
        m_counts = *answer;
    request();
    m_mailbox->setReceiver(this, onAnswer);
    // The second request may be answered before the receiver is set, which queues no call. This
    // one call picks up such an answer; without one, takePostings() returns nothing.
    QMetaObject::invokeMethod(this, onAnswer, Qt::QueuedConnection);
}

EventSubscription::~EventSubscription()
{
    // Waits for a callback in progress; later ones find no receiver to call.
    m_mailbox->setReceiver(nullptr, {});
    // An answer not yet taken means the request is no longer waiting, and cancelling it would cancel another.
    if (m_request && m_mailbox->hasAnswer())
        m_attachment->keepAnswered(std::move(m_request));
    else
        discard(m_request, &Firebird::IEvents::cancel<Status>);
}

void EventSubscription::request()
{
    if (m_request)
        m_attachment->keepAnswered(std::move(m_request));
    Status status(m_attachment.get());
    m_request.reset(m_attachment->handle().queEvents(&status, m_mailbox.get(), m_counts.size(),
                                                     reinterpret_cast<const unsigned char*>(m_counts.constData())));
}

EventSubscription::Postings EventSubscription::takePostings()
{
    const std::optional<QByteArray> answer = m_mailbox->take();
    if (!answer)
        return {};
    if (answer->isEmpty()) {
        m_attachment->ping();
        return {};
    }

    // The old counts must be read before the new ones replace them: 7 before and 9 after gives 2
    // postings.
    const QHash<QString, int> before = countsIn(std::exchange(m_counts, *answer));
    const QHash<QString, int> after = countsIn(m_counts);
    Postings postings;
    for (const QString& name : m_names) {
        if (const int count = after.value(name) - before.value(name); count > 0)
            postings.emplace_back(name, count);
    }
    try {
        // Comes after the counts are replaced, or the same postings would be reported again. If it
        // fails, those already counted are still returned.
        request();
    } catch (const DatabaseError&) {
        m_attachment->ping();
    }
    return postings;
}

} // namespace quenley::firebird
