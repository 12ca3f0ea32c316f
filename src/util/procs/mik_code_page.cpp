/*
 * Maps each byte to exactly one other, so the length never changes: ASCII stays, 0x80 to 0xBF move
 * up by 0x40, and the rest come from a table.
 */
#include "util/procs/mik_code_page.h"

#include <string_view>

namespace quenley {

namespace {

char Convert(uchar byte)
{
    constexpr std::string_view kFromC0 = R"(\--|-+||\/==|=#\)"
                                         "   ||\xB9\xA7\\///|####"
                                         "\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0\xA0"
                                         "\xA0\xB1\xA0\xA0\xA0\xA0\xA0\xA0\xB0\xB7\x95\xA0\xA0\xA0\xA0\xA0";
    // One entry for each byte from 0xC0 to 0xFF; with fewer, the lookup would run past the end.
    static_assert(kFromC0.size() == 0x40);

    if (byte >= 0xC0)
        return kFromC0[byte - 0xC0];
    const bool isLetter = byte >= 0x80;
    return char(isLetter ? byte + 0x40 : byte);
}

} // namespace

QByteArray MIKToWindows1251(QByteArray text)
{
    for (char& byte : text)
        byte = Convert(uchar(byte));
    return text;
}

} // namespace quenley
