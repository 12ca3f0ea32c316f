/*
 * Loads, edits and stores one activity together with the data sets that its kind adds. Both
 * constructors run Define, which combines the common columns with the kind's own; loading then
 * opens the sets, and AppendNew adds a row for a new activity. Edits stay cached until DoSaveData
 * posts and writes them. When a second module is set as the subsequent one, its record is written
 * within the same save, using FHoldHandover to keep its new assignee back until the end.
 */
#include "practice/work/activities/activity_data.h"

#include "practice/work/activities/activity_kinds.h"

#include <QScopedValueRollback>

namespace quenley {
namespace {

const Sql kAssignees{"select EMPLOYEE_ID, EMPLOYEE_NAME, POSITION_NAME from VIEW_EMPLOYEE_WITH_POSITION "
                     "where IS_EMPLOYED = 1 order by EMPLOYEE_NAME"};
const Sql kActivityOptions{"select ACTIVITIES_END_WITH_FINAL, ACTIVITIES_START_TASK_WITH_ACT, "
                           "ACTIVITIES_COPY_RESULT_TO_INIT, ACTIVITIES_HIDE_INITIAL_ON_EDIT "
                           "from VIEW_PM_WORKFLOW_ACTIVITY_OPTS where TASK_ID = :TASK_ID"};
const Sql kTaskDescription{"select TASK_DESCRIPTION from VIEW_PM_TASKS where TASK_ID = :TASK_ID"};
const Sql kTaskOfActivity{"select TASK_ID from VIEW_PM_TASK_ACTIVITY where ACTIVITY_ID = :ACTIVITY_ID"};

// The handover of an activity written without one, as the last write of its save.
const Macros kCommonView{{"view", "VIEW_PM_TASK_ACTIVITY"}};

// Runs while kHandOver is initialised, so it cannot rely on kinds being registered at run time,
// and kCommonView has to be defined above it. The result covers the common view and the view of
// each kind, one of which WriteHandover puts in for &view.
std::vector<Macros> HandOverVariants()
{
    std::vector<Macros> variants{kCommonView};
    for (const char* view : ActivityKindViews())
        variants.push_back({{"view", view}});
    return variants;
}

const Sql kHandOver{"update &view set NEW_ASSIGNEE = :NEW_ASSIGNEE where ACTIVITY_ID = :ACTIVITY_ID",
                    HandOverVariants()};

// Limits both note fields and the task description copied into one of them, so the copy fits its
// column.
constexpr int kNoteSize = 1024;

// A missing row, a null and any number but 1 all count as not set.
bool IsSet(const std::optional<Record>& row, const char* name)
{
    return row && !(*row)[name].isNull() && (*row)[name].toInt() == 1;
}

} // namespace

TActivityOptions ReadActivityOptions(Transaction& read, qint64 taskID)
{
    const std::optional<Record> row = read.row(kActivityOptions, {{"TASK_ID", taskID}});
    return {.EndWithFinal = IsSet(row, "ACTIVITIES_END_WITH_FINAL"),
            .StartTaskWithAct = IsSet(row, "ACTIVITIES_START_TASK_WITH_ACT"),
            .CopyResultToInit = IsSet(row, "ACTIVITIES_COPY_RESULT_TO_INIT"),
            .HideInitialOnEdit = IsSet(row, "ACTIVITIES_HIDE_INITIAL_ON_EDIT")};
}

TPMTasksActivityDM::TPMTasksActivityDM(const TTaskActivityType& kind, TActivityPart part, qint64 taskID,
                                       const Value& activityID)
    : FKind(kind), FPart(part), FTaskID(taskID), FActivityID(activityID), FIsNew(activityID.isNull())
{
    Define();
}

TPMTasksActivityDM::TPMTasksActivityDM(const TTaskActivityType& kind, TActivityPart part, qint64 taskID,
                                       Transaction& read, Transaction& update)
    : TTemplateDBDataModuleUT(read, update), FKind(kind), FPart(part), FTaskID(taskID), FIsNew(true)
{
    // The update transaction belongs to the module whose save this one joins, so it is not started
    // from here.
    AutoStartUpdateTransaction = false;
    Define();
}

void TPMTasksActivityDM::Define()
{
    Assignees.define({.select = kAssignees},
                     {Field{"EMPLOYEE_ID", FieldType::BigInt}, Field{"EMPLOYEE_NAME", tr("Name")},
                      Field{"POSITION_NAME", tr("Position")}});
    // The list only feeds the assignee lookup; SetReadOnly leaves it out so that it stays
    // read-only in an editable activity.
    Assignees.setReadOnly(true);

    // The kind adds its data sets before OwnFields is asked below, so its fields can refer to them
    // through KindDataSet.
    FKind.DefineData(*this);
    std::vector<Field> fields{
        Field{"ACTIVITY_ID", tr("ID"), FieldType::BigInt}.hidden(),
        Field{"TASK_ID", FieldType::BigInt}.hidden(),
        Field{"ACTIVITY_TYPE", tr("Activity type"), FieldType::String, 31}.choices(TTaskActivityFactory::Choices()),
        Field{"EMPLOYEE_ID", FieldType::BigInt}.hidden(),
        Field{"EMPLOYEE_NAME", tr("Employee"), FieldType::String, 92}.readOnly(),
        Field{"ACTIVITY_DATE", tr("Date"), FieldType::DateTime}.readOnly(),
        Field{"ACTIVITY_CREATED", tr("Created"), FieldType::DateTime}.readOnly(),
        Field{"ACTIVITY_NOTE", tr("Instructions"), FieldType::String, kNoteSize},
        Field{"ACTIVITY_STAGE", tr("Completed:"), FieldType::Integer}.boolean(),
        Field{"ACTIVITY_RESULT", tr("Result"), FieldType::String, kNoteSize},
        Field{"NEXT_ACTIVITY_TYPE", tr("Subsequent activity"), FieldType::String, 31}.choices(
            TTaskActivityFactory::Choices()),
        Field{"NEXT_ACTIVITY_ID", FieldType::BigInt}.hidden(),
        Field{"NEW_ASSIGNEE", tr("New assignee"), FieldType::BigInt}.lookup(Assignees, "EMPLOYEE_ID", "EMPLOYEE_NAME",
                                                                            {"EMPLOYEE_NAME", "POSITION_NAME"})};
    for (Field& own : FKind.OwnFields(*this))
        fields.push_back(std::move(own));
    Activity.define({.select = FKind.SelectStatement(),
                     .writeTo = FKind.View(),
                     .key = {"ACTIVITY_ID", "GEN_PM_TASK_ACTIVITY_ID"},
                     .cached = true,
                     .refreshAfterWrite = true},
                    std::move(fields));
    Activity.newRow.add([this] { NewActivityRecord(); });
    // The handover of a subsequent activity is written last, once every right has been judged.
    Activity.beforeWrite.add([this](const Change& change, Query& statement) {
        // Only the inserted statement gets the null; DoSaveData has kept the chosen assignee for
        // the later update.
        if (FHoldHandover && change.kind == ChangeKind::Insert)
            statement.set(Record{{"NEW_ASSIGNEE", Value()}});
    });
}

DataSet& TPMTasksActivityDM::AddKindDataSet(const QString& name)
{
    // The map only points to the data set, which the module's own list holds. Using a name twice
    // makes it point to the later one.
    DataSet& dataSet = AddDataSet();
    FKindData[name] = &dataSet;
    return dataSet;
}

DataSet& TPMTasksActivityDM::KindDataSet(const QString& name) const
{
    // An unknown name throws std::out_of_range rather than adding an empty entry.
    return *FKindData.at(name);
}

void TPMTasksActivityDM::NewActivityRecord()
{
    // The options are read while loading, so a record appended before that would miss the copied
    // text. An Initial part is left out because its instructions come from the previous activity's
    // result.
    if (FPart == TActivityPart::Edit && FOptions.CopyResultToInit) {
        const Value description = ReadTransaction.scalar(kTaskDescription, {{"TASK_ID", FTaskID}});
        // A description of 1500 characters is cut to its first 1024; a null one leaves the note
        // null.
        Activity.set("ACTIVITY_NOTE", description.isNull() ? Value() : Value(description.toString().left(kNoteSize)));
    }
    Activity.set("ACTIVITY_STAGE", 0);
    Activity.set("TASK_ID", FTaskID);
    Activity.set("ACTIVITY_TYPE", FKind.GetActivityType());
    // The kind comes last, so it can replace the defaults set above.
    FKind.NewRecord(*this);
}

void TPMTasksActivityDM::SetReadOnly(bool readOnly)
{
    // The flag is kept because DoLoadData applies it again once the data sets are open.
    FReadOnly = readOnly;
    for (DataSet* dataSet : DatasetList.Items())
        if (dataSet != &Assignees)
            dataSet->setReadOnly(readOnly);
}

void TPMTasksActivityDM::DoLoadData()
{
    Assignees.open();
    Activity.open({{"ACTIVITY_ID", FActivityID}});
    // A caller that knows only the activity passes -1 as the task; the task is then looked up
    // before the options and the kind's data, which both depend on it. If no task is found it
    // stays -1.
    if (FTaskID < 1 && !FActivityID.isNull())
        FTaskID = ReadTransaction.scalar(kTaskOfActivity, {{"ACTIVITY_ID", FActivityID}}).orElse(Value(-1)).toInt64();
    FOptions = ReadActivityOptions(ReadTransaction, FTaskID);
    // A set with a master follows the activity opened above; the others are opened by the task's
    // key.
    for (const auto& [name, dataSet] : FKindData)
        if (dataSet->master())
            dataSet->open();
        else
            dataSet->open({{"TASK_ID", FTaskID}});
    SetReadOnly(FReadOnly);
}

void TPMTasksActivityDM::AppendNew()
{
    // A record that is already there or being entered is kept, so a second call adds nothing.
    if (!Activity.isEmpty() || Activity.isEditing())
        return;
    Activity.append();
}

void TPMTasksActivityDM::PostEdits()
{
    // BeforePost gets the kind's last changes in while the record is still being edited. The loop
    // below then posts whatever other rows are open.
    if (Activity.isEditing()) {
        FKind.BeforePost(*this);
        Activity.post();
    }
    for (DataSet* dataSet : DatasetList.Items())
        if (dataSet->isEditing())
            dataSet->post();
}

void TPMTasksActivityDM::Write(bool holdHandover)
{
    // The rollback resets the flag even when the write throws, so a later save does not lose its
    // assignee.
    const QScopedValueRollback hold(FHoldHandover, holdHandover);
    applyUpdates({&Activity});
    // The kind's own data follows the activity, so rows that refer to it find it stored.
    FKind.SaveOwnData(*this);
    if (!Activity.isEmpty())
        FActivityID = Activity["ACTIVITY_ID"];
}

void TPMTasksActivityDM::WriteHandover(const Value& assignee)
{
    if (assignee.isNull())
        return;
    // The bytes need a name of their own: the macro takes a bare pointer, which must stay valid
    // during the call.
    const QByteArray view = FKind.View().toLatin1();
    // FActivityID is set by Write, so this may only run after it.
    UpdateTransaction.execute(kHandOver.with({{"view", view.constData()}}),
                              {{"NEW_ASSIGNEE", assignee}, {"ACTIVITY_ID", FActivityID}});
}

/// The activity and the one it names as its next step are one save. The next one is written first, without its
/// handover, so that the link names a stored activity; then this one; then the handover, whose rights were judged
/// while the task was still this employee's.
void TPMTasksActivityDM::DoSaveData()
{
    PostEdits();
    Value handover;
    if (FSubsequent) {
        FSubsequent->PostEdits();
        // Read before Write(true), which stores the row without its assignee and refreshes it.
        handover = FSubsequent->Activity["NEW_ASSIGNEE"];
        FSubsequent->Write(true);
    }
    Write(false);
    if (FSubsequent)
        FSubsequent->WriteHandover(handover);
    // From here on a reload opens the stored record instead of appending another.
    FIsNew = false;
}

void TPMTasksActivityDM::DoUnloadData()
{
    // Open edits are dropped before the sets close, so nothing half entered is posted.
    for (DataSet* dataSet : DatasetList.Items())
        if (dataSet->isEditing())
            dataSet->cancel();
    DatasetList.Close();
}

} // namespace quenley
