/*
 * Reads an engagement's tasks and team through a read-only transaction and writes each changed
 * task through a second one that commits by itself. The team is opened before the plan, because
 * the plan's employee fields look up their names in it, and closing runs the other way round after
 * posting a row still in edit. Moving in the plan hands the current task's key to DMDocuments, so
 * the documents follow the row. The place, depth and hours of a task in the tree are worked out
 * from the loaded rows, not by the server.
 */
#include "engagement/plan/project_plan_dm.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement.h"
#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "services/reports/report_data.h"

namespace quenley {
namespace {

// Both selects share this list, so a row read again after a write has the same columns as one from
// the full list. A new column also needs a Field in the constructor. The blank at the end keeps
// the last name apart from the "from" that follows.
#define QUENLEY_TASK_COLUMNS                                                                                           \
    "TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY, TASK_TITLE, "  \
    "TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, AUDIT_ID, REVIEWER_ID, PARENT_TASK_ID, TASK_NO, CONTRACTOR_ID, "    \
    "TASK_PRIORITY, TASK_INVOLVED, TASK_SUPERVISE, FOLDER_ID, VISIBLE_FOR_CLIENT, CREATOR_NAME, ASSIGNEE_NAME, "       \
    "COMPLETED_BY_NAME, REVIEWER_NAME, TASK_WITHHELD "
// Tasks with the same number are ordered by key, so their order does not change between two
// readings.
const Sql kTasks{"select " QUENLEY_TASK_COLUMNS "from VIEW_USER_ENGAGEMENT_TASKS where AUDIT_ID = :AUDIT_ID "
                 "order by TASK_NO, TASK_ID"};
// Reads a single task again; the engagement is part of the condition, so a task no longer in it
// gives no row.
const Sql kTask{"select " QUENLEY_TASK_COLUMNS "from VIEW_USER_ENGAGEMENT_TASKS "
                "where AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
#undef QUENLEY_TASK_COLUMNS
// Values and targets pair up by position: a column added to one list must stand at the same place
// in the other. CREATOR_ID, COMPLETED_BY and the name columns are in neither, so an insert does
// not send them.
#define QUENLEY_TASK_VALUES                                                                                            \
    ":ASSIGNEE_ID, :START_DATE, :DUE_DATE, :ACTUAL_START, :ACTUAL_FINISH, :TASK_TITLE, :TASK_DESCRIPTION, "            \
    ":TASK_DURATION, :TASK_STATUS, :AUDIT_ID, :REVIEWER_ID, :PARENT_TASK_ID, :TASK_NO, :TASK_PRIORITY, "               \
    ":VISIBLE_FOR_CLIENT"
#define QUENLEY_TASK_TARGETS                                                                                           \
    "ASSIGNEE_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, "    \
    "TASK_STATUS, AUDIT_ID, REVIEWER_ID, PARENT_TASK_ID, TASK_NO, TASK_PRIORITY, VISIBLE_FOR_CLIENT"
// The server draws the key of a new task and returns it.
const Sql kAddTask{"insert into VIEW_USER_ENGAGEMENT_TASKS (" QUENLEY_TASK_TARGETS ") values (" QUENLEY_TASK_VALUES
                   ") returning TASK_ID"};
// A parent that the window did not change stays as the plan has it now: a colleague's deletion of the parent put the
// task at the top of the plan meanwhile, and writing back the parent read before would name a task that is gone.
const Sql kUpdateTask{
    "update VIEW_USER_ENGAGEMENT_TASKS set ASSIGNEE_ID = :ASSIGNEE_ID, START_DATE = :START_DATE, DUE_DATE = :DUE_DATE, "
    "ACTUAL_START = :ACTUAL_START, ACTUAL_FINISH = :ACTUAL_FINISH, TASK_TITLE = :TASK_TITLE, "
    "TASK_DESCRIPTION = :TASK_DESCRIPTION, TASK_DURATION = :TASK_DURATION, TASK_STATUS = :TASK_STATUS, "
    "REVIEWER_ID = :REVIEWER_ID, PARENT_TASK_ID = iif(cast(:PARENT_TASK_ID as bigint) is not distinct from "
    "cast(:OLD_PARENT_TASK_ID as bigint), PARENT_TASK_ID, :PARENT_TASK_ID), TASK_NO = :TASK_NO, "
    "TASK_PRIORITY = :TASK_PRIORITY, "
    "VISIBLE_FOR_CLIENT = :VISIBLE_FOR_CLIENT where TASK_ID = :OLD_TASK_ID and AUDIT_ID = :OLD_AUDIT_ID"};
#undef QUENLEY_TASK_VALUES
#undef QUENLEY_TASK_TARGETS
// The key alone is not enough here: the row must also belong to the engagement it was read for.
const Sql kDeleteTask{
    "delete from VIEW_USER_ENGAGEMENT_TASKS where TASK_ID = :OLD_TASK_ID and AUDIT_ID = :OLD_AUDIT_ID"};
const Sql kTeam{"select T.EMPLOYEE_ID, T.EMPLOYEE_CODE, T.EMPLOYEE_NAME, T.POSITION_NAME from VIEW_AUDIT_TEAM T "
                "where T.AUDIT_ID = :AUDIT_ID order by T.EMPLOYEE_NAME"};

} // namespace

// The data sets take the transactions, which therefore must be declared before them in the class.
// The engagement is held by reference and has to outlive this object.
TAuditDataProjectPlanDM::TAuditDataProjectPlanDM(IAuditDataMethod& engagement)
    : ReadTransaction(VelDM->cnVel, Transaction::ReadOnly),
      WriteTransaction(VelDM->cnVel, Transaction::AutoCommit),
      fbqEmployees(ReadTransaction),
      fbqProjectPlan(ReadTransaction, WriteTransaction),
      FMethod(engagement)
{
    fbqEmployees.define({.select = kTeam},
                        {Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(), Field{"EMPLOYEE_CODE", tr("Code")},
                         Field{"EMPLOYEE_NAME", tr("Name")}, Field{"POSITION_NAME", tr("Position")}});
    fbqEmployees.setReadOnly(true);
    // The field stores the employee's key, and the lookup shows the name found for it in the team.
    const auto member = [this](const char* name, const QString& label) {
        return Field{name, label, FieldType::BigInt}.lookup(fbqEmployees, "EMPLOYEE_ID", "EMPLOYEE_NAME");
    };
    const auto date = [](const char* name, const QString& label) { return Field{name, label, FieldType::Date}; };
    // The view supplies columns that the insert and update do not send, such as the creator and
    // the names, so a written row is read back with kTask.
    fbqProjectPlan.define(
        {.select = kTasks,
         .key = {"TASK_ID"},
         .insert = kAddTask,
         .update = kUpdateTask,
         .remove = kDeleteTask,
         .refresh = kTask,
         .refreshAfterWrite = true},
        {
            Field{"TASK_ID", tr("Task ID"), FieldType::BigInt}.readOnly(),
            member("ASSIGNEE_ID", tr("Assignee")),
            member("CREATOR_ID", tr("Creator")).readOnly(),
            date("START_DATE", tr("Start date")),
            date("DUE_DATE", tr("Due date")),
            Field{"ACTUAL_START", tr("Actual start"), FieldType::DateTime},
            Field{"ACTUAL_FINISH", tr("Actual finish"), FieldType::DateTime},
            member("COMPLETED_BY", tr("Completed by")).readOnly(),
            // A colleague's private task keeps its place in the plan, but the server withholds what it says.
            Field{"TASK_TITLE", tr("Title"), FieldType::String, 150}.required().onGetText(
                [](const Row& row, const Value& title) {
                    // Only the displayed text is replaced; the field's own value stays as it was
                    // read.
                    return row["TASK_WITHHELD"].toInt() == 1 ? tr("Private task") : title.toString();
                }),
            Field{"TASK_DESCRIPTION", tr("Description"), FieldType::String, 4096},
            Field{"TASK_DURATION", tr("Duration"), FieldType::Integer},
            Field{"TASK_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TTaskStatus>()).initially(0),
            Field{"AUDIT_ID", tr("Engagement ID"), FieldType::BigInt}.hidden(),
            member("REVIEWER_ID", tr("Reviewer")),
            Field{"PARENT_TASK_ID", FieldType::BigInt}.hidden(),
            Field{"TASK_NO", tr("Task №"), FieldType::Integer},
            Field{"CONTRACTOR_ID", FieldType::BigInt}.hidden(),
            Field{"TASK_PRIORITY", tr("Priority"), FieldType::Integer}.choices(PickList<TTaskPriority>()).initially(0),
            Field{"TASK_INVOLVED", tr("Involved"), FieldType::Integer}.boolean().readOnly(),
            Field{"TASK_SUPERVISE", tr("Supervise"), FieldType::Integer}.boolean().readOnly(),
            Field{"FOLDER_ID", FieldType::BigInt}.hidden(),
            Field{"VISIBLE_FOR_CLIENT", tr("Visible for client"), FieldType::Integer}.boolean().initially(0),
            Field{"CREATOR_NAME", tr("Creator")}.hidden(),
            Field{"ASSIGNEE_NAME", tr("Assignee")}.hidden(),
            Field{"COMPLETED_BY_NAME", tr("Completed by")}.hidden(),
            Field{"REVIEWER_NAME", tr("Reviewer")}.hidden(),
            Field{"TASK_WITHHELD", FieldType::Integer}.hidden().readOnly(),
            // A task's number orders it among its siblings, but one moved or added under another task keeps a number
            // that may follow other branches: the plan prints in the tree's order, each task under its parent, by the
            // numbers and keys of the task and those above it, and indented by its depth.
            Field{"TREE_ORDER", FieldType::String, 400}
                .calculated([this](const Row& row) { return Value(TreePlace(row).first); })
                .hidden(),
            Field{"TREE_LEVEL", FieldType::Integer}
                .calculated([this](const Row& row) { return Value(TreePlace(row).second); })
                .hidden(),
            Field{"TREE_HOURS", FieldType::BigInt}
                .calculated([this](const Row& row) { return Value(TreeHours(row)); })
                .hidden(),
        });
    fbqProjectPlan.setTree("TASK_ID", "PARENT_TASK_ID");
    // A new task comes last, for this engagement.
    fbqProjectPlan.newRow.add([this] {
        fbqProjectPlan.set("TASK_NO", fbqProjectPlan.rowCount() - 1);
        // The field is hidden, so nobody can type it, and both selects filter on it: without this
        // value a new task would not be found in the plan again.
        fbqProjectPlan.set("AUDIT_ID", FMethod.AuditID());
    });
    // CurrentTask gives -1 for an empty plan or a new row without a key, and the documents then
    // get that.
    fbqProjectPlan.afterScroll.add([this] { DMDocuments.SetTaskID(CurrentTask()); });
    DMDocuments.SetMethod(&engagement);
}

TAuditDataProjectPlanDM::~TAuditDataProjectPlanDM()
{
    // Runs while the data sets and transactions still exist, since members are destroyed after
    // this body.
    CloseDataSets();
}

// Climbs from the task to the top and puts each ancestor's number and key in front, so a parent's
// text begins that of its subtasks and sorts just before them. Task number 2 with key 15 under
// task number 1 with key 7 gives "0000000001.0000000000000000007/0000000002.0000000000000000015"
// and depth 1.
std::pair<QString, int> TAuditDataProjectPlanDM::TreePlace(const Row& task) const
{
    // Deep enough for any plan; a parent chain that loops stops here rather than running on.
    constexpr int kDeepest = 32;
    // The zeros in front make text order equal number order: unpadded, "10" would sort before "2".
    // Nineteen digits hold the largest 64-bit key.
    QStringList path;
    for (Row row = task; row && path.size() < kDeepest; row = fbqProjectPlan.parentOf(row.id()))
        path.prepend(QString("%1.%2")
                         .arg(row["TASK_NO"].orElse(0).toInt64(), 10, 10, QChar('0'))
                         .arg(row["TASK_ID"].orElse(0).toInt64(), 19, 10, QChar('0')));
    return {path.join('/'), int(path.size()) - 1};
}

// Works from the bottom up, since each subtask's figure already takes in what lies below it. A
// missing duration counts as 0.
qint64 TAuditDataProjectPlanDM::TreeHours(const Row& task, int depth) const
{
    // Deep enough for any plan; a parent chain that loops stops here rather than running on.
    constexpr int kDeepest = 32;
    qint64 below = 0;
    if (depth < kDeepest)
        for (const Row& child : fbqProjectPlan.childrenOf(task.id()))
            below += TreeHours(child, depth + 1);
    // A task of 10 hours over subtasks of 4 and 8 gives 12; over subtasks of 4 and 3 it stays at
    // 10.
    return std::max(task["TASK_DURATION"].orElse(0).toInt64(), below);
}

qint64 TAuditDataProjectPlanDM::CurrentTask() const
{
    // A row being added has no key until the server returns one, so it counts as no task.
    if (!fbqProjectPlan.isOpen() || fbqProjectPlan.isEmpty() || fbqProjectPlan["TASK_ID"].isNull())
        return -1;
    return fbqProjectPlan["TASK_ID"].toInt64();
}

bool TAuditDataProjectPlanDM::CurrentTaskWithheld() const
{
    // Asking for the task first keeps the flag from being read on a closed or empty plan.
    return CurrentTask() > 0 && fbqProjectPlan["TASK_WITHHELD"].toInt() == 1;
}

void TAuditDataProjectPlanDM::OpenDataSets()
{
    // CloseDataSets commits this transaction, so opening again after it starts a new one.
    if (!ReadTransaction.isActive())
        ReadTransaction.start();
    const Params engagement{{"AUDIT_ID", FMethod.AuditID()}};
    fbqEmployees.open(engagement);
    fbqProjectPlan.open(engagement);
    DMDocuments.SetTaskID(CurrentTask());
}

void TAuditDataProjectPlanDM::CloseDataSets()
{
    // Must come before the closing, which would leave no row to post.
    if (fbqProjectPlan.isEditing())
        fbqProjectPlan.post();
    // The documents belong to the plan's current task, so they go before the plan does, and the
    // read transaction ends last, when neither data set needs it.
    DMDocuments.UnloadData();
    fbqProjectPlan.close();
    fbqEmployees.close();
    if (ReadTransaction.isActive())
        ReadTransaction.commit();
}

void TAuditDataProjectPlanDM::AddDatasetsToReport(TReportDatasetList& list)
{
    list.AddDataSet(fbqProjectPlan, tr("Project plan"), "ProjectPlan");
    list.AddDataSet(DMDocuments.mtItems, tr("Documents"), "Documents");
}

} // namespace quenley
