#pragma once

#include "platform/data/sql.h"
#include "platform/data/transaction.h"

#include <QObject>
#include <QVersionNumber>

#include <memory>

namespace quenley {

namespace firebird {
class Attachment;
}

struct ConnectionOptions
{
    QString database = {}; ///< a file name, or an alias of the server
    QString host = {};     ///< empty: the embedded engine
    int port = 0;          ///< 0: the server's usual port
    QString user = {};     ///< empty on a server: the operating system's account
    QString password = {};
    QString role = {};

    bool isEmbedded() const { return host.isEmpty(); }
    /// "host/port:database", as the database's own tools take it.
    QString connectionString() const;
};

/// One attachment to a Firebird database, used from one thread. Text travels as UTF-8.
///
/// When the server goes away, the statement that notices throws (Kind::ConnectionLost), and the
/// next transaction to start attaches again. A transaction that had written refuses all work
/// until it is rolled back, so that no save is ever stored in part.
class Connection : public QObject
{
    Q_OBJECT

public:
    explicit Connection(QObject* parent = nullptr);
    /// Opens at once.
    explicit Connection(const ConnectionOptions& options);
    ~Connection() override;

    void open(const ConnectionOptions& options);
    /// Creates the database (UTF-8, dialect 3) and opens it. An existing file is refused.
    /// Forced writes are worth switching off only for a database that is built to be copied.
    void create(const ConnectionOptions& options, bool forcedWrites = true);
    /// Rolls back the active transactions. Transactions, queries and data sets work again after
    /// the next open().
    void close();
    /// Attaches again with the last options, unless the connection is still alive.
    void reconnect();
    /// Deletes the database and closes.
    void drop();

    bool isOpen() const;
    /// Asks the server whether it is still there.
    bool ping();
    const ConnectionOptions& options() const { return m_options; }
    /// For the next attachment, after the user has changed it.
    void setPassword(const QString& password) { m_options.password = password; }
    QVersionNumber serverVersion();
    void setForcedWrites(bool on);

    /// Commits every statement when it ends, unless it was started explicitly.
    Transaction& defaultTransaction() { return m_defaultTransaction; }
    qint64 nextGeneratorValue(const QString& generator, int step = 1);

    /// Prepared statements are kept for reuse and lock the metadata they touch; this frees those
    /// not in use. DDL does so by itself.
    void releaseStatements();

    /// Lets a user who is not root use the embedded engine, by giving it a lock folder of their
    /// own. open() does it; call it before starting a database tool as a child process.
    static void prepareEnvironment();

signals:
    /// Also after a reconnection.
    void opened();
    void aboutToClose();
    /// Sent from the event loop, once for each loss that is not mended by then.
    void lost();

private:
    friend class Transaction;
    friend class EventListener;

    /// The live attachment, made anew after a loss. Throws when the connection is closed.
    const std::shared_ptr<firebird::Attachment>& attachment();
    void adopt(std::shared_ptr<firebird::Attachment> attachment, const ConnectionOptions& options);

    ConnectionOptions m_options;
    std::shared_ptr<firebird::Attachment> m_attachment;
    Transaction m_defaultTransaction;
    Transaction m_generatorTransaction;
};

} // namespace quenley
