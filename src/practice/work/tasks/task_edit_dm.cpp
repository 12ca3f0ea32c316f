/*
 * Holds the data behind a task editor: the one task being edited, the lists its fields look values
 * up in, its saving and the messages about it. The constructor first settles which database view
 * the task is read from and written to, then defines the data sets on it. Loading appends a row
 * for a new task, saving posts it and keeps its key, and the notification then works from the same
 * task row and employee list. Derived modules may narrow the employees to an engagement's team
 * before loading.
 */
#include "practice/work/tasks/task_edit_dm.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "core/types/pick_lists.h"
#include "practice/work/tasks/tasks.h"
#include "services/messaging/messaging_service.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// The views that can stand in for &USERTASKS in the selects below. A view that the constructor may
// put into FView has to be listed here: ViewMacro reads an unlisted one through the first entry,
// while writeTo would still name the unlisted one.
const std::vector<Macros> kTaskViews{{{"USERTASKS", "VIEW_USER_TASKS"}},   {{"USERTASKS", "VIEW_USER_TASKS_P"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_A"}}, {{"USERTASKS", "VIEW_USER_TASKS_D"}},
                                     {{"USERTASKS", "VIEW_USER_TASKS_O"}}, {{"USERTASKS", "VIEW_USER_TASKS_OD"}}};

const Sql kTask{
    "select TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, "
    "COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID, "
    "TASK_PRIORITY, TASK_TYPE, VISIBLE_FOR_CLIENT, TASK_VISIBILITY, DEPARTMENT_ID, OFFICE_ID, "
    "SUBCONTRACTOR_ID from &USERTASKS where TASK_ID = :TASK_ID",
    kTaskViews};
// The select sorts by IS_EMPLOYED but does not filter on it, so people no longer employed can
// still be found by the lookups of older tasks. kTeam returns the same eight columns, which lets
// ListEmployees exchange the two.
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_NAME, IS_EMPLOYED, "
                     "EMPLOYEE_MOBILE, EMPLOYEE_MESSENGER from VIEW_EMPLOYEE_WITH_POSITION "
                     "order by IS_EMPLOYED desc, EMPLOYEE_NAME"};
// The engagement's team, whatever their positions: a member is employed for the engagement.
const Sql kTeam{"select T.EMPLOYEE_ID, T.EMPLOYEE_CODE, T.EMPLOYEE_EMAIL, T.EMPLOYEE_PHONE, E.EMPLOYEE_NAME, "
                "E.IS_EMPLOYED, T.EMPLOYEE_MOBILE, T.EMPLOYEE_MESSENGER from VIEW_USER_AUDIT_TEAM T "
                "join VIEW_EMPLOYEE_WITH_POSITION E on E.EMPLOYEE_ID = T.EMPLOYEE_ID where T.AUDIT_ID = :AUDIT_ID "
                "order by E.IS_EMPLOYED desc, E.EMPLOYEE_NAME"};
// A null parameter lists all clients; with 42 the list holds client 42 alone, which is how a task
// made for a given client keeps to it.
const Sql kContractors{"select CONTRACTOR_ID, CONTRACTOR_NAME from CRM_CONTRACTORS "
                       "where :CONTRACTOR_ID is null or CONTRACTOR_ID = :CONTRACTOR_ID order by CONTRACTOR_NAME"};
const Sql kSubcontractors{"select CONTRACTOR_ID, CONTRACTOR_NAME from CRM_CONTRACTORS "
                          "where CONTRACTOR_IS_SUPPLIER = 1 order by CONTRACTOR_NAME"};
// Who may not read the clients sees only those the task names.
const Sql kTaskClient{"select CONTRACTOR_ID, CONTRACTOR_NAME from &USERTASKS where TASK_ID = :TASK_ID "
                      "and CONTRACTOR_ID is not null",
                      kTaskViews};
// The columns are renamed so that this select and kSubcontractors fit the same two field
// definitions.
const Sql kTaskSubcontractor{"select SUBCONTRACTOR_ID as CONTRACTOR_ID, SUBCONTRACTOR_NAME as CONTRACTOR_NAME "
                             "from &USERTASKS where TASK_ID = :TASK_ID and SUBCONTRACTOR_ID is not null",
                             kTaskViews};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME from ORGANISATION_OFFICES order by OFFICE_NAME"};
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_NAME from ORGANISATION_STRUCTURE order by DEPARTMENT_NAME"};
// The key parameter is called ID here and in kPerson, since one helper in GetMessagingDataList
// opens both.
const Sql kClient{"select CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_SHORTNAME, CONTRACTOR_EMAIL, CONTRACTOR_TEL "
                  "from CRM_CONTRACTORS where CONTRACTOR_ID = :ID"};
const Sql kPerson{"select EMPLOYEE_ID, EMPLOYEE_CODE, EMPLOYEE_NAME, EMPLOYEE_EMAIL, EMPLOYEE_PHONE, EMPLOYEE_MOBILE "
                  "from VIEW_EMPLOYEE_WITH_POSITION where EMPLOYEE_ID = :ID"};

// Turns a view's name into the macro set that Sql::with expects, falling back to VIEW_USER_TASKS.
Macros ViewMacro(const QString& view)
{
    for (const Macros& variant : kTaskViews)
        if (view == variant.front().second)
            return variant;
    return kTaskViews.front();
}

} // namespace

