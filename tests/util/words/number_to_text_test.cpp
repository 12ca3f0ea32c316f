/*
 * Checks how numbers are spelled out in English, Bulgarian and Spanish. Small adapter functions
 * give the differing methods one signature, so that a single table can name the language, the
 * number, the method and the expected words, and one loop can run them.
 */
#include "util/words/number_to_text.h"

namespace quenley::test {
namespace {

struct Case
{
    const char* language;
    const char* number;
    QString (*words)(const TNumberToText&, const Decimal&);
    QString expected;
};

QString sum(const TNumberToText& words, const Decimal& number)
{
    return words.SumSlovom(number);
}

QString sumInCoins(const TNumberToText& words, const Decimal& number)
{
    // Coins are spelled out too, where SumSlovom leaves them in digits: "една ст." against "05
    // ст.".
    return words.SumSlovomSt(number);
}

QString sumInEuros(const TNumberToText& words, const Decimal& number)
{
    return words.SumSlovomStUni(number, "euros", "cents");
}

QString quantity(const TNumberToText& words, const Decimal& number)
{
    return words.QtySlovom(number);
}

QString kilograms(const TNumberToText& words, const Decimal& number)
{
    return words.QtySlovomUni(number, "kg", "g");
}

QString threeDecimals(const TNumberToText& words, const Decimal& number)
{
    // The fraction is held to three places, so 7.25 gives 250/1000 and not 25/100.
    return words.QtySlovom(number, 3, "t");
}

TEST(NumberToText, AmountsAndQuantitiesInTheThreeLanguages)
{
    // Sums round to two places, so 1000000.999 becomes 1000001.00; quantities keep up to four, so
    // 0.1234567 becomes 1235/10000. Grams are thousandths: 2.05 kg has fifty. The language "de"
    // falls back to English.
    const Case cases[] = {
        {"EN", "21.05", sum, "twenty-one and 05/100"},
        {"EN", "21.05", sumInEuros, "twenty-one euros and five cents"},
        {"EN", "1000000.999", sum, "one million one and 00/100"},
        {"EN", "-3.5", quantity, "minus three and 5/10"},
        {"EN", "12", quantity, "twelve"},
        {"EN", "0.1234567", quantity, "zero and 1235/10000"},
        {"EN", "2.05", kilograms, "two kg and fifty g"},
        {"EN", "2", kilograms, "two kg"},
        {"EN", "7.25", threeDecimals, "seven and 250/1000 t"},
        {"BG", "21.05", sum, "двайсет и един лв. и 05 ст."},
        {"BG", "1.01", sumInCoins, "един лв. и една ст."},
        {"BG", "2002", quantity, "две хиляди и два"},
        {"ES", "21.05", sum, "veintiún con 05/100"},
        {"ES", "1.5", sumInEuros, "un euros con cincuenta cents"},
        {"de", "3", quantity, "three"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(each.words(TNumberToText(each.language), Decimal(QString(each.number))), each.expected)
            << each.language << " " << each.number;
    }
}

} // namespace
} // namespace quenley::test
