/*
 * Answers questions about formats from one table, kFormats, and from signatures and entry names in
 * the content. officeFormatOf() goes by the file name and recogniseFormat() by the content, so the
 * two can disagree. exportArguments() turns a row of the table into the filter settings for
 * storing a document.
 */
#include "platform/office/office_format.h"

#include "platform/office/bridge/filters.h"
#include "platform/office/office_error.h"

#include <QCoreApplication>

namespace quenley {

namespace {

using enum OfficeFormat;

struct FormatInfo
{
    OfficeFormat format;
    const char* extension;
    DocumentKind kind;
    const char* textFilter;
    const char* workbookFilter;
    const char* filterOptions;
};

// infoOf() takes the first row of a format, so .html must stand before .htm, which serves only to
// recognise a name. Filters left out are null, and a format without one for the kind of document
// cannot be written.
constexpr FormatInfo kFormats[] = {
    {Docx, ".docx", DocumentKind::Text, "MS Word 2007 XML"},
    {Docm, ".docm", DocumentKind::Text, "MS Word 2007 XML VBA"},
    {Doc, ".doc", DocumentKind::Text, "MS Word 97"},
    {Rtf, ".rtf", DocumentKind::Text, "Rich Text Format"},
    {Odt, ".odt", DocumentKind::Text, "writer8"},
    {Html, ".html", DocumentKind::Text, "HTML (StarWriter)", "HTML (StarCalc)", "EmbedImages"},
    {Html, ".htm", DocumentKind::Text},
    {Text, ".txt", DocumentKind::Text, "Text (encoded)", nullptr, "UTF8"},
    {Xlsx, ".xlsx", DocumentKind::Workbook, nullptr, "Calc MS Excel 2007 XML"},
    {Xlsm, ".xlsm", DocumentKind::Workbook, nullptr, "Calc MS Excel 2007 VBA XML"},
    {Xlsb, ".xlsb", DocumentKind::Workbook},
    {Xls, ".xls", DocumentKind::Workbook, nullptr, "MS Excel 97"},
    {Ods, ".ods", DocumentKind::Workbook, nullptr, "calc8"},
    {Csv, ".csv", DocumentKind::Workbook, nullptr, "Text - txt - csv (StarCalc)", "44,34,76"},
    {Pdf, ".pdf", DocumentKind::Text, "writer_pdf_Export", "calc_pdf_Export"},
};

// Each OfficeFormat must have a row in kFormats, because the search result is used without a test.
const FormatInfo& infoOf(OfficeFormat format)
{
    return *std::ranges::find(kFormats, format, &FormatInfo::format);
}

/// The names of a zip file's entries stand in it uncompressed.
std::optional<OfficeFormat> recognisePackage(const QByteArray& content, DocumentKind kind)
{
    // An OpenDocument file has its media type at the front, hence the look at 100 bytes only. The
    // requested kind, not that type, decides between Odt and Ods.
    if (content.left(100).contains("application/vnd.oasis.opendocument"))
        return kind == DocumentKind::Text ? Odt : Ods;
    if (!content.contains("[Content_Types].xml"))
        return std::nullopt;
    if (kind == DocumentKind::Text)
        return content.contains("word/vbaProject.bin") ? Docm : Docx;
    if (content.contains("xl/workbook.bin"))
        return Xlsb;
    return content.contains("xl/vbaProject.bin") ? Xlsm : Xlsx;
}

} // namespace

std::optional<OfficeFormat> officeFormatOf(const QString& fileName)
{
    for (const FormatInfo& info : kFormats) {
        if (fileName.endsWith(QLatin1String(info.extension), Qt::CaseInsensitive))
            return info.format;
    }
    return std::nullopt;
}

QString extensionOf(OfficeFormat format)
{
    return infoOf(format).extension;
}

DocumentKind kindOf(OfficeFormat format)
{
    return infoOf(format).kind;
}

std::optional<OfficeFormat> recogniseFormat(const QByteArray& content, DocumentKind kind)
{
    if (content.startsWith("PK\x03\x04"))
        return recognisePackage(content, kind);
    if (content.startsWith("\xD0\xCF\x11\xE0"))
        return kind == DocumentKind::Text ? Doc : Xls;
    if (kind == DocumentKind::Workbook)
        return std::nullopt;
    // HTML may begin with a document type or a comment, so its tag is searched for, in any letter
    // case; RTF may only have white space before it.
    const QByteArray start = content.left(1024).toLower();
    if (start.trimmed().startsWith("{\\rtf"))
        return Rtf;
    if (start.contains("<html"))
        return Html;
    return std::nullopt;
}

bool isOpenXml(OfficeFormat format)
{
    // Xlsb is left out although it is a zip package too: its workbook part is binary, and
    // OfficeDocument keeps no package of it.
    return format == Docx || format == Docm || format == Xlsx || format == Xlsm;
}

QVariantMap exportArguments(DocumentKind kind, OfficeFormat format)
{
    const FormatInfo& info = infoOf(format);
    const char* filter = kind == DocumentKind::Text ? info.textFilter : info.workbookFilter;
    // Docx for a workbook, or Xlsb for either kind, has no filter and ends here.
    if (!filter) {
        throw OfficeError(
            QCoreApplication::translate("Office", "This document cannot be saved as a %1 file.").arg(info.extension));
    }
    QVariantMap arguments{{"FilterName", filter}};
    if (info.filterOptions)
        arguments.insert("FilterOptions", info.filterOptions);
    return arguments;
}

} // namespace quenley
