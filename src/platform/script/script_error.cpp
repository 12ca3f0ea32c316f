/*
 * Composes the message of a script error at construction and keeps the bare reason beside it.
 */
#include "platform/script/script_error.h"

namespace quenley::script {

QString Position::toString() const
{
    return QString("%1:%2").arg(line).arg(column);
}

// One arg call fills all three places, so a "%2" inside the reason stays as text.
ScriptError::ScriptError(const QString& reason, Position position)
    : Error(
          tr("%1 (line %2, column %3)").arg(reason, QString::number(position.line), QString::number(position.column))),
      m_reason(reason),
      m_position(position)
{
}

} // namespace quenley::script
