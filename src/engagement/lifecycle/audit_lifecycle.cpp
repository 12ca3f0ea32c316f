#include "engagement/lifecycle/audit_lifecycle.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/engagement_manager.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/messages.h"

namespace quenley {

namespace {

const Sql kCompleteAudit{"execute procedure COMPLETE_AUDIT(:AUDIT_ID, :LOCK_AUDIT, :COMPLETE_DOCUMENTS, :CREATE_NEW, "
                         ":NAME_FROM_ORG, :COPY_TEAM, :AUDIT_TYPE, :USE_AUDIT_ID, :OPTIONS, :FINDING_NOTIFICATION, "
                         ":OPEN_FINDINGS, :FINAL_REPORT_NUMBER)"};
const Sql kUnCompleteAudit{"execute procedure UNCOMPLETE_AUDIT(:AUDIT_ID)"};
const Sql kCopyAudit{"execute procedure COPY_AUDIT(:AUDIT_ID, :CONTRACTOR_ID, :NEW_AUDIT_ID, :OPTIONS)"};
const Sql kDeleteAudit{"execute procedure DELETE_AUDIT(:AUDIT_ID)"};

/// Copying and deleting change whole engagements, which takes write access to them.
void CheckMayChangeAudits()
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    if (VelServices->GetACL().GetEnabled() && VelServices->GetUser().GetACL("Audits") != aclWrite)
        throw Error(QCoreApplication::translate("TAuditLifecycle", "You have no permission to perform this action."));
}

bool IsCurrent(qint64 auditID)
{
    return HasModule<IAuditDataMethods>() && AuditApp->Audits().CurrentAuditID() == auditID;
}

} // namespace

bool TAuditLifecycle::CompleteAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    TInstance<TAuditDataMethodsCompleteAudit> dialog(auditID);
    if (dialog.ShowModal() != mrOk)
        return false;

    const WaitCursor waiting;
    Transaction transaction(VelDM->cnVel);
    transaction.execute(kCompleteAudit, dialog.Parameters());
    transaction.commit();
    return true;
}

bool TAuditLifecycle::UnCompleteAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    if (!confirm(tr("Unlock engagement?")))
        return false;

    const WaitCursor waiting;
    Transaction transaction(VelDM->cnVel);
    transaction.execute(kUnCompleteAudit, {{"AUDIT_ID", auditID}});
    transaction.commit();
    return true;
}

bool TAuditLifecycle::CopyAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    TInstance<TAuditDataMethodsCopyAudit> dialog(auditID);
    if (dialog.ShowModal() != mrOk)
        return false;

    const WaitCursor waiting;
    Transaction transaction(VelDM->cnVel);
    transaction.execute(kCopyAudit, {{"AUDIT_ID", auditID},
                                     {"CONTRACTOR_ID", dialog.ContractorID()},
                                     {"NEW_AUDIT_ID", dialog.NewAuditID()},
                                     {"OPTIONS", dialog.CopyOptionsString()}});
    transaction.commit();
    return true;
}

bool TAuditLifecycle::DeleteAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    TInstance<TAuditDataMethodsDeleteAudit> dialog;
    if (dialog.ShowModal() != mrOk)
        return false;

    if (IsCurrent(auditID))
        AuditApp->Audits().CloseCurrent();
    const WaitCursor waiting;
    Transaction transaction(VelDM->cnVel);
    transaction.execute(kDeleteAudit, {{"AUDIT_ID", auditID}});
    transaction.commit();
    return true;
}

void RegisterAuditLifecycle()
{
    TAuditCopyOptions::RegisterOption("ATTACHMENTS", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Attached files"));
}

} // namespace quenley
