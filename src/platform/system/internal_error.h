#pragma once

#include "platform/system/error.h"

namespace quenley {

/// A fault of the program itself, such as an index out of range or a name that the code got wrong: nothing the user
/// did or can mend. It is reported with its details, never as a plain message.
class InternalError : public Error
{
public:
    using Error::Error;
};

} // namespace quenley
