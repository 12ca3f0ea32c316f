#include "core/modules/engagement_parts.h"
#include "engagement/files/files_fixture.h"
#include "engagement/plan/project_plan.h"
#include "practice/work/tasks/engagement_task_editor.h"

namespace quenley::test {

/// Anna leads the engagement on the server and Ben is only on its team; both work with tasks. Carl is on no team.
class EngagementTaskEditor : public FilesFixture
{
protected:
    EngagementTaskEditor()
    {
        RegisterProjectPlan();
        carl = services.addUser("CARL", {{"PMTasks", aclWrite}});
        for (const qint64 member : {anna, ben}) {
            db.execute("execute procedure ACL_UPDATE_ACL_USERS('PMTasks', :E, 'W')", {{"E", member}});
            db.execute("execute procedure ACL_UPDATE_USER(:E)", {{"E", member}});
        }
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :L, SMALL_TEAM = 0 where AUDIT_ID = :A",
                   {{"L", anna}, {"A", auditID}});
    }

    IAuditDataProjectPlan& plan() { return engagement().Part<IAuditDataProjectPlan>(); }

    /// Fills in the new task's title and assignee and saves it, after checking what the editor offers.
    std::optional<qint64> newTask(bool mayPlan, bool grant)
    {
        ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) {
            EXPECT_EQ(editor.windowTitle(), "New task");
            EXPECT_EQ(editor.MayPlan(), mayPlan);
            EXPECT_EQ(UiDriver::isShown(editor, "cbAddToPlan"), mayPlan);
            EXPECT_EQ(UiDriver::isShown(editor, "cbGrantPermissions"), mayPlan) << "shown while Add to plan is ticked";
            QStringList team;
            for (const Row& row : editor.DM.fbqEmployees.rows())
                team << row["EMPLOYEE_NAME"].toString();
            EXPECT_EQ(team, QStringList({"ANNA", "Administrator", "BEN"}))
                << "the assignee is one of the team, not Carl";
            ui.type(editor, "TASK_TITLE", "Count the stock");
            editor.DM.fbqTask.set("ASSIGNEE_ID", ben);
            if (grant)
                editor.cbGrantPermissions.setValue(1);
            ui.trigger(editor, "acSave");
        });
        return TAuditTasksEditForm::NewPlanTask(plan(), {paperID}, {}, true);
    }

    QStringList links(const QString& table)
    {
        return db.rows("select TASK_ID from " + table + " where AUDIT_ID = :A order by TASK_ID", {{"A", auditID}});
    }

    qint64 carl = -1;
};

/// The team leader places the new task in the plan and gives its assignee rights; a member only links it to the
/// paper; either way the task is the client's and the team's. Cancelling leaves nothing behind.
TEST_F(EngagementTaskEditor, TheLeaderPlansTheNewTaskAndAMemberOnlyLinksIt)
{
    services.restart("BEN");
    const std::optional<qint64> his = newTask(false, false);
    ASSERT_TRUE(his);
    EXPECT_EQ(links("PM_TASK_LINK_AUDIT_STEPITEM"), QStringList{QString::number(*his)});
    EXPECT_TRUE(links("AD_AUDIT_SCHEDULE_TASK").isEmpty());

    services.restart("ANNA");
    const std::optional<qint64> hers = newTask(true, true);
    ASSERT_TRUE(hers);
    EXPECT_EQ(links("AD_AUDIT_SCHEDULE_TASK"), QStringList{QString::number(*hers)});
    EXPECT_EQ(links("PM_TASK_LINK_AUDIT_STEPITEM"), QStringList({QString::number(*his), QString::number(*hers)}));
    EXPECT_EQ(db.rows("select TASK_TITLE, CREATOR_ID, ASSIGNEE_ID from PM_TASKS where TASK_ID = :T", {{"T", *hers}}),
              QStringList{QString("Count the stock|%1|%2").arg(anna).arg(ben)});

    // Her own task of the plan she leads is listed once in her engagement-aware list, with its engagement.
    {
        Connection annas(services.database().options("ANNA"));
        Transaction read(annas, Transaction::ReadOnly);
        EXPECT_EQ(read.scalar(SqlText::dynamic("select count(*) from VIEW_USER_TASKS_ENGAGEMENT where TASK_ID = :T "
                                               "and AUDIT_ID = :A"),
                              {{"T", *hers}, {"A", auditID}})
                      .toInt(),
                  1);
    }

    ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) { ui.trigger(editor, "acCancel"); });
    EXPECT_EQ(TAuditTasksEditForm::NewPlanTask(plan(), {paperID}, {}, true), std::nullopt);
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS"), 2);

    // Editing goes through the task's own check: Anna made it, so she may.
    ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) {
        EXPECT_EQ(editor.windowTitle(), "Edit task");
        EXPECT_FALSE(editor.MayPlan()) << "an edited task is in the plan already or stays out";
        ui.type(editor, "TASK_TITLE", "Count the stock twice");
        ui.trigger(editor, "acSave");
    });
    EXPECT_TRUE(TAuditTasksEditForm::EditPlanTask(plan(), *hers));
    EXPECT_EQ(db.scalar("select TASK_TITLE from PM_TASKS where TASK_ID = :T", {{"T", *hers}}), "Count the stock twice");
}

/// The engagement's partner, who may grant the plan's rights but not place tasks in it, is not offered "Add to plan":
/// his new task is linked to its paper and stays out of the plan, rather than being saved and then refused its place.
TEST_F(EngagementTaskEditor, ThePartnerIsNotOfferedAPlaceInThePlanThatTheServerKeepsFromHim)
{
    db.execute("update AUDIT_AUDITS set AUDIT_PARTNER = :P where AUDIT_ID = :A", {{"P", ben}, {"A", auditID}});
    services.restart("BEN");
    const std::optional<qint64> his = newTask(false, false);
    ASSERT_TRUE(his);
    EXPECT_EQ(links("PM_TASK_LINK_AUDIT_STEPITEM"), QStringList{QString::number(*his)});
    EXPECT_TRUE(links("AD_AUDIT_SCHEDULE_TASK").isEmpty());
}

} // namespace quenley::test
