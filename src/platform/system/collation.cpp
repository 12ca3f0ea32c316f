/*
 * Ranks texts with ICU. Both functions take the calling thread's collator from one helper, which
 * sets its strength on each call, so keys and direct comparisons made with the same sensitivity
 * agree.
 */
#include "platform/system/collation.h"

#include "platform/system/c_pointer.h"

#include <QLocale>

#include <unicode/ucol.h>

namespace quenley {

namespace {

/// Opening a collator is slow, so each thread keeps one until the default locale changes.
const UCollator* collatorFor(Qt::CaseSensitivity sensitivity)
{
    thread_local CPointer<UCollator, ucol_close> collator;
    thread_local QLocale locale;
    if (const QLocale current; !collator || current != locale) {
        locale = current;
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open(locale.language() == QLocale::C ? "en" : qPrintable(locale.name()), &status));
    }
    // The previous call may have left the other strength. Secondary ignores case but still tells
    // accents apart.
    ucol_setStrength(collator.get(), sensitivity == Qt::CaseSensitive ? UCOL_TERTIARY : UCOL_SECONDARY);
    return collator.get();
}

} // namespace

int collate(QStringView left, QStringView right, Qt::CaseSensitivity sensitivity)
{
    return ucol_strcoll(collatorFor(sensitivity), left.utf16(), int(left.size()), right.utf16(), int(right.size()));
}

QByteArray collationKey(QStringView text, Qt::CaseSensitivity sensitivity)
{
    const UCollator* collator = collatorFor(sensitivity);
    QByteArray key(2 * text.size() + 16, Qt::Uninitialized);
    const auto fill = [&] {
        const qsizetype room = key.size();
        // The call returns the length it needs even beyond the room, so a pass that falls short
        // leaves the key sized for the second. Ten characters start with 36 bytes.
        key.resize(ucol_getSortKey(collator, text.utf16(), int(text.size()), reinterpret_cast<uint8_t*>(key.data()),
                                   int(room)));
        return key.size() <= room;
    };
    if (!fill())
        fill();
    return key;
}

} // namespace quenley
