#include "practice/crm/client_work/client_work.h"

#include "practice/crm/client_work/attachments_tab.h"
#include "practice/crm/client_work/engagements_tab.h"
#include "practice/crm/client_work/timesheets_tab.h"

namespace quenley {

void RegisterClientWork()
{
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsEngagements>(
        {.Caption = TAuditCRMContractorsFrameDetailsEngagements::tr("Engagements"), .Position = 30});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsAttachments>(
        {.Caption = TAuditCRMContractorsFrameDetailsAttachments::tr("Attached files"), .Position = 90});
    RegisterCRMContractorDetailsFrame<TAuditCRMContractorsFrameDetailsTimesheets>(
        {.Caption = TAuditCRMContractorsFrameDetailsTimesheets::tr("Timesheets"), .Position = 100});
}

} // namespace quenley
