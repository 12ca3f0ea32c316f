/*
 * Keeps the list of sections and papers linked to one plan task, and turns the frame's commands
 * into calls of the server's procedures. A command asks the engagement's search, or the marked
 * rows, for keys and hands them to the data module, whose Write runs the calls in one transaction
 * and then reads the list again. The task set by SetTaskID is shared by the listing and by each
 * write. Both classes pass on the signed key of the rows, negative for a section and positive for
 * a paper, so the sign must survive from the query to Remove.
 */
#include "engagement/plan/task_documents.h"

#include "core/database/vel_dm.h"
#include "core/modules/engagement_parts.h"
#include "engagement/plan/project_plan.h"
#include "engagement/views/grid_item_columns.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// The two texts that %ACT% takes in kTaskItems. The filter ends in a space because "order by"
// follows the placeholder directly.
const Macros kAllActivations{{"ACT", ""}};
const Macros kOnlyActivated{{"ACT", "where S.ACT_IS_ACTIVE = 1 "}};

// Sections and papers share the ITEM_ID column, so a section's key is negated: section 12 is row
// -12 and paper 12 is row 12. PARENT_ID is negated for every row, because it names the section
// that the row stands under. The tree state is joined for sections alone, and one without a stored
// state takes :DEFAULT_EXPANDED.
const Sql kTaskItems{
    "select -S.PARENT_ID as PARENT_ID, iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_ITEM_COLUMNS
    ", coalesce(T.EXPANDED, :DEFAULT_EXPANDED) as EXPANDED, S.ACT_IS_ACTIVE, S.VISIBLE_FOR_CLIENT "
    "from GET_USER_AUDIT_GRID_PLAN_ITEMS(:TASK_ID, :AUDIT_ID, 0) S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE T on T.STEP_ID = S.ITEM_ID and T.AUDIT_ID = :AUDIT_ID and S.IS_ITEM = 0 " QUENLEY_GRID_ITEM_NAME_JOINS
    "%ACT%order by S.LINE",
    {kAllActivations, kOnlyActivated}};
// Reads one row under the same signed key: abs gives back the stored number and IS_ITEM tells a
// section from a paper with that number. It names no task, so VISIBLE_FOR_CLIENT comes as a typed
// null to keep the columns those of the list.
const Sql kTaskItemRow{
    "select -S.PARENT_ID as PARENT_ID, iif(S.IS_ITEM = 1, S.ITEM_ID, -S.ITEM_ID) as ITEM_ID, " QUENLEY_GRID_ITEM_COLUMNS
    ", coalesce(T.EXPANDED, 0) as EXPANDED, S.ACT_IS_ACTIVE * S.ITEM_ACTIVE as ACT_IS_ACTIVE, "
    "cast(null as smallint) as VISIBLE_FOR_CLIENT from VIEW_USER_AUDIT_GRID_ITEMS S "
    "left join VIEW_USER_AUDIT_STEPS_TRSTATE T on T.STEP_ID = S.ITEM_ID and T.AUDIT_ID = S.AUDIT_ID and S.IS_ITEM = 0 " QUENLEY_GRID_ITEM_NAME_JOINS
    "where S.ITEM_ID = abs(:ITEM_ID) and S.IS_ITEM = :IS_ITEM and S.AUDIT_ID = :AUDIT_ID"};

const Sql kAddSection{
    "execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_STEP(:STEP_ID, :AUDIT_ID, :TASK_ID, :IMPACT_ON_CHILDREN)"};
const Sql kAddDocument{"execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM(:ITEM_ID, :AUDIT_ID, :TASK_ID)"};
const Sql kRemoveSection{"execute procedure DELETE_AD_AUDIT_SCHED_TASK_STEP(:STEP_ID, :AUDIT_ID, :TASK_ID)"};
const Sql kRemoveDocument{"execute procedure DELETE_AD_AUDIT_SCHED_TASK_ITEM(:ITEM_ID, :AUDIT_ID, :TASK_ID)"};

} // namespace

