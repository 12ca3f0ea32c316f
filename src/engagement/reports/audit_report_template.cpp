/*
 * Proposes the current engagement's client as the e-mail recipient; without the engagement module
 * or a current engagement, the recipient stays as the base class left it.
 */
#include "engagement/reports/audit_report_template.h"

#include "core/modules/engagement_manager.h"

namespace quenley {

TAuditDataReportTemplate::TAuditDataReportTemplate(const QString& ACategory, const QString& AType)
    : TReportTemplate(ACategory, AType)
{
    if (!HasModule<IAuditDataMethods>())
        return;
    if (IAuditDataMethod* current = AuditApp->Audits().CurrentAudit())
        DefaultRecipientEmail = current->ContractorEmail();
}

} // namespace quenley
