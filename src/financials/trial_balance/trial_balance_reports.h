#pragma once

#include "core/modules/engagement_archive.h"
#include "financials/trial_balance/mapped_dm.h"
#include "financials/trial_balance/one_col_dm.h"
#include "financials/trial_balance/six_cols_dm.h"
#include "services/reports/report_template.h"

namespace quenley {

/// The report template sets of the trial balance, filled with the engagement's common data and the tables, which are
/// read first: "ReportData.TrialBalance" and "TrialBalance_1C", "NoteLines" and "FSLines" (with "_6C" for six
/// columns). The windows print with them, the engagement file saves their default, report scripts embed them.
std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceSixColsDM& dm);
std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceOneColDM& dm);
std::unique_ptr<TReportTemplate> TrialBalanceReport(IAuditDataMethod& engagement, TTrialBalanceLinesDM& dm);

/// Writes the trial balance into an engagement file: "items/RD_TrialBalance.xml", or its HTML page made with the
/// style sheet of the file's templates, and the default report as "items/statements/RD_TrialBalance.pdf".
void SaveTrialBalanceToAuditArchive(IAuditDataMethod& engagement, IAuditDataArchiveSettings& settings);

/// The mapped trial balance and the FS lines as report scripts ask for them, for the engagement, the section of the
/// asking paper (".Local") or a section named by its identifier (".Section").
void RegisterTrialBalanceLinesScriptObjects();

} // namespace quenley
