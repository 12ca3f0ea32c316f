#pragma once

#include "core/errors/exception_handler.h"

namespace quenley {

/// The error with the program's versions, the environment and the call stacks. It is for the publisher's staff and
/// is not translated.
QString ExceptionReport(const TExceptionText& text);

} // namespace quenley
