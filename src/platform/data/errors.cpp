#include "platform/data/errors.h"

#include <QCoreApplication>

namespace quenley {

ValidationError::ValidationError(const QString& message, QStringList fieldNames)
    : DataError(message), m_fieldNames(std::move(fieldNames))
{
}

TextTooLongError::TextTooLongError(QString parameter, int limit)
    : DataError(QCoreApplication::translate("Query", "The text for %1 is too long: at most %2 characters fit.")
                    .arg(parameter)
                    .arg(limit)),
      m_parameter(std::move(parameter)),
      m_limit(limit)
{
}

DatabaseError::DatabaseError(const QString& message, Details details) : Error(message), m_details(std::move(details)) {}

} // namespace quenley
