#pragma once

#include "core/modules/file_plugins.h"

#include <memory>

namespace quenley {

class IVelReportTemplateOwner;
class TReportTemplate;
class TReportTemplateItem;

/// Gives the standard kinds of stored files the plugins that open them for working papers.
void RegisterFilePlugins();

/// Parses a script-object string and obtains its object, as TAuditDataFilePlugins::SplitScriptObjectStr does, for an
/// object that can print; none when it cannot.
std::shared_ptr<IVelReportTemplateOwner> SplitScriptTemplateObjectStr(IAuditDataItem& item, const QString& objectStr,
                                                                      TScriptObjectStr* parsed = nullptr);

/// An object's report template, which shows no progress while it renders into a document, and its item of the name
/// a script-object string gives; the item is null when the template holds none of that name.
struct TDocumentReport
{
    std::unique_ptr<TReportTemplate> Report;
    TReportTemplateItem* Item = nullptr;
};
TDocumentReport FindDocumentReport(IVelReportTemplateOwner& owner, const QString& templateName);

} // namespace quenley
