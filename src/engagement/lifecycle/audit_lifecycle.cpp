#include "engagement/lifecycle/audit_lifecycle.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/engagement_manager.h"
#include "core/modules/method_library.h"
#include "core/rights/acl.h"
#include "core/services/process_state.h"
#include "core/services/vel_services.h"
#include "engagement/lifecycle/all_audits_form.h"
#include "engagement/lifecycle/audit_command_rights.h"
#include "engagement/lifecycle/auditees_form.h"
#include "engagement/lifecycle/complete_audit_form.h"
#include "engagement/lifecycle/copy_audit_form.h"
#include "engagement/lifecycle/delete_audit_form.h"
#include "engagement/lifecycle/new_audit_form.h"
#include "engagement/lifecycle/user_audits_form.h"
#include "engagement/model/audit_data_method.h"
#include "platform/data/errors.h"
#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "ui/settings/app_properties.h"
#include "ui/templates/base/form_utils.h"

#include <QTabBar>
#include <optional>

namespace quenley {

namespace {

const Sql kCompleteAudit{"execute procedure COMPLETE_AUDIT(:AUDIT_ID, :LOCK_AUDIT, :COMPLETE_DOCUMENTS, :CREATE_NEW, "
                         ":NAME_FROM_ORG, :COPY_TEAM, :AUDIT_TYPE, :USE_AUDIT_ID, :OPTIONS, :FINDING_NOTIFICATION, "
                         ":OPEN_FINDINGS, :FINAL_REPORT_NUMBER)"};
const Sql kUnCompleteAudit{"execute procedure UNCOMPLETE_AUDIT(:AUDIT_ID)"};
const Sql kCopyAudit{"execute procedure COPY_AUDIT(:AUDIT_ID, :CONTRACTOR_ID, :NEW_AUDIT_ID, :OPTIONS)"};
const Sql kDeleteAudit{"execute procedure DELETE_AUDIT(:AUDIT_ID)"};

/// Completing, copying and deleting change whole engagements, which takes write access to them; the database checks
/// the team and the lock besides.
void CheckMayChangeAudits()
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    if (!AuditCommandRights::MayWorkOnAudits())
        throw Error(QCoreApplication::translate("TAuditLifecycle", "You have no permission to perform this action."));
}

bool IsCurrent(qint64 auditID)
{
    return HasModule<IAuditDataMethods>() && AuditApp->Audits().CurrentAuditID() == auditID;
}

/// The open engagement is read afresh once the database has changed it.
void UnloadIfCurrent(qint64 auditID)
{
    if (IsCurrent(auditID))
        AuditApp->Audits().UnloadCurrent();
}

/// A change that lets the current engagement go closes its window first, so that what the window holds unsaved is
/// asked about while it can still be kept. False when the user keeps the window open.
bool CloseWindowIfCurrent(qint64 auditID)
{
    auto* engagement =
        dynamic_cast<TAuditDataMethod*>(IsCurrent(auditID) ? AuditApp->Audits().CurrentAudit() : nullptr);
    auto* window = engagement ? dynamic_cast<TVelTemplateBaseForm*>(engagement->EditForm()) : nullptr;
    return !window || window->Close();
}

/// Where the engagement's open window stands while it is the current one, to be opened again there.
struct TWindowPlace
{
    int Layout = -1; ///< -1: no window to open again.
    int Tab = -1;
};

WindowTabs* MainWindowTabs()
{
    return VelMainForm ? VelMainForm->findChild<WindowTabs*>() : nullptr;
}

TWindowPlace PlaceIfCurrent(qint64 auditID)
{
    const auto* engagement =
        dynamic_cast<const TAuditDataMethod*>(IsCurrent(auditID) ? AuditApp->Audits().CurrentAudit() : nullptr);
    if (!engagement)
        return {};
    const WindowTabs* tabs = MainWindowTabs();
    return {engagement->EditLayout(), tabs && engagement->EditForm() ? tabs->indexOf(engagement->EditForm()) : -1};
}

/// Lets the engagement go before a change of it runs: its window closed, asking about what is unsaved, and its data
/// unloaded. Where it stood, to open it there again after a refusal; none when the user kept the window open.
std::optional<TWindowPlace> LetGoIfCurrent(qint64 auditID)
{
    const TWindowPlace place = PlaceIfCurrent(auditID);
    if (!CloseWindowIfCurrent(auditID))
        return std::nullopt;
    UnloadIfCurrent(auditID);
    return place;
}

/// After a change that the database refused, the current engagement is read again and its window, which the change
/// closed, opens again in its layout and in its place among the tabs, behind the window that the user was in.
void ReloadIfCurrent(qint64 auditID, TWindowPlace place)
{
    auto* engagement =
        dynamic_cast<TAuditDataMethod*>(IsCurrent(auditID) ? AuditApp->Audits().CurrentAudit() : nullptr);
    if (!engagement || place.Layout < 0)
        return;
    WindowTabs* const tabs = MainWindowTabs();
    const QPointer<QWidget> front = tabs ? tabs->currentWidget() : nullptr;
    if (place.Layout == metTreeOnly)
        engagement->EditAsTree();
    else if (place.Layout == metGrid)
        engagement->EditAsGrid();
    else
        engagement->EditAsTreeList();
    if (const int tab = tabs ? tabs->indexOf(engagement->EditForm()) : -1; tab >= 0 && place.Tab >= 0)
        tabs->tabBar()->moveTab(tab, std::min(place.Tab, tabs->count() - 1));
    if (front && tabs->currentWidget() != front)
        tabs->showWindow(front);
}

/// Runs a change of the engagement in a transaction of its own, the engagement let go first; when the database refuses
/// it, the engagement's window opens again where it stood, as a refused completion's does. False when the user kept
/// the window open.
bool RunOnEngagement(qint64 auditID, const std::function<void(Transaction&)>& change)
{
    const std::optional<TWindowPlace> letGo = LetGoIfCurrent(auditID);
    if (!letGo)
        return false;
    const TWindowPlace place = *letGo;
    try {
        const WaitCursor waiting;
        Transaction transaction(VelDM->cnVel);
        change(transaction);
        transaction.commit();
    } catch (const DatabaseError&) {
        guard([&] { ReloadIfCurrent(auditID, place); });
        throw;
    }
    return true;
}

} // namespace

