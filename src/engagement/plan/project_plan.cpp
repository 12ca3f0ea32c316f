#include "engagement/plan/project_plan.h"

#include "core/database/db_connection.h"
#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/audit_copy_options.h"
#include "core/modules/common_datasets.h"
#include "core/modules/engagement.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "engagement/plan/project_plan_form.h"
#include "engagement/reports/audit_report_template.h"
#include "platform/data/table_file.h"
#include "platform/widgets/messages.h"
#include "ui/templates/base/form_utils.h"

#include <QDir>
#include <QFile>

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

// The plan's full raw-file sections, in the order in which they are applied: what each needs comes before it. The
// tasks' own links travel with the file, and their owners read them.
const Sql kRawPlan{"select AUDIT_ID, coalesce(PLAN_CREATED, 0) as PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY "
                   "from VIEW_USER_AD_AUDIT_PLAN_S where AUDIT_ID = :AUDIT_ID"};
const Sql kApplyPlan{"insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY) "
                     "values (:AUDIT_ID, :PLAN_CREATED, :PLAN_CREATED_ON, :PLAN_CREATED_BY)"};
#define QUENLEY_RAW_TASK_COLUMNS                                                                                       \
    "TASK_ID, AUDIT_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY, "    \
    "TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID, TASK_PRIORITY, "         \
    "TASK_VISIBILITY"
// A task comes after its parent, which may have been made after it: parents first, level by level. A colleague's
// private task comes with its place and without what it says, as the view withholds it.
const Sql kRawTasks{
    "with recursive TREE (TASK_ID, DEPTH) as (select TASK_ID, 0 from VIEW_USER_AUDIT_PM_TASKS_S "
    "where AUDIT_ID = :AUDIT_ID and PARENT_TASK_ID is null union all select T.TASK_ID, TREE.DEPTH + 1 "
    "from VIEW_USER_AUDIT_PM_TASKS_S T join TREE on T.PARENT_TASK_ID = TREE.TASK_ID where T.AUDIT_ID = :AUDIT_ID) "
    "select T.TASK_ID, T.AUDIT_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, "
    "T.ACTUAL_FINISH, T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, "
    "T.PARENT_TASK_ID, T.CONTRACTOR_ID, T.TASK_PRIORITY, T.TASK_VISIBILITY from VIEW_USER_AUDIT_PM_TASKS_S T "
    "left join TREE on TREE.TASK_ID = T.TASK_ID where T.AUDIT_ID = :AUDIT_ID order by TREE.DEPTH nulls last, T.TASK_ID"};
// A file written before the tasks carried whether each is private has no such column; its tasks come as they did.
const Sql kApplyTask{"insert into VIEW_USER_AUDIT_PM_TASKS_S (" QUENLEY_RAW_TASK_COLUMNS
                     ") values (:TASK_ID, :AUDIT_ID, :ASSIGNEE_ID, :CREATOR_ID, :START_DATE, :DUE_DATE, :ACTUAL_START, "
                     ":ACTUAL_FINISH, :COMPLETED_BY, :TASK_TITLE, :TASK_DESCRIPTION, :TASK_DURATION, :TASK_STATUS, "
                     ":PARENT_TASK_ID, :CONTRACTOR_ID, :TASK_PRIORITY, &visibility)",
                     {{{"visibility", ":TASK_VISIBILITY"}}, {{"visibility", "null"}}}};
#undef QUENLEY_RAW_TASK_COLUMNS
const Sql kRawPlanTasks{
    "select TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO from VIEW_USER_AD_AUDIT_SCH_TASK_S where AUDIT_ID = :AUDIT_ID"};
const Sql kApplyPlanTask{"insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) "
                         "values (:TASK_ID, :AUDIT_ID, :REVIEWER_ID, :TASK_NO)"};
const Sql kRawTemplate{
    "select TASK_ID, AUDIT_ID, PM_TASK_ID from VIEW_USER_AS_AUDIT_SCH_TASK_S where AUDIT_ID = :AUDIT_ID"};
const Sql kApplyTemplate{"insert into VIEW_USER_AS_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, PM_TASK_ID) "
                         "values (:TASK_ID, :AUDIT_ID, :PM_TASK_ID)"};
const Sql kRawSections{"select STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN from VIEW_USER_AD_AUDIT_SCH_TST_S "
                       "where AUDIT_ID = :AUDIT_ID"};
