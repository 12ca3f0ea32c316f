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

/// A line's figures of a version (`CURRENT_VALUE`, `PREVIOUS_VALUE`, `PREPREVIOUS_VALUE`) as `write` sees them stored
/// now, or nothing when the line has no row. An editor saves the figures it changed and, of a row that a colleague
/// stored meanwhile, keeps his in the others.
std::optional<Record> StoredStatementRow(Transaction& write, TAuditReportDataStatement& statement, qint64 line,
                                         TRDType version);

} // namespace quenley
