#pragma once

#include "platform/system/error.h"

#include <QStringList>

#include <vector>

namespace quenley {

/// A value or an operation that the data layer refuses.
class DataError : public Error
{
public:
    using Error::Error;
};

/// A row that cannot be posted as the user filled it in. The message is meant for the user.
class ValidationError : public DataError
{
public:
    ValidationError(const QString& message, QStringList fieldNames);

    /// The offending fields, so that a window can focus the first.
    const QStringList& fieldNames() const { return m_fieldNames; }

private:
    QStringList m_fieldNames;
};

/// A text parameter longer than the column or argument that takes it. Nothing was written.
class TextTooLongError : public DataError
{
public:
    TextTooLongError(QString parameter, int limit);

    /// In upper case, as Query::parameterNames() has it.
    const QString& parameter() const { return m_parameter; }
    /// In characters.
    int limit() const { return m_limit; }

private:
    QString m_parameter;
    int m_limit;
};

/// A failure reported by the database. message() is the server's whole text.
class DatabaseError : public Error
{
public:
    enum class Kind {
        Other,
        NamedException, ///< raised by a procedure or trigger: see exceptionKey()
        UniqueViolation,
        ForeignKeyViolation,
        NullViolation,
        NoPermission,
        LockConflict,
        LoginRefused,
        ConnectionLost, ///< also a server that cannot be reached
    };

    struct Details
    {
        Kind kind = Kind::Other;
        std::vector<qint64> codes = {};
        int sqlCode = 0;
        QStringList arguments = {};
        QString exceptionName = {};
        QString exceptionKey = {};
        QString statement = {};
        QString record = {};
    };

    DatabaseError(const QString& message, Details details);

    Kind kind() const { return m_details.kind; }
    /// The server's first error code, e.g. 335544665.
    qint64 code() const { return m_details.codes.empty() ? 0 : m_details.codes.front(); }
    const std::vector<qint64>& codes() const { return m_details.codes; }
    int sqlCode() const { return m_details.sqlCode; }
    /// The names and values inside the message, in order: constraint, table and so on.
    const QStringList& arguments() const { return m_details.arguments; }
    /// Of a named exception: its name ("ERRAUDITISCOMPLETED") and its text ("AuditIsCompleted").
    const QString& exceptionName() const { return m_details.exceptionName; }
    const QString& exceptionKey() const { return m_details.exceptionKey; }
    /// The statement that failed, if it was one. Never holds parameter values.
    const QString& statement() const { return m_details.statement; }
    /// The record of a data set whose writing the server refused, as DataSet::recordName gives it; empty when the
    /// statement wrote none, or its record has no name.
    const QString& record() const { return m_details.record; }
    /// The same failure, met writing that record.
    DatabaseError ofRecord(QString name) const;
    /// The server has no blob for an ID that the statement read. Under read committed, the row version that held it
    /// was replaced by another transaction's commit and collected after the statement read it; see Transaction.
    bool isBlobGone() const;
    /// The same failure as a LockConflict: what the statement read was changed by another at the same moment.
    DatabaseError asConflict() const;

private:
    Details m_details;
};

} // namespace quenley
