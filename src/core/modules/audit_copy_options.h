#pragma once

#include <QString>

namespace quenley {

/// The kinds of working data that may travel when an engagement is copied or followed by the next one. Each feature
/// that owns such data registers its key once, in its Register function; the copy and completion dialogs list them,
/// and the database procedures look for "KEY;" in the text of the chosen keys.
class TAuditCopyOptions
{
public:
    /// `context` and `caption` are the untranslated text, as QT_TRANSLATE_NOOP marks it, so that the caption follows
    /// the language of the interface. Keys are not compared: one registered twice is listed twice.
    static void RegisterOption(const QString& key, const char* context, const char* caption);

    static int Count();
    /// Both raise an error for an index outside 0..Count()-1.
    static QString GetItem(int index);
    static QString GetValue(int index);

    /// For the tests: forgets every registered option.
    static void Clear();
};

/// Not registered: the completion dialog adds it to make every paper of the following engagement active.
inline constexpr char kRestoreActiveOption[] = "RSTACT";

} // namespace quenley