// FView is settled first because several selects below are built from it. An edit with a key asks
// TaskViewToChange; otherwise a null contractorID takes the view from TaskViewsToWrite, and a
// given one, say 42, takes VIEW_USER_TASKS. The lookup sets are defined before fbqTask, whose
// fields refer to them.
TTasksEditDM::TTasksEditDM(TTaskEditType editType, TTaskType taskType, const Value& taskID, const Value& contractorID)
    : FEditType(editType), FTaskType(taskType), FTaskID(taskID), FContractorID(contractorID)
{
    // Another user's public task is read and written where the check found it, not in the user's own view.
    FView = editType == tetEdit && !taskID.isNull() ? TaskViewToChange(taskID.toInt64())
            : contractorID.isNull()                 ? QString(TaskViewsToWrite().Tasks)
                                                    : QStringLiteral("VIEW_USER_TASKS");

    fbqEmployees.define({.select = kEmployees},
                        {Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(), Field{"EMPLOYEE_CODE", tr("Code")},
                         Field{"EMPLOYEE_EMAIL", tr("Email")}.width(255),
                         Field{"EMPLOYEE_PHONE", tr("Phone")}.width(30), Field{"EMPLOYEE_NAME", tr("Name")}.width(92),
                         Field{"IS_EMPLOYED", tr("Employed")}.boolean(), Field{"EMPLOYEE_MOBILE", tr("Mobile")},
                         Field{"EMPLOYEE_MESSENGER", tr("Internet messenger")}});
    fbqEmployees.setReadOnly(true);
    const bool readsClients = VelServices->GetUser().GetACL("Contractors") != aclNone;
    // A new task has no key yet, so -1 stands in and is meant to match no task, leaving the
    // narrowed lists empty.
    const Value taskKey = FTaskID.isNull() ? Value(-1) : FTaskID;
    fbqContractors.define({.select = readsClients ? SqlText(kContractors) : kTaskClient.with(ViewMacro(FView))},
                          {Field{"CONTRACTOR_ID", FieldType::BigInt}, Field{"CONTRACTOR_NAME", tr("Client")}});
    // The parameter has to match the select chosen above: kContractors knows only CONTRACTOR_ID,
    // kTaskClient only TASK_ID.
    if (readsClients)
        fbqContractors.setParam("CONTRACTOR_ID", contractorID);
    else
        fbqContractors.setParam("TASK_ID", taskKey);
    fbqContractors.setReadOnly(true);
    fbqSubcontractors.define(
        {.select = readsClients ? SqlText(kSubcontractors) : kTaskSubcontractor.with(ViewMacro(FView))},
        {Field{"CONTRACTOR_ID", FieldType::BigInt}, Field{"CONTRACTOR_NAME", tr("Subcontractor")}});
    // kSubcontractors takes no parameter, so one is set only for the narrowed select.
    if (!readsClients)
        fbqSubcontractors.setParam("TASK_ID", taskKey);
    fbqSubcontractors.setReadOnly(true);
    fbqOffices.define({.select = kOffices},
                      {Field{"OFFICE_ID", FieldType::BigInt}, Field{"OFFICE_NAME", tr("Office")}});
    fbqOffices.setReadOnly(true);
    fbqDepartments.define({.select = kDepartments},
                          {Field{"DEPARTMENT_ID", FieldType::BigInt}, Field{"DEPARTMENT_NAME", tr("Department")}});
    fbqDepartments.setReadOnly(true);

    // Select and writeTo name the same view, so a task is saved where it was read.
    fbqTask.define(
        {.select = kTask.with(ViewMacro(FView)),
         .writeTo = FView,
         .key = {"TASK_ID", "GEN_PM_TASKS_TASK_ID"},
         .refreshAfterWrite = true},
        {Field{"TASK_ID", FieldType::BigInt}.hidden(),
         Field{"TASK_TITLE", tr("Title"), FieldType::String, 150},
         Field{"TASK_PRIORITY", tr("Priority"), FieldType::Integer}.choices(PickList<TTaskPriority>(plsNumbered)),
         Field{"TASK_STATUS", tr("Status"), FieldType::Integer}.required().choices(PickList<TTaskStatus>(plsNumbered)),
         Field{"START_DATE", tr("Start date"), FieldType::Date},
         Field{"DUE_DATE", tr("Due date"), FieldType::Date},
         Field{"TASK_DURATION", tr("Duration"), FieldType::Integer}.range(0, 100000).format("0 'h'", "0"),
         Field{"ASSIGNEE_ID", tr("Assignee"), FieldType::BigInt}.lookup(
             fbqEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME",
             {"EMPLOYEE_NAME", "EMPLOYEE_CODE", "EMPLOYEE_EMAIL", "EMPLOYEE_PHONE"}),
         Field{"OFFICE_ID", tr("Office"), FieldType::BigInt}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME"),
         Field{"DEPARTMENT_ID", tr("Department"), FieldType::BigInt}.lookup(fbqDepartments, "DEPARTMENT_ID",
                                                                            "DEPARTMENT_NAME"),
         Field{"CONTRACTOR_ID", tr("Client"), FieldType::BigInt}.lookup(fbqContractors, "CONTRACTOR_ID",
                                                                        "CONTRACTOR_NAME"),
         Field{"SUBCONTRACTOR_ID", tr("Subcontractor"), FieldType::BigInt}.lookup(fbqSubcontractors, "CONTRACTOR_ID",
                                                                                  "CONTRACTOR_NAME"),
         Field{"TASK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
         Field{"TASK_VISIBILITY", tr("Visibility"), FieldType::Integer}.choices(PickList<TTaskVisibility>()),
         Field{"VISIBLE_FOR_CLIENT", tr("Visible for client")}.boolean(),
         Field{"CREATOR_ID", FieldType::BigInt}.hidden(),
         Field{"COMPLETED_BY", FieldType::BigInt}.hidden(),
         Field{"CREATOR_NAME", tr("Created by"), FieldType::String, 92}.lookedUp("CREATOR_ID", fbqEmployees,
                                                                                 "EMPLOYEE_ID", "EMPLOYEE_NAME"),
         Field{"COMPLETED_BY_NAME", tr("Completed by"), FieldType::String, 92}.lookedUp("COMPLETED_BY", fbqEmployees,
                                                                                        "EMPLOYEE_ID", "EMPLOYEE_NAME"),
         Field{"STATUS_NAME", tr("Status"), FieldType::String, 40}.calculated([](const Row& row) {
             // A null status stays null instead of being turned into a number and given some
             // status's caption; the priority below is treated alike.
             return row["TASK_STATUS"].isNull() ? Value() : Value(CaptionOf(TTaskStatus(row["TASK_STATUS"].toInt())));
         }),
         Field{"PRIORITY_NAME", tr("Priority"), FieldType::String, 40}.calculated([](const Row& row) {
             return row["TASK_PRIORITY"].isNull() ? Value()
                                                  : Value(CaptionOf(TTaskPriority(row["TASK_PRIORITY"].toInt())));
         })});
    // For a new task -1 should find nothing, and that empty result is what makes DoLoadData append
    // a row.
    fbqTask.setParam("TASK_ID", FTaskID.isNull() ? Value(-1) : FTaskID);
    // Defaults of an appended row: an open task by the current user, without priority and hidden
    // from the client. FContractorID may be null, which leaves the client blank.
    fbqTask.newRow.add([this] {
        fbqTask.setValues({{"CREATOR_ID", VelServices->GetUser().GetID()},
                           {"TASK_STATUS", int(tsOpen)},
                           {"CONTRACTOR_ID", FContractorID},
                           {"TASK_PRIORITY", int(tpNone)},
                           {"TASK_TYPE", int(FTaskType)},
                           {"TASK_VISIBILITY", int(tvDefault)},
                           {"VISIBLE_FOR_CLIENT", false}});
    });
}

TTasksEditDM::~TTasksEditDM() = default;

// Only the select is exchanged; the fields and the lookups defined in the constructor stay valid.
// The same list supplies CREATOR_NAME and the addresses in SendNotification, so after this call
// both know the team's members only.
void TTasksEditDM::ListEmployees(const Value& auditID)
{
    fbqEmployees.setSource({.select = kTeam});
    fbqEmployees.setParam("AUDIT_ID", auditID);
}

void TTasksEditDM::DoLoadData()
{
    TTemplateDBDataModuleUT::DoLoadData();
    // Emptiness can be judged only after the base class has loaded. An edited task that is not
    // found gets no substitute row, and SendNotification then returns at once.
    if (fbqTask.isEmpty() && FEditType == tetNew)
        fbqTask.append();
}

void TTasksEditDM::DoSaveData()
{
    // An edit still open in the row has to be posted before the base class saves.
    if (fbqTask.isEditing())
        fbqTask.post();
    TTemplateDBDataModuleUT::DoSaveData();
    // Taken after the save, so that a new task's key is known from here on; an existing key such
    // as 57 is left as it is.
    if (FTaskID.isNull() || FTaskID.toInt64() <= 0)
        FTaskID = fbqTask["TASK_ID"];
}

// Gathers what the message templates can refer to, under the names Client, Task, Creator and
// Assignee. The task is the editor's own data set, while the other three are queried afresh by
// key.
std::unique_ptr<TMustacheObjectList> TTasksEditDM::GetMessagingDataList()
{
    auto objects = std::make_unique<TMustacheObjectList>();
    const auto single = [this](const Sql& sql, const Value& key) {
        auto set = std::make_unique<DataSet>(ReadTransaction);
        set->define({.select = sql});
        set->setReadOnly(true);
        // A task without client or assignee still gets its object: the key -1 opens a set that
        // should have no row.
        set->open({{"ID", key.isNull() ? Value(-1) : key}});
        return set;
    };
    objects->AddObject(tr("Client"), "Client", single(kClient, fbqTask["CONTRACTOR_ID"]));
    objects->AddObject(tr("Task"), "Task", fbqTask);
    objects->AddObject(tr("Creator"), "Creator", single(kPerson, fbqTask["CREATOR_ID"]));
    objects->AddObject(tr("Assignee"), "Assignee", single(kPerson, fbqTask["ASSIGNEE_ID"]));
    return objects;
}

// Tells the assignee and the creator about the task, but not the user who is acting. If user 7
// creates a task for 12, only 12 is written to; if he assigns it to himself, nobody is. Planned
// tasks are announced to no one.
void TTasksEditDM::SendNotification()
{
    if (fbqTask.isEmpty() || fbqTask["TASK_STATUS"].toInt() == tsPlanned)
        return;
    const qint64 me = VelServices->GetUser().GetID();
    QStringList recipients;
    for (const char* field : {"ASSIGNEE_ID", "CREATOR_ID"}) {
        const Value person = fbqTask[field];
        if (person.isNull() || person.toInt64() == me)
            continue;
        // Someone missing from the employee list, or listed without an address, is passed over
        // silently.
        if (const Row found = fbqEmployees.find("EMPLOYEE_ID", person)) {
            const QString address = found["EMPLOYEE_EMAIL"].toString().trimmed();
            // Assignee and creator may be the same person or share an address, which then gets one
            // message.
            if (!address.isEmpty() && !recipients.contains(address))
                recipients << address;
        }
    }
    if (recipients.isEmpty())
        return;
    // Built only once there is a recipient, as it runs three queries.
    std::unique_ptr<TMustacheObjectList> objects = GetMessagingDataList();
    // The template follows FEditType rather than FTaskID, because after DoSaveData a new task has
    // a key too.
    VelMessaging().SendMessagesFromTemplate("PM_TASKS", FEditType == tetEdit ? "Default_Update" : "Default_New",
                                            objects.get(), "Task", {}, nullptr, recipients, {}, {});
}

} // namespace quenley
