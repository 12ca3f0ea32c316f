#include "platform/data/errors.h"

namespace quenley {

ValidationError::ValidationError(const QString& message, QStringList fieldNames)
    : DataError(message), m_fieldNames(std::move(fieldNames))
{
}

DatabaseError::DatabaseError(const QString& message, Details details) : Error(message), m_details(std::move(details)) {}

} // namespace quenley
