/*
 * Reads and changes the cells, rows and columns of a spreadsheet through remote objects. Rows and
 * columns count from 1 here and from 0 in the office, so positions shift by one on the way out. A
 * CellRange pairs its area with the remote range for it, and takes smaller ranges from the area by
 * arithmetic alone. Each remote call is a trip to the host, which is why values travel as whole
 * arrays and formats as one property map. Formats are partial when written: a field that is not
 * set leaves the cells as they are.
 */
#include "platform/office/cell_range.h"

#include "platform/office/bridge/cell_addresses.h"

#include <QDateTime>

namespace quenley {

namespace {

// Values of the office's enumerations and constants.
constexpr double kNormalWeight = 100;
constexpr double kBoldWeight = 150;
constexpr int kItalic = 2;
constexpr int kNoColor = -1;
constexpr int kDateFormat = 2;
constexpr int kDateTimeFormat = 6;
constexpr int kLogicalFormat = 1024;
const QMap<int, int> kHorizontal{{Qt::AlignLeft, 1}, {Qt::AlignHCenter, 2}, {Qt::AlignRight, 3}, {Qt::AlignJustify, 4}};
const QMap<int, int> kVertical{{Qt::AlignTop, 1}, {Qt::AlignVCenter, 2}, {Qt::AlignBottom, 3}};

// Lengths are in hundredths of a millimetre.
constexpr int kIndentStep = 353;
// About three quarters of a point.
constexpr int kThinLine = 26;
constexpr double kCharacterWidth = 196;

// What format() can read and copyFormatsTo() carries over. A name that format() looks up must be
// listed here, or its value comes out as invalid; the borders are here for the copying.
const QStringList kFormatProperties{"CellBackColor", "CellProtection", "CharColor",     "CharFontName", "CharHeight",
                                    "CharPosture",   "CharStrikeout",  "CharUnderline", "CharWeight",   "HoriJustify",
                                    "VertJustify",   "IsTextWrapped",  "NumberFormat",  "ParaIndent",   "LeftBorder2",
                                    "RightBorder2",  "TopBorder2",     "BottomBorder2"};

// Reduces a value to the text or number that a data array holds. Dates become days since 30
// December 1899 with the time as a fraction: noon on 1 January 1900 is 2.5. Null values and
// invalid dates become empty text, and a boolean becomes 1 or 0.
QVariant toCell(const QVariant& value)
{
    static const QDate dayZero(1899, 12, 30);
    constexpr double millisecondsPerDay = 24 * 60 * 60 * 1000;
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        return value;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid())
            return QString();
        return dayZero.daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / millisecondsPerDay;
    }
    default:
        return value.canConvert<double>() ? QVariant(value.toDouble()) : QVariant(value.toString());
    }
}

/// The kind of number format that a value needs to be legible; 0 for none.
int formatTypeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return kDateFormat;
    case QMetaType::QDateTime:
        return kDateTimeFormat;
    case QMetaType::Bool:
        return kLogicalFormat;
    default:
        return 0;
    }
}

int toOfficeColor(const QColor& color)
{
    // The mask drops the alpha bits. With them, opaque white would be 0xffffffff, which as an int
    // is -1 and would read as no colour.
    return color.isValid() ? int(color.rgb() & RGB_MASK) : kNoColor;
}

QColor fromOfficeColor(const QVariant& color)
{
    return color.toInt() == kNoColor ? QColor() : QColor(QRgb(color.toInt()));
}

QVariantMap fontProperties(const CellFormat& format)
{
    QVariantMap properties;
    if (format.fontName)
        properties["CharFontName"] = *format.fontName;
    if (format.fontSize)
        properties["CharHeight"] = *format.fontSize;
    if (format.bold)
        properties["CharWeight"] = *format.bold ? kBoldWeight : kNormalWeight;
    if (format.italic)
        properties["CharPosture"] = *format.italic ? kItalic : 0;
    if (format.struckOut)
        properties["CharStrikeout"] = int(*format.struckOut);
    if (format.textColor)
        properties["CharColor"] = toOfficeColor(*format.textColor);
    return properties;
}

} // namespace

// The range is made from m_sheet because the parameter has already been moved from, so m_sheet
// must stay declared ahead of m_range.
CellRange::CellRange(RemoteObject sheet, const CellArea& area)
    : m_sheet(std::move(sheet)), m_area(area), m_range(cellsOf(m_sheet, area))
{
}

Worksheet CellRange::sheet() const
{
    return Worksheet(m_sheet);
}

