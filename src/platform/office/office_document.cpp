/*
 * Opens, converts and saves office documents by handing their bytes to the host and completing
 * what comes back. load() recognises the real format, lets prepare() rewrite an Office Open XML
 * package, loads the result in the host and only then replaces the members. save() runs the other
 * way, through store(), restore() and the custom XML parts, and takes macros from m_original, the
 * package as it was loaded. convert() tries a conversion inside the host first and otherwise opens
 * a document and saves it.
 */
#include "platform/office/office_document.h"

#include "platform/office/bridge/exchange_file.h"
#include "platform/office/bridge/filters.h"
#include "platform/office/bridge/remote_document.h"
#include "platform/office/package/content_controls.h"
#include "platform/office/text_document.h"
#include "platform/office/workbook.h"
#include "platform/system/code_pages.h"
#include "platform/system/files.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace quenley {

namespace {

OfficeError unreadable(OfficeFormat format)
{
    return OfficeError(OfficeDocument::tr("The document cannot be opened: it is damaged, protected by a password, or "
                                          "not a %1 file.")
                           .arg(extensionOf(format)));
}

// A format without a signature is taken at its word: actualFormat() returns it unchecked, and
// loadInHost() accepts that the office read plain text.
bool hasSignature(OfficeFormat format)
{
    return format != OfficeFormat::Html && format != OfficeFormat::Text;
}

/// That is what the office does with any rubbish that it cannot read otherwise.
bool wasReadAsPlainText(const RemoteObject& model)
{
    // The test covers both kinds of document: "Text (encoded)" belongs to Writer, "Text - txt -
    // csv (StarCalc)" to Calc.
    return std::ranges::any_of(model.call("getArgs").toList(), [](const QVariant& argument) {
        const QVariantMap named = argument.toMap();
        return named["Name"] == "FilterName" && named["Value"].toString().startsWith("Text");
    });
}

/// The office does not recognise a fragment of HTML.
QByteArray wholePage(const QByteArray& content)
{
    const QString text = decodeTextFile(content);
    if (text.contains("<html", Qt::CaseInsensitive))
        return content;
    return R"(<html><head><meta charset="utf-8"></head><body>)" + text.toUtf8() + "</body></html>";
}

OfficeFormat actualFormat(const QByteArray& content, OfficeFormat named, DocumentKind kind)
{
    if (!hasSignature(named))
        return named;
    // A file named .docx that starts with the signature of the old binary format gives Doc here,
    // so the office gets the fitting extension.
    const auto recognised = recogniseFormat(content, kind);
    if (!recognised)
        throw unreadable(named);
    return *recognised;
}

} // namespace

std::unique_ptr<OfficeDocument> OfficeDocument::open(const QByteArray& content, OfficeFormat format)
{
    if (kindOf(format) == DocumentKind::Workbook)
        return std::make_unique<Workbook>(content, format);
    return std::make_unique<TextDocument>(content, format);
}

std::unique_ptr<OfficeDocument> OfficeDocument::openFile(const QString& path)
{
    return open(readFile(path), formatOfFile(path));
}

OfficeFormat OfficeDocument::formatOfFile(const QString& path)
{
    const auto format = officeFormatOf(path);
    if (!format)
        throw OfficeError(tr("\"%1\" is not an office document.").arg(QFileInfo(path).fileName()));
    return *format;
}

// The last test has to read the package, so the cheaper ones stand before it.
bool OfficeDocument::convertsHidden(const QByteArray& content, OfficeFormat from, OfficeFormat to)
{
    // Bound content shows its custom XML part only once this class has put it there, an outdated workbook must
    // calculate first, and a loose page of HTML would become a web page rather than a document.
    return !isOpenXml(to) && !content.isEmpty() && kindOf(from) != DocumentKind::Workbook && hasSignature(from) &&
           !(isOpenXml(from) && content.contains("customXml/") && hasContentControls(content));
}

std::optional<QByteArray> OfficeDocument::convertHidden(OfficeHost& host, const QByteArray& content, OfficeFormat from,
                                                        OfficeFormat to)
{
    const DocumentKind kind = kindOf(from);
    QVariantList filter;
    // The map is flattened for the request: a text file gives FilterName, "Text (encoded)",
    // FilterOptions, "UTF8". A target without a filter raises here, before the host has anything
    // to do.
    for (const auto& [name, value] : exportArguments(kind, to).asKeyValueRange())
        filter << name << value;
    const OfficeFormat actual = actualFormat(content, from, kind);
    const ExchangeFile source(host, extensionOf(actual), content);
    const ExchangeFile target(host, extensionOf(to));
    QString readBy;
    try {
        readBy = host.call("convert", 0, {source.url(), target.url(), filter, "com.sun.star.text.GenericTextDocument"})
                     .toString();
    } catch (const OfficeStopped&) {
        // OfficeStopped is an Error too; without this clause a crash would be reported as a
        // damaged document.
        throw;
    } catch (const Error&) {
        std::throw_with_nested(unreadable(from));
    }
    if (readBy.isEmpty())
        return std::nullopt;
    if (readBy.startsWith("Text"))
        throw unreadable(from);
    return target.read();
}

