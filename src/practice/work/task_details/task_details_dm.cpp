/*
 * Reads one task and what surrounds it for the details window, inside a read-only transaction that
 * OpenDatasets starts. The task's row comes first, because its keys select the people, the client
 * and the attachment folder; activities and links follow by the task's own key. Two permissions
 * shape the result: "PMTasks" decides whether public tasks, activities, links and files are read,
 * and "Contractors" whether the client is. The one write, obtaining a folder for attachments, runs
 * in a separate transaction, after which the task is read again.
 */
#include "practice/work/task_details/task_details_dm.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// The task as the user's views by permission show it, or as a public one: who may see it, may look at it. The view of
// the public tasks is granted with "PMTasks", so that one who holds only a wider permission reads his view alone.
#define TASK_COLUMNS                                                                                                   \
    "TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY, TASK_TITLE, "  \
    "TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID, TASK_PRIORITY, WORKFLOW_NAME, "      \
    "FOLDER_ID, THREAD_ID, OFFICE_NAME, DEPARTMENT_NAME, SUBCONTRACTOR_NAME"
// &USERTASKS is a macro that TaskStatement replaces with a view name before the statement runs;
// :TASK_ID is an ordinary parameter.
#define TASK_IN_VIEW "select " TASK_COLUMNS " from &USERTASKS where TASK_ID = :TASK_ID"

// The view names that USERTASKS can stand for in the two statements below.
const std::vector<Macros> kTaskViews{{{"USERTASKS", "VIEW_USER_TASKS"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_A"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_D"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_O"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_OD"}}};
// A task may appear both in the user's view and among the public ones. "union" without "all" folds
// equal rows into one, so such a task is not read twice.
const Sql kTaskOrPublic{TASK_IN_VIEW " union select " TASK_COLUMNS " from VIEW_USER_TASKS_P where TASK_ID = :TASK_ID",
                        kTaskViews};
const Sql kTask{TASK_IN_VIEW, kTaskViews};

#undef TASK_IN_VIEW
#undef TASK_COLUMNS

// One row per person, however many roles he has in the task. With creator 7, assignee 7 and nobody
// in COMPLETED_BY, only employee 7 is read and both of his names are looked up from that row; the
// null matches no one.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_NAME, IS_EMPLOYED, "
                     "EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER from VIEW_EMPLOYEE_WITH_POSITION "
                     "where EMPLOYEE_ID in (:CREATOR_ID, :ASSIGNEE_ID, :COMPLETED_BY)"};
const Sql kContractor{
    "select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, CONTRACTOR_TEL, "
    "CONTRACTOR_EMAIL, CONTRACTOR_WEB, OFFICE_NAME, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_SHORTNAME, CONTRACTOR_STATUS, "
    "REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY, REG_ADDRESS_CITY_NAME, "
    "REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, DEPARTMENT_NAME, ACCOUNT_MANAGER_NAME "
    "from VIEW_CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID"};
// One of the people around the task, for a message about it.
const Sql kPerson{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_NAME, IS_EMPLOYED, "
                  "EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER from VIEW_EMPLOYEE_WITH_POSITION where EMPLOYEE_ID = :ID"};
const Sql kLinks{"select TASK_ID, OBJECT_ID, OBJECT_EXT_ID, OBJECT_TYPE, OBJECT_CODE, OBJECT_NAME "
                 "from VIEW_PM_TASK_LINKS_NAMES where TASK_ID = :TASK_ID order by OBJECT_TYPE, OBJECT_CODE"};
const Sql kActivities{"select ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, EMPLOYEE_NAME, ACTIVITY_DATE, "
                      "ACTIVITY_CREATED, ACTIVITY_NOTE, ACTIVITY_STAGE, ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, "
                      "NEXT_ACTIVITY_ID from VIEW_PM_TASK_ACTIVITY where TASK_ID = :TASK_ID order by ACTIVITY_ID desc"};
const Sql kFolderOfTask{"select AFOLDER_ID from PM_TASK_GET_FOLDER_ID(:TASK_ID)"};
const Sql kMayChange{"select MAY_CHANGE_STATUS, MAY_TAKE_OVER from PM_TASK_MAY_CHANGE(:TASK_ID)"};

// Without the tasks module the plain VIEW_USER_TASKS is used.
QByteArray UserTasksView()
{
    return HasModule<ITasks>() ? AuditApp->Get<ITasks>().UserTasksView().toLatin1() : QByteArray("VIEW_USER_TASKS");
}

