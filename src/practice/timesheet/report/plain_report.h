#pragma once

#include "practice/timesheet/report/report_window.h"

namespace quenley {

/// The records of the timesheet outside the engagements: the same scopes and analysis as the engagements' report,
/// without the clients' identity, the engagements and the clients' own files. It reads its records as it opens.
class TTimesheetReportAllRecords : public TTimesheetReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TTimesheetReportAllRecords)

public:
    TTimesheetReportAllRecords();

    std::unique_ptr<TReportTemplate> BuildReportTemplate() override;

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void AfterConstruction() override;
    void DefaultPivot(PivotLayout& layout) override;
};

} // namespace quenley
