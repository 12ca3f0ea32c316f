#include "platform/data/data_set.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"
#include "services/import/excel_macro_kind.h"
#include "services/import/import_engine.h"
#include "stress/fuzz/fuzzer.h"
#include "support/sandbox.h"

namespace quenley::test {
namespace {

QString written(const QByteArray& input, const QString& name)
{
    const QString path = Fuzzer::folder().filePath(name);
    replaceFile(path, input);
    return path;
}

/// Every sheet of a workbook that a client hands over, read to its last row, whichever format its bytes say.
TEST(ImportFuzz, WorkbooksAreReadOrRefused)
{
    QByteArrayList seeds;
    for (const char* fixture : {"tb.xlsx", "tb.ods", "tb.xls"})
        seeds << readFile(sourcePath(QString("tests/services/import/fixtures/") + fixture));
    Fuzzer fuzzer("workbooks", seeds);
    fuzzer.mutation = [](Mutator& mutator, const QByteArray& seed) {
        return seed.startsWith("PK") && mutator.chance(50) ? mutator.mutateArchive(seed, ArchiveFormat::Zip)
                                                           : mutator.mutateBytes(seed);
    };
    fuzzer.dictionary = {"<row r=\"1048576\">",
                         "<c r=\"XFD1\" t=\"s\"><v>99999999</v></c>",
                         "t=\"inlineStr\"",
                         "table:number-rows-repeated=\"1000000\"",
                         "table:number-columns-repeated=\"16384\"",
                         "office:value-type=\"float\"",
                         "<!ENTITY a \"aaaa\">",
                         "&a;"};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const auto reader = sheet::openWorkbook(written(input, "client"));
        const QStringList sheets = reader->sheetNames();
        for (int index = 0; index < sheets.size(); ++index) {
            reader->select({}, index);
            sheet::Row row;
            for (int rows = 0; reader->next(row) && rows < 2'000'000; ++rows) {
            }
        }
    });
    expectReadAndRefused(summary);
}

/// Delimited and fixed-width text imported into a table, in the code page of the specification.
TEST(ImportFuzz, TextFilesAreImportedWholeOrRefused)
{
    const QByteArrayList seeds{"Code;Name;Dr\n601;\"Materials; raw\";1 200,50\n602;Services;(7,25)\r\n",
                               encodeText(u"601;Материали;12,5\n602;\"Услуги \"\"А\"\"\";-3\n", 1251),
                               "601       Materials     1200,50\n602       Services        -3,00\n"};
    Fuzzer fuzzer("import text", seeds);
    fuzzer.dictionary = {";", "\"", "\"\"", "\r\n", "\n", ",", "(", ")", "\xff\xfe", "\xef\xbb\xbf", "\x98"};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        const QString path = written(input, "client.csv");
        DataSet target;
        target.createTable({Field{"ACCOUNT_SHIF", FieldType::String, 20}, Field{"ACCOUNT_NAME", FieldType::String, 150},
                            Field{"NS_DT", FieldType::Decimal, 2}});
        for (const bool fixed : {false, true}) {
            TImportSpecification spec;
            spec.CodePage = input.contains("\xcc") ? 1251 : kUtf8CodePage;
            spec.Fixed = fixed;
            spec.FixedWidths = {10, 14, 10};
            spec.DecimalSeparator = ",";
            spec.ThousandSeparator = " ";
            spec.Mappings = {{"ACCOUNT_SHIF", "A"}, {"ACCOUNT_NAME", "B"}, {"NS_DT", "C"}};
            const TImportResult result = TImportEngine(spec, target).Run(path);
            if (!result.Errors.isEmpty() && !target.isEmpty())
                ADD_FAILURE() << "A refused file left rows behind";
            target.clear();
        }
    });
    expectReadAndRefused(summary);
}

/// Specification files that users load, of the wizard and of the macro import.
TEST(ImportFuzz, SpecificationFilesAreReadOrRefused)
{
    TExcelMacroImportSettings macro;
    macro.MacroSource = {"Sub Prepare()", "  Rows(1).Delete \"x, y\"", "End Sub"};
    macro.MacroName = "Prepare";
    macro.KeyFields = "DOC_NUMBER;";
    macro.FieldMap = {"DOC_NUMBER=E", "DATE=B"};
    QByteArrayList seeds{macro.write()};
    for (const char* preset : {"import0102_bg.smi", "import0101_en.smi"})
        seeds << readFile(sourcePath(QString("resources/import/") + preset));
    Fuzzer fuzzer("import specifications", seeds);
    fuzzer.dictionary = {
        "<map field=\"X\" column=\"XFD\"/>", "widths=\"1,2,99999999\"", "kind=\"ado\"", "version=\"2\"", "\"\"", ","};
    const Fuzzer::Summary summary = fuzzer.run([](const QByteArray& input) {
        if (input.contains("TExcelMacroImportSettings"))
            TExcelMacroImportSettings::read(input).write();
        else
            TImportSpecification::read(input, "fuzz").write();
    });
    expectReadAndRefused(summary);
}

} // namespace
} // namespace quenley::test