const Sql kApplySection{"insert into VIEW_USER_AD_AUDIT_SCH_TST_S (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                        "values (:STEP_ID, :AUDIT_ID, :TASK_ID, :IMPACT_ON_CHILDREN)"};
const Sql kRawItems{"select ITEM_ID, AUDIT_ID, TASK_ID from VIEW_USER_AD_AUDIT_SCH_TIT_S where AUDIT_ID = :AUDIT_ID"};
const Sql kApplyItem{"insert into VIEW_USER_AD_AUDIT_SCH_TIT_S (ITEM_ID, AUDIT_ID, TASK_ID) "
                     "values (:ITEM_ID, :AUDIT_ID, :TASK_ID)"};
const Sql kRawOwnSections{
    "select TASK_ID, STEP_ID, AUDIT_ID from VIEW_USER_PM_TASK_LNK_AUDIT_ST where AUDIT_ID = :AUDIT_ID"};
const Sql kRawOwnItems{
    "select TASK_ID, ITEM_ID, AUDIT_ID from VIEW_USER_PM_TASK_LINK_AUDIT_SI where AUDIT_ID = :AUDIT_ID"};

const TRawSection kRawSectionsApplied[] = {{"", kRawPlan, kApplyPlan},
                                           {"-t", kRawTasks, kApplyTask},
                                           {"-adt", kRawPlanTasks, kApplyPlanTask},
                                           {"-ast", kRawTemplate, kApplyTemplate},
                                           {"-adts", kRawSections, kApplySection},
                                           {"-adtsi", kRawItems, kApplyItem}};

/// Whether the tasks' section says which of them are private.
bool HasVisibility(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const TableFileReader reader(file);
    return std::ranges::any_of(reader.columns(), [](const ColumnInfo& column) {
        return column.name.compare(QLatin1String("TASK_VISIBILITY"), Qt::CaseInsensitive) == 0;
    });
}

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
    // The view lists only the engagements whose plan the user may read: a member denied the root section reads no
    // row, whether the plan is there or not, and may not make one either.
    if (created.isNull()) {
        showWarning(tr("You may not see this engagement's plan: it is shown to the members with at least read "
                       "access to the engagement's root section."));
        return false;
    }
    if (created.toInt() == 1)
        return true;
    // Only who may make the plan is asked to: the server refuses it on a completed engagement, and to every member but
    // the team leader and the manager of a team that is not small, whose "Create" would fail after the choices.
    FMethod.CheckEditCompleted();
    if (!MayCreatePlan()) {
        showInformation(tr("The engagement has no plan yet: its team leader or its manager creates it."));
        return false;
    }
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
    if (!TFormUtils::Kept(FEditForm))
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
    return MayCreatePlan() || FMethod.IsPartner();
}

bool TAuditDataProjectPlan::MayCreatePlan() const
{
    return AdministersPlans() || FMethod.IsTeamLeader() || FMethod.IsManager() || FMethod.IsSmallTeam();
}

bool AdministersPlans()
{
    return VelServices->GetUser().IsDBOwner() && !VelServices->GetDBConnection().IsOffline();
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
    return ReportTemplate(DM());
}

std::unique_ptr<TReportTemplate> TAuditDataProjectPlan::ReportTemplate(TAuditDataProjectPlanDM& dm)
{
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
    // Read by a data module of the run's own: the plan's module keeps what it read when the plan was first shown or
    // printed, with whatever its window holds that is not saved yet.
    TAuditDataProjectPlanDM stored(FMethod);
    stored.OpenDataSets();
    if (ReportTemplate(stored)->SaveDefaultReport(folder + "ProjectPlan.pdf"))
        settings.AddFile("Audit", "Audit", tr("Project plan"), "Audit", "audit/ProjectPlan.pdf", "pdf", {});
}

void TAuditDataProjectPlan::ExportToRawFile(Transaction& read, const QString& base)
{
    WriteRawSections(kRawSectionsApplied, read, base, FMethod.AuditID());
    WriteRawSection(read, kRawOwnSections, {{"AUDIT_ID", FMethod.AuditID()}}, base + "-ls");
    WriteRawSection(read, kRawOwnItems, {{"AUDIT_ID", FMethod.AuditID()}}, base + "-lsi");
}

void TAuditDataProjectPlan::ImportFromRawFile(Transaction& write, const QString& base)
{
    // Only the plan's own row may be absent, for an engagement whose plan was never made; without any other section the
    // transfer is not whole, and nothing of it is applied.
    for (const TRawSection& section : kRawSectionsApplied)
        if (*section.Suffix != 0 && !QFile::exists(base + section.Suffix))
            throw Error(tr("%1 cannot be read: the file is missing.").arg(base + section.Suffix));
    for (const TRawSection& section : kRawSectionsApplied)
        ApplyRawSection(write,
                        &section.Apply != &kApplyTask
                            ? SqlText(section.Apply)
                            : kApplyTask.variant(HasVisibility(base + section.Suffix) ? 0 : 1),
                        base + section.Suffix);
}

void TAuditDataProjectPlan::Unload()
{
    delete FEditForm.data();
    FDM.reset();
}

void RegisterProjectPlan()
{
    RegisterEngagementPart<IAuditDataProjectPlan, TAuditDataProjectPlan>();
    RegisterRawFileFamily(RawFileFamilyOfPart<IAuditDataProjectPlan>("ProjectPlan", TOfflineDataStep::odsEngagementData,
                                                                     rfoEngagementData + 3, rroProjectPlan));
    // The plan's view refuses a change of a task to whoever neither made it nor does it, as the practice's own tasks
    // do.
    FIBExceptionsList().RegisterException(
        "PlanTaskDueBeforeStart",
        QCoreApplication::translate(
            "TAuditDataProjectPlan",
            "A task of the plan's template is due before it starts on the engagement's dates."));
    FIBExceptionsList().RegisterException(
        "PMTasksCannonChangeAnotherPersonTask",
        QCoreApplication::translate("TAuditDataProjectPlan", "You cannot change another user's task"));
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