/// The task's row through the user's view, and among the public tasks when he may read those.
SqlText TaskStatement()
{
    // The bytes are kept in a local variable because constData() points into them and must stay
    // valid until the statement has been built.
    const QByteArray view = UserTasksView();
    return (TTasksDetailsDM::ReadsTaskRecords() ? kTaskOrPublic : kTask).with({{"USERTASKS", view.constData()}});
}

/// The kinds of objects that a task is linked to, by their stored codes.
std::vector<Choice> LinkObjectTypes()
{
    const TCaptionTable types = TCaptions::Of(TTaskLinkObjectType{});
    std::vector<Choice> choices;
    // The codes run without gaps from First, one for each caption: with First = 1 and three
    // captions the loop takes types 1, 2 and 3. The stored value is the code, while the caption is
    // only shown.
    for (int type = types.First; type < types.First + types.Captions.size(); ++type)
        choices.push_back({Value(types.Code(type)), types.Caption(type)});
    return choices;
}

std::vector<Choice> ActivityKinds()
{
    // Without the activities module the list of choices is empty.
    return HasModule<ITaskActivities>() ? AuditApp->Get<ITaskActivities>().ActivityKinds() : std::vector<Choice>{};
}

} // namespace

// The task's statement is chosen here, from the user's permission and view at this moment, and
// later reads of this object keep it. The three names of people are not columns of the select:
// they are looked up in Employees by the keys in the task's row, which is why the order of reading
// in ReadTask matters.
TTasksDetailsDM::TTasksDetailsDM(qint64 taskID) : TTemplateDBDataModule(Transaction::ReadOnly), FTaskID(taskID)
{
    Task.define(
        {.select = TaskStatement(), .key = {"TASK_ID"}},
        {Field{"TASK_ID", tr("ID"), FieldType::BigInt}, Field{"TASK_TITLE", tr("Title"), FieldType::String, 150},
         Field{"TASK_PRIORITY", tr("Priority"), FieldType::Integer}.choices(PickList<TTaskPriority>(plsNumbered)),
         Field{"TASK_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>(plsNumbered)),
         Field{"START_DATE", tr("Start date"), FieldType::Date}, Field{"DUE_DATE", tr("Due date"), FieldType::Date},
         Field{"TASK_DURATION", tr("Duration"), FieldType::Integer},
         Field{"TASK_DESCRIPTION", tr("Description"), FieldType::String, 4096}, Field{"OFFICE_NAME", tr("Office")},
         Field{"DEPARTMENT_NAME", tr("Department")}, Field{"SUBCONTRACTOR_NAME", tr("Subcontractor")},
         Field{"WORKFLOW_NAME", tr("Workflow")}, Field{"ASSIGNEE_ID", FieldType::BigInt},
         Field{"CREATOR_ID", FieldType::BigInt}, Field{"COMPLETED_BY", FieldType::BigInt},
         Field{"CONTRACTOR_ID", FieldType::BigInt}, Field{"FOLDER_ID", FieldType::BigInt},
         Field{"ASSIGNEE_NAME", tr("Assignee"), FieldType::String, 92}.lookedUp("ASSIGNEE_ID", Employees, "EMPLOYEE_ID",
                                                                                "EMPLOYEE_NAME"),
         Field{"CREATOR_NAME", tr("Created by"), FieldType::String, 92}.lookedUp("CREATOR_ID", Employees, "EMPLOYEE_ID",
                                                                                 "EMPLOYEE_NAME"),
         Field{"COMPLETED_BY_NAME", tr("Completed by"), FieldType::String, 92}.lookedUp("COMPLETED_BY", Employees,
                                                                                        "EMPLOYEE_ID", "EMPLOYEE_NAME"),
         Field{"STATUS_NAME", tr("Status"), FieldType::String, 40}.calculated([](const Row& task) {
             // A null status stays null here, so that it is not captioned as though it were the
             // status numbered 0. The priority below is treated alike.
             return task["TASK_STATUS"].isNull() ? Value() : Value(CaptionOf(TTaskStatus(task["TASK_STATUS"].toInt())));
         }),
         Field{"PRIORITY_NAME", tr("Priority"), FieldType::String, 40}.calculated([](const Row& task) {
             return task["TASK_PRIORITY"].isNull() ? Value()
                                                   : Value(CaptionOf(TTaskPriority(task["TASK_PRIORITY"].toInt())));
         }),
         // Read only by whoever may read the clients.
         Field{"CONTRACTOR_NAME", tr("Client"), FieldType::String, 255}.calculated([this](const Row& task) {
             // Contractor stays closed for a user without the "Contractors" permission, and the
             // name is then null. It is also null when the task has no client or the client's row
             // is not found.
             if (!Contractor.isOpen())
                 return Value();
             const Row client = Contractor.find("CONTRACTOR_ID", task["CONTRACTOR_ID"]);
             return client ? client["CONTRACTOR_NAME"] : Value();
         })});
    Task.setReadOnly(true);
    Employees.define({.select = kEmployees, .key = {"EMPLOYEE_ID"}}, {Field{"EMPLOYEE_ID", FieldType::BigInt}});
    Employees.setReadOnly(true);
    // Until the task is read its people and its client are nobody.
    Employees.setParams({{"CREATOR_ID", Value()}, {"ASSIGNEE_ID", Value()}, {"COMPLETED_BY", Value()}});
    Contractor.define({.select = kContractor, .key = {"CONTRACTOR_ID"}}, {Field{"CONTRACTOR_ID", FieldType::BigInt}});
    Contractor.setReadOnly(true);
    Contractor.setParam("CONTRACTOR_ID", Value());
    Activities.define(
        {.select = kActivities, .key = {"ACTIVITY_ID"}},
        {Field{"ACTIVITY_ID", tr("ID"), FieldType::BigInt},
         Field{"ACTIVITY_TYPE", tr("Activity type"), FieldType::String, 31}.choices(ActivityKinds()),
         Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92},
         Field{"ACTIVITY_DATE", tr("Date"), FieldType::DateTime},
         Field{"ACTIVITY_CREATED", tr("Created"), FieldType::DateTime},
         Field{"ACTIVITY_NOTE", tr("Note"), FieldType::String, 1024},
         Field{"ACTIVITY_STAGE", tr("Status"), FieldType::Integer}.choices(PickList<TTaskActivityStage>()),
         Field{"ACTIVITY_RESULT", tr("Result"), FieldType::String, 1024},
         Field{"NEXT_ACTIVITY_TYPE", tr("Next activity"), FieldType::String, 31}.choices(ActivityKinds()),
         Field{"NEXT_ACTIVITY_ID", FieldType::BigInt}});
    Activities.setReadOnly(true);
    Links.define({.select = kLinks},
                 {Field{"TASK_ID", FieldType::BigInt}, Field{"OBJECT_ID", FieldType::BigInt},
                  Field{"OBJECT_EXT_ID", FieldType::BigInt},
                  Field{"OBJECT_TYPE", tr("Type"), FieldType::String, 20}.choices(LinkObjectTypes()),
                  Field{"OBJECT_CODE", tr("Code"), FieldType::String, 20},
                  Field{"OBJECT_NAME", tr("Name"), FieldType::String, 255}});
    Links.setReadOnly(true);
    // The files of a task that has no folder yet get one as the first is attached. An offline copy's return carries
    // no task's files back, so there they are for reading.
    AttachmentsDM.EnabledWithoutFolder = ReadsTaskRecords();
    AttachmentsDM.SetReadOnly(VelServices->GetDBConnection().IsOffline() || !ReadsTaskRecords());
    // Runs before a file is attached. The folder is obtained only when there is none, so later
    // files go into the same one.
    AttachmentsDM.OnBeforeAttach = [this](TAuditDataAttachmentsTemplateDM& attachments) {
        if (attachments.FolderID().isNull())
            attachments.SetFolderID(GetFolderID());
    };
}

