#pragma once

#include <QString>

namespace quenley {

enum class Gender { Masculine, Feminine, Neuter };

/// A whole number in the words of a language, given by its two-letter code in either case. The gender is that of the
/// thing counted, in the languages where it matters.
QString spellOut(qint64 number, const QString& languageCode, Gender gender);

} // namespace quenley
