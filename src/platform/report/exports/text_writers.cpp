/*
 * Writes a document as characters: as pages of aligned columns, with or without frames, and as
 * CSV. For the pages, CharacterPage first turns the edges of the grid from millimetres into
 * character positions, and text then lays out each row between them, so the positions are fixed
 * before the first line is written. CSV needs no positions and takes its fields straight from the
 * cells of a grid.
 */
#include "platform/report/exports/cell_grid.h"
#include "platform/report/exports/writers.h"
#include "platform/system/code_pages.h"

namespace quenley::report {
namespace {

using Cell = CellGrid::Cell;

constexpr double characterWidth = 1.9;
const QString byteOrderMark(QChar::ByteOrderMark);

QList<QStringView> linesOf(const Cell& cell)
{
    return cell.hasContent() ? cell.item->lines() : QList<QStringView>();
}

/// One page as lines of characters. A column is widened until its texts fit, so that no figure is cut.
class CharacterPage
{
public:
    CharacterPage(const Sequence& page, bool framed) : m_grid(page.blocks), m_framed(framed)
    {
        // Cells are grouped by their right edge, since an edge can be placed only when all texts
        // that end there are known. Going from left to right, the position of each cell's left
        // edge is already in m_edges.
        std::vector<std::vector<const Cell*>> endingAt(m_grid.edges.size());
        for (const CellGrid::Row& row : m_grid.rows) {
            for (const Cell& cell : row.cells)
                endingAt[cell.column + cell.columnSpan].push_back(&cell);
        }
        for (size_t edge = 0; edge < endingAt.size(); ++edge) {
            qsizetype position =
                edge == 0 ? 0 : std::max<qsizetype>(m_edges.last(), m_grid.edges[edge] / characterWidth);
            // The extra 1 is the place of the border at the left edge. An edge at 38 mm would be
            // 20, but a text of 24 characters from edge 0 without indent moves it to 25. A later
            // edge moves only if it would otherwise fall before this one or cut its own texts.
            for (const Cell* cell : endingAt[edge]) {
                for (const QStringView line : linesOf(*cell))
                    position = std::max(position, m_edges[cell->column] + indentOf(*cell) + line.trimmed().size() + 1);
            }
            m_edges << position;
        }
    }

    QString text()
    {
        for (const CellGrid::Row& row : m_grid.rows) {
            addRule(row, Qt::TopEdge);
            // A framed row without text keeps one line between its rules; unframed, such a row
            // disappears.
            qsizetype count = m_framed ? 1 : 0;
            for (const Cell& cell : row.cells)
                count = std::max(count, linesOf(cell).size());
            for (qsizetype line = 0; line < count; ++line)
                addLine(row, line);
            addRule(row, Qt::BottomEdge);
        }
        return m_lines.join("\r\n") + "\r\n";
    }

private:
    static qsizetype indentOf(const Cell& cell) { return qRound(cell.item->indent / characterWidth); }
    bool hasBorder(const Cell& cell, Qt::Edge edge) const
    {
        return m_framed && cell.item && cell.item->look->borders & edge;
    }

    void addLine(const CellGrid::Row& row, qsizetype index)
    {
        QString line(m_edges.last() + 1, ' ');
        for (const Cell& cell : row.cells) {
            const qsizetype left = m_edges[cell.column];
            const qsizetype right = m_edges[cell.column + cell.columnSpan];
            if (const QString text = linesOf(cell).value(index).trimmed().toString(); !text.isEmpty()) {
                // Between edges 0 and 25, a text of 5 has 19 to spare: aligned right it fills 20
                // to 24, just before the border. The widening in the constructor keeps `spare`
                // from going below zero.
                const qsizetype spare = right - left - 1 - text.size();
                const Qt::Alignment alignment = cell.item->look->horizontal;
                const qsizetype offset = alignment == Qt::AlignRight     ? spare
                                         : alignment == Qt::AlignHCenter ? spare / 2
                                                                         : indentOf(cell);
                line.replace(left + 1 + offset, text.size(), text);
            }
            if (hasBorder(cell, Qt::LeftEdge))
                line[left] = '|';
            if (hasBorder(cell, Qt::RightEdge))
                line[right] = '|';
        }
        while (line.endsWith(' '))
            line.chop(1);
        m_lines << line;
    }

    void addRule(const CellGrid::Row& row, Qt::Edge edge)
    {
        QString rule;
        for (const Cell& cell : row.cells) {
            // The dashes include both edges, so the rules of adjacent cells join, while spaces
            // bridge cells without this border.
            if (hasBorder(cell, edge))
                rule = rule.leftJustified(m_edges[cell.column])
                           .leftJustified(m_edges[cell.column + cell.columnSpan] + 1, '-');
        }
        // If the top of a row repeats the rule at the bottom of the one before, it is written
        // once.
        if (!rule.isEmpty() && (m_lines.isEmpty() || m_lines.last() != rule))
            m_lines << rule;
    }

    CellGrid m_grid;
    bool m_framed;
    QList<qsizetype> m_edges;
    QStringList m_lines;
};

QString characterPages(const Document& document, bool framed)
{
    QStringList pages;
    for (const Sequence& page : sequencesByPage(document))
        pages << CharacterPage(page, framed).text();
    return pages.join('\f');
}

// Quotes inside a field are doubled: 5" pipe becomes "5"" pipe".
QString csvField(QString text)
{
    const bool needsQuotes = text.contains(';') || text.contains('"') || text.contains('\n');
    return needsQuotes ? '"' + text.replace('"', "\"\"") + '"' : text;
}

} // namespace

QByteArray writeFramedText(const Document& document)
{
    return QString(byteOrderMark + characterPages(document, true)).toUtf8();
}

QByteArray writePlainText(const Document& document)
{
    return QString(byteOrderMark + characterPages(document, false)).toUtf8();
}

/// In ESC/P: reset, condensed print, the text in the printer's code page, and a form feed.
QByteArray writeDotMatrix(const Document& document)
{
    const int codePage = ansiCodePage() == 1251 ? 866 : ansiCodePage() == 1257 ? 775 : 850;
    // The bytes are meant for a printer, so no byte order mark precedes them. characterPages puts
    // form feeds only between pages, and the last one ejects the final page.
    return "\x1b@\x0f" + encodeText(characterPages(document, true), codePage) + '\f';
}

/// One field for each item, so that the edges of other bands put no empty columns into a table.
QByteArray writeCsv(const Document& document)
{
    const CellGrid grid(continuousBlocks(document));
    QString text = byteOrderMark;
    for (const CellGrid::Row& row : grid.rows) {
        QStringList fields;
        for (const Cell& cell : row.cells) {
            // A covered cell still gives an empty field, which keeps the fields after it in their
            // columns. A row with nothing but empty fields is dropped below.
            if (cell.item)
                fields << csvField(cell.isCovered ? QString() : cell.item->plainText());
        }
        if (!fields.join("").isEmpty())
            text += fields.join(';') + "\r\n";
    }
    return text.toUtf8();
}

} // namespace quenley::report
