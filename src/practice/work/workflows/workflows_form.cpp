/*
 * Shows workflow templates by group and lets the user edit, copy and regroup them. The group tree
 * is the base form's dataset ibdsMain, the templates of the focused group are in fbqWorkflows, and
 * FGrouped links the two and passes moved records to MoveWorkflowsToGroup. The constructor defines
 * both datasets before anything is opened; AfterOpenDatasets then opens the list. Editing and
 * copying first post the current row, hand its key to the workflow service and afterwards read
 * back what the service stored.
 */
#include "practice/work/workflows/workflows_form.h"

#include "core/modules/work_management.h"

namespace quenley {
namespace {

// Adds a row with a null key for the templates without a group. RDB$DATABASE has exactly one row,
// so the first select yields that entry once. The casts fix the column types for the union, and
// "order by 2" sorts the whole result by GROUP_NAME.
const Sql kGroups{"select cast(null as bigint) as GROUP_ID, cast(:NO_GROUP as varchar(60)) as GROUP_NAME, "
                  "cast(0 as bigint) as PARENT_ID from RDB$DATABASE "
                  "union all select GROUP_ID, GROUP_NAME, PARENT_ID from VIEW_PM_WORKFLOW_GROUPS order by 2"};
// "is not distinct from" also matches null with null. With a plain "=" the list under the entry
// for no group would always be empty.
const Sql kWorkflows{"select WORKFLOW_ID, WORKFLOW_CODE, WORKFLOW_NAME, GROUP_ID, WORKFLOW_DESCRIPTION, "
                     "IN_ALL_DEPARTMENTS from VIEW_PM_WORKFLOWS where GROUP_ID is not distinct from :GROUP_ID "
                     "order by WORKFLOW_NAME"};
// WORKFLOW_DESCRIPTION is missing from this statement and the next on purpose: the list only
// displays it. A change of name made here therefore cannot write an older description over a newer
// one.
const Sql kInsertWorkflow{"insert into VIEW_PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_CODE, WORKFLOW_NAME, GROUP_ID, "
                          "IN_ALL_DEPARTMENTS) values (:WORKFLOW_ID, :WORKFLOW_CODE, :WORKFLOW_NAME, :GROUP_ID, "
                          ":IN_ALL_DEPARTMENTS)"};
// OLD_WORKFLOW_ID is the key as it was read, which finds the row whatever the edited record holds.
const Sql kUpdateWorkflow{
    "update VIEW_PM_WORKFLOWS set WORKFLOW_CODE = :WORKFLOW_CODE, WORKFLOW_NAME = :WORKFLOW_NAME, "
    "GROUP_ID = :GROUP_ID, IN_ALL_DEPARTMENTS = :IN_ALL_DEPARTMENTS "
    "where WORKFLOW_ID = :OLD_WORKFLOW_ID"};

// Must agree with the width of the WORKFLOW_NAME field below.
constexpr int kNameSize = 60;

} // namespace

// FGrouped is given the datasets and grids of this form, so it must stay declared after
// fbqWorkflows and tvWorkflows in the class. Edit and copy need an open list with a current row
// and the right to write, because both begin by posting that row.
TPMWorkflowsForm::TPMWorkflowsForm()
    : TTemplateDBGridForm({.Caption = tr("Workflows"),
                           .Icon = "workflow",
                           .HelpContext = 400360,
                           .Context = tr("Workflows"),
                           .Permission = "PMTasks"}),
      acEditWorkflow(this, "acEditWorkflow", tr("Edit workflow"), "edit",
                     {.run = [this] { EditWorkflow(); },
                      .enabled = [this] { return fbqWorkflows.isOpen() && !fbqWorkflows.isEmpty() && !ReadOnly; }}),
      acCopyWorkflow(this, "acCopyWorkflow", tr("Copy workflow"), "copy",
                     {.run = [this] { CopyWorkflow(); },
                      .enabled = [this] { return fbqWorkflows.isOpen() && !fbqWorkflows.isEmpty() && !ReadOnly; }}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, false)),
      FGrouped(
          {.groups = ibdsMain,
           .groupGrid = dgMainGrid,
           .records = fbqWorkflows,
           .recordGrid = tvWorkflows,
           .recordKey = "WORKFLOW_ID",
           .moveRecords = [](const Value& group,
                             const QList<qint64>& keys) { AuditApp->PMWorkflows().MoveWorkflowsToGroup(group, keys); },
           .readOnly = [this] { return ReadOnly; },
           .noGroupIsNoGroup = tr("The templates without a group are not a group that can be deleted.")})
{
    CommitAtOnce();
    // Preview, Editor and Export give out the records, not the tree of their groups.
    ListedGrid(tvWorkflows, fbqWorkflows);
    // The second entry of the key names the generator that numbers new groups.
    ibdsMain.define(
        {.select = kGroups, .writeTo = "VIEW_PM_WORKFLOW_GROUPS", .key = {"GROUP_ID", "GEN_PM_WORKFLOW_GROUPS_ID"}},
        {Field{"GROUP_ID", tr("Group ID")}.hidden(), Field{"GROUP_NAME", tr("Name")}.required().width(60),
         Field{"PARENT_ID", tr("Parent ID")}.hidden()});
    // Fills the caption that kGroups selects for its extra row, so it has to be set before the
    // dataset is opened.
    ibdsMain.setParam("NO_GROUP", tr("<no group>"));
    ibdsMain.setTree("GROUP_ID", "PARENT_ID");
    // A new group starts at the top of the tree, whichever group was focused.
    ibdsMain.newRow.add([this] { ibdsMain.set("PARENT_ID", Value()); });

    fbqWorkflows.define({.select = kWorkflows,
                         .writeTo = "VIEW_PM_WORKFLOWS",
                         .key = {"WORKFLOW_ID", "GEN_PM_WORKFLOWS_ID"},
                         .insert = kInsertWorkflow,
                         .update = kUpdateWorkflow},
                        {Field{"WORKFLOW_ID", tr("ID")}.readOnly(), Field{"WORKFLOW_CODE", tr("Code")}.width(20),
                         Field{"WORKFLOW_NAME", tr("Name")}.required().width(60),
                         Field{"GROUP_ID", tr("Group ID")}.hidden(),
                         Field{"WORKFLOW_DESCRIPTION", tr("Description")}.readOnly().width(1024),
                         Field{"IN_ALL_DEPARTMENTS", tr("All departments")}.boolean()});
    // A new template is offered in all departments until someone restricts it.
    fbqWorkflows.newRow.add([this] { fbqWorkflows.set("IN_ALL_DEPARTMENTS", true); });
}

