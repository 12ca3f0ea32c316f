#pragma once

#include "platform/system/call_stack.h"

#include <QString>

#include <stdexcept>

namespace quenley {

/// The base of all our exceptions. The message is written for the user.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message);

    QString message() const;
    /// Where it was thrown.
    const CallStack& callStack() const { return m_callStack; }

private:
    CallStack m_callStack = CallStack::current();
};

/// Abandons the current operation without a message: the user cancelled, or has been told already.
class Abort : public Error
{
public:
    Abort();
};

} // namespace quenley
