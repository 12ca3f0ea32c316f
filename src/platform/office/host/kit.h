#pragma once

#define LOK_USE_UNSTABLE_API
#include <LibreOfficeKit/LibreOfficeKit.hxx>
#include <LibreOfficeKit/LibreOfficeKitEnums.h>

#include <QString>

#include <cstdlib>

namespace quenley::office {

/// Reads and frees a text that the kit allocated.
inline QString takeText(char* text)
{
    const QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

} // namespace quenley::office
