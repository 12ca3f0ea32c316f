/*
 * Runs statements in a transaction that can start and end many times, and decides when it commits,
 * rolls back or lets a statement run again. A statement goes through beginStatement, which starts
 * the transaction if needed and counts it, and endStatement, which under auto-commit commits as
 * the last running one ends. Savepoints and save scopes share the transaction's handle, whose
 * write count and savepoint list, with the undo list, tell how far a partial rollback reaches.
 * While a scope is open, commit calls do nothing; its destructor makes the final decision.
 */
#include "platform/data/transaction.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/firebird/transaction_handle.h"
#include "platform/data/rows/row_writer.h"
#include "platform/data/statement_hook.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <atomic>

namespace quenley {

using firebird::TransactionHandle;

namespace {

QString savepointName(int id)
{
    return QString("SP_%1").arg(id);
}

/// Runs `work`, then tells `end` whether it succeeded.
template <typename Work, typename End>
void runStatement(const Work& work, const End& end)
{
    try {
        work();
    } catch (...) {
        end(false);
        throw;
    }
    // Stands outside the try, so that a commit that fails in `end` is not reported to it again as
    // a failed statement.
    end(true);
}

/// A save whose transaction was rolled back or lost under it.
DatabaseError lostSave()
{
    return DatabaseError(
        QCoreApplication::translate("Connection",
                                    "The connection to the database was lost, and with it the work not yet saved."),
        {.kind = DatabaseError::Kind::ConnectionLost});
}

} // namespace

Transaction::Transaction(Connection& connection, TransactionOptions options)
    : m_connection(&connection), m_options(options)
{
    connect(&connection, &Connection::aboutToClose, this, &Transaction::rollback);
}

Transaction::~Transaction()
{
    rollback();
}

Connection& Transaction::connection() const
{
    if (!m_connection)
        throw DataError("A transaction was used after its connection was destroyed.");
    // The pointer is kept as a QObject because the header only declares Connection; the
    // constructor stores nothing else there, so the cast holds.
    return static_cast<Connection&>(*m_connection);
}

bool Transaction::isActive() const
{
    // A transaction that lost its connection with work in it stays active, and fails, until its owner ends it: its
    // next statement would otherwise begin another, and the work after the loss be committed without that before it.
    return m_handle && (m_handle->isAlive() || m_handle->writes > 0 || m_handle->cursorsMayHaveWritten);
}

bool Transaction::hasLostItsConnection() const
{
    return isActive() && !m_handle->isAlive();
}

bool Transaction::hasWrites() const
{
    return m_handle && m_handle->writes > 0;
}

qint64 Transaction::writeCount() const
{
    return m_handle ? m_handle->writes : 0;
}

void Transaction::start()
{
    ensureStarted();
    m_endsWithStatements = false;
}

void Transaction::ensureStarted()
{
    if (isActive())
        return;
    // Drops a handle that died without writes. If a save scope is open this also sets
    // m_saveBroken, so the check must follow it.
    rollback();
    if (m_saveBroken)
        throw lostSave();
    const auto begin = [this] { m_handle = std::make_shared<TransactionHandle>(connection().attachment(), m_options); };
    // Read before the attempt: only a connection that had looked open gets a second try, and an
    // error from that one goes to the caller.
    const bool seemedOpen = connection().isOpen();
    try {
        begin();
    } catch (const DatabaseError& error) {
        // The server went away while nothing was going on, and may well be back.
        if (!seemedOpen || error.kind() != DatabaseError::Kind::ConnectionLost)
            throw;
        begin();
    }
}

bool Transaction::commitsByItself() const
{
    // While active, what counts is how the transaction was started, not the option: after an
    // explicit start() it is the owner who commits.
    return isActive() ? m_endsWithStatements : m_options.autoCommit;
}

void Transaction::commit()
{
    if (!isActive() || m_saveScopes > 0)
        return;
    m_handle->commit();
    // Reached only if the commit succeeded. After a failed one the undo actions are still listed,
    // and the rollback that follows runs them.
    m_undo.clear();
    forgetHandle();
}

void Transaction::commitRetaining()
{
    if (!isActive() || m_saveScopes > 0)
        return;
    m_handle->commitRetaining();
    m_undo.clear();
}

void Transaction::rollback()
{
    if (!m_handle)
        return;
    // A scope that loses its transaction can no longer succeed. The flag stays set until the
    // outermost scope ends, and ensureStarted refuses to begin another transaction meanwhile.
    m_saveBroken = m_saveBroken || m_saveScopes > 0;
    m_handle->rollback();
    forgetHandle();
    // Comes last, so that the actions start with the transaction already inactive and the work
    // undone.
    undoFrom(0);
}

// Statements still open on the old handle are no longer counted; endStatement recognises them by
// their handle and ignores them.
void Transaction::forgetHandle()
{
    m_handle.reset();
    m_runningStatements = 0;
    m_endsWithStatements = false;
}

void Transaction::onRollback(const QObject* context, std::function<void()> undo)
{
    if (isActive())
        m_undo.push_back({context, std::move(undo)});
}

// Runs the newest actions first and leaves the first `mark` in place: with five listed and a mark
// of 3, the fifth runs, then the fourth. Each is taken off the list before it runs, so it cannot
// run twice.
void Transaction::undoFrom(size_t mark)
{
    while (m_undo.size() > mark) {
        const Undo undo = std::move(m_undo.back());
        m_undo.pop_back();
        if (undo.context)
            undo.action();
    }
}

std::shared_ptr<TransactionHandle> Transaction::beginStatement()
{
    if (!isActive()) {
        ensureStarted();
        // Set only by the statement that starts the transaction, and not inside a save scope,
        // where the scope does the commit.
        m_endsWithStatements = m_options.autoCommit && m_saveScopes == 0;
    }
    ++m_runningStatements;
    // The caller shares ownership, so the handle outlives a rollback that happens while its
    // statement is running.
    return m_handle;
}

void Transaction::endStatement(const TransactionHandle& handle, bool succeeded)
{
    // The transaction may have ended, and even begun anew, while this statement was open; its end
    // must not lower the new count.
    if (&handle != m_handle.get())
        return;
    const bool wasLast = --m_runningStatements == 0;
    if (!m_endsWithStatements)
        return;
    if (wasLast && !succeeded)
        return rollback();
    try {
        // With two statements open, the end of the first leaves a count of 1 and commits any
        // writes while keeping the transaction for the other's cursor; the end of the second
        // brings it to 0 and commits for good.
        if (wasLast)
            commit();
        else if (handle.writes > 0)
            commitRetaining();
    } catch (const Error&) {
        rollback();
        throw;
    }
}

int Transaction::execute(const SqlText& sql, const Params& params)
{
    Query result = query(sql, params);
    // A selectable procedure does its work as its rows are fetched.
    while (result.next()) {
    }
    return result.rowsAffected();
}

int Transaction::executeOnRow(const SqlText& sql, const Params& params)
{
    for (int run = 1;; ++run) {
        // A statement that changed no row did nothing, so it may run again.
        if (const int changed = execute(sql, params); changed > 0)
            return changed;
        if (run == RowWriter::kRunsOnARow)
            throw RowWriter::rowIsGone();
    }
}

Query Transaction::query(const SqlText& sql, const Params& params)
{
    Query result(*this, sql);
    result.execute(params);
    return result;
}

// Must be called from a catch block, since the bare `throw` passes on the error being handled. A
// restartable statement whose blob is gone may fail on runs 1 to 4 and go again; the fifth failure
// becomes a conflict.
void Transaction::mayRunAgain(const DatabaseError& error, int run, bool restartable) const
{
    constexpr int kRuns = 5;
    if (m_options.snapshot || !error.isBlobGone())
        throw;
    if (!restartable || run >= kRuns)
        throw error.asConflict();
}

/// Runs the statement and has `read` take all it wants of its result. A select gives its caller nothing before
/// `read` returns, so it can run again.
template <typename Read>
auto Transaction::readWhole(const SqlText& sql, const Params& params, const Read& read)
{
    for (int run = 1;; ++run) {
        // Declared outside the try because the handler asks it for a cursor. Errors from query()
        // itself therefore go straight to the caller.
        Query result = query(sql, params);
        try {
            return read(result);
        } catch (const DatabaseError& error) {
            mayRunAgain(error, run, result.hasCursor());
        }
    }
}

std::optional<Record> Transaction::row(const SqlText& sql, const Params& params)
{
    return readWhole(sql, params, [](Query& result) {
        std::optional<Record> record = result.next() ? std::optional(result.record()) : std::nullopt;
        result.close();
        return record;
    });
}

Value Transaction::scalar(const SqlText& sql, const Params& params)
{
    return readWhole(sql, params, [](Query& result) {
        Value value = result.next() ? result[0] : Value();
        result.close();
        return value;
    });
}

std::vector<Value> Transaction::column(const SqlText& sql, const Params& params)
{
    return readWhole(sql, params, [](Query& result) {
        std::vector<Value> values;
        for (const Query& row : result)
            values.push_back(row[0]);
        return values;
    });
}

void Transaction::executeVerbatim(const QString& text)
{
    connection().releaseStatements();
    const std::shared_ptr<TransactionHandle> handle = beginStatement();
    const auto execute = [&] {
        if (!beforeEachStatement().isEmpty())
            beforeEachStatement()(SqlText::dynamic(text));
        handle->executeImmediate(text);
        // The text is not examined, so it counts as a write whatever it does, but only once it has
        // succeeded.
        ++handle->writes;
    };
    runStatement(execute, [&](bool succeeded) { endStatement(*handle, succeeded); });
}

QByteArray Transaction::readBlob(qint64 id)
{
    const std::shared_ptr<TransactionHandle> handle = beginStatement();
    QByteArray bytes;
    try {
        runStatement([&] { bytes = handle->readBlob(id); }, [&](bool succeeded) { endStatement(*handle, succeeded); });
    } catch (const DatabaseError& error) {
        // With `restartable` false this always throws: a missing blob as a conflict, other errors
        // unchanged.
        mayRunAgain(error, 1, false);
        throw;
    }
    return bytes;
}

Savepoint::Savepoint(Transaction& transaction) : m_transaction(&transaction)
{
    static std::atomic<int> lastId;
    m_id = ++lastId;
    // Also clears m_endsWithStatements; otherwise the next statement's end could commit under
    // auto-commit and take the savepoint with it.
    transaction.start();
    transaction.m_handle->executeImmediate("savepoint " + savepointName(m_id));
    transaction.m_handle->savepoints.push_back(m_id);
    m_handle = transaction.m_handle;
    m_undoMark = transaction.m_undo.size();
    m_writesBefore = transaction.m_handle->writes;
}

Savepoint::~Savepoint()
{
    try {
        release();
    } catch (const Error&) {
        // The work stays either way, and the transaction's next statement meets the same error.
    }
}

std::shared_ptr<TransactionHandle> Savepoint::heldHandle() const
{
    std::shared_ptr<TransactionHandle> handle = m_handle.lock();
    // All three must hold: the transaction object still exists, it has not moved on to another
    // handle, and this savepoint was neither released nor undone by a rollback to an earlier one.
    const bool held = handle && m_transaction && m_transaction->m_handle == handle &&
                      std::ranges::count(handle->savepoints, m_id) > 0;
    return held ? handle : nullptr;
}

bool Savepoint::isHeld() const
{
    return heldHandle() != nullptr;
}

void Savepoint::release()
{
    if (const std::shared_ptr<TransactionHandle> handle = heldHandle()) {
        // Taken off the list first, so that after a failed release the destructor does not try
        // again. In the statement, "only" leaves savepoints set later in place.
        std::erase(handle->savepoints, m_id);
        handle->executeImmediate("release savepoint " + savepointName(m_id) + " only");
    }
}

void Savepoint::rollback()
{
    const std::shared_ptr<TransactionHandle> handle = heldHandle();
    if (!handle)
        return;
    try {
        handle->executeImmediate("rollback to " + savepointName(m_id));
        handle->executeImmediate("release savepoint " + savepointName(m_id));
    } catch (const DatabaseError& error) {
        // A lost connection has undone the work as well.
        if (error.kind() != DatabaseError::Kind::ConnectionLost)
            throw;
    }
    // Rolling back to a savepoint also ends those set after it: with 3, 5 and 7 listed, rolling
    // back 5 leaves 3.
    handle->savepoints.erase(std::ranges::find(handle->savepoints, m_id), handle->savepoints.end());
    handle->writes = m_writesBefore;
    m_transaction->undoFrom(m_undoMark);
}

SaveScope::SaveScope(Transaction& transaction, Ending ending)
    : m_transaction(transaction),
      m_committedByItself(transaction.commitsByItself()),
      m_commits(ending == Commit || m_committedByItself),
      m_exceptions(std::uncaught_exceptions())
{
    if (transaction.isActive()) {
        // Must precede the new savepoint, which would itself fill the list. A scope inside
        // another, or under a savepoint held by someone else, leaves the commit to them.
        m_commits = m_commits && transaction.m_saveScopes == 0 && transaction.m_handle->savepoints.empty();
        m_savepoint.emplace(transaction);
    } else {
        transaction.start();
    }
    // Counted last: if the constructor throws, no destructor runs to take the count back.
    ++transaction.m_saveScopes;
}

SaveScope::~SaveScope() noexcept(false)
{
    // Lowered first, since commit() does nothing while a scope is counted.
    --m_transaction.m_saveScopes;
    const bool broken =
        std::exchange(m_transaction.m_saveBroken, m_transaction.m_saveBroken && m_transaction.m_saveScopes > 0);
    const auto resumeAutoCommit = qScopeGuard([this] {
        if (m_committedByItself && m_transaction.isActive())
            m_transaction.m_endsWithStatements = true;
    });
    // Compares with the count at construction, so a scope opened during the unwinding of another
    // exception, with 1 before and 1 now, still counts as successful.
    if (std::uncaught_exceptions() > m_exceptions) {
        fail();
        return;
    }
    if (broken) {
        // Whatever met the loss and went on, the save did not happen.
        fail();
        throw lostSave();
    }
    try {
        succeed();
    } catch (const Error&) {
        fail();
        throw;
    }
}

// A KeepOpen scope that started the transaction has neither a commit nor a savepoint to end; its
// work simply stays in the open transaction.
void SaveScope::succeed()
{
    if (m_commits && m_transaction.m_runningStatements > 0)
        m_transaction.commitRetaining(); // The caller is still reading a result.
    else if (m_commits)
        m_transaction.commit();
    else if (m_savepoint)
        m_savepoint->release();
}

void SaveScope::fail() noexcept
{
    try {
        if (m_savepoint && m_savepoint->isHeld())
            return m_savepoint->rollback();
    } catch (const Error&) {
        // Then only rolling back everything keeps half a save out of the database.
    }
    m_transaction.rollback();
}

} // namespace quenley
