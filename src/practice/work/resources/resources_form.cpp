#include "practice/work/resources/resources_form.h"

#include "core/modules/work_management.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

const Sql kGroups{"select cast(null as bigint) as GROUP_ID, cast(:NO_GROUP as varchar(60)) as GROUP_NAME, "
                  "cast(0 as bigint) as PARENT_ID from RDB$DATABASE "
                  "union all select GROUP_ID, GROUP_NAME, PARENT_ID from VIEW_PM_RESOURCE_GROUPS order by 2"};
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
      acAutoEdit(this, "acAutoEdit", tr("Auto edit"), "edit",
                 {.hint = tr("Start editing a record by typing in it"),
                  .run =
                      [this] {
                          for (DataGrid* grid : {&dgMainGrid, &tvResources})
                              grid->setOption(&GridOptions::autoEdit, acAutoEdit.isChecked());
                      },
                  .toggle = true})
{
    CommitAtOnce();
    ibdsMain.define(
        {.select = kGroups, .writeTo = "VIEW_PM_RESOURCE_GROUPS", .key = {"GROUP_ID", "GEN_PM_RESOURCE_GROUPS_ID"}},
        {Field{"GROUP_ID", tr("Group ID")}.hidden(), Field{"GROUP_NAME", tr("Name")}.required().width(60),
         Field{"PARENT_ID", tr("Parent ID")}.hidden()});
    ibdsMain.setParam("NO_GROUP", tr("<no group>"));
    ibdsMain.setTree("GROUP_ID", "PARENT_ID");
    ibdsMain.newRow.add([this] { ibdsMain.set("PARENT_ID", Value()); });
    // The row for "no group" stands for the top, where a group has no parent.
    ibdsMain.beforePost.add([this] {
        if (ibdsMain["PARENT_ID"].toInt64() == 0)
            ibdsMain.set("PARENT_ID", Value());
    });
    ibdsMain.beforeRemove.add([this] {
        if (ibdsMain["GROUP_ID"].isNull())
            throw Error(tr("The resources without a group are not a group that can be deleted."));
    });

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
    // By parameter rather than as a detail, so that the row for "no group" lists the resources without one.
    fbqResources.setParam("GROUP_ID", Value());
    ibdsMain.afterScroll.add([this] {
        if (fbqResources.isOpen() && fbqResources.params()["GROUP_ID"] != ibdsMain["GROUP_ID"])
            fbqResources.open({{"GROUP_ID", ibdsMain["GROUP_ID"]}});
    });
    fbqResources.beforeInsert.add([this] { ibdsMain.post(); });
    fbqResources.newRow.add([this] { fbqResources.set("GROUP_ID", ibdsMain["GROUP_ID"]); });
}

Grid TPMResourcesForm::MainGrid()
{
    return TTemplateDBGridForm::MainGrid()
        .expanded()
        .columns({GridColumn{"GROUP_NAME"}.stretch()})
        .canEdit([this](const GridCell& cell) {
            return !cell.row["GROUP_ID"].isNull() || ibdsMain.state() == DataSet::State::Insert;
        })
        .onDrop([this](const GridDrop& drop) { return CanDrop(drop); }, [this](const GridDrop& drop) { Drop(drop); })
        .draggable([this](const Row& row) { return !row["GROUP_ID"].isNull() && row.id() != ibdsMain.rowIdAt(0); })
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
    TTemplateDBGridForm::AfterOpenDatasets();
    ibdsMain.first();
    fbqResources.open({{"GROUP_ID", ibdsMain["GROUP_ID"]}});
}

bool TPMResourcesForm::CanMoveGroup(const Row& group, const Row& target) const
{
    if (!group || group["GROUP_ID"].isNull() || group.id() == ibdsMain.rowIdAt(0) || !target)
        return false;
    if (target.id() == group.id() || target["GROUP_ID"] == group["PARENT_ID"])
        return false;
    if (target["GROUP_ID"].isNull() && group["PARENT_ID"].isNull())
        return false;
    // Never below one of its own, which would make a ring of groups.
    for (Row above = target; above; above = ibdsMain.parentOf(above.id())) {
        if (above.id() == group.id())
            return false;
    }
    return true;
}

bool TPMResourcesForm::CanDrop(const GridDrop& drop) const
{
    if (!drop.target || drop.rows.empty() || ReadOnly)
        return false;
    if (drop.from == &tvResources)
        return drop.target.id() != ibdsMain.currentId();
    if (drop.from == &dgMainGrid)
        return CanMoveGroup(drop.rows.front(), drop.target);
    return false;
}

void TPMResourcesForm::Drop(const GridDrop& drop)
{
    if (drop.from == &tvResources) {
        if (!confirm(tr("Move selected records to new group?")))
            return;
        QList<qint64> resources;
        for (const Row& row : drop.rows)
            resources << row["RESOURCE_ID"].toInt64();
        AuditApp->PMResources().MoveResourcesToGroup(drop.target["GROUP_ID"], resources);
        fbqResources.refresh();
        return;
    }
    if (!CanMoveGroup(drop.rows.front(), drop.target) || !confirm(tr("Move selected group?")))
        return;
    ibdsMain.update(drop.rows.front().id(), {{"PARENT_ID", drop.target["GROUP_ID"]}});
}

} // namespace quenley
