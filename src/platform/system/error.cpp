/*
 * Keeps each message as UTF-8 inside std::runtime_error and decodes it again on request.
 */
#include "platform/system/error.h"

namespace quenley {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

Abort::Abort() : Error("Operation aborted") {}

} // namespace quenley
