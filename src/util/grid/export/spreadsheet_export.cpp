/*
 * Writes a grid to a temporary workbook and has the desktop open it. The three exports differ in
 * the options and the file format they choose; each passes OpenIn() a function that makes the
 * content, so that the work runs while the progress dialog is up and its errors are caught in one
 * place.
 */
#include "util/grid/export/spreadsheet_export.h"

#include "platform/grid/data_grid.h"
#include "platform/office/conversion.h"
#include "platform/system/desktop.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/folders.h"
#include "platform/widgets/messages.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/grid_files.h"
#include "util/progress/progress_dialog.h"

#include <QUuid>

namespace quenley {
namespace {

struct TTexts
{
    Q_DECLARE_TR_FUNCTIONS(GridExport)
};

struct TProgram
{
    QString Starting;
    QString ExportError;
    QString StartError;
    QString Extension;
};

TProgram Excel()
{
    return {TTexts::tr("Starting Excel"), TTexts::tr("Error exporting to Excel"), TTexts::tr("Error starting Excel"),
            ".xlsx"};
}

TProgram Calc()
{
    const QString error = TTexts::tr("Error starting OpenOffice.org");
    return {TTexts::tr("Starting OpenOffice.org"), error, error, ".ods"};
}

// An Error from building or writing the file and a refusal by the desktop both end up in
// `failure`. The message waits until the try block is left, when the progress dialog has been
// destroyed and cannot stand in its way.
void OpenIn(const TProgram& program, const std::function<QByteArray()>& content)
{
    // A new name for each export keeps it from replacing an earlier one that may still be open.
    // The extension decides which program the desktop starts.
    const QString path =
        privateTempFolder() + "/Export-" + QUuid::createUuid().toString(QUuid::Id128).left(8) + program.Extension;
    QString failure;
    try {
        TryProgressDialog progress;
        progress.InitValues(0, 0, 0, 0, {}, program.Starting);
        progress.SetShowCancel(false);
        progress.Show();
        replaceFile(path, content());
        if (!openFileWithDesktop(path))
            failure = program.StartError;
    } catch (const Error& error) {
        failure = program.ExportError + "\n\n" + error.message();
    }
    if (!failure.isEmpty())
        showError(failure, TTexts::tr("Export to spreadsheet..."));
}

/// The filters stand in the second column, under their heading in `headingColumn`.
XlsxOptions PlainValues(const DataGrid& grid, XlsxOptions::Look look, int headingColumn)
{
    // Columns with their own text get "@", the spreadsheet's text format, so that a text made of
    // digits is not taken for a number.
    XlsxOptions options{.look = look, .numberFormat = [](const GridColumn& column) {
                            const bool plain = column.field() && !column.hasOwnText();
                            return plain ? ExcelNumberFormatOf(column.type(), column.field()->isMoney()) : "@";
                        }};
    for (const QString& filter : GridFilterTexts(grid))
        options.heading << QStringList{QString(), filter};
    // A `headingColumn` of 0 puts "Filters:" in the first column, 1 puts an empty cell before it.
    // Without filters there is no heading at all.
    if (!options.heading.isEmpty())
        options.heading.prepend(QStringList(headingColumn) << TTexts::tr("Filters:"));
    return options;
}

} // namespace

void ExportGridToExcel(DataGrid& grid)
{
    const GridTable table(grid);
    OpenIn(Excel(), [&] { return ExportGridAsXlsx(table); });
}

void ExportGridValuesToExcel(DataGrid& grid)
{
    const GridTable table(grid);
    OpenIn(Excel(), [&] { return ExportGridAsXlsx(table, PlainValues(grid, XlsxOptions::Look::Table, 0)); });
}

void ExportGridToCalcSheet(DataGrid& grid)
{
    const GridTable table(grid);
    // The sheet is first built as XLSX and then converted, both inside OpenIn(), so a failed
    // conversion is reported too.
    OpenIn(Calc(), [&] {
        const QByteArray workbook = ExportGridAsXlsx(table, PlainValues(grid, XlsxOptions::Look::DataOnly, 1));
        return convertDocument(workbook, OfficeFormat::Xlsx, OfficeFormat::Ods);
    });
}

QString ExcelNumberFormatOf(FieldType type, bool isMoney)
{
    // `isMoney` matters only in this branch; dates and texts ignore it.
    if (isNumeric(type) || type == FieldType::Boolean)
        return isMoney ? "0.00" : "General";
    return isTemporal(type) ? spreadsheetFormat(type, {}) : "@";
}

} // namespace quenley
