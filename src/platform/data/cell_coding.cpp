/*
 * Turns values into the 64-bit cells of a row and back, and measures UTF-8 text by characters.
 * encodeCell() and decodeCell() must agree on each type's form and be given the same scale, for
 * the cell records neither. Null has no cell form: StoredValue keeps it in a flag that toValue()
 * tests first.
 */
#include "platform/data/cell_coding.h"

#include "platform/data/errors.h"

#include <QCoreApplication>

#include <bit>

namespace quenley {

qint64 encodeCell(const Value& value, FieldType type, int scale)
{
    switch (type) {
    case FieldType::Boolean:
        return value.toBool();
    case FieldType::Integer:
        return value.toInt();
    case FieldType::Decimal: {
        const Decimal number = value.toDecimal().rounded(scale);
        // Rejects a number that could not be brought to the scale or whose units change when
        // narrowed to 64 bits. At scale 2, 12.34 is stored as 1234.
        if (number.scale() != scale || number.units() != static_cast<qint64>(number.units()))
            throw ValidationError(
                QCoreApplication::translate("Value", "The number %1 is too large.").arg(value.toString()), {});
        return static_cast<qint64>(number.units());
    }
    case FieldType::Double:
        return std::bit_cast<qint64>(value.toDouble());
    case FieldType::Date:
        return value.toDate().toJulianDay();
    case FieldType::Time:
        return value.toTime().msecsSinceStartOfDay();
    case FieldType::DateTime: {
        const Value moment = value.convertedTo(type);
        // Julian day 2460000 at 01:00 becomes 2460000 * 86400000 + 3600000 = 212544003600000;
        // decodeCell() gets the day by division and the time from the remainder.
        return moment.toDate().toJulianDay() * kMillisecondsPerDay + moment.toTime().msecsSinceStartOfDay();
    }
    default:
        return value.toInt64();
    }
}

Value decodeCell(qint64 cell, FieldType type, int scale)
{
    // Serves Time as well, since a time of day is below one day's milliseconds and the remainder
    // leaves it unchanged.
    const auto time = [cell] { return QTime::fromMSecsSinceStartOfDay(static_cast<int>(cell % kMillisecondsPerDay)); };
    switch (type) {
    case FieldType::Boolean:
        return cell != 0;
    case FieldType::Decimal:
        return Decimal::fromUnits(cell, scale);
    case FieldType::Double:
        return std::bit_cast<double>(cell);
    case FieldType::Date:
        return QDate::fromJulianDay(cell);
    case FieldType::Time:
        return time();
    case FieldType::DateTime:
        return Value(QDate::fromJulianDay(cell / kMillisecondsPerDay), time());
    default:
        return cell;
    }
}

Value StoredValue::toValue() const
{
    if (isNull)
        return {};
    return type == FieldType::String ? Value(QString::fromUtf8(text)) : decodeCell(cell, type, scale);
}

qsizetype utf8Prefix(const QByteArray& text, qsizetype characters)
{
    // A character takes at least one byte, so text with no more bytes than that fits whole.
    if (text.size() <= characters)
        return text.size();
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Continuation bytes have the form 10xxxxxx. For "aéb" and 2 characters, starts are at 0,
        // 1 and 3; the third finds the count at 0, so the result is 3.
        const bool startsCharacter = (text[at] & 0xC0) != 0x80;
        if (startsCharacter && characters-- == 0)
            return at;
    }
    return text.size();
}

} // namespace quenley
