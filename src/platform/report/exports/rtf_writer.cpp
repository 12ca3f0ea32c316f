/*
 * Writes a document as RTF, as flowing text with tables. RtfWriter collects the body first, since
 * its runs and cells enter their fonts and colors into the lists as they are met; only then can
 * write put the header with both tables before it. TextFlow calls back into content for an item in
 * the text and into addTable for a table. Each sequence is a section with its own paper.
 */
#include "platform/report/document/painting.h"
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/writers.h"

namespace quenley::report {
namespace {

QByteArray control(const char* word, qint64 number)
{
    return '\\' + QByteArray(word) + QByteArray::number(number);
}

QByteArray length(const char* word, double millimetres)
{
    return control(word, twips(millimetres));
}

QByteArray escaped(const QString& text)
{
    QByteArray result;
    for (const QChar c : text) {
        if (c == '\\' || c == '{' || c == '}')
            result += '\\';
        if (c == '\n')
            result += "\\line ";
        else if (c.unicode() > 126)
            result += control("u", qint16(c.unicode())) + '?';
        else
            result += c.toLatin1();
    }
    return result;
}

// Entries are only appended, so a number already written into the body stays right.
template <typename T>
qsizetype indexIn(QList<T>& list, const T& entry)
{
    if (!list.contains(entry))
        list << entry;
    return list.indexOf(entry);
}

class RtfWriter
{
public:
    QByteArray write(const Document& document, const std::vector<Sequence>& sequences)
    {
        const TextFlow flow{[this](const Item& item) { m_body += content(item, "") + "\\par\n"; },
                            [this](const CellGrid& table) { addTable(table); }};
        for (const Sequence& sequence : sequences) {
            m_body += &sequence == &sequences.front() ? "\\sectd" : "\\sect\\sectd\\sbkpage";
            m_body += paper(sequence.setup) + '\n';
            flow.write(sequence);
        }

        QByteArray file = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            file += '{' + control("f", i) + "\\fnil " + escaped(m_fonts[i]) + ";}";
        // The empty first entry is the automatic color, which is why color adds 1 to the index.
        file += "}{\\colortbl;";
        for (const QColor& color : std::as_const(m_colors))
            file += control("red", color.red()) + control("green", color.green()) + control("blue", color.blue()) + ';';
        return file + "}{\\info{\\title " + escaped(document.title) + "}{\\author " + escaped(document.author) +
               "}}\n" + m_body + '}';
    }

private:
    static QByteArray paper(const PageSetup& setup)
    {
        return (setup.size.width() > setup.size.height() ? "\\lndscpsxn" : "") + length("pgwsxn", setup.size.width()) +
               length("pghsxn", setup.size.height()) + length("marglsxn", setup.margins.left()) +
               length("margtsxn", setup.margins.top()) + length("margrsxn", setup.margins.right()) +
               length("margbsxn", setup.margins.bottom());
    }

    QByteArray color(const char* word, const QColor& value) { return control(word, indexIn(m_colors, value) + 1); }

    QByteArray run(const Run& run)
    {
        // Sizes are in half points, so 10.5 becomes 21. Each run states all its properties,
        // because those of the run before still hold within the paragraph.
        const Lettering& style = run.lettering;
        return control("f", indexIn(m_fonts, style.font)) + control("fs", qRound(style.size * 2)) +
               color("cf", style.color) + control("b", style.bold) + control("i", style.italic) +
               (style.underline ? "\\ul " : "\\ulnone ") + escaped(run.text);
    }

    /// Without the mark that ends the last paragraph.
    QByteArray content(const Item& item, const QByteArray& inTable)
    {
        const auto paragraphs = paragraphsOf(item);
        if (!paragraphs) {
            return "\\pard\\plain" + inTable + "{\\pict\\pngblip" + length("picwgoal", item.rect.width()) +
                   length("pichgoal", item.graphic->height()) + '\n' + renderGraphic(item).toHex() + '}';
        }
        // \pard drops the table membership too, so `inTable` is repeated for each paragraph.
        // Within a cell the spacing after a paragraph is zero.
        QByteArrayList written;
        for (const Paragraph& paragraph : *paragraphs) {
            written << "\\pard\\plain" + inTable + byAlignment(paragraph.alignment, {"\\ql", "\\qc", "\\qr", "\\qj"}) +
                           length("li", item.indent) + length("sa", inTable.isEmpty() ? kParagraphSpacing : 0);
            for (const Run& part : paragraph.runs)
                written.last() += run(part);
        }
        // The caller closes the last paragraph, with \par in the text or \cell in a table.
        return written.isEmpty() ? emptyParagraph(inTable) : written.join("\\par\n");
    }

    // One point high, so that a paragraph required only by the format takes hardly any room.
    static QByteArray emptyParagraph(const QByteArray& inTable) { return "\\pard\\plain" + inTable + "\\fs2 "; }

    QByteArray cellDefinition(const CellGrid::Cell& cell)
    {
        if (!cell.item)
            return {};
        const Look& look = *cell.item->look;
        // The top cell of a vertical merge opens it and the covered ones continue it. Spanned
        // columns need no such marks, as a wide cell simply ends at a later edge.
        QByteArray definition = cell.isCovered ? "\\clvmrg" : cell.rowSpan > 1 ? "\\clvmgf" : "";
        definition += byAlignment(look.vertical, {"\\clvertalt", "\\clvertalc", "\\clvertalb"});
        for (const char* side : borderedSides(look, {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}))
            definition += side + ("\\brdrs" + length("brdrw", look.borderWidth)) + color("brdrcf", look.borderColor);
        if (look.fill.isValid())
            definition += color("clcbpat", look.fill);
        return definition + (look.readsUpwards ? "\\cltxbtlr" : "");
    }

    void addTable(const CellGrid& table)
    {
        // Each row states its whole definition again and must have as many \cellx as \cell, so
        // both loops run over the same cells. \cellx names the right edge: a cell in column 1 that
        // spans 2 columns ends at edges[3].
        for (const CellGrid::Row& row : table.rows) {
            m_body += "\\trowd" + length("trgaph", kCellMargin) + length("trrh", leastRowHeight(row));
            for (const CellGrid::Cell& cell : row.cells)
                m_body += cellDefinition(cell) + length("cellx", table.edges[cell.column + cell.columnSpan]);
            for (const CellGrid::Cell& cell : row.cells)
                m_body += (cell.hasContent() ? content(*cell.item, "\\intbl") : emptyParagraph("\\intbl")) + "\\cell\n";
            m_body += "\\row\n";
        }
        // Without a paragraph between them, two tables in a row would join into one.
        m_body += emptyParagraph("") + "\\par\n";
    }

    QByteArray m_body;
    QStringList m_fonts{"Arial"};
    QList<QColor> m_colors;
};

} // namespace

QByteArray writeRtf(const Document& document)
{
    return RtfWriter().write(document, continuousSequences(document));
}

QByteArray writePagedRtf(const Document& document)
{
    return RtfWriter().write(document, sequencesByPage(document));
}

} // namespace quenley::report
