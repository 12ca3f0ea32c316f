/*
 * Works on a spreadsheet held by the office, through remote objects for its sheets, names and
 * table ranges. An XML import checks the root element, fills single cells by defined name, then
 * fits each table to its records and writes it column by column. The XML maps and the code name
 * take another way: they are read from the package in prepare(), kept here, and written to the
 * saved package by restore(). The office counts sheets from 0, while sheet() counts from 1.
 */
#include "platform/office/workbook.h"

#include "platform/office/bridge/cell_addresses.h"
#include "platform/office/bridge/remote_document.h"
#include "platform/office/package/workbook_part.h"

#include <QDateTime>

namespace quenley {

namespace {

// Ways in which the office moves cells.
constexpr int kShiftDown = 1;
// The office numbers the modes of inserting and of removing separately, so down in one and up in
// the other are both 1.
constexpr int kShiftUp = 1;

QString spelledAsIn(const QStringList& names, const QString& name)
{
    const auto found = std::ranges::find_if(
        names, [&](const QString& other) { return other.compare(name, Qt::CaseInsensitive) == 0; });
    return found == names.end() ? QString() : *found;
}

/// The office refuses dots in a new name, and replaces them in the names of an XLS file.
QString withoutDots(QString name)
{
    return name.replace('.', '_');
}

// Turns XML text into a cell value by its schema type. A date or number that does not parse is
// kept as text rather than lost: "12 pcs" declared as int stays "12 pcs".
QVariant typedValue(const QString& text, const QString& schemaType)
{
    if (text.isEmpty())
        return {};
    if (schemaType == "boolean")
        return text == "true" || text == "1";
    if (schemaType == "date" || schemaType == "dateTime") {
        const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
        if (moment.isValid())
            return schemaType == "date" ? QVariant(moment.date()) : QVariant(moment);
    }
    static const QStringList numeric{"decimal", "double", "float", "int", "integer", "long", "short", "byte"};
    // The flag changes its meaning on the next line: first whether the type is numeric, then
    // whether the text parsed. The suffix covers types such as positiveInteger.
    bool isNumber = numeric.contains(schemaType) || schemaType.startsWith("unsigned") || schemaType.endsWith("Integer");
    const double number = isNumber ? text.toDouble(&isNumber) : 0;
    return isNumber ? QVariant(number) : QVariant(text);
}

/// The path of the elements that make a table's rows: the deepest step of any column's path that repeats. When nothing
/// repeats, the deepest element that holds a column's node.
QString rowPath(const XmlMap::Table& table, const xml::Element& root, const xml::Namespaces& namespaces)
{
    QString repeating;
    QString holder;
    const auto keepDeeper = [](QString& kept, const QString& path) {
        if (path.count('/') > kept.count('/'))
            kept = path;
    };
    for (const XmlMap::Column& column : table.columns) {
        keepDeeper(holder, column.xpath.section('/', 0, -2));
        // Climbs one step at a time and stops before the root element. The [2] counts siblings
        // under one parent: with two orders of one item each, /orders/order repeats and
        // /orders/order/item does not, so a row is an order.
        for (QString path = column.xpath; path.count('/') > 1; path = path.section('/', 0, -2)) {
            if (root.selectFirst(path + "[2]", namespaces))
                keepDeeper(repeating, path);
        }
    }
    return repeating.isEmpty() ? holder : repeating;
}

/// How to get from the elements of one absolute path to the nodes of another.
QString relativePath(const QString& from, const QString& to)
{
    // From /orders/order/item to /orders/order/date the shared steps fall away, which leaves one
    // step up and gives ./../date. Equal paths give a lone dot.
    QStringList up = from.split('/');
    QStringList down = to.split('/');
    while (!up.isEmpty() && !down.isEmpty() && up.first() == down.first()) {
        up.removeFirst();
        down.removeFirst();
    }
    return (QStringList(".") + QStringList(up.size(), "..") + down).join('/');
}

} // namespace

Workbook::Workbook(const QByteArray& content, OfficeFormat format) : OfficeDocument(DocumentKind::Workbook)
{
    load(content, format);
}

QStringList Workbook::sheetNames() const
{
    return sheets().names();
}

Worksheet Workbook::sheet(int number) const
{
    return Worksheet(sheets().at(number - 1));
}

std::optional<Worksheet> Workbook::findSheet(const QString& name) const
{
    const QString spelled = spelledAsIn(sheetNames(), name);
    return spelled.isEmpty() ? std::nullopt : std::optional(Worksheet(sheets().named(spelled)));
}

bool Workbook::gridLinesShown() const
{
    return model().object("getCurrentController").get("ShowGrid").toBool();
}

void Workbook::setGridLinesShown(bool shown)
{
    model().object("getCurrentController").set("ShowGrid", shown);
}

Worksheet Workbook::activeSheet() const
{
    return Worksheet(model().object("getCurrentController").object("getActiveSheet"));
}

void Workbook::formatProtectedSheet(const std::function<void()>& change)
{
    // Taken once, so that the protection returns to this sheet even if the change activates
    // another.
    Worksheet sheet = activeSheet();
    const RemoteObject undo = model().object("getUndoManager");
    // The protection must not become a step that the user could undo.
    const auto quietly = [&](const std::function<void()>& step) {
        // Each way out has to unlock, or the office would go on recording no undo steps. The
        // change itself runs unlocked, so the user can still undo it.
        undo.call("lock");
        try {
            step();
        } catch (...) {
            undo.call("unlock");
            throw;
        }
        undo.call("unlock");
    };
    quietly([&] { sheet.unprotect(); });
    try {
        change();
    } catch (...) {
        quietly([&] { sheet.protect(); });
        throw;
    }
    quietly([&] { sheet.protect(); });
}

// Walks right past hidden columns and down past hidden rows. With the cursor at B3 and columns B
// and C hidden, the result is D3. Nothing is returned when the cell is already shown or the
// selection is not made of cells.
std::optional<CellArea> Workbook::shownCellFromCursor() const
{
    // A sheet has at most this many columns; rows are never all hidden in a template, but the walk stops there too.
    constexpr int kLastColumn = 16384;
    const RemoteObject selection = model().object("getCurrentController").object("getSelection");
    // A cell, or a range of them as a workbook saved elsewhere may leave it; never several ranges.
    if (!selection.supports("sheet.SheetCell") && !selection.supports("sheet.SheetCellRange"))
        return std::nullopt;
    const CellArea at = areaOf(selection.call("getRangeAddress"));
    const Worksheet sheet = activeSheet();
    int column = at.firstColumn;
    while (column < kLastColumn && sheet.isColumnHidden(column))
        ++column;
    int row = at.firstRow;
    while (row < kLastColumn && sheet.isRowHidden(row))
        ++row;
    if (row == at.firstRow && column == at.firstColumn)
        return std::nullopt;
    return CellArea{row, column};
}

Worksheet Workbook::addSheet(const QString& name)
{
    sheets().call("insertNewByName", {name, int(sheetNames().size())});
    return Worksheet(sheets().named(name));
}

QStringList Workbook::names() const
{
    QStringList result = model()["NamedRanges"].names();
    result.removeIf(XmlMapMarks::isOwnName);
    return result;
}

// Empty both for an unknown name and for one that stands for no cells, such as a constant.
std::optional<CellRange> Workbook::namedRange(const QString& name) const
{
    const RemoteObject definition = definitionOf(name);
    const RemoteObject cells = definition ? definition.object("getReferredCells") : RemoteObject();
    return cells ? std::optional(rangeAt(cells.call("getRangeAddress"))) : std::nullopt;
}

void Workbook::defineName(const QString& name, const CellRange& range)
{
    // A quote within the quoted sheet name is doubled: Year's end becomes $'Year''s end' before
    // the dot.
    const QString reference =
        QString("$'%1'.%2").arg(range.sheet().name().replace("'", "''"), range.area().address(true));
    if (const RemoteObject definition = definitionOf(name)) {
        definition.call("setContent", {reference});
        return;
    }
    // Added without dots, then renamed: sales.north goes in as sales_north, definitionOf() finds
    // it under that spelling, and setName puts the dot back.
    model()["NamedRanges"].call("addNewByName", {withoutDots(name), reference, unoStruct("table.CellAddress"), 0});
    definitionOf(name).call("setName", {name});
}

RemoteObject Workbook::definitionOf(const QString& name) const
{
    const RemoteObject names = model()["NamedRanges"];
    // The name as given comes first, so a definition that kept its dots wins over one with
    // underscores.
    for (const QString& spelling : {name, withoutDots(name)}) {
        if (names.call("hasByName", {spelling}).toBool())
            return names.named(spelling);
    }
    return {};
}

void Workbook::importXml(const XmlMap& map, const QString& xml)
{
    const xml::Element root = xml::Document::fromText(xml).root();
    // Checked before anything is written, so data with another root element leaves the workbook as
    // it was.
    if (root.localName() != map.rootElement)
        throw OfficeError(tr("The XML data does not fit the map \"%1\".").arg(map.name));
    for (const XmlMap::Cell& cell : map.cells) {
        if (auto range = namedRange(cell.definedName))
            range->setValue(typedValue(root.evaluate(cell.xpath, map.namespaces), cell.dataType));
    }
    for (const XmlMap::Table& table : map.tables) {
        if (model()["DatabaseRanges"].names().contains(table.name))
            importTable(table, root, map.namespaces);
    }
}

void Workbook::importTable(const XmlMap::Table& table, const xml::Element& root, const xml::Namespaces& namespaces)
{
    const QString path = rowPath(table, root, namespaces);
    const QList<xml::Element> records = root.select(path, namespaces);
    // One data row stays even without records, so a later import still has a first row to take
    // formats and formulas from.
    const CellRange body = resizeTable(table, std::max<int>(records.size(), 1));
    for (const XmlMap::Column& column : table.columns) {
        // A column outside the record is reached through its parent, so an order's date repeats in
        // the row of each of its items.
        const QString field = relativePath(path, column.xpath);
        CellValues values;
        for (const xml::Element& record : records)
            values.append(QVariantList{typedValue(record.evaluate(field, namespaces), column.dataType)});
        body.column(column.index + 1).setValues(values);
    }
}

/// Moves the cells below the table, and gives new rows the formats and formulas of the first. Returns the data rows.
CellRange Workbook::resizeTable(const XmlMap::Table& table, int rowCount)
{
    const RemoteObject range = model()["DatabaseRanges"].named(table.name);
    QVariantMap address = range.call("getDataArea").toMap();
    const RemoteObject sheet = sheets().at(address["Sheet"].toInt());
    CellArea body = areaOf(address);
    body.firstRow += table.headerRows;
    body.lastRow -= table.totalsRows;
    const int added = rowCount - body.rowCount();
    // The rows that come or go, just above any totals. With data in rows 5 to 7, five records need
    // rows 8 and 9 inserted, and a single record means that rows 6 and 7 go. The area is as wide
    // as the table, so cells beside it stay in place.
    const CellArea change{std::min(body.lastRow, body.lastRow + added) + 1, body.firstColumn,
                          std::max(body.lastRow, body.lastRow + added), body.lastColumn};
    if (added > 0) {
        sheet.call("insertCells", {cellsOf(sheet, change).call("getRangeAddress"), kShiftDown});
        CellRange(sheet, body).row(1).copyTo({sheet, change});
    } else if (added < 0) {
        sheet.call("removeRange", {cellsOf(sheet, change).call("getRangeAddress"), kShiftUp});
    }
    // Worked out from the end read before the cells moved. That end includes headings and totals,
    // so the difference is enough.
    address["EndRow"] = address["EndRow"].toInt() + added;
    range.call("setDataArea", {address});
    body.lastRow += added;
    return {sheet, body};
}

// Keeps the office from adjusting row heights while the change runs. Afterwards the switch is set
// to true, whatever it was before.
void Workbook::holdingRowHeights(const std::function<void()>& change)
{
    model().set("IsAdjustHeightEnabled", false);
    try {
        change();
    } catch (...) {
        try {
            model().set("IsAdjustHeightEnabled", true);
        } catch (const std::exception&) {
            // The office that failed the change may have stopped; the first error is the one to tell.
        }
        throw;
    }
    model().set("IsAdjustHeightEnabled", true);
}

QByteArray Workbook::printout()
{
    // Text still being typed is not in its cell until the input is accepted, so this comes before
    // the export.
    commitInput();
    return store(OfficeFormat::Pdf, {{"Selection", model().object("getCurrentController").object("getActiveSheet")}});
}

void Workbook::commitInput()
{
    remote()->post("command", {".uno:AcceptFormula", QByteArray()});
}

std::function<void()> Workbook::prepare(OfficePackage& package)
{
    const WorkbookPart part(package);
    // The package is read now, and the values travel in the function, which sets them on this
    // workbook when called; the workbook must still exist then.
    return [this, outdated = part.needsCalculation(), codeName = part.codeName(), maps = XmlMapMarks(package)] {
        m_maps = maps;
        m_codeName = codeName;
        if (outdated)
            model().call("calculateAll");
    };
}

void Workbook::restore(OfficePackage& saved) const
{
    m_maps.restore(saved);
    if (!m_codeName.isEmpty())
        WorkbookPart(saved).setCodeName(m_codeName);
}

CellRange Workbook::rangeAt(const QVariant& rangeAddress) const
{
    return {sheets().at(rangeAddress.toMap().value("Sheet").toInt()), areaOf(rangeAddress)};
}

} // namespace quenley
