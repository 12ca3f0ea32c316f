/*
 * Reads Excel workbooks in the Open XML format. The XlsxReader constructor goes through the
 * archive once and gathers sheet names, part names, shared texts and which styles are dates;
 * select then opens the part of one sheet and gives it to a new SheetParser. The parser feeds
 * blocks of the part to libxml2, whose callbacks build cells and queue finished rows, and next
 * takes rows from that queue. The parser refers to the archive, texts and styles of the reader, so
 * these must outlive it.
 */
#include "platform/sheet/readers_p.h"
#include "platform/sheet/xml_stream_p.h"

#include <QRegularExpression>

#include <libxml/parser.h>

#include <deque>

namespace quenley::sheet {
namespace {

/// Whether a number format shows a date or a time: it has a letter of one outside quotes, brackets and escapes.
bool isDateFormat(const QString& code)
{
    // Matches quoted text, brackets, and an escape, padding or fill sign with the character after
    // it. Without this, the "d" of "[Red]0.00" or of a quoted "days" would make a number a date,
    // while "[h]:mm" still leaves "mm".
    static const QRegularExpression literal(R"("[^"]*"|\[[^\]]*\]|\\.|_.|\*.)");
    QString shown = code;
    shown.remove(literal);
    if (shown.compare("General", Qt::CaseInsensitive) == 0)
        return false;
    return shown.contains(QRegularExpression("[dmyhsDMYHS]"));
}

// A style can use these ids without the file giving a format code for them, so they are known by
// number alone.
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

/// "worksheets/sheet1.xml" of the workbook, or "/xl/worksheets/sheet1.xml", as the name of an archive entry.
QString partName(const QString& target)
{
    return target.startsWith('/') ? target.mid(1) : "xl/" + target;
}

/// The rows of a worksheet part, parsed by libxml2's push parser as the archive gives its bytes: a sheet of a million
/// rows is read with no more in memory than a few rows and one block of the file.
class SheetParser
{
    // Shares the translation context of XlsxReader.
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    SheetParser(ArchiveReader& archive, QString part, const QStringList& shared, const QList<bool>& dateStyles)
        : m_archive(archive), m_part(std::move(part)), m_shared(shared), m_dateStyles(dateStyles)
    {
        xmlSAXHandler handler{};
        // This mark makes libxml2 call the handlers with namespaces set below. It copies the
        // handler, so a local one will do.
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &SheetParser::started;
        handler.endElementNs = &SheetParser::ended;
        handler.characters = &SheetParser::text;
        handler.cdataBlock = &SheetParser::text;
        // The parser passes itself as the user data, which the static callbacks get back as self.
        m_context = xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr);
        if (!m_context)
            fail(tr("it is damaged or cut short"));
        // Keeps libxml2 from fetching anything over the network and from printing its messages;
        // next reports the errors instead.
        xmlCtxtUseOptions(m_context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        m_block.resize(1 << 16);
    }
    // libxml2 holds the address of this object, and the context has one owner, so a copy would get
    // no callbacks and free the context twice.
    SheetParser(const SheetParser&) = delete;
    SheetParser& operator=(const SheetParser&) = delete;
    ~SheetParser()
    {
        // A part that declares an entity gets a document of its own even from a SAX parser, which the context does
        // not free.
        if (m_context && m_context->myDoc)
            xmlFreeDoc(m_context->myDoc);
        xmlFreeParserCtxt(m_context);
    }

    // Feeds blocks until at least one row is complete or the part ends. One block can complete
    // many rows, which wait in the queue for later calls; a long row can take several blocks.
    bool next(Row& row)
    {
        while (m_rows.empty() && !m_ended) {
            qint64 size = 0;
            try {
                size = m_archive.readSome(m_block.data(), m_block.size());
            } catch (const Error& failure) {
                fail(failure.message());
            }
            // No more bytes means the end. The last call, with size 0 and the end flag, lets
            // libxml2 report a part that was cut short.
            m_ended = size == 0;
            // A fault found in a callback is thrown here, after libxml2 has returned, because an
            // exception must not pass through its C code. Rows queued from the same block are not
            // returned then.
            if (xmlParseChunk(m_context, m_block.constData(), int(size), m_ended ? 1 : 0) != 0 || !m_fault.isEmpty()) {
                const xmlError* error = xmlCtxtGetLastError(m_context);
                // The fault comes first because it names the cell; libxml2's own message is next,
                // and the general text is for when there is neither.
                fail(!m_fault.isEmpty()        ? m_fault
                     : error && error->message ? QString::fromUtf8(error->message).trimmed()
                                               : tr("it is damaged or cut short"));
            }
        }
        if (m_rows.empty())
            return false;
        row = std::move(m_rows.front());
        m_rows.pop_front();
        return true;
    }

private:
    [[noreturn]] void fail(const QString& cause) const
    {
        throw SheetError(tr("Cannot read the workbook part \"%1\": %2").arg(m_part, cause));
    }

