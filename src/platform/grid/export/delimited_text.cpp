/*
 * Turns cells into separated text and back: delimitedLine quotes a cell that would be misread and
 * doubles its quotes, and parseDelimited undoes both for tab-separated text.
 */
#include "platform/grid/export/delimited_text.h"

#include <QRegularExpression>

namespace quenley {

QString delimitedLine(const QStringList& cells, const Delimiters& delimiters)
{
    const auto isSpecial = [&](QChar each) { return each == delimiters.separator || each == u'\n' || each == u'\r'; };
    QStringList written;
    for (QString cell : cells) {
        if (delimiters.quoteAll || cell.startsWith(u'"') || std::ranges::any_of(std::as_const(cell), isSpecial))
            cell = u'"' + cell.replace("\"", "\"\"") + u'"';
        written << cell;
    }
    return written.join(delimiters.separator);
}

QList<QStringList> parseDelimited(const QString& text)
{
    static const QRegularExpression cell(R"re(\G(?:"((?:[^"]++|"")*+)"|([^\t\r\n]*+))(\t|\r\n|\n|\r|\z))re");
    QList<QStringList> lines;
    QStringList line;
    for (const QRegularExpressionMatch& match : cell.globalMatch(text)) {
        // An empty match counts as a last empty cell only within a started line. Text "a", tab,
        // "b", line break thus yields one line of two cells, with no empty line after it.
        if (match.capturedLength() == 0 && line.isEmpty())
            break;
        line << (match.hasCaptured(1) ? match.captured(1).replace("\"\"", "\"") : match.captured(2));
        if (match.capturedView(3) != u"\t")
            lines << std::exchange(line, {});
    }
    return lines;
}

} // namespace quenley
