/*
 * Writes a whole number in words with ICU's rule-based formatter, in the cardinal form of the
 * wanted gender where the language has one.
 */
#include "platform/system/spell_out.h"

#include "platform/system/error.h"

#include <unicode/rbnf.h>

namespace quenley {

QString spellOut(qint64 number, const QString& languageCode, Gender gender)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RuleBasedNumberFormat format(icu::URBNF_SPELLOUT, icu::Locale(languageCode.toLower().toLatin1()), status);
    if (U_FAILURE(status))
        throw Error(u_errorName(status));
    // Each name that the language has replaces the one before it.
    const char* const genders[] = {"masculine", "feminine", "neuter"};
    for (const std::string& rules : {std::string("%spellout-cardinal"), std::string("%spellout-cardinal-masculine"),
                                     std::string("%spellout-cardinal-") + genders[int(gender)]}) {
        // A fresh status for each name, since ICU functions do nothing when handed a failed one. A
        // rule set that the language lacks leaves the previous choice standing.
        UErrorCode missing = U_ZERO_ERROR;
        format.setDefaultRuleSet(icu::UnicodeString::fromUTF8(rules), missing);
    }
    icu::UnicodeString words;
    format.format(int64_t(number), words);
    return QString::fromUtf16(words.getBuffer(), words.length()).remove(QChar::SoftHyphen);
}

} // namespace quenley
