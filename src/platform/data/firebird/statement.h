/*
 * Declares a statement that is prepared once and can then be bound and run repeatedly. The
 * transaction is passed to each call that needs one and is remembered only while a cursor is open
 * in it.
 */
#pragma once

#include "platform/data/cell_coding.h"
#include "platform/data/firebird/message.h"
#include "platform/data/sql_parser.h"

#include <QHash>

class QIODevice;

namespace quenley::firebird {

class TransactionHandle;

/// A prepared statement. Its user keeps the attachment alive.
class Statement
{
public:
    Statement(TransactionHandle& transaction, QString source, ParsedSql sql);
    ~Statement();

    const QString& source() const { return m_source; }
    const ParsedSql& sql() const { return m_sql; }
    bool hasCursor() const { return m_hasCursor; }
    const Message& output() const { return m_output; }
    int columnIndex(const QString& name) const;

    void bind(int marker, const Value& value, TransactionHandle& transaction);
    void bind(int marker, const StoredValue& value, TransactionHandle& transaction);
    void bind(int marker, QIODevice& source, TransactionHandle& transaction);
    /// Runs it, or opens its cursor.
    void execute(TransactionHandle& transaction);
    // Needs the cursor that execute() opens when hasCursor() is true.
    bool fetch();
    void closeCursor() noexcept;
    int rowsAffected() const;

    /// Of the current row, with its blob read.
    Value value(int column, TransactionHandle& transaction) const;

private:
    Attachment& m_attachment;
    // Errors are reported with a pointer to this text, so it is set before the statement is
    // prepared.
    QString m_source;
    ParsedSql m_sql;
    Ref<Firebird::IStatement> m_handle;
    bool m_hasCursor = false;
    Message m_input;
    Message m_output;
    // Keyed by the name in upper case; the first of several equal names counts.
    QHash<QString, int> m_columnIndexes;
    Ref<Firebird::IResultSet> m_cursor;
    // Null while this statement is in no transaction's list of cursors.
    TransactionHandle* m_cursorTransaction = nullptr;
};

} // namespace quenley::firebird
