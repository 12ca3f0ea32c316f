#pragma once

#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "platform/widgets/guard.h"

namespace quenley::test {

/// While it lives, an error that reaches the guard is told as the running program tells it: the server's exceptions
/// in the user's words, in the exception dialog, which a test answers through the driver. The handler it replaced is
/// put back when it goes.
class ErrorsToldByTheProgram
{
public:
    ErrorsToldByTheProgram()
        : replaced(setErrorHandler([](std::exception_ptr error) { GlobalExceptionHandler().HandleException(error); }))
    {
        TServerMessages::RegisterCoreExceptions();
    }
    ~ErrorsToldByTheProgram() { setErrorHandler(replaced); }
    ErrorsToldByTheProgram(const ErrorsToldByTheProgram&) = delete;
    ErrorsToldByTheProgram& operator=(const ErrorsToldByTheProgram&) = delete;

private:
    ErrorHandler replaced;
};

} // namespace quenley::test
