/*
 * Builds the window that edits a tree of groups beside the resources of the focused group. The
 * constructor defines the datasets and hands the two main ones with their grids to FGrouped, which
 * ties the lists together and sends dragged resources to the resources module. The layout and
 * ribbon methods add to what the template form gives, and the data opens through FGrouped once the
 * template has opened its own.
 */
#include "practice/work/resources/resources_form.h"

#include "core/modules/work_management.h"

namespace quenley {
namespace {

// The first select yields a single made-up row, since RDB$DATABASE holds one row: a group with a
// null key, named by NO_GROUP, that stands for the resources without a group. Ordering by 2 sorts
// by GROUP_NAME, so this row takes its place among the real groups by its caption.
const Sql kGroups{"select cast(null as bigint) as GROUP_ID, cast(:NO_GROUP as varchar(60)) as GROUP_NAME, "
                  "cast(0 as bigint) as PARENT_ID from RDB$DATABASE "
                  "union all select GROUP_ID, GROUP_NAME, PARENT_ID from VIEW_PM_RESOURCE_GROUPS order by 2"};
// "is not distinct from" treats two nulls as equal, so the made-up group with its null key lists
// the resources whose GROUP_ID is null. A plain "=" would list none there.
const Sql kResources{"select RESOURCE_ID, RESOURCE_CODE, RESOURCE_NAME, GROUP_ID, RESOURCE_INTRODUCED, "
                     "RESOURCE_REMOVED, DEPARTMENT_ID, OFFICE_ID from VIEW_PM_RESOURCES "
                     "where GROUP_ID is not distinct from :GROUP_ID order by RESOURCE_NAME"};
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_NAME from VIEW_PM_WF_DEPARTMENTS order by DEPARTMENT_NAME"};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME from VIEW_PM_WF_OFFICES order by OFFICE_NAME"};

} // namespace

TPMResourcesForm::TPMResourcesForm()
    : TTemplateDBGridForm({.Caption = tr("Resources"),
                           .Icon = "product",
                           .HelpContext = 400362,
                           .Context = tr("Resources"),
                           .Permission = "PMTasks"}),
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit", AutoEditToggle(*this, false)),
      FGrouped(
          {.groups = ibdsMain,
           .groupGrid = dgMainGrid,
           .records = fbqResources,
           .recordGrid = tvResources,
           .recordKey = "RESOURCE_ID",
           .moveRecords = [](const Value& group,
                             const QList<qint64>& keys) { AuditApp->PMResources().MoveResourcesToGroup(group, keys); },
           .readOnly = [this] { return ReadOnly; },
           .noGroupIsNoGroup = tr("The resources without a group are not a group that can be deleted.")})
{
    CommitAtOnce();
    // Preview, Editor and Export give out the records, not the tree of their groups.
    ListedGrid(tvResources, fbqResources);
    ibdsMain.define(
        {.select = kGroups, .writeTo = "VIEW_PM_RESOURCE_GROUPS", .key = {"GROUP_ID", "GEN_PM_RESOURCE_GROUPS_ID"}},
        {Field{"GROUP_ID", tr("Group ID")}.hidden(), Field{"GROUP_NAME", tr("Name")}.required().width(60),
         Field{"PARENT_ID", tr("Parent ID")}.hidden()});
    // The group select takes its made-up row's name from this parameter, so it is set before the
    // dataset is opened.
    ibdsMain.setParam("NO_GROUP", tr("<no group>"));
    ibdsMain.setTree("GROUP_ID", "PARENT_ID");
    // A new group starts with a null parent, so it is not placed below another group.
    ibdsMain.newRow.add([this] { ibdsMain.set("PARENT_ID", Value()); });

    // Both lists only feed the lookups of fbqResources below, hence read-only.
    fbqDepartments.define({.select = kDepartments});
    fbqOffices.define({.select = kOffices});
    fbqDepartments.setReadOnly(true);
    fbqOffices.setReadOnly(true);
    fbqResources.define(
        {.select = kResources, .writeTo = "VIEW_PM_RESOURCES", .key = {"RESOURCE_ID", "GEN_PM_RESOURCES_ID"}},
        {Field{"RESOURCE_ID", tr("ID")}.readOnly(), Field{"RESOURCE_CODE", tr("Code")}.width(20),
         Field{"RESOURCE_NAME", tr("Name")}.required().width(60), Field{"GROUP_ID", tr("Group ID")}.hidden(),
         Field{"RESOURCE_INTRODUCED", tr("Introduced")}, Field{"RESOURCE_REMOVED", tr("Removed")},
         Field{"DEPARTMENT_ID", tr("Department")}.lookup(fbqDepartments, "DEPARTMENT_ID", "DEPARTMENT_NAME"),
         Field{"OFFICE_ID", tr("Office")}.lookup(fbqOffices, "OFFICE_ID", "OFFICE_NAME")});
}

Grid TPMResourcesForm::MainGrid()
{
    // Editing on typing starts switched off in both grids, matching the false that acAutoEdit is
    // created with; the two must agree.
    return FGrouped.GroupGrid(TTemplateDBGridForm::MainGrid())
        .columns({GridColumn{"GROUP_NAME"}.stretch()})
        .with([](DataGrid& grid) { grid.setOption(&GridOptions::autoEdit, false); });
}

Layout TPMResourcesForm::BuildLayout()
{
    return Splitter{
        Group{tr("Groups"), MainGrid()}.width(36),
        Group{tr("Resources"),
              Grid{tvResources, fbqResources}
                  .navigator()
                  .newItemRow()
                  .multiSelect()
                  .draggable()
                  .columns({"RESOURCE_CODE", GridColumn{"RESOURCE_NAME"}.stretch().sorted(), "RESOURCE_INTRODUCED",
                            "RESOURCE_REMOVED", GridColumn{"DEPARTMENT_ID"}.width(30), "OFFICE_ID"})
                  .with([](DataGrid& grid) { grid.setOption(&GridOptions::autoEdit, false); })}}
        .flush();
}

std::vector<RibbonGroup> TPMResourcesForm::RibbonGroups()
{
    std::vector<RibbonGroup> groups = TTemplateDBGridForm::RibbonGroups();
    groups.insert(groups.begin(), {"dxbResources", tr("Resources"), {acAutoEdit}});
    return groups;
}

void TPMResourcesForm::AfterOpenDatasets()
{
    // The template's part comes first; FGrouped then opens the groups and resources.
    TTemplateDBGridForm::AfterOpenDatasets();
    FGrouped.Open();
}

} // namespace quenley
