/*
 * Puts an item's data into its Word document and reads them back from it. The data travel as an
 * XML part under TemplatesNamespace, with the tickmarks in a part of their own. Direct() picks the
 * way: the parts are written into the file itself, or the document is opened and worked on as an
 * OfficeDocument, where rich text content controls can be filled as well. With infoOnly set, an
 * existing part keeps its stored values except for the completion parameters.
 */
#include "engagement/file_plugins/document_plugin.h"

#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_elements.h"
#include "core/modules/nomenclatures.h"
#include "core/modules/template_data.h"
#include "core/services/vel_services.h"
#include "engagement/file_plugins/file_plugins.h"
#include "methodology/office/template_elements.h"
#include "platform/office/package/content_controls.h"
#include "platform/office/text_document.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"
#include "services/reports/report_template.h"
#include "ui/settings/vel_properties.h"
#include "util/office/open_xml_tools.h"
#include "util/procs/file_procs.h"

#include <QFile>
#include <QFileInfo>

namespace quenley {
namespace {

// One export command of a control's tag: the format name handed to the report, the extension of
// the temporary file and the format in which the result is inserted. RTF and RTFBR differ only in
// the report's format name.
struct TExportCommand
{
    const char* Command;
    const char* Format;
    const char* Extension;
    OfficeFormat Inserted;
};

constexpr TExportCommand kExportCommands[] = {
    {"RTF", "rtf", ".rtf", OfficeFormat::Rtf},       {"RTFBR", "rtfbr", ".rtf", OfficeFormat::Rtf},
    {"DOCX", "docx", ".docx", OfficeFormat::Docx},   {"HTML", "html", ".html", OfficeFormat::Html},
    {"HTML5", "html5", ".html", OfficeFormat::Html},
};

const TExportCommand* ExportCommand(const QString& command)
{
    for (const TExportCommand& export_ : kExportCommands) {
        if (command.compare(export_.Command, Qt::CaseInsensitive) == 0)
            return &export_;
    }
    // Null is no error: FillContentControls then tries the command as TEXT.
    return nullptr;
}

/// The text of the property that the path names, walking through the objects before its last part; nothing for a
/// path that names no simple value.
std::optional<QString> ValueAt(reflect::Object& data, const QStringList& path)
{
    reflect::Properties properties(data);
    // Stops before the last part: for "A.B.C" it steps through the objects A and B, and C is
    // looked up among B's members below. The path must have at least one part.
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        const reflect::Property* property = properties.find(path[i]);
        if (!property || property->kind() != reflect::Kind::Object)
            return std::nullopt;
        std::optional<reflect::Properties> members = property->members();
        if (!members)
            return std::nullopt;
        properties = std::move(*members);
    }
    const reflect::Property* property = properties.find(path.last());
    if (!property || !property->isValue())
        return std::nullopt;
    return property->text();
}

} // namespace

QString TickmarksXML()
{
    // Without the tickmark module the text is empty, and the callers then leave the document's
    // tickmark part alone.
    return HasModule<INomTickmarks>() ? AuditApp->NomTickmarks().GetTickmarkXML() : QString();
}

const TFilePluginClass& TAuditDataItemFileDocument::PluginClass() const
{
    return TAuditDataFilePlugins::GetItem(aftDocument);
}

bool TAuditDataItemFileDocument::Direct() const
{
    return AppProperties().FileProperties.DocumentOptions.ReadWriteMethod == rwmDirect;
}

const TFileEditOptions& TAuditDataItemFileDocument::EditOptions() const
{
    return AppProperties().FileProperties.DocumentOptions;
}

QString TAuditDataItemFileDocument::RefreshTemplateXML(reflect::Object& data, const QString& stored)
{
    // Works on the stored XML and changes only the nodes of completion parameters. Text that
    // cannot be parsed, or whose root is not "Template", is returned as it came, so a caller gets
    // either a refreshed part or the old one.
    try {
        const xml::Document document = xml::Document::fromText(stored);
        const xml::Element root = document.root();
        if (!root || root.localName() != "Template")
            return stored;
        for (const QString& parameter : CompletionParameters()) {
            const QStringList path = parameter.split('.');
            xml::Element node = root;
            // Once a part of the path is missing, node stays null for the rest of the loop. Such a
            // parameter is skipped below; no node is created for it.
            for (const QString& name : path)
                node = node ? node.child(name) : node;
            if (!node)
                continue;
            try {
                if (const std::optional<QString> value = ValueAt(data, path))
                    node.setText(*value);
            } catch (const Error&) {
                // One field that cannot be read leaves the others to be refreshed.
            }
        }
        return document.toText();
    } catch (const Error&) {
        return stored;
    }
}

