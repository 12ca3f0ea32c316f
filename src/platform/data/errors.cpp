/*
 * Builds the data layer's exceptions and derives changed copies of a DatabaseError, leaving the
 * original as it was.
 */
#include "platform/data/errors.h"

#include <QCoreApplication>

#include <algorithm>

namespace quenley {

ValidationError::ValidationError(const QString& message, QStringList fieldNames)
    : DataError(message), m_fieldNames(std::move(fieldNames))
{
}

// The base is initialized before m_parameter, so the message reads the name before it is moved
// away.
TextTooLongError::TextTooLongError(QString parameter, int limit)
    : DataError(QCoreApplication::translate("Query", "The text for %1 is too long: at most %2 characters fit.")
                    .arg(parameter)
                    .arg(limit)),
      m_parameter(std::move(parameter)),
      m_limit(limit)
{
}

DatabaseError::DatabaseError(const QString& message, Details details) : Error(message), m_details(std::move(details)) {}

bool DatabaseError::isBlobGone() const
{
    // The engine reports it in plain words, under its code for a message of its own.
    constexpr qint64 kPlainMessage = 335544382;
    // The code alone covers other messages too, so the exact text must also be among the
    // arguments.
    return std::ranges::count(m_details.codes, kPlainMessage) > 0 && m_details.arguments.contains("BLOB not found");
}

DatabaseError DatabaseError::asConflict() const
{
    Details details = m_details;
    details.kind = Kind::LockConflict;
    return {message(), std::move(details)};
}

DatabaseError DatabaseError::ofRecord(QString name) const
{
    DatabaseError error = *this;
    error.m_details.record = std::move(name);
    return error;
}

} // namespace quenley
