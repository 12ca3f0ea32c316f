// The return of an offline copy's project plan: the plan's row, its tasks, their plan rows, which template task made
// which task, and the tasks' sections and papers, as the copy made, changed and deleted them, applied on the server
// through the plan's `_S` views inside the return's transaction. The views skip, without an error, what the member
// may not change and a task of another's plan.

#include "core/database/raw_sections.h"
#include "core/modules/engagement.h"
#include "engagement/plan/project_plan.h"
#include "platform/data/query.h"
#include "platform/data/transaction.h"

#include <set>

namespace quenley {
namespace {

#define OFFLINE_TASK_COLUMNS                                                                                           \
    "T.TASK_ID, S.AUDIT_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH, "  \
    "T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, T.PARENT_TASK_ID, "             \
    "T.CONTRACTOR_ID, T.TASK_PRIORITY, T.TASK_VISIBILITY"

/// A table of the plan as the offline copy keeps it: the suffix of its sections and the columns of its primary key,
/// as the change log names them.
struct TOfflineTable
{
    const char* Suffix;
    const char* Table;
    QStringList Keys;
};

// In the order of kOfflineVariants. The plan's row is never deleted on its own, and a template task is the
// methodology's: the copy only points it at another task, so it has no new or deleted rows of the plan's.
constexpr int kPlan = 0, kTasks = 1, kPlanTasks = 2, kTemplate = 3, kSections = 4, kPapers = 5;
const TOfflineTable kTables[] = {{"", "AD_AUDIT_PLAN", {"AUDIT_ID"}},
                                 {"-t", "PM_TASKS", {"TASK_ID"}},
                                 {"-adt", "AD_AUDIT_SCHEDULE_TASK", {"TASK_ID", "AUDIT_ID"}},
                                 {"-ast", "AS_AUDIT_SCHEDULE_TASK", {"AUDIT_ID", "TASK_ID"}},
                                 {"-adts", "AD_AUDIT_SCHEDULE_TASK_STEP", {"STEP_ID", "AUDIT_ID", "TASK_ID"}},
                                 {"-adtsi", "AD_AUDIT_SCHEDULE_TASK_ITEM", {"ITEM_ID", "AUDIT_ID", "TASK_ID"}}};

// The engagement's rows of each table (alias T), read as the offline copy's owner: rows made there carry their
// creation stamp, those that came with the engagement and were changed there only their change stamp. A task is the
// engagement's through its row in the plan. A new link to a section or a paper that the copy made says so
// (NAMES_ROW_LEFT_ON_COPY): those stay on the copy, as the engagement's copy of the methodology does, and under their
// key the server may have a colleague's.
#define NOT_LEFT_ON_COPY "0 as NAMES_ROW_LEFT_ON_COPY"
const std::vector<Macros> kOfflineVariants{
    {{"columns", "T.AUDIT_ID, T.PLAN_CREATED, T.PLAN_CREATED_ON, T.PLAN_CREATED_BY"},
     {"rows", "AD_AUDIT_PLAN T where T.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.AUDIT_ID"},
     {"left", NOT_LEFT_ON_COPY},
     {"changed", "null as CHANGED_COLUMNS"}},
    {{"columns", OFFLINE_TASK_COLUMNS},
     {"rows", "PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID where S.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.TASK_ID"},
     {"left", NOT_LEFT_ON_COPY},
     {"changed", RAW_CHANGED_COLUMNS("PM_TASKS", "'TASK_ID', T.TASK_ID")}},
    {{"columns", "T.TASK_ID, T.AUDIT_ID, T.REVIEWER_ID, T.TASK_NO"},
     {"rows", "AD_AUDIT_SCHEDULE_TASK T where T.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.TASK_ID"},
     {"left", NOT_LEFT_ON_COPY},
     {"changed", RAW_CHANGED_COLUMNS("AD_AUDIT_SCHEDULE_TASK", "'TASK_ID', T.TASK_ID, 'AUDIT_ID', T.AUDIT_ID")}},
    {{"columns", "T.TASK_ID, T.AUDIT_ID, T.PM_TASK_ID"},
     {"rows", "AS_AUDIT_SCHEDULE_TASK T where T.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.TASK_ID"},
     {"left", NOT_LEFT_ON_COPY},
     {"changed", "null as CHANGED_COLUMNS"}},
    {{"columns", "T.STEP_ID, T.AUDIT_ID, T.TASK_ID, T.IMPACT_ON_CHILDREN"},
     {"rows", "AD_AUDIT_SCHEDULE_TASK_STEP T where T.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.TASK_ID, T.STEP_ID"},
     {"left", RAW_LEFT_ON_COPY_IF(RAW_SECTION_MADE_ON_COPY("T.STEP_ID", "T.AUDIT_ID"))},
     {"changed", "null as CHANGED_COLUMNS"}},
    {{"columns", "T.ITEM_ID, T.AUDIT_ID, T.TASK_ID"},
     {"rows", "AD_AUDIT_SCHEDULE_TASK_ITEM T where T.AUDIT_ID = :AUDIT_ID"},
     {"key", "T.TASK_ID, T.ITEM_ID"},
     {"left", RAW_LEFT_ON_COPY_IF(RAW_PAPER_MADE_ON_COPY("T.ITEM_ID", "T.AUDIT_ID"))},
     {"changed", "null as CHANGED_COLUMNS"}}};
const Sql kCreatedRows{"/* owner */ select &columns, &left, &changed from &rows and T.CREATEDON is not null "
                       "order by &key",
                       kOfflineVariants};
// A changed task or plan row names the columns that the copy changed (CHANGED_COLUMNS): the return writes only those.
// The other tables change in one column.
const Sql kChangedRows{"/* owner */ select &columns, &changed from &rows and T.CREATEDON is null "
                       "and T.MODIFIEDON is not null order by &key",
                       kOfflineVariants};

const Sql kApplyPlan{"insert into VIEW_USER_AD_AUDIT_PLAN_S (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY) "
                     "values (:AUDIT_ID, :PLAN_CREATED, :PLAN_CREATED_ON, :PLAN_CREATED_BY)"};
const Sql kInsertTask{"insert into VIEW_USER_AUDIT_PM_TASKS_S (TASK_ID, AUDIT_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, "
                      "DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, "
                      "TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID, TASK_PRIORITY, TASK_VISIBILITY) "
                      "values (:TASK_ID, :AUDIT_ID, :ASSIGNEE_ID, :CREATOR_ID, :START_DATE, :DUE_DATE, :ACTUAL_START, "
                      ":ACTUAL_FINISH, :COMPLETED_BY, :TASK_TITLE, :TASK_DESCRIPTION, :TASK_DURATION, :TASK_STATUS, "
                      "null, :CONTRACTOR_ID, :TASK_PRIORITY, :TASK_VISIBILITY)"};
// The columns of a task that the copy changed, but its parent, which a task made on the copy follows with the new
// tasks' (kSetParent). Whether it is private is among them; an older copy's file, which does not say, leaves it as the
// server has it.
// clang-format off
#define QUENLEY_TASK_CHANGED_COLUMNS                                                                                   \
    RAW_SET_CHANGED("ASSIGNEE_ID") ", " RAW_SET_CHANGED("CREATOR_ID") ", " RAW_SET_CHANGED("START_DATE") ", "          \
    RAW_SET_CHANGED("DUE_DATE") ", " RAW_SET_CHANGED("ACTUAL_START") ", " RAW_SET_CHANGED("ACTUAL_FINISH") ", "        \
    RAW_SET_CHANGED("COMPLETED_BY") ", " RAW_SET_CHANGED("TASK_TITLE") ", " RAW_SET_CHANGED("TASK_DESCRIPTION") ", "   \
    RAW_SET_CHANGED("TASK_DURATION") ", " RAW_SET_CHANGED("TASK_STATUS") ", " RAW_SET_CHANGED("CONTRACTOR_ID") ", "    \
    RAW_SET_CHANGED("TASK_PRIORITY") ", " RAW_SET_CHANGED("TASK_VISIBILITY")
// A changed task, in the columns that the copy changed; a task that the server no longer has in this plan is left as
// it is.
const Sql kUpdateTask{"update VIEW_USER_AUDIT_PM_TASKS_S set " QUENLEY_TASK_CHANGED_COLUMNS ", "
                      RAW_SET_CHANGED("PARENT_TASK_ID") " where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
// A task that an earlier return brought, changed in the columns that the copy changed since it made it.
const Sql kChangeReturnedTask{"update VIEW_USER_AUDIT_PM_TASKS_S set " QUENLEY_TASK_CHANGED_COLUMNS " "
                              "where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
#undef QUENLEY_TASK_CHANGED_COLUMNS
// clang-format on
const Sql kSetParent{"update VIEW_USER_AUDIT_PM_TASKS_S set PARENT_TASK_ID = :PARENT_TASK_ID "
                     "where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kDeleteTask{"delete from VIEW_USER_AUDIT_PM_TASKS_S where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertPlanTask{"insert into VIEW_USER_AD_AUDIT_SCH_TASK_S (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO) "
                          "values (:TASK_ID, :AUDIT_ID, :REVIEWER_ID, :TASK_NO)"};
// clang-format off
const Sql kUpdatePlanTask{"update VIEW_USER_AD_AUDIT_SCH_TASK_S set "
                          RAW_SET_CHANGED("REVIEWER_ID") ", "
                          RAW_SET_CHANGED("TASK_NO") " "
                          "where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
// clang-format on
const Sql kDeletePlanTask{
    "delete from VIEW_USER_AD_AUDIT_SCH_TASK_S where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kUpdateTemplate{"update VIEW_USER_AS_AUDIT_SCH_TASK_S set PM_TASK_ID = :PM_TASK_ID "
                          "where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
const Sql kInsertSection{"insert into VIEW_USER_AD_AUDIT_SCH_TST_S (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                         "values (:STEP_ID, :AUDIT_ID, :TASK_ID, :IMPACT_ON_CHILDREN)"};
const Sql kUpdateSection{"update VIEW_USER_AD_AUDIT_SCH_TST_S set IMPACT_ON_CHILDREN = :IMPACT_ON_CHILDREN "
                         "where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
const Sql kDeleteSection{"delete from VIEW_USER_AD_AUDIT_SCH_TST_S "
                         "where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
const Sql kInsertPaper{"insert into VIEW_USER_AD_AUDIT_SCH_TIT_S (ITEM_ID, AUDIT_ID, TASK_ID) "
                       "values (:ITEM_ID, :AUDIT_ID, :TASK_ID)"};
const Sql kDeletePaper{"delete from VIEW_USER_AD_AUDIT_SCH_TIT_S "
                       "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
const Sql kSectionPresent{"select count(*) from VIEW_USER_AD_AUDIT_SCH_TST_S "
                          "where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
const Sql kPaperPresent{"select count(*) from VIEW_USER_AD_AUDIT_SCH_TIT_S "
                        "where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID"};
const Sql kPlanTaskPresent{
    "select count(*) from VIEW_USER_AD_AUDIT_SCH_TASK_S where TASK_ID = :TASK_ID and AUDIT_ID = :AUDIT_ID"};
// Those of a task's links to a section or a paper that the login merging made, by their creation stamp.
const Sql kSectionMadeByCaller{"select count(*) from VIEW_USER_AD_AUDIT_SCH_TST_S where STEP_ID = :STEP_ID "
                               "and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID and MADE_BY_CALLER = 1"};
const Sql kPaperMadeByCaller{"select count(*) from VIEW_USER_AD_AUDIT_SCH_TIT_S where ITEM_ID = :ITEM_ID "
                             "and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID and MADE_BY_CALLER = 1"};

constexpr const char* kTaskPairs = "PM_TASKS";
constexpr const char* kTasksView = "VIEW_USER_AUDIT_PM_TASKS_S";

QString SectionOf(const QString& base, int table, const char* kind)
{
    return base + kTables[table].Suffix + kind;
}

/// Runs `apply` for every row of the section, in the engagement being returned and with the server's key of each task
/// that the row names (`columns`), the copy's for one that was there before.
void Apply(Transaction& write, const SqlText& apply, const QString& fileName, qint64 audit,
           std::initializer_list<const char*> columns = {"TASK_ID"})
{
    Query statement(write, apply);
    ForEachRawRow(fileName, [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        for (const char* column : columns)
            if (!row[column].isNull())
                row.set(column, PairedID(write, row[column].toInt64(), kTaskPairs));
        ExecuteRawRow(statement, row.set("AUDIT_ID", audit), blobs);
    });
}

/// A row of the plan without a key of its own (`table`: a task's row in the plan, its link to a section or a paper),
/// named by its task and what it links, and counted under its view where it is not applied. A link that a return found
/// on the server, a colleague's of the same task and section or paper, is told by its stamp, so that the copy's
/// deletion of its own leaves it. A task's row in the plan needs none: the copy makes one only for a task that it made,
/// which no colleague's row names, or for one that it took out of the plan first, whose removal then goes as that of
/// a row that came with the engagement.
TRowWithoutKey LinkOf(int table)
{
    if (table == kPlanTasks)
        return {.Object = kTables[table].Table,
                .Key = kTables[table].Keys,
                .Present = kPlanTaskPresent,
                .Counted = "VIEW_USER_AD_AUDIT_SCH_TASK_S",
                .Change = kUpdatePlanTask};
    const bool section = table == kSections;
    return {.Object = kTables[table].Table,
            .Key = kTables[table].Keys,
            .Present = section ? kSectionPresent : kPaperPresent,
            .Counted = section ? "VIEW_USER_AD_AUDIT_SCH_TST_S" : "VIEW_USER_AD_AUDIT_SCH_TIT_S",
            .MadeByCaller = section ? kSectionMadeByCaller : kPaperMadeByCaller};
}

/// The same for the new rows of such a table: one that an earlier return brought stays deleted where a colleague
/// deleted it meanwhile, and is counted.
void ApplyNewLinks(Transaction& write, const SqlText& apply, const QString& fileName, qint64 audit, int table)
{
    const TRowWithoutKey link = LinkOf(table);
    Query statement(write, apply);
    ForEachRawRow(fileName, [&](const Record& read, const TRawRowBlobs& blobs) {
        if (NamesRowLeftOnCopy(write, read, link.Counted))
            return;
        Record row = read;
        if (!row["TASK_ID"].isNull())
            row.set("TASK_ID", PairedID(write, row["TASK_ID"].toInt64(), kTaskPairs));
        ApplyReturnedRow(write, link, statement, row.set("AUDIT_ID", audit), blobs);
    });
}

/// The same for changed rows, which the view writes under `view`: one that the server no longer has is counted there
/// rather than made again.
void ApplyChanges(Transaction& write, const SqlText& apply, const QString& fileName, qint64 audit, const char* view,
                  std::initializer_list<const char*> columns, const TReturnedRowName& name)
{
    ForEachRawRow(fileName, [&](const Record& read, const TRawRowBlobs& blobs) {
        Record row = read;
        for (const char* column : columns)
            if (!row[column].isNull())
                row.set(column, PairedID(write, row[column].toInt64(), kTaskPairs));
        UpdateReturnedRow(write, apply, row.set("AUDIT_ID", audit), view, name, blobs);
    });
}

/// The deletions of a section, on the server's keys: a task that the copy made is the one an earlier return brought,
/// and the rows of one that no return brought are not there to delete. One that the server no longer shows the member
/// is counted. The tasks that the copy deleted, on the server's keys, whose rows went with them.
std::set<qint64> ApplyDeletions(Transaction& write, const SqlText& apply, const QString& fileName, qint64 audit)
{
    Query statement(write, apply);
    std::set<qint64> deleted;
    NamingDamageOf(fileName, [&] {
        for (Record row : ReadDeletedKeysSection(write, fileName, {{"TASK_ID", kTaskPairs, true}})) {
            DeleteReturnedRow(statement, row.set("AUDIT_ID", audit), kTasksView, kTaskPairs, {"TASK_ID"});
            deleted.insert(row["TASK_ID"].toInt64());
        }
    });
    return deleted;
}

/// The same for a table of rows without a key of their own: one that the copy made and deleted again between two
/// returns never reached the server, whose row under the same keys is a colleague's, and goes only where an earlier
/// return brought it.
/// A row of a task that the copy deleted went with it, on the server as on the copy.
void ApplyDeletedLinks(Transaction& write, const SqlText& apply, const QString& fileName, qint64 audit, int table,
                       const std::set<qint64>& deletedTasks)
{
    Query statement(write, apply);
    const TRowWithoutKey link = LinkOf(table);
    NamingDamageOf(fileName, [&] {
        for (const Record& row : ReadDeletedRowsSection(write, fileName, {{"TASK_ID", kTaskPairs}}, link, audit))
            if (!deletedTasks.contains(row["TASK_ID"].toInt64()))
                DeleteReturnedRow(statement, row, link);
    });
}

} // namespace

void TAuditDataProjectPlan::ExportOfflineDataToRawFile(Transaction& read, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    for (int table = kPlan; table <= kPapers; ++table) {
        if (table != kTemplate)
            WriteRawSection(read, kCreatedRows.variant(table), {{"AUDIT_ID", audit}}, SectionOf(base, table, "-i"));
        WriteRawSection(read, kChangedRows.variant(table), {{"AUDIT_ID", audit}}, SectionOf(base, table, "-u"));
        // A task deleted there is gone from the plan's rows too: its key alone names it, and the view that deletes it
        // finds it only in this engagement's plan.
        if (table != kPlan && table != kTemplate)
            WriteDeletedKeysSection(read, kTables[table].Table, kTables[table].Keys, audit,
                                    SectionOf(base, table, "-d"));
    }
}

void TAuditDataProjectPlan::ImportOfflineDataFromRawFileNew(Transaction& write, const QString& base)
{
    // Whatever a file names, the rows go into the engagement being returned.
    const qint64 audit = FMethod.AuditID();
    Apply(write, kApplyPlan, SectionOf(base, kPlan, "-i"), audit, {});
    // A task made offline takes a key drawn here. Its parent may be one made after it, so parents follow once every
    // new task is there and in the plan: only the two keys of each are kept until then.
    std::vector<std::pair<qint64, qint64>> parents;
    {
        Query insert(write, kInsertTask);
        ForEachRawRow(SectionOf(base, kTasks, "-i"), [&](const Record& read, const TRawRowBlobs& blobs) {
            // One that an earlier return brought is changed under its key, and stays deleted where a colleague
            // deleted it meanwhile.
            Record row = read;
            const TNewReturnedRow task = ApplyNewReturnedRow(write, insert, kChangeReturnedTask, row, "TASK_ID",
                                                             kTaskPairs, audit, kTasksView, blobs);
            if (!task.Written)
                return;
            // One that an earlier return brought keeps the server's parent unless the copy moved it since.
            const Value* changed = row.find(QString::fromLatin1(kChangedColumns));
            if (task.Key.Known && changed && !changed->isNull() &&
                !changed->toString().contains(QLatin1String(",PARENT_TASK_ID,")))
                return;
            if (!row["PARENT_TASK_ID"].isNull())
                parents.emplace_back(task.Key.ID, row["PARENT_TASK_ID"].toInt64());
        });
    }
    ApplyNewLinks(write, kInsertPlanTask, SectionOf(base, kPlanTasks, "-i"), audit, kPlanTasks);
    {
        Query parent(write, kSetParent);
        for (const auto& [task, copyParent] : parents)
            parent.execute(
                {{"TASK_ID", task}, {"AUDIT_ID", audit}, {"PARENT_TASK_ID", PairedID(write, copyParent, kTaskPairs)}});
    }
    ApplyNewLinks(write, kInsertSection, SectionOf(base, kSections, "-i"), audit, kSections);
    ApplyNewLinks(write, kInsertPaper, SectionOf(base, kPapers, "-i"), audit, kPapers);
}

void TAuditDataProjectPlan::ImportOfflineDataFromRawFileUpdated(Transaction& write, const QString& base)
{
    const qint64 audit = FMethod.AuditID();
    Apply(write, kApplyPlan, SectionOf(base, kPlan, "-u"), audit, {});
    ApplyChanges(write, kUpdateTask, SectionOf(base, kTasks, "-u"), audit, kTasksView, {"TASK_ID", "PARENT_TASK_ID"},
                 {kTaskPairs, {"TASK_ID"}});
    ApplyChanges(write, kUpdatePlanTask, SectionOf(base, kPlanTasks, "-u"), audit, "VIEW_USER_AD_AUDIT_SCH_TASK_S", {},
                 {"AD_AUDIT_SCHEDULE_TASK", {"TASK_ID", "AUDIT_ID"}});
    // The template task keeps its key; the task it points at may be one made offline. One that a colleague took out of
    // the engagement's template meanwhile is counted.
    ApplyChanges(write, kUpdateTemplate, SectionOf(base, kTemplate, "-u"), audit, "VIEW_USER_AS_AUDIT_SCH_TASK_S",
                 {"PM_TASK_ID"}, {"AS_AUDIT_SCHEDULE_TASK", {"TASK_ID", "AUDIT_ID"}});
    // A paper's link has nothing but its key to change.
    ApplyChanges(write, kUpdateSection, SectionOf(base, kSections, "-u"), audit, "VIEW_USER_AD_AUDIT_SCH_TST_S", {},
                 {kTables[kSections].Table, kTables[kSections].Keys});
}

void TAuditDataProjectPlan::ImportOfflineDataFromRawFileDeleted(Transaction& write, const QString& base)
{
    // A deleted task first, while the plan still holds it, with its links; then the plan rows that the copy took away
    // from a task it kept, and the links it removed.
    const qint64 audit = FMethod.AuditID();
    const std::set<qint64> deleted = ApplyDeletions(write, kDeleteTask, SectionOf(base, kTasks, "-d"), audit);
    ApplyDeletedLinks(write, kDeletePlanTask, SectionOf(base, kPlanTasks, "-d"), audit, kPlanTasks, deleted);
    ApplyDeletedLinks(write, kDeleteSection, SectionOf(base, kSections, "-d"), audit, kSections, deleted);
    ApplyDeletedLinks(write, kDeletePaper, SectionOf(base, kPapers, "-d"), audit, kPapers, deleted);
}

} // namespace quenley
