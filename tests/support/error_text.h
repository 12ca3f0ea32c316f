#pragma once

#include "platform/system/error.h"

#include <functional>
#include <string>

namespace quenley::test {

/// The message of the Error that `work` throws, in the form that gMock's matchers take; "no error" when there is none.
inline std::string errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

} // namespace quenley::test
