#include "platform/sheet/readers_p.h"
#include "platform/sheet/xml_stream_p.h"

#include <QRegularExpression>

namespace quenley::sheet {
namespace {

/// Whether a number format shows a date or a time: it has a letter of one outside quotes, brackets and escapes.
bool isDateFormat(const QString& code)
{
    static const QRegularExpression literal(R"("[^"]*"|\[[^\]]*\]|\\.|_.|\*.)");
    QString shown = code;
    shown.remove(literal);
    if (shown.compare("General", Qt::CaseInsensitive) == 0)
        return false;
    return shown.contains(QRegularExpression("[dmyhsDMYHS]"));
}

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

/// "worksheets/sheet1.xml" of the workbook, or "/xl/worksheets/sheet1.xml", as the name of an archive entry.
QString partName(const QString& target)
{
    return target.startsWith('/') ? target.mid(1) : "xl/" + target;
}

class XlsxReader : public Reader
{
    Q_DECLARE_TR_FUNCTIONS(XlsxReader)

public:
    explicit XlsxReader(QString path) : m_path(std::move(path))
    {
        QHash<QString, QString> targets;           // by relation id
        QList<std::pair<QString, QString>> sheets; // name, relation id
        bool hasWorkbook = false;
        ArchiveReader archive(m_path);
        while (const auto entry = archive.next()) {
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
        m_xml.reset();
        m_archive = std::make_unique<ArchiveReader>(m_path);
        if (!m_archive->find(part))
            throw SheetError(tr("The workbook \"%1\" lacks the part \"%2\" of its sheet.").arg(m_path, part));
        m_xml = std::make_unique<XmlStream>(*m_archive, part);
        m_lastRow = 0;
    }

    bool next(Row& row) override
    {
        if (!m_xml)
            return false;
        XmlStream& xml = *m_xml;
        while (xml.read()) {
            if (!xml.isStart() || !xml.is("row"))
                continue;
            const int number = xml.attribute("r").toInt();
            row.number = number > m_lastRow ? number : m_lastRow + 1;
            m_lastRow = row.number;
            row.cells.clear();
            if (xml.isEmptyElement())
                continue;
            const int level = xml.depth();
            int column = 0;
            while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
                if (xml.isStart() && xml.is("c"))
                    readCell(xml, row.cells, column);
            }
            if (!row.cells.empty())
                return true;
        }
        m_xml.reset();
        m_archive.reset();
        return false;
    }

private:
    void readCell(XmlStream& xml, std::vector<Cell>& cells, int& column)
    {
        const QString reference = xml.attribute("r");
        qsizetype letters = 0;
        while (letters < reference.size() && reference[letters].isLetter())
            ++letters;
        const int named = columnNumber(QStringView(reference).first(letters));
        column = named > 0 ? named : column + 1;
        const QString type = xml.attribute("t");
        const int style = xml.attribute("s").toInt();
        QString content;
        bool hasContent = false;
        if (!xml.isEmptyElement()) {
            const int level = xml.depth();
            while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
                if (xml.isStart() && (xml.is("v") || xml.is("is"))) {
                    content = xml.text();
                    hasContent = true;
                }
            }
        }
        if (!hasContent)
            return;
        Cell cell;
        if (type == "s") {
            bool ok = false;
            const qsizetype index = content.toLongLong(&ok);
            if (!ok || index < 0 || index >= m_shared.size())
                xml.fail(tr("the cell %1 names a text that the workbook lacks").arg(reference));
            cell = {CellKind::Text, m_shared[index]};
        } else if (type == "str" || type == "inlineStr") {
            cell = {CellKind::Text, content};
        } else if (type == "b") {
            cell = {CellKind::Boolean, content.trimmed() == "1" ? "1" : "0"};
        } else if (type == "e") {
            cell = {CellKind::Error, content};
        } else if (type == "d") {
            cell = {CellKind::Date, content};
        } else if (style >= 0 && style < m_dateStyles.size() && m_dateStyles[style]) {
            bool ok = false;
            const QString date = serialToIso(content.toDouble(&ok));
            cell = ok && !date.isEmpty() ? Cell{CellKind::Date, date} : Cell{CellKind::Number, content.trimmed()};
        } else {
            cell = {CellKind::Number, content.trimmed()};
        }
        putCell(cells, column, std::move(cell));
    }

    void readSharedStrings(XmlStream& xml)
    {
        while (xml.read()) {
            if (!xml.isStart() || !xml.is("si"))
                continue;
            QString text;
            if (!xml.isEmptyElement()) {
                const int level = xml.depth();
                while (xml.read() && !(xml.isEnd() && xml.depth() == level)) {
                    if (xml.isStart() && xml.is("rPh"))
                        xml.skip();
                    if (xml.isStart() && xml.is("t"))
                        text += xml.text();
                }
            }
            m_shared.append(text);
        }
    }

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
                m_dateStyles.append(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
            }
        }
    }

    QString m_path;
    QList<std::pair<QString, QString>> m_sheets; // name, part
    QStringList m_shared;
    QList<bool> m_dateStyles; // by style index
    std::unique_ptr<ArchiveReader> m_archive;
    std::unique_ptr<XmlStream> m_xml;
    int m_lastRow = 0;
};

} // namespace

std::unique_ptr<Reader> openXlsx(const QString& path)
{
    return std::make_unique<XlsxReader>(path);
}

} // namespace quenley::sheet
