#pragma once

#include <QStringList>

namespace quenley {

struct Delimiters
{
    QChar separator = u'\t';
    bool quoteAll = false; ///< else only the cells that would be misread without quotes
};

/// One line, without its line break, as spreadsheets read it.
QString delimitedLine(const QStringList& cells, const Delimiters& delimiters);

/// The lines of tab-separated text, as spreadsheets put it on the clipboard.
QList<QStringList> parseDelimited(const QString& text);

} // namespace quenley
