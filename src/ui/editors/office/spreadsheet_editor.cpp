/*
 * Gives the spreadsheet window its title, icon, help topic and file format.
 */
#include "ui/editors/office/spreadsheet_editor.h"

namespace quenley {

namespace {

OfficeFormat FormatOf(const QString& fileName)
{
    using enum OfficeFormat;
    const auto named = officeFormatOf(fileName);
    // An empty optional equals none of the three, so it ends as Xlsx and is not dereferenced.
    return named == Xlsm || named == Xls || named == Ods ? *named : Xlsx;
}

} // namespace

TVelEditorSpreadsheetForm::TVelEditorSpreadsheetForm(const TEditorDocument& document)
    : TVelEditorOfficeForm({tr("Spreadsheet"), "file-spreadsheet", kHelpSpreadsheetEditor}, document,
                           FormatOf(document.FileName))
{
}

} // namespace quenley
