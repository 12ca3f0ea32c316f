#pragma once

#include "core/modules/file_plugins.h"

#include <memory>

namespace quenley {

class IVelReportTemplateOwner;

/// Gives the standard kinds of stored files the plugins that open them for working papers.
void RegisterFilePlugins();

/// Parses a script-object string and obtains its object, as TAuditDataFilePlugins::SplitScriptObjectStr does, for an
/// object that can print; none when it cannot.
std::shared_ptr<IVelReportTemplateOwner> SplitScriptTemplateObjectStr(IAuditDataItem& item, const QString& objectStr,
                                                                      TScriptObjectStr* parsed = nullptr);

} // namespace quenley
