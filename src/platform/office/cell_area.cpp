/*
 * Converts between addresses such as "$B$2:$D$9" and cell rectangles, reading column letters as a
 * base-26 number whose digits run from 1 to 26, with no zero.
 */
#include "platform/office/cell_area.h"

#include <QRegularExpression>

namespace quenley {

namespace {

constexpr int kLetters = 26;

int columnNumber(const QString& letters)
{
    int number = 0;
    // "AB" gives 1, then 1 * 26 + 2 = 28. Going back, 28 gives B from 27 % 26 = 1, and 27 / 26 = 1
    // leaves A.
    for (const QChar letter : letters)
        number = number * kLetters + (letter.unicode() - 'A' + 1);
    return number;
}

QString cellAddress(int row, int column, bool absolute)
{
    QString letters;
    for (; column > 0; column = (column - 1) / kLetters)
        letters.prepend(QChar('A' + (column - 1) % kLetters));
    return QString(absolute ? "$%1$%2" : "%1%2").arg(letters).arg(row);
}

} // namespace

std::optional<CellArea> CellArea::parse(const QString& address)
{
    static const QRegularExpression pattern(R"(^([A-Z]{1,3})([1-9]\d{0,6})(?::([A-Z]{1,3})([1-9]\d{0,6}))?$)");
    const QRegularExpressionMatch match = pattern.match(address.toUpper().remove('$'));
    if (!match.hasMatch())
        return std::nullopt;
    // A single cell has no third group, so its first corner serves as the last one too.
    const int last = match.hasCaptured(3) ? 3 : 1;
    return CellArea{match.captured(2).toInt(), columnNumber(match.captured(1)), match.captured(last + 1).toInt(),
                    columnNumber(match.captured(last))};
}

QString CellArea::address(bool absolute) const
{
    const QString first = cellAddress(firstRow, firstColumn, absolute);
    return rowCount() == 1 && columnCount() == 1 ? first : first + ':' + cellAddress(lastRow, lastColumn, absolute);
}

} // namespace quenley
