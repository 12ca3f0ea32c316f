/*
 * Reads the sheets of an OpenDocument workbook as a forward stream over its content.xml. The
 * constructor runs through the stream once to collect table names; select opens it anew and moves
 * to a table, and next goes on from there row by row, with readCells and readCell building the
 * cells. The format stores equal neighbours once with a count, so next first hands out the
 * remaining copies of a kept row before it reads further. Before a select, next returns false.
 */
#include "platform/sheet/readers_p.h"
#include "platform/sheet/xml_stream_p.h"

namespace quenley::sheet {
namespace {

constexpr int kMostRepeats = 1 << 20;
/// The cells that the copies of one row may hold together; a sheet of a million rows of sixteen columns is within.
constexpr qint64 kMostRepeatedCells = qint64(1) << 25;

class OdsReader : public Reader
{
    Q_DECLARE_TR_FUNCTIONS(OdsReader)

public:
    explicit OdsReader(QString path) : m_path(std::move(path))
    {
        open();
        while (m_xml->read()) {
            if (m_xml->isStart() && m_xml->is("table")) {
                m_names << m_xml->attribute("table:name");
                m_xml->skip();
                // If the stream stands on another table's start after the skip, that table is
                // taken here, because the read of the outer loop would step past it.
                while (m_xml->isStart() && m_xml->is("table")) {
                    m_names << m_xml->attribute("table:name");
                    m_xml->skip();
                }
            }
        }
        m_xml.reset();
        m_archive.reset();
    }

    QStringList sheetNames() override { return m_names; }

    void select(const QString& name, int index) override
    {
        int wanted = -1;
        for (int each = 0; each < m_names.size(); ++each) {
            if (name.isEmpty() ? each == index : m_names[each].compare(name, Qt::CaseInsensitive) == 0) {
                wanted = each;
                break;
            }
        }
        if (wanted < 0)
            throw SheetError(name.isEmpty()
                                 ? tr("The workbook \"%1\" has no sheet number %2.").arg(m_path).arg(index + 1)
                                 : tr("The workbook \"%1\" has no sheet \"%2\".").arg(m_path, name));
        open();
        int seen = -1;
        while (m_xml->read()) {
            if (m_xml->isStart() && m_xml->is("table") && ++seen == wanted)
                break;
        }
        m_tableDepth = m_xml->depth();
        // A table without content is finished at once, so next does not search for its end.
        m_done = m_xml->isEmptyElement();
        m_number = 0;
        // Copies left over from the sheet read before must not appear in this one.
        m_repeats = 0;
    }

    bool next(Row& row) override
    {
        // A row repeated 3 times after row 4 is returned as row 5 when it is read, and then from
        // here as rows 6 and 7.
        if (m_repeats > 0) {
            --m_repeats;
            row.number = ++m_number;
            row.cells = m_repeated;
            return true;
        }
        if (!m_xml || m_done)
            return false;
        XmlStream& xml = *m_xml;
        while (xml.read()) {
            if (xml.isEnd() && xml.depth() == m_tableDepth)
                break;
            if (!xml.isStart() || !xml.is("table-row"))
                continue;
            // A missing attribute reads as 0 and is raised to 1.
            const int repeated = std::clamp(xml.attribute("table:number-rows-repeated").toInt(), 1, kMostRepeats);
            row.cells.clear();
            if (!xml.isEmptyElement())
                readCells(xml, row.cells);
            if (row.cells.empty()) {
                // Empty rows are not returned but still counted, so the next row with cells keeps
                // its true number.
                m_number += repeated;
                continue;
            }
            row.number = ++m_number;
            // The product is taken in 64 bits, as it can exceed an int. With 1,048,576 repeats, 32
            // cells are just within the limit and 33 are refused.
            if (qint64(repeated) * qint64(row.cells.size()) > kMostRepeatedCells)
                xml.fail(tr("row %1 is repeated %2 times, more than a sheet holds").arg(m_number).arg(repeated));
            if (repeated > 1) {
                m_repeated = row.cells;
                m_repeats = repeated - 1;
            }
            return true;
        }
        m_done = true;
        m_xml.reset();
        m_archive.reset();
        return false;
    }

private:
    // The stream reads from the archive, so it has to go before the archive is replaced. Starting
    // afresh is what lets select go back to an earlier sheet.
    void open()
    {
        m_xml.reset();
        m_archive = std::make_unique<ArchiveReader>(m_path);
        if (!m_archive->find("content.xml"))
            throw SheetError(tr("\"%1\" is not an OpenDocument spreadsheet: it has no content.").arg(m_path));
        m_xml = std::make_unique<XmlStream>(*m_archive, "content.xml");
    }

