/*
 * Registers the tabs that show a client's work, each with its caption, its position and, for some,
 * the permission it asks for. The order of the calls is not the order of the positions: the
 * engagements, registered sixth, have the lowest one, 30.
 */
#include "practice/crm/client_work/client_work.h"

#include "practice/crm/client_work/attachments_tab.h"
#include "practice/crm/client_work/engagements_tab.h"
#include "practice/crm/client_work/events_tab.h"
#include "practice/crm/client_work/task_tabs.h"
#include "practice/crm/client_work/timesheets_tab.h"

namespace quenley {

void RegisterClientWork()
{
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsUserTasks>(
        {.Caption = TCRMContractorsFrameDetailsTaskList::tr("Visible tasks"), .Position = 50});
    // Tasks, issues and task activities share the permission ContractorsTasks, while the visible
    // tasks above are registered without one.
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsAllTasks>(
        {.Caption = TCRMContractorsFrameDetailsTaskList::tr("Tasks"),
         .Position = 60,
         .Permission = "ContractorsTasks"});
    // Position 60 is the same as for the tasks, and 50 is shared by the visible tasks and the task
    // activities, so a position does not identify a tab.
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsIssues>(
        {.Caption = TCRMContractorsFrameDetailsTaskList::tr("Issues"),
         .Position = 60,
         .Permission = "ContractorsTasks"});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsTaskActivities>(
        {.Caption = TAuditCRMContractorsFrameDetailsTaskActivities::tr("Task activities"),
         .Position = 50,
         .Permission = "ContractorsTasks"});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsEvents>(
        {.Caption = TAuditCRMContractorsFrameDetailsEvents::tr("Events"), .Position = 70, .Permission = "PMEvents"});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsEngagements>(
        {.Caption = TAuditCRMContractorsFrameDetailsEngagements::tr("Engagements"), .Position = 30});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsAttachments>(
        {.Caption = TAuditCRMContractorsFrameDetailsAttachments::tr("Attached files"), .Position = 90});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsTimesheets>(
        {.Caption = TAuditCRMContractorsFrameDetailsTimesheets::tr("Timesheets"), .Position = 100});
}

} // namespace quenley
