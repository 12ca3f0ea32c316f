/*
 * Keeps one subscription to database events in step with a connection: dropped before the
 * connection closes, made anew when it opens, and replaced when the names change. Postings pass
 * from the subscription through deliver to the posted signal.
 */
#include "platform/data/event_listener.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/firebird/event_subscription.h"

namespace quenley {

EventListener::EventListener(Connection& connection, QObject* parent) : QObject(parent), m_connection(&connection)
{
    connect(&connection, &Connection::aboutToClose, this, [this] { m_subscription.reset(); });
    connect(&connection, &Connection::opened, this, [this] {
        // An exception must not leave a slot, so a failure here is only logged, while listen lets
        // it through to its caller.
        try {
            subscribe();
        } catch (const DatabaseError& error) {
            qWarning("Cannot listen for database events: %s", error.what());
        }
    });
}

EventListener::~EventListener() = default;

void EventListener::listen(const QStringList& names)
{
    m_names = names;
    m_names.removeDuplicates();
    subscribe();
}

void EventListener::subscribe()
{
    m_subscription.reset();
    if (m_names.isEmpty() || !m_connection || !m_connection->isOpen())
        return;
    m_subscription =
        std::make_unique<firebird::EventSubscription>(m_connection->attachment(), m_names, [this] { deliver(); });
}

void EventListener::deliver()
{
    // A receiver of posted may delete this listener, after which nothing more may be emitted.
    const QPointer<EventListener> alive(this);
    for (const auto& [name, count] : m_subscription->takePostings()) {
        if (alive)
            emit posted(name, count);
    }
}

} // namespace quenley
