/*
 * Builds two kinds of text from a table in memory. delimitedText goes through the records and asks
 * the columns for their texts directly, so groups, spans and styles play no part and each line has
 * one field per column. htmlText goes through the lines, groups and footers included, and steps
 * over the columns a cell spans, which HTML must not list again.
 */
#include "platform/grid/export/text_writers.h"

#include "platform/grid/data_grid.h"

namespace quenley {
namespace {

constexpr const char* kShade = "#f0f1f3";

QString escaped(const QString& text)
{
    // Escaping comes first, or the tags of the line breaks would be escaped too; dropping CR turns
    // CR LF into one break.
    return text.toHtmlEscaped().remove(u'\r').replace(u'\n', "<br>");
}

QString attribute(const char* name, int value)
{
    return value > 1 ? QString(" %1=\"%2\"").arg(name).arg(value) : QString();
}

QString alignAttribute(Qt::Alignment alignment)
{
    return alignment & Qt::AlignRight     ? " align=\"right\""
           : alignment & Qt::AlignHCenter ? " align=\"center\""
                                          : " align=\"left\"";
}

QString titleRows(const GridTable& table)
{
    QString html;
    for (int level = 0; level < table.titles().levels; ++level) {
        html += "<tr>";
        for (const TitleCell& title : table.titles().cells) {
            // A title stands in the row of its first level alone; rowspan carries it through the
            // rest. One at level 0 over two levels is written in the first row and left out of the
            // second.
            if (title.level != level)
                continue;
            html += "<th" + attribute("colspan", title.columnSpan) + attribute("rowspan", title.levelSpan) +
                    alignAttribute(title.isLeaf ? table.columns()[title.column]->titleAlignment() : Qt::AlignHCenter) +
                    " bgcolor=\"" + kShade + "\">" + escaped(title.text) + "</th>";
        }
        html += "</tr>\n";
    }
    return html;
}

// Attributes and tags rather than style sheets, which word processors read only in part.
QString dataCell(const GridTable::Cell& cell, bool shaded)
{
    const CellStyle& style = cell.style;
    QString content = escaped(cell.text);
    // The tags wrap from the inside out, so for a bold and italic cell the b element lies inside
    // the i element.
    for (const auto& [on, tag] :
         {std::pair{style.bold, "b"}, {style.italic, "i"}, {style.underline, "u"}, {style.strikeOut, "s"}}) {
        if (on)
            content = QString("<%1>").arg(tag) + content + QString("</%1>").arg(tag);
    }
    if (style.color.isValid() || style.greyed)
        content = "<font color=\"" + (style.greyed ? "#808080" : style.color.name()) + "\">" + content + "</font>";

    QString html = "<td" + attribute("colspan", cell.span) + alignAttribute(*style.alignment);
    if (style.background.isValid() || shaded)
        html += " bgcolor=\"" + (style.background.isValid() ? style.background.name() : kShade) + "\"";
    // This padding replaces the table's cellpadding on the left, hence the 4 added: an indent of
    // 16 becomes 20 pixels.
    if (style.indent > 0)
        html += QString(" style=\"padding-left:%1px\"").arg(style.indent + 4);
    return html + ">" + content + "</td>";
}

} // namespace

QString delimitedText(const GridTable& table, const Delimiters& delimiters)
{
    QString text;
    const auto addLine = [&](const std::function<QString(int)>& cellText) {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << cellText(column);
        text += delimitedLine(cells, delimiters) + "\r\n";
    };
    if (table.hasTitles())
        addLine([&](int column) { return table.columns()[column]->caption(); });
    for (RowId id : table.records())
        addLine([&](int column) { return table.columns()[column]->text(id); });
    for (int row = 0; row < table.footerRows(); ++row)
        addLine([&](int column) { return table.footer(row, column).text; });
    return text;
}

QString htmlText(const GridTable& table)
{
    // The page declares UTF-8, so whoever stores the text has to encode it that way.
    QString html =
        "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>" +
        escaped(table.grid().window()->windowTitle()) +
        "</title>\n<style>table{border-collapse:collapse} td,th{font-family:sans-serif;font-size:9pt;"
        "border:1px solid #c8ccd2}</style></head>\n<body>\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    if (table.hasTitles())
        html += "<thead>\n" + titleRows(table) + "</thead>\n";
    html += "<tbody>\n";
    for (const GridTable::Line& line : table.lines()) {
        html += "<tr>";
        for (int column = 0; column < table.columnCount();) {
            const GridTable::Cell cell = table.cell(line, column);
            html += dataCell(cell, !line.isRecord());
            // A span is at least 1, which keeps this loop moving.
            column += cell.span;
        }
        html += "</tr>\n";
    }
    return html + "</tbody>\n</table>\n</body></html>\n";
}

} // namespace quenley