TAuditDataGridProjectPlanTaskDocumentsDM::TAuditDataGridProjectPlanTaskDocumentsDM()
{
    Define(kTaskItems, kTaskItemRow,
           {Field{"VISIBLE_FOR_CLIENT", tr("Visible for client"), FieldType::Integer}.boolean()});
}

void TAuditDataGridProjectPlanTaskDocumentsDM::SetTaskID(qint64 taskID)
{
    // The task already shown is not read again; a caller that wants fresh rows for it has to
    // refresh.
    if (taskID == FTaskID)
        return;
    FTaskID = taskID;
    RefreshData();
}

Params TAuditDataGridProjectPlanTaskDocumentsDM::SelectParams() const
{
    Params params = TAuditDataGridTemplateDM::SelectParams();
    // No task lists nothing.
    params.set("TASK_ID", FTaskID < 0 ? Value() : Value(FTaskID));
    return params;
}

void TAuditDataGridProjectPlanTaskDocumentsDM::BeforeOpen()
{
    // The query is chosen anew at each open. Inactive rows are listed only when there is an
    // engagement and it has its activators disabled; without an engagement the filter stays on.
    const bool filtered = !(Method() && Method()->DisabledActivators());
    DataSource source = mtItems.source();
    source.select = kTaskItems.with(filtered ? kOnlyActivated : kAllActivations);
    mtItems.setSource(source);
}

void TAuditDataGridProjectPlanTaskDocumentsDM::Write(const std::function<void(Transaction&)>& work)
{
    // The callers' work uses Method() and FTaskID unchecked and relies on this test.
    if (!Method() || FTaskID < 0)
        return;
    // The transaction lives inside the try block, so on an error it is already gone when the
    // handler reads the rows again.
    try {
        Transaction write(VelDM->cnVel);
        write.start();
        // A refusal of any of them rolls all back as the transaction goes, and reaches the user.
        work(write);
        write.commit();
    } catch (...) {
        // The links as they are stored, the refused ones unchanged.
        RefreshData();
        throw;
    }
    RefreshData();
}

void TAuditDataGridProjectPlanTaskDocumentsDM::AddSections(const std::vector<qint64>& stepIDs, int impact)
{
    // One impact goes to all the sections of the call.
    Write([&](Transaction& write) {
        for (const qint64 step : stepIDs)
            write.execute(kAddSection, {{"STEP_ID", step},
                                        {"AUDIT_ID", Method()->AuditID()},
                                        {"TASK_ID", FTaskID},
                                        {"IMPACT_ON_CHILDREN", impact}});
    });
}

void TAuditDataGridProjectPlanTaskDocumentsDM::AddDocuments(const std::vector<qint64>& itemIDs)
{
    Write([&](Transaction& write) {
        for (const qint64 item : itemIDs)
            write.execute(kAddDocument, {{"ITEM_ID", item}, {"AUDIT_ID", Method()->AuditID()}, {"TASK_ID", FTaskID}});
    });
}

void TAuditDataGridProjectPlanTaskDocumentsDM::Remove(const std::vector<qint64>& keys)
{
    Write([&](Transaction& write) {
        for (const qint64 key : keys) {
            // The sign picks the procedure: -12 removes the link of section 12, and 12 that of
            // paper 12.
            if (key < 0)
                write.execute(kRemoveSection,
                              {{"STEP_ID", -key}, {"AUDIT_ID", Method()->AuditID()}, {"TASK_ID", FTaskID}});
            else
                write.execute(kRemoveDocument,
                              {{"ITEM_ID", key}, {"AUDIT_ID", Method()->AuditID()}, {"TASK_ID", FTaskID}});
        }
    });
}

