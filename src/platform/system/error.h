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

/// A fault of the program itself, such as an index out of range or a name that the code got wrong: nothing the user
/// did or can mend. It is reported with its details, never as a plain message.
class InternalError : public Error
{
public:
    using Error::Error;
};

/// Abandons the current operation without a message: the user cancelled, or has been told already.
class Abort : public Error
{
public:
    Abort();
};

} // namespace quenley
