/*
 * Times office work against a yardstick, returning each pair as one ratio that benchmarks()
 * bounds. PDF conversion runs convertFile over a folder of generated reports against one soffice
 * process given the same files. Cell writing fills a sheet in memory against loading a saved
 * workbook with the same cells. Input is built before timing starts.
 */
#include "platform/office/conversion.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/error.h"
#include "support/benchmark.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace quenley::bench {

namespace {

constexpr int kDocuments = 20;
constexpr int kRows = 5000;
constexpr int kColumns = 10;

// One document keeps growing and is saved after each addition, so the reports differ in length:
// report0 holds 20 lines, report19 holds 400.
QStringList writeDocuments(const QTemporaryDir& folder)
{
    QStringList paths;
    TextDocument document;
    for (int number = 0; number < kDocuments; ++number) {
        document.appendText(QString("We have audited the statements of client %1.\n").arg(number).repeated(20));
        document.saveAs(paths.emplace_back(folder.filePath(QString("report%1.docx").arg(number))));
    }
    return paths;
}

Measurement pdfConversion()
{
    const QTemporaryDir folder;
    const QStringList paths = writeDocuments(folder);
    const auto ours = [&] {
        for (const QString& path : paths)
            convertFile(path, path + ".pdf");
    };
    // Looks for the first PDF only; the untimed removal afterwards counts the rest.
    const auto commandLine = [&] {
        QProcess office;
        office.start("soffice", QStringList{"--convert-to", "pdf", "--outdir", folder.path()} + paths);
        if (!office.waitForFinished(-1) || !QFile::exists(folder.filePath("report0.pdf")))
            throw Error("soffice did not convert the documents.");
    };
    // Every run converts all twenty anew: what it wrote is counted and goes after it.
    const auto removeWritten = [&](const QString& suffix) {
        // The suffix is copied because the returned function outlives this call. It also tells the
        // sides apart: report0.docx becomes report0.docx.pdf through convertFile, report0.pdf
        // through soffice.
        return [&folder, &paths, suffix] {
            int written = 0;
            for (const QString& path : paths)
                written += QFile::remove(QFileInfo(path).path() + '/' + QFileInfo(path).completeBaseName() + suffix);
            if (written != kDocuments)
                throw Error(QString("%1 of the %2 documents were converted").arg(written).arg(kDocuments));
        };
    };
    // Both have their office started and its profile made before they are timed.
    ours();
    removeWritten(".docx.pdf")();
    commandLine();
    removeWritten(".pdf")();
    return compare({.work = ours, .after = removeWritten(".docx.pdf")},
                   {.work = commandLine, .after = removeWritten(".pdf")}, 3);
}

Measurement cellWriting()
{
    CellValues rows;
    for (int row = 0; row < kRows; ++row) {
        QVariantList& cells = rows.emplace_back();
        // Text and numbers alternate: row 2 starts with "Item 2-0", then 3.5.
        for (int column = 0; column < kColumns; ++column)
            cells << (column % 2 ? QVariant(row * 1.25 + column)
                                 : QVariant(QString("Item %1-%2").arg(row).arg(column)));
    }
    Workbook workbook;
    workbook.sheet(1).range({1, 1, kRows, kColumns}).setValues(rows);
    // Saved after the cells are set, so the yardstick loads all 50,000 of them.
    const QByteArray file = workbook.save();
    return compare({.work =
                        [&] {
                            workbook.sheet(1).range({1, 1, kRows, kColumns}).setValues(rows);
                        }},
                   {.work = [&] { Workbook loaded(file); }});
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"office-pdf", 1.0, pdfConversion}, {"office-cells", 2.0, cellWriting}};
}

} // namespace quenley::bench
