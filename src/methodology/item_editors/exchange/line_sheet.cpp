/*
 * Writes rows of cells to a named sheet under a header row, reads them back from the sheet of that
 * name, and turns single cells into numbers, booleans and text. Columns are matched by position,
 * not by header. The cell functions accept both numeric cells and text, as a user may have typed
 * either.
 */
#include "methodology/item_editors/exchange/line_sheet.h"

#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "util/procs/file_procs.h"
#include "util/procs/invariant_values.h"

#include <QLocale>

#include <cmath>

namespace quenley {

TLineSheet::TLineSheet(QString sheetName, std::vector<TSheetColumn> columns)
    : FSheetName(std::move(sheetName)), FColumns(std::move(columns))
{
}

void TLineSheet::Export(const QString& fileName, const CellValues& rows, std::optional<OfficeFormat> format) const
{
    OfficeFormat target = format.value_or(officeFormatOf(fileName).value_or(OfficeFormat::Xls));
    // Xlsb, Csv and formats that are no workbook are written as Xls, as is a file name whose
    // format is not recognised.
    if (kindOf(target) != DocumentKind::Workbook || target == OfficeFormat::Xlsb || target == OfficeFormat::Csv)
        target = OfficeFormat::Xls;
    {
        const WaitCursor wait;
        Workbook workbook;
        Worksheet sheet = workbook.sheet(1);
        sheet.setName(FSheetName);
        QVariantList header;
        for (const TSheetColumn& column : FColumns)
            header << column.Header;
        CellValues all{header};
        all.append(rows);
        // Row 1 is the header, so 3 data rows in 5 columns fill rows 1 to 4.
        sheet.range({1, 1, int(all.size()), int(FColumns.size())}).setValues(all);
        for (int column = 0; column < int(FColumns.size()); ++column) {
            if (!FColumns[column].Note.isEmpty())
                sheet.cell(1, column + 1).setNote(FColumns[column].Note);
        }
        sheet.range({1, 1, 1, int(FColumns.size())}).setFormat({.bold = true});
        sheet.fitColumnWidths(1, int(FColumns.size()));
        replaceFile(fileName, workbook.save(target));
    }
    // Outside the block, so that the file is written and the wait cursor gone before another
    // program opens it.
    ShellOpenFile(fileName);
}

CellValues TLineSheet::Import(const QString& fileName) const
{
    const WaitCursor wait;
    const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    const auto* workbook = dynamic_cast<const Workbook*>(document.get());
    if (!workbook)
        throw Error(tr("%1 is not a workbook.").arg(fileName));
    const std::optional<Worksheet> sheet = workbook->findSheet(FSheetName);
    if (!sheet)
        throw Error(tr("The workbook has no sheet \"%1\". Nothing was imported.").arg(FSheetName));
    const CellArea used = sheet->usedRange().area();
    // A last used row of 1 means a header without data: an empty result, not an error.
    if (used.lastRow < 2)
        return {};
    // The width comes from the column list, so a narrower sheet still gives rows of full length
    // and further columns are ignored.
    return sheet->range({2, 1, used.lastRow, int(FColumns.size())}).values();
}

QString WorkbookFilter()
{
    return TLineSheet::tr(
        "Excel files(*.xls*)|*.xls*|Excel Workbook(*.xlsx)|*.xlsx|Excel Macro-Enabled Workbook(*.xlsm)"
        "|*.xlsm|Excel Binary Workbook(*.xlsb)|*.xlsb|Excel 97-2003 Workbook(*.xls)|*.xls");
}

QString WorkbookFileName(const QString& shifName)
{
    return safeFileName(shifName) + ".xls";
}

std::optional<qint64> SheetWholeNumber(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Double) {
        const double value = cell.toDouble();
        // Up to this bound a double holds whole numbers exactly and the cast below cannot
        // overflow.
        if (!std::isfinite(value) || std::abs(value) > 1e15)
            return std::nullopt;
        return qint64(std::trunc(value));
    }
    bool ok = false;
    // Text must be a whole number: a numeric cell 12.9 gives 12, but the text "12.9" gives
    // nothing.
    const qint64 value = cell.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> SheetNumber(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Double)
        return cell.toDouble();
    const QString text = cell.toString().trimmed();
    bool ok = false;
    // The default locale comes first: with a decimal comma, "1,5" is read here as 1.5. Text it
    // cannot read gets a second try below.
    const double value = QLocale().toDouble(text, &ok);
    if (ok)
        return value;
    const double fallback = InvariantToFloat(text, qQNaN());
    return std::isnan(fallback) ? std::nullopt : std::optional(fallback);
}

bool SheetBoolean(const QVariant& cell)
{
    return TextToBoolDefault(SheetText(cell).trimmed(), false);
}

QString SheetText(const QVariant& cell)
{
    if (cell.typeId() == QMetaType::Double) {
        const double value = cell.toDouble();
        return value == std::trunc(value) && std::abs(value) < 1e15 ? QString::number(qint64(value))
                                                                    : FloatToInvariant(value);
    }
    return cell.toString();
}

} // namespace quenley