bool TAuditLifecycle::New(qint64 contractorID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    return TInstance<TAuditDataMethodsNewAuditForm>(-1, contractorID, true).ShowModal() == mrOk;
}

bool TAuditLifecycle::Edit(qint64 auditID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    if (TInstance<TAuditDataMethodsNewAuditForm>(auditID, -1, false).ShowModal() != mrOk)
        return false;
    // The open engagement is read again with its new roles, such as who leads it.
    UnloadIfCurrent(auditID);
    return true;
}

void TAuditLifecycle::EditAuditMethod(qint64 auditID)
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
    if (TFormUtils::AnyTemplateFormOpen() &&
        !confirm(tr("Edit engagement's method?\r\nNote: All active engagement windows will be closed.")))
        return;
    if (HasModule<IAuditDataMethods>() && AuditApp->Audits().CurrentAuditID() >= 0) {
        AuditApp->Audits().UnloadCurrent();
        QCoreApplication::processEvents();
    }
    AuditApp->Get<IMethodLibrary>().EditAuditMethod(auditID);
}

void TAuditLifecycle::Show(qint64 contractorID)
{
    if (contractorID < 0)
        TFormUtils::ShowForm<TAuditDataMethodsAllAudits>(-1);
    else
        TInstance<TAuditDataMethodsAllAudits>(contractorID).ShowModal();
}

void TAuditLifecycle::ChooseAudit(bool modal, qint64 contractorID)
{
    if (modal || contractorID >= 0)
        TInstance<TAuditDataMethodsUserAudits>(contractorID, true).ShowModal();
    else
        TFormUtils::ShowForm<TAuditDataMethodsUserAudits>(-1, false);
}

bool TAuditLifecycle::CompleteAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    TInstance<TAuditDataMethodsCompleteAudit> dialog(auditID);
    // Another's change at the same moment refuses the completion for now, as a member's save that is still writing
    // into the engagement does: the dialog comes back with what was chosen, to be tried again. The open engagement,
    // let go before each try, comes back as it was, so that a Cancel leaves it as before the completion was asked.
    for (;;) {
        if (dialog.ShowModal() != mrOk)
            return false;
        const std::optional<TWindowPlace> letGo = LetGoIfCurrent(auditID);
        if (!letGo)
            return false;
        const TWindowPlace place = *letGo;
        try {
            const WaitCursor waiting;
            Transaction transaction(VelDM->cnVel);
            transaction.execute(kCompleteAudit, dialog.Parameters());
            transaction.commit();
            return true;
        } catch (const DatabaseError& error) {
            guard([&] { ReloadIfCurrent(auditID, place); });
            if (error.kind() != DatabaseError::Kind::LockConflict)
                throw;
            showWarning(TServerMessages::GetTranslatedMessage(error));
        }
    }
}

bool TAuditLifecycle::UnCompleteAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    if (!confirm(tr("Unlock engagement?")))
        return false;

    return RunOnEngagement(auditID, [&](Transaction& transaction) {
        transaction.execute(kUnCompleteAudit, {{"AUDIT_ID", auditID}});
    });
}

bool TAuditLifecycle::CopyAudit(qint64 auditID)
{
    CheckMayChangeAudits();
    TInstance<TAuditDataMethodsCopyAudit> dialog(auditID);
    if (dialog.ShowModal() != mrOk || !CloseWindowIfCurrent(auditID))
        return false;

    UnloadIfCurrent(auditID);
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
    // The window's unsaved work is asked about while the user may still keep the window, and with it the engagement.
    if (dialog.ShowModal() != mrOk || !CloseWindowIfCurrent(auditID))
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
    RegisterModule<IAuditDataLifecycle, TAuditLifecycle>();
    RegisterEngagementPart<IAuditDataAuditees, TAuditDataAuditees>();
    // Offered on a client by the user's own levels, whether or not the database checks rights.
    const auto add = [](const char* caption, const char* icon, const char* code, TACLType needs,
                        std::function<void(qint64)> run) {
        auto& action = CRMContractorActions().Add(QCoreApplication::translate("TAuditLifecycle", caption), run);
        action.Icon = icon;
        action.Visible = [code, needs] {
            const TACLType level = VelServices->GetUser().GetACL(code);
            return needs == aclWrite ? level == aclWrite : level != aclNone;
        };
    };
    add(QT_TRANSLATE_NOOP("TAuditLifecycle", "Select engagement"), "select-engagement", "Audits", aclRead,
        [](qint64 client) { AuditApp->Audits().ContractorAudits(client); });
    add(QT_TRANSLATE_NOOP("TAuditLifecycle", "New engagement"), "new", "AuditEdit", aclWrite,
        [](qint64 client) { AuditApp->Audits().New(client); });
    add(QT_TRANSLATE_NOOP("TAuditLifecycle", "Engagements"), "engagement", "Audits", aclRead,
        [](qint64 client) { AuditApp->Audits().ShowContractorAudits(client); });
    TAuditCopyOptions::RegisterOption("ATTACHMENTS", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Attached files"));
}

} // namespace quenley
