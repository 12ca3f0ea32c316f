/*
 * Takes the XML mappings out of a workbook package and later writes them into the package that the
 * office saved from it. The constructor keeps a copy of the package, collects the mapped tables
 * and single cells, and defines a name for each such cell in the package it was given. restore()
 * copies the map and connection parts back, finds tables by display name and finds cells through
 * their names. A cell's position in m_cells ties it to its name and its new id, so the order of
 * that list must stay fixed. In a workbook without maps, m_maps is null and restore() changes
 * nothing.
 */
#include "platform/office/package/xml_maps.h"

#include "platform/office/package/custom_xml_parts.h"
#include "platform/office/package/workbook_part.h"

namespace quenley {

namespace {

using xml::Element;

const QString kSpreadsheet = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QString kNamePrefix = "_QuenleyMapped_";
/// Single cells and tables share one range of numbers, and the office numbers its tables from 1.
constexpr int kFirstCellId = 10000;

// The index is the position in m_cells: the fourth cell is "_QuenleyMapped_3" in the constructor,
// in restoreCells() and in maps() alike.
QString nameOfCell(qsizetype index)
{
    return kNamePrefix + QString::number(index);
}

QList<Element> columnsOf(const Element& table)
{
    return table.child("tableColumns").children("tableColumn");
}

// An attribute that the source lacks leaves the target's own value in place.
void copyAttribute(const Element& from, const Element& to, const QString& name)
{
    if (from.hasAttribute(name))
        to.setAttribute(name, from.attribute(name));
}

/// By its heading, or by its position when the user has only reworded that.
Element sameColumn(const QList<Element>& originals, qsizetype index, const QList<Element>& saved)
{
    // Headings come first, so that a column is found after it has moved. With the originals "Id,
    // Title" and the saved "Id, Name", index 1 finds no heading and takes saved[1]; with a third
    // saved column positions prove nothing, and the result is null.
    for (const Element& column : saved) {
        if (column.attribute("name") == originals[index].attribute("name"))
            return column;
    }
    return saved.size() == originals.size() ? saved[index] : Element();
}

void restoreColumns(const Element& original, const Element& saved)
{
    copyAttribute(original, saved, "tableType");
    copyAttribute(original, saved, "connectionId");
    const QList<Element> originals = columnsOf(original);
    // Every column of an XML table must have a unique name.
    for (const Element& column : columnsOf(saved))
        column.setAttribute("uniqueName", "Column" + column.attribute("id"));
    // This runs after the generated names are set, so that a mapped column gets its original
    // unique name back in place of one such as "Column3". Columns without a mapping keep the
    // generated name.
    for (qsizetype index = 0; index < originals.size(); ++index) {
        const Element mapping = originals[index].child("xmlColumnPr");
        if (const Element column = sameColumn(originals, index, columnsOf(saved)); column && mapping) {
            copyAttribute(originals[index], column, "uniqueName");
            column.appendCopy(mapping);
        }
    }
}

// An absent header count means one row, and an absent totals count reads as 0. Each index counts
// all columns of the table: if only the last two of three belong to the map, they get 1 and 2.
XmlMap::Table describeTable(const Element& table, const QString& mapId)
{
    XmlMap::Table result{table.attribute("displayName"), table.attribute("headerRowCount", "1").toInt(),
                         table.attribute("totalsRowCount").toInt()};
    const QList<Element> columns = columnsOf(table);
    for (int index = 0; index < columns.size(); ++index) {
        if (const Element mapping = columns[index].child("xmlColumnPr"); mapping.attribute("mapId") == mapId)
            result.columns.append({index, mapping.attribute("xpath"), mapping.attribute("xmlDataType")});
    }
    return result;
}

} // namespace

XmlMapMarks::XmlMapMarks(OfficePackage& package)
    : m_maps(package.xmlPart(package.relatedParts(package.mainPart(), "xmlMaps").value(0)).root())
{
    if (!m_maps)
        return;
    // Taken before the loop below adds its names to the package.
    m_original = package;
    WorkbookPart workbook(package);
    for (const WorkbookPart::Sheet& sheet : workbook.sheets()) {
        for (const QString& part : package.relatedParts(sheet.part, "table")) {
            if (const Element table = package.xmlPart(part).root(); table.attribute("tableType") == "xml")
                m_tables << table;
        }
        for (const QString& part : package.relatedParts(sheet.part, "tableSingleCells")) {
            for (const Element& cell : package.xmlPart(part).root().children("singleXmlCell")) {
                // The size before the append is the index that this cell is about to get, so the
                // name has to be defined first.
                workbook.defineName(nameOfCell(m_cells.size()),
                                    {sheet, CellArea::parse(cell.attribute("r")).value_or(CellArea())});
                m_cells << cell;
            }
        }
    }
}

void XmlMapMarks::restore(OfficePackage& saved) const
{
    if (!m_maps)
        return;
    // Mappings refer to maps and connections by id, so both parts come back as they were.
    saved.copyRelatedParts(m_original, "xmlMaps");
    saved.copyRelatedParts(m_original, "connections");
    restoreTables(saved);
    restoreCells(saved);
}

void XmlMapMarks::restoreTables(OfficePackage& saved) const
{
    // A table that was deleted or renamed meanwhile has no partner here and gets no mapping.
    for (const WorkbookPart::Sheet& sheet : WorkbookPart(saved).sheets()) {
        for (const QString& part : saved.relatedParts(sheet.part, "table")) {
            const xml::Document table = saved.xmlPart(part);
            for (const Element& original : m_tables) {
                if (original.attribute("displayName") == table.root().attribute("displayName"))
                    restoreColumns(original, table.root());
            }
            saved.setXmlPart(part, table);
        }
    }
}

void XmlMapMarks::restoreCells(OfficePackage& saved) const
{
    WorkbookPart workbook(saved);
    // Collects the cells of each sheet, because they go together into one part.
    QMap<QString, xml::Document> cellsBySheet;
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        // A name that no longer stands for cells, as after its row was deleted, ends the mapping.
        // Otherwise the copy gets the present address and, for index 2, the id 10002. The helper
        // name is removed in both cases.
        if (const auto place = workbook.placeOf(nameOfCell(index))) {
            cellsBySheet[place->sheet.part]
                .ensureRoot("singleXmlCells", kSpreadsheet)
                .appendCopy(m_cells[index])
                .setAttribute("id", QString::number(kFirstCellId + index))
                .setAttribute("r", place->area.address());
        }
        workbook.removeName(nameOfCell(index));
    }
    int number = 0;
    for (const auto& [sheet, cells] : cellsBySheet.asKeyValueRange()) {
        saved.addPart(sheet, "tableSingleCells", QString("xl/tables/tableSingleCells%1.xml").arg(++number),
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.tableSingleCells+xml",
                      cells.toBytes());
    }
}

QList<XmlMap> XmlMapMarks::maps() const
{
    QList<XmlMap> result;
    for (const Element& element : m_maps.children("Map")) {
        const QString id = element.attribute("ID");
        XmlMap map{element.attribute("Name"), element.attribute("RootElement"),
                   parseNamespaceDeclarations(m_maps.attribute("SelectionNamespaces"))};
        for (qsizetype index = 0; index < m_cells.size(); ++index) {
            // The defined name is passed on in place of an address, since the cell may move while
            // the workbook is open.
            if (const Element mapping = m_cells[index].child("xmlCellPr").child("xmlPr");
                mapping.attribute("mapId") == id)
                map.cells.append({nameOfCell(index), mapping.attribute("xpath"), mapping.attribute("xmlDataType")});
        }
        for (const Element& table : m_tables) {
            if (const XmlMap::Table mapped = describeTable(table, id); !mapped.columns.isEmpty())
                map.tables << mapped;
        }
        result << map;
    }
    return result;
}

bool XmlMapMarks::isOwnName(const QString& definedName)
{
    return definedName.startsWith(kNamePrefix);
}

} // namespace quenley
