#pragma once

#include "platform/data/query.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace quenley {

class Connection;
class DatabaseError;

namespace firebird {
class TransactionHandle;
}

struct TransactionOptions
{
    bool readOnly = false;
    /// A statement that finds the transaction inactive commits it when it ends.
    bool autoCommit = false;
    /// Sees the database as it was at the start, instead of all that is committed.
    bool snapshot = false;
    /// Seconds to wait for a row that another transaction has changed; 0 fails at once.
    int lockTimeout = 0;
};

/// A transaction that can be started and ended any number of times; a connection has many.
/// The first statement starts it. Destroying it rolls it back.
///
/// Read committed keeps no row version for the statements that read it: once another transaction has replaced a
/// row's text or data and committed, the server may collect the version read, and its blob with it, while the
/// statement is still at work, or before its caller has read the blob; and another transaction's new blob, committed
/// or not, may take its place under the same ID. So a statement that returns blobs holds a snapshot beside it from
/// before it runs until it ends, which keeps every version that it reads. A blob read by its ID after its statement
/// has ended, or one that a statement's own work finds gone at the server, can still be missing. The server then
/// finds no blob for the ID. Such a statement is run again, a few times at most, and sees the row as it now is: a
/// statement that the server failed, which undid all it had done, and a select read by row(), scalar() or column().
/// Otherwise, as when the caller had already read rows of it, the failure is a LockConflict. A snapshot keeps what it
/// reads.
class Transaction : public QObject
{
public:
    static constexpr TransactionOptions ReadOnly{.readOnly = true};
    static constexpr TransactionOptions AutoCommit{.autoCommit = true};

    explicit Transaction(Connection& connection, TransactionOptions options = {});
    ~Transaction() override;

    Connection& connection() const;
    const TransactionOptions& options() const { return m_options; }
    /// Takes effect at the next start.
    void setOptions(const TransactionOptions& options) { m_options = options; }

    bool isActive() const;
    /// Active on a connection that was lost since it began: the server has undone its work, and every statement of it
    /// fails until its owner ends it.
    bool hasLostItsConnection() const;
    /// Active with a statement run since it began that may have written: an insert, an update, a delete or a
    /// procedure, not a select. A rollback to a savepoint forgets those after it.
    bool hasWrites() const;
    /// How many such statements ran since it began, for telling those of a caller from others.
    qint64 writeCount() const;
    /// start() does nothing when active; the three ends do nothing when inactive.
    /// Inside a SaveScope a commit is left to the outermost scope.
    void start();
    void commit();
    /// Makes the work durable and stays active, with its open queries.
    void commitRetaining();
    void rollback();

    /// Runs a statement and gives the number of rows it changed.
    /// Here and below, entries of `params` that the statement does not name are ignored.
    int execute(const SqlText& sql, const Params& params = {});
    /// Runs an update or a delete of stored rows by their key that must find one: a statement that changes none,
    /// its row deleted by a colleague meanwhile or no longer the caller's to see, throws the refusal that a data set
    /// gives such a row (RowWriter::rowIsGone), having written nothing. Gives the number of rows it changed.
    int executeOnRow(const SqlText& sql, const Params& params = {});
    /// Runs a statement whose rows are then read with Query::next() or a range-for.
    Query query(const SqlText& sql, const Params& params = {});
    /// The first row of a select, or the outputs of a procedure or RETURNING clause.
    std::optional<Record> row(const SqlText& sql, const Params& params = {});
    /// The first column of that row; null without one.
    Value scalar(const SqlText& sql, const Params& params = {});
    /// The first column of all rows.
    std::vector<Value> column(const SqlText& sql, const Params& params = {});
    /// Sends the text as it is, with no parameters looked for: DDL and the like.
    void executeVerbatim(const QString& text);

    /// Runs `undo` if the work done so far is rolled back, wholly or to a savepoint set before
    /// now, unless `context` is gone. For objects that mark themselves as saved. Must not throw.
    void onRollback(const QObject* context, std::function<void()> undo);

private:
    friend class Query;
    friend class Savepoint;
    friend class SaveScope;
    friend class RowTable;

    struct Undo
    {
        QPointer<const QObject> context;
        std::function<void()> action;
    };

    std::shared_ptr<firebird::TransactionHandle> beginStatement();
    void endStatement(const firebird::TransactionHandle& handle, bool succeeded);
    void ensureStarted();
    bool commitsByItself() const;
    void forgetHandle();
    QByteArray readBlob(qint64 id);
    void undoFrom(size_t mark);
    /// Returns when a statement that failed with `error` on its run `run`, counted from 1, is to run again; else
    /// throws, a blob that was gone as a conflict. `restartable`: a new run cannot repeat what this one did.
    void mayRunAgain(const DatabaseError& error, int run, bool restartable) const;
    template <typename Read>
    auto readWhole(const SqlText& sql, const Params& params, const Read& read);

    QPointer<QObject> m_connection;
    TransactionOptions m_options;
    std::shared_ptr<firebird::TransactionHandle> m_handle;
    std::vector<Undo> m_undo;
    bool m_endsWithStatements = false;
    int m_runningStatements = 0;
    int m_saveScopes = 0;
    /// The transaction was rolled back, or lost with its connection, while a save was open in it: that save can only
    /// fail now, and its later statements must not begin another transaction and store the rest without the lost part.
    bool m_saveBroken = false;
};

/// A point inside a transaction that work can be rolled back to. It starts the transaction, and
/// while it is held a SaveScope leaves the commit to the transaction's owner.
/// Destroying it keeps the work.
class Savepoint
{
public:
    explicit Savepoint(Transaction& transaction);
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    ~Savepoint();

    /// False once it was ended, or its transaction was.
    bool isHeld() const;
    /// Ends it and keeps the work.
    void release();
    /// Ends it and undoes the work since it was set.
    void rollback();

private:
    std::shared_ptr<firebird::TransactionHandle> heldHandle() const;

    QPointer<Transaction> m_transaction;
    std::weak_ptr<firebird::TransactionHandle> m_handle;
    int m_id = 0;
    size_t m_undoMark = 0;
    qint64 m_writesBefore = 0;
};

/// Makes the rest of a block one save: all of it is stored or none.
///
///     SaveScope save(transaction);
///     applyUpdates({&orders, &lines});
///     transaction.execute(kRecalculate, {{"ID", id}});
///
/// Scopes nest, and the outermost commits when its block ends; a failing commit throws from there.
/// When an exception leaves a scope, what was done inside it is rolled back, and the data sets
/// applied inside it hold their changes again. What the transaction held before stays.
class SaveScope
{
public:
    enum Ending {
        Commit,
        KeepOpen, ///< all or nothing, but the commit is left to the transaction's owner
    };

    explicit SaveScope(Transaction& transaction, Ending ending = Commit);
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;
    ~SaveScope() noexcept(false);

private:
    void succeed();
    void fail() noexcept;

    Transaction& m_transaction;
    std::optional<Savepoint> m_savepoint;
    bool m_committedByItself;
    bool m_commits;
    int m_exceptions;
};

} // namespace quenley
