#pragma once

#include <QDateTime>
#include <QString>

namespace quenley {

// How values read in the documents that leave the program, in the user's formats.

inline QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

/// The date alone.
QString ShortDateText(const QDateTime& value);
/// The date, with the time when the value has one.
QString DateTimeText(const QDateTime& value);
/// A number with the user's decimal separator.
QString DecimalText(const QString& invariant);

} // namespace quenley