// The base form makes the grid and FGrouped adds what the groups need; this method then narrows it
// to the name column. autoEdit is off here and in the list of templates, which matches the false
// that acAutoEdit starts with; change the three together.
Grid TPMWorkflowsForm::MainGrid()
{
    return FGrouped.GroupGrid(TTemplateDBGridForm::MainGrid())
        .multiSelect()
        .columns({GridColumn{"GROUP_NAME"}.stretch()})
        .with([](DataGrid& grid) { grid.setOption(&GridOptions::autoEdit, false); });
}

// The memo is bound to the same dataset as the list above it, so it follows the focused template
// without further code.
Layout TPMWorkflowsForm::BuildLayout()
{
    return Splitter{
        Group{tr("Groups"), MainGrid()}.width(36),
        Splitter{
            Group{tr("Workflows"), Grid{tvWorkflows, fbqWorkflows}
                                       .navigator()
                                       .newItemRow()
                                       .multiSelect()
                                       .draggable()
                                       .contextMenu({acEditWorkflow, acCopyWorkflow})
                                       .onActivate(acEditWorkflow)
                                       .columns({"WORKFLOW_CODE", GridColumn{"WORKFLOW_NAME"}.stretch().sorted()})
                                       .with([](DataGrid& grid) { grid.setOption(&GridOptions::autoEdit, false); })},
            // A group of its own, so that the memo lines up with the list above it.
            Group{tr("Description"), Input{fbqWorkflows, "WORKFLOW_DESCRIPTION"}.memo().readOnly().noCaption()}
                .lines(8)
                .named("lgDescription")}
            .vertical()}
        .flush();
}

std::vector<RibbonGroup> TPMWorkflowsForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    // Inserted at the front, so the workflow commands come before the groups of the base form.
    groups.insert(
        groups.begin(),
        {"dxbWorkflows", tr("Workflows"), {ribbon::large(acEditWorkflow), ribbon::large(acCopyWorkflow), acAutoEdit}});
    return groups;
}

void TPMWorkflowsForm::AfterOpenDatasets()
{
    TTemplateDBGridForm::AfterOpenDatasets();
    // The list starts with the templates that have no group.
    FGrouped.Open();
}

void TPMWorkflowsForm::EditWorkflow()
{
    // The editor is given only the key and reads the template from the database, so a change still
    // pending in the list must be stored first.
    fbqWorkflows.post();
    // Only OK can have changed the template, and then reading this one row again is enough; the
    // rest of the list keeps its place.
    if (AuditApp->PMWorkflows().EditWorkflow(fbqWorkflows["WORKFLOW_ID"].toInt64()))
        fbqWorkflows.refreshRow();
}

void TPMWorkflowsForm::CopyWorkflow()
{
    fbqWorkflows.post();
    // Cut to 59 characters, one below the limit. With the English text, a name of 60 characters
    // becomes 68 with "Copy of " in front, of which the first 51 of the name remain.
    const QString proposal = tr("Copy of %1").arg(fbqWorkflows["WORKFLOW_NAME"].toString()).left(kNameSize - 1);
    const Value copy = AuditApp->PMWorkflows().CopyWorkflow(fbqWorkflows["WORKFLOW_ID"].toInt64(), proposal);
    // Null means that the user cancelled the question for the name, so the list stays as it is.
    if (copy.isNull())
        return;
    // The copy is a row that the list has not read yet, so the whole list is read again before the
    // focus can move to it.
    fbqWorkflows.refresh();
    fbqWorkflows.locate("WORKFLOW_ID", copy);
}

} // namespace quenley
