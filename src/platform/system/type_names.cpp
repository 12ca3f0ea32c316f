/*
 * Makes a C++ symbol readable through the ABI library's demangler, and returns a name that it
 * cannot decode unchanged.
 */
#include "platform/system/type_names.h"

#include "platform/system/c_pointer.h"

#include <cstdlib>
#include <cxxabi.h>

namespace quenley {

QString demangle(const char* name)
{
    const CPointer<char, std::free> readable(abi::__cxa_demangle(name, nullptr, nullptr, nullptr));
    return QString::fromUtf8(readable ? readable.get() : name);
}

} // namespace quenley
