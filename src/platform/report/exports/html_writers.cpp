/*
 * Writes a document as HTML in two ways. The flowing page runs the sheets together and lets a
 * TextFlow turn blocks into paragraphs and tables; the layered page puts the items at their exact
 * places on sheets of the paper's size. Both build on the same functions for lettering, frames and
 * content. Strings are joined as finished markup, so text from the document is escaped where it
 * enters, not later.
 */
#include "platform/report/document/painting.h"
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/writers.h"

#include <QRegularExpression>

// The styles stand on the elements, since word processors and mail programs drop style sheets.

namespace quenley::report {
namespace {

// Fixed notation with two decimals, never an exponent, and a point whatever the locale: 12.5 gives
// "12.50mm".
QString millimetres(const char* property, double value)
{
    return QString("%1:%2mm;").arg(property).arg(value, 0, 'f', 2);
}

QString element(const QString& name, const QString& style, const QString& content, const QString& attributes = {})
{
    // Nothing is escaped here; style, content and attributes must arrive ready for use.
    return '<' + name + attributes + " style=\"" + style + "\">" + content + "</" + name + '>';
}

QString letteringStyle(const Lettering& style)
{
    // The name stands in single quotes inside a double-quoted attribute, so what is not a letter,
    // digit, underscore, blank or hyphen is removed. That also takes out "%", which a later arg
    // would read as a placeholder. The Unicode option keeps letters of other scripts.
    static const QRegularExpression notOfAName(R"([^\w -])", QRegularExpression::UseUnicodePropertiesOption);
    return QString("font-family:'%1';font-size:%2pt;color:%3;")
               .arg(QString(style.font).remove(notOfAName))
               .arg(style.size)
               .arg(style.color.name()) +
           (style.bold ? "font-weight:bold;" : "") + (style.italic ? "font-style:italic;" : "") +
           (style.underline ? "text-decoration:underline;" : "");
}

QString frameStyle(const Item& item)
{
    const Look& look = *item.look;
    QString style = look.fill.isValid() ? "background:" + look.fill.name() + ';' : QString();
    for (const char* side : borderedSides(look, {"top", "left", "bottom", "right"}))
        style += QString("border-%1:%2mm solid %3;").arg(side).arg(look.borderWidth).arg(look.borderColor.name());
    // An item that is shown as a picture gets no padding.
    return paragraphsOf(item) ? style + QString("padding:%1mm %2mm;").arg(look.verticalPadding()).arg(look.padding)
                              : style;
}

QString content(const Item& item, double spaceAfter = 0)
{
    const auto paragraphs = paragraphsOf(item);
    if (!paragraphs) {
        // The image is embedded as data, so the page needs no files beside it. The description
        // goes in with the last call of arg, so a "%1" in it stays as it is.
        return QString(R"(<img width="%1" height="%2" src="data:image/png;base64,%3" alt="%4">)")
            .arg(qRound(item.rect.width() * Graphic::kPixelsPerMillimetre))
            .arg(qRound(item.graphic->height() * Graphic::kPixelsPerMillimetre))
            .arg(renderGraphic(item).toBase64(), item.plainText().toHtmlEscaped());
    }
    // pre-wrap keeps repeated blanks, which HTML would otherwise fold into one. Vertical writing
    // runs downwards; half a turn makes it read upwards.
    const QString style = QString("margin:0 0 %1mm %2mm;font-size:%3pt;white-space:pre-wrap;")
                              .arg(spaceAfter)
                              .arg(item.indent)
                              .arg(item.look->lettering.size) +
                          (item.look->readsUpwards ? "writing-mode:vertical-rl;transform:rotate(180deg);" : "");
    QString html;
    for (const Paragraph& paragraph : *paragraphs) {
        QString runs;
        for (const Run& run : paragraph.runs) {
            // Escaping comes first, or the break tags would be escaped as well.
            const QString text = run.text.toHtmlEscaped().replace('\n', "<br>");
            // A span without text has no height, so an empty run gets a blank that holds its line
            // open.
            runs += element("span", letteringStyle(run.lettering), text.isEmpty() ? "&nbsp;" : text);
        }
        html += element(
            "p", style + "text-align:" + byAlignment(paragraph.alignment, {"left", "center", "right", "justify"}),
            runs);
    }
    return html;
}

QString cellOf(const CellGrid::Cell& cell)
{
    // The row span already keeps the place in the rows below, so a covered cell gives no element
    // at all; writing one would push the rest of its row to the right. A gap does get an empty
    // cell, to hold its columns.
    const QString spans = QString(R"( colspan="%1" rowspan="%2")").arg(cell.columnSpan).arg(cell.rowSpan);
    if (!cell.item)
        return element("td", "padding:0;", {}, spans);
    const char* alignment = byAlignment(cell.item->look->vertical, {"top", "middle", "bottom"});
    return cell.isCovered
               ? QString()
               : element("td", frameStyle(*cell.item) + "vertical-align:" + alignment, content(*cell.item), spans);
}

QString tableOf(const CellGrid& grid)
{
    QString html;
    // The fixed layout takes the widths from these elements, one for each grid column.
    for (int column = 0; column < grid.columnCount(); ++column)
        html += QString(R"(<col width="%1">)").arg(qRound(grid.widthOf({column}) * Graphic::kPixelsPerMillimetre));
    for (const CellGrid::Row& row : grid.rows) {
        QString cells;
        for (const CellGrid::Cell& cell : row.cells)
            cells += cellOf(cell);
        html += element("tr", millimetres("height", row.height), cells) + '\n';
    }
    return element("table", "border-collapse:collapse;table-layout:fixed;" + millimetres("width", grid.edges.back()),
                   html, R"( cellspacing="0" cellpadding="0")") +
           '\n';
}

QString placed(const Item& item, const QRectF& rect)
{
    // With border-box the lines and padding lie inside the given width and height, so the frame
    // covers just the item's rectangle. The flex column is there for justify-content, which sets
    // the content at the top, centre or bottom.
    return element("div",
                   "position:absolute;box-sizing:border-box;display:flex;flex-direction:column;" +
                       millimetres("left", rect.left()) + millimetres("top", rect.top()) +
                       millimetres("width", rect.width()) + millimetres("height", rect.height()) + frameStyle(item) +
                       "justify-content:" + byAlignment(item.look->vertical, {"start", "center", "end"}),
                   content(item)) +
           '\n';
}

QByteArray htmlFile(const Document& document, const QString& body)
{
    // Only the title is escaped, as the body is markup already.
    return QString("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + document.title.toHtmlEscaped() +
                   "</title></head>\n<body>\n" + body + "</body></html>\n")
        .toUtf8();
}

} // namespace

QByteArray writeHtml(const Document& document)
{
    QString body;
    // The lambdas append to the body as the flow calls them, so it grows in reading order.
    const TextFlow flow{[&](const Item& item) { body += content(item, kParagraphSpacing) + '\n'; },
                        [&](const CellGrid& grid) { body += tableOf(grid); }};
    for (const Sequence& sequence : continuousSequences(document))
        flow.write(sequence);
    return htmlFile(document, body);
}

QByteArray writeLayeredHtml(const Document& document)
{
    QString body;
    for (const Page& page : document.pages) {
        QString items;
        // Goes through the page's own blocks and not through sequences, so overlays are included.
        // Later items lie over earlier ones.
        for (const Block& block : page.blocks) {
            for (const Item& item : block.items)
                items += placed(item, item.rect.translated(block.position));
        }
        const QString paper =
            millimetres("width", page.setup.size.width()) + millimetres("height", page.setup.size.height());
        // The relative position makes the items count from this sheet and not from the window. In
        // print, the next sheet starts on a new page.
        body += element("div", "position:relative;margin:auto;background:white;break-after:page;" + paper, items);
    }
    return htmlFile(document, body);
}

} // namespace quenley::report
