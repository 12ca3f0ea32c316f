/*
 * Prepares a statement and carries values into and out of it. The constructor lays out both
 * messages; bind() then fills the input, execute() runs the statement or opens its cursor, and
 * fetch() puts the next row into the output, where value() decodes it. An open cursor is entered
 * in its transaction's list, so that the transaction can close it before it ends; closeCursor()
 * takes it off again.
 */
#include "platform/data/firebird/statement.h"

#include "platform/data/cell_coding.h"
#include "platform/data/errors.h"
#include "platform/data/firebird/transaction_handle.h"

#include <QBuffer>
#include <QCoreApplication>

#include <ibase.h>

namespace quenley::firebird {

Statement::Statement(TransactionHandle& transaction, QString source, ParsedSql sql)
    : m_attachment(*transaction.attachment()), m_source(std::move(source)), m_sql(std::move(sql))
{
    // With these two, an error carries the statement as its author wrote it, and a lost connection
    // is noted at the attachment.
    Status status(&m_attachment, &m_source);
    m_handle.reset(m_attachment.handle().prepare(&status, transaction.handle(), 0, m_sql.text.toUtf8(), SQL_DIALECT_V6,
                                                 Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    m_hasCursor = m_handle->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR;
    m_input = Message(m_handle->getInputMetadata(&status), Message::Input);
    m_output = Message(m_handle->getOutputMetadata(&status), Message::Output);
    // Markers are counted, not names, since one name may stand at several markers. bind() relies
    // on this match when it names the parameter that is too long.
    if (m_input.columns().size() != m_sql.nameOfMarker.size())
        throw DataError(QString("Every parameter needs a name: %1").arg(m_source));

    // Backwards, because insert() replaces an earlier entry: of the columns ID, NAME, ID the name
    // ID ends up at 0, the first.
    for (int i = std::ssize(m_output.columns()) - 1; i >= 0; --i)
        m_columnIndexes.insert(m_output.columns()[i].name.toUpper(), i);
}

Statement::~Statement()
{
    // The cursor goes before the statement it belongs to, and the transaction must not keep a
    // pointer to this object.
    closeCursor();
    discard(m_handle, &Firebird::IStatement::free<Status>);
}

int Statement::columnIndex(const QString& name) const
{
    // The keys are in upper case, so a name written that way is found without being converted.
    const int index = m_columnIndexes.value(name, -1);
    return index >= 0 ? index : m_columnIndexes.value(name.toUpper(), -1);
}

void Statement::bind(int marker, const Value& value, TransactionHandle& transaction)
{
    const ColumnInfo& column = m_input.columns()[marker];
    // An empty entry for a number or a date means null, whereas empty text stays empty text.
    const bool isNull = value.isNull() || ((isNumeric(column.type) || isTemporal(column.type)) && value.isEmpty());
    m_input.setNull(marker, isNull);
    if (isNull || column.type == FieldType::Unknown)
        return;

    // Asked before the type, since a field of type Blob may also be a string of bytes, which is
    // bound in place.
    if (m_input.isBlobId(marker)) {
        QBuffer buffer;
        buffer.setData(value.toBytes());
        buffer.open(QIODevice::ReadOnly);
        bind(marker, buffer, transaction);
    } else if (column.type != FieldType::String && column.type != FieldType::Blob) {
        m_input.setCell(marker, encodeCell(value, column.type, column.scale));
    } else if (!m_input.setBytes(marker, value.toBytes())) {
        // Cut short, the text would be stored so by a statement that writes, also by a procedure that a select runs,
        // and a search would look for less than was asked: what does not fit is refused whole.
        throw TextTooLongError(m_sql.names[m_sql.nameOfMarker[marker]], column.size);
    }
}

void Statement::bind(int marker, const StoredValue& value, TransactionHandle& transaction)
{
    const ColumnInfo& column = m_input.columns()[marker];
    const bool fixedSize = value.type != FieldType::String && value.type != FieldType::Memo &&
                           value.type != FieldType::Blob && value.type != FieldType::Unknown;
    // A stored value goes in directly only if its cell means the same in the column: 1250 is 12.50
    // at scale 2 but 1.250 at scale 3. Everything else takes the way through Value.
    const bool asStored = !value.isNull && value.type == column.type && !m_input.isBlobId(marker) &&
                          (value.type == FieldType::String || (fixedSize && value.scale == column.scale));
    if (!asStored)
        return bind(marker, value.toValue(), transaction);
    m_input.setNull(marker, false);
    if (fixedSize)
        m_input.setCell(marker, value.cell);
    else if (!m_input.setBytes(marker, value.text))
        throw TextTooLongError(m_sql.names[m_sql.nameOfMarker[marker]], column.size);
}

void Statement::bind(int marker, QIODevice& source, TransactionHandle& transaction)
{
    if (!m_input.isBlobId(marker))
        return bind(marker, Value(source.readAll()), transaction);
    // The blob is written in full before the statement runs, and the parameter carries only its
    // ID. The ID belongs to this transaction, so execute() needs the same one.
    m_input.setNull(marker, false);
    m_input.setCell(marker, transaction.writeBlob(source));
}

void Statement::execute(TransactionHandle& transaction)
{
    Status status(&m_attachment, &m_source);
    if (!m_hasCursor) {
        // The output is filled by the call itself, so value() can read what the statement returns
        // without a fetch().
        m_handle->execute(&status, transaction.handle(), m_input.metadata(), m_input.data(), m_output.metadata(),
                          m_output.data());
        // Reached only on success, since a failed call has thrown by now.
        ++transaction.writes;
        return;
    }
    m_cursor.reset(m_handle->openCursor(&status, transaction.handle(), m_input.metadata(), m_input.data(),
                                        m_output.metadata(), 0));
    m_cursorTransaction = &transaction;
    // TransactionHandle closes what is in this list before it commits or rolls back.
    transaction.cursors.push_back(this);
    transaction.cursorsMayHaveWritten = transaction.cursorsMayHaveWritten || !transaction.isReadOnly();
}

bool Statement::fetch()
{
    Status status(&m_attachment, &m_source);
    // False means the end of the rows; a failure throws. Each row overwrites the one before it in
    // the buffer.
    return m_cursor->fetchNext(&status, m_output.data()) == Firebird::IStatus::RESULT_OK;
}

void Statement::closeCursor() noexcept
{
    // The entry is removed even if closing the cursor fails afterwards;
    // TransactionHandle::closeCursors() loops until the list is empty and depends on that. A
    // second call finds null and does nothing.
    if (m_cursorTransaction)
        std::erase(std::exchange(m_cursorTransaction, nullptr)->cursors, this);
    discard(m_cursor, &Firebird::IResultSet::close<Status>);
}

int Statement::rowsAffected() const
{
    Status status(&m_attachment, &m_source);
    return static_cast<int>(m_handle->getAffectedRecords(&status));
}

Value Statement::value(int column, TransactionHandle& transaction) const
{
    const ColumnInfo& info = m_output.columns()[column];
    if (m_output.isNull(column) || info.type == FieldType::Unknown)
        return {};
    // Must come before the test for fixed-size types, because the cell of a Memo is an ID and not
    // its content.
    if (m_output.isBlobId(column))
        return Value(transaction.readBlob(m_output.cell(column))).convertedTo(info.type);
    if (info.type != FieldType::String && info.type != FieldType::Blob)
        return decodeCell(m_output.cell(column), info.type, info.scale);

    // Only a view of the row buffer, so both returns below copy it.
    const std::string_view bytes = m_output.bytes(column);
    if (info.type == FieldType::Blob)
        return QByteArray(bytes.data(), std::ssize(bytes));
    return QString::fromUtf8(bytes.data(), std::ssize(bytes));
}

} // namespace quenley::firebird