    static bool is(const xmlChar* name, const char* wanted)
    {
        return std::strcmp(reinterpret_cast<const char*>(name), wanted) == 0;
    }

    static void started(void* self, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int attributeCount, int, const xmlChar** attributes)
    {
        auto& parser = *static_cast<SheetParser*>(self);
        const auto value = [&](int index) {
            // libxml2 gives five pointers for an attribute: name, prefix, namespace, and the start
            // and end of the value, which has no closing zero. The value of attribute 2 thus lies
            // between pointers 13 and 14.
            return QByteArrayView(reinterpret_cast<const char*>(attributes[5 * index + 3]),
                                  attributes[5 * index + 4] - attributes[5 * index + 3]);
        };
        if (is(name, "row")) {
            int number = 0;
            for (int index = 0; index < attributeCount; ++index) {
                if (is(attributes[5 * index], "r"))
                    number = value(index).toInt();
            }
            // The number is optional and has to grow. After row 7, "10" gives 10, while a missing
            // number or "5" gives 8, so rows always come in rising order.
            parser.m_row.number = number > parser.m_lastRow ? number : parser.m_lastRow + 1;
            parser.m_lastRow = parser.m_row.number;
            parser.m_row.cells.clear();
            parser.m_column = 0;
        } else if (is(name, "c")) {
            int column = 0;
            // Type and style are optional too; without this reset a cell would take over those of
            // the cell before.
            parser.m_type.clear();
            parser.m_style = 0;
            for (int index = 0; index < attributeCount; ++index) {
                const xmlChar* attribute = attributes[5 * index];
                if (is(attribute, "r")) {
                    const QByteArrayView reference = value(index);
                    qsizetype letters = 0;
                    // The cast matters, since isalpha is undefined for a negative char. Of "BC12"
                    // the letters "BC" remain, which is column 55.
                    while (letters < reference.size() && std::isalpha(uchar(reference[letters])))
                        ++letters;
                    column = columnNumber(QString::fromLatin1(reference.first(letters)));
                } else if (is(attribute, "t")) {
                    parser.m_type = value(index).toByteArray();
                } else if (is(attribute, "s")) {
                    parser.m_style = value(index).toInt();
                }
            }
            // A cell without a usable reference follows the one before it.
            parser.m_column = column > 0 ? column : parser.m_column + 1;
            parser.m_content.clear();
            parser.m_hasContent = false;
            parser.m_inCell = true;
        } else if (parser.m_inCell && (is(name, "v") || is(name, "t"))) {
            parser.m_capturing = true;
            parser.m_hasContent = true;
        } else if (parser.m_inCell && is(name, "rPh")) {
            // Phonetic guides have text elements of their own, which are not part of what the cell
            // says.
            parser.m_phonetic = true;
        }
    }

    static void ended(void* self, const xmlChar* name, const xmlChar*, const xmlChar*)
    {
        auto& parser = *static_cast<SheetParser*>(self);
        if (is(name, "v") || is(name, "t")) {
            parser.m_capturing = false;
        } else if (is(name, "rPh")) {
            parser.m_phonetic = false;
        } else if (is(name, "c")) {
            parser.m_inCell = false;
            // After a fault no more cells are added, so the first fault is the one reported.
            if (parser.m_hasContent && parser.m_fault.isEmpty())
                parser.addCell();
        } else if (is(name, "row")) {
            // A row without cells is dropped, but m_lastRow has counted it already, so the numbers
            // of later rows do not shift.
            if (!parser.m_row.cells.empty())
                parser.m_rows.push_back(std::move(parser.m_row));
            parser.m_row = {};
        }
    }

