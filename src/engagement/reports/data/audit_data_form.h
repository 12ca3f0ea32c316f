#pragma once

#include "core/modules/engagement_reports.h"
#include "engagement/model/cached_lists.h"
#include "platform/grid/grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditReportAuditData;
class TAuditDataSets;

/// "Audit data": the engagement area by area on tabs, all read-only. A tab reads its data when it is first shown; the
/// timesheet's document column opens the paper's menu.
class TAuditReportAuditDataForm : public TVelTemplateFormRibbon, public IReportForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditReportAuditDataForm)

public:
    explicit TAuditReportAuditDataForm(TAuditReportAuditData& report);
    ~TAuditReportAuditDataForm() override;

    void ShowIt() override { TVelTemplateFormRibbon::ShowIt(); }
    void Close() override { TVelTemplateFormRibbon::Close(); }

    DataGrid dgTeam{"dgTeam"}, dgAscertainments{"dgAscertainments"}, dgAscertainmentDetails{"dgAscertainmentDetails"},
        dgAdjustments{"dgAdjustments"}, dgAdjustmentEntries{"dgAdjustmentEntries"}, dgErrorsAI{"dgErrorsAI"},
        dgInfoErrors{"dgInfoErrors"}, dgCustomerQuestions{"dgCustomerQuestions"}, dgTeamQuestions{"dgTeamQuestions"},
        dgPrevAuditQuestions{"dgPrevAuditQuestions"}, dgNotes{"dgNotes"}, dgControllerComments{"dgControllerComments"},
        dgNextAuditNotes{"dgNextAuditNotes"}, dgConclusions{"dgConclusions"}, dgCheckedDocuments{"dgCheckedDocuments"},
        dgCompletedDocuments{"dgCompletedDocuments"}, dgTimesheet{"dgTimesheet"}, dgTickmarks{"dgTickmarks"};
    Action acPrint, acRefresh, acClose;

    /// Reads the data sets of the tabs on show that are not read yet.
    void OpenShownTabs();

protected:
    Layout BuildLayout() override;
    void BuildRibbon(Ribbon& ribbon) override;
    void DoCreate() override;
    void LoadAfterShow() override;

private:
    MenuItems TimesheetMenu();

    TAuditReportAuditData& FReport;
    TAuditDataSets& FSets;
    TAuditDataCachedItemsList FDataItems;
};

} // namespace quenley
