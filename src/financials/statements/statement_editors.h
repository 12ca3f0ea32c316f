#pragma once

#include "core/modules/report_data.h"

namespace quenley {

class TAuditReportDataStatement;

/// The editors of a statement's versions, modally. Each commits what it wrote when it is saved and rolls it back when
/// it is cancelled.
void EditFinalStatement(TAuditReportDataStatement& statement, TRDType version);
void EditInitialStatement(TAuditReportDataStatement& statement);

} // namespace quenley