void TTasksDetailsDM::OpenPeople()
{
    // When the task could not be read, the keys are null. The datasets are still reopened with
    // them, so the people and client of an earlier read do not linger.
    const bool loaded = IsLoaded();
    const auto of = [&](const char* field) { return loaded ? Task[field] : Value(); };
    Employees.open(
        {{"CREATOR_ID", of("CREATOR_ID")}, {"ASSIGNEE_ID", of("ASSIGNEE_ID")}, {"COMPLETED_BY", of("COMPLETED_BY")}});
    // The client's register is for whoever may read the clients; without that the task shows no client.
    if (VelServices->GetUser().GetACL("Contractors") != aclNone)
        Contractor.open({{"CONTRACTOR_ID", of("CONTRACTOR_ID")}});
}

bool TTasksDetailsDM::ReadsTaskRecords()
{
    return VelServices->GetUser().GetACL("PMTasks") != aclNone;
}

bool TTasksDetailsDM::IsVisible(qint64 taskID)
{
    // Uses a short transaction of its own, so the question can be asked without creating the
    // module. It runs the same statement as the window's read, so both follow the same
    // permissions.
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    return read.row(TaskStatement(), {{"TASK_ID", taskID}}).has_value();
}

void TTasksDetailsDM::OpenDatasets()
{
    // The transaction must be running before anything is read. The task is read ahead of the rest
    // because its FOLDER_ID goes to the attachments at the end. Without "PMTasks" the method stops
    // after the task itself, leaving the activities and links unopened and the attachments without
    // a folder.
    IBTransaction.start();
    ReadTask();
    if (!ReadsTaskRecords())
        return;
    Activities.open({{"TASK_ID", FTaskID}});
    Links.open({{"TASK_ID", FTaskID}});
    AttachmentsDM.SetFolderID(IsLoaded() ? Task["FOLDER_ID"] : Value());
}