CellRange CellRange::cell(int row, int column) const
{
    // Positions count from 1 within this range: in B2:D9, cell(2, 3) is D3. Nothing keeps them
    // inside the range.
    return {m_sheet, {m_area.firstRow + row - 1, m_area.firstColumn + column - 1}};
}

CellRange CellRange::row(int row) const
{
    const int number = m_area.firstRow + row - 1;
    return {m_sheet, {number, m_area.firstColumn, number, m_area.lastColumn}};
}

CellRange CellRange::column(int column) const
{
    const int number = m_area.firstColumn + column - 1;
    return {m_sheet, {m_area.firstRow, number, m_area.lastRow, number}};
}

CellValues CellRange::values() const
{
    CellValues rows;
    for (const QVariant& row : m_range.call("getDataArray").toList()) {
        // The loop runs over the row already stored in the result, so clearing a value changes
        // what is returned. Empty text becomes null here, also when a formula produced it. Dates
        // come back as plain day numbers.
        for (QVariant& value : rows.emplace_back(row.toList())) {
            if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                value.clear();
        }
    }
    return rows;
}

// Fits the rows to the area, as the office refuses an array of another size. Missing cells are
// emptied and surplus ones dropped: one row of three values for an area of three rows and two
// columns writes two cells and empties four. Text that looks like a formula stays text.
void CellRange::setValues(const CellValues& rows)
{
    QVariantList array;
    for (int row = 0; row < m_area.rowCount(); ++row) {
        QVariantList cells = rows.value(row);
        cells.resize(m_area.columnCount());
        std::ranges::transform(cells, cells.begin(), toCell);
        // Without the QVariant around it, append() would add the cells one by one instead of
        // nesting the row.
        array.append(QVariant(cells));
    }
    m_range.call("setDataArray", {QVariant(array)});
    // Works from the original rows, since the array sent holds dates only as numbers.
    formatDates(rows);
}

/// A date in a cell of the general format would show as a number.
void CellRange::formatDates(const CellValues& rows)
{
    const int rowCount = std::min<int>(rows.size(), m_area.rowCount());
    for (int column = 0; column < m_area.columnCount(); ++column) {
        // Handles neighbouring rows of the same kind as one run, to save trips. Date, date, text,
        // date gives the runs 0 to 1, 2, and 3, of which the text is skipped. The inner loop
        // always passes at least the row at first, so the outer one ends.
        for (int first = 0, next = 0; first < rowCount; first = next) {
            const int type = formatTypeOf(rows[first].value(column));
            while (next < rowCount && formatTypeOf(rows[next].value(column)) == type)
                ++next;
            if (type == 0)
                continue;
            const RemoteObject run = m_range.object("getCellRangeByPosition", {column, first, column, next - 1});
            // Only a run that still reports format 0 is changed, so a format chosen before is
            // kept.
            if (run.get("NumberFormat").toInt() == 0) {
                run.set("NumberFormat", m_sheet.model()
                                            .object("getNumberFormats")
                                            .call("getStandardFormat", {type, unoStruct("lang.Locale")}));
            }
        }
    }
}

QVariant CellRange::value() const
{
    // Narrowed to one cell first, so that a large range does not send all its values.
    return cell(1, 1).values().first().first();
}

QString CellRange::text() const
{
    return firstCell().call("getString").toString();
}

QString CellRange::formula() const
{
    // The office gives the plain content here for a cell without a formula, so the cell type has
    // to decide.
    const QString content = firstCell().call("getFormula").toString();
    constexpr int formulaCell = 3;
    return firstCell().call("getType").toInt() == formulaCell ? content : QString();
}

bool CellRange::hasError() const
{
    return firstCell().call("getError").toInt() != 0;
}

QString CellRange::note() const
{
    // A cell may give no annotation, and a call on the null object would raise.
    const RemoteObject annotation = firstCell().object("getAnnotation");
    return annotation ? annotation.call("getString").toString() : QString();
}

void CellRange::setNote(const QString& text)
{
    m_sheet.object("getAnnotations").call("insertNew", {firstCell().call("getCellAddress"), text});
}