TAuditDataGridProjectPlanTaskDocumentsFrame::TAuditDataGridProjectPlanTaskDocumentsFrame(
    TAuditDataGridProjectPlanTaskDocumentsDM& dm)
    : TAuditDataGridTemplateFrame(dm),
      acAddSection(this, "acAddSection", tr("Add section"), "add",
                   {.run = [this] { AddSection(); },
                    .enabled = [this] { return MayLink(true) && FDocuments.TaskID() >= 0; },
                    .visible = [] { return HasEngagementPart<IAuditDataSearch>(); }}),
      acAddDocument(this, "acAddDocument", tr("Add document"), "add",
                    {.run = [this] { AddDocument(); },
                     .enabled = [this] { return MayLink(true) && FDocuments.TaskID() >= 0; },
                     .visible = [] { return HasEngagementPart<IAuditDataSearch>(); }}),
      acRemove(this, "acRemove", tr("Remove"), "unlink",
               {.run = [this] { RemoveLinks(); },
                .enabled =
                    [this] {
                        // Removing needs a current row with a key, since RemoveLinks falls back to
                        // that row when none is marked.
                        const DataSet& rows = FDocuments.mtItems;
                        return MayLink(false) && rows.isOpen() && !rows.isEmpty() && !rows["ITEM_ID"].isNull();
                    }}),
      FDocuments(dm)
{
}

Layout TAuditDataGridProjectPlanTaskDocumentsFrame::BuildLayout()
{
    // The search stands beside the commands, which leaves the task's documents a row more below the plan.
    return Column{
        Across{ToolBar{acAddSection, acAddDocument, acRemove}, Item{&dgItems.releaseSearchPanel()}.noCaption()},
        Item{&dgItems}.noCaption().stretch(1)}
        .flush();
}

bool TAuditDataGridProjectPlanTaskDocumentsFrame::MayLink(bool adding) const
{
    // As the server judges it: the team leader or the manager of an open engagement, and for adding a link any member
    // of a small team too.
    IAuditDataMethod* engagement = FDocuments.Method();
    // A completed engagement refuses everyone, those who administer plans included, so this comes
    // before the roles.
    if (!engagement || engagement->Completed())
        return false;
    // A member of a small team with none of the other roles may add a link but not remove one.
    return AdministersPlans() || engagement->IsTeamLeader() || engagement->IsManager() ||
           (adding && engagement->IsSmallTeam());
}

void TAuditDataGridProjectPlanTaskDocumentsFrame::AddSection()
{
    // Method() is used unchecked here: the command is enabled only while MayLink finds an
    // engagement.
    const std::vector<qint64> steps = FDocuments.Method()->Part<IAuditDataSearch>().SelectStepIDs();
    if (steps.empty())
        return;
    // Asked once for the whole selection. Yes links each section with its subtree (2), No with its
    // own papers (1), and Cancel links nothing.
    const Answer answer = ask(tr("Add all subsections and documents?"));
    if (answer == Answer::Cancel)
        return;
    FDocuments.AddSections(steps, answer == Answer::Yes ? 2 : 1);
}

void TAuditDataGridProjectPlanTaskDocumentsFrame::AddDocument()
{
    const std::vector<qint64> items = FDocuments.Method()->Part<IAuditDataSearch>().SelectItemIDs();
    if (!items.empty())
        FDocuments.AddDocuments(items);
}

void TAuditDataGridProjectPlanTaskDocumentsFrame::RemoveLinks()
{
    if (!confirm(tr("Remove link?")))
        return;
    // The keys go on as the rows have them, sign included, because Remove tells sections from
    // papers by it.
    std::vector<qint64> keys;
    for (const Row& row : dgItems.selectedRows())
        keys.push_back(row["ITEM_ID"].toInt64());
    // With no row marked, the command takes the current one.
    if (keys.empty() && !FDocuments.mtItems["ITEM_ID"].isNull())
        keys.push_back(FDocuments.mtItems["ITEM_ID"].toInt64());
    if (!keys.empty())
        FDocuments.Remove(keys);
}

} // namespace quenley
