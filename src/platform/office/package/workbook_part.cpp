/*
 * Reads and edits the sheets, defined names, cells and settings of a workbook. The workbook part
 * is parsed once, into m_document, and methods that change it finish with save(); sheets are
 * parsed from the package whenever a cell is needed and stored separately. Cell access uses the
 * upper left cell of a place. A changed cell also affects the workbook, whose formulas are then
 * marked for calculation.
 */
#include "platform/office/package/workbook_part.h"

#include <QRegularExpression>

namespace quenley {

namespace {

using xml::Element;

const QString kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

/// The first children of a workbook, in the order that the file format prescribes.
const QStringList kSections{"fileVersion", "fileSharing",    "workbookPr",         "workbookProtection", "bookViews",
                            "sheets",      "functionGroups", "externalReferences", "definedNames",       "calcPr"};

/// Some writers give the elements a prefix; new ones must have it too.
Element insertChild(const Element& parent, qsizetype index, const QString& localName)
{
    // Cutting the local name off x:workbook leaves x:, so a new sheets element becomes x:sheets;
    // without a prefix nothing is left to add.
    return parent.insertChild(index, parent.name().chopped(parent.localName().size()) + localName);
}

Element appendChild(const Element& parent, const QString& localName)
{
    return insertChild(parent, parent.children().size(), localName);
}

int rowNumber(const Element& row)
{
    return row.attribute("r").toInt();
}

int columnNumber(const Element& cell)
{
    return CellArea::parse(cell.attribute("r")).value_or(CellArea()).firstColumn;
}

/// Finds a row or a cell among its siblings, which are in ascending order, or adds it in its place.
Element ensureNumbered(const Element& parent, const QString& name, int number, const QString& reference,
                       int (*numberOf)(const Element&))
{
    const QList<Element> siblings = parent.children(name);
    // With rows 2 and 5 present, row 3 finds 5 as the next one and is inserted at index 1, between
    // them. The index counts only siblings of this name, which works because rows and cells come
    // first in their parents.
    const auto next = std::ranges::lower_bound(siblings, number, {}, numberOf);
    if (next != siblings.end() && numberOf(*next) == number)
        return *next;
    return insertChild(parent, next - siblings.begin(), name).setAttribute("r", reference);
}

// An item has its text either directly or split into formatted runs, which are joined in order.
QString richText(const Element& item)
{
    QString text = item.child("t").text();
    for (const Element& run : item.children("r"))
        text += run.child("t").text();
    return text;
}

/// Codes with leading zeros, and digits that a double would round, are not.
bool isPlainNumber(const QString& text)
{
    // So -0.5 is a number, while 007, +1 and 1e5 stay text. The limit of 15 characters includes
    // sign and point.
    static const QRegularExpression pattern(R"(\A-?(0|[1-9]\d*)(\.\d+)?\z)");
    return text.size() <= 15 && pattern.match(text).hasMatch();
}

} // namespace

// The document is read by way of m_part, so m_part must be declared before m_document in the
// class.
WorkbookPart::WorkbookPart(OfficePackage& package)
    : m_package(package), m_part(package.mainPart()), m_document(package.xmlPart(m_part))
{
}

QList<WorkbookPart::Sheet> WorkbookPart::sheets() const
{
    QList<Sheet> result;
    for (const Element& sheet : m_document.root().child("sheets").children("sheet"))
        result.append(
            {sheet.attribute("name"), m_package.partById(m_part, sheet.attributeInNamespace(kRelationships, "id"))});
    return result;
}

QStringList WorkbookPart::names() const
{
    QStringList result;
    for (const Element& name : m_document.root().child("definedNames").children())
        result << name.attribute("name");
    return result;
}

std::optional<WorkbookPart::Place> WorkbookPart::placeOf(const QString& name) const
{
    const QString reference = definition(name).text();
    // The last exclamation mark separates sheet and area, since a quoted sheet name may contain
    // one. 'It''s'!$A$1 gives the sheet It's and the area $A$1.
    QString sheetName = reference.section('!', 0, -2);
    if (sheetName.startsWith('\''))
        sheetName = sheetName.mid(1, sheetName.size() - 2).replace("''", "'");
    const auto area = CellArea::parse(reference.section('!', -1));
    for (const Sheet& sheet : sheets()) {
        if (area && sheet.name.compare(sheetName, Qt::CaseInsensitive) == 0)
            return Place{sheet, *area};
    }
    return std::nullopt;
}

void WorkbookPart::defineName(const QString& name, const Place& place)
{
    Element entry = definition(name);
    if (!entry)
        entry = appendChild(section("definedNames"), "definedName").setAttribute("name", name);
    // The sheet name is always quoted, with its apostrophes doubled, as placeOf() expects. Both
    // values go into one arg() call, so a %2 within a sheet name is not taken for a placeholder.
    entry.setText(QString("'%1'!%2").arg(QString(place.sheet.name).replace("'", "''"), place.area.address(true)));
    save();
}

void WorkbookPart::removeName(const QString& name)
{
    const Element entry = definition(name);
    // The last name takes the whole definedNames element with it, so no empty one stays behind.
    if (!entry)
        return;
    (entry.parent().children().size() == 1 ? entry.parent() : entry).remove();
    save();
}

QString WorkbookPart::text(const Place& place) const
{
    const Element found = cell(place);
    const QString type = found.attribute("t");
    const QString value = found.child("v").text();
    if (type == "inlineStr")
        return richText(found.child("is"));
    // The value is an index from 0 into the shared strings: 4 means the fifth item. An index
    // beyond the list gives an empty text.
    if (type == "s") {
        const QString strings = m_package.relatedParts(m_part, "sharedStrings").value(0);
        return richText(m_package.xmlPart(strings).root().children("si").value(value.toInt()));
    }
    if (type == "b")
        return value == "1" ? "True" : "False";
    return value;
}

bool WorkbookPart::hasFormula(const Place& place) const
{
    return !cell(place).child("f").isNull();
}

void WorkbookPart::setText(const Place& place, const QString& text)
{
    const xml::Document sheet = m_package.xmlPart(place.sheet.part);
    const CellArea first{place.area.firstRow, place.area.firstColumn};
    const Element data = sheet.root().child("sheetData");
    // The cell that text() reads, wherever another program put it; else a new one in its place. The rows and cells of a
    // damaged sheet need not be in order, and a new one beside them would leave the old one to be read.
    Element target = data.selectFirst(QString("*/*[@r='%1']").arg(first.address()));
    if (!target)
        target = ensureNumbered(ensureNumbered(data, "row", first.firstRow, QString::number(first.firstRow), rowNumber),
                                "c", first.firstColumn, first.address(), columnNumber);
    const Element row = target.parent();
    // Has to be asked before the cell is cleared, which takes the formula away.
    if (target.child("f"))
        m_package.removeRelatedParts("calcChain"); // It must not list a cell without a formula.
    // This optional hint names the columns that the row uses, and a new cell may lie outside them.
    row.removeAttribute("spans");
    target.clear();
    // The type belongs to the old value. With a leftover "s", a new number would be read as an
    // index into the shared strings.
    target.removeAttribute("t");
    // A cell without a type holds a number. Other text is stored in the cell itself, leaving the
    // shared strings alone, and an empty text leaves a cell without a value.
    if (isPlainNumber(text)) {
        appendChild(target, "v").setText(text);
    } else if (!text.isEmpty()) {
        target.setAttribute("t", "inlineStr");
        appendChild(appendChild(target, "is"), "t").setAttribute("xml:space", "preserve").setText(text);
    }
    m_package.setXmlPart(place.sheet.part, sheet);
    // Stored results of formulas may depend on the old value, so the office is told to calculate
    // everything when it opens the file.
    section("calcPr").setAttribute("fullCalcOnLoad", "1");
    save();
}

bool WorkbookPart::needsCalculation() const
{
    const QString flag = m_document.root().child("calcPr").attribute("fullCalcOnLoad");
    return flag == "1" || flag == "true";
}

QString WorkbookPart::codeName() const
{
    return m_document.root().child("workbookPr").attribute("codeName");
}

void WorkbookPart::setCodeName(const QString& name)
{
    section("workbookPr").setAttribute("codeName", name);
    save();
}

Element WorkbookPart::definition(const QString& name) const
{
    for (const Element& entry : m_document.root().child("definedNames").children()) {
        if (entry.attribute("name").compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// Returns the named child of the workbook, creating it if needed; the name must be one of
// kSections. The caller has to save().
Element WorkbookPart::section(const QString& name)
{
    const Element root = m_document.root();
    if (const Element existing = root.child(name))
        return existing;
    const QStringList earlier = kSections.first(kSections.indexOf(name));
    const QList<Element> children = root.children();
    // Goes back from the end to the last child that belongs before the new one. With fileVersion,
    // sheets and extLst present, calcPr passes over extLst, stops at sheets and is inserted at
    // index 2.
    qsizetype index = children.size();
    while (index > 0 && !earlier.contains(children[index - 1].localName()))
        --index;
    return insertChild(root, index, name);
}

// The cell belongs to a copy of the sheet parsed for this call, so it is good for reading only;
// setText() looks up its own.
Element WorkbookPart::cell(const Place& place) const
{
    const QString address = CellArea{place.area.firstRow, place.area.firstColumn}.address();
    const Element data = m_package.xmlPart(place.sheet.part).root().child("sheetData");
    return data ? data.selectFirst(QString("*/*[@r='%1']").arg(address)) : Element();
}

// Overwrites the whole workbook part, including anything that was stored there by another way
// since the constructor read it.
void WorkbookPart::save()
{
    m_package.setXmlPart(m_part, m_document);
}

} // namespace quenley
