/*
 * Writes a document as a word processor file by building its markup from the inside out: runs into
 * paragraphs, these into cells, rows and tables, and all of it into one body. DocxWriter::write
 * lets a TextFlow decide what becomes a paragraph and what a table, and both are appended to the
 * body in the order of the calls. Pictures met on the way go straight into the package, which also
 * holds their relationships, so the package is finished only after the body. The elements stand in
 * the order that the format's schema demands; keep it when adding one.
 */
#include "platform/report/document/painting.h"
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/markup.h"
#include "platform/report/exports/writers.h"

namespace quenley::report {
namespace {

const QString mainPart = "word/document.xml";
const QString pictureSchema = "http://schemas.openxmlformats.org/drawingml/2006/picture";

QString valued(const char* name, const auto& value)
{
    return tag(name, {{"w:val", value}});
}

// The type "dxa" means twentieths of a point, which are twips.
QString width(const char* name, double millimetres)
{
    return tag(name, {{"w:w", twips(millimetres)}, {"w:type", "dxa"}});
}

QString runProperties(const Lettering& style)
{
    // The size counts half points, so 10.5 points are written as 21.
    return wrap("w:rPr", tag("w:rFonts", {{"w:ascii", style.font}, {"w:hAnsi", style.font}, {"w:cs", style.font}}) +
                             (style.bold ? "<w:b/>" : "") + (style.italic ? "<w:i/>" : "") +
                             valued("w:color", hexOf(style.color)) + valued("w:sz", qRound(style.size * 2)) +
                             (style.underline ? valued("w:u", "single") : ""));
}

QString run(const Run& run)
{
    // A line break inside a run is an element of its own, so the text is split around it. Without
    // "preserve", blanks at the ends of a line would be lost. The text is escaped here because tag
    // escapes only attributes.
    QStringList lines;
    for (const QString& line : run.text.split('\n'))
        lines << tag("w:t", {{"xml:space", "preserve"}}, line.toHtmlEscaped());
    return wrap("w:r", runProperties(run.lettering) + lines.join("<w:br/>"));
}

QString spacing(double after)
{
    // With the rule "auto" the line height counts in 240ths of a line, so 240 is single spacing.
    return tag("w:spacing", {{"w:before", "0"}, {"w:after", twips(after)}, {"w:line", 240}, {"w:lineRule", "auto"}});
}

/// Takes next to no room. A cell cannot be without a paragraph, and two tables without one between them become one.
QString emptyParagraph(const QString& sectionProperties = {})
{
    // The size 2 is in half points, so the paragraph is one point high. Section properties must
    // come last among the properties of a paragraph.
    return wrap("w:p", wrap("w:pPr", spacing(0) + wrap("w:rPr", valued("w:sz", 2)) + sectionProperties));
}

QString sectionProperties(const PageSetup& setup)
{
    // An empty orientation is dropped by tag, which leaves portrait as the format's default. Width
    // and height are written as they are, already swapped for landscape.
    const bool landscape = setup.size.width() > setup.size.height();
    return wrap("w:sectPr", tag("w:pgSz", {{"w:w", twips(setup.size.width())},
                                           {"w:h", twips(setup.size.height())},
                                           {"w:orient", landscape ? "landscape" : ""}}) +
                                tag("w:pgMar", {{"w:top", twips(setup.margins.top())},
                                                {"w:right", twips(setup.margins.right())},
                                                {"w:bottom", twips(setup.margins.bottom())},
                                                {"w:left", twips(setup.margins.left())},
                                                {"w:header", "0"},
                                                {"w:footer", "0"},
                                                {"w:gutter", "0"}}));
}

QString cellLook(const Look& look)
{
    // Borders count in eighths of a point and a point has 20 twips: 0.2 mm are 11 twips and give
    // 4, half a point. Thinner lines are raised to 2, a quarter of a point.
    const int eighthsOfPoint = std::max(twips(look.borderWidth) * 8 / 20, 2);
    QString borders;
    for (const char* side : borderedSides(look, {"w:top", "w:left", "w:bottom", "w:right"}))
        borders += tag(side, {{"w:val", "single"}, {"w:sz", eighthsOfPoint}, {"w:color", hexOf(look.borderColor)}});
    // These follow the width, span and merge that cell writes before them, as the schema wants.
    return wrap("w:tcBorders", borders) +
           (look.fill.isValid() ? tag("w:shd", {{"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", hexOf(look.fill)}})
                                : "") +
           (look.readsUpwards ? valued("w:textDirection", "btLr") : "") +
           valued("w:vAlign", byAlignment(look.vertical, {"top", "center", "bottom"}));
}

class DocxWriter
{
public:
    QByteArray write(const Document& document)
    {
        QString body;
        const TextFlow flow{[&](const Item& item) { body += content(item, kParagraphSpacing); },
                            [&](const CellGrid& grid) { body += table(grid) + emptyParagraph(); }};
        const std::vector<Sequence> sequences = continuousSequences(document);
        for (const Sequence& sequence : sequences) {
            flow.write(sequence);
            const QString paper = sectionProperties(sequence.setup);
            // The properties of a section stand in its last paragraph, except for the last
            // section, whose properties stand directly at the end of the body. With three
            // sequences, two go into paragraphs and the third into the body. The comparison is by
            // address, so the loop must go on using references.
            body += &sequence == &sequences.back() ? emptyParagraph() + paper : emptyParagraph(paper);
        }
        // An empty source stands for the package itself. This relationship is how a reader finds
        // the main part.
        m_package.relate({}, "officeDocument", mainPart);
        m_package.addPart(mainPart, "wordprocessingml.document.main",
                          tag("w:document",
                              {{"xmlns:w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
                               {"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
                               {"xmlns:a", Package::kDrawing},
                               {"xmlns:pic", pictureSchema},
                               {"xmlns:r", Package::kRelationships}},
                              wrap("w:body", body)));
        // Comes last, since finish writes out the relationships collected up to then.
        return m_package.finish();
    }

private:
    QString picture(const Item& item)
    {
        // The height is that of the graphic, not of the item's rectangle.
        const QRectF rect(0, 0, item.rect.width(), item.graphic->height());
        // The number is drawn once, when the lambda is made, so both uses below carry the same id,
        // and the next picture gets a new one.
        const auto identity = [&, id = ++m_pictures](const char* name) {
            return tag(name, {{"id", id}, {"name", "Picture"}, {"descr", item.plainText()}});
        };
        // addPicture does more than return markup: it stores the image and relates it to the main
        // part. Call it once for a picture.
        const QString drawing = wrap("pic:nvPicPr", identity("pic:cNvPr") + tag("pic:cNvPicPr")) +
                                wrap("pic:blipFill", m_package.addPicture(mainPart, renderGraphic(item))) +
                                wrap("pic:spPr", drawingFrame(rect));
        const QString extent = tag("wp:extent", {{"cx", emu(rect.width())}, {"cy", emu(rect.height())}});
        const QString graphic =
            wrap("a:graphic", tag("a:graphicData", {{"uri", pictureSchema}}, wrap("pic:pic", drawing)));
        return wrap("w:drawing", wrap("wp:inline", extent + identity("wp:docPr") + graphic));
    }

    QString content(const Item& item, double spaceAfter)
    {
        // No paragraphs means that the item can only be shown as a picture, which then sits in a
        // paragraph of its own.
        const auto paragraphs = paragraphsOf(item);
        if (!paragraphs)
            return wrap("w:p", wrap("w:pPr", spacing(spaceAfter)) + wrap("w:r", picture(item)));
        QString markup;
        for (const Paragraph& paragraph : *paragraphs) {
            // The lettering among the paragraph's properties is that of the paragraph mark. It
            // gives a paragraph without text the height of the item's own lettering.
            QString inner = wrap(
                "w:pPr", spacing(spaceAfter) + tag("w:ind", {{"w:left", twips(item.indent)}}) +
                             valued("w:jc", byAlignment(paragraph.alignment, {"left", "center", "right", "both"})) +
                             runProperties(item.look->lettering));
            for (const Run& part : paragraph.runs)
                inner += run(part);
            markup += wrap("w:p", inner);
        }
        // Only a graphic can give an empty list here. The cell around it still needs a paragraph.
        return markup.isEmpty() ? emptyParagraph() : markup;
    }

    QString cell(const CellGrid& grid, const CellGrid::Cell& cell)
    {
        QString properties = width("w:tcW", grid.widthOf(cell)) + valued("w:gridSpan", cell.columnSpan);
        // An item over three rows is written as "restart", "continue", "continue". Covered cells
        // cannot be left out, because a row has to account for its grid columns.
        if (cell.rowSpan > 1)
            properties += valued("w:vMerge", cell.isCovered ? "continue" : "restart");
        // Covered cells get the look too, so that fill and side lines run on through the rows of
        // the item.
        if (cell.item)
            properties += cellLook(*cell.item->look);
        return wrap("w:tc",
                    wrap("w:tcPr", properties) + (cell.hasContent() ? content(*cell.item, 0) : emptyParagraph()));
    }

    QString table(const CellGrid& grid)
    {
        QString columns;
        // A cell made from the column alone spans one column, so this is the width of that column.
        for (int column = 0; column < grid.columnCount(); ++column)
            columns += tag("w:gridCol", {{"w:w", twips(grid.widthOf({column}))}});
        // The edges start from 0, so the last one is the width of the table. The fixed layout
        // keeps the columns at these widths instead of fitting them to their texts.
        QString markup =
            wrap("w:tblPr", width("w:tblW", grid.edges.back()) + tag("w:tblLayout", {{"w:type", "fixed"}}) +
                                wrap("w:tblCellMar", width("w:left", kCellMargin) + width("w:right", kCellMargin))) +
            wrap("w:tblGrid", columns);
        for (const CellGrid::Row& row : grid.rows) {
            QString cells = wrap("w:trPr", valued("w:trHeight", twips(leastRowHeight(row))));
            for (const CellGrid::Cell& each : row.cells)
                cells += cell(grid, each);
            markup += wrap("w:tr", cells);
        }
        return wrap("w:tbl", markup);
    }

    Package m_package;
    int m_pictures = 0;
};

} // namespace

QByteArray writeDocx(const Document& document)
{
    return DocxWriter().write(document);
}

} // namespace quenley::report
