#include "risk/controls/control_actions.h"

#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "engagement/reports/audit_report_template.h"
#include "risk/controls/control_action_edit.h"
#include "risk/controls/control_actions_dm.h"
#include "risk/controls/control_actions_form.h"
#include "risk/controls/control_assessment.h"
#include "risk/controls/item_control_actions.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

const Sql kDelete{"execute procedure DELETE_AUDIT_CONTROL_ACTION(:ACTION_ID)"};

} // namespace

TAuditDataControlActions::TAuditDataControlActions(IAuditDataMethod& engagement) : FMethod(engagement) {}

TAuditDataControlActions::~TAuditDataControlActions()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
    FDM.reset();
}

void TAuditDataControlActions::Edit()
{
    if (!FEditForm)
        FEditForm = &TFormUtils::CreateForm<TAuditDataControlActionsForm>(
            FMethod, static_cast<IAuditDataControlActions&>(*this));
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

void TAuditDataControlActions::Unload()
{
    delete FEditForm.data();
    FDM.reset();
}

std::unique_ptr<TReportTemplate> TAuditDataControlActions::GetReportTemplate()
{
    FDM = std::make_unique<TAuditDataControlActionsDM>(FMethod, 0, false);
    return FDM->GetReportTemplate();
}

Value TAuditDataControlActions::NewCA()
{
    FMethod.CheckEditCompleted();
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, -1, false);
    return form.ShowModal() == mrOk ? Value(form.ActionID()) : Value();
}

Value TAuditDataControlActions::NewCAInItem(qint64 itemID)
{
    FMethod.CheckEditCompleted();
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, -1, false, itemID);
    return form.ShowModal() == mrOk ? Value(form.ActionID()) : Value();
}

bool TAuditDataControlActions::EditCA(qint64 actionID)
{
    FMethod.CheckEditCompleted();
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, actionID, false);
    return form.ShowModal() == mrOk;
}

void TAuditDataControlActions::CADetails(qint64 actionID)
{
    TInstance<TAuditDataRiskControlActionsEditForm> form(FMethod, actionID, true);
    form.ShowModal();
}

void TAuditDataControlActions::DeleteCAs(const std::vector<qint64>& actionIDs)
{
    FMethod.CheckEditCompleted();
    // All or none: a refusal of one keeps every one.
    Transaction transaction(VelDM->cnVel);
    transaction.start();
    SaveScope save(transaction);
    for (const qint64 id : actionIDs)
        transaction.execute(kDelete, {{"ACTION_ID", id}});
}

void TAuditDataControlActions::Print(qint64 stepID)
{
    TAuditDataControlActionsDM dm(FMethod, stepID, false);
    dm.GetReportTemplate()->ShowReports();
}

// The engagement file's viewer lists it as "Control activities".
void TAuditDataControlActions::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    TAuditDataControlActionsDM dm(FMethod, 0, false);
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    if (dm.GetReportTemplate()->SaveDefaultReport(folder + "ControlActivities.pdf"))
        settings.AddFile("Audit", "Audit", tr("Control activities"), tr("Control activities"),
                         "audit/ControlActivities.pdf", "pdf", {});
    dm.CloseDatasets();
}

void RegisterControlActions()
{
    TAuditCopyOptions::RegisterOption("RACA", "TAuditDataControlActions",
                                      QT_TRANSLATE_NOOP("TAuditDataControlActions", "Risks: Control activities"));
    RegisterEngagementPart<IAuditDataControlActions, TAuditDataControlActions>();
    RegisterEngagementPart<IAuditDataControlActionsAssessment, TAuditDataControlActionsAssessment>();
    RegisterItemControlActions();
    ScriptObjects().RegisterObject(
        "Audit.Risks.ControlActions",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
             return engagement ? Borrowed(&static_cast<TAuditDataControlActions&>(
                                     engagement->Part<IAuditDataControlActions>()))
                               : nullptr;
         },
         .TemplateType = "Audit.ControlActions",
         .Caption = QCoreApplication::translate("TAuditDataControlActions", "Control activities"),
         .Group = "Risks"});
    ScriptObjects().RegisterObject(
        "Audit.Risks.ControlActionsAssessment",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
             return engagement ? Borrowed(&static_cast<TAuditDataControlActionsAssessment&>(
                                     engagement->Part<IAuditDataControlActionsAssessment>()))
                               : nullptr;
         },
         .TemplateType = "Audit.ControlActionsAssessment",
         .Caption = QCoreApplication::translate("TAuditDataControlActions", "Assessment of CA"),
         .Group = "Risks"});
    FIBExceptionsList().RegisterException(
        "ControlActionNotFound",
        QCoreApplication::translate("TAuditDataControlActions", "The control activity no longer exists."));
}

} // namespace quenley