// Describes the top left cell only; the rest of the range may differ.
CellFormat CellRange::format() const
{
    const QVariantMap is = formatProperties(0);
    const RemoteObject formats = m_sheet.model().object("getNumberFormats");
    // Any weight above normal counts as bold. A justification that the maps do not list, such as 0
    // for standard, adds no alignment flag.
    return {.fontName = is["CharFontName"].toString(),
            .fontSize = is["CharHeight"].toDouble(),
            .bold = is["CharWeight"].toDouble() > kNormalWeight,
            .italic = is["CharPosture"].toInt() != 0,
            .struckOut = is["CharStrikeout"].toInt() != 0,
            .textColor = fromOfficeColor(is["CharColor"]),
            .background = fromOfficeColor(is["CellBackColor"]),
            .alignment =
                Qt::Alignment(kHorizontal.key(is["HoriJustify"].toInt()) | kVertical.key(is["VertJustify"].toInt())),
            .indent = qRound(is["ParaIndent"].toDouble() / kIndentStep),
            .wrapped = is["IsTextWrapped"].toBool(),
            .locked = is["CellProtection"].toMap().value("IsLocked").toBool(),
            .numberFormat = formats.object("getByKey", {is["NumberFormat"]}).get("FormatString").toString()};
}

void CellRange::setValue(const QVariant& value)
{
    setValues(CellValues(m_area.rowCount(), QVariantList(m_area.columnCount(), value)));
}

void CellRange::enter(const QString& text)
{
    // Data from outside must not become a formula, which a leading sign can start as well.
    bool isNumber = false;
    // A signed number in the user's locale is allowed through: "-5" is entered as a number, while
    // "-5+A1" is stored as text by setValue(). The empty check must come before front(), which
    // needs a character.
    QLocale().toDouble(text, &isNumber);
    if (text.isEmpty() || (!isNumber && QString("=+-@'").contains(text.front()))) {
        setValue(text);
        return;
    }
    // FormulaLocal is read like typed input, in the user's language, so a date or a percentage
    // becomes a value.
    for (int row = 0; row < m_area.rowCount(); ++row) {
        for (int column = 0; column < m_area.columnCount(); ++column)
            m_range.object("getCellByPosition", {column, row}).set("FormulaLocal", text);
    }
}

// Writes the first cell and copies it over the range, so relative references move along: "=A1*2"
// set on B1:B3 becomes "=A2*2" in B2. The copy also brings the first cell's format to the others.
void CellRange::setFormula(const QString& formula)
{
    firstCell().call("setFormula", {formula});
    cell(1, 1).copyTo(*this);
}

// Fits the rows to the area as setValues() does, but here text with a leading equals sign becomes
// a formula.
void CellRange::setFormulas(const QList<QStringList>& rows)
{
    QVariantList array;
    for (int row = 0; row < m_area.rowCount(); ++row) {
        QStringList cells = rows.value(row);
        cells.resize(m_area.columnCount());
        QVariantList line;
        for (const QString& cell : cells)
            line.append(cell);
        array.append(QVariant(line));
    }
    m_range.call("setFormulaArray", {QVariant(array)});
}

void CellRange::setFormat(const CellFormat& format)
{
    QVariantMap properties = fontProperties(format);
    if (format.background)
        properties["CellBackColor"] = toOfficeColor(*format.background);
    // An indent needs a side to start from, so a range of standard alignment is turned left. This
    // comes before the alignment below, which replaces it when the format names a horizontal side.
    if (format.indent) {
        properties["ParaIndent"] = *format.indent * kIndentStep;
        if (*format.indent > 0 && m_range.get("HoriJustify").toInt() == 0)
            properties["HoriJustify"] = kHorizontal[Qt::AlignLeft];
    }
    // The two directions are masked apart, so a format that only centres vertically leaves the
    // horizontal alignment alone.
    if (const int side = format.alignment.value_or(Qt::Alignment()) & Qt::AlignHorizontal_Mask)
        properties["HoriJustify"] = kHorizontal.value(side);
    if (const int side = format.alignment.value_or(Qt::Alignment()) & Qt::AlignVertical_Mask)
        properties["VertJustify"] = kVertical.value(side);
    if (format.wrapped)
        properties["IsTextWrapped"] = *format.wrapped;
    if (format.locked)
        properties["CellProtection"] = unoStruct("util.CellProtection", {{"IsLocked", *format.locked}});
    if (format.numberFormat)
        properties["NumberFormat"] = numberFormatKey(*format.numberFormat);
    m_range.set(properties);
}

void CellRange::merge()
{
    m_range.call("merge", {true});
}

void CellRange::drawGrid()
{
    // Borders set on a range apply to each of its cells, so these four sides draw the inner lines
    // as well.
    const QVariant line = unoStruct("table.BorderLine2", {{"LineWidth", kThinLine}, {"OuterLineWidth", kThinLine}});
    m_range.set({{"LeftBorder2", line}, {"RightBorder2", line}, {"TopBorder2", line}, {"BottomBorder2", line}});
}