QByteArray OfficeDocument::convert(const QByteArray& content, OfficeFormat from, OfficeFormat to)
{
    if (convertsHidden(content, from, to)) {
        if (std::optional<QByteArray> converted = convertHidden(*OfficeHost::running(), content, from, to))
            return *std::move(converted);
    }
    return open(content, from)->save(to);
}

QString OfficeDocument::officeVersion()
{
    const QString info = OfficeHost::running()->call("version", 0, {}).toString();
    return QJsonDocument::fromJson(info.toUtf8())["ProductVersion"].toString();
}

OfficeDocument::OfficeDocument(DocumentKind kind) : m_kind(kind) {}

OfficeDocument::~OfficeDocument() = default;

void OfficeDocument::load(const QByteArray& content, OfficeFormat format)
{
    // The content decides how it is loaded, but m_format keeps the format that was asked for: a
    // binary file named .docx loads as Doc, and save() writes Docx.
    const OfficeFormat actual = content.isEmpty() ? format : actualFormat(content, format, m_kind);
    OfficePackage original;
    std::function<void()> adopt;
    std::shared_ptr<RemoteDocument> remote;
    CustomXmlParts customXml;
    // This block works on locals alone, so content that cannot be read leaves the open document
    // untouched.
    try {
        if (!content.isEmpty() && isOpenXml(actual))
            original = OfficePackage(content);
        customXml = CustomXmlParts(original);
        OfficePackage prepared = original;
        adopt = prepare(prepared);
        // A package that prepare() left alone goes to the office as the very bytes that came in,
        // not packed anew.
        remote = loadInHost(prepared == original ? content : prepared.toBytes(), actual);
    } catch (const OfficeStopped&) {
        throw;
    } catch (const Error&) {
        std::throw_with_nested(unreadable(format));
    }
    m_format = format;
    m_remote = remote;
    m_model = RemoteObject::modelOf(remote);
    m_original = std::move(original);
    m_customXml = std::move(customXml);
    // What prepare() returned runs only once the members describe the new document.
    // forgetChanges() stands last, so that filling in bound content does not count as an edit.
    adopt();
    showBoundContent();
    forgetChanges();
}

std::shared_ptr<RemoteDocument> OfficeDocument::loadInHost(const QByteArray& content, OfficeFormat format) const
{
    const bool isText = m_kind == DocumentKind::Text;
    if (content.isEmpty())
        return RemoteDocument::create(isText ? "swriter" : "scalc");
    auto remote =
        RemoteDocument::load(format == OfficeFormat::Html ? wholePage(content) : content, extensionOf(format));
    const RemoteObject model = RemoteObject::modelOf(remote);
    // recogniseFormat() does not tell a workbook from a text inside an Open XML package, so the
    // service that the model supports decides: a workbook named .docx ends here at the latest.
    if (!model.supports(isText ? "text.GenericTextDocument" : "sheet.SpreadsheetDocument") ||
        (hasSignature(format) && wasReadAsPlainText(model)))
        throw unreadable(format);
    return remote;
}

QByteArray OfficeDocument::save(OfficeFormat format)
{
    // The order matters: pending input must be in the document before it is stored, and bound
    // content must be in the custom XML parts before writeTo() puts them into the package.
    commitInput();
    beforeSaving(format);
    const QByteArray content = store(format);
    if (!isOpenXml(format))
        return content;
    storeBoundContent();
    OfficePackage package(content);
    restore(package);
    m_customXml.writeTo(package);
    // The office writes macros anew from its own reading of them, and not faithfully.
    if (format == OfficeFormat::Docm || format == OfficeFormat::Xlsm)
        package.copyRelatedParts(m_original, "vbaProject");
    return package.toBytes();
}

void OfficeDocument::saveAs(const QString& path)
{
    // The argument is complete before replaceFile() runs, so an unknown extension or a failed
    // export leaves the old file alone.
    replaceFile(path, save(formatOfFile(path)));
}

QByteArray OfficeDocument::store(OfficeFormat format, const QVariantMap& filterData) const
{
    QVariantMap arguments = exportArguments(m_kind, format);
    if (!filterData.isEmpty())
        arguments.insert("FilterData", filterData);
    const ExchangeFile file(*m_remote, extensionOf(format));
    m_model.call("storeToURL", {file.url(), arguments});
    return file.read();
}

bool OfficeDocument::isModified() const
{
    return m_model.call("isModified").toBool();
}

void OfficeDocument::forgetChanges()
{
    m_model.object("getUndoManager").call("reset");
    m_model.call("setModified", {false});
}

std::optional<QString> OfficeDocument::customXmlPart(const QString& namespaceUri)
{
    storeBoundContent();
    return m_customXml.find(namespaceUri);
}

void OfficeDocument::replaceCustomXmlPart(const QString& xml, const QString& namespaceUri)
{
    // Otherwise showBoundContent() below would put older values from the parts over what was typed
    // since.
    storeBoundContent();
    m_customXml.replace(xml, namespaceUri);
    showBoundContent();
}

} // namespace quenley
