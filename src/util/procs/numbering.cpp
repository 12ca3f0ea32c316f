/*
 * Converts numbers to letters and Roman numerals, and letters back to numbers. The letter forms
 * work with any alphabet, whose length is the base; the Latin versions just supply theirs.
 */
#include "util/procs/numbering.h"

#include "platform/system/error.h"
#include "platform/system/internal_error.h"

#include <QCoreApplication>

#include <utility>

namespace quenley {

namespace {

constexpr QStringView kLatinAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";

} // namespace

QString IntToAlphabetDigits(int number, QStringView alphabet)
{
    QString letters;
    // No letter stands for zero, hence the "- 1" in both places. 28 gives 27 % 26 = 1, "B", then
    // 27 / 26 = 1, "A": together "AB".
    for (qsizetype rest = number; rest > 0 && !alphabet.isEmpty(); rest = (rest - 1) / alphabet.size())
        letters.prepend(alphabet[(rest - 1) % alphabet.size()]);
    return letters;
}

QString IntToLetters(int number)
{
    return IntToAlphabetDigits(number, kLatinAlphabet);
}

int AlphabetDigitsToInt(QStringView alphabet, QStringView letters)
{
    qint64 number = 0;
    for (const QChar letter : letters) {
        const qsizetype digit = alphabet.indexOf(letter) + 1;
        number = number * alphabet.size() + digit;
        // Checked after every letter, so that the 64-bit product cannot overflow on a long text.
        // Case counts: "a" is not in the Latin alphabet.
        if (digit == 0 || !std::in_range<int>(number))
            throw InternalError(QCoreApplication::translate("Numbering", "Internal error"));
    }
    return letters.isEmpty() ? 1 : int(number);
}

int LettersToInt(QStringView letters)
{
    return AlphabetDigitsToInt(kLatinAlphabet, letters);
}

QString IntToRoman(int number)
{
    // Must stay in descending order with the subtractive pairs in between: 1994 takes M, CM, XC
    // and IV.
    static constexpr std::pair<int, const char*> kNumerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    QString roman;
    for (const auto& [value, numeral] : kNumerals) {
        for (; number >= value; number -= value)
            roman += numeral;
    }
    return roman;
}

} // namespace quenley
