/*
 * Picks the reader for a workbook by its first bytes and holds the column and date arithmetic that
 * the readers draw on. formatOf names the format and openWorkbook makes the matching reader.
 * columnNumber and columnLetters undo each other for columns 1 to 16384.
 */
#include "platform/sheet/sheet_reader.h"

#include "platform/sheet/readers_p.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <cmath>

namespace quenley::sheet {
namespace {

constexpr int kLastColumn = 16384; // XFD

} // namespace

Format formatOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SheetError(QCoreApplication::translate("Sheet", "Cannot open \"%1\": %2").arg(path, file.errorString()));
    const QByteArray start = file.read(8);
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return Format::Xls;
    if (!start.startsWith("PK\x03\x04"))
        throw SheetError(QCoreApplication::translate("Sheet", "\"%1\" is not a workbook: it is neither an Excel nor "
                                                              "an OpenDocument spreadsheet file.")
                             .arg(path));
    // An OpenDocument package names its type in its first entry, "mimetype", stored as it is.
    file.seek(0);
    // Both formats begin with the same four bytes. A package without this type is taken for Xlsx,
    // and that reader throws if it finds no list of sheets.
    return file.read(512).contains("application/vnd.oasis.opendocument.spreadsheet") ? Format::Ods : Format::Xlsx;
}

std::unique_ptr<Reader> openWorkbook(const QString& path, Format format)
{
    switch (format) {
    case Format::Xlsx:
        return openXlsx(path);
    case Format::Ods:
        return openOds(path);
    case Format::Xls:
        return openXls(path);
    }
    return {};
}

int columnNumber(QStringView letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar letter : letters) {
        const char16_t upper = letter.toUpper().unicode();
        if (upper < 'A' || upper > 'Z')
            return 0;
        // Digits run from 1 to 26, without a zero: "AB" is 1 * 26 + 2 = 28. Three letters cannot
        // overflow.
        number = number * 26 + (upper - 'A' + 1);
    }
    return number <= kLastColumn ? number : 0;
}

QString columnLetters(int number)
{
    QString letters;
    // Taking 1 off first makes 26 come out as Z: 52 gives Z, then 51 / 26 = 1 gives A, so "AZ".
    for (; number > 0; number = (number - 1) / 26)
        letters.prepend(QChar('A' + (number - 1) % 26));
    return letters;
}

QString serialToIso(double serial)
{
    // An empty result tells the caller that the number is no date.
    if (!std::isfinite(serial) || serial < -700000 || serial > 3000000)
        return {};
    // Rounding removes the error of the binary fraction, which could show a time one second early.
    // 45322.4375 gives 2024-01-31T10:30:00.
    const qint64 milliseconds = std::llround(serial * 86400000.0);
    const QDateTime moment = QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC).addMSecs(milliseconds);
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(Qt::ISODate);
    return moment.toString("yyyy-MM-ddTHH:mm:ss");
}

} // namespace quenley::sheet