void TAuditDataItemFileDocument::FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo,
                                              bool infoOnly)
{
    // The reference cast throws std::bad_cast for a document that is not a TextDocument, before
    // anything is changed.
    auto& text = dynamic_cast<TextDocument&>(document);
    QStringList failed;
    {
        const WaitCursor wait;
        // Even with infoOnly, a document without the part has nothing to preserve and receives the
        // complete data.
        const std::optional<QString> stored = infoOnly ? document.customXmlPart(TemplatesNamespace) : std::nullopt;
        document.replaceCustomXmlPart(stored ? RefreshTemplateXML(data, *stored) : GetDataAsXML(data),
                                      TemplatesNamespace);
        if (const QString tickmarks = TickmarksXML(); !tickmarks.isEmpty())
            document.replaceCustomXmlPart(tickmarks, TickmarksNamespace);
        // Controls that fail do not prevent saving: their names are collected, the document is
        // saved if a name was given, and the warning follows once the wait cursor's block has
        // ended.
        failed = FillContentControls(text, infoOnly);
        if (!saveTo.isEmpty())
            document.saveAs(saveTo);
    }
    if (!failed.isEmpty())
        showWarning(
            tr("These parts of the document could not be filled and keep their content:\n%1").arg(failed.join('\n')));
}

QStringList TAuditDataItemFileDocument::FillContentControls(TextDocument& document, bool infoOnly)
{
    IAuditDataItem& item = Owner().PluginItem();
    QList<ContentControl> controls;
    // Headers and footers first, then the main text; other stories are not filled.
    for (const Story story : {Story::Footer, Story::Header, Story::Main}) {
        // The controls are collected before the first one is filled, so the loop that changes the
        // document does not walk a list that it is altering. Within the order footer, header,
        // main, each story keeps the document's own order.
        for (const ContentControl& control : document.contentControls()) {
            if (control.story == story && control.isRichText)
                controls << control;
        }
    }
    QStringList failed;
    for (const ContentControl& control : controls) {
        TScriptObjectStr parsed;
        const TScriptObjectPtr object = TAuditDataFilePlugins::SplitScriptObjectStr(item, control.tag, &parsed);
        // A tag that leads to no object of the item is passed over silently and is not listed as
        // failed.
        if (!object)
            continue;
        // On an information-only fill, a control is touched only if it stands for a completion
        // parameter and is not locked.
        if (infoOnly && (!IsCompletionParameter(parsed.ObjectStr) || control.isLocked))
            continue;
        try {
            if (const TExportCommand* export_ = ExportCommand(parsed.Command)) {
                auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
                if (!owner)
                    continue;
                const TDocumentReport report = FindDocumentReport(*owner, parsed.TemplateName);
                if (!report.Item)
                    continue;
                // The report's page numbering starts from the control's page; if that cannot be
                // found out, 1 is used and the export goes on.
                int startPage = 1;
                try {
                    startPage = document.pageOf(control);
                } catch (const Error&) {
                }
                report.Report->Params.AddParam("StartPage", startPage);
                // The report is made before the control is touched, so that a failure leaves it as it was.
                const TPluginTempFile exported("Export", export_->Extension);
                report.Item->SaveToFile(exported.Path(), export_->Format);
                // QFileInfo gives size 0 for a missing file too, so a report that wrote no file
                // and one that wrote an empty file both end in the error below, with the control
                // untouched.
                const QByteArray content =
                    QFileInfo(exported.Path()).size() > 0 ? readFile(exported.Path()) : QByteArray();
                if (content.isEmpty())
                    throw Error(tr("The report \"%1\" gave nothing.").arg(parsed.TemplateName));
                document.setContent(control, content, export_->Inserted);
            } else if (parsed.Command.compare("TEXT", Qt::CaseInsensitive) == 0) {
                // For TEXT the tag's template name serves as the key of the value. An object that
                // holds no text values leaves the control as it is.
                if (auto* values = dynamic_cast<IAuditDataTextValueCollection*>(object.get()))
                    document.setText(control, values->GetValue(parsed.TemplateName));
            }
        } catch (const OfficeStopped&) {
            // Must be caught ahead of Error: it ends the whole fill, so FillDocument does not
            // reach its save, whereas another Error costs only the one control.
            throw;
        } catch (const Error& error) {
            failed << control.tag + ": " + error.message();
        }
    }
    return failed;
}

