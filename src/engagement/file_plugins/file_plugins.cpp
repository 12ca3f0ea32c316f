/*
 * Ties stored file types to the plugin classes that open them, and finds the report a
 * script-object string points at. RegisterFilePlugins hands TAuditDataFilePlugins a creation
 * function for a type, which makes the plugin for the owner it is given. A report is found in two
 * steps: the string is resolved to an object that can print, then that object's template is
 * searched for the named item.
 */
#include "engagement/file_plugins/file_plugins.h"

#include "core/scripts/script_objects.h"
#include "engagement/file_plugins/document_plugin.h"
#include "engagement/file_plugins/plain_plugins.h"
#include "engagement/file_plugins/spreadsheet_plugin.h"
#include "engagement/file_plugins/word2003_plugin.h"
#include "services/reports/report_template.h"

namespace quenley {
namespace {

template <class Plugin>
void RegisterFactory(TAttachedFileType type)
{
    TAuditDataFilePlugins::RegisterPluginFactory(
        type, [](IAuditDataFilePluginOwner& owner) { return std::make_unique<Plugin>(owner); });
}

} // namespace

void RegisterFilePlugins()
{
    TAuditDataFilePlugins::RegisterStandardPlugins();
    RegisterFactory<TAuditDataItemFileSpreadsheet>(aftSpreadsheet);
    RegisterFactory<TAuditDataItemFileCustom>(aftCustom);
    RegisterFactory<TAuditDataItemFilePDF>(aftPDF);
    RegisterFactory<TAuditDataItemFileWord2003>(aftWord2003);
    RegisterFactory<TAuditDataItemFileDocument>(aftDocument);
}

std::shared_ptr<IVelReportTemplateOwner> SplitScriptTemplateObjectStr(IAuditDataItem& item, const QString& objectStr,
                                                                      TScriptObjectStr* parsed)
{
    const TScriptObjectPtr object = TAuditDataFilePlugins::SplitScriptObjectStr(item, objectStr, parsed);
    auto* owner = dynamic_cast<IVelReportTemplateOwner*>(object.get());
    // The answer shares ownership with `object`, so the script object lives as long as the caller
    // holds this interface.
    return owner ? std::shared_ptr<IVelReportTemplateOwner>(object, owner) : nullptr;
}

TDocumentReport FindDocumentReport(IVelReportTemplateOwner& owner, const QString& templateName)
{
    TDocumentReport found{owner.GetReportTemplate()};
    found.Report->ShowProgress = false;
    found.Item = found.Report->FindItem(templateName);
    return found;
}

} // namespace quenley
