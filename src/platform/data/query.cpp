/*
 * Runs one SQL statement in a transaction and hands out its rows or outputs. execute() leads to
 * Private::run(), which enrols the statement with the transaction, prepares it, binds the
 * parameters and executes it. A result with a cursor is then fetched row by row by next(); without
 * a cursor, the outputs are copied and the statement ends at once. `running`, `position` and
 * `statement` carry the state between calls: the first two are cleared when a run ends or fails,
 * while the prepared statement is kept for the next run.
 */
#include "platform/data/query.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"
#include "platform/data/firebird/statement.h"
#include "platform/data/firebird/transaction_handle.h"
#include "platform/data/rows/row_table.h"
#include "platform/data/rows/row_writer.h"
#include "platform/data/statement_hook.h"
#include "platform/data/text_pieces.h"

#include <QIODevice>

#include <algorithm>
#include <map>

namespace quenley {

using firebird::Statement;
using firebird::TransactionHandle;

struct Query::Private
{
    // The setters leave one of the three set and clear the others; with none set, bind() throws. A
    // null Value counts as set, because the optional then holds it.
    struct Parameter
    {
        std::optional<Value> value;
        std::optional<StoredValue> stored;
        // Not owned, and must live until the run that reads it. bind() swaps it for null as it
        // reads, so another run needs another setStream().
        QIODevice* stream = nullptr;
    };

    // BeforeFirst and OnRow belong to a cursor, the two Outputs states to a statement without one.
    // Outputs can be read in both; the difference only tells next() whether their one row is still
    // to come.
    enum class Position { NoRow, BeforeFirst, OnRow, OutputsUnread, OutputsRead };

    ~Private();

    Transaction& liveTransaction() const;
    int parameterIndex(const FieldRef& parameter) const;
    int currentColumn(const FieldRef& column) const;
    bool hasOutputs() const { return position == Position::OutputsUnread || position == Position::OutputsRead; }

    template <typename Work>
    void failing(const Work& work);
    void run();
    void begin();
    void prepare();
    void bind();
    void readOutputs();
    bool returnsBlobs() const;
    void end(bool succeeded);
    void returnStatement();

