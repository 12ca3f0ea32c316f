#include "practice/work/tasks/tasks.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/contractor_actions.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/data/field.h"
#include "platform/system/error.h"
#include "practice/work/tasks/engagement_task_editor.h"
#include "practice/work/tasks/task_address_book.h"
#include "practice/work/tasks/task_edit_form.h"
#include "practice/work/tasks/task_objectives_form.h"
#include "practice/work/tasks/task_properties.h"
#include "practice/work/tasks/tasks_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

const TTaskViewNames kViews[] = {
    {"PMTasksAll", "VIEW_USER_TASKS_A", "VIEW_USER_TASKS_ENGAGEMENT_ALL"},
    {"PMTasksDepartment", "VIEW_USER_TASKS_D", "VIEW_USER_TASKS_ENGAGEMENT_D"},
    {"PMTasksOffice", "VIEW_USER_TASKS_O", "VIEW_USER_TASKS_ENGAGEMENT_O"},
    {"PMTasksOfficeDepart", "VIEW_USER_TASKS_OD", "VIEW_USER_TASKS_ENGAGEMENT_OD"},
};
const TTaskViewNames kOwnViews{"PMTasks", "VIEW_USER_TASKS", "VIEW_USER_TASKS_ENGAGEMENT"};
constexpr const char* kPublicView = "VIEW_USER_TASKS_P";

const std::vector<Macros> kUserViews{{{"USERTASKS", "VIEW_USER_TASKS"}},   {{"USERTASKS", "VIEW_USER_TASKS_P"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_A"}}, {{"USERTASKS", "VIEW_USER_TASKS_D"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_O"}}, {{"USERTASKS", "VIEW_USER_TASKS_OD"}}};

const Sql kTaskInView{"select first 1 TASK_ID from &USERTASKS where TASK_ID = :TASK_ID", kUserViews};
const Sql kUpdateStatus{"update &USERTASKS set TASK_STATUS = :TASK_STATUS where TASK_ID = :TASK_ID returning TASK_ID",
                        kUserViews};
const Sql kAssign{"update &USERTASKS set ASSIGNEE_ID = :EMPLOYEE_ID where TASK_ID = :TASK_ID returning TASK_ID",
                  kUserViews};
const Sql kDeleteTask{"execute procedure DELETE_PM_TASKS :TASK_ID"};
const Sql kActivityType{"select ACTIVITY_TYPE from VIEW_PM_TASK_ACTIVITY where ACTIVITY_ID = :ACTIVITY_ID"};
const Sql kMayChangeStatus{"select MAY_CHANGE_STATUS, STATUS_REFUSAL from PM_TASK_MAY_CHANGE(:TASK_ID)"};

Macros ViewMacro(const QString& view)
{
    for (const Macros& variant : kUserViews)
        if (view == variant.front().second)
            return variant;
    throw Error(QString("No task view %1").arg(view));
}

void PreventOffline()
{
    VelServices->GetDBConnection().PreventOfflineFunctionality();
}

QString CannotChange()
{
    return QCoreApplication::translate("TTasks", "You cannot change another user's task");
}

/// The views in which the user may change a task: his rights view to write, then that of the public tasks, which
/// "PMTasks" at write grants. One who writes only a wider view is not asked of the public one, which he may not even
/// read: a task gone from his view would be told him in the server's words instead of the program's.
std::vector<QString> ViewsToChangeIn()
{
    std::vector<QString> views{TaskViewsToWrite().Tasks};
    if (VelServices->GetUser().GetACL(kOwnViews.Permission) == aclWrite)
        views.push_back(kPublicView);
    return views;
}

/// Runs a change of one task through the user's rights view, then through that of the public tasks when the first did
/// not show it. A task that neither shows is refused, so that a change that did nothing is not taken for done.
void ChangeTask(Transaction& write, const Sql& statement, qint64 taskID, const Params& values)
{
    Params params = values;
    params.set("TASK_ID", taskID);
    // An update that meets no row still returns one, of nulls.
    for (const QString& view : ViewsToChangeIn())
        if (const std::optional<Record> changed = write.row(statement.with(ViewMacro(view)), params);
            changed && !(*changed)["TASK_ID"].isNull())
            return;
    throw Error(CannotChange());
}

