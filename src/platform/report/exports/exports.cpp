/*
 * Lists the formats that a document can be exported to and writes a document to disk in one of
 * them. An entry pairs a key with a plain function that returns the whole file as bytes; some of
 * these functions convert the result of another writer. A caller looks an entry up by its key and
 * passes it to exportToFile, which alone touches the disk.
 */
#include "platform/report/exports/exports.h"

#include "platform/office/conversion.h"
#include "platform/report/exports/writers.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace quenley::report {
namespace {

// Gives the free functions here a translation context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(report::Exports)
};

// The target is a template parameter so that each instance is a plain function, which is what
// ExportFormat::write points to.
template <OfficeFormat Target>
QByteArray writeThroughXlsx(const Document& document)
{
    return convertDocument(writeXlsx(document), OfficeFormat::Xlsx, Target);
}

QByteArray writeOdt(const Document& document)
{
    return convertDocument(writeDocx(document), OfficeFormat::Docx, OfficeFormat::Odt);
}

} // namespace

// Built on the first call and kept, so pointers to its entries stay valid, and the captions stay
// in the language of that moment.
const QList<ExportFormat>& exportFormats()
{
    static const QList<ExportFormat> formats{
        {"pdf", Texts::tr("PDF document"), "pdf", writePdf},
        {"docx", Texts::tr("Word document"), "docx", writeDocx},
        {"rtf", Texts::tr("Rich text"), "rtf", writeRtf},
        {"rtfbr", Texts::tr("Rich text with page breaks"), "rtf", writePagedRtf},
        {"odt", Texts::tr("OpenDocument text"), "odt", writeOdt},
        {"xlsx", Texts::tr("Excel workbook"), "xlsx", writeXlsx},
        {"xls", Texts::tr("Excel 97-2003 workbook"), "xls", writeThroughXlsx<OfficeFormat::Xls>},
        {"xml", Texts::tr("Excel XML spreadsheet"), "xml", writeXmlSpreadsheet},
        {"ods", Texts::tr("OpenDocument spreadsheet"), "ods", writeThroughXlsx<OfficeFormat::Ods>},
        {"csv", Texts::tr("CSV file"), "csv", writeCsv},
        {"pptx", Texts::tr("PowerPoint presentation"), "pptx", writePptx},
        {"html", Texts::tr("HTML page"), "html", writeHtml},
        {"html5", Texts::tr("HTML5 page with the exact layout"), "html", writeLayeredHtml},
        {"svg", Texts::tr("SVG picture"), "svg", writeSvg},
        {"png", Texts::tr("PNG picture"), "png", writePng, true},
        {"jpeg", Texts::tr("JPEG picture"), "jpg", writeJpeg, true},
        {"txt", Texts::tr("Text with frames"), "txt", writeFramedText},
        {"text", Texts::tr("Plain text"), "txt", writePlainText},
        {"dotmatrix", Texts::tr("Dot-matrix printer file"), "prn", writeDotMatrix},
    };
    return formats;
}

const ExportFormat* findExportFormat(const QString& key)
{
    // Extensions would not do as keys, since "rtf" and "rtfbr" share one. The match is exact,
    // including case.
    const auto found = std::ranges::find(exportFormats(), key, &ExportFormat::key);
    return found == exportFormats().end() ? nullptr : &*found;
}

void exportToFile(const Document& document, const ExportFormat& format, const QString& path)
{
    if (!format.isPicture || document.pages.size() == 1)
        return replaceFileWith(path, [&] { return format.write(document); });
    // Every page is written beside its file first, and they take their files' places only once all are written: a
    // disk that fills up on the way leaves the pages of the last export as they were, never some of them replaced.
    const QFileInfo file(path);
    std::vector<std::pair<QString, QString>> pages; // the page written beside, and its file
    // Declared after the list, so it runs while the list still exists. It runs on success too,
    // when the partial files have been moved and there is nothing left to remove.
    const auto removeWritten = qScopeGuard([&] {
        for (const auto& [partial, target] : pages)
            QFile::remove(partial);
    });
    for (int number = 1; const Page& page : document.pages) {
        // For "report.png", page 2 goes to "report.2.png". The extension is the format's own:
        // "report.jpeg" gives "report.1.jpg".
        const QString name = file.completeBaseName() + QString(".%1.").arg(number++) + format.extension;
        const QString target = file.dir().filePath(name);
        // Noted before writing, so that the guard also removes a file whose writing failed.
        pages.emplace_back(partialNameBeside(target), target);
        try {
            replaceFile(pages.back().first, format.write({.pages = {page}}));
        } catch (const WriteError& error) {
            // The error is raised anew so that it names the page's file and not the partial one
            // beside it.
            if (error.isDiskFull())
                throw WriteError::diskFull(target);
            throw;
        }
    }
    // A failed move stops the rest, and the guard removes the partial files that were not moved.
    for (const auto& [partial, target] : pages)
        if (const QString failure = moveIntoPlace(partial, target); !failure.isEmpty())
            throw writeFailure(target, failure);
}

} // namespace quenley::report