// Repeats this range over the target like tiles, and the target may be on another sheet. Each copy
// is whole: two rows copied to rows 1 to 5 land at rows 1, 3 and 5, and so reach row 6.
void CellRange::copyTo(const CellRange& target) const
{
    const QVariant source = m_range.call("getRangeAddress");
    const QVariant sheetIndex = target.m_range.call("getRangeAddress").toMap().value("Sheet");
    const CellArea& area = target.m_area;
    for (int row = area.firstRow; row <= area.lastRow; row += m_area.rowCount()) {
        for (int column = area.firstColumn; column <= area.lastColumn; column += m_area.columnCount()) {
            const QVariantMap corner{{"Sheet", sheetIndex}, {"Column", column - 1}, {"Row", row - 1}};
            m_sheet.call("copyRange", {unoStruct("table.CellAddress", corner), source});
        }
    }
}

// Takes the first row of each column here as the model for that whole column of the target;
// columns that only one side has are left out. Number formats go over as keys, which belong to a
// document, so both ranges must be in the same one.
void CellRange::copyFormatsTo(const CellRange& target) const
{
    for (int column = 0; column < std::min(m_area.columnCount(), target.m_area.columnCount()); ++column)
        target.column(column + 1).m_range.set(formatProperties(column));
}

RemoteObject CellRange::firstCell() const
{
    return m_range.object("getCellByPosition", {0, 0});
}

// Asks for all properties in one call. The values come back in the order of the names, which is
// what pairs them by index.
QVariantMap CellRange::formatProperties(int columnOffset) const
{
    const QVariantList names = QVariant(kFormatProperties).toList();
    const QVariantList values =
        m_range.object("getCellByPosition", {columnOffset, 0}).call("getPropertyValues", {QVariant(names)}).toList();
    QVariantMap properties;
    for (qsizetype index = 0; index < names.size(); ++index)
        properties.insert(kFormatProperties[index], values[index]);
    return properties;
}

// Takes a code in its English (US) form and has the office convert it to the default locale, where
// "#,##0.00" may need other separators.
int CellRange::numberFormatKey(const QString& code) const
{
    const RemoteObject formats = m_sheet.model().object("getNumberFormats");
    const QVariant english = unoStruct("lang.Locale", {{"Language", "en"}, {"Country", "US"}});
    return formats.call("addNewConverted", {code, english, unoStruct("lang.Locale")}).toInt();
}

QString Worksheet::name() const
{
    return m_sheet.call("getName").toString();
}

void Worksheet::setName(const QString& name)
{
    m_sheet.call("setName", {name});
}

bool Worksheet::isVisible() const
{
    return m_sheet.get("IsVisible").toBool();
}

void Worksheet::setVisible(bool visible)
{
    m_sheet.set("IsVisible", visible);
}

void Worksheet::activate()
{
    // A document without a controller gives a null object, and this call then raises OfficeError.
    m_sheet.model().object("getCurrentController").call("setActiveSheet", {m_sheet});
}

CellRange Worksheet::usedRange() const
{
    const RemoteObject cursor = m_sheet.object("createCursor");
    // The first move collapses the cursor to the start of the used area; true in the second one
    // extends it from there to the end instead of moving it.
    cursor.call("gotoStartOfUsedArea", {false});
    cursor.call("gotoEndOfUsedArea", {true});
    return range(areaOf(cursor.call("getRangeAddress")));
}

// Applies only the font, the indent and the horizontal alignment, to all areas in one call. Unlike
// CellRange::setFormat(), it does not look at the alignment the cells have: an indent above zero
// turns them left unless the format names a side.
void Worksheet::setFormat(const std::vector<CellArea>& areas, const CellFormat& format)
{
    if (areas.empty())
        return;
    QVariantMap properties = fontProperties(format);
    const int side = format.alignment.value_or(Qt::Alignment()) & Qt::AlignHorizontal_Mask;
    if (format.indent) {
        properties["ParaIndent"] = *format.indent * kIndentStep;
        if (*format.indent > 0 && !side)
            properties["HoriJustify"] = kHorizontal[Qt::AlignLeft];
    }
    if (side)
        properties["HoriJustify"] = kHorizontal.value(side);
    if (properties.isEmpty())
        return;
    cellRanges(areas).set(properties);
}

// Notes and formats have flags of their own and stay.
void Worksheet::clearContents(const std::vector<CellArea>& areas)
{
    // Values, dates, texts and formulas of the office's cell flags.
    constexpr int kContents = 1 | 2 | 4 | 16;
    if (!areas.empty())
        cellRanges(areas).call("clearContents", {kContents});
}

