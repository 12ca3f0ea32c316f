/*
 * Exports a grid to a file, previews it for print, and turns its filters or contents into text.
 * Both save commands pass a list of file types to one routine, which asks for the name, settles
 * the final path, and writes the file. The contents are read through a GridTable, which the format
 * writers take as their input.
 */
#include "util/grid/grid_files.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/export/grid_printer.h"
#include "platform/grid/model/grid_selection.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "util/grid/export/grid_formats.h"
#include "util/grid/export/text_table.h"

#include <QDir>
#include <QFileInfo>

namespace quenley {
namespace {

using enum TGridFormat;

// Gives the free functions below a translation context, "GridExport", which tr would otherwise
// take from a class.
struct TTexts
{
    Q_DECLARE_TR_FUNCTIONS(GridExport)
};

struct TFileType
{
    QString Description;
    QString Mask;
    TGridFormat Format;
    // Without a dot. Empty means that the name stays as the user typed it.
    QString ForcedExtension = {};
};

void AskAndExport(DataGrid& grid, const std::vector<TFileType>& types)
{
    QStringList filter;
    // The dialog takes description and mask in turn, joined by "|". Each type adds one such pair,
    // so the index of the chosen filter is also the index in the list of types.
    for (const TFileType& type : types)
        filter << type.Description << type.Mask;
    int chosen = 0;
    const QString asked =
        askSaveFile({TTexts::tr("Export data to file"), filter.join('|'), TTexts::tr("Untitled"), "txt", &chosen});
    if (asked.isEmpty())
        return;

    // A negative index falls back to the first type, so the list must not be empty.
    const TFileType& type = types[std::max(chosen, 0)];
    const QFileInfo file(asked);
    // Only the last extension is replaced: "list.v2.htm" with the forced extension "html" becomes
    // "list.v2.html" in the same directory.
    const QString path = type.ForcedExtension.isEmpty()
                             ? asked
                             : file.dir().filePath(file.completeBaseName() + '.' + type.ForcedExtension);
    // The file dialog has asked only about the name that the user gave.
    const QString question =
        TTexts::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    // If the path is the one the user picked, the first test ends the check and no second question
    // appears. A refusal returns before the grid is read or a file touched.
    if (QFileInfo(path) != file && QFileInfo::exists(path) && !confirm(question, MessageKind::Warning))
        return;

    // The table and the wait cursor come after the last question, so that neither dialog appears
    // under a busy cursor.
    const GridTable table(grid);
    const WaitCursor busy;
    replaceFileWith(path, [&] { return ExportGrid(table, type.Format); });
}

} // namespace

void SaveGridToFile(DataGrid& grid)
{
    // The order here is the order in the dialog. Both Xls entries lead to the same format.
    AskAndExport(grid, {{TTexts::tr("Text files (*.txt)"), "*.txt", TextTable},
                        {TTexts::tr("TAB delimited files (*.txt)"), "*.txt", TabDelimited},
                        {TTexts::tr("Unicode text file (*.txt)"), "*.txt", UnicodeText},
                        {TTexts::tr("CSV files(*.csv)"), "*.csv", Csv},
                        {TTexts::tr("RTF files (*.rtf)"), "*.rtf", Rtf},
                        {TTexts::tr("HTML files (*.htm)"), "*.htm", Html},
                        {TTexts::tr("XLS files (*.xls)"), "*.xls", Xls},
                        {TTexts::tr("XLS files - Data only (*.xls)"), "*.xls", XlsDataOnly},
                        {TTexts::tr("XLS file - OLE (*.xls)"), "*.xls", Xls},
                        {TTexts::tr("XLSX file - OLE (*.xlsx)"), "*.xlsx", Xlsx},
                        {TTexts::tr("XML files (*.xml)"), "*.xml", Xml},
                        {TTexts::tr("VCLDBIF files (*.bif)"), "*.bif", Interchange}});
}

void ExportGridToFile(DataGrid& grid)
{
    // The fourth value sets the extension, which may differ from the mask: "list.htm" is written
    // as "list.html".
    AskAndExport(grid, {{TTexts::tr("TAB delimited files (*.txt)"), "*.txt", TabText, "txt"},
                        {TTexts::tr("CSV files(*.csv)"), "*.csv", SemicolonText, "txt"},
                        {TTexts::tr("HTML files (*.htm)"), "*.htm", Html, "html"},
                        {TTexts::tr("XLS files (*.xls)"), "*.xls", Xls, "xls"},
                        {TTexts::tr("XLSX files (*.xlsx)"), "*.xlsx", Xlsx, "xlsx"},
                        {TTexts::tr("XML files (*.xml)"), "*.xml", Xml, "xml"}});
}

void PrintPreviewGrid(DataGrid& grid, const QStringList& heading, const QStringList& footer)
{
    // The temporary table lives until previewGrid returns, and no longer.
    previewGrid(GridTable(grid), {heading, footer});
}

QStringList GridFilterTexts(const DataGrid& grid, const QString& prefix)
{
    QStringList texts;
    for (const GridColumn* column : grid.columns().all()) {
        // With the prefix "- ", the caption "City" and the filter "= 5", the line reads "- City =
        // 5".
        if (!column->spec().filter.isEmpty())
            texts << prefix + column->caption() + ' ' + column->spec().filter;
    }
    return texts;
}

QString GridAsTextTable(DataGrid& grid)
{
    // Any other kind of selection, such as none at all, exports the whole grid.
    const bool hasRecords = grid.selection().kind() == GridSelectionKind::Records;
    const GridTable table(grid, hasRecords ? GridTable::Scope::Selection : GridTable::Scope::All);
    return TDBGridEhExportAsTextTable(table, true).Text();
}

} // namespace quenley
