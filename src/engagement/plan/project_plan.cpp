#include "engagement/plan/project_plan.h"

#include "core/database/vel_dm.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/work_management.h"
#include "engagement/plan/project_plan_form.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>

namespace quenley {
namespace {

const Sql kPlanCreated{"select PLAN_CREATED from VIEW_USER_AD_AUDIT_PLAN where AUDIT_ID = :AUDIT_ID"};
const Sql kLinkItem{"execute procedure LINK_PM_TASK_TO_AUDIT_ITEM(:TASK_ID, :ITEM_ID, :AUDIT_ID)"};
const Sql kLinkStep{"execute procedure LINK_PM_TASK_TO_AUDIT_STEP(:TASK_ID, :STEP_ID, :AUDIT_ID)"};
const Sql kAddToPlan{"execute procedure ADD_AD_AUDIT_SCHEDULE_TO_TASK(:TASK_ID, :AUDIT_ID, null, 9999)"};
const Sql kPlanItem{"execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM(:ITEM_ID, :AUDIT_ID, :TASK_ID)"};
const Sql kPlanStep{"execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_STEP(:STEP_ID, :AUDIT_ID, :TASK_ID, 2)"};
const Sql kPlanACL{"execute procedure UPDATE_AUDIT_PLAN_ACL(:AUDIT_ID, 1)"};
const Sql kTaskACL{"execute procedure UPDATE_AUDIT_SCHEDULE_TASK_ACL(:TASK_ID, :AUDIT_ID, 1)"};

} // namespace

TAuditDataProjectPlan::~TAuditDataProjectPlan()
{
    // The window refers to the engagement, which goes next.
    delete FEditForm.data();
}

TAuditDataProjectPlanDM& TAuditDataProjectPlan::DM()
{
    if (!FDM)
        FDM = std::make_unique<TAuditDataProjectPlanDM>(FMethod);
    if (!FDM->IsOpen())
        FDM->OpenDataSets();
    return *FDM;
}

bool TAuditDataProjectPlan::CheckProjectPlanExists()
{
    const Value created = VelDM->fdtVel.scalar(kPlanCreated, {{"AUDIT_ID", FMethod.AuditID()}});
    if (created.toInt() == 1)
        return true;
    if (!confirm(tr("Create the engagement plan?")))
        return false;
    return CreatePlan(false);
}

bool TAuditDataProjectPlan::CreatePlan(bool reset)
{
    return TInstance<TAuditDataProjectPlanCreatePlanForm>(FMethod, reset).ShowModal() == mrOk;
}

void TAuditDataProjectPlan::Edit()
{
    if (!CheckProjectPlanExists())
        return;
    if (!FEditForm)
        FEditForm = &TFormUtils::CreateForm<TAuditDataProjectPlanForm>(*this);
    static_cast<TTemplateWindow*>(FEditForm.data())->ShowIt();
}

void TAuditDataProjectPlan::NewTask(const std::vector<qint64>& itemIDs, const std::vector<qint64>& stepIDs,
                                    bool addToPlan)
{
    // The task editor is the practice's; it links the task and places it in the plan through this object. Without
    // it the new task is a row of the plan's tree, typed in place, which takes the papers and sections once stored.
    if (HasModule<ITasks>()) {
        AuditApp->Get<ITasks>().NewEngagementTask(*this, itemIDs, stepIDs, addToPlan);
        return;
    }
    Edit();
    if (auto* window = dynamic_cast<TAuditDataProjectPlanForm*>(FEditForm.data()))
        window->AppendTask(itemIDs, stepIDs);
}

bool TAuditDataProjectPlan::EditTask(qint64 taskID)
{
    return HasModule<ITasks>() && AuditApp->Get<ITasks>().EditEngagementTask(*this, taskID);
}

void TAuditDataProjectPlan::ShowTaskDetails(qint64 taskID)
{
    if (HasModule<ITasks>())
        AuditApp->Get<ITasks>().TaskDetails(taskID);
}

void TAuditDataProjectPlan::AddLinkToTask(qint64 taskID, const std::vector<qint64>& itemIDs,
                                          const std::vector<qint64>& stepIDs)
{
    if (itemIDs.empty() && stepIDs.empty())
        return;
    Transaction write(VelDM->cnVel);
    write.start();
    for (const qint64 item : itemIDs)
        write.execute(kLinkItem, {{"TASK_ID", taskID}, {"ITEM_ID", item}, {"AUDIT_ID", FMethod.AuditID()}});
    for (const qint64 step : stepIDs)
        write.execute(kLinkStep, {{"TASK_ID", taskID}, {"STEP_ID", step}, {"AUDIT_ID", FMethod.AuditID()}});
    write.commit();
}

void TAuditDataProjectPlan::LinkPlanTask(qint64 taskID, const std::vector<qint64>& itemIDs,
                                         const std::vector<qint64>& stepIDs)
{
    if (itemIDs.empty() && stepIDs.empty())
        return;
    Transaction write(VelDM->cnVel);
    write.start();
    const Params task{{"TASK_ID", taskID}, {"AUDIT_ID", FMethod.AuditID()}};
    for (const qint64 item : itemIDs)
        write.execute(kPlanItem, Params(task).set("ITEM_ID", item));
    for (const qint64 step : stepIDs)
        write.execute(kPlanStep, Params(task).set("STEP_ID", step));
    write.commit();
}

void TAuditDataProjectPlan::AddTaskToPlan(qint64 taskID, const std::vector<qint64>& itemIDs,
                                          const std::vector<qint64>& stepIDs)
{
    Transaction write(VelDM->cnVel);
    write.start();
    const Params task{{"TASK_ID", taskID}, {"AUDIT_ID", FMethod.AuditID()}};
    write.execute(kAddToPlan, task);
    for (const qint64 item : itemIDs)
        write.execute(kPlanItem, Params(task).set("ITEM_ID", item));
    for (const qint64 step : stepIDs)
        write.execute(kPlanStep, Params(task).set("STEP_ID", step));
    write.commit();
}

bool TAuditDataProjectPlan::MayUpdatePermissions() const
{
    return FMethod.IsTeamLeader() || FMethod.IsManager() || FMethod.IsPartner() || FMethod.IsSmallTeam();
}

void TAuditDataProjectPlan::UpdatePlanACLs()
{
    Transaction write(VelDM->cnVel);
    write.start();
    write.execute(kPlanACL, {{"AUDIT_ID", FMethod.AuditID()}});
    write.commit();
}

void TAuditDataProjectPlan::UpdateTaskACL(const std::vector<qint64>& taskIDs)
{
    Transaction write(VelDM->cnVel);
    write.start();
    for (const qint64 task : taskIDs)
        write.execute(kTaskACL, {{"TASK_ID", task}, {"AUDIT_ID", FMethod.AuditID()}});
    write.commit();
}

std::unique_ptr<TReportTemplate> TAuditDataProjectPlan::GetReportTemplate()
{
    TAuditDataProjectPlanDM& dm = DM();
    auto report = std::make_unique<TAuditDataReportTemplate>("Audit", "ProjectPlan");
    if (HasEngagementPart<IAuditDataCommonDatasets>())
        FMethod.Part<IAuditDataCommonDatasets>().AddDatasetsToReport(report->DatasetList);
    dm.AddDatasetsToReport(report->DatasetList);
    return report;
}

// The engagement file's viewer links the page under this one name.
void TAuditDataProjectPlan::SaveToAuditArchive(IAuditDataArchiveSettings& settings)
{
    const QString folder = settings.DestFolder() + "items/audit/";
    QDir().mkpath(folder);
    if (GetReportTemplate()->SaveDefaultReport(folder + "ProjectPlan.pdf"))
        settings.AddFile("Audit", "Audit", tr("Project plan"), "Audit", "audit/ProjectPlan.pdf", "pdf", {});
}

void TAuditDataProjectPlan::Unload()
{
    delete FEditForm.data();
    FDM.reset();
}

void RegisterProjectPlan()
{
    RegisterEngagementPart<IAuditDataProjectPlan, TAuditDataProjectPlan>();
    TAuditCopyOptions::RegisterOption("PMTASKS", "TAuditCopyOptions",
                                      QT_TRANSLATE_NOOP("TAuditCopyOptions", "Plan: Tasks"));
    ScriptObjects().RegisterObject(
        "Audit.PM.ProjectPlan",
        {.Proc = [](IScriptObject* invoker, const QVariant&) -> TScriptObjectPtr {
             auto* engagement = dynamic_cast<IAuditDataMethod*>(invoker);
             if (!engagement)
                 return nullptr;
             return Borrowed(&static_cast<TAuditDataProjectPlan&>(engagement->Part<IAuditDataProjectPlan>()));
         },
         .TemplateType = "Audit.ProjectPlan",
         .Caption = QCoreApplication::translate("TAuditDataProjectPlan", "Project plan"),
         .Group = "Audit"});
}

} // namespace quenley
