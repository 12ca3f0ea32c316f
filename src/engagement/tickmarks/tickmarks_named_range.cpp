/*
 * Exchanges tickmarks between the data module's table and a workbook range whose first row holds
 * headers. Going out, it matches the sheet's ID column to the table, sorts the rows by ID, lays
 * the name over the result and only then fills the cells, because they are written by position.
 * Coming in, a row without an ID becomes a new tickmark, whose ID goes back into the sheet, and a
 * row with a known ID updates its tickmark. The step item runs both ways on a module made for the
 * one call.
 */
#include "engagement/tickmarks/tickmarks_dm.h"

#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "platform/widgets/messages.h"

#include <set>

namespace quenley {
namespace {

const QStringList kTickmarkFields{"TICKMARK_ID",   "TICKMARK_SYMBOLS", "TICKMARK_CODE", "TICKMARK_DESCRIPTION",
                                  "TICKMARK_TEXT", "SIGN_INITIALS",    "EMPLOYEE_NAME", "FOLDER_ID"};

/// An ID cell: a positive number is a tickmark; empty, 0, "remove" or any other text is none.
qint64 IDOf(const QVariant& cell)
{
    if (cell.typeId() != QMetaType::Double && cell.typeId() != QMetaType::Int && cell.typeId() != QMetaType::LongLong)
        return 0;
    // The cast drops a fraction: 12.7 gives 12, and 0.5 gives 0, which callers take as no
    // tickmark.
    const double value = cell.toDouble();
    return value > 0 ? static_cast<qint64>(value) : 0;
}

QString TextOf(const QVariant& cell)
{
    if (!cell.isValid())
        return {};
    // A whole number is printed as an integer, so 1000000.0 gives "1000000" without an exponent;
    // 5.5 falls through to the plain conversion.
    if (cell.typeId() == QMetaType::Double) {
        const double value = cell.toDouble();
        if (value == static_cast<double>(static_cast<qint64>(value)))
            return QString::number(static_cast<qint64>(value));
    }
    return cell.toString();
}

} // namespace

void TAuditDataTickmarksTemplateDM::SerializeToExcelNamedRange(const std::optional<CellRange>& namedRange,
                                                               Workbook* workbook, const QString& name)
{
    if (!namedRange)
        return;
    mtTickmarks.setSort("TICKMARK_ID");
    // A closed table counts as empty, so all data rows of the sheet are then marked.
    const int count = mtTickmarks.isOpen() ? mtTickmarks.rowCount() : 0;
    std::set<qint64> missing;
    for (int i = 0; i < count; ++i)
        missing.insert(mtTickmarks.rowAt(i)["TICKMARK_ID"].toInt64());

    const CellArea area = namedRange->area();
    const int r1 = area.firstRow, c1 = area.firstColumn, c2 = area.lastColumn;
    int r2 = area.lastRow;
    Worksheet sheet = namedRange->sheet();

    // Rows of tickmarks that no longer exist are marked; rows of those that do are kept.
    int removed = 0;
    if (r2 > r1) {
        const CellValues ids = sheet.range({r1 + 1, c1, r2, c1}).values();
        for (int r = 0; r < ids.size(); ++r) {
            const qint64 id = IDOf(ids[r].value(0));
            // erase() returns 0 for an ID the table lacks, for a cell without an ID and for a
            // repeated ID, whose first row has already taken it out of the set. With tickmarks 3
            // and 5 and sheet rows 3, 3 and 9, the first 3 is kept, the other two rows are marked,
            // and 5 is left to be added.
            if (missing.erase(id) == 0) {
                sheet.cell(r1 + 1 + r, c1).setValue(QStringLiteral("remove"));
                ++removed;
            }
        }
    }
    if (!missing.empty()) {
        const int added = static_cast<int>(missing.size());
        sheet.insertRows(r2 + 1, added);
        CellValues rows;
        for (const qint64 id : missing)
            rows.append(QVariantList{static_cast<double>(id)});
        sheet.range({r2 + 1, c1, r2 + added, c1}).setValues(rows);
        r2 += added;
    }
    // The lines below count on this order: IDs ascending, as in the table, then the rows marked
    // "remove".
    if (r2 > r1)
        sheet.sortRows(r1 + 1, r2, c1);

    // With the header in row 10, two tickmarks and two marked rows, r starts at 13 and rows 13 and
    // 14 are struck out.
    int r = r1 + count + 1;
    if (removed > 0) {
        CellFormat struck;
        struck.struckOut = true;
        sheet.range({r, c1, r + removed - 1, c2}).setFormat(struck);
        r += removed;
    }
    if (r <= r2)
        sheet.deleteRows(r, r2 - r + 1);
    // The name ends at the last tickmark, so struck-out rows stay on the sheet but outside it. It
    // is set before the return below, so an empty table leaves it on the header alone.
    if (workbook && !name.isEmpty())
        workbook->defineName(name, sheet.range({r1, c1, r1 + count, c2}));
    if (count == 0)
        return;

    // The first column is always the ID; the others are the fields that their headers name, or emptied.
    const QVariantList headers = sheet.range({r1, c1, r1, c2}).values().value(0);
    QStringList fields{"TICKMARK_ID"};
    for (int c = 1; c <= c2 - c1; ++c) {
        const QString header = TextOf(headers.value(c)).trimmed().toUpper();
        fields << (kTickmarkFields.contains(header) ? header : QString());
    }
    CellValues rows;
    for (int i = 0; i < count; ++i) {
        const Row row = mtTickmarks.rowAt(i);
        QVariantList cells;
        // Both ID fields go out as doubles, since IDOf() takes numbers and not text.
        for (const QString& field : fields) {
            if (field.isEmpty())
                cells << QVariant();
            else if (field == "TICKMARK_ID" || field == "FOLDER_ID")
                cells << (row[field].isNull() ? QVariant() : QVariant(static_cast<double>(row[field].toInt64())));
            else
                cells << row[field].toString();
        }
        rows << cells;
    }
    sheet.range({r1 + 1, c1, r1 + count, c2}).setValues(rows);
}

// The result tells whether a new ID was written into the sheet; updates alone give false. Failed
// rows are gathered in FFailedRows, which holds those of the latest call.
bool TAuditDataTickmarksTemplateDM::DeSerializeFromExcelNamedRange(const std::optional<CellRange>& namedRange)
{
    FFailedRows.clear();
    if (!namedRange)
        return false;
    const CellValues cells = namedRange->values();
    if (cells.isEmpty())
        return false;
    int idColumn = -1, symbolsColumn = -1, textColumn = -1;
    for (int c = 0; c < cells[0].size(); ++c) {
        const QString header = TextOf(cells[0][c]).trimmed();
        if (header.compare("TICKMARK_ID", Qt::CaseInsensitive) == 0)
            idColumn = c;
        else if (header.compare("TICKMARK_SYMBOLS", Qt::CaseInsensitive) == 0)
            symbolsColumn = c;
        else if (header.compare("TICKMARK_TEXT", Qt::CaseInsensitive) == 0)
            textColumn = c;
    }
    if (idColumn < 0 || symbolsColumn < 0 || textColumn < 0)
        return false;

    bool changed = false;
    const CellArea area = namedRange->area();
    for (int r = 1; r < cells.size(); ++r) {
        const QString symbols = TextOf(cells[r].value(symbolsColumn)).trimmed();
        const QString text = TextOf(cells[r].value(textColumn));
        const qint64 id = IDOf(cells[r].value(idColumn));
        const int sheetRow = area.firstRow + r;
        try {
            // An ID that the open table does not hold is passed over, without an entry in
            // FFailedRows.
            if (id == 0) {
                // A row where nothing was typed makes no tickmark.
                if (symbols.isEmpty() && text.isEmpty())
                    continue;
                if (const qint64 newID = AddNewTickmark(symbols, text); newID > 0) {
                    // With its ID in the sheet, the row updates this tickmark on the next read
                    // instead of adding it again.
                    namedRange->sheet().cell(sheetRow, area.firstColumn + idColumn).setValue(double(newID));
                    changed = true;
                } else {
                    FFailedRows << tr("Row %1: the tickmark \"%2\" was not added.").arg(sheetRow).arg(symbols);
                }
            } else if (mtTickmarks.isOpen() && mtTickmarks.findAnywhere("TICKMARK_ID", id)) {
                UpdateExistingTickmark(id, symbols, text);
            }
        } catch (const Abort&) {
            // Unlike an Error, an Abort ends the whole read; IDs written for earlier rows stay in
            // the sheet.
            throw;
        } catch (const Error& error) {
            // One bad row does not stop the others; it is reported with them.
            FFailedRows << tr("Row %1: %2").arg(sheetRow).arg(error.message());
        }
    }
    return changed;
}

// Call this before serializing: the name is redefined only with a workbook and a non-empty name,
// and the workbook must still exist then.
void TAuditDataTickmarksStepItem::SetNamedRangeTarget(Workbook* workbook, const QString& name)
{
    FWorkbook = workbook;
    FName = name;
}

void TAuditDataTickmarksStepItem::SerializeToExcelNamedRange(const std::optional<CellRange>& namedRange)
{
    if (!namedRange)
        return;
    TAuditDataTickmarksStepItemDM dm;
    dm.SetItem(&FItem);
    dm.SerializeToExcelNamedRange(namedRange, FWorkbook, FName);
}

bool TAuditDataTickmarksStepItem::DeSerializeFromExcelNamedRange(const std::optional<CellRange>& namedRange)
{
    if (!namedRange)
        return false;
    TAuditDataTickmarksStepItemDM dm;
    dm.SetItem(&FItem);
    const bool changed = dm.DeSerializeFromExcelNamedRange(namedRange);
    if (!dm.FailedRows().isEmpty())
        showWarning(TAuditDataTickmarksTemplateDM::tr("These tickmarks of the workbook were not stored:") + "\n" +
                    dm.FailedRows().join('\n'));
    return changed;
}

} // namespace quenley