// Gathers separate areas in one object, so that one call can change them all. Both ends are
// included: B2:D9 becomes columns 1 to 3 and rows 1 to 8. The false keeps the office from merging
// the areas.
RemoteObject Worksheet::cellRanges(const std::vector<CellArea>& areas) const
{
    const QVariant sheetIndex = m_sheet.call("getRangeAddress").toMap().value("Sheet");
    QVariantList addresses;
    for (const CellArea& area : areas)
        addresses << unoStruct("table.CellRangeAddress", {{"Sheet", sheetIndex},
                                                          {"StartColumn", area.firstColumn - 1},
                                                          {"StartRow", area.firstRow - 1},
                                                          {"EndColumn", area.lastColumn - 1},
                                                          {"EndRow", area.lastRow - 1}});
    const RemoteObject ranges = m_sheet.model().object("createInstance", {"com.sun.star.sheet.SheetCellRanges"});
    ranges.call("addRangeAddresses", {addresses, false});
    return ranges;
}

void Worksheet::insertRows(int before, int count)
{
    // With before = 5 and count = 2 the index is 4, and the old row 5 becomes row 7.
    if (count > 0)
        m_sheet.object("getRows").call("insertByIndex", {before - 1, count});
}

void Worksheet::deleteRows(int first, int count)
{
    if (count > 0)
        m_sheet.object("getRows").call("removeByIndex", {first - 1, count});
}

void Worksheet::sortRows(int first, int last, int keyColumn)
{
    if (last <= first)
        return;
    const QVariantList keys{unoStruct("table.TableSortField", {{"Field", keyColumn - 1}, {"IsAscending", true}})};
    // Reaches to the last used column, so that whole rows move and no cells to the right stay
    // behind, and at least to the key column. It starts at column 1, which makes the key's offset
    // in the range simply keyColumn - 1. No header is assumed, so the first row is sorted too.
    cellsOf(m_sheet, {first, 1, last, std::max(keyColumn, usedRange().area().lastColumn)})
        .call("sort", {QVariantMap{{"SortFields", keys}, {"ContainsHeader", false}, {"BindFormatsToContent", true}}});
}

void Worksheet::fitRowHeights(int first, int last)
{
    // One column is enough, as the height belongs to the entire row.
    cellsOf(m_sheet, {first, 1, last, 1}).object("getRows").set("OptimalHeight", true);
}

void Worksheet::setColumnWidth(int column, double characters)
{
    // Ten characters become 1960, or 19.6 mm. Rounding means that columnWidth() can differ
    // slightly: 8.43 is stored as 1652 and read back as about 8.429.
    this->column(column).set("Width", qRound(characters * kCharacterWidth));
}

double Worksheet::columnWidth(int column) const
{
    return this->column(column).get("Width").toDouble() / kCharacterWidth;
}

void Worksheet::resizeColumn(int column, int length)
{
    // The length is in hundredths of a millimetre, not in characters.
    this->column(column).set("Width", length);
}

void Worksheet::resizeRow(int row, int length)
{
    cellsOf(m_sheet, {row, 1}).object("getRows").at(0).set("Height", length);
}

double Worksheet::rowHeight(int row) const
{
    // Turns hundredths of a millimetre into points: an inch is 2540 of the one and 72 of the
    // other, so 452 gives about 12.8.
    return cellsOf(m_sheet, {row, 1}).object("getRows").at(0).get("Height").toDouble() * 72 / 2540;
}

void Worksheet::fitColumnWidths(int first, int last)
{
    cellsOf(m_sheet, {1, first, 1, last}).object("getColumns").set("OptimalWidth", true);
}

bool Worksheet::isColumnHidden(int column) const
{
    return !this->column(column).get("IsVisible").toBool();
}

void Worksheet::setColumnHidden(int column, bool hidden)
{
    this->column(column).set("IsVisible", !hidden);
}

bool Worksheet::isRowHidden(int row) const
{
    return !cellsOf(m_sheet, {row, 1}).object("getRows").at(0).get("IsVisible").toBool();
}

void Worksheet::setRowHidden(int row, bool hidden)
{
    cellsOf(m_sheet, {row, 1}).object("getRows").at(0).set("IsVisible", !hidden);
}

void Worksheet::protect()
{
    m_sheet.call("protect", {QString()});
}

void Worksheet::unprotect()
{
    m_sheet.call("unprotect", {QString()});
}

bool Worksheet::isProtected() const
{
    return m_sheet.call("isProtected").toBool();
}

// Getting the column takes two trips to the host, so setting one property of it takes three.
RemoteObject Worksheet::column(int column) const
{
    return m_sheet.object("getColumns").at(column - 1);
}

} // namespace quenley