void TTasksDetailsDM::CloseDatasets()
{
    // The window only displays, so closing has no changes to store. The attachments are a separate
    // module that the base class's closing is not relied on to reach, so they are closed here
    // first.
    SaveChanges = false;
    AttachmentsDM.CloseDataSets();
    TTemplateDBDataModule::CloseDatasets();
}

void TTasksDetailsDM::ReloadActivities()
{
    // Applies the same condition as OpenDatasets, so that a reload does not open activities the
    // user may not read.
    if (ReadsTaskRecords())
        Activities.open({{"TASK_ID", FTaskID}});
}

void TTasksDetailsDM::LocateActivity(qint64 activityID)
{
    Activities.locate("ACTIVITY_ID", activityID);
}

void TTasksDetailsDM::RefreshTask()
{
    // A read-committed transaction sees what the commands have committed since.
    ReadTask();
}

void TTasksDetailsDM::ReadTask()
{
    // The first read supplies the keys for OpenPeople. Say the assignee has changed from 5 to 8:
    // this read brings key 8 while Employees still holds person 5, OpenPeople then fetches person
    // 8, and the second read finds the name.
    Task.open({{"TASK_ID", FTaskID}});
    OpenPeople();
    // Read once more, so that the names are those of the people the task names now.
    Task.open({{"TASK_ID", FTaskID}});
    // The answers are taken on each read of the task, so RefreshTask renews them too. If the
    // procedure returns no row, both flags become false; otherwise only the value 1 permits.
    const std::optional<Record> may = IBTransaction.row(kMayChange, {{"TASK_ID", FTaskID}});
    FMayChangeStatus = may && (*may)["MAY_CHANGE_STATUS"].toInt() == 1;
    FMayTakeOver = may && (*may)["MAY_TAKE_OVER"].toInt() == 1;
}

// The client and each person get a dataset of their own, because a template addresses them by
// separate names, while Employees holds all the people together. These datasets read through
// IBTransaction, so the module must be open. Without the "Contractors" permission the list has no
// "Client" object at all, whereas the people are added even when the task names nobody.
std::unique_ptr<TMustacheObjectList> TTasksDetailsDM::GetMessagingDataList()
{
    auto objects = std::make_unique<TMustacheObjectList>();
    const auto single = [this](const Sql& sql, const char* param, const Value& key) {
        auto set = std::make_unique<DataSet>(IBTransaction);
        set->define({.select = sql});
        set->setReadOnly(true);
        // A missing key is replaced by -1, so the dataset is opened all the same. For a task
        // nobody has completed, "CompletedBy" is thus in the list, having looked for employee -1.
        set->open({{param, key.isNull() ? Value(-1) : key}});
        return set;
    };
    // If the task was not read, each key is null and so follows the same path through -1.
    const auto of = [this](const char* field) { return IsLoaded() ? Task[field] : Value(); };
    // Named as the task templates and the editor's messages name it.
    objects->AddObject(tr("Task"), "Task", Task);
    // The client's register is for whoever may read the clients.
    if (VelServices->GetUser().GetACL("Contractors") != aclNone)
        objects->AddObject(tr("Client"), "Client", single(kContractor, "CONTRACTOR_ID", of("CONTRACTOR_ID")));
    objects->AddObject(tr("Creator"), "Creator", single(kPerson, "ID", of("CREATOR_ID")));
    objects->AddObject(tr("Assignee"), "Assignee", single(kPerson, "ID", of("ASSIGNEE_ID")));
    objects->AddObject(tr("Completed by"), "CompletedBy", single(kPerson, "ID", of("COMPLETED_BY")));
    return objects;
}

qint64 TTasksDetailsDM::GetFolderID()
{
    // The module's own transaction is read-only, and the procedure may create a folder, so it runs
    // in a separate writing one. The commit must come before RefreshTask: only then can the
    // reading transaction see the folder and Task carry its FOLDER_ID.
    Transaction write(VelDM->cnVel);
    const Value folder = write.scalar(kFolderOfTask, {{"TASK_ID", FTaskID}});
    write.commit();
    RefreshTask();
    return folder.toInt64();
}

} // namespace quenley
