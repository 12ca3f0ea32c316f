#pragma once

#include "platform/report/engine/engine.h"
#include "services/reports/report_data.h"

namespace quenley {

/// The system's, the organisation's ("o.Name"), the custom ("c.X") and the caller's ("t.Title") values.
QList<report::Variable> ReportVariables(const TReportTemplateParams& Params);

/// Adds the program's own functions to a report's script.
void AddReportFunctions(script::Engine& Engine);

/// Who made an exported file.
QString ReportCreator();

} // namespace quenley
