#pragma once

#include <QStringList>

namespace quenley {

/// A list of texts as one text: an item that is empty or holds a blank, a control character, the delimiter or a double
/// quote is put in double quotes, with its own doubled.
QString toCommaText(const QStringList& items, QChar delimiter = u',');

/// The reverse. Outside quotes, blanks separate items too.
QStringList fromCommaText(QStringView text, QChar delimiter = u',');

} // namespace quenley
