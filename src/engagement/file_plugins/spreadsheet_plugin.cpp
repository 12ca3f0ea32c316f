/*
 * Fills workbooks with a paper's data and reads edited values back. FillDocument is the centre of
 * the filling: it sets the tickmarks, then the XML maps, then the merge data, and saves last so
 * that the file holds all three. FillFile, OpenDocument and PrepareContainerDocument hand an open
 * workbook to the inherited FillOpenDocument. Reading goes through ReadDocumentData, which returns
 * the path of a new copy only when the workbook itself has to be stored again.
 */
#include "engagement/file_plugins/spreadsheet_plugin.h"

#include "core/modules/engagement.h"
#include "core/modules/engagement_archive.h"
#include "core/modules/engagement_elements.h"
#include "core/modules/nomenclatures.h"
#include "core/modules/template_data.h"
#include "core/scripts/script_objects.h"
#include "core/services/vel_services.h"
#include "engagement/file_plugins/document_plugin.h"
#include "methodology/office/office_serializers.h"
#include "methodology/office/template_elements.h"
#include "platform/office/workbook.h"
#include "platform/system/files.h"
#include "platform/widgets/busy.h"
#include "ui/settings/vel_properties.h"
#include "util/procs/file_procs.h"

#include <QFile>

namespace quenley {

const TFilePluginClass& TAuditDataItemFileSpreadsheet::PluginClass() const
{
    return TAuditDataFilePlugins::GetItem(aftSpreadsheet);
}

const TFileEditOptions& TAuditDataItemFileSpreadsheet::EditOptions() const
{
    return AppProperties().FileProperties.SpreadsheetOptions;
}

void TAuditDataItemFileSpreadsheet::FillDocument(OfficeDocument& document, reflect::Object& data, const QString& saveTo,
                                                 bool infoOnly)
{
    const WaitCursor wait;
    // Without tickmarks, a part that the workbook already holds is left as it is.
    if (const QString tickmarks = TickmarksXML(); !tickmarks.isEmpty())
        document.replaceCustomXmlPart(tickmarks, TickmarksNamespace);
    // The cast to a reference throws std::bad_cast for a document that is no workbook, instead of
    // going on with a null pointer.
    FillXmlMaps(data, dynamic_cast<Workbook&>(document), infoOnly);
    if (!saveTo.isEmpty())
        document.saveAs(saveTo);
}

void TAuditDataItemFileSpreadsheet::FillXmlMaps(reflect::Object& data, Workbook& workbook, bool infoOnly)
{
    IAuditDataItem& item = Owner().PluginItem();
    IVelScripts& scripts = VelServices->GetScripts();
    for (const XmlMap& map : workbook.xmlMaps()) {
        // The office names a map after its root element and a suffix of four characters ("_Map").
        const QString objectStr = map.name.chopped(std::min<qsizetype>(4, map.name.size()));
        // In a completed or checked paper the other maps keep the data they were last filled with.
        if (infoOnly && !IsCompletionParameter(objectStr))
            continue;
        // The engagement is asked first and the paper only when it knows no such object, so a name
        // known to both resolves to the engagement's.
        TScriptObjectPtr object = scripts.GetInterface(dynamic_cast<IScriptObject*>(&item.Method()), objectStr, {});
        if (!object)
            object = scripts.GetInterface(dynamic_cast<IScriptObject*>(&item), objectStr, {});
        // The cast gives null both for a name that nobody resolved and for an object without XML
        // data; such a map keeps its content and the loop goes on.
        if (auto* xmlData = dynamic_cast<IAuditDataXMLDataObject*>(object.get()))
            workbook.importXml(map, xmlData->GetXMLData());
    }
    TExcelSerializer serializer;
    // The same restriction as for the maps above, now for the serializer: with infoOnly it gets
    // the list of completion parameters as its limit.
    if (infoOnly) {
        serializer.LimitParameters = true;
        serializer.LimitParametersList = CompletionParameters();
    }
    serializer.WriteToWorkbook(data, workbook);
}

void TAuditDataItemFileSpreadsheet::FillFile(const QString& fileName, bool infoOnly)
{
    // A copy of a completed or checked paper keeps what it was signed off with, as its view does: only the completion
    // fields are filled again.
    const std::unique_ptr<OfficeDocument> workbook = OfficeDocument::openFile(fileName);
    FillOpenDocument(*workbook, fileName, infoOnly);
}

std::unique_ptr<OfficeDocument> TAuditDataItemFileSpreadsheet::OpenDocument(const QString& fileName, bool infoOnly)
{
    std::unique_ptr<OfficeDocument> workbook = OfficeDocument::openFile(fileName);
    // If the filling throws, the unique_ptr releases the workbook, so the caller gets either a
    // filled document or the exception.
    FillOpenDocument(*workbook, fileName, infoOnly);
    return workbook;
}

QString TAuditDataItemFileSpreadsheet::ReadDocumentData(OfficeDocument& document)
{
    TExcelSerializer serializer;
    serializer.ReadFromWorkbook(EnsureDocData(), dynamic_cast<Workbook&>(document));
    // An empty path tells the caller that the values were read but the workbook needs no new copy.
    if (!serializer.NeedsSave)
        return {};
    // Saved under the paper's extension, so that a macro-enabled workbook keeps its macros.
    TPluginTempFile copy("brtemp2", FileExtension());
    document.saveAs(copy.Path());
    // Only after saveAs has succeeded: if it throws, the destructor still removes the partial
    // file. From here on the file outlives this method, and whoever receives the path has to
    // remove it.
    copy.Keep();
    return copy.Path();
}

QString TAuditDataItemFileSpreadsheet::ReadFileData(const QString& fileName)
{
    const std::unique_ptr<OfficeDocument> workbook = OfficeDocument::openFile(fileName);
    return ReadDocumentData(*workbook);
}

void TAuditDataItemFileSpreadsheet::PrepareContainerDocument(OfficeDocument& workbook, const QString& fileName)
{
    if (Owner().IsTemplate()) {
        const WaitCursor wait;
        LoadAddInTemplates(dynamic_cast<IOfficeTemplatesAddIn*>(&workbook), fileName);
    }
    // The empty name takes the place of a file to save to, as the workbook here belongs to its
    // container.
    FillOpenDocument(workbook, {}, false);
}

void TAuditDataItemFileSpreadsheet::SaveArchiveReport(IAuditDataArchiveSettings& opts, xml::Element* node)
{
    SaveArchiveDocument(opts, node, true);
}

} // namespace quenley