    QPointer<Transaction> transaction;
    SqlText sql;
    ParsedSql parsed;
    std::vector<Parameter> parameters;
    // Where `statement` was taken from and has to be returned to. It is held separately because
    // the next run may find its transaction on another attachment.
    std::shared_ptr<firebird::Attachment> attachment;
    std::unique_ptr<Statement> statement;
    std::shared_ptr<TransactionHandle> running; ///< while it counts as a statement of the transaction
    std::shared_ptr<TransactionHandle> keeper;  ///< keeps the versions read while their blobs may still be read
    std::vector<Value> outputs;                 ///< of a statement without a cursor; they outlast the transaction
    Position position = Position::NoRow;
    bool failedAtServer = false; ///< the last run failed as the server ran it, which undid all it had done
};

Query::Private::~Private()
{
    // Ending the statement can throw, which must not leave a destructor, so the error is only
    // logged.
    try {
        end(true);
    } catch (const Error& error) {
        qWarning("A query could not be closed: %s", error.what());
    }
    returnStatement();
}

Transaction& Query::Private::liveTransaction() const
{
    // The QPointer turns null when the transaction is destroyed, so a query that outlived it ends
    // in an error and not in a dangling reference.
    if (!transaction)
        throw DataError(QString("A query was used after its transaction was destroyed: %1").arg(sql.text()));
    return *transaction;
}

int Query::Private::parameterIndex(const FieldRef& parameter) const
{
    // An index of 0 or more wins over the name. The names are held in upper case, hence toUpper();
    // an unknown name gives -1 and is refused below, as index 2 is when there are two names.
    const qsizetype index = parameter.index >= 0 ? parameter.index : parsed.names.indexOf(parameter.name.toUpper());
    if (index < 0 || index >= parsed.names.size())
        throw DataError(QString("Parameter \"%1\" not found in: %2").arg(parameter.name, sql.text()));
    return static_cast<int>(index);
}

int Query::Private::currentColumn(const FieldRef& column) const
{
    if (position != Position::OnRow && !hasOutputs())
        throw DataError(QString("The query is not on a row: %1").arg(sql.text()));
    const int index = column.index >= 0 ? column.index : statement->columnIndex(column.name);
    if (index < 0 || index >= std::ssize(statement->output().columns()))
        throw DataError(QString("Field \"%1\" not found in: %2").arg(column.name, sql.text()));
    return index;
}

/// Runs `work`, and ends the statement as failed should it throw.
template <typename Work>
void Query::Private::failing(const Work& work)
{
    try {
        work();
    } catch (...) {
        // Clearing the position first keeps columns of a failed run from being read. The bare
        // `throw` keeps the error's type, which the DatabaseError handlers in execute() and next()
        // rely on.
        position = Position::NoRow;
        end(false);
        throw;
    }
}

void Query::Private::begin()
{
    position = Position::NoRow;
    // Ends a former run that is still open, so the transaction never counts two statements for one
    // query.
    end(true);
    if (parsed.isDefinition)
        liveTransaction().connection().releaseStatements();
    running = liveTransaction().beginStatement();
}

void Query::Private::prepare()
{
    if (statement && attachment == running->attachment())
        return;
    // Has to come before `attachment` is overwritten: the old statement goes back to the
    // attachment it was taken from, not to the new one.
    returnStatement();
    attachment = running->attachment();
    statement = attachment->takeStatement(sql.text());
    if (!statement)
        statement = std::make_unique<Statement>(*running, sql.text(), parsed);
}

void Query::Private::bind()
{
    // A stream that the statement takes in more than one place is read once, whole, for all of them.
    std::map<int, Value> readWhole;
    // Markers are the places in the text, and several can share one parameter: for `A = :X or B =
    // :X or C = :Y`, nameOfMarker is 0, 0, 1 and X is bound twice.
    for (int marker = 0; marker < std::ssize(parsed.nameOfMarker); ++marker) {
        const int index = parsed.nameOfMarker[marker];
        Parameter& parameter = parameters[index];
        // This lookup must come first: at the second marker of a shared stream the pointer is
        // already null, and the parameter would seem never to have been set.
        if (const auto whole = readWhole.find(index); whole != readWhole.end())
            statement->bind(marker, whole->second, *running);
        else if (parameter.stream && std::ranges::count(parsed.nameOfMarker, index) > 1)
            statement->bind(marker, readWhole[index] = Value(std::exchange(parameter.stream, nullptr)->readAll()),
                            *running);
        else if (parameter.stream)
            statement->bind(marker, *std::exchange(parameter.stream, nullptr), *running);
        else if (parameter.value)
            statement->bind(marker, *parameter.value, *running);
        else if (parameter.stored)
            statement->bind(marker, *parameter.stored, *running);
        else
            throw DataError(QString("Parameter \"%1\" has no value in: %2").arg(parsed.names[index], sql.text()));
    }
}

void Query::Private::readOutputs()
{
    outputs.clear();
    // Copied while `running` is still held, as reading a value needs it; run() ends the statement
    // right afterwards.
    for (int i = 0; i < std::ssize(statement->output().columns()); ++i)
        outputs.push_back(statement->value(i, *running));
    // A statement with no output columns, such as a plain update, leaves no row, so next() returns
    // false at once.
    position = outputs.empty() ? Position::NoRow : Position::OutputsUnread;
}

bool Query::Private::returnsBlobs() const
{
    const firebird::Message& row = statement->output();
    for (int i = 0; i < std::ssize(row.columns()); ++i)
        if (row.isBlobId(i))
            return true;
    return false;
}

void Query::Private::end(bool succeeded)
{
    // Taking the handle out first makes a second call do nothing, even when the first one threw
    // halfway, so endStatement() is called at most once per run.
    const std::shared_ptr<TransactionHandle> handle = std::exchange(running, nullptr);
    if (!handle)
        return;
    if (statement)
        statement->closeCursor();
    keeper.reset();
    // With the transaction destroyed there is nobody left to tell, but the cursor has still been
    // closed above.
    if (transaction)
        transaction->endStatement(*handle, succeeded);
}

// Callers end the run first, so that no statement with an open cursor is handed to the attachment,
// from which prepare() may take it again.
void Query::Private::returnStatement()
{
    if (statement)
        attachment->keepStatement(std::move(statement));
}

Query::Query(Transaction& transaction, const SqlText& sql) : d(std::make_unique<Private>())
{
    d->transaction = &transaction;
    setSql(sql);
}

// Defaulted here, where Private is complete. A moved-from query has a null `d` and can only be
// destroyed or assigned to.
Query::Query(Query&& other) noexcept = default;
Query& Query::operator=(Query&& other) noexcept = default;
Query::~Query() = default;

const SqlText& Query::sql() const
{
    return d->sql;
}

void Query::setSql(const SqlText& sql)
{
    // The same text keeps the open result, the parameters and the prepared statement.
    if (sql == d->sql)
        return;
    close();
    // prepare() compares attachments and not texts, so a statement left here would be run in place
    // of the new text.
    d->returnStatement();
    d->sql = sql;
    d->parsed = parseSql(sql.text());
    d->parameters.assign(d->parsed.names.size(), {});
}

Transaction& Query::transaction() const
{
    return d->liveTransaction();
}

void Query::setTransaction(Transaction& transaction)
{
    // Comes before the pointer changes, because end() reports to whichever transaction `d` names.
    // The prepared statement stays, and is used again if the new transaction has the same
    // attachment.
    close();
    d->transaction = &transaction;
}

const QStringList& Query::parameterNames() const
{
    return d->parsed.names;
}

bool Query::hasParameter(const QString& name) const
{
    return d->parsed.names.contains(name, Qt::CaseInsensitive);
}

Query& Query::set(const FieldRef& parameter, Value value)
{
    Private::Parameter& target = d->parameters[d->parameterIndex(parameter)];
    target.value = std::move(value);
    target.stored.reset();
    target.stream = nullptr;
    return *this;
}

// Beside Query, whose parameters it reaches as a friend.
void RowTable::setStored(Query& query, int parameter, StoredValue value)
{
    Query::Private::Parameter& target = query.d->parameters[query.d->parameterIndex(parameter)];
    target.value.reset();
    target.stored = std::move(value);
    target.stream = nullptr;
}

Query& Query::set(const Params& params)
{
    for (int i = 0; i < d->parsed.names.size() && !params.isEmpty(); ++i) {
        if (const Value* value = params.find(d->parsed.names[i]))
            set(i, *value);
    }
    return *this;
}

Query& Query::setStream(const FieldRef& parameter, QIODevice& source)
{
    d->parameters[d->parameterIndex(parameter)] = {.stream = &source};
    return *this;
}

Value Query::parameter(const FieldRef& parameter) const
{
    const Private::Parameter& given = d->parameters[d->parameterIndex(parameter)];
    // A parameter given as a stream reads as null here, just like one that was never set.
    return given.stored ? given.stored->toValue() : given.value.value_or(Value());
}

void Query::prepare()
{
    d->begin();
    d->failing([this] { d->prepare(); });
    // The transaction stops counting the statement, but `statement` remains, so columns() can
    // answer and the next run need not prepare again.
    d->end(true);
}

void Query::Private::run()
{
    begin();
    failedAtServer = false;
    failing([this] {
        // Called inside failing(), so a hook that throws also ends the statement as failed.
        if (!beforeEachStatement().isEmpty())
            beforeEachStatement()(sql);
        prepare();
        bind();
        // Before the statement reads anything, so that all it reads stays until it ends.
        if (returnsBlobs())
            keeper = running->keepVersionsRead();
        // Only an error of the execution itself sets the flag; one from preparing or binding
        // leaves it false.
        try {
            statement->execute(*running);
        } catch (const DatabaseError&) {
            failedAtServer = true;
            throw;
        }
        if (statement->hasCursor())
            position = Position::BeforeFirst;
        else
            readOutputs();
    });
    // The copied outputs stay readable after this. A cursor keeps `running` until next() runs out
    // of rows, close() is called or an error ends it.
    if (!statement->hasCursor())
        end(true);
}

Query& Query::execute(const Params& params)
{
    set(params);
    for (int run = 1;; ++run) {
        // A stream is read once, so a statement that took one cannot be run again.
        const bool takesStream = std::ranges::any_of(d->parameters, [](const auto& p) { return p.stream != nullptr; });
        // `takesStream` is worked out before the run because bind() clears the streams. The loop
        // has no other way out than success or a throw, so when mayRunAgain() returns, the
        // statement is run again, with `run` at 2 after the first failure.
        try {
            d->run();
            return *this;
        } catch (const DatabaseError& error) {
            d->liveTransaction().mayRunAgain(error, run, d->failedAtServer && !takesStream);
        }
    }
}

bool Query::next()
{
    using enum Private::Position;
    // The first call reports the outputs as a row. The second finds `running` null and returns
    // false, yet the outputs can still be read.
    if (d->position == OutputsUnread) {
        d->position = OutputsRead;
        return true;
    }
    if (!d->running)
        return false;

    try {
        d->failing([this] {
            d->running->handle();
            d->position = d->statement->fetch() ? OnRow : NoRow;
        });
    } catch (const DatabaseError& error) {
        // Rows already handed out cannot be taken back, so the statement is not run again here:
        // mayRunAgain() is given false, and if it returns, the error goes on to the caller.
        d->liveTransaction().mayRunAgain(error, 1, false);
        throw;
    }
    if (d->position == NoRow)
        d->end(true);
    return d->position == OnRow;
}

void Query::close()
{
    d->position = Private::Position::NoRow;
    d->end(true);
}

void Query::expectRowsAffected() const
{
    if (rowsAffected() == 0)
        throw RowWriter::rowIsGone();
}

int Query::rowsAffected() const
{
    return d->statement ? d->statement->rowsAffected() : 0;
}

const std::vector<ColumnInfo>& Query::columns() const
{
    static const std::vector<ColumnInfo> none;
    return d->statement ? d->statement->output().columns() : none;
}

int Query::columnIndex(const QString& name) const
{
    return d->statement ? d->statement->columnIndex(name) : -1;
}

Value Query::operator[](const FieldRef& column) const
{
    const int index = d->currentColumn(column);
    // `running` is null once there are outputs, so they must be answered from the copies and not
    // from the statement.
    if (d->hasOutputs())
        return d->outputs[index];
    try {
        return d->statement->value(index, *d->running);
    } catch (const DatabaseError& error) {
        d->liveTransaction().mayRunAgain(error, 1, false);
        throw;
    }
}

bool Query::isNull(const FieldRef& column) const
{
    return statement().output().isNull(d->currentColumn(column));
}

Record Query::record() const
{
    Record record;
    for (int i = 0; i < std::ssize(columns()); ++i)
        record.set(columns()[i].name, (*this)[i]);
    return record;
}

void Query::readBlob(const FieldRef& column, QIODevice& target) const
{
    const int index = d->currentColumn(column);
    const firebird::Message& row = statement().output();
    // Only a blob of a fetched row that is not null is copied piece by piece. Everything else goes
    // through operator[] below, where a null writes zero bytes.
    if (!d->hasOutputs() && row.isBlobId(index) && !row.isNull(index)) {
        try {
            return d->running->readBlob(row.cell(index), target);
        } catch (const DatabaseError& error) {
            d->liveTransaction().mayRunAgain(error, 1, false);
            throw;
        }
    }

    const QByteArray bytes = (*this)[index].toBytes();
    if (target.write(bytes) != bytes.size())
        throw DataError(target.errorString());
}

namespace {

/// Hands what it is given on to `target` as Utf8Pieces reads it.
class TextPieces : public QIODevice
{
public:
    // A QIODevice refuses writes until it is open.
    explicit TextPieces(QIODevice& target) : m_target(target) { open(QIODevice::WriteOnly); }

