#pragma once

#include "core/modules/report_data.h"

#include <QPointer>

namespace quenley {

/// The trial balance of an open engagement: its window in the engagement's accounting type, its sub-balances and its
/// mapping to the financial-statement items. The windows go with the engagement.
class TAuditReportDataTrialBalance : public IAuditReportDataTrialBalance
{
public:
    explicit TAuditReportDataTrialBalance(IAuditDataMethod& engagement) : FEngagement(engagement) {}
    ~TAuditReportDataTrialBalance() override;

    void EditTrialBalance() override;
    void EditSubTB() override;
    void EditNoteLines() override;
    void EditFSLines() override;
    void SaveToAuditArchive(IAuditDataArchiveSettings& settings) override;
    void Unload() override;

private:
    IAuditDataMethod& FEngagement;
    QPointer<QWidget> FTrialBalance, FNoteLines, FFSLines;
};

/// Registers the trial balance with every engagement, and its copy option.
void RegisterTrialBalance();

} // namespace quenley