class TTasks : public ITasks
{
    Q_DECLARE_TR_FUNCTIONS(TTasks)

public:
    std::optional<qint64> NewTask() override
    {
        PreventOffline();
        return TTasksEditForm::NewTask(ttTask);
    }
    std::optional<qint64> NewIssue() override
    {
        PreventOffline();
        return TTasksEditForm::NewTask(ttIssue);
    }
    std::optional<qint64> NewTaskForContractor(qint64 contractorID) override
    {
        return TTasksEditForm::NewTaskForContractor(contractorID, ttTask);
    }
    std::optional<qint64> NewIssueForContractor(qint64 contractorID) override
    {
        return TTasksEditForm::NewTaskForContractor(contractorID, ttIssue);
    }
    /// A task of an engagement's plan that the user sees in a view he writes still takes changes only from its own
    /// people, while the engagement is open and they are on its team, as the plan has it: the editor is not opened on
    /// one whose every save the server would refuse, and the user is told why in the server's words.
    bool EditTask(qint64 taskID) override
    {
        CheckCanEditTask(taskID);
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        const std::optional<Record> answer = read.row(kMayChangeStatus, {{"TASK_ID", taskID}});
        if (!answer || (*answer)["MAY_CHANGE_STATUS"].toInt() != 1)
            throw Error(answer && !(*answer)["STATUS_REFUSAL"].isNull()
                            ? FIBExceptionsList().GetException((*answer)["STATUS_REFUSAL"].toString())
                            : CannotChange());
        return TTasksEditForm::EditTask(taskID);
    }

    bool DeleteTask(qint64 taskID) override { return DeleteTasks({taskID}); }
    bool DeleteTasks(const std::vector<qint64>& taskIDs) override
    {
        PreventOffline();
        Transaction write(VelDM->cnVel);
        write.start();
        for (const qint64 id : taskIDs)
            write.execute(kDeleteTask, {{"TASK_ID", id}});
        write.commit();
        return true;
    }

    QString UserTasksView() override { return TaskViewsOfUser().Tasks; }
    QString UserTasksViewToWrite() override { return TaskViewsToWrite().Tasks; }
    QString PublicTasksView() override { return kPublicView; }
    QString EngagementTasksView() override { return TaskViewsOfUser().EngagementTasks; }

    void CheckCanEditTask(qint64 taskID) override
    {
        PreventOffline();
        TaskViewToChange(taskID);
    }

    bool MayWriteTasks() override { return MayChangeTasks(); }

    void UpdateTaskStatus(qint64 taskID, TTaskStatus status) override
    {
        PreventOffline();
        Transaction write(VelDM->cnVel);
        ChangeTask(write, kUpdateStatus, taskID, {{"TASK_STATUS", int(status)}});
        write.commit();
    }

    void AssignTaskTo(qint64 taskID, qint64 employeeID) override
    {
        PreventOffline();
        Transaction write(VelDM->cnVel);
        ChangeTask(write, kAssign, taskID, {{"EMPLOYEE_ID", employeeID}});
        write.commit();
    }

    void EditTasks() override { TFormUtils::ShowForm<TAuditTasksForm>(); }
    void EditTaskActivityObjectives() override { TFormUtils::ShowForm<TPMTasksObjectivesEdit>(); }

    /// Offered only to one whose permissions show him tasks: the window reads the task through their view.
    bool HasTaskDetails() const override
    {
        return HasModule<ITaskDetails>() && VelServices->GetUser().GetACL(TaskViewsOfUser().Permission) != aclNone;
    }
    void TaskDetails(qint64 taskID) override
    {
        if (HasModule<ITaskDetails>())
            AuditApp->Get<ITaskDetails>().ShowTaskDetails(taskID);
    }

