/*
 * Puts amounts and quantities into words. The public methods differ in the decimals they show and
 * in how they arrange the pieces: `Split` rounds the number and prepares its whole part and its
 * fraction in several forms, and `Sentence` joins what is chosen. Words that depend on the
 * language come from a fixed table, to one row of which a converter keeps a reference.
 */
#include "util/words/number_to_text.h"

#include "util/languages/interface_language.h"

namespace quenley {

struct TNumberToText::TLanguage
{
    // Codes are matched in upper case, so "bg" finds "BG". An unknown code gets the first row, so
    // English must stay first.
    static const TLanguage& Of(const QString& code)
    {
        static const TLanguage languages[] = {{"EN", "minus", "and", {}, "cents", Gender::Masculine},
                                              {"BG", "минус", "и", "лв.", "ст.", Gender::Feminine},
                                              {"ES", "menos", "con", {}, "céntimos", Gender::Masculine}};
        const auto found = std::ranges::find(languages, code.toUpper(), &TLanguage::Code);
        return found == std::end(languages) ? languages[0] : *found;
    }

    QString Code;
    QString Minus;
    QString And;
    QString Currency;
    QString Coins;
    Gender CoinGender;
};

// For 21.05 with two decimals: "twenty-one", 5, "05" and "05/100".
struct TNumberToText::TParts
{
    QString Whole; ///< In words, with the sign.
    qint64 Fraction;
    QString Digits;
    QString Ratio;
};

namespace {

constexpr int kMoneyDecimals = 2;
constexpr int kMostDecimals = 4;

// Callers may pass empty words, such as an absent unit; `simplified` removes the extra spaces
// these leave.
QString Sentence(const QStringList& words)
{
    return words.join(' ').simplified();
}

} // namespace

TNumberToText::TNumberToText(const QString& languageCode) : FLanguage(TLanguage::Of(languageCode)) {}

QString TNumberToText::SumSlovom(const Decimal& amount) const
{
    if (!FLanguage.Currency.isEmpty())
        return SumSlovomUni(amount, FLanguage.Currency, FLanguage.Coins);
    return QtySlovom(amount, kMoneyDecimals);
}

QString TNumberToText::SumSlovomSt(const Decimal& amount) const
{
    return SumSlovomStUni(amount, FLanguage.Currency, FLanguage.Coins);
}

QString TNumberToText::SumSlovomUni(const Decimal& amount, const QString& unit, const QString& fraction) const
{
    const TParts parts = Split(amount, kMoneyDecimals);
    return Sentence({parts.Whole, unit, FLanguage.And, parts.Digits, fraction});
}

QString TNumberToText::SumSlovomStUni(const Decimal& amount, const QString& unit, const QString& fraction) const
{
    const TParts parts = Split(amount, kMoneyDecimals);
    // The coin's gender matters in Bulgarian, where a feminine two is "две", not "два".
    return Sentence({parts.Whole, unit, FLanguage.And, Words(parts.Fraction, FLanguage.CoinGender), fraction});
}

QString TNumberToText::QtySlovom(const Decimal& quantity) const
{
    const Decimal shown = quantity.rounded(kMostDecimals, Rounding::HalfAway);
    int decimals = 0;
    // Finds the fewest decimals that lose nothing: 21.05 fails at 0 and 1 and stops at 2. The
    // rounding above ensures an end at four.
    while (shown.rounded(decimals, Rounding::HalfAway) != shown)
        ++decimals;
    return QtySlovom(shown, decimals);
}

QString TNumberToText::QtySlovom(const Decimal& quantity, int decimals, const QString& unit) const
{
    const TParts parts = Split(quantity, decimals);
    return decimals == 0 ? Sentence({parts.Whole, unit}) : Sentence({parts.Whole, FLanguage.And, parts.Ratio, unit});
}

QString TNumberToText::QtySlovomUni(const Decimal& quantity, const QString& unit, const QString& fraction) const
{
    const TParts parts = Split(quantity, 3);
    // A zero fraction is left out here, whereas the sums still name it.
    if (parts.Fraction == 0)
        return Sentence({parts.Whole, unit});
    return Sentence({parts.Whole, unit, FLanguage.And, Words(parts.Fraction), fraction});
}

TNumberToText::TParts TNumberToText::Split(const Decimal& number, int decimals) const
{
    // Rounding comes before splitting, so a carry reaches the whole part: 1.999 with two decimals
    // gives 2 and "00". The sign is taken from the rounded number, so -0.001 gets no minus, while
    // -0.05 keeps it before the zero.
    const Decimal rounded = number.rounded(decimals, Rounding::HalfAway);
    const Decimal size = rounded < 0 ? -rounded : rounded;
    const Decimal whole = size.rounded(0, Rounding::TowardZero);
    const QString denominator = '1' + QString(decimals, '0');
    const qint64 fraction = ((size - whole) * Decimal(denominator)).toInt64();
    const QString digits = QString::number(fraction).rightJustified(decimals, '0');
    return {Sentence({rounded < 0 ? FLanguage.Minus : QString(), Words(whole.toInt64())}), fraction, digits,
            digits + '/' + denominator};
}

QString TNumberToText::Words(qint64 number, Gender gender) const
{
    return spellOut(number, FLanguage.Code, gender);
}

const TNumberToText& NumberToText()
{
    // Built on the first call, with the language current then, and kept from there on.
    static const TNumberToText converter(CurrentLanguageCode());
    return converter;
}

} // namespace quenley
