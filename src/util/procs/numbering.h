#pragma once

#include <QString>

namespace quenley {

/// Numbers with letters as spreadsheet columns are: 1 is the first letter, and the first letter twice follows the last.
/// Empty below 1.
QString IntToAlphabetDigits(int number, QStringView alphabet);
QString IntToLetters(int number);

/// The reverse; an empty text gives 1. Raises an error for a character outside the alphabet.
int AlphabetDigitsToInt(QStringView alphabet, QStringView letters);
int LettersToInt(QStringView letters);

/// Empty below 1; thousands are repeated without limit.
QString IntToRoman(int number);

} // namespace quenley
