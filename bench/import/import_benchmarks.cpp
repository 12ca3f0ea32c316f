/*
 * Times the import of a one-million-row xlsx journal into a data set against LibreOffice
 * converting the same workbook to csv. The workbook is put together from fixed XML parts and a
 * generated worksheet, and both sides are given the same file. All files, the office's profile
 * included, live in one temporary folder that lasts until the measurement is done. Each side's row
 * count is checked, and a wrong one throws instead of yielding a measurement.
 */
#include "platform/archive/archive.h"
#include "platform/data/data_set.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "services/import/import_engine.h"
#include "support/benchmark.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

namespace quenley::bench {
namespace {

// Must stay within the 1,048,576 rows that an xlsx worksheet can hold.
constexpr int kRows = 1'000'000;
constexpr int kNames = 977;

// The part names here must match those under which writeJournal adds the parts to the archive.
const char* const kContentTypes = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)";
const char* const kRelations = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// The sheet's r:id is looked up in kWorkbookRelations, so the two must keep the same id.
const char* const kWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Journal" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* const kWorkbookRelations = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)";
// Cells choose a format by its position in cellXfs: s="1" is the date format and s="2" the amount
// format. Reordering the entries would turn the journal's dates into plain numbers.
const char* const kStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="10"/><name val="Arial"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/><xf numFmtId="4" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs></styleSheet>)";

/// A journal as an accounting program exports it: account, date, document, description, debit and credit.
void writeJournal(const QString& path, const QTemporaryDir& folder, int rows)
{
    const QString sheetPath = folder.filePath("sheet1.xml");
    {
        // The inner scope closes the file, and so flushes it, before the archive takes it in. Rows
        // go to disk one at a time, so the worksheet is never whole in memory here.
        QFile sheet(sheetPath);
        if (!sheet.open(QIODevice::WriteOnly))
            throw Error("Cannot write " + sheetPath);
        sheet.write(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)");
        QByteArray row;
        for (int n = 1; n <= rows; ++n) {
            const QByteArray r = QByteArray::number(n);
            // Values follow from the row number alone, so every run gets the same journal. Row
            // 1000 has account 4001, date serial 45292 + 268 = 45560, shared string 23, debit
            // 9190.00 and credit 7290.00. The LL factors keep the products in 64 bits: 1,000,000 *
            // 104729 would overflow an int.
            row = "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + QByteArray::number(4000 + n / 1000) +
                  "</v></c><c r=\"B" + r + "\" s=\"1\"><v>" + QByteArray::number(45292 + n % 366) + "</v></c><c r=\"C" +
                  r + "\" t=\"inlineStr\"><is><t>INV-" + r + "</t></is></c><c r=\"D" + r + "\" t=\"s\"><v>" +
                  QByteArray::number(n % kNames) + "</v></c><c r=\"E" + r + "\" s=\"2\"><v>" +
                  QByteArray::number(double(n * 7919LL % 1'000'000) / 100, 'f', 2) + "</v></c><c r=\"F" + r +
                  "\" s=\"2\"><v>" + QByteArray::number(double(n * 104729LL % 1'000'000) / 100, 'f', 2) +
                  "</v></c></row>";
            sheet.write(row);
        }
        sheet.write("</sheetData></worksheet>");
    }
    QByteArray shared = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // A cell refers to a description by its position in this table, so there must be kNames
    // entries for the indexes 0 to 976 that the rows use.
    for (int n = 0; n < kNames; ++n)
        shared += "<si><t>" + QString("Доставка по договор %1").arg(n).toUtf8() + "</t></si>";
    shared += "</sst>";
    ArchiveWriter workbook(path, ArchiveFormat::Zip);
    workbook.add("[Content_Types].xml", kContentTypes);
    workbook.add("_rels/.rels", kRelations);
    workbook.add("xl/workbook.xml", kWorkbook);
    workbook.add("xl/_rels/workbook.xml.rels", kWorkbookRelations);
    workbook.add("xl/styles.xml", kStyles);
    workbook.addFile("xl/worksheets/sheet1.xml", sheetPath);
    workbook.add("xl/sharedStrings.xml", shared);
    workbook.finish();
    // Both workbooks of the benchmark pass through this same sheet1.xml, so calls that share a
    // folder must not overlap.
    QFile::remove(sheetPath);
}

// Converts name.xlsx in the folder to name.csv beside it, using a profile of its own instead of
// the user's.
void convertWithOffice(const QTemporaryDir& folder, const QString& name)
{
    QProcess office;
    office.setWorkingDirectory(folder.path());
    office.start("soffice", {"-env:UserInstallation=" + QUrl::fromLocalFile(folder.filePath("profile")).toString(),
                             "--headless", "--convert-to", "csv", name + ".xlsx"});
    // The wait has no time limit, and it fails if the program could not be started. Success is
    // judged by the csv being there, so one left from an earlier run would count as this run's.
    if (!office.waitForFinished(-1) || !QFile::exists(folder.filePath(name + ".csv")))
        throw Error("LibreOffice did not convert " + name);
}

/// The import reads the workbook into the rows of a data set, converting every cell to its field's type.
Measurement sheetRead()
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("journal.xlsx");
    writeJournal(path, folder, kRows);
    TImportSpecification spec;
    spec.Source = TImportSource::Xlsx;
    // Account is a number in the sheet but a text field in the data set, so the import has to
    // convert it as well as the dates and amounts.
    spec.Mappings = {{"ACCOUNT", "A"},     {"POSTED", "B"}, {"DOCUMENT", "C"},
                     {"DESCRIPTION", "D"}, {"DEBIT", "E"},  {"CREDIT", "F"}};
    const auto ours = [&] {
        DataSet rows;
        rows.createTable({Field{"ACCOUNT", FieldType::String, 20}, Field{"POSTED", FieldType::Date},
                          Field{"DOCUMENT", FieldType::String, 40}, Field{"DESCRIPTION", FieldType::String, 150},
                          Field{"DEBIT", FieldType::Decimal, 2}, Field{"CREDIT", FieldType::Decimal, 2}});
        // The journal has no title row, so every one of its rows must be appended.
        const TImportResult result = TImportEngine(spec, rows).Run(path);
        if (result.Appended != kRows || !result.Errors.isEmpty())
            throw Error(QString("The import read %1 rows: %2").arg(result.Appended).arg(result.Errors.join('\n')));
    };
    // A first conversion makes the office's profile.
    writeJournal(folder.filePath("first.xlsx"), folder, 10);
    // This also stops the benchmark before anything is timed if the office cannot convert.
    convertWithOffice(folder, "first");
    // Each run of the office writes the whole journal anew: the file goes after it is counted.
    const auto countAndRemove = [&] {
        QFile csv(folder.filePath("journal.csv"));
        openForReading(csv);
        qint64 lines = 0;
        // readLine keeps the line break, so only the end of the file gives an empty result; a
        // blank line would still be counted.
        while (!csv.readLine().isEmpty())
            ++lines;
        // Removed before the count is judged, so the file goes even when the check throws.
        csv.remove();
        if (lines != kRows)
            throw Error(QString("LibreOffice wrote %1 rows of the journal").arg(lines));
    };
    return compare({.work = ours}, {.work = [&] { convertWithOffice(folder, "journal"); }, .after = countAndRemove}, 3);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    // The import may take at most half the time of the office's conversion.
    return {{"sheet-read", 0.5, sheetRead}};
}

} // namespace quenley::bench
