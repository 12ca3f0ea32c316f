#include "engagement/file_plugins/word2003_plugin.h"

#include "core/modules/engagement_elements.h"
#include "core/services/vel_services.h"
#include "engagement/file_plugins/file_plugins.h"
#include "methodology/office/office_serializers.h"
#include "methodology/office/template_elements.h"
#include "platform/office/text_document.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"
#include "services/reports/report_template.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

#include <QBuffer>
#include <QFile>

namespace quenley {
namespace {

constexpr auto kKeyword = "DOCVARIABLE";
constexpr auto kSwitch = "\\* MERGEFORMAT";

} // namespace

const TFilePluginClass& TAuditDataItemFileWord2003::PluginClass() const
{
    return TAuditDataFilePlugins::GetItem(aftWord2003);
}

const TFileEditOptions& TAuditDataItemFileWord2003::EditOptions() const
{
    return AppProperties().FileProperties.Word2003Options;
}

QString TAuditDataItemFileWord2003::DocVariableObjectStr(const QString& fieldCode)
{
    const qsizetype keyword = fieldCode.indexOf(kKeyword);
    const qsizetype switch_ = fieldCode.indexOf(kSwitch);
    if (keyword < 0 || switch_ < 0)
        return {};
    const qsizetype start = keyword + qsizetype(strlen(kKeyword));
    // The character before the switch is the blank that separates it.
    QString objectStr = fieldCode.mid(start, std::max<qsizetype>(0, switch_ - 1 - start)).trimmed();
    if (objectStr.startsWith('"'))
        objectStr.remove(0, 1);
    if (objectStr.endsWith('"'))
        objectStr.chop(1);
    return objectStr;
}

void TAuditDataItemFileWord2003::FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo,
                                              bool infoOnly)
{
    auto& text = dynamic_cast<TextDocument&>(document);
    try {
        const WaitCursor wait;
        TWord2003Serializer().WriteToWord2003(data, text);
    } catch (const OfficeStopped&) {
        throw;
    } catch (const Error& error) {
        showError(error.message());
    }
    const WaitCursor wait;
    if (!infoOnly)
        FillDocVariables(text);
    if (!saveTo.isEmpty())
        document.saveAs(saveTo);
}

void TAuditDataItemFileWord2003::FillDocVariables(TextDocument& document)
{
    // The first story of each kind, in Word's order of them; comments can hold no tables. A story that is missing or
    // fails leaves the others to be filled.
    for (const TextStory story : {TextStory::Endnotes, TextStory::EvenPagesFooter, TextStory::EvenPagesHeader,
                                  TextStory::FirstPageFooter, TextStory::FirstPageHeader, TextStory::MainText,
                                  TextStory::PrimaryFooter, TextStory::PrimaryHeader, TextStory::TextFrames}) {
        try {
            for (TextTable& table : document.tables(story))
                FillReportTable(table);
        } catch (const OfficeStopped&) {
            throw;
        } catch (const Error&) {
        }
    }
}

void TAuditDataItemFileWord2003::FillReportTable(TextTable& table)
{
    if (table.rowCount() != 2 || table.columnCount() != 1)
        return;
    IAuditDataItem& item = Owner().PluginItem();
    for (const TableField& field : table.fields(1, 1)) {
        // The office keeps the code of some fields only; of the others, a variable or property names the report.
        const QString objectStr = field.code.isEmpty() ? field.name : DocVariableObjectStr(field.code);
        if (objectStr.isEmpty())
            continue;
        try {
            TScriptObjectStr parsed;
            const std::shared_ptr<IVelReportTemplateOwner> owner =
                SplitScriptTemplateObjectStr(item, objectStr, &parsed);
            if (!owner || parsed.Command.compare("RTF", Qt::CaseInsensitive) != 0)
                continue;
            const TDocumentReport report = FindDocumentReport(*owner, parsed.TemplateName);
            if (!report.Item)
                continue;
            QBuffer rendered;
            rendered.open(QIODevice::WriteOnly);
            report.Item->SaveToStream(rendered, "rtf");
            if (rendered.data().isEmpty())
                continue;
            // The report goes straight into the row, so the user's clipboard is left alone.
            table.replaceLastRow(rendered.data(), OfficeFormat::Rtf);
            return;
        } catch (const OfficeStopped&) {
            throw;
        } catch (const Error&) {
            // The table keeps what it has; the next field may still name a report.
        }
    }
}

void TAuditDataItemFileWord2003::FillFile(const QString& fileName, bool infoOnly)
{
    const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    FillOpenDocument(*document, fileName, infoOnly);
}

std::unique_ptr<OfficeDocument> TAuditDataItemFileWord2003::OpenDocument(const QString& fileName, bool infoOnly)
{
    std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    FillOpenDocument(*document, fileName, infoOnly);
    return document;
}

QString TAuditDataItemFileWord2003::ReadDocumentData(OfficeDocument& document)
{
    TWord2003Serializer().ReadFromWord2003(EnsureDocData(), dynamic_cast<TextDocument&>(document));
    return {};
}

QString TAuditDataItemFileWord2003::ReadFileData(const QString& fileName)
{
    const std::unique_ptr<OfficeDocument> document = OfficeDocument::openFile(fileName);
    return ReadDocumentData(*document);
}

void TAuditDataItemFileWord2003::PrepareContainerDocument(OfficeDocument& document, const QString& fileName)
{
    if (!Owner().IsTemplate())
        return;
    LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&document), fileName);
    FillOpenDocument(document, {}, false);
}

void TAuditDataItemFileWord2003::SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node)
{
    // The paper writes itself, so a template is filled as saving to a file fills it; no PDF copy is made.
    Helper.SaveArchiveFile(opts, node);
}

} // namespace quenley