    void finish()
    {
        // Hands on what m_pieces still held back after the last write, so it must be called once
        // the blob has been read to its end.
        m_pieces.finish();
        pass();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        m_pieces.add(QByteArrayView(data, size));
        pass();
        // The whole chunk counts as taken even if part of it waits in m_pieces; a smaller number
        // would look like a short write to the caller.
        return size;
    }

private:
    void pass()
    {
        const QByteArray text = m_pieces.takeText();
        if (m_target.write(text) != text.size())
            throw DataError(m_target.errorString());
    }

    QIODevice& m_target;
    Utf8Pieces m_pieces{true};
};

} // namespace

void Query::readText(const FieldRef& column, QIODevice& target) const
{
    const int index = d->currentColumn(column);
    const firebird::Message& row = statement().output();
    if (d->hasOutputs() || !row.isBlobId(index) || row.isNull(index)) {
        const QByteArray bytes = (*this)[index].toBytes();
        if (target.write(bytes) != bytes.size())
            throw DataError(target.errorString());
        return;
    }
    TextPieces pieces(target);
    readBlob(index, pieces);
    pieces.finish();
}

bool Query::hasCursor() const
{
    return d->statement && d->statement->hasCursor();
}

const Statement& Query::statement() const
{
    if (!d->statement)
        throw DataError(QString("The query has not been run: %1").arg(d->sql.text()));
    return *d->statement;
}

Hook<const SqlText&>& beforeEachStatement()
{
    // Each thread has its own hook, so one set in a thread is not called for queries run in
    // another.
    thread_local Hook<const SqlText&> hook;
    return hook;
}

} // namespace quenley
