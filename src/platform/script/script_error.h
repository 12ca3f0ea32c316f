#pragma once

#include "platform/system/error.h"

#include <QCoreApplication>

namespace quenley::script {

/// A place in a script's text, counted from 1.
struct Position
{
    int line = 1;
    int column = 1;

    /// "line:column"
    QString toString() const;
    bool operator==(const Position&) const = default;
};

/// A script does not compile, or failed while running. The message is the reason followed by the position.
class ScriptError : public Error
{
    Q_DECLARE_TR_FUNCTIONS(ScriptError)

public:
    ScriptError(const QString& reason, Position position);

    QString reason() const { return m_reason; }
    Position position() const { return m_position; }

private:
    QString m_reason;
    Position m_position;
};

/// The script ran too long or recursed too deep. Neither its own `try` nor a forgiving function may swallow this.
class RunawayError : public ScriptError
{
public:
    using ScriptError::ScriptError;
};

} // namespace quenley::script
