#pragma once

#include "platform/data/decimal.h"
#include "platform/system/spell_out.h"

namespace quenley {

/// Amounts and quantities in words, in English, Bulgarian or Spanish; any other language gives English.
/// Numbers are rounded half away from zero to the decimals shown. The examples are for 21.05 with "euros" and "cents".
class TNumberToText
{
public:
    explicit TNumberToText(const QString& languageCode);

    /// "twenty-one and 05/100"; in Bulgarian with "лв." and "ст.".
    QString SumSlovom(const Decimal& amount) const;
    /// "twenty-one and five cents"; in Bulgarian with "лв." and "ст.".
    QString SumSlovomSt(const Decimal& amount) const;
    /// "twenty-one euros and 05 cents"
    QString SumSlovomUni(const Decimal& amount, const QString& unit, const QString& fraction) const;
    /// "twenty-one euros and five cents"
    QString SumSlovomStUni(const Decimal& amount, const QString& unit, const QString& fraction) const;

    /// With as many decimals as it has, up to four: "twenty-one and 05/100".
    QString QtySlovom(const Decimal& quantity) const;
    /// With one to four decimals; for three, "twenty-one and 050/1000 euros".
    QString QtySlovom(const Decimal& quantity, int decimals, const QString& unit = {}) const;
    /// The fraction is in thousandths, as grams are of a kilogram: "twenty-one euros and fifty cents".
    QString QtySlovomUni(const Decimal& quantity, const QString& unit, const QString& fraction) const;

private:
    struct TLanguage;
    struct TParts;

    TParts Split(const Decimal& number, int decimals) const;
    QString Words(qint64 number, Gender gender = Gender::Masculine) const;

    const TLanguage& FLanguage;
};

/// The converter of the interface language.
const TNumberToText& NumberToText();

} // namespace quenley