    static void readCells(XmlStream& xml, std::vector<Cell>& cells)
    {
        const int level = xml.depth();
        int column = 0;
        while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
            // Cells covered by a merged one take up a column too; leaving them out would shift the
            // cells after them to the left.
            if (!xml.isStart() || !(xml.is("table-cell") || xml.is("covered-table-cell")))
                continue;
            const int repeated = std::clamp(xml.attribute("table:number-columns-repeated").toInt(), 1, kMostRepeats);
            const Cell cell = readCell(xml);
            // Empty cells just move the column on, so a long run of them at the end of a row takes
            // no memory. After a value in A and two empty cells, the next value goes to column 4,
            // and putCell fills the gap.
            if (cell.isEmpty()) {
                column += repeated;
                continue;
            }
            for (int each = 0; each < std::min(repeated, 16384 - column); ++each)
                putCell(cells, ++column, cell);
        }
        while (!cells.empty() && cells.back().isEmpty())
            cells.pop_back();
    }

    // Numbers, dates and Booleans come from the attributes, which hold the exact value, while the
    // paragraphs hold what is displayed.
    static Cell readCell(XmlStream& xml)
    {
        const QString type = xml.attribute("office:value-type");
        Cell cell;
        if (type == "float" || type == "percentage" || type == "currency")
            cell = {CellKind::Number, xml.attribute("office:value")};
        else if (type == "date")
            cell = {CellKind::Date, xml.attribute("office:date-value")};
        else if (type == "boolean")
            cell = {CellKind::Boolean, xml.attribute("office:boolean-value") == "true" ? "1" : "0"};
        // An empty element has no end to wait for, so the loop below would run on into the
        // following cells.
        if (xml.isEmptyElement())
            return cell;
        QString text;
        int paragraphs = 0;
        const int level = xml.depth();
        while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
            // The line break goes before a paragraph, except the first, so the text does not end
            // with one.
            if (xml.isStart() && xml.is("p") && paragraphs++ > 0)
                text += '\n';
            else if (xml.isStart() && xml.is("s"))
                text += QString(std::clamp(xml.attribute("text:c").toInt(), 1, 1000), ' ');
            else if (xml.isStart() && xml.is("tab"))
                text += '\t';
            else if (xml.isStart() && xml.is("line-break"))
                text += '\n';
            else if (xml.isStart() && xml.is("annotation"))
                xml.skip();
            else if (xml.isText())
                text += xml.value();
        }
        // Other types, such as a string or a time, become text as displayed. A typed cell without
        // text becomes an empty Text, which isEmpty treats as no cell.
        if (cell.kind == CellKind::Empty && (!type.isEmpty() || !text.isEmpty()))
            cell = {CellKind::Text, text};
        return cell;
    }

    QString m_path;
    QStringList m_names;
    // Declared before the stream that reads from it, so that it is destroyed after it.
    std::unique_ptr<ArchiveReader> m_archive;
    std::unique_ptr<XmlStream> m_xml;
    int m_tableDepth = 0;
    bool m_done = true;
    int m_number = 0;
    int m_repeats = 0;
    std::vector<Cell> m_repeated;
};

} // namespace

std::unique_ptr<Reader> openOds(const QString& path)
{
    return std::make_unique<OdsReader>(path);
}

} // namespace quenley::sheet
