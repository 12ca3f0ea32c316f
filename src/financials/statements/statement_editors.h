#pragma once

#include "core/modules/report_data.h"
#include "platform/data/value.h"

namespace quenley {

class DataSet;
class TAuditReportDataStatement;
class Transaction;

/// The editors of a statement's versions, modally. Each commits what it wrote when it is saved and rolls it back when
/// it is cancelled.
void EditFinalStatement(TAuditReportDataStatement& statement, TRDType version);
void EditInitialStatement(TAuditReportDataStatement& statement);
/// The imports of the statement's kind, offered for an editor's `rows`: they change the rows that it has and add none.
void ImportIntoStatement(const TAuditReportDataStatement& statement, DataSet& rows);

} // namespace quenley