void TAuditDataItemFileDocument::FillFile(const QString& fileName, bool infoOnly)
{
    // Only the opened document goes through FillOpenDocument; the direct way below writes the XML
    // parts and does not touch content controls.
    if (!Direct()) {
        const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
        FillOpenDocument(*document, fileName, infoOnly);
        return;
    }
    const TTemplateData data = GetTemplateData();
    QString xml;
    if (infoOnly)
        xml = RefreshTemplateXML(*data.Data, TWordXMLPartTools::ReadXmlPart(fileName, TemplatesNamespace));
    // Empty either because a complete fill was asked for or because the file had no part text to
    // refresh; both cases take the complete data.
    if (xml.isEmpty())
        xml = GetDataAsXML(*data.Data);
    TWordXMLPartTools::WriteXmlPart(fileName, xml, TemplatesNamespace);
    if (const QString tickmarks = TickmarksXML(); !tickmarks.isEmpty())
        TWordXMLPartTools::WriteXmlPart(fileName, tickmarks, TickmarksNamespace);
}

bool TAuditDataItemFileDocument::FillPackage(const QString& fileName)
{
    // Content controls need an opened document, so such a file is refused before anything is
    // written. False tells the caller that the file is unchanged and still has to be filled
    // another way.
    if (hasContentControls(readFile(fileName)))
        return false;
    const TTemplateData data = GetTemplateData();
    TWordXMLPartTools::WriteXmlPart(fileName, GetDataAsXML(*data.Data), TemplatesNamespace);
    if (const QString tickmarks = TickmarksXML(); !tickmarks.isEmpty())
        TWordXMLPartTools::WriteXmlPart(fileName, tickmarks, TickmarksNamespace);
    return true;
}

std::unique_ptr<OfficeDocument> TAuditDataItemFileDocument::OpenDocument(const QString& fileName, bool infoOnly)
{
    const bool template_ = Owner().IsTemplate();
    // A template is filled exactly once. The direct way has to write before the file is opened,
    // and is taken only for an item stored as aftDocument; a template stored under any other type
    // is filled after opening, even when Direct() holds.
    const bool filledFirst = template_ && Direct() && Owner().StoredFileType() == aftDocument;
    if (filledFirst)
        FillTemplateFile(fileName, infoOnly);
    std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    if (template_ && !filledFirst)
        FillOpenDocument(*document, fileName, infoOnly);
    return document;
}

QString TAuditDataItemFileDocument::ReadDocumentData(OfficeDocument& document)
{
    reflect::Object& data = EnsureDocData();
    // Without the part the item's data stay as they were. The returned text is empty in either
    // case.
    if (const std::optional<QString> part = document.customXmlPart(TemplatesNamespace))
        SetDataAsXML(data, *part);
    return {};
}

QString TAuditDataItemFileDocument::ReadFileData(const QString& fileName)
{
    if (!Direct()) {
        const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
        return ReadDocumentData(*document);
    }
    reflect::Object& data = EnsureDocData();
    // An empty part is treated like a missing one, so it does not overwrite the item's data.
    if (const QString part = TWordXMLPartTools::ReadXmlPart(fileName, TemplatesNamespace); !part.isEmpty())
        SetDataAsXML(data, part);
    return {};
}

void TAuditDataItemFileDocument::DoViewFile(const QString& fileName)
{
    // Someone who may not save gets the reader's view; nothing below is written or filled for
    // them.
    if (!Owner().PluginItem().ACL().CanSave) {
        ShowToReader(fileName);
        return;
    }
    if (Direct()) {
        // A completed or checked paper is shown as it was signed off, as by the office: only its completion fields are
        // filled again.
        if (!WriteDocumentFile(fileName, false, false))
            return;
        // The review flag becomes infoOnly, so outside review the template receives its complete
        // current data.
        if (Owner().IsTemplate())
            FillFile(fileName, Helper.ReviewFlag());
    } else if (!WriteAndOpenDocument(fileName, Helper.ReviewFlag())) {
        return;
    }
    OpenForReading(fileName);
}

void TAuditDataItemFileDocument::WriteExternalCopy(const QString& fileName)
{
    if (!WriteDocumentFile(fileName, Direct(), false) || !Owner().IsTemplate())
        return;
    // The copy is opened for filling whatever Direct() says, unlike in FillFile, and always with
    // the complete data, as infoOnly is false.
    const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    FillOpenDocument(*document, fileName, false);
}

void TAuditDataItemFileDocument::WriteContainerCopy(const QString& fileName)
{
    WriteDocumentFile(fileName, Direct(), false);
}

void TAuditDataItemFileDocument::PrepareContainerDocument(OfficeDocument& document, const QString& fileName)
{
    if (!Owner().IsTemplate())
        return;
    {
        const WaitCursor wait;
        LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&document), fileName);
    }
    // In direct mode the open document gets only its add-in templates here and no data.
    if (!Direct())
        FillOpenDocument(document, {}, false);
}

void TAuditDataItemFileDocument::SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node)
{
    SaveArchiveDocument(opts, node, false);
}

} // namespace quenley
