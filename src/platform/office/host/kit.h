#pragma once

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKit.hxx>
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

#include <QString>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <dlfcn.h>

namespace quenley::office {

/// Reads and frees a text that the kit allocated.
inline QString takeText(char* text)
{
    const QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

/// What the kit does not offer, the library that it loaded exports; null where this build of it does not.
template <class Function>
Function* optionalOfficeFunction(const char* symbol)
{
    return reinterpret_cast<Function*>(dlsym(dlopen("libmergedlo.so", RTLD_LAZY | RTLD_NOLOAD), symbol));
}

/// The same, for what cannot be done without.
template <class Function>
Function* officeFunction(const char* symbol)
{
    Function* function = optionalOfficeFunction<Function>(symbol);
    if (!function)
        throw std::runtime_error(std::string("This build of LibreOffice lacks ") + symbol);
    return function;
}

} // namespace quenley::office