    std::optional<qint64> NewActivity(qint64 taskID) override
    {
        if (!HasModule<ITaskActivities>())
            return std::nullopt;
        return AuditApp->Get<ITaskActivities>().NewActivity(taskID);
    }
    bool EditActivity(qint64 activityID) override
    {
        return HasModule<ITaskActivities>() && AuditApp->Get<ITaskActivities>().EditActivity(activityID);
    }
    void ActivityDetails(qint64 activityID) override
    {
        if (HasModule<ITaskActivities>())
            AuditApp->Get<ITaskActivities>().ActivityDetails(activityID);
    }
    QString GetActivityType(qint64 activityID) override
    {
        PreventOffline();
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        return read.scalar(kActivityType, {{"ACTIVITY_ID", activityID}}).toString();
    }

    bool SelectEmailFromAddressBook(qint64 taskID, QString& email, QString& name) override
    {
        const std::optional<TTaskContact> contact = SelectTaskContact(taskID);
        if (!contact)
            return false;
        email = contact->Email;
        name = contact->Name;
        return true;
    }
    bool SelectPhoneFromAddressBook(qint64 taskID, QString& phone, QString& name) override
    {
        const std::optional<TTaskContact> contact = SelectTaskContact(taskID);
        if (!contact)
            return false;
        phone = contact->PhoneText();
        name = contact->Name;
        return true;
    }

    qint64 NewEngagementTask(IAuditDataProjectPlan& plan, const std::vector<qint64>& itemIDs,
                             const std::vector<qint64>& stepIDs, bool addToPlan) override
    {
        return TAuditTasksEditForm::NewPlanTask(plan, itemIDs, stepIDs, addToPlan).value_or(-1);
    }
    bool EditEngagementTask(IAuditDataProjectPlan& plan, qint64 taskID) override
    {
        CheckCanEditTask(taskID);
        return TAuditTasksEditForm::EditPlanTask(plan, taskID);
    }
};

} // namespace

const TTaskViewNames& TaskViewsOfUser()
{
    const IVelACLUser& user = VelServices->GetUser();
    for (const TTaskViewNames& views : kViews)
        if (user.GetACL(views.Permission) != aclNone)
            return views;
    return kOwnViews;
}

const TTaskViewNames& TaskViewsToWrite()
{
    const IVelACLUser& user = VelServices->GetUser();
    for (const TTaskViewNames& views : kViews)
        if (user.GetACL(views.Permission) == aclWrite)
            return views;
    return kOwnViews;
}

bool MayChangeTasks()
{
    return VelServices->GetUser().GetACL(TaskViewsToWrite().Permission) == aclWrite;
}

bool MayDeleteTasks()
{
    return VelServices->GetUser().GetACL(kOwnViews.Permission) == aclWrite;
}

bool MayWriteTaskActivities()
{
    return MayDeleteTasks();
}

bool MayOfferTaskEdit(const Value& planAudit, const Value& creator, const Value& assignee)
{
    if (planAudit.isNull())
        return true;
    const IVelACLUser& user = VelServices->GetUser();
    const qint64 me = user.GetID();
    const auto is = [me](const Value& employee) { return me > 0 && !employee.isNull() && employee.toInt64() == me; };
    return (user.IsDBOwner() && !VelServices->GetDBConnection().IsOffline()) || is(creator) || is(assignee);
}

QString TaskViewToChange(qint64 taskID)
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    for (const QString& view : ViewsToChangeIn())
        if (!read.scalar(kTaskInView.with(ViewMacro(view)), {{"TASK_ID", taskID}}).isNull())
            return view;
    throw Error(CannotChange());
}

void RegisterTasks()
{
    RegisterModule<ITasks, TTasks>();
    RegisterTasksProperties();
    FIBExceptionsList().RegisterException("PMTasksCannonChangeAnotherPersonTask", CannotChange());
    FIBExceptionsList().RegisterException(
        "PMTaskDueBeforeStart", QCoreApplication::translate("TTasks", "The due date cannot be before the start date."));
    auto& action = CRMContractorActions().Add(TTasks::tr("New task"), [](qint64 contractorID) {
        AuditApp->Get<ITasks>().NewTaskForContractor(contractorID);
    });
    action.Icon = "task";
    // The server takes a new task only from who may change tasks.
    action.Visible = MayChangeTasks;
}

} // namespace quenley
