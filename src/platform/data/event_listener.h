#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace quenley {

class Connection;

namespace firebird {
class EventSubscription;
}

/// Hears the events that the database posts (POST_EVENT), once their transaction commits.
/// It registers again whenever its connection is reopened.
class EventListener : public QObject
{
    Q_OBJECT

public:
    explicit EventListener(Connection& connection, QObject* parent = nullptr);
    ~EventListener() override;

    /// Listens for exactly these names, from the moment it returns; none stops listening.
    void listen(const QStringList& names);
    const QStringList& names() const { return m_names; }

signals:
    /// Sent from the event loop of this object's thread. Postings close together arrive as one.
    void posted(const QString& name, int count);

private:
    void subscribe();
    void deliver();

    QPointer<Connection> m_connection;
    QStringList m_names;
    std::unique_ptr<firebird::EventSubscription> m_subscription;
};

} // namespace quenley
