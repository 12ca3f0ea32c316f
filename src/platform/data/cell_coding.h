#pragma once

#include "platform/data/value.h"

namespace quenley {

inline constexpr qint64 kMillisecondsPerDay = 86'400'000;

/// A value of a fixed-size type as 64 bits, the form in which it passes from the server to a row in memory: see
/// DataSet::rawInteger(). A Double is its bit pattern. Throws DataError for a value that does not fit.
qint64 encodeCell(const Value& value, FieldType type, int scale);
Value decodeCell(qint64 cell, FieldType type, int scale);

/// A value as a row in memory holds it: the cell of a fixed-size type, or the UTF-8 of a String. A statement takes it
/// as it is where its parameter has the same type and scale, so that writing rows converts nothing there.
struct StoredValue
{
    FieldType type = FieldType::Unknown;
    int scale = 0;
    bool isNull = true;
    qint64 cell = 0;
    QByteArray text; ///< of a String

    Value toValue() const;
};

/// The length in bytes of the first `characters` characters of UTF-8 text.
qsizetype utf8Prefix(const QByteArray& text, qsizetype characters);

} // namespace quenley