    // libxml2 may deliver one text in several pieces, and a cell may have several text elements,
    // so the bytes are joined here. They are decoded when the cell ends, when no character can be
    // cut in half.
    static void text(void* self, const xmlChar* characters, int length)
    {
        auto& parser = *static_cast<SheetParser*>(self);
        if (parser.m_capturing && !parser.m_phonetic)
            parser.m_content.append(reinterpret_cast<const char*>(characters), length);
    }

    // Turns the gathered content into a Cell by the cell's type. It runs inside a libxml2
    // callback, so it records a fault instead of throwing.
    void addCell()
    {
        Cell cell;
        if (m_type == "s") {
            bool ok = false;
            // The content is a position in the shared texts: "3" stands for the fourth. One
            // outside the list means a damaged workbook, not an empty cell.
            const qsizetype index = m_content.toLongLong(&ok);
            if (!ok || index < 0 || index >= m_shared.size()) {
                m_fault = tr("the cell %1%2 names a text that the workbook lacks")
                              .arg(columnLetters(m_column))
                              .arg(m_row.number);
                return;
            }
            cell = {CellKind::Text, m_shared[index]};
        } else if (m_type == "str" || m_type == "inlineStr") {
            cell = {CellKind::Text, QString::fromUtf8(m_content)};
        } else if (m_type == "b") {
            cell = {CellKind::Boolean, m_content.trimmed() == "1" ? "1" : "0"};
        } else if (m_type == "e") {
            cell = {CellKind::Error, QString::fromUtf8(m_content)};
        } else if (m_type == "d") {
            cell = {CellKind::Date, QString::fromUtf8(m_content)};
        } else if (m_style >= 0 && m_style < m_dateStyles.size() && m_dateStyles[m_style]) {
            bool ok = false;
            const QString date = serialToIso(m_content.toDouble(&ok));
            // A number that is out of range for a date is kept as a number instead of being lost.
            cell = ok && !date.isEmpty() ? Cell{CellKind::Date, date}
                                         : Cell{CellKind::Number, QString::fromLatin1(m_content.trimmed())};
        } else {
            // The digits stay as written; going through a double could change them.
            cell = {CellKind::Number, QString::fromLatin1(m_content.trimmed())};
        }
        putCell(m_row.cells, m_column, std::move(cell));
    }

    ArchiveReader& m_archive;
    QString m_part;
    const QStringList& m_shared;
    const QList<bool>& m_dateStyles;
    xmlParserCtxtPtr m_context = nullptr;
    QByteArray m_block;
    bool m_ended = false;
    // Finished rows that next has not handed out yet.
    std::deque<Row> m_rows;
    Row m_row;
    // The number of the row started last, with or without cells.
    int m_lastRow = 0;
    // The column of the current cell, or 0 at the start of a row, so that a first cell without a
    // reference goes to column 1.
    int m_column = 0;
    QByteArray m_type;
    int m_style = 0;
    QByteArray m_content;
    bool m_hasContent = false;
    bool m_inCell = false;
    bool m_capturing = false;
    bool m_phonetic = false;
    // Set by addCell, and thrown by next as a SheetError.
    QString m_fault;
};

class XlsxReader : public Reader
{
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    // The entries can come in any order, so sheets and relations are gathered separately and
    // joined after the loop.
    explicit XlsxReader(QString path) : m_path(std::move(path))
    {
        QHash<QString, QString> targets;           // by relation id
        QList<std::pair<QString, QString>> sheets; // name, relation id
        bool hasWorkbook = false;
        ArchiveReader archive(m_path);
        while (const auto entry = archive.next()) {
            // Lower case is for the comparison; the entry is opened under the name the archive
            // gives it.
            const QString name = entry->name.toLower();
            if (name == "xl/workbook.xml") {
                hasWorkbook = true;
                XmlStream xml(archive, entry->name);
                while (xml.read()) {
                    if (xml.isStart() && xml.is("sheet"))
                        sheets.append({xml.attribute("name"), xml.attribute("r:id")});
                }
            } else if (name == "xl/_rels/workbook.xml.rels") {
                XmlStream xml(archive, entry->name);
                while (xml.read()) {
                    if (xml.isStart() && xml.is("Relationship"))
                        targets.insert(xml.attribute("Id"), xml.attribute("Target"));
                }
            } else if (name == "xl/sharedstrings.xml") {
                XmlStream xml(archive, entry->name);
                readSharedStrings(xml);
            } else if (name == "xl/styles.xml") {
                XmlStream xml(archive, entry->name);
                readStyles(xml);
            }
        }
        if (!hasWorkbook)
            throw SheetError(tr("\"%1\" is not an Excel workbook: it has no list of sheets.").arg(m_path));
        // Keeps the order of the workbook. A sheet with the relation "rId1" and the target
        // "worksheets/sheet1.xml" gets the part "xl/worksheets/sheet1.xml"; one whose relation is
        // unknown is left out of the list, and so of the indexes too.
        for (const auto& [sheetName, relation] : sheets) {
            if (targets.contains(relation))
                m_sheets.append({sheetName, partName(targets.value(relation))});
        }
    }

