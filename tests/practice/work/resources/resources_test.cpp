/*
 * Drives the resources form through its group and resource grids, then reads the tables back to
 * check what was stored. The single test is one running story: each step starts from the groups,
 * resources and focus that the step before left, so the steps can't be reordered freely. The last
 * steps bypass the form and go to the module and the database directly.
 */
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "practice/work/resources/resources_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

namespace quenley::test {
namespace {

QStringList Resources(TestApp& app)
{
    // Left joins keep a resource that has no group or department, shown as "-", as in "Projector <
    // - Audit". Sorting is by the whole composed text, so expected lists are alphabetical, not in
    // order of insertion.
    return app.database().rows(
        "select R.RESOURCE_NAME || ' < ' || coalesce(G.GROUP_NAME, '-') || ' ' || coalesce(D.DEPARTMENT_NAME, '-') "
        "from PM_RESOURCES R left join PM_RESOURCE_GROUPS G on G.GROUP_ID = R.GROUP_ID "
        "left join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = R.DEPARTMENT_ID order by 1");
}

/// On the server an employee who may write tasks keeps rooms and cars in groups: a new resource takes the focused
/// group, a dragged one changes group, and a group never goes below one of its own.
TEST(Resources, AreKeptInGroupsAndMovedBetweenThem)
{
    TestApp app(TestServices::Server);
    app.database().execute("insert into ORGANISATION_STRUCTURE (DEPARTMENT_ID, DEPARTMENT_NAME) values (7, 'Audit')");
    app.addUser("ANNA", {{"PMTasks", aclWrite}});
    app.restart("ANNA");
    auto& form = app.open<TPMResourcesForm>("acNomPMResources");
    GridDriver groups(form.dgMainGrid);
    GridDriver resources(form.tvResources);
    EXPECT_EQ(groups.rows({"GROUP_NAME"}), QStringList{"<no group>"});
    resources.append({{"RESOURCE_CODE", "P1"}, {"RESOURCE_NAME", "Projector"}, {"DEPARTMENT_ID", "Audit"}});
    groups.append({{"GROUP_NAME", "Rooms"}});
    groups.append({{"GROUP_NAME", "Floor 2"}});
    groups.select("GROUP_NAME", "Rooms");
    // The resources query catches up with the focused group after a delay; appending before its
    // GROUP_ID matches could file the new row under the earlier group.
    ASSERT_TRUE(
        UiDriver::waitUntil([&] { return form.fbqResources.params()["GROUP_ID"] == form.ibdsMain["GROUP_ID"]; }));
    resources.append({{"RESOURCE_NAME", "Meeting room"}});
    EXPECT_EQ(Resources(app), QStringList({"Meeting room < Rooms -", "Projector < - Audit"}));

    app.ui.expectMessage("Move selected group?", "Yes");
    groups.dragRow(groups.rowOf("GROUP_NAME", "Floor 2"), groups, groups.rowOf("GROUP_NAME", "Rooms"));
    // Read after the drag, so Floor 2 already lies under Rooms and moving Rooms into it would
    // close a loop.
    const Row rooms = form.ibdsMain.find("GROUP_NAME", "Rooms");
    const Row floor = form.ibdsMain.find("GROUP_NAME", "Floor 2");
    EXPECT_FALSE(form.CanMoveGroup(rooms, floor)) << "below one of its own";
    EXPECT_FALSE(form.CanMoveGroup(form.ibdsMain.rowAt(0), rooms)) << "the row for no group stays";

    groups.select("GROUP_NAME", "Rooms");
    ASSERT_TRUE(
        UiDriver::waitUntil([&] { return form.fbqResources.params()["GROUP_ID"] == form.ibdsMain["GROUP_ID"]; }));
    app.ui.expectMessage("Move selected records to new group?", "Yes");
    resources.dragRow(resources.rowOf("RESOURCE_NAME", "Meeting room"), groups, groups.rowOf("GROUP_NAME", "Floor 2"));
    EXPECT_EQ(Resources(app), QStringList({"Meeting room < Floor 2 -", "Projector < - Audit"}));
    // The grid still lists Rooms, whose only resource has just left.
    EXPECT_TRUE(resources.rows({"RESOURCE_NAME"}).isEmpty());
    app.ui.screenshot(app.mainWindow(), "resources");

    AuditApp->PMResources().MoveResourcesToGroup(
        {},
        {app.database().scalar("select RESOURCE_ID from PM_RESOURCES where RESOURCE_NAME = 'Meeting room'").toInt64()});
    EXPECT_EQ(Resources(app).front(), "Meeting room < - -") << "a null group is no group";

    // A task's booking goes with the resource.
    app.database().execute("insert into PM_TASKS (TASK_ID, TASK_TITLE) values (1, 'Board meeting')");
    // Without a where clause this books both resources, so deleting Projector must take one of two
    // links along and leave one.
    app.database().execute("insert into PM_TASK_LINK_RESOURCE (TASK_ID, RESOURCE_ID) "
                           "select 1, RESOURCE_ID from PM_RESOURCES");
    app.database().execute("delete from PM_RESOURCES where RESOURCE_NAME = 'Projector'");
    EXPECT_EQ(app.database().scalar("select count(*) from PM_TASK_LINK_RESOURCE"), 1);
}

} // namespace
} // namespace quenley::test
