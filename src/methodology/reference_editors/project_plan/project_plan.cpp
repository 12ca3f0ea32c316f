/*
 * Keeps the tree of planned tasks of a method or an audit, with the sections and documents linked
 * to each task, and moves it to and from the database and XML. One set of SQL templates serves
 * both places, filled in from two macro tables. Edits gather in three cached data sets, Plan being
 * the master of Sections and Documents. On saving, BeforeApply first settles the tree, the numbers
 * and the new tasks; WriteTask and WriteLink then store the remaining changes, and AfterSave tells
 * which tasks turned out to be gone. An XML import is read and checked in full before it goes
 * through New, AddSections and AddDocuments into the same data sets.
 */
#include "methodology/reference_editors/project_plan/project_plan.h"

#include "core/types/captions.h"
#include "core/types/pick_lists.h"
#include "methodology/model/item_kinds.h"
#include "methodology/xml/project_plan.h"
#include "platform/data/changed_columns.h"
#include "platform/data/errors.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/xml/xml.h"

#include <limits>

namespace quenley {
namespace {

// Both tables must hold the same keys, since each statement below is expanded with either. A
// method's tasks have no PM_TASK_ID, so the select yields a typed null in its place and the field
// definitions fit both results.
const Macros kPlanInMethod{{"view", "VIEW_AUDIT_SCHEDULE_TASKS"},
                           {"pm_column", "cast(null as bigint) as PM_TASK_ID"},
                           {"add", "ADD_AUDIT_SCHEDULE_TASK"},
                           {"update", "UPDATE_AUDIT_SCHEDULE_TASK"},
                           {"delete", "DELETE_AUDIT_SCHEDULE_TASK"},
                           {"pm_new", ""},
                           {"pm_param", ""},
                           {"st_view", "VIEW_AUDIT_SCHEDULE_TASK_ST"},
                           {"it_view", "VIEW_AUDIT_SCHEDULE_TASK_IT"},
                           {"link_owner", "METHOD_ID"},
                           {"and_same_audit", ""},
                           {"add_step", "ADD_AUDIT_SCHEDULE_TASK_STEP"},
                           {"delete_step", "DELETE_AUDIT_SCHEDULE_TASK_STEP"},
                           {"add_item", "ADD_AUDIT_SCHEDULE_TASK_ITEM"},
                           {"delete_item", "DELETE_AUDIT_SCHEDULE_TASK_ITEM"}};
// The pm_new and pm_param values carry their own comma, so that an empty one in the method's table
// drops the whole argument and leaves a valid list. A new task of an audit passes a literal null
// there, while an update passes on the PM_TASK_ID of the row.
const Macros kPlanInAudit{{"view", "VIEW_USER_AS_AUDIT_SCHEDTASKS"},
                          {"pm_column", "PM_TASK_ID"},
                          {"add", "ADD_AS_AUDIT_SCHEDULE_TASK"},
                          {"update", "UPDATE_AS_AUDIT_SCHEDULE_TASK"},
                          {"delete", "DELETE_AS_AUDIT_SCHEDULE_TASK"},
                          {"pm_new", "null,"},
                          {"pm_param", ":PM_TASK_ID,"},
                          {"st_view", "VIEW_USER_AUDIT_SCHED_TASK_ST"},
                          {"it_view", "VIEW_USER_AUDIT_SCHED_TASK_IT"},
                          {"link_owner", "AUDIT_ID"},
                          {"and_same_audit", "and S.AUDIT_ID = T.AUDIT_ID"},
                          {"add_step", "ADD_AS_AUDIT_SCHEDULE_TASK_STEP"},
                          {"delete_step", "DELETE_AS_AUDIT_SCHED_TASK_STEP"},
                          {"add_item", "ADD_AS_AUDIT_SCHEDULE_TASK_ITEM"},
                          {"delete_item", "DELETE_AS_AUDIT_SCHED_TASK_ITEM"}};

std::vector<Macros> BothPlans()
{
    return BothModes(kPlanInMethod, kPlanInAudit);
}

// The order is the same as the sort set on Plan, so rows with equal numbers stand alike when
// loaded and when sorted in memory.
const Sql kTasks{"select TASK_ID, PARENT_TASK_ID, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, SET_REVIEWER, "
                 "SET_ASSIGNEE, SET_START_DATE_MILESTONE, SET_DUE_DATE_MILESTONE, START_DATE_OFFSET, END_DATE_OFFSET, "
                 "%pm_column%, TASK_NO, TASK_PRIORITY, VISIBLE_FOR_CLIENT, COMPLETE_ON_WP_COMPLETED, TASK_CODE "
                 "from %view% where %root% = :ROOT_ID order by TASK_NO, TASK_ID",
                 BothPlans()};
const Sql kAddTask{"execute procedure %add%(:TASK_ID, :ROOT_ID, :PARENT_TASK_ID, :TASK_TITLE, :TASK_DESCRIPTION, "
                   ":TASK_DURATION, :SET_REVIEWER, :SET_ASSIGNEE, :SET_START_DATE_MILESTONE, :SET_DUE_DATE_MILESTONE, "
                   ":START_DATE_OFFSET, :END_DATE_OFFSET, %pm_new% :TASK_NO, :TASK_PRIORITY, :VISIBLE_FOR_CLIENT, "
                   ":COMPLETE_ON_WP_COMPLETED, :TASK_CODE)",
                   BothPlans()};
// Takes the parameters of the add procedure and CHANGED_COLUMNS at the end. All values are passed
// each time, and the list of names tells which of them count.
const Sql kUpdateTask{"execute procedure %update%(:TASK_ID, :ROOT_ID, :PARENT_TASK_ID, :TASK_TITLE, :TASK_DESCRIPTION, "
                      ":TASK_DURATION, :SET_REVIEWER, :SET_ASSIGNEE, :SET_START_DATE_MILESTONE, "
                      ":SET_DUE_DATE_MILESTONE, :START_DATE_OFFSET, :END_DATE_OFFSET, %pm_param% :TASK_NO, "
                      ":TASK_PRIORITY, :VISIBLE_FOR_CLIENT, :COMPLETE_ON_WP_COMPLETED, :TASK_CODE, :CHANGED_COLUMNS)",
                      BothPlans()};
/// What the editor writes of a stored task: the procedure stores only those it names as changed, and a colleague's
/// change of another one, stored while the editor stood open, is kept.
const char* const kTaskColumns[] = {"PARENT_TASK_ID",
                                    "TASK_TITLE",
                                    "TASK_DESCRIPTION",
                                    "TASK_DURATION",
                                    "SET_REVIEWER",
                                    "SET_ASSIGNEE",
                                    "SET_START_DATE_MILESTONE",
                                    "SET_DUE_DATE_MILESTONE",
                                    "START_DATE_OFFSET",
                                    "END_DATE_OFFSET",
                                    "PM_TASK_ID",
                                    "TASK_NO",
                                    "TASK_PRIORITY",
                                    "VISIBLE_FOR_CLIENT",
                                    "COMPLETE_ON_WP_COMPLETED",
                                    "TASK_CODE"};
const Sql kDeleteTask{"execute procedure %delete%(:TASK_ID, :ROOT_ID)", BothPlans()};

// Reads the links of all tasks in one go; the master link on TASK_ID shares them out among the
// tasks. In an audit the join must also match AUDIT_ID, which and_same_audit adds.
const Sql kSectionLinks{"select T.STEP_ID, T.TASK_ID, T.IMPACT_ON_CHILDREN, S.STEP_SHIF as STEP_CODE, S.STEP_NAME, "
                        "S.STEP_DESC, S.STEP_UID, S.NAMESPACE_ID from %st_view% T "
                        "join %tm%AUDIT_STEPS S on S.STEP_ID = T.STEP_ID %and_same_audit% "
                        "where T.%link_owner% = :ROOT_ID order by S.STEP_SHIF, S.STEP_NAME",
                        BothPlans()};
// Gives a section the same display columns, under the same aliases, as kSectionLinks, so that a
// link just added looks like one loaded from the database. A column added to one belongs in the
// other too.
const Sql kSection{"select STEP_SHIF as STEP_CODE, STEP_NAME, STEP_DESC, STEP_UID, NAMESPACE_ID from %tm%AUDIT_STEPS "
                   "where STEP_ID = :STEP_ID %and_audit%",
                   BothPlans()};
const Sql kAddSectionLink{"execute procedure %add_step%(:STEP_ID, %audit_value% :TASK_ID, :IMPACT_ON_CHILDREN)",
                          BothPlans()};
const Sql kDeleteSectionLink{"execute procedure %delete_step%(:STEP_ID, %audit_value% :TASK_ID)", BothPlans()};

const Sql kDocumentLinks{"select T.ITEM_ID, T.TASK_ID, S.ITEM_SHIF as ITEM_CODE, S.ITEM_NAME, S.ITEM_DESC, "
                         "S.ITEM_TYPE, S.ITEM_UID, S.NAMESPACE_ID from %it_view% T "
                         "join %tm%AUDIT_STEP_ITEMS S on S.ITEM_ID = T.ITEM_ID %and_same_audit% "
                         "where T.%link_owner% = :ROOT_ID order by S.ITEM_SHIF, S.ITEM_NAME",
                         BothPlans()};
// The counterpart of kSection: its columns and aliases have to match the display columns of
// kDocumentLinks.
const Sql kDocument{"select ITEM_SHIF as ITEM_CODE, ITEM_NAME, ITEM_DESC, ITEM_TYPE, ITEM_UID, NAMESPACE_ID "
                    "from %tm%AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID %and_audit%",
                    BothPlans()};
const Sql kAddDocumentLink{"execute procedure %add_item%(:ITEM_ID, %audit_value% :TASK_ID)", BothPlans()};
const Sql kDeleteDocumentLink{"execute procedure %delete_item%(:ITEM_ID, %audit_value% :TASK_ID)", BothPlans()};

// Both ways to a new task draw from this generator: the key of Plan for a row added in the editor,
// and New for an imported one. Their IDs therefore come from one sequence.
constexpr char kGenerator[] = "GEN_AUDIT_SCHEDULER_TASKS_ID";

/// A number of hours or days, or the text for none.
Field::GetText Units(const QString& unit, const QString& none = {})
{
    // Captures by copy, as the returned function is called long after the arguments are gone. With
    // the unit "h" a value of 8 reads "8 h"; a null gives the text for none without a unit.
    return [=](const Row&, const Value& value) { return value.isNull() ? none : value.toString() + ' ' + unit; };
}

Value Optional(const std::optional<qint64>& value)
{
    return value ? Value(*value) : Value();
}

/// Roles are 1 to 3; what a document holds besides stands for none.
Value Role(int value)
{
    // The export writes an empty role as 0, and this turns that 0 back into null, so a plan
    // survives the way out and in again. A 4 becomes null as well.
    return value >= ptrTeamLeader && value <= ptrPartner ? Value(value) : Value();
}

// Unlike Role, a value out of range becomes pmNone and not null, so an imported task has a number
// in both milestone columns.
int Milestone(int value)
{
    return value >= pmNone && value <= pmPlannedEnd ? value : pmNone;
}

} // namespace

// Sets up the three data sets for the store's mode. Plan has to be defined before the other two
// name it as their master.
TAuditStructProjectPlanDM::TAuditStructProjectPlanDM(TMethodStore& store) : TReferenceListDM(store)
{
    const QStringList milestones = TCaptions::Of(pmNone).Captions;
    // A new task has its TASK_ID before it is stored, because subtasks and links added to it in
    // memory already refer to that ID.
    Plan.define(
        {.select = store.Text(kTasks),
         .key = DrawnKey("TASK_ID", kGenerator),
         .write = [this](const Change& change) { WriteTask(change); },
         .cached = true},
        {Field{"TASK_ID", tr("Task ID")}.readOnly().hidden(), Field{"PARENT_TASK_ID", tr("Parent ID")}.hidden(),
         Field{"TASK_TITLE", tr("Title")},
         Field{"TASK_DURATION", tr("Duration")}.range(0, 2147483647).onGetText(Units(tr("h"), tr("<unknown>"))),
         Field{"TASK_CODE", tr("Code")}, Field{"TASK_DESCRIPTION", tr("Description")}.hidden(),
         Field{"SET_ASSIGNEE", tr("Set team member as Assignee")}.choices(PlanTeamRoleChoices()).hidden(),
         Field{"SET_REVIEWER", tr("Set team member as Reviewer")}.choices(PlanTeamRoleChoices()).hidden(),
         Field{"SET_START_DATE_MILESTONE", tr("Set start date milestone")}
             .choicesFrom(milestones)
             .initially(0)
             .hidden(),
         Field{"START_DATE_OFFSET", tr("Start date offset")}.initially(0).onGetText(Units(tr("d"))).hidden(),
         Field{"SET_DUE_DATE_MILESTONE", tr("Set due date milestone")}.choicesFrom(milestones).initially(0).hidden(),
         Field{"END_DATE_OFFSET", tr("End date offset")}.initially(0).onGetText(Units(tr("d"))).hidden(),
         Field{"TASK_NO", tr("№")}.readOnly().hidden(), Field{"TASK_PRIORITY", tr("Priority")}.initially(0).hidden(),
         Field{"VISIBLE_FOR_CLIENT", tr("Visible for client")}.boolean().initially(false).hidden(),
         Field{"COMPLETE_ON_WP_COMPLETED", tr("Complete task when WPs are completed")}
             .boolean()
             .initially(true)
             .hidden(),
         Field{"PM_TASK_ID", tr("Created Task ID")}.readOnly().hidden()});
    Plan.setTree("TASK_ID", "PARENT_TASK_ID");
    RemoveBranches(Plan);
    // Lines that share a number, as two who add at once leave them, stand by key as the engagement's plan has them.
    Plan.setSort("TASK_NO;TASK_ID");
    // After the others; a plan file may have brought the highest number there is, and the save numbers the tasks anew.
    Plan.newRow.add([this] {
        // With 7 as the highest number the new task gets 8, and in an empty plan 1. The sum is
        // taken in 64 bits: 2147483647 + 1 would overflow an int, so it is cut back to 2147483647
        // only afterwards.
        const qint64 highest = Plan.aggregate(Aggregate::Max, "TASK_NO").orElse(0).toInt64();
        Plan.set("TASK_NO", int(std::min<qint64>(highest + 1, std::numeric_limits<int>::max())));
    });

    // The flag passed to WriteLink tells the two kinds of link apart: true here, false for
    // Documents. The columns shown are read-only because they belong to the section, not to the
    // link.
    Sections.define({.select = store.Text(kSectionLinks),
                     .write = [this](const Change& change) { WriteLink(change, true); },
                     .cached = true},
                    {Field{"STEP_CODE", tr("Code")}.readOnly(), Field{"STEP_NAME", tr("Name")}.readOnly(),
                     Field{"IMPACT_ON_CHILDREN", tr("Impact")}
                         .choicesFrom(TCaptions::Of(TImpactOnChildren(0)).Captions)
                         .initially(2)
                         .readOnly(),
                     Field{"STEP_DESC", tr("Description")}.readOnly().hidden(),
                     Field{"STEP_ID", tr("Section ID")}.hidden(), Field{"TASK_ID"}.hidden(), Field{"STEP_UID"}.hidden(),
                     Field{"NAMESPACE_ID"}.hidden()});
    // Ties the links to the current task, which is why AddSections works on the current row of
    // Plan. Code that needs the links of other tasks goes through allRows and compares TASK_ID
    // itself, as the export does.
    Sections.setMaster(&Plan, "TASK_ID");

    Documents.define({.select = store.Text(kDocumentLinks),
                      .write = [this](const Change& change) { WriteLink(change, false); },
                      .cached = true},
                     {Field{"ITEM_CODE", tr("Code")}.readOnly(), Field{"ITEM_NAME", tr("Name")}.readOnly(),
                      Field{"ITEM_TYPE", tr("Type")}.readOnly().onGetText([](const Row&, const Value& value) {
                          // The column stores the ID of a type, and the grid shows the name that
                          // the factory has for it. A null must not reach the factory.
                          return value.isNull() ? QString() : StepItemsFactory().TypeByID(value.toString()).Name();
                      }),
                      Field{"ITEM_DESC", tr("Description")}.readOnly().hidden(),
                      Field{"ITEM_ID", tr("Document ID")}.hidden(), Field{"TASK_ID"}.hidden(),
                      Field{"ITEM_UID"}.hidden(), Field{"NAMESPACE_ID"}.hidden()});
    Documents.setMaster(&Plan, "TASK_ID");
}

// Works on the whole plan as one flat list, parents before their children: the moved task is taken
// out with all below it, put in elsewhere, and the list is numbered from 1. With A, A1, B, C,
// dropping C above B gives A, A1, C, B; only C (4 to 3) and B (3 to 4) get a new number.
void TAuditStructProjectPlanDM::Move(RowId moved, RowId target, DropPosition position)
{
    // An edit still open in the current row is posted first, so that the order and the parents
    // read below are up to date.
    Plan.post();
    if (moved == target)
        return;
    std::vector<RowId> order;
    for (const Row& task : Plan.descendantsOf(kNoRow))
        order.push_back(task.id());
    std::vector<RowId> subtree{moved};
    for (const Row& task : Plan.descendantsOf(moved))
        subtree.push_back(task.id());
    // A task dropped onto one of its own subtasks would become its own ancestor, and the branch
    // could no longer be reached from the top. Such a drop changes nothing.
    if (std::ranges::find(subtree, target) != subtree.end())
        return;
    std::erase_if(order, [&](RowId id) { return std::ranges::find(subtree, id) != subtree.end(); });

    // Above goes before the target; below and under go after all that hangs below it.
    auto at = std::ranges::find(order, target);
    // Above and below make the moved task a sibling of the target, so it takes the target's
    // parent, which is null at the top level. Only a drop on the target makes the target itself
    // the parent.
    Value parent = Plan.row(target)["PARENT_TASK_ID"];
    if (position != DropPosition::Above) {
        const std::vector<Row> below = Plan.descendantsOf(target);
        at = below.empty() ? at + 1 : std::ranges::find(order, below.back().id()) + 1;
        if (position == DropPosition::On)
            parent = Plan.row(target)["TASK_ID"];
    }
    order.insert(at, subtree.begin(), subtree.end());

    const DataSet::Batch batch(Plan);
    // A parent that stays the same is not written, so a move among siblings does not name
    // PARENT_TASK_ID as changed and cannot overwrite a colleague's change of it.
    if (Plan.row(moved)["PARENT_TASK_ID"] != parent)
        Plan.update(moved, {{"PARENT_TASK_ID", parent}});
    // Only tasks whose number differs are updated, which keeps the others out of the save. A
    // missing number counts as -1 and so never equals a position, as these start at 1.
    for (size_t i = 0; i < order.size(); ++i)
        if (Plan.row(order[i])["TASK_NO"].orElse(-1).toInt() != int(i) + 1)
            Plan.update(order[i], {{"TASK_NO", int(i) + 1}});
}

// Links the sections to the current task of Plan and returns how many links are new. Without a
// current task nothing is added and the result is 0, so a caller has to move Plan to the right
// task first.
int TAuditStructProjectPlanDM::AddSections(const std::vector<qint64>& stepIDs, int impact)
{
    Plan.post();
    if (Plan.currentId() == kNoRow)
        return 0;
    int added = 0;
    for (const qint64 stepID : stepIDs) {
        // Skips a section that the task already has. As each link is appended before the next ID
        // is looked up, an ID given twice in the list is also added and counted once.
        if (Sections.find("STEP_ID", stepID))
            continue;
        Record values{{"STEP_ID", stepID}, {"TASK_ID", Plan["TASK_ID"]}, {"IMPACT_ON_CHILDREN", impact}};
        // The name, code and description are only for show. If the section cannot be read, the
        // link is still added, without them.
        if (const auto display = Store.Row(kSection, {{"STEP_ID", stepID}}))
            values.merge(*display);
        Sections.append(values);
        ++added;
    }
    return added;
}

// Works as AddSections does, with the same need for a current task and the same treatment of
// duplicates; a link to a document has no impact.
int TAuditStructProjectPlanDM::AddDocuments(const std::vector<qint64>& itemIDs)
{
    Plan.post();
    if (Plan.currentId() == kNoRow)
        return 0;
    int added = 0;
    for (const qint64 itemID : itemIDs) {
        if (Documents.find("ITEM_ID", itemID))
            continue;
        Record values{{"ITEM_ID", itemID}, {"TASK_ID", Plan["TASK_ID"]}};
        if (const auto display = Store.Row(kDocument, {{"ITEM_ID", itemID}}))
            values.merge(*display);
        Documents.append(values);
        ++added;
    }
    return added;
}

// Hands out row IDs rather than rows, in the form that RemoveTasks takes.
std::vector<RowId> TAuditStructProjectPlanDM::TaskRows()
{
    Plan.post();
    std::vector<RowId> rows;
    for (const Row& task : Plan.allRows())
        rows.push_back(task.id());
    return rows;
}

// An empty list returns before the post, so an edit in progress stays open. Subtasks whose parent
// goes here and that are still in memory at the save are removed by BeforeApply.
void TAuditStructProjectPlanDM::RemoveTasks(const std::vector<RowId>& rows)
{
    if (rows.empty())
        return;
    Plan.post();
    const DataSet::Batch batch(Plan);
    for (const RowId row : rows)
        Plan.remove(row);
}

// Runs ahead of the single writes, and its steps depend on their order: orphans go first so that
// the numbers have no gaps, and new tasks are stored last so that they carry their final numbers.
void TAuditStructProjectPlanDM::BeforeApply()
{
    // What an earlier save left here must not last. An ID still in FInserted, for instance, would
    // make WriteTask skip an insert that this save has to do.
    FInserted.clear();
    FGone.clear();
    FRemovedBelow.clear();
    FRemovedTitles.clear();
    FDeleted.clear();
    Plan.post();

    // The database deletes what hangs below a task with it; the rows in memory follow.
    for (bool removed = true; removed;) {
        // One pass removes one level only, as the set of present IDs is taken before it. With 3
        // below 2 below 1, and 1 gone, the first pass removes 2, the second removes 3, and the
        // third finds nothing and ends the loop.
        removed = false;
        std::set<qint64> present;
        for (const Row& task : Plan.allRows())
            present.insert(task["TASK_ID"].toInt64());
        for (const Row& task : Plan.allRows())
            if (!task["PARENT_TASK_ID"].isNull() && !present.contains(task["PARENT_TASK_ID"].toInt64())) {
                Plan.remove(task.id());
                removed = true;
            }
    }

    for (const Change& change : Plan.changes())
        if (change.kind == ChangeKind::Delete) {
            // Kept for DeleteTask, which gets nothing but an ID: the title serves the message in
            // AfterSave, and the IDs listed under each parent let it delete subtasks first.
            FRemovedTitles[change.row["TASK_ID"].toInt64()] = change.row.text("TASK_TITLE");
            if (!change.row["PARENT_TASK_ID"].isNull())
                FRemovedBelow[change.row["PARENT_TASK_ID"].toInt64()].push_back(change.row["TASK_ID"].toInt64());
        }

    // Taken only after the orphans are gone. The same list serves the numbering and the inserts,
    // and in it a parent stands before its children.
    const std::vector<Row> order = Plan.descendantsOf(kNoRow);
    int no = 0;
    for (const Row& task : order)
        if (task["TASK_NO"].orElse(-1).toInt() != ++no)
            Plan.update(task.id(), {{"TASK_NO", no}});

    // Each parent before its children, whatever the order in which they were added.
    for (const Row& task : order)
        if (Plan.changeOf(task.id()) == ChangeKind::Insert) {
            // The row is read again, since the order was listed before the numbering and the
            // insert needs the number just given.
            const Row row = Plan.row(task.id());
            Store.Work().execute(Store.Text(kAddTask), Store.Scoped(row.record()));
            // The task remains an insert among the changes of Plan, so WriteTask will meet it
            // again and must know that it is already stored.
            FInserted.insert(row["TASK_ID"].toInt64());
        }
}

// Stores one change of Plan. Inserts have normally been done by BeforeApply, updates name their
// changed columns, and deletes go through DeleteTask for the sake of their order.
void TAuditStructProjectPlanDM::WriteTask(const Change& change)
{
    const Row& task = change.row;
    switch (change.kind) {
    case ChangeKind::Insert:
        if (!FInserted.contains(task["TASK_ID"].toInt64()))
            Store.Work().execute(Store.Text(kAddTask), Store.Scoped(task.record()));
        break;
    case ChangeKind::Update: {
        // The names come enclosed in commas, so a task that was only renumbered gives exactly
        // ",TASK_NO,". If its title changed too, the text differs and the error below is thrown
        // on.
        const QString changed = changedColumns(task, kTaskColumns);
        try {
            Store.Work().execute(Store.Text(kUpdateTask), Store.Scoped(task.record()).set("CHANGED_COLUMNS", changed));
        } catch (const DatabaseError& error) {
            // A task that the save only numbers anew, as the tasks around it moved, and that a colleague deleted
            // meanwhile (with the task above it, perhaps) has nothing of the user's to keep: it is left out, and the
            // rest is stored. A change of the user's own to a task gone is refused whole, as before.
            if (changed != ",TASK_NO," || error.exceptionKey() != "RowGone")
                throw;
            FGone << task.text("TASK_TITLE");
        }
        break;
    }
    case ChangeKind::Delete:
        DeleteTask(task["TASK_ID"].toInt64());
        break;
    case ChangeKind::None:
        break;
    }
}

// Deletes the subtasks before the task itself. The other way round, the database would take them
// along with their parent, and their own deletes would then fail as if a colleague had been there
// first. With 3 below 2 below 1, a change for 1 deletes 3, 2 and 1 in that order.
void TAuditStructProjectPlanDM::DeleteTask(qint64 taskID)
{
    // The changes for the subtasks arrive on their own as well, before or after that of the
    // parent. Whichever comes first does the delete, and the later call ends here.
    if (!FDeleted.insert(taskID).second)
        return;
    if (const auto below = FRemovedBelow.find(taskID); below != FRemovedBelow.end())
        for (const qint64 subtask : below->second)
            DeleteTask(subtask);
    try {
        Store.Work().execute(Store.Text(kDeleteTask), Store.Scoped({{"TASK_ID", taskID}}));
    } catch (const DatabaseError& error) {
        // A colleague deleted it meanwhile, as this user meant to: that is told, and the rest is stored.
        if (error.exceptionKey() != "RowGone")
            throw;
        // The title is there for each ID that gets here, because such IDs come from the deleted
        // rows that BeforeApply went through.
        FGone << FRemovedTitles[taskID];
    }
}

void TAuditStructProjectPlanDM::AfterSave()
{
    if (FGone.isEmpty())
        return;
    // Empties the list before anything is refreshed or shown, so the same tasks are not reported a
    // second time.
    const QStringList gone = std::exchange(FGone, {});
    // The tasks in question may still stand in memory, with their links, so all data sets are read
    // anew before the user is told.
    for (DataSet* dataSet : DatasetList.Items())
        dataSet->refresh();
    showInformation(tr("Another user deleted these tasks meanwhile, so they are no longer in the plan: %1. Your other "
                       "changes were saved.")
                        .arg(gone.join(", ")));
}

// Stores a link of either kind, chosen by the flag. An update of a link falls through both
// branches and writes nothing.
void TAuditStructProjectPlanDM::WriteLink(const Change& change, bool section)
{
    // Links are only added and removed; what they show comes from the section or the document.
    const QString key = section ? "STEP_ID" : "ITEM_ID";
    Params params = Store.Scoped({{key, change.row[key]}, {"TASK_ID", change.row["TASK_ID"]}});
    // Only the statement that adds a section has a parameter for the impact; those for documents
    // know none.
    if (section)
        params.set("IMPACT_ON_CHILDREN", change.row["IMPACT_ON_CHILDREN"]);
    if (change.kind == ChangeKind::Insert)
        Store.Work().execute(Store.Text(section ? kAddSectionLink : kAddDocumentLink), params);
    else if (change.kind == ChangeKind::Delete)
        Store.Work().execute(Store.Text(section ? kDeleteSectionLink : kDeleteDocumentLink), params);
}

// Adds a task at the ID given, or at the next of the generator if it is negative, and returns that
// ID. Values are brought into the form the table holds: an empty description or code becomes null,
// and so does an unknown role. The parent is taken as it stands, so an import that draws new IDs
// has to map it afterwards.
qint64 TAuditProjectPlan::New(const TTask& task, qint64 id)
{
    if (id < 0)
        id = Store().NextID(kGenerator);
    Data().Plan.append({{"TASK_ID", id},
                        {"PARENT_TASK_ID", Optional(task.ParentID)},
                        {"TASK_TITLE", task.Title},
                        {"TASK_DESCRIPTION", task.Description.isEmpty() ? Value() : Value(task.Description)},
                        {"TASK_DURATION", Optional(task.Duration)},
                        {"SET_REVIEWER", task.SetReviewer ? Role(*task.SetReviewer) : Value()},
                        {"SET_ASSIGNEE", task.SetAssignee ? Role(*task.SetAssignee) : Value()},
                        {"SET_START_DATE_MILESTONE", Milestone(task.SetStartDateMilestone)},
                        {"SET_DUE_DATE_MILESTONE", Milestone(task.SetDueDateMilestone)},
                        {"START_DATE_OFFSET", task.StartDateOffset},
                        {"END_DATE_OFFSET", task.DueDateOffset},
                        {"TASK_NO", task.TaskNo},
                        {"TASK_PRIORITY", task.Priority},
                        {"VISIBLE_FOR_CLIENT", task.VisibleForClient},
                        {"COMPLETE_ON_WP_COMPLETED", task.CompleteOnWPCompleted},
                        {"TASK_CODE", task.Code.isEmpty() ? Value() : Value(task.Code)}});
    return id;
}

void TAuditProjectPlan::SaveToXMLDocument(const xml::Document& document)
{
    // The plan must be loaded and open edits posted before the rows are read, or the document
    // would lack what the user has just typed.
    Load();
    TAuditStructProjectPlanDM& data = Data();
    data.DatasetList.Post();
    const TXMLBRMPProjectPlan tasks = GetProjectPlan(document);
    TAuditNamespaces& namespaces = Method().Namespaces();
    const auto namespaceOf = [&](const Row& row) {
        return row["NAMESPACE_ID"].isNull() ? QString() : namespaces.GetNamespace(row["NAMESPACE_ID"].toInt64());
    };
    // Goes down the tree from the top, so a parent is written before its subtasks and the document
    // keeps the order of the plan.
    for (const Row& task : data.Plan.descendantsOf(kNoRow)) {
        const TXMLBRMPProjectPlanTask element = tasks.Add();
        const Value id = task["TASK_ID"];
        element.ID = id.toInt64();
        element.Title = task.text("TASK_TITLE");
        element.Description = task["TASK_DESCRIPTION"].toString();
        // A missing duration stays missing, because 0 hours is a value of its own. Roles,
        // milestones and offsets are written as 0 instead when they are empty.
        element.Duration = task["TASK_DURATION"].isNull() ? std::optional<qint64>() : task["TASK_DURATION"].toInt64();
        element.SetReviewer = qint16(task["SET_REVIEWER"].orElse(0).toInt());
        element.SetAssignee = qint16(task["SET_ASSIGNEE"].orElse(0).toInt());
        element.SetStartDateAsMilestone = qint8(task["SET_START_DATE_MILESTONE"].orElse(0).toInt());
        element.SetDueDateAsMilestone = qint8(task["SET_DUE_DATE_MILESTONE"].orElse(0).toInt());
        element.StartDateOffset = task["START_DATE_OFFSET"].orElse(0).toInt();
        element.DueDateOffset = task["END_DATE_OFFSET"].orElse(0).toInt();
        element.No = task["TASK_NO"].orElse(0).toInt();
        element.TaskPriority = qint8(task["TASK_PRIORITY"].orElse(0).toInt());
        element.ParentID = task["PARENT_TASK_ID"].isNull() ? std::optional<qint64>() : task["PARENT_TASK_ID"].toInt64();
        element.VisibleForClient = task["VISIBLE_FOR_CLIENT"].orElse(false).toBool();
        element.CompleteIfWPsCompleted = task["COMPLETE_ON_WP_COMPLETED"].orElse(false).toBool();
        element.Code = task["TASK_CODE"].toString();
        const auto sections = element.Sections();
        // Goes through the links of the whole plan and picks those of this task, so the export
        // need not move the current row of Plan.
        for (const Row& link : data.Sections.allRows())
            if (link["TASK_ID"] == id) {
                const TXMLBRMPProjectPlanSection section = sections.Add();
                section.ID = link["STEP_ID"].toInt64();
                section.Impact = qint16(link["IMPACT_ON_CHILDREN"].orElse(0).toInt());
                // The UID and the namespace go along with the ID, as an import from a file finds
                // the section by these two and not by the ID.
                section.UID = link["STEP_UID"].orElse(0).toInt64();
                section.Namespace = namespaceOf(link);
            }
        const auto items = element.Items();
        for (const Row& link : data.Documents.allRows())
            if (link["TASK_ID"] == id) {
                const TXMLBRMPProjectPlanItem item = items.Add();
                item.ID = link["ITEM_ID"].toInt64();
                item.UID = link["ITEM_UID"].orElse(0).toInt64();
                item.Namespace = namespaceOf(link);
            }
    }
}

// Adds the tasks of a document to the plan in three stages: read and check, append the tasks, then
// set links and parents. The stages must not be mixed, as a task may come before its parent and a
// fault in the last task must leave the plan as it was.
void TAuditProjectPlan::LoadFromXMLDocument(const xml::Document& document, TImportContext& import)
{
    Load();
    TAuditStructProjectPlanDM& data = Data();
    data.DatasetList.Post();
    const TXMLBRMPProjectPlan tasks = GetProjectPlan(document);
    // There are three cases: a file imported on its own, a package whose parts get new IDs, and a
    // method loaded with its IDs kept. In the third both flags are false and IDs are used as they
    // stand.
    const bool fromPackage = import.MethodLoading && !import.KeepsIDs;
    const bool fromFile = !import.MethodLoading;
    // A reference into the import context: the pairs of old and new task ID entered below stay
    // there after this method returns.
    TIDMap& taskIDs = import.NomIDs.ProjectTasks;
    std::vector<qint64> added;

    // Turns a reference in the document into an ID of this method. A file is matched by UID and
    // namespace, and a package through the map of IDs, where a missing entry refuses the whole
    // document.
    const auto referenced = [&](qint64 id, qint64 uid, const QString& space, const TIDMap& map, bool section) {
        if (fromFile)
            return section ? Method().FindStepIDNS(uid, space) : Method().FindItemIDNS(uid, space);
        if (!fromPackage)
            return id;
        if (!map.contains(id))
            throw Error((section ? tr("The plan refers to the section %1, which the package does not hold")
                                 : tr("The plan refers to the document %1, which the package does not hold"))
                            .arg(id));
        return map.value(id);
    };

    // The whole document is read before the plan changes, so that one refused anywhere adds none of its tasks.
    struct Read
    {
        qint64 ID;
        TTask Task;
        std::vector<std::pair<qint64, int>> Sections; ///< each with its impact
        std::vector<qint64> Items;
    };
    std::vector<Read> read;
    std::set<qint64> readIDs;
    for (const TXMLBRMPProjectPlanTask& element : tasks.All()) {
        const xml::Element& node = element.Element();
        // The reference holds only until the next element is appended, as the vector may then move
        // its contents; it is used within this pass alone.
        Read& each = read.emplace_back(Read{.ID = element.ID(),
                                            .Task = {.Title = element.Title(),
                                                     .Description = element.Description(),
                                                     .ParentID = element.ParentID(),
                                                     .Duration = element.Duration(),
                                                     .SetReviewer = element.SetReviewer(),
                                                     .SetAssignee = element.SetAssignee(),
                                                     .SetStartDateMilestone = element.SetStartDateAsMilestone(),
                                                     .SetDueDateMilestone = element.SetDueDateAsMilestone(),
                                                     .StartDateOffset = element.StartDateOffset(),
                                                     .DueDateOffset = element.DueDateOffset(),
                                                     .TaskNo = element.No(),
                                                     .Priority = element.TaskPriority(),
                                                     .VisibleForClient = element.VisibleForClient(),
                                                     .Code = element.Code()}});
        // If the attribute is absent, the task keeps the default of TTask instead of what the
        // reader gives for a missing one.
        if (node.hasAttribute("CompleteIfWPsCompleted"))
            each.Task.CompleteOnWPCompleted = element.CompleteIfWPsCompleted();
        // Checks against the IDs already mapped in this import as well as those read so far. With
        // a duplicate, a subtask naming that ID would have two possible parents.
        if (taskIDs.contains(each.ID) || !readIDs.insert(each.ID).second)
            throw Error(tr("The document holds the task ID %1 twice").arg(each.ID));
        for (const TXMLBRMPProjectPlanSection& section : element.Sections().All()) {
            const qint64 stepID =
                referenced(section.ID(), section.UID(), section.Namespace(), import.NomIDs.Sections, true);
            // A section without a positive ID is left out and the task is kept. The impact is
            // forced into 0 to 2, so 7 becomes 2 and -1 becomes 0.
            if (stepID > 0)
                each.Sections.emplace_back(stepID, std::clamp<int>(section.Impact(), 0, 2));
        }
        for (const TXMLBRMPProjectPlanItem& item : element.Items().All()) {
            const qint64 itemID = referenced(item.ID(), item.UID(), item.Namespace(), import.NomIDs.Items, false);
            if (itemID > 0)
                each.Items.push_back(itemID);
        }
    }

    // Stands for the tree as the document has it, in its own IDs, with 0 for no parent. If 4 is
    // below 5 and 5 below 4, the document is refused, since walks from the top of the plan would
    // never reach either task.
    std::map<qint64, qint64> parentOf;
    for (const Read& each : read)
        parentOf[each.ID] = each.Task.ParentID.value_or(0);
    if (const auto looped = FirstBelowItself(parentOf))
        throw Error(tr("The document puts the task ID %1 below itself").arg(*looped));

    const DataSet::Batch batch(data.Plan);
    try {
        // The -1 makes New draw an ID. The parents appended here are still the IDs of the
        // document, unless IDs are kept, and are mapped at the end.
        for (const Read& each : read)
            added.push_back(New(each.Task, import.KeepsIDs ? each.ID : -1));
    } catch (...) {
        // A task that the plan refuses, such as one with too long a title, takes back those added before it.
        for (const qint64 id : added)
            data.Plan.remove(data.Plan.findAnywhere("TASK_ID", id).id());
        throw;
    }
    // Entry i of both lists is the same task, as the loop above added one ID for each task read,
    // in the same order.
    for (size_t i = 0; i < read.size(); ++i) {
        taskIDs.insert(read[i].ID, added[i]);
        // AddSections and AddDocuments link to the current task, so Plan has to stand on this one
        // before they are called.
        data.Plan.moveTo(data.Plan.findAnywhere("TASK_ID", added[i]).id());
        // Added one at a time because each section has its own impact, while AddSections takes a
        // single one for its whole list.
        for (const auto& [stepID, impact] : read[i].Sections)
            data.AddSections({stepID}, impact);
        for (const qint64 itemID : read[i].Items)
            data.AddDocuments({itemID});
    }

    // A parent that the document does not hold makes the task a top-level one.
    if (!import.KeepsIDs)
        for (const qint64 id : added) {
            // Runs only now that all new IDs are in the map. If the document holds 10, and 11
            // below it, and they became 501 and 502, the parent of 502 changes from 10 to 501; a
            // parent 99 that is not in the map becomes null.
            const Row task = data.Plan.findAnywhere("TASK_ID", id);
            const Value parent = task["PARENT_TASK_ID"];
            if (parent.isNull())
                continue;
            const Value mapped = taskIDs.contains(parent.toInt64()) ? Value(taskIDs.value(parent.toInt64())) : Value();
            data.Plan.update(task.id(), {{"PARENT_TASK_ID", mapped}});
        }
    // A document without tasks leaves the plan unchanged, so no change is signalled.
    if (!added.empty())
        DoChange();
}

void TAuditProjectPlan::ExportToFile(const QString& fileName)
{
    const xml::Document document;
    SaveToXMLDocument(document);
    document.save(fileName);
}

void TAuditProjectPlan::ImportFromFile(const QString& fileName)
{
    ImportFromDocument(xml::Document::fromBytes(readFile(fileName)));
}

// Starts with a context of its own, so the check for duplicate IDs concerns this document alone
// and not an earlier import.
void TAuditProjectPlan::ImportFromDocument(const xml::Document& document)
{
    TImportContext import;
    LoadFromXMLDocument(document, import);
}

} // namespace quenley
