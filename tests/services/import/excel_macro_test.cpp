/*
 * Covers imports that may first run a macro on a workbook and then copy its rows into a data set.
 * The first tests call runWorkbookMacro directly and read the resulting file back, and one checks
 * the text form of the settings. The fixture tests go the whole way: settings are written to
 * bytes, stored in an item, and the item is run on the same sample workbook. There the settings
 * choose the sheet, the first row, the columns and the key fields that decide between updating and
 * appending.
 */
#include "platform/data/data_set.h"
#include "platform/office/conversion.h"
#include "platform/office/office_error.h"
#include "platform/sheet/sheet_reader.h"
#include "services/import/excel_macro_kind.h"
#include "support/error_text.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <QTemporaryDir>

namespace quenley {
namespace {

using testing::HasSubstr;

// Gives one text per row: the first cell, followed by a bar and the tenth cell (column J) when the
// row reaches that far. Each row read must have at least one cell, as at(0) requires.
QStringList firstColumn(const QString& path)
{
    const auto reader = sheet::openWorkbook(path);
    reader->select({}, 0);
    QStringList cells;
    sheet::Row row;
    while (reader->next(row))
        cells << row.cells.at(0).text + (row.cells.size() > 9 ? "|" + row.cells[9].text : QString());
    return cells;
}

TEST(WorkbookMacro, RunsInTheOfficeWithVbaCompatibility)
{
    QTemporaryDir folder;
    const QString result = folder.filePath("result.xlsx");
    // Row 3 holds 602 and is deleted, row 2 turns from 601 into 601-X, and J1 adds "Done" to the
    // header row. The result goes to a path of its own, apart from the shared fixture workbook.
    runWorkbookMacro(test::sourcePath("tests/services/import/fixtures/tb.xlsx"), result, R"(
Sub Prepare()
    Dim Sheet As Object
    Set Sheet = ActiveWorkbook.Worksheets(1)
    Sheet.Range("J1").Value = "Done"
    Sheet.Rows(3).Delete
    Sheet.Cells(2, 1).Value = Sheet.Cells(2, 1).Value & "-" & UCase("x")
End Sub
)",
                     "QuenleyModule.Prepare");
    EXPECT_EQ(firstColumn(result), (QStringList{"Code|Done", "601-X", "401", "501"}));
}

TEST(WorkbookMacro, AMacroThatCannotRunIsToldAsSuch)
{
    QTemporaryDir folder;
    const QString source = test::sourcePath("tests/services/import/fixtures/tb.xlsx");
    EXPECT_THAT(
        test::errorOf([&] { runWorkbookMacro(source, folder.filePath("a.xlsx"), {}, "QuenleyModule.Missing"); }),
        testing::Not(HasSubstr("no error")));
    // The description given to Err.Raise has to reach the caller, since it is how a macro tells
    // the user what is wrong.
    EXPECT_THAT(test::errorOf([&] {
                    runWorkbookMacro(source, folder.filePath("b.xlsx"),
                                     "Sub Prepare()\n  Err.Raise 1000, , \"No sheet\"\nEnd Sub\n",
                                     "QuenleyModule.Prepare");
                }),
                HasSubstr("No sheet"));
    // The name here carries parentheses, line breaks and further statements. It is refused for its
    // form, although the source does hold a macro called Prepare.
    EXPECT_THAT(test::errorOf([&] {
                    runWorkbookMacro(source, folder.filePath("c.xlsx"), "Sub Prepare()\n  Shell(\"x\")\nEnd Sub\n",
                                     "QuenleyModule.Prepare()\n  Shell(\"y\")\nEnd Sub\nSub Z");
                }),
                HasSubstr("is not the name of a macro"));
    // A run that fails leaves no result file behind.
    EXPECT_FALSE(QFile::exists(folder.filePath("a.xlsx")));
}

TEST(ExcelMacroSettings, ReadBackAsWrittenInTheCommaSeparatedForm)
{
    // Items with spaces, commas or quotes are put in quotes, and inner quotes are doubled. An
    // empty item is written as a pair of quotes, which keeps it apart from an empty list, whose
    // text is empty.
    const std::vector<std::pair<QStringList, QString>> cases{
        {{"DOC_NUMBER=E", "DATE=B"}, "DOC_NUMBER=E,DATE=B"},
        {{"Sub A()", "  x = \"a,b\"", ""}, R"x("Sub A()","  x = ""a,b""","")x"},
        {{}, ""}};
    for (const auto& [items, text] : cases) {
        EXPECT_EQ(commaText(items), text);
        EXPECT_EQ(fromCommaText(text), items);
    }
    // Reading accepts more than writing produces: a space outside quotes also separates items, and
    // the space after a comma adds no empty item.
    EXPECT_EQ(fromCommaText("A=1 B=2, \"C = 3\""), (QStringList{"A=1", "B=2", "C = 3"}));

    TExcelMacroImportSettings settings;
    settings.MacroSource = {"Sub Prepare()", "  Rows(1).Delete", "End Sub"};
    settings.MacroName = "Prepare";
    // Cyrillic letters and angle brackets check that write() encodes and escapes a text so that
    // read() restores it.
    settings.SheetName = "Дневник <1>";
    settings.FirstRow = 2;
    settings.KeyFields = "ACCOUNT_SHIF;";
    settings.FieldMap = {"ACCOUNT_SHIF=A", "NS_DT=C"};
    EXPECT_EQ(TExcelMacroImportSettings::read(settings.write()), settings);
    EXPECT_THAT(test::errorOf([] { TExcelMacroImportSettings::read("<import-specification/>"); }),
                HasSubstr("no settings of a macro import"));
}

class ExcelMacroImport : public testing::Test
{
protected:
    // The kind is registered before an item of that kind is created in run(). No test here saves
    // the list, so the specifications stay in memory.
    ExcelMacroImport()
    {
        DataImportTypes().RegisterDataImportClass<TExcelMacroDataImportItem>();
        target.createTable({Field{"ACCOUNT_SHIF", FieldType::String, 20}, Field{"ACCOUNT_NAME", FieldType::String, 150},
                            Field{"SUM", FieldType::Decimal, 2}, Field{"KONT_SUM", FieldType::Decimal, 2}});
    }

    // Each call adds another item named Macro, so the run goes through the returned reference and
    // not through the name. Passing the settings through write() makes every run read them back
    // from their stored form.
    TImportResult run(const TExcelMacroImportSettings& settings)
    {
        TDataImportItem& item = import.Add(std::make_unique<TDataImportItem>(import));
        item.SetName("Macro");
        item.SetImportType(TExcelMacroDataImportItem::ImportType);
        item.SetImportData(settings.write());
        return item.Run(test::sourcePath("tests/services/import/fixtures/tb.xlsx"));
    }

    // Writes each record as code, SUM and KONT_SUM between bars. An amount that was never set
    // gives an empty text, while a zero gives 0.00.
    QStringList rows() const
    {
        QStringList lines;
        for (const Row& row : target.rows())
            lines << row["ACCOUNT_SHIF"].toString() + "|" + row["SUM"].toString() + "|" + row["KONT_SUM"].toString();
        return lines;
    }

    // The target must be declared before the list, whose initialiser uses it; it is then also
    // destroyed after the list.
    DataSet target;
    TDataImport import{"Data.Test", target};
};

TEST_F(ExcelMacroImport, TheMacroReshapesTheSheetAndTheLastRowIsImported)
{
    TExcelMacroImportSettings settings;
    // Deleting row 2 removes 601 and moves 602 up into its place, so a first row of 2 still skips
    // just the header. Three records follow, the last being 501.
    settings.MacroSource = {"Sub Prepare()", "    ActiveWorkbook.Worksheets(1).Rows(2).Delete", "End Sub"};
    settings.MacroName = "Prepare";
    settings.SheetName = "tb";
    settings.FirstRow = 2;
    // A field with nothing after the equals sign has no column and is not filled.
    settings.FieldMap = {"ACCOUNT_SHIF=A", "ACCOUNT_NAME=", "SUM=G", "KONT_SUM=H"};
    const TImportResult result = run(settings);
    EXPECT_EQ(result.Appended, 3);
    EXPECT_EQ(rows(), (QStringList{"602|0.00|0.00", "401|0.00|4000.00", "501|10.10|0.00"}));
}

TEST_F(ExcelMacroImport, RowsAndColumnsCountFromTheFirstOfTheUsedRange)
{
    // Two empty rows and an empty column before the table leave the settings' numbers meaning what they did.
    TExcelMacroImportSettings settings;
    // The table now starts at B3, so first row 2 means sheet row 4, and column A means sheet
    // column B. Counted from A1, the import would start above the header and read the wrong
    // columns.
    settings.MacroSource = {"Sub Prepare()",
                            "    With ActiveWorkbook.Worksheets(1)",
                            "        .Rows(1).Insert",
                            "        .Rows(1).Insert",
                            "        .Columns(1).Insert",
                            "    End With",
                            "End Sub"};
    settings.MacroName = "Prepare";
    settings.SheetName = "tb";
    settings.FirstRow = 2;
    settings.FieldMap = {"ACCOUNT_SHIF=A", "SUM=G", "KONT_SUM=H"};
    EXPECT_EQ(run(settings).Appended, 4);
    EXPECT_EQ(rows(), (QStringList{"601|1400.25|0.00", "602|0.00|0.00", "401|0.00|4000.00", "501|10.10|0.00"}));
}

TEST_F(ExcelMacroImport, KeysAreWholeNamesAndRowsWithAKeyUpdateTheirRecord)
{
    target.append({{"ACCOUNT_SHIF", "601"}, {"SUM", Decimal::parse(u"1")}, {"KONT_SUM", Decimal::parse(u"7")}});
    TExcelMacroImportSettings settings;
    // Without a macro name no macro runs, and the sheet is imported as it is.
    settings.SheetName = "tb";
    settings.FirstRow = 2;
    // KONT_SUM is a key, SUM is not, though "SUM;" is part of "KONT_SUM;".
    settings.KeyFields = "ACCOUNT_SHIF;KONT_SUM;";
    settings.FieldMap = {"ACCOUNT_SHIF=A", "SUM=C", "KONT_SUM=D"};
    // The file has 0 in KONT_SUM for 601, so the record matches only by its current value and not
    // by the 7 it was appended with. Were SUM a key too, 1 would not match 1200.50 and 601 would
    // be appended a second time.
    target.update(target.rowIdAt(0), {{"KONT_SUM", Decimal::parse(u"0")}});
    run(settings);
    EXPECT_EQ(rows(), (QStringList{"601|1200.50|0.00", "602|0.00|0.00", "401|0.00|5000.00", "501|10.10|0.00"}));
}

// A first row past the sheet's rows is told as a file with nothing to import, and the rows stay as they were.
TEST_F(ExcelMacroImport, AKeyWithoutAColumnIsNoPartOfTheLookupAndAFirstRowPastTheSheetImportsNothing)
{
    target.append({{"ACCOUNT_SHIF", "601"}, {"ACCOUNT_NAME", "Kept"}, {"SUM", Decimal::parse(u"1")}});
    TExcelMacroImportSettings settings;
    settings.SheetName = "tb";
    settings.FirstRow = 2;
    // ACCOUNT_NAME is a key without a column, so the file has no value to look up by. The code
    // alone finds the record, whose name stays "Kept".
    settings.KeyFields = "ACCOUNT_NAME;ACCOUNT_SHIF;";
    settings.FieldMap = {"ACCOUNT_NAME=", "ACCOUNT_SHIF=A", "SUM=C"};
    const TImportResult result = run(settings);
    EXPECT_EQ(result.Updated, 1);
    EXPECT_EQ(rows(), (QStringList{"601|1200.50|", "602|0.00|", "401|0.00|", "501|10.10|"}));
    EXPECT_EQ(target.rows().front()["ACCOUNT_NAME"].toString(), "Kept");

    settings.FirstRow = 99;
    EXPECT_THAT(test::errorOf([&] { run(settings); }), HasSubstr("has no rows to import from row 99 on"));
    // The four records left by the first run are still there: 601 updated and three appended.
    EXPECT_EQ(target.rowCount(), 4);
}

TEST_F(ExcelMacroImport, AFailureNamesTheFileSheetAndRowAndChangesNothing)
{
    TExcelMacroImportSettings settings;
    settings.SheetName = "tb";
    // Row 1 is the header, so the text "Opening Dr" in column C reaches the decimal field SUM and
    // cannot be converted.
    settings.FirstRow = 1;
    settings.FieldMap = {"ACCOUNT_SHIF=A", "SUM=C"};
    EXPECT_THAT(test::errorOf([&] { run(settings); }),
                testing::AllOf(HasSubstr("Error while importing data:\r\nException: column C (SUM): not a number: "
                                         "\"Opening Dr\""),
                               HasSubstr("Sheet: tb\r\nRow: 1")));
    // Settings name a macro without a module. A name that points to another module is refused,
    // even if the workbook has such a macro.
    settings.MacroName = "Module1.Prepare";
    EXPECT_THAT(test::errorOf([&] { run(settings); }), HasSubstr("the workbook's own macros never do"));
    settings.MacroName = "Missing";
    EXPECT_THAT(test::errorOf([&] { run(settings); }), HasSubstr("Error while importing data"));
    // The macro name has to be cleared, or the run would fail on the macro again before the
    // unknown field is tried.
    settings.MacroName.clear();
    settings.FieldMap = {"NO_SUCH=A"};
    EXPECT_THAT(test::errorOf([&] { run(settings); }), HasSubstr("no field \"NO_SUCH\""));
    // None of the four failed runs above may leave a record behind.
    EXPECT_TRUE(target.isEmpty());
}

} // namespace
} // namespace quenley