    QStringList sheetNames() override
    {
        QStringList names;
        for (const auto& [name, part] : m_sheets)
            names << name;
        return names;
    }

    void select(const QString& name, int index) override
    {
        QString part;
        for (int each = 0; each < m_sheets.size(); ++each) {
            if (name.isEmpty() ? each == index : m_sheets[each].first.compare(name, Qt::CaseInsensitive) == 0)
                part = m_sheets[each].second;
        }
        if (part.isEmpty())
            throw SheetError(name.isEmpty()
                                 ? tr("The workbook \"%1\" has no sheet number %2.").arg(m_path).arg(index + 1)
                                 : tr("The workbook \"%1\" has no sheet \"%2\".").arg(m_path, name));
        // The parser holds a reference to the archive, so it goes before the archive is replaced.
        // Should the part be missing, there is no parser left and next returns false.
        m_parser.reset();
        m_archive = std::make_unique<ArchiveReader>(m_path);
        if (!m_archive->find(part))
            throw SheetError(tr("The workbook \"%1\" lacks the part \"%2\" of its sheet.").arg(m_path, part));
        m_parser = std::make_unique<SheetParser>(*m_archive, part, m_shared, m_dateStyles);
    }

    bool next(Row& row) override
    {
        if (!m_parser)
            return false;
        if (m_parser->next(row))
            return true;
        // Releases the file after the last row; further calls return false until the next select.
        m_parser.reset();
        m_archive.reset();
        return false;
    }

private:
    void readSharedStrings(XmlStream& xml)
    {
        while (xml.read()) {
            if (!xml.isStart() || !xml.is("si"))
                continue;
            QString text;
            // An empty element has no end to wait for, and the loop would swallow the texts after
            // it.
            if (!xml.isEmptyElement()) {
                const int level = xml.depth();
                while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
                    if (xml.isStart() && xml.is("rPh"))
                        xml.skip();
                    // Formatted text is split into several pieces, which are joined into one.
                    if (xml.isStart() && xml.is("t"))
                        text += xml.text();
                }
            }
            // An empty text is added as well, because cells refer to texts by position and a gap
            // would shift the ones after it.
            m_shared.append(text);
        }
    }

    // Works in one pass, as the number formats stand before the cell formats that refer to them.
    void readStyles(XmlStream& xml)
    {
        QHash<int, bool> customDates;
        bool inCellFormats = false;
        while (xml.read()) {
            if (xml.isStart() && xml.is("numFmt"))
                customDates.insert(xml.attribute("numFmtId").toInt(), isDateFormat(xml.attribute("formatCode")));
            else if (xml.is("cellXfs"))
                inCellFormats = xml.isStart() && !xml.isEmptyElement();
            else if (inCellFormats && xml.isStart() && xml.is("xf")) {
                const int id = xml.attribute("numFmtId").toInt();
                // A format code given in the file goes before the built-in meaning of its id.
                // Appending in order makes the position the style index: if the third format has
                // id 14 and no code, m_dateStyles[2] is true.
                m_dateStyles.append(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
            }
        }
    }

    QString m_path;
    QList<std::pair<QString, QString>> m_sheets; // name, part
    QStringList m_shared;
    QList<bool> m_dateStyles; // by style index
    std::unique_ptr<ArchiveReader> m_archive;
    // Declared last so that it is destroyed first, before the archive, texts and styles it refers
    // to.
    std::unique_ptr<SheetParser> m_parser;
};

} // namespace

std::unique_ptr<Reader> openXlsx(const QString& path)
{
    return std::make_unique<XlsxReader>(path);
}

} // namespace quenley::sheet
