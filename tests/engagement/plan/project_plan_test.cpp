#include "app/sample/sample_firm.h"
#include "core/database/raw_sections.h"
#include "core/database/vel_dm.h"
#include "core/errors/server_exceptions.h"
#include "core/modules/work_management.h"
#include "core/rights/acl_dm.h"
#include "engagement/common/audit_data_common_dm.h"
#include "engagement/files/files_fixture.h"
#include "engagement/model/archive_settings.h"
#include "engagement/plan/project_plan.h"
#include "engagement/plan/project_plan_form.h"
#include "practice/work/activities/activities.h"
#include "practice/work/task_details/task_details_form.h"
#include "practice/work/tasks/engagement_task_editor.h"
#include "practice/work/tasks/task_edit_form.h"
#include "practice/work/tasks/tasks.h"
#include "services/dashboard/dashboard_item.h"
#include "services/reports/report_template_item.h"
#include "services/reports/reports_module.h"

#include "engagement/search/audit_search.h"
#include "platform/data/errors.h"
#include "platform/data/query.h"
#include "platform/data/table_file.h"
#include "platform/grid/view/grid_view.h"
#include "platform/widgets/ribbon/ribbon.h"
#include "platform/widgets/ribbon/ribbon_button.h"
#include "support/app/engagement_window.h"
#include "support/app/test_app.h"
#include "support/error_text.h"
#include "support/grid/grid_driver.h"
#include "support/office/office_samples.h"
#include "support/ui/look_checks.h"

#include <QBuffer>
#include <QSaveFile>
#include <QToolButton>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// Anna leads the engagement on the server, Ben manages it and Carl is its partner; Ben and Carl may only read its
/// papers. The plan template has "Planning" (the partner does it, the manager reviews it, from three days before the
/// fieldwork, complete once its papers are) on B11 and the papers of B.2, and "Fieldwork" with "Inventory count" below.
class ProjectPlan : public FilesFixture
{
protected:
    ProjectPlan()
    {
        // The tests that register the task tiles themselves do so on a list of their own, and leave the process's
        // list as they found it: the program registers each tile once, and refuses a second registration.
        RestoreDashboardItemClasses({});
        RegisterReports();
        RegisterEngagementCommonData();
        RegisterProjectPlan();
        carl = services.addUser("CARL", {{"Audits", aclWrite}});
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", carl}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        for (const qint64 member : {ben, carl})
            db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)",
                       {{"ID", root}, {"A", auditID}, {"E", member}});
        db.execute("update AUDIT_AUDITS set AUDIT_TEAM_LEADER = :L, AUDIT_MANAGER = :M, AUDIT_PARTNER = :P, "
                   "AUDIT_PLANNED_FIELDWORK_START = :F where AUDIT_ID = :A",
                   {{"L", anna}, {"M", ben}, {"P", carl}, {"F", kFieldwork}, {"A", auditID}});
        planning = addTemplateTask("Planning", {}, 1, 3, 2, 1);
        db.execute("insert into AS_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                   {{"I", itemID("B11")}, {"A", auditID}, {"T", planning}});
        db.execute("insert into AS_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                   "values (:S, :A, :T, 1)",
                   {{"S", sectionID("B.2")}, {"A", auditID}, {"T", planning}});
        fieldwork = addTemplateTask("Fieldwork", {}, 2, 1, 0, 0);
        addTemplateTask("Inventory count", fieldwork, 3, 1, 0, 0);
    }

    ~ProjectPlan() override { RestoreDashboardItemClasses(std::move(tilesBefore)); }

    /// A colleague with the rights given, on the team with the access given at the engagement's root: 2 changes
    /// papers, 3 is full access.
    qint64 addColleague(const QString& login, const std::map<QString, TACLType>& rights, int access = 2)
    {
        const qint64 member = services.addUser(login, rights);
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", member}});
        const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, :L, 1, 1)",
                   {{"ID", root}, {"A", auditID}, {"E", member}, {"L", access}});
        return member;
    }

    qint64 addTemplateTask(const QString& title, const Value& parent, int number, int assignee, int reviewer,
                           int completeWithPapers)
    {
        return db
            .scalar("insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, PARENT_TASK_ID, TASK_NO, TASK_TITLE, "
                    "TASK_DURATION, SET_ASSIGNEE, SET_REVIEWER, SET_START_DATE_MILESTONE, START_DATE_OFFSET, "
                    "COMPLETE_ON_WP_COMPLETED) values (gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 1), :A, :P, :N, :T, 8, "
                    ":AS, :R, 2, -3, :C) returning TASK_ID",
                    {{"A", auditID},
                     {"P", parent},
                     {"N", number},
                     {"T", title},
                     {"AS", assignee},
                     {"R", reviewer},
                     {"C", completeWithPapers}})
            .toInt64();
    }

    TAuditDataProjectPlan& plan()
    {
        return static_cast<TAuditDataProjectPlan&>(engagement().Part<IAuditDataProjectPlan>());
    }

    /// The plan made by ANNA from the whole template through its dialog, its window closed again; the plan stays read.
    void createPlanAsAnna()
    {
        services.restart("ANNA");
        ui.expectMessage("Create the engagement plan?", "Yes");
        ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>(
            [&](TAuditDataProjectPlanCreatePlanForm& dialog) { ui.trigger(dialog, "acCreate"); });
        plan().Edit();
        for (TAuditDataProjectPlanForm* window : UiDriver::windows<TAuditDataProjectPlanForm>())
            window->close();
    }

    /// The key of the engagement plan's task of that title.
    qint64 planTaskOf(const QString& title)
    {
        return db
            .scalar("select T.TASK_ID from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                    "where S.AUDIT_ID = :A and T.TASK_TITLE = :T",
                    {{"A", auditID}, {"T", title}})
            .toInt64();
    }

    /// The plan's window as `login` opens it, shown; null when none opens.
    TAuditDataProjectPlanForm* openPlan(const QString& login)
    {
        services.restart(login);
        plan().Edit();
        auto* window = UiDriver::windows<TAuditDataProjectPlanForm>().value(0);
        if (window != nullptr) {
            ui.show(*window);
            inTheRoomOfAMainWindow(*window);
        }
        return window;
    }

    /// The plan made through `login`'s own connection, then its window as she opens it.
    TAuditDataProjectPlanForm* openPlanMadeBy(const QString& login)
    {
        services.restart(login);
        {
            Transaction making(VelDM->cnVel);
            making.execute(SqlText::dynamic("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)"), {{"A", auditID}});
            making.commit();
        }
        return openPlan(login);
    }

    /// The room that a main window leaves its windows at 1366x768, between its ribbon and window tabs above, which
    /// show the plan's commands, and its status bar below: 570 pixels. Alone the window shows its ribbon itself.
    static void inTheRoomOfAMainWindow(TAuditDataProjectPlanForm& window)
    {
        window.resize(1366, 570 + window.findChild<Ribbon*>()->height());
        UiDriver::settle();
    }

    /// "title|assignee|reviewer|start|status|completed by" of the engagement's plan tasks.
    QStringList tasks(qint64 audit)
    {
        return db.rows("select T.TASK_TITLE, coalesce(A.EMPLOYEE_ACCOUNT, '-'), coalesce(R.EMPLOYEE_ACCOUNT, '-'), "
                       "coalesce(cast(T.START_DATE as varchar(10)), '-'), T.TASK_STATUS, "
                       "coalesce(C.EMPLOYEE_ACCOUNT, '-') from AD_AUDIT_SCHEDULE_TASK S "
                       "join PM_TASKS T on T.TASK_ID = S.TASK_ID "
                       "left join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.ASSIGNEE_ID "
                       "left join EMPLOYEE_ACCOUNTS R on R.EMPLOYEE_ID = S.REVIEWER_ID "
                       "left join EMPLOYEE_ACCOUNTS C on C.EMPLOYEE_ID = T.COMPLETED_BY "
                       "where S.AUDIT_ID = :A order by S.TASK_NO",
                       {{"A", audit}});
    }

    int level(qint64 employee, const QString& paper)
    {
        return db
            .scalar("select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where AUDIT_ID = :A and ITEM_ID = :I and "
                    "EMPLOYEE_ID = :E",
                    {{"A", auditID}, {"I", itemID(paper)}, {"E", employee}})
            .toInt();
    }

    void complete(const QString& paper)
    {
        db.execute(
            "update or insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY) "
            "values (:I, :A, 1, current_timestamp, :E) matching (ITEM_ID, AUDIT_ID)",
            {{"I", itemID(paper)}, {"A", auditID}, {"E", anna}});
    }

    const QDate kFieldwork{2026, 2, 10};
    qint64 carl = -1, planning = -1, fieldwork = -1;
    /// The process's tiles, taken before the fixture's body runs and put back when it ends.
    TDashboardItemClasses tilesBefore = DashboardItemClasses();
};

TEST_F(ProjectPlan, CreatedWithoutAParentGrantsAccessAndCompletesWithItsPapers)
{
    db.execute("update AS_AUDIT_SCHEDULE_TASK set TASK_PRIORITY = 3 where TASK_ID = :T", {{"T", planning}});
    services.restart("ANNA");
    ui.expectMessage("Create the engagement plan?", "Yes");
    ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>([&](TAuditDataProjectPlanCreatePlanForm& dialog) {
        ASSERT_TRUE(dialog.qryTasks.locate("TASK_TITLE", "Fieldwork"));
        dialog.qryTasks.set("TASK_ENABLED", 0);
        ui.screenshot(dialog, "project_plan_create");
        ui.trigger(dialog, "acCreate");
    });
    plan().Edit();
    auto* window = UiDriver::windows<TAuditDataProjectPlanForm>().value(0);
    ASSERT_NE(window, nullptr);
    ui.show(*window);

    // "Fieldwork" and the task below it are left out; "Planning" starts three days before the fieldwork.
    EXPECT_EQ(tasks(auditID), QStringList{"Planning|CARL|BEN|2026-02-07|0|-"});
    // Its state and priority by the names that the task's own window gives them.
    EXPECT_EQ(GridDriver(window->dgTasks).rows({"TASK_TITLE", "TASK_STATUS", "TASK_PRIORITY"}),
              QStringList{"Planning|Planned|High"});
    // And with their pictures, as the task lists draw them.
    for (const char* column : {"TASK_STATUS", "TASK_PRIORITY"})
        EXPECT_FALSE(GridDriver(window->dgTasks).style(0, column).icon.isNull()) << column;
    EXPECT_EQ(db.scalar("select PLAN_CREATED from AD_AUDIT_PLAN where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 1);
    // Its documents: B11 on its own, and section B.2 with its papers.
    TAuditDataGridProjectPlanTaskDocumentsDM& documents = window->DM.DMDocuments;
    QStringList shown;
    for (const Row& row : documents.mtItems.rows())
        shown << row["ITEM_SHIF"].toString();
    shown.sort();
    EXPECT_EQ(shown, QStringList({"B.2", "B11", "B21", "B22"}));
    ui.screenshot(*window, "project_plan");
    // In the room that a main window leaves its windows at 1366x768 the tasks get the most, and the task's documents
    // still show below their bar, search and titles.
    inTheRoomOfAMainWindow(*window);
    const GridGeometry& tasksShown = window->dgTasks.view().places();
    EXPECT_GE(tasksShown.bodyArea().height() / tasksShown.plainRowHeight(), 4) << tasksShown.bodyArea().height();
    ui.click(*window, "Documents");
    EXPECT_EQ(lookFaults(*window), QStringList{});
    // And below them the task's first three documents.
    auto* papers = window->fraDocuments.findChild<DataGrid*>();
    ASSERT_NE(papers, nullptr);
    const GridGeometry& papersShown = papers->view().places();
    EXPECT_GE(papersShown.bodyArea().height() / papersShown.plainRowHeight(), 3) << papersShown.bodyArea().height();
    ui.screenshot(*window, "project_plan_documents");
    ui.click(*window, "Description");

    // The partner does it and gets full access; the manager reviews it and gets control.
    EXPECT_EQ(level(carl, "B11"), 2);
    ui.expectMessage("Update team member permissions for entire plan?", "Yes");
    ui.trigger(*window, "acUpdateAll");
    for (const char* paper : {"B11", "B21", "B22"}) {
        EXPECT_EQ(level(carl, paper), 3) << paper;
        EXPECT_EQ(level(ben, paper), 4) << paper;
    }
    EXPECT_EQ(level(carl, "A11"), 2) << "what the task does not cover stays as it was";

    // Completing the last of its papers completes the task in that member's name.
    complete("B11");
    complete("B21");
    EXPECT_EQ(tasks(auditID), QStringList{"Planning|CARL|BEN|2026-02-07|0|-"});
    complete("B22");
    EXPECT_THAT(tasks(auditID).value(0).toStdString(), HasSubstr("|3|SYSDBA"));

    // The plan prints.
    const std::unique_ptr<TReportTemplate> report = plan().GetReportTemplate();
    ASSERT_FALSE(report->LoadItems().isEmpty());
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    report->LoadItems().first()->SaveToStream(pdf);
    EXPECT_TRUE(pdf.data().startsWith("%PDF"));
    // And goes into the engagement file.
    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path() + "/");
    plan().SaveToAuditArchive(settings);
    EXPECT_TRUE(QFile::exists(folder.filePath("items/audit/ProjectPlan.pdf")));
    window->close();

    // A copy of the same period takes the tasks along with their links under new keys.
    const qint64 copied =
        db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, 'PMTASKS;')", {{"OLD", auditID}}).toInt64();
    EXPECT_THAT(tasks(copied).value(0).toStdString(), HasSubstr("Planning|CARL|BEN|2026-02-07|3|"));
    EXPECT_EQ(
        db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK_STEP where AUDIT_ID = :A", {{"A", copied}}).toInt(), 1);
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK T join AD_AUDIT_SCHEDULE_TASK S "
                        "on S.TASK_ID = T.PM_TASK_ID and S.AUDIT_ID = T.AUDIT_ID where T.AUDIT_ID = :A",
                        {{"A", copied}})
                  .toInt(),
              1)
        << "the copied template points to the copied task";
    const qint64 bare =
        db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, 'ERRORS;')", {{"OLD", auditID}}).toInt64();
    EXPECT_TRUE(tasks(bare).isEmpty());
}

TEST_F(ProjectPlan, PrintsEachTaskUnderItsParentAndBeforeTheParentsNextSibling)
{
    createPlanAsAnna();
    // A task moved under another in the plan's tree keeps its number, which now follows the next task above.
    db.execute("update PM_TASKS set PARENT_TASK_ID = (select TASK_ID from PM_TASKS where TASK_TITLE = 'Planning') "
               "where TASK_TITLE = 'Inventory count'");
    plan().Unload();

    const QString path = folder.filePath("plan.pdf");
    ASSERT_TRUE(plan().GetReportTemplate()->SaveDefaultReport(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString printed = pdfText(file.readAll()).simplified();
    const qsizetype planningAt = printed.indexOf("Planning"), countAt = printed.indexOf("Inventory count"),
                    fieldworkAt = printed.indexOf("Fieldwork");
    ASSERT_TRUE(planningAt >= 0 && fieldworkAt >= 0 && countAt >= 0) << printed.toStdString();
    EXPECT_LT(planningAt, countAt) << printed.toStdString();
    EXPECT_LT(countAt, fieldworkAt) << printed.toStdString();
}

// A task's hours are those of the work below it too, so the plan's total counts a task and its subtasks once: at the
// task's own hours, or at its subtasks' together where the task has fewer or none.
TEST_F(ProjectPlan, ThePrintedTotalCountsTheHoursOfATaskAndThoseBelowItOnce)
{
    createPlanAsAnna();
    const struct
    {
        const char* fieldwork;
        const char* total;
    } cases[] = {{"20", "Total 28"}, {"null", "Total 16"}, {"0", "Total 16"}, {"5", "Total 16"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldwork);
        db.execute(QString("update PM_TASKS set TASK_DURATION = %1 where TASK_TITLE = 'Fieldwork'").arg(c.fieldwork));
        plan().Unload();
        const QString path = folder.filePath("plan.pdf");
        ASSERT_TRUE(plan().GetReportTemplate()->SaveDefaultReport(path));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_THAT(pdfText(file.readAll()).simplified().toStdString(), HasSubstr(c.total));
    }
}

// The plan read for its window, and kept after the window closed, holds a task's title as it was; the engagement file
// written after a colleague renamed the task has the stored title.
TEST_F(ProjectPlan, TheEngagementFileHasThePlanAsStoredThoughItWasReadBefore)
{
    createPlanAsAnna();
    db.execute("update PM_TASKS set TASK_TITLE = 'Stock count' where TASK_TITLE = 'Inventory count'");

    TAuditDataArchiveSettings settings;
    settings.SetDestFolder(folder.path());
    plan().SaveToAuditArchive(settings);
    QFile file(folder.filePath("items/audit/ProjectPlan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string printed = pdfText(file.readAll()).simplified().toStdString();
    EXPECT_THAT(printed, HasSubstr("Stock count"));
    EXPECT_THAT(printed, testing::Not(HasSubstr("Inventory count")));
}

// Two tasks of the practice joined the plan at the same number, the later made first. Each plan shows them by number,
// then by key; the copy's new keys must come in that order, or the copy's plan shows them the other way round.
TEST_F(ProjectPlan, TasksThatShareANumberStandInTheCopiesPlanAsInTheOriginals)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const auto practiceTask = [&](const char* title) {
        return insertRow(db, "PM_TASKS",
                         {{"TASK_TITLE", title}, {"TASK_STATUS", 0}, {"CREATOR_ID", anna}, {"ASSIGNEE_ID", anna}},
                         "TASK_ID")
            .toInt64();
    };
    const qint64 bank = practiceTask("Bank letters");
    const qint64 debtors = practiceTask("Debtors' letters");
    services.restart("ANNA");
    for (const qint64 task : {debtors, bank})
        plan().AddTaskToPlan(task, {}, {});
    const auto shown = [&] {
        TAuditDataProjectPlanForm* window = openPlan("ANNA");
        if (window == nullptr)
            return QStringList{"no window"};
        const QStringList titles = GridDriver(window->dgTasks).rows({"TASK_TITLE"});
        window->close();
        plan().Unload();
        return titles;
    };
    const QStringList original = shown();
    ASSERT_EQ(original,
              QStringList({"Planning", "Fieldwork", "  Inventory count", "Bank letters", "Debtors' letters"}));

    auditID = db.scalar("execute procedure COPY_AUDIT(:OLD, null, null, 'PMTASKS;')", {{"OLD", auditID}}).toInt64();
    EXPECT_EQ(shown(), original);
}

// Two lines of the plan's template at one number, as two colleagues adding at once leave them: each drew his line's
// key as he added it, and the one who drew the later key saved first. The dialog that makes the plan offers them in
// the order in which the plan then shows the tasks made from them.
TEST_F(ProjectPlan, TemplateLinesThatShareANumberAreOfferedInTheOrderThePlanShowsThem)
{
    const qint64 first = db.scalar("select gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 2) from RDB$DATABASE").toInt64() - 1;
    for (const auto& [key, title] : {std::pair{first + 1, "Cut-off"}, std::pair{first, "Confirmations"}})
        db.execute("insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO, TASK_TITLE) values (:K, :A, 4, :T)",
                   {{"K", key}, {"A", auditID}, {"T", title}});
    services.restart("ANNA");
    QStringList offered;
    ui.expectMessage("Create the engagement plan?", "Yes");
    ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>([&](TAuditDataProjectPlanCreatePlanForm& dialog) {
        offered = GridDriver(dialog, "grTasks").rows({"TASK_TITLE"});
        ui.trigger(dialog, "acCreate");
    });
    plan().Edit();
    TAuditDataProjectPlanForm* window = UiDriver::windows<TAuditDataProjectPlanForm>().value(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(offered, QStringList({"Planning", "Fieldwork", "  Inventory count", "Confirmations", "Cut-off"}));
    EXPECT_EQ(GridDriver(window->dgTasks).rows({"TASK_TITLE"}), offered);
    window->close();
}

// A section and a paper chosen together are unlinked together, each by its own procedure.
TEST_F(ProjectPlan, ASectionAndAPaperRemovedTogetherAreBothUnlinked)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    auto* window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    const Params a{{"A", auditID}};
    const auto links = [&] {
        return db
            .scalar("select (select count(*) from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :A) || '|' || "
                    "(select count(*) from AD_AUDIT_SCHEDULE_TASK_STEP where AUDIT_ID = :A) from RDB$DATABASE",
                    a)
            .toString();
    };
    ASSERT_EQ(links(), "1|1");
    auto* papers = window->fraDocuments.findChild<DataGrid*>();
    ASSERT_NE(papers, nullptr);
    GridDriver grid(*papers);
    grid.select("ITEM_SHIF", "B.2");
    grid.select("ITEM_SHIF", "B11", Qt::ControlModifier);
    ui.expectMessage("Remove link?", "Yes");
    ui.trigger(window->fraDocuments, "acRemove");
    ui.verify();
    EXPECT_EQ(links(), "0|0");
    window->close();
}

TEST_F(ProjectPlan, ALinkThatIsNotTheMembersToChangeIsNotOfferedAndTheServerRefusesIt)
{
    RegisterEngagementSearch();
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    // Carl is the partner, who neither leads nor manages the engagement.
    auto* window = openPlan("CARL");
    ASSERT_NE(window, nullptr);
    TAuditDataGridProjectPlanTaskDocumentsDM& documents = window->DM.DMDocuments;
    ASSERT_GT(documents.TaskID(), 0);
    // The links are not his to change: the window offers him none of it, and the server refuses it from below.
    for (const char* command : {"acAddSection", "acAddDocument", "acRemove"})
        EXPECT_FALSE(UiDriver::isEnabled(window->fraDocuments, command)) << command;
    EXPECT_THAT(errorOf([&] {
                    documents.AddDocuments({itemID("A11"), itemID("B12")});
                }),
                HasSubstr("ERRNOTATEAMLEADER"));
    ASSERT_TRUE(documents.mtItems.locate("ITEM_SHIF", "B11"));
    EXPECT_THAT(errorOf([&] { documents.Remove({itemID("B11")}); }), HasSubstr("ERRNOTATEAMLEADER"));
    EXPECT_EQ(
        db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 1);
    // Granting access from the plan is his, as the partner's.
    ui.expectMessage("Update team member permissions for entire plan?", "Yes");
    ui.trigger(*window, "acUpdateAll");
    EXPECT_EQ(level(carl, "B11"), 3);
    // Changing a task is the team leader's or the manager's, and then only of one he made or does.
    EXPECT_THAT(errorOf([&] {
                    window->DM.fbqProjectPlan.set("TASK_TITLE", "Mine");
                    window->DM.fbqProjectPlan.post();
                }),
                HasSubstr("ERRNOTATEAMLEADER"));
    window->DM.fbqProjectPlan.cancel();
    window->close();
    EXPECT_EQ(tasks(auditID).value(0).section('|', 0, 0), "Planning");

    // The team leader is offered them while the engagement is open; on a completed engagement nobody creates or
    // links, the team leader neither.
    window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    for (const char* command : {"acAddSection", "acAddDocument", "acRemove"})
        EXPECT_TRUE(UiDriver::isEnabled(window->fraDocuments, command)) << command;
    window->close();
    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
    window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    for (const char* command : {"acAddSection", "acAddDocument", "acRemove"})
        EXPECT_FALSE(UiDriver::isEnabled(window->fraDocuments, command)) << command;
    window->close();
    EXPECT_THAT(
        errorOf([&] {
            VelDM->fdtVel.execute(SqlText::dynamic("execute procedure CREATE_AUDIT_PLAN(:A, 1, 1)"), {{"A", auditID}});
        }),
        HasSubstr("ERRAUDITISCOMPLETED"));
}

// The window offers Edit on a task only to whoever made it or does it, and Delete only to the team's leader or manager,
// as the server allows; an ordinary member is not offered what would then be refused.
TEST_F(ProjectPlan, OffersEditingATaskToWhoDoesItAndDeletingToTheManager)
{
    RegisterTasks();
    const qint64 nair = addColleague("NAIR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
    const qint64 okafor = addColleague("OKAFOR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
    db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :M where AUDIT_ID = :A", {{"M", okafor}, {"A", auditID}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const auto assign = [&](const QString& title, qint64 employee) {
        db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_TITLE = :T and TASK_ID in "
                   "(select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A)",
                   {{"E", employee}, {"T", title}, {"A", auditID}});
    };
    assign("Inventory count", nair);
    assign("Fieldwork", okafor);
    // Planning is the partner's. Only the leader, the manager and the partner may grant the plan's access, and the
    // partner may neither edit the plan's tree nor make the plan anew; the server refuses the others all three.
    const QStringList planCommands{"Update permissions", "Auto edit", "Reset plan"};
    const struct
    {
        const char* login;
        const char* task;
        bool edit, remove;
        QStringList plan;
    } cases[] = {
        {"NAIR", "Inventory count", true, false, {}},
        {"NAIR", "Planning", false, false, {}},
        {"OKAFOR", "Fieldwork", true, true, planCommands},
        {"OKAFOR", "Planning", false, true, planCommands},
        // The partner does the planning, but his login does not work with tasks: the task editor would store
        // nothing, so it is not offered (below, with "PMTasks" at read and at write).
        {"CARL", "Planning", false, false, {"Update permissions"}},
    };
    const auto offered = [&](QWidget& window) {
        QStringList shown;
        // The plan's commands stand on its ribbon tab.
        for (const RibbonButton* button : window.findChildren<RibbonButton*>())
            if (button->isVisibleTo(&window) && planCommands.contains(button->accessibleName()))
                shown << button->accessibleName();
        return shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 on %2").arg(c.login, c.task).toStdString());
        auto* window = openPlan(c.login);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", c.task));
        UiDriver::settle();
        EXPECT_EQ(UiDriver::isEnabled(*window, "acEdit"), c.edit);
        EXPECT_EQ(UiDriver::isEnabled(*window, "acDelete"), c.remove);
        EXPECT_EQ(offered(*window), c.plan);
        if (QString(c.task) == "Planning" && QString(c.login) == "NAIR")
            UiDriver::screenshot(*window, "plan-assistant");
        window->close();
        plan().Unload();
    }
    services.restart("CARL");
    const Value planning = db.scalar("select T.TASK_ID from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = "
                                     "T.TASK_ID where S.AUDIT_ID = :A and T.TASK_TITLE = 'Planning'",
                                     {{"A", auditID}});
    EXPECT_THAT(errorOf([&] { AuditApp->Get<ITasks>().CheckCanEditTask(planning.toInt64()); }),
                HasSubstr("no permission"))
        << "the server lets a login that does not work with tasks read them";
    for (const auto& [level, offered] : {std::pair{aclRead, false}, std::pair{aclWrite, true}}) {
        SCOPED_TRACE(level);
        TVelACLDM(db.admin()).SaveLevels(carl, {{"PMTasks", level}});
        auto* window = openPlan("CARL");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Planning"));
        UiDriver::settle();
        EXPECT_EQ(UiDriver::isEnabled(*window, "acEdit"), offered);
        window->close();
        plan().Unload();
    }

    // The server's own check stands: the assistant's delete of another's task is still refused there.
    services.restart("NAIR");
    EXPECT_THAT(errorOf([&] {
                    VelDM->fdtVel.execute(
                        SqlText::dynamic("delete from VIEW_USER_ENGAGEMENT_TASKS where AUDIT_ID = :A"),
                        {{"A", auditID}});
                }),
                HasSubstr("ERRNOTATEAMLEADER"));
}

// "Add" of the plan's window makes a task of the plan: it is offered only to who may place a task there, as the server
// judges it (the team's leader or manager, or any member of a small team), and who works with tasks, and the task made
// lands in the plan. An assistant's task would have been stored outside the plan, which
// the window then never showed; the partner's not at all.
TEST_F(ProjectPlan, AddIsOfferedOnlyToWhoMayPlaceATaskInThePlan)
{
    RegisterTasks();
    addColleague("NAIR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}}, 3);
    const qint64 okafor = addColleague("OKAFOR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}}, 3);
    TVelACLDM(db.admin()).SaveLevels(anna, {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
    db.execute("update AUDIT_AUDITS set AUDIT_MANAGER = :M where AUDIT_ID = :A", {{"M", okafor}, {"A", auditID}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const struct
    {
        const char* login;
        bool smallTeam, offered;
    } cases[] = {
        {"ANNA", false, true},  {"OKAFOR", false, true}, {"NAIR", false, false},
        {"CARL", false, false}, {"NAIR", true, true},
    };
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1%2").arg(c.login, c.smallTeam ? " on a small team" : "").toStdString());
        db.execute("update AUDIT_AUDITS set SMALL_TEAM = :S where AUDIT_ID = :A",
                   {{"S", c.smallTeam ? 1 : 0}, {"A", auditID}});
        auto* window = openPlan(c.login);
        ASSERT_NE(window, nullptr);
        UiDriver::settle();
        EXPECT_EQ(UiDriver::isEnabled(*window, "acAdd"), c.offered);
        if (c.offered) {
            // The task lands in the plan, and the window shows it.
            const QString title = QString("Count the stock %1").arg(++added);
            ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) {
                EXPECT_TRUE(editor.MayPlan());
                ui.type(editor, "TASK_TITLE", title);
                ui.trigger(editor, "acSave");
            });
            ui.trigger(*window, "acAdd");
            ui.verify();
            EXPECT_EQ(window->DM.fbqProjectPlan["TASK_TITLE"].toString(), title);
            EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = "
                                "S.TASK_ID where S.AUDIT_ID = :A and T.TASK_TITLE = :T",
                                {{"A", auditID}, {"T", title}}),
                      1);
        }
        window->close();
        plan().Unload();
    }
}

// On a database of one user the administrator makes the plan, and the server lets him place tasks in it: "Add" of the
// plan's window puts his new task there, where the task editor stored it outside the plan without a word.
TEST(ProjectPlanOfOneUser, TheAdministratorsNewTaskLandsInThePlan)
{
    TestApp app;
    const SampleFirm firm = writeSampleFirm(VelDM->cnVel);
    OpenEngagement(app, "Calder Mills Ltd");
    app.ui.expectMessage("Create the engagement plan?", "Yes");
    app.ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>(
        [&](TAuditDataProjectPlanCreatePlanForm& dialog) { app.ui.trigger(dialog, "acCreate"); });
    auto& window = app.open<TAuditDataProjectPlanForm>("acAuditPlan");
    app.ui.expectDialog<TAuditTasksEditForm>([&](TAuditTasksEditForm& editor) {
        EXPECT_TRUE(editor.MayPlan());
        app.ui.type(editor, "TASK_TITLE", "Count the stock");
        app.ui.trigger(editor, "acSave");
    });
    app.ui.trigger(window, "acAdd");
    app.ui.verify();
    EXPECT_EQ(window.DM.fbqProjectPlan["TASK_TITLE"].toString(), "Count the stock");
    EXPECT_EQ(app.database().scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = "
                                    "S.TASK_ID where S.AUDIT_ID = :A and T.TASK_TITLE = 'Count the stock'",
                                    {{"A", firm.engagement}}),
              1);
}

// A colleague's private task keeps its number and place in the plan, but the server withholds what it says: the
// plan shows it as a private task, and offers no Edit of it.
TEST_F(ProjectPlan, AColleaguesPrivateTaskStandsInThePlanWithoutWhatItSays)
{
    RegisterTasks();
    addColleague("NAIR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
    const qint64 okafor = addColleague("OKAFOR", {{"Audits", aclWrite}, {"PMTasks", aclWrite}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    db.execute("update PM_TASKS set ASSIGNEE_ID = :E, CREATOR_ID = :E, TASK_VISIBILITY = 2 where TASK_TITLE = "
               "'Fieldwork' and TASK_ID in (select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A)",
               {{"E", okafor}, {"A", auditID}});
    const auto shown = [&](const QString& login) {
        auto* window = openPlan(login);
        QStringList rows;
        if (window == nullptr)
            return rows;
        DataSet& tasks = window->DM.fbqProjectPlan;
        for (bool more = tasks.first(); more; more = tasks.next()) {
            UiDriver::settle();
            rows << QString("%1 %2 %3")
                        .arg(tasks["TASK_NO"].toString(), tasks.text("TASK_TITLE"))
                        .arg(UiDriver::isEnabled(*window, "acEdit"));
        }
        window->close();
        plan().Unload();
        return rows;
    };
    EXPECT_EQ(shown("NAIR"), QStringList({"1 Planning 0", "2 Private task 0", "3 Inventory count 0"}));
    EXPECT_EQ(shown("OKAFOR"), QStringList({"1 Planning 0", "2 Fieldwork 1", "3 Inventory count 0"}));
}

// Edit of a colleague's task is offered to one who writes tasks through a view that shows it, and not to one whose
// wider view he may only read: the task editor's own check refuses that one, in the program's words.
// A task of the plan is changed only by whoever created it or does it, through whatever view it is written: Elsa, who
// writes the view of all tasks, was offered Edit on Carl's task and had every save refused. Her own task she edits.
TEST_F(ProjectPlan, EditOfAPlanTaskIsOfferedOnlyToWhoCreatedItOrDoesItThroughAViewHeWrites)
{
    RegisterTasks();
    addColleague("DORA", {{"Audits", aclWrite}, {"PMTasks", aclWrite}, {"PMTasksAll", aclRead}});
    const qint64 elsa = addColleague("ELSA", {{"Audits", aclWrite}, {"PMTasksAll", aclWrite}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const qint64 carls = planTaskOf("Planning"), elsas = planTaskOf("Inventory count");
    db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_ID = :T", {{"E", elsa}, {"T", elsas}});
    struct Case
    {
        const char* login;
        qint64 task;
        bool offered;
        bool inWrittenView;
    };
    for (const Case& c :
         {Case{"DORA", carls, false, false}, Case{"ELSA", carls, false, true}, Case{"ELSA", elsas, true, true}}) {
        SCOPED_TRACE(std::string(c.login) + (c.task == carls ? " on Carl's task" : " on her own task"));
        auto* window = openPlan(c.login);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_ID", c.task));
        UiDriver::settle();
        EXPECT_EQ(UiDriver::isEnabled(*window, "acEdit"), c.offered);
        const std::string checked = errorOf([&] { AuditApp->Get<ITasks>().CheckCanEditTask(c.task); });
        EXPECT_EQ(checked == "no error", c.inWrittenView) << checked;
        window->close();
        plan().Unload();
    }
    // What the editor would write, as Elsa through the view she writes: Carl's task takes neither its status nor more
    // from her, her own its status (changing more of it is for the leader and the manager).
    static const Sql kChange{"update VIEW_USER_TASKS_A set &SET where TASK_ID = :T",
                             {{{"SET", "TASK_STATUS = 2"}}, {{"SET", "TASK_TITLE = 'Renamed'"}}}};
    const auto changed = [&](int change, qint64 task) {
        Transaction write(VelDM->cnVel);
        write.start();
        const std::string outcome = errorOf([&] { write.execute(kChange.variant(change), {{"T", task}}); });
        write.rollback();
        return outcome;
    };
    EXPECT_THAT(changed(0, carls), HasSubstr("ERRPMTASKSCANNOTCHANGEPERSTASK"));
    EXPECT_THAT(changed(1, carls), HasSubstr("ERR"));
    EXPECT_EQ(changed(0, elsas), "no error");
}

// Elsa writes only the view of all tasks. A plan task that a colleague deleted meanwhile is told her in the program's
// words, whether she asks to edit it or saves the edit she began: the check also looked for it among the public tasks,
// whose view she may not read, and she got the server's "no permission for SELECT".
TEST_F(ProjectPlan, APlanTaskGoneMeanwhileIsToldInTheProgramsWordsToOneWhoWritesOnlyAllTasks)
{
    RegisterTasks();
    const qint64 elsa = services.addUser("ELSA", {{"Audits", aclWrite}, {"PMTasksAll", aclWrite}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", elsa}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", elsa}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const qint64 planning = planTaskOf("Planning"), count = planTaskOf("Inventory count");
    // Both are hers, as only its own people change a task of the plan.
    db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_ID in (:P, :C)",
               {{"E", elsa}, {"P", planning}, {"C", count}});
    auto* window = openPlan("ELSA");
    ASSERT_NE(window, nullptr);
    const auto deleted = [&](qint64 task) { db.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", task}}); };

    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_ID", count));
    UiDriver::settle();
    deleted(count);
    ui.expectError("You cannot change another user's task");
    ui.trigger(*window, "acEdit");
    ui.verify();

    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_ID", planning));
    UiDriver::settle();
    ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) {
        ui.type(editor, "TASK_TITLE", "Plan the year end");
        deleted(planning);
        ui.expectError("The record has been deleted by another user, or is no longer available to you.");
        ui.trigger(editor, "acSave");
        EXPECT_TRUE(editor.isVisible()) << "the window stays with the edit";
        ui.expectMessage("Apply updates?", "No");
        editor.close();
    });
    ui.trigger(*window, "acEdit");
    ui.verify();
    EXPECT_EQ(db.rows("select TASK_TITLE from PM_TASKS order by TASK_TITLE"), QStringList{"Fieldwork"});
    window->close();
}

// The plan's Details open a task through the views that the member's task permissions give him. Elsa sees all tasks
// but holds no right to the views of one's own and the public tasks, nor thereby to their activities and files: she
// gets the task without those and starts the one she does, where she got the server's "no permission for SELECT". The
// plan lets only a task's own people move its status: on Felix's task she is offered no change, where every status
// command was offered her and the server refused it. Felix
// keeps his own tasks: his opens with its activities, a colleague's that is not public is told to be unavailable. Gus
// holds no task permission and is not offered the command.
TEST_F(ProjectPlan, DetailsOfAPlanTaskReadThroughTheViewsThatTheMembersTaskPermissionsGive)
{
    RegisterTasks();
    RegisterTaskActivities();
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    const auto member = [&](const char* login, std::map<QString, TACLType> rights) {
        rights["Audits"] = aclWrite;
        const qint64 id = services.addUser(login, rights);
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", id}});
        db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 2, 1, 1)", {{"ID", root}, {"A", auditID}, {"E", id}});
        return id;
    };
    const qint64 elsa = member("ELSA", {{"PMTasksAll", aclWrite}});
    const qint64 felix = member("FELIX", {{"PMTasks", aclWrite}});
    member("GUS", {});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const qint64 count = planTaskOf("Inventory count"), planning = planTaskOf("Planning");
    db.execute("update PM_TASKS set ASSIGNEE_ID = :F where TASK_ID = :T", {{"F", felix}, {"T", count}});
    db.execute("update PM_TASKS set TASK_VISIBILITY = 0 where TASK_ID in (:C, :P)", {{"C", count}, {"P", planning}});
    db.execute("update PM_TASKS set ASSIGNEE_ID = :E where TASK_ID = :T", {{"E", elsa}, {"T", planning}});
    db.execute("insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE) "
               "values (:T, 'NOTE', :F, 'Count the tools')",
               {{"T", count}, {"F", felix}});

    struct Case
    {
        const char* login;
        qint64 task;
        QString shown; // "title|activities[|started]", or the message that opens in place of the window
        bool start = false;
    };
    const QString statusCommands = "acEdit,acStart,acDeferred,acWait,acCancelTask,acComplete";
    for (const Case& tried :
         {Case{"ELSA", count, "Inventory count|-|"},
          Case{"ELSA", planning, "Planning|-|" + statusCommands + "|started", true},
          Case{"FELIX", count, "Inventory count|[Status: Active],Count the tools|" + statusCommands + "|started", true},
          Case{"FELIX", planning, "The task has been deleted, or is not available to you."}}) {
        SCOPED_TRACE(QString("%1 on %2").arg(tried.login).arg(tried.task).toStdString());
        db.execute("update PM_TASKS set TASK_STATUS = :S", {{"S", int(tsOpen)}});
        auto* window = openPlan(tried.login);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_ID", tried.task));
        UiDriver::settle();
        QString shown;
        if (tried.shown.contains('|')) {
            ui.expectDialog<TTasksDetailsForm>([&](TTasksDetailsForm& details) {
                UiDriver::settle();
                const bool activities = UiDriver::isShown(details, "lgActivity");
                EXPECT_EQ(UiDriver::isShown(details, "lgAttachedFiles"), activities);
                // The changes offered are those the server takes: a plan task only from whom it is.
                QStringList offered;
                for (const char* command : {"acAssignToMe", "acEdit", "acStart", "acReopen", "acDeferred", "acWait",
                                            "acCancelTask", "acComplete"})
                    if (UiDriver::isEnabled(details, command))
                        offered << command;
                shown = details.DM.Task["TASK_TITLE"].toString() + "|" +
                        (activities ? GridDriver(details.grActivities).rows({"ACTIVITY_NOTE"}).join(",") : "-") + "|" +
                        offered.join(",");
                if (tried.start) {
                    ui.trigger(details, "acStart");
                    const Value status =
                        db.scalar("select TASK_STATUS from PM_TASKS where TASK_ID = :T", {{"T", tried.task}});
                    shown += status == int(tsInProgress) ? "|started" : "|not started";
                }
                ui.trigger(details, "acClose");
            });
        } else {
            ui.expectMessage(tried.shown);
        }
        ui.trigger(*window, "acDetails");
        ui.verify();
        if (tried.shown.contains('|')) {
            EXPECT_EQ(shown, tried.shown);
        }
        window->close();
    }
    auto* window = openPlan("GUS");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UiDriver::action(*window, "acDetails").isVisible()) << "he may read no task";
    window->close();

    // Nor does Edit open the editor on Felix's task for Elsa, from the task list or a tile: each save of it was
    // refused. Her own opens.
    services.restart("ELSA");
    EXPECT_EQ(errorOf([&] { AuditApp->Get<ITasks>().EditTask(count); }), "You cannot change another user's task");
    ui.expectDialog<TTasksEditForm>([&](TTasksEditForm& editor) { editor.close(); });
    AuditApp->Get<ITasks>().EditTask(planning);
    ui.verify();
}

// A task deleted from the plan's window leaves its template task without a task, so that creating the plan again
// makes it anew, once, beside the tasks that are still there.
TEST_F(ProjectPlan, AMemberDeniedTheRootIsToldThePlanIsNotHisAndNotOfferedToMakeOne)
{
    // Dora is on the team and may work on engagements, but the leader denied her the root section: the plan that
    // the leader made is not hers to see, and she may not make one. The window said there was none and offered her
    // to create it, which the server then refused.
    const qint64 dora = services.addUser("DORA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) values (:A, :E)", {{"A", auditID}, {"E", dora}});
    const Value root = db.scalar("select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A", {{"A", auditID}});
    db.execute("execute procedure SET_ACL_STEP(:ID, :A, :E, 0, 0, 1)", {{"ID", root}, {"A", auditID}, {"E", dora}});
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    const QStringList before = tasks(auditID);
    ASSERT_FALSE(before.isEmpty());

    services.restart("DORA");
    ui.expectMessage("You may not see this engagement's plan: it is shown to the members with at least read access to "
                     "the engagement's root section.");
    plan().Edit();
    EXPECT_TRUE(UiDriver::windows<TAuditDataProjectPlanForm>().isEmpty());
    EXPECT_TRUE(UiDriver::windows<TAuditDataProjectPlanCreatePlanForm>().isEmpty());
    EXPECT_EQ(tasks(auditID), before);

    // The leader, who reads the root, still opens the plan she made.
    auto* window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    window->close();
}

TEST_F(ProjectPlan, TheLeaderChangesNoTaskOfAnothersAndADeletedTaskIsMadeAgainWithTheNextPlan)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    auto* window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    // Anna leads the team but neither made nor does "Planning": changing it is refused in the product's words.
    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Planning"));
    try {
        window->DM.fbqProjectPlan.set("TASK_TITLE", "Mine");
        window->DM.fbqProjectPlan.post();
        ADD_FAILURE() << "the change was taken";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(TServerMessages::GetTranslatedMessage(error), "You cannot change another user's task");
    }
    window->DM.fbqProjectPlan.cancel();
    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Inventory count"));
    ui.expectMessage("Delete selected records?", "Yes");
    ui.trigger(*window, "acDelete");
    window->close();
    const auto titles = [&] {
        return db.rows("select T.TASK_TITLE from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID "
                       "where S.AUDIT_ID = :A order by T.TASK_TITLE",
                       {{"A", auditID}});
    };
    EXPECT_EQ(titles(), QStringList({"Fieldwork", "Planning"}));
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    EXPECT_EQ(titles(), QStringList({"Fieldwork", "Inventory count", "Planning"}));
}

// A task that a colleague deleted while the plan was open here is not said to be saved: the window's save found no
// row, stored nothing and the plan went on as saved.
TEST_F(ProjectPlan, ATaskAColleagueDeletedWhileThePlanWasOpenIsRefusedAtItsSave)
{
    auto* window = openPlanMadeBy("ANNA");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Fieldwork"));
    db.execute("delete from PM_TASKS where TASK_TITLE = 'Fieldwork'");
    window->DM.fbqProjectPlan.set("TASK_TITLE", "Mine");
    EXPECT_THAT(errorOf([&] { window->DM.fbqProjectPlan.post(); }), testing::HasSubstr("deleted by another user"));
    window->DM.fbqProjectPlan.cancel();
    EXPECT_EQ(db.rows("select TASK_TITLE from PM_TASKS where TASK_TITLE in ('Fieldwork', 'Mine')"), QStringList());
    // A task that stands takes her change.
    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Planning"));
    window->DM.fbqProjectPlan.set("TASK_TITLE", "Count");
    window->DM.fbqProjectPlan.post();
    window->close();
    EXPECT_EQ(db.rows("select TASK_TITLE from PM_TASKS where TASK_TITLE = 'Count'"), QStringList({"Count"}));
}

// So is a delete of a task that a colleague deleted meanwhile: it is told as gone, where the plan took it off as
// deleted by her with nothing said, and the plan is read again.
TEST_F(ProjectPlan, ATaskAColleagueDeletedWhileThePlanWasOpenIsToldAsGoneWhenDeletedHere)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    auto* window = openPlan("ANNA");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Inventory count"));
    db.execute("delete from PM_TASKS where TASK_TITLE = 'Inventory count'");
    ui.expectMessage("Delete selected records?", "Yes");
    ui.expectError("The record has been deleted by another user, or is no longer available to you.");
    ui.trigger(*window, "acDelete");
    ui.verify();
    EXPECT_FALSE(window->DM.fbqProjectPlan.locate("TASK_TITLE", "Inventory count"));
    window->close();
}

// Ben, who manages the engagement, deletes "Fieldwork" from his plan while Anna's stands open, and the deletion puts
// "Inventory count" below it at the top of the plan. Anna's title typed into that task is stored, and the task stands
// where the deletion left it: her window wrote back the parent it had read, which the plan no longer had, and the
// server refused the whole change as "Incorrect operation!", so that what she typed could not be stored. A change
// that does name a parent the plan lacks, deleted or another plan's, is refused as what it refers to being gone, or
// as a change at the same moment where the parent stands after all.
TEST_F(ProjectPlan, ATaskWhoseParentAColleagueDeletedMeanwhileTakesWhatIsTypedIntoIt)
{
    auto* window = openPlanMadeBy("ANNA");
    ASSERT_NE(window, nullptr);
    ui.trigger(*window, "acAutoEdit");
    GridDriver grid(window->dgTasks);
    grid.click(grid.rowOf("TASK_TITLE", "Inventory count"), "TASK_TITLE");
    const Params fieldworkTask{{"T", planTaskOf("Fieldwork")}, {"A", auditID}};
    {
        Connection colleague(db.options("BEN"));
        Transaction remove(colleague);
        remove.execute(SqlText::dynamic("delete from VIEW_USER_ENGAGEMENT_TASKS where TASK_ID = :T and AUDIT_ID = :A"),
                       fieldworkTask);
        remove.commit();
    }
    grid.type("TASK_TITLE", "Inventory counted");
    grid.post();
    ui.verify();
    const auto stored = [&] {
        return db.rows("select T.TASK_TITLE, coalesce(P.TASK_TITLE, '-') from AD_AUDIT_SCHEDULE_TASK S "
                       "join PM_TASKS T on T.TASK_ID = S.TASK_ID left join PM_TASKS P on P.TASK_ID = "
                       "T.PARENT_TASK_ID where S.AUDIT_ID = :A order by T.TASK_TITLE",
                       {{"A", auditID}});
    };
    EXPECT_EQ(stored(), QStringList({"Inventory counted|-", "Planning|-"}));
    // Read again, at the top of the plan.
    EXPECT_THAT(GridDriver(window->dgTasks).rows({"TASK_TITLE"}), testing::Contains("Inventory counted"));
    window->close();

    // From below, as Anna, who made the tasks.
    const Value counted = planTaskOf("Inventory counted");
    const qint64 elsewhere = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, CREATOR_ID) values "
                                       "('Not in this plan', 0, :E) returning TASK_ID",
                                       {{"E", anna}})
                                 .toInt64();
    const struct
    {
        const char* what;
        Value parent;
        const char* answer;
    } parents[] = {{"a parent deleted", fieldworkTask["T"], "ERRREFERENCEGONE"},
                   {"a task of no plan", elsewhere, "ERRREFERENCEGONE"},
                   {"a task of the plan", planTaskOf("Planning"), "no error"}};
    for (const auto& parent : parents) {
        SCOPED_TRACE(parent.what);
        EXPECT_THAT(errorOf([&] {
                        Connection own(db.options("ANNA"));
                        Transaction write(own);
                        write.execute(SqlText::dynamic("update VIEW_USER_ENGAGEMENT_TASKS set PARENT_TASK_ID = :P "
                                                       "where TASK_ID = :T and AUDIT_ID = :A"),
                                      {{"P", parent.parent}, {"T", counted}, {"A", auditID}});
                        write.commit();
                    }),
                    HasSubstr(parent.answer));
    }
    EXPECT_EQ(stored(), QStringList({"Inventory counted|Planning", "Planning|-"}));
}

TEST_F(ProjectPlan, ItsRawFileSectionsBringThePlanBackOnlyForWhoMayChangeIt)
{
    db.execute("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)", {{"A", auditID}});
    // A task may stand under one made after it, once it is moved there: the parent must be written first.
    db.execute(
        "update PM_TASKS set PARENT_TASK_ID = (select max(TASK_ID) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A) "
        "where TASK_ID = (select min(TASK_ID) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A)",
        {{"A", auditID}});
    const QString snapshot = "select S.TASK_ID, T.TASK_TITLE, T.PARENT_TASK_ID, S.REVIEWER_ID, "
                             "(select count(*) from AD_AUDIT_SCHEDULE_TASK_STEP L where L.AUDIT_ID = S.AUDIT_ID "
                             "and L.TASK_ID = S.TASK_ID), (select count(*) from AD_AUDIT_SCHEDULE_TASK_ITEM L "
                             "where L.AUDIT_ID = S.AUDIT_ID and L.TASK_ID = S.TASK_ID), (select count(*) from "
                             "AS_AUDIT_SCHEDULE_TASK M where M.AUDIT_ID = S.AUDIT_ID and M.PM_TASK_ID = S.TASK_ID), "
                             "(select count(*) from AD_AUDIT_PLAN P where P.AUDIT_ID = S.AUDIT_ID) "
                             "from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID "
                             "where S.AUDIT_ID = :A order by S.TASK_ID";
    const QStringList before = db.rows(snapshot, {{"A", auditID}});
    ASSERT_EQ(before.size(), 3);
    const auto forget = [&] {
        db.execute("update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = null where AUDIT_ID = :A", {{"A", auditID}});
        db.execute("delete from PM_TASKS T where exists (select 1 from AD_AUDIT_SCHEDULE_TASK S "
                   "where S.TASK_ID = T.TASK_ID and S.AUDIT_ID = :A)",
                   {{"A", auditID}});
        db.execute("delete from AD_AUDIT_PLAN where AUDIT_ID = :A", {{"A", auditID}});
    };
    // As the copy's installation runs it, by the database's owner filling the whole engagement; a login that writes the
    // plan's views himself is judged row by row.
    const auto import = [&](const QString& base) {
        Transaction write(db.admin());
        write.start();
        InstallWholeEngagement(write, auditID, [&] { plan().ImportFromRawFile(write, base); });
        write.commit();
    };
    const auto importAsUser = [&](const QString& base) {
        Transaction write(VelDM->cnVel);
        write.start();
        plan().ImportFromRawFile(write, base);
        write.commit();
    };
    const QString base = folder.filePath("plan");
    services.restart("ANNA");
    {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        read.start();
        plan().ExportToRawFile(read, base);
        read.commit();
    }
    forget();
    ASSERT_TRUE(db.rows(snapshot, {{"A", auditID}}).isEmpty());

    // The partner may not change the plan: his import skips every row, without an error.
    services.restart("CARL");
    importAsUser(base);
    EXPECT_TRUE(db.rows(snapshot, {{"A", auditID}}).isEmpty());
    services.restart("ANNA");
    import(base);
    EXPECT_EQ(db.rows(snapshot, {{"A", auditID}}), before);

    // Without the plan's own row the rest still comes; without any other section nothing does.
    forget();
    QFile::remove(base);
    import(base);
    EXPECT_EQ(db.rows(snapshot, {{"A", auditID}}).size(), before.size());
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_PLAN where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 0);
    // Nor does it need to say which tasks are private, as files written before it said so did not.
    forget();
    {
        QFile file(base + "-t");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TableFileReader reader(file);
        std::vector<ColumnInfo> columns;
        for (const ColumnInfo& column : reader.columns())
            if (column.name != "TASK_VISIBILITY")
                columns.push_back(column);
        ASSERT_EQ(columns.size() + 1, reader.columns().size());
        std::vector<std::vector<Value>> rows;
        while (reader.next()) {
            rows.emplace_back();
            for (const ColumnInfo& column : columns)
                rows.back().push_back(reader.record()[column.name]);
        }
        file.close();
        QSaveFile older(base + "-t");
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        TableFileWriter writer(older, columns);
        for (const std::vector<Value>& row : rows)
            writer.write(row);
        writer.finish();
        ASSERT_TRUE(older.commit());
    }
    import(base);
    EXPECT_EQ(db.rows(snapshot, {{"A", auditID}}).size(), before.size());
    forget();
    QFile::remove(base + "-adts");
    EXPECT_THAT(errorOf([&] { import(base); }), HasSubstr("plan-adts cannot be read: the file is missing."));
    EXPECT_TRUE(db.rows(snapshot, {{"A", auditID}}).isEmpty());
}

/// The engagement also on an offline copy, a second database that holds its plan as taking the engagement offline
/// leaves it, with the sections, papers, template and staff the plan points at; keys drawn there do not meet the
/// server's. From then on the copy stamps and logs what is done in it.
class ProjectPlanOfflineReturn : public ProjectPlan
{
protected:
    ProjectPlanOfflineReturn()
    {
        // Anna, who leads the team, makes the plan: its tasks are hers to change, on the copy and back on the server.
        services.restart("ANNA");
        VelDM->fdtVel.execute(SqlText::dynamic("execute procedure CREATE_AUDIT_PLAN(:A, 0, 0)"), {{"A", auditID}});
        VelDM->fdtVel.commit();
        for (const char* type : {"0", "1"})
            second.execute(QString("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(0, %1)").arg(type));
        copy(
            "select AUDIT_ID, AUDIT_NAME, AUDIT_TYPE, AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER "
            "from AUDIT_AUDITS where AUDIT_ID = :A",
            "insert into AUDIT_AUDITS (AUDIT_ID, AUDIT_NAME, AUDIT_TYPE) values (:AUDIT_ID, :AUDIT_NAME, :AUDIT_TYPE)");
        second.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) "
                       "values (:A, (select EMPLOYEE_ID from EMPLOYEE_CHECK_ADMIN_ACCOUNT), 1)",
                       {{"A", auditID}});
        copy("select EMPLOYEE_ID from EMPLOYEE",
             "update or insert into EMPLOYEE (EMPLOYEE_ID) values (:EMPLOYEE_ID) matching (EMPLOYEE_ID)");
        copy("select STEP_ID, AUDIT_ID, STEP_NAME from AS_AUDIT_STEPS where AUDIT_ID = :A",
             "insert into AS_AUDIT_STEPS (STEP_ID, AUDIT_ID, STEP_NAME) values (:STEP_ID, :AUDIT_ID, :STEP_NAME)");
        copy("select ITEM_ID, STEP_ID, ITEM_TYPE, ITEM_NAME, AUDIT_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :A",
             "insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, STEP_ID, ITEM_TYPE, ITEM_NAME, AUDIT_ID) "
             "values (:ITEM_ID, :STEP_ID, :ITEM_TYPE, :ITEM_NAME, :AUDIT_ID)");
        copy("select TASK_ID, PARENT_TASK_ID, TASK_NO, TASK_TITLE, AUDIT_ID from AS_AUDIT_SCHEDULE_TASK "
             "where AUDIT_ID = :A order by PARENT_TASK_ID nulls first",
             "insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, PARENT_TASK_ID, TASK_NO, TASK_TITLE, AUDIT_ID) "
             "values (:TASK_ID, :PARENT_TASK_ID, :TASK_NO, :TASK_TITLE, :AUDIT_ID)");
        second.execute("alter sequence GEN_PM_TASKS_TASK_ID restart with 900000");
        services.restart("ANNA");
        {
            Transaction read(VelDM->cnVel, Transaction::ReadOnly);
            read.start();
            plan().ExportToRawFile(read, base);
        }
        // Installed as the copy's installation fills the whole engagement there.
        Transaction write(second.admin());
        write.start();
        InstallWholeEngagement(write, auditID, [&] { plan().ImportFromRawFile(write, base); });
        write.commit();
        EXPECT_EQ(second.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK").toInt(), 3);
        for (const char* type : {"0", "1"})
            second.execute(QString("execute procedure CORE_OFFLINE_TRIGGERS_ACTIVE(1, %1)").arg(type));
        second.execute("execute procedure LOG_TABLES_ACTIVE(1)");
    }

    /// The rows that `select` reads on the server, written into the copy by `insert`.
    void copy(const QString& select, const QString& insert)
    {
        for (const Query& row : db.admin().defaultTransaction().query(SqlText::dynamic(select), {{"A", auditID}})) {
            Params values;
            for (int i = 0; i < std::ssize(row.columns()); ++i)
                values.set(row.columns()[i].name, row[i]);
            second.execute(insert, values);
        }
        db.admin().defaultTransaction().commit();
    }

    /// The key of the plan's task of that title, on the server or on the copy.
    static Value taskOf(TestDatabase& in, const QString& title)
    {
        return in.scalar("select T.TASK_ID from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                         "where T.TASK_TITLE = :T",
                         {{"T", title}});
    }

    /// A task made on the copy as its owner, in the plan, below `parent`.
    qint64 addOfflineTask(const QString& title, const Value& parent)
    {
        const qint64 task = second
                                .scalar("insert into PM_TASKS (TASK_TITLE, PARENT_TASK_ID, CREATOR_ID) "
                                        "values (:T, :P, :E) returning TASK_ID",
                                        {{"T", title}, {"P", parent}, {"E", anna}})
                                .toInt64();
        second.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 7)",
                       {{"T", task}, {"A", auditID}});
        return task;
    }

    /// The copy's changes written there and applied here in one transaction of the member returning it.
    void returnCopy()
    {
        // As a preparation does, the copy's log first, on the connection that writes the return.
        second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
        second.admin().defaultTransaction().commit();
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            read.start();
            plan().ExportOfflineDataToRawFile(read, base);
        }
        Transaction back(VelDM->cnVel);
        back.start();
        openOfflineMerge(db, back, auditID);
        plan().ImportOfflineDataFromRawFileNew(back, base);
        plan().ImportOfflineDataFromRawFileUpdated(back, base);
        plan().ImportOfflineDataFromRawFileDeleted(back, base);
        back.commit();
    }

    /// The copy's changes, as returnCopy writes and applies them, in a return `returnID` of the package `package` that
    /// Anna took, merged as the merge does; the rows not applied are counted under the views of `counted`.
    qint64 returnOfPackage(int package, const QString& returnID, const QStringList& counted = {})
    {
        // As a preparation does, the copy's log first, on the connection that writes the return.
        second.admin().defaultTransaction().execute(Sql{"execute procedure CORE_OFFLINE_PREPARE_DEL_DATA"});
        second.admin().defaultTransaction().commit();
        {
            Transaction read(second.admin(), Transaction::ReadOnly);
            read.start();
            plan().ExportOfflineDataToRawFile(read, base);
        }
        Transaction back(VelDM->cnVel);
        qint64 notApplied = 0;
        mergeReturn(back, auditID, returnID, package, [&] {
            plan().ImportOfflineDataFromRawFileNew(back, base);
            plan().ImportOfflineDataFromRawFileUpdated(back, base);
            plan().ImportOfflineDataFromRawFileDeleted(back, base);
            for (const QString& view : counted)
                notApplied += back.scalar(Sql{"select coalesce(cast(rdb$get_context('USER_TRANSACTION', :K) as "
                                              "integer), 0) from RDB$DATABASE"},
                                          {{"K", "SKIPPED:" + view}})
                                  .toInt64();
        });
        return notApplied;
    }

    /// "title|parent's title|reviewer|status|its sections with their reach|its papers" of the plan on the server.
    QStringList planOnServer()
    {
        return db.rows(
            "select T.TASK_TITLE, coalesce(P.TASK_TITLE, '-'), coalesce(R.EMPLOYEE_ACCOUNT, '-'), T.TASK_STATUS, "
            "coalesce((select list(St.STEP_SHIF || ':' || L.IMPACT_ON_CHILDREN, ' ') from AD_AUDIT_SCHEDULE_TASK_STEP L "
            "join AS_AUDIT_STEPS St on St.STEP_ID = L.STEP_ID and St.AUDIT_ID = L.AUDIT_ID "
            "where L.AUDIT_ID = S.AUDIT_ID and L.TASK_ID = S.TASK_ID), '-'), "
            "coalesce((select list(I.ITEM_SHIF, ' ') from AD_AUDIT_SCHEDULE_TASK_ITEM L join AS_AUDIT_STEP_ITEMS I "
            "on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = S.AUDIT_ID "
            "and L.TASK_ID = S.TASK_ID), '-') "
            "from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID "
            "left join PM_TASKS P on P.TASK_ID = T.PARENT_TASK_ID "
            "left join EMPLOYEE_ACCOUNTS R on R.EMPLOYEE_ID = S.REVIEWER_ID "
            "where S.AUDIT_ID = :A order by T.TASK_TITLE",
            {{"A", auditID}});
    }

    /// What the copy does: "Planning" renamed, started and reviewed by Anna, its section reaching all below it and its
    /// paper unlinked; "Inventory count" deleted and its template pointing at a new task below "Fieldwork", which has
    /// one of its own below it and a paper; and a task made and deleted again.
    void workOffline()
    {
        const Params a{{"A", auditID}};
        const Value planningTask = taskOf(second, "Planning");
        second.execute("update PM_TASKS set TASK_TITLE = 'Planning and risk', TASK_STATUS = 2, "
                       "ACTUAL_START = '2026-03-02 14:35:10' where TASK_ID = :T",
                       {{"T", planningTask}});
        second.execute("update AD_AUDIT_SCHEDULE_TASK set REVIEWER_ID = :E where TASK_ID = :T",
                       {{"E", anna}, {"T", planningTask}});
        second.execute("update AD_AUDIT_SCHEDULE_TASK_STEP set IMPACT_ON_CHILDREN = 2 where TASK_ID = :T",
                       {{"T", planningTask}});
        second.execute("delete from AD_AUDIT_SCHEDULE_TASK_ITEM where TASK_ID = :T", {{"T", planningTask}});
        second.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", taskOf(second, "Inventory count")}});
        const qint64 review = addOfflineTask("Offline review", taskOf(second, "Fieldwork"));
        addOfflineTask("Offline follow-up", review);
        second.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                       {{"I", itemID("A11")}, {"A", auditID}, {"T", review}});
        second.execute("update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = :T where TASK_TITLE = 'Inventory count'",
                       {{"T", review}});
        second.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", addOfflineTask("Passing", {})}});
    }

    TestDatabase second;
    QString base = folder.filePath("ProjectPlan");
};

TEST_F(ProjectPlanOfflineReturn, WhatTheCopyMadeChangedAndDeletedComesBackWithNewKeysForItsNewTasks)
{
    const Value inventory = taskOf(db, "Inventory count");
    workOffline();
    returnCopy();
    // The links of a deleted task are in no file of deletions; the task made and deleted again offline is named as made
    // there (the last column), and the server, which no earlier return gave it, leaves it alone.
    const QStringList tasks = sectionKeys(base + "-t-d");
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks[0], inventory.toString() + ":0");
    EXPECT_TRUE(tasks[1].endsWith(":1")) << tasks[1].toStdString();
    EXPECT_THAT(
        sectionKeys(base + "-adtsi-d"),
        testing::ElementsAre(QString("%1:%2:0").arg(itemID("B11")).arg(taskOf(db, "Planning and risk").toString())));

    EXPECT_THAT(planOnServer(),
                testing::ElementsAre("Fieldwork|-|-|0|-|-", "Offline follow-up|Offline review|-|0|-|-",
                                     "Offline review|Fieldwork|-|0|-|A11", "Planning and risk|-|ANNA|2|B.2:2|-"));
    EXPECT_EQ(
        db.scalar("select ACTUAL_START from PM_TASKS where TASK_ID = :T", {{"T", taskOf(db, "Planning and risk")}})
            .toString(),
        "2026-03-02T14:35:10")
        << "the moment a task was started comes back with its time of day";
    const qint64 review = taskOf(db, "Offline review").toInt64();
    EXPECT_LT(review, 900000) << "the server drew the new task's key";
    EXPECT_EQ(db.scalar("select PM_TASK_ID from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                        "and TASK_TITLE = 'Inventory count'",
                        {{"A", auditID}})
                  .toInt64(),
              review)
        << "the template follows the new task to its new key";
}

// Anna points the template's "Inventory count" at a task she adds on her copy, while on the server a colleague who
// edits the engagement's approach takes that template line away: her new task comes back, and the template line's
// change, which has no row left to go to, is counted as not applied rather than dropped without a word.
TEST_F(ProjectPlanOfflineReturn, ATemplateLineThatAColleagueRemovedMeanwhileIsCountedAsNotApplied)
{
    const qint64 review = addOfflineTask("Offline review", {});
    second.execute("update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = :T where TASK_TITLE = 'Inventory count'",
                   {{"T", review}});
    db.execute("delete from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and TASK_TITLE = 'Inventory count'",
               {{"A", auditID}});
    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    EXPECT_EQ(returnOfPackage(package, "first", {"VIEW_USER_AS_AUDIT_SCH_TASK_S"}), 1);
    EXPECT_THAT(planOnServer(), testing::Contains("Offline review|-|-|0|-|-"));
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A "
                        "and TASK_TITLE = 'Inventory count'",
                        {{"A", auditID}})
                  .toInt(),
              0);
}

// On her copy Anna renames "Fieldwork", reviews its row in the plan, and deletes "Inventory count" with its rows and
// "Planning"; on the server Ben meanwhile renamed "Fieldwork" too, described it and numbered its row, and deleted
// "Planning". The task and its row come back with only what Anna changed, the last merge winning on the title, and the
// deletion of the task that the server no longer has is counted; the rows that went with "Inventory count" are not.
TEST_F(ProjectPlanOfflineReturn, AChangedTaskComesBackWithOnlyTheColumnsThatTheCopyChanged)
{
    const Value fieldwork = taskOf(second, "Fieldwork"), planning = taskOf(second, "Planning");
    second.execute("update PM_TASKS set TASK_TITLE = 'Anna''s fieldwork' where TASK_ID = :T", {{"T", fieldwork}});
    second.execute("update AD_AUDIT_SCHEDULE_TASK set REVIEWER_ID = :E where TASK_ID = :T",
                   {{"E", anna}, {"T", fieldwork}});
    for (const Value& task : {taskOf(second, "Inventory count"), planning})
        second.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", task}});
    db.execute("update PM_TASKS set TASK_TITLE = 'Ben''s fieldwork', TASK_DESCRIPTION = 'Count the stock' "
               "where TASK_ID = :T",
               {{"T", fieldwork}});
    db.execute("update AD_AUDIT_SCHEDULE_TASK set TASK_NO = 9 where TASK_ID = :T", {{"T", fieldwork}});
    db.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", planning}});
    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    EXPECT_EQ(returnOfPackage(package, "first",
                              {"VIEW_USER_AUDIT_PM_TASKS_S", "VIEW_USER_AD_AUDIT_SCH_TASK_S",
                               "VIEW_USER_AD_AUDIT_SCH_TST_S", "VIEW_USER_AD_AUDIT_SCH_TIT_S"}),
              1);
    EXPECT_EQ(db.rows("select T.TASK_TITLE, T.TASK_DESCRIPTION, S.TASK_NO, R.EMPLOYEE_ACCOUNT from PM_TASKS T "
                      "join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                      "left join EMPLOYEE_ACCOUNTS R on R.EMPLOYEE_ID = S.REVIEWER_ID where T.TASK_ID = :T",
                      {{"T", fieldwork}}),
              QStringList{"Anna's fieldwork|Count the stock|9|ANNA"});
    EXPECT_TRUE(taskOf(db, "Inventory count").isNull());
}

// Anna adds a task to the plan on her copy, which the first return brings whole. Then a colleague describes it and
// renumbers it in the plan on the server, while Anna renames it and reviews it on her copy: the second return writes
// only what the copy changed since it made them, and leaves the task below its parent.
TEST_F(ProjectPlanOfflineReturn, ATaskThatTheCopyMadeComesBackAtALaterReturnWithOnlyTheColumnsThatTheCopyChanged)
{
    const qint64 review = addOfflineTask("Offline review", taskOf(second, "Fieldwork"));
    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    ASSERT_EQ(returnOfPackage(package, "first"), 0);
    const Value onServer = taskOf(db, "Offline review");
    ASSERT_FALSE(onServer.isNull());
    db.execute("update PM_TASKS set TASK_DESCRIPTION = 'Count the stock' where TASK_ID = :T", {{"T", onServer}});
    db.execute("update AD_AUDIT_SCHEDULE_TASK set TASK_NO = 9 where TASK_ID = :T", {{"T", onServer}});
    second.execute("update PM_TASKS set TASK_TITLE = 'Offline review of stock' where TASK_ID = :T", {{"T", review}});
    second.execute("update AD_AUDIT_SCHEDULE_TASK set REVIEWER_ID = :E where TASK_ID = :T",
                   {{"E", anna}, {"T", review}});
    returnOfPackage(package, "second");
    EXPECT_EQ(db.rows("select T.TASK_TITLE, T.TASK_DESCRIPTION, P.TASK_TITLE, S.TASK_NO, R.EMPLOYEE_ACCOUNT "
                      "from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                      "left join PM_TASKS P on P.TASK_ID = T.PARENT_TASK_ID "
                      "left join EMPLOYEE_ACCOUNTS R on R.EMPLOYEE_ID = S.REVIEWER_ID where T.TASK_ID = :T",
                      {{"T", onServer}}),
              QStringList{"Offline review of stock|Count the stock|Fieldwork|9|ANNA"});
}

// On her copy Anna makes her "Fieldwork" private, and a task that she adds to the plan there: both come back private,
// so that on the server the plan withholds them from her colleagues as the copy did.
TEST_F(ProjectPlanOfflineReturn, WhatTheCopyMakesPrivateComesBackPrivate)
{
    const qint64 review = addOfflineTask("Offline review", {});
    second.execute("update PM_TASKS set TASK_VISIBILITY = 2 where TASK_ID in (:R, :F)",
                   {{"R", review}, {"F", taskOf(second, "Fieldwork")}});
    returnCopy();
    EXPECT_EQ(db.rows("select T.TASK_TITLE, T.TASK_VISIBILITY from PM_TASKS T join AD_AUDIT_SCHEDULE_TASK S "
                      "on S.TASK_ID = T.TASK_ID where S.AUDIT_ID = :A order by T.TASK_TITLE",
                      {{"A", auditID}}),
              (QStringList{"Fieldwork|2", "Inventory count|0", "Offline review|2", "Planning|0"}));
}

// A link of a task that the copy made and deleted again between two returns never reached the server, which may
// meanwhile hold a colleague's link under the same keys, or a task of his under the key that the copy drew: the return
// touches nothing for it. One that an earlier return brought goes where the copy deleted it.
TEST_F(ProjectPlanOfflineReturn, ALinkMadeAndDeletedOfflineBetweenTwoReturnsLeavesTheServersLinkAlone)
{
    // A colleague's task in the plan under the key that the copy draws next, on section B.2 and paper A11.
    const qint64 clash = 900001;
    const auto link = [&](TestDatabase& in, qint64 task, const QString& paper) {
        in.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                   {{"I", itemID(paper)}, {"A", auditID}, {"T", task}});
    };
    const auto unlink = [&](qint64 task, const QString& paper) {
        second.execute("delete from AD_AUDIT_SCHEDULE_TASK_ITEM where ITEM_ID = :I and AUDIT_ID = :A and TASK_ID = :T",
                       {{"I", itemID(paper)}, {"A", auditID}, {"T", task}});
    };
    db.execute("insert into PM_TASKS (TASK_ID, TASK_TITLE, CREATOR_ID) values (:T, 'Colleague''s', :E)",
               {{"T", clash}, {"E", ben}});
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, 8)",
               {{"T", clash}, {"A", auditID}});
    db.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
               "values (:S, :A, :T, 0)",
               {{"S", sectionID("B.2")}, {"A", auditID}, {"T", clash}});
    link(db, clash, "A11");

    // Offline: a task made on B.2 and A11 and deleted again; Fieldwork linked to A11 and unlinked again, and linked to
    // B11, which the first return brings.
    const qint64 passing = addOfflineTask("Passing", {});
    ASSERT_EQ(passing, clash);
    second.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                   "values (:S, :A, :T, 0)",
                   {{"S", sectionID("B.2")}, {"A", auditID}, {"T", passing}});
    link(second, passing, "A11");
    second.execute("delete from PM_TASKS where TASK_ID = :T", {{"T", passing}});
    const qint64 fieldworkTask = taskOf(second, "Fieldwork").toInt64();
    link(second, fieldworkTask, "A11");
    unlink(fieldworkTask, "A11");
    link(second, fieldworkTask, "B11");
    // Meanwhile on the server a colleague links Fieldwork to A11.
    link(db, fieldworkTask, "A11");

    // Each return of the one package that took the engagement, merged by Anna as the merge does.
    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    // "task|section or paper" of every link of the plan on the server, and "task|-" of every task in it.
    const auto links = [&] {
        return db.rows("select T.TASK_TITLE || '|-' from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T "
                       "on T.TASK_ID = S.TASK_ID where S.AUDIT_ID = :A union all "
                       "select T.TASK_TITLE || '|' || St.STEP_SHIF from AD_AUDIT_SCHEDULE_TASK_STEP L "
                       "join PM_TASKS T on T.TASK_ID = L.TASK_ID join AS_AUDIT_STEPS St on St.STEP_ID = L.STEP_ID "
                       "and St.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A union all "
                       "select T.TASK_TITLE || '|' || I.ITEM_SHIF from AD_AUDIT_SCHEDULE_TASK_ITEM L "
                       "join PM_TASKS T on T.TASK_ID = L.TASK_ID join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID "
                       "and I.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A",
                       {{"A", auditID}});
    };
    const QStringList kept{"Colleague's|-",     "Colleague's|B.2", "Colleague's|A11", "Fieldwork|-", "Fieldwork|A11",
                           "Inventory count|-", "Planning|-",      "Planning|B.2",    "Planning|B11"};
    returnOfPackage(package, "first");
    EXPECT_THAT(links(), testing::UnorderedElementsAreArray(kept + QStringList{"Fieldwork|B11"}));

    // The link that the first return brought, removed offline, goes with the second; the colleague's stay.
    unlink(fieldworkTask, "B11");
    returnOfPackage(package, "second");
    EXPECT_THAT(links(), testing::UnorderedElementsAreArray(kept));
}

// Anna links Fieldwork on her copy to section B.2 and to the papers A11 and B11, while Ben, who manages the engagement,
// links it on the server to B.2 and A11 under his own login. Her first return finds his two links there and makes the
// one to B11. When she removes all three offline, her second return takes away the link it made and leaves Ben's,
// which it never made, telling them as not applied.
TEST_F(ProjectPlanOfflineReturn, ALinkThatTheCopyMadeAndRemovedAgainLeavesAColleaguesLinkOfTheSameTask)
{
    const Value fieldworkTask = taskOf(second, "Fieldwork");
    const Params section{{"S", sectionID("B.2")}, {"A", auditID}, {"T", fieldworkTask}};
    const auto paper = [&](const char* shif) {
        return Params{{"I", itemID(shif)}, {"A", auditID}, {"T", fieldworkTask}};
    };
    second.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                   "values (:S, :A, :T, 0)",
                   section);
    for (const char* shif : {"A11", "B11"})
        second.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                       paper(shif));
    {
        Connection ben(db.options("BEN"));
        Transaction work(ben);
        work.start();
        work.execute(Sql{"execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_STEP(:S, :A, :T, 0)"}, section);
        work.execute(Sql{"execute procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM(:I, :A, :T)"}, paper("A11"));
        work.commit();
    }
    // "section or paper|who made the link" of Fieldwork's links on the server.
    const auto links = [&] {
        return db.rows(
            "select St.STEP_SHIF, L.CREATEDBY from AD_AUDIT_SCHEDULE_TASK_STEP L join AS_AUDIT_STEPS St "
            "on St.STEP_ID = L.STEP_ID and St.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :A "
            "and L.TASK_ID = :T union all select I.ITEM_SHIF, L.CREATEDBY from AD_AUDIT_SCHEDULE_TASK_ITEM L "
            "join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID "
            "where L.AUDIT_ID = :A and L.TASK_ID = :T order by 1",
            {{"A", auditID}, {"T", fieldworkTask}});
    };
    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    returnOfPackage(package, "first");
    ASSERT_EQ(links(), (QStringList{"A11|BEN", "B.2|BEN", "B11|ANNA"}));

    second.execute("delete from AD_AUDIT_SCHEDULE_TASK_STEP where TASK_ID = :T", {{"T", fieldworkTask}});
    second.execute("delete from AD_AUDIT_SCHEDULE_TASK_ITEM where TASK_ID = :T", {{"T", fieldworkTask}});
    const qint64 notApplied =
        returnOfPackage(package, "second", {"VIEW_USER_AD_AUDIT_SCH_TST_S", "VIEW_USER_AD_AUDIT_SCH_TIT_S"});
    EXPECT_EQ(links(), (QStringList{"A11|BEN", "B.2|BEN"}));
    EXPECT_EQ(notApplied, 2);
}

// A section and a paper that Anna adds to the engagement's approach on her copy stay there, and under their keys the
// server has a section and a paper that Ben added meanwhile. Her task's links to hers are told as not applied rather
// than made to Ben's; her link to a paper that came with the engagement comes back.
TEST_F(ProjectPlanOfflineReturn, ALinkToASectionOrPaperThatTheCopyAddedLeavesAColleaguesOfTheSameKeyAlone)
{
    constexpr qint64 kSection = 990051, kPaper = 990151;
    for (const auto& [in, who] : {std::pair{&second, "Anna's"}, {&db, "Ben's"}}) {
        const Params added{{"A", auditID},        {"S", kSection},         {"I", kPaper},
                           {"P", sectionID("B")}, {"B", sectionID("B.2")}, {"N", who}};
        in->execute("execute procedure ADD_AS_STEP(:A, :S, 'B.9', :N, -1, :P, 1, 1, null)", added);
        in->execute("insert into AS_AUDIT_STEP_ITEMS (ITEM_ID, STEP_ID, ITEM_TYPE, ITEM_SHIF, ITEM_NAME, AUDIT_ID) "
                    "values (:I, :B, 'sitDocument', 'B29', :N, :A)",
                    added);
    }
    const Value fieldwork = taskOf(second, "Fieldwork");
    second.execute("insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN) "
                   "values (:S, :A, :T, 0)",
                   {{"S", kSection}, {"A", auditID}, {"T", fieldwork}});
    for (const qint64 paper : {kPaper, itemID("A11")})
        second.execute("insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID) values (:I, :A, :T)",
                       {{"I", paper}, {"A", auditID}, {"T", fieldwork}});

    const int package = db.scalar("select coalesce(max(DATA_ID), 0) + 1 from CORE_OFFLINE_DATA").toInt();
    GivePackage(db, anna, package, auditID);
    {
        Transaction read(second.admin(), Transaction::ReadOnly);
        read.start();
        plan().ExportOfflineDataToRawFile(read, base);
    }
    Transaction back(VelDM->cnVel);
    Value notApplied;
    mergeReturn(back, auditID, "first", package, [&] {
        plan().ImportOfflineDataFromRawFileNew(back, base);
        plan().ImportOfflineDataFromRawFileUpdated(back, base);
        plan().ImportOfflineDataFromRawFileDeleted(back, base);
        notApplied = back.scalar(
            Sql{"select coalesce(cast(rdb$get_context('USER_TRANSACTION', 'SKIPPED:VIEW_USER_AD_AUDIT_SCH_TST_S') "
                "as integer), 0) + coalesce(cast(rdb$get_context('USER_TRANSACTION', "
                "'SKIPPED:VIEW_USER_AD_AUDIT_SCH_TIT_S') as integer), 0) from RDB$DATABASE"});
    });
    EXPECT_THAT(planOnServer(), testing::Contains("Fieldwork|-|-|0|-|A11"));
    EXPECT_EQ(notApplied.toInt(), 2);
}

// The server judges every row that a return writes: the partner, who may not change the plan, and anybody on a
// completed engagement keep what the server has, and the return goes on without an error.
TEST_F(ProjectPlanOfflineReturn, AReturnThatTheServerRefusesChangesNothingAndStopsNothing)
{
    workOffline();
    const QStringList before = planOnServer();
    const std::pair<const char*, std::function<void()>> refusals[] = {
        {"partner", [&] { services.restart("CARL"); }},
        {"completed", [&] {
             db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :A", {{"A", auditID}});
             services.restart("ANNA");
         }}};
    for (const auto& [who, refuse] : refusals) {
        refuse();
        EXPECT_EQ(errorOf([&] { returnCopy(); }), "no error") << who;
        EXPECT_EQ(planOnServer(), before) << who;
    }
}

// Making the plan is offered only to whom the server lets make it: the team leader or the manager (or any member of a
// small team) of an open engagement. The partner, who reads the plan, is told that there is none yet, and on a
// completed engagement nobody is offered the dialog whose "Create" the server would refuse.
// Each task starts and is due on its own milestone of the engagement moved by its offset in days, an empty offset
// counting none; the milestone "None", or a milestone whose date the engagement leaves empty, gives no date.
TEST_F(ProjectPlan, EachTaskIsDatedFromItsMilestonesByItsOffsets)
{
    db.execute("update AUDIT_AUDITS set AUDIT_START_DATE = '2026-01-05', AUDIT_PLANNED_FIELDWORK_END = '2026-02-28', "
               "AUDIT_PRELIMINARY_REPORT_DATE = null, AUDIT_PLANNED_END_DATE = '2026-03-31' where AUDIT_ID = :A",
               {{"A", auditID}});
    struct Dated
    {
        const char* title;
        int startMilestone;
        Value startOffset;
        int dueMilestone;
        Value dueOffset;
        const char* dates; // "start|due"
    };
    const Dated cases[] = {
        {"Start and planned end", 1, 2, 5, Value(), "2026-01-07|2026-03-31"},
        {"Fieldwork start and none", 2, -3, 0, 4, "2026-02-07|-"},
        {"Fieldwork end and no report", 3, -1, 4, 7, "2026-02-27|-"},
        {"No report and fieldwork end", 4, 0, 3, Value(), "-|2026-02-28"},
        {"Planned end twice", 5, Value(), 5, 10, "2026-03-31|2026-04-10"},
        {"Start twice", 1, -5, 1, Value(), "2025-12-31|2026-01-05"},
        {"None and fieldwork start", 0, 5, 2, 1, "-|2026-02-11"},
    };
    int number = 10;
    for (const Dated& task : cases)
        db.execute(
            "insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO, TASK_TITLE, SET_START_DATE_MILESTONE, "
            "START_DATE_OFFSET, SET_DUE_DATE_MILESTONE, END_DATE_OFFSET) "
            "values (gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 1), :A, :N, :T, :SM, :SO, :DM, :DO)",
            {{"A", auditID},
             {"N", number++},
             {"T", task.title},
             {"SM", task.startMilestone},
             {"SO", task.startOffset},
             {"DM", task.dueMilestone},
             {"DO", task.dueOffset}});
    services.restart("ANNA");
    ui.expectMessage("Create the engagement plan?", "Yes");
    ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>(
        [&](TAuditDataProjectPlanCreatePlanForm& dialog) { ui.trigger(dialog, "acCreate"); });
    plan().Edit();
    ui.verify();
    for (const Dated& task : cases)
        EXPECT_EQ(db.scalar("select coalesce(cast(T.START_DATE as varchar(10)), '-') || '|' || "
                            "coalesce(cast(T.DUE_DATE as varchar(10)), '-') from PM_TASKS T "
                            "join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                            "where S.AUDIT_ID = :A and T.TASK_TITLE = :T",
                            {{"A", auditID}, {"T", task.title}})
                      .toString(),
                  QString(task.dates))
            << task.title;
}

// A task of the template whose offsets make it due before it starts, on this engagement's dates, stops the whole plan,
// and the user is told which task it is, so that its dates can be mended in the template.
TEST_F(ProjectPlan, ATemplateTaskDueBeforeItStartsStopsThePlanAndIsNamed)
{
    db.execute("update AUDIT_AUDITS set AUDIT_START_DATE = '2026-01-05', AUDIT_PLANNED_END_DATE = '2026-03-31' "
               "where AUDIT_ID = :A",
               {{"A", auditID}});
    int number = 10;
    for (const auto& [title, startMilestone, dueMilestone] :
         {std::tuple{"Kick-off", 1, 1}, {"Stock count", 5, 1}, {"Archive", 5, 5}})
        db.execute("insert into AS_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO, TASK_TITLE, "
                   "SET_START_DATE_MILESTONE, SET_DUE_DATE_MILESTONE) "
                   "values (gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 1), :A, :N, :T, :SM, :DM)",
                   {{"A", auditID}, {"N", number++}, {"T", title}, {"SM", startMilestone}, {"DM", dueMilestone}});
    services.restart("ANNA");
    ui.expectMessage("Create the engagement plan?", "Yes");
    ui.expectDialog<TAuditDataProjectPlanCreatePlanForm>([&](TAuditDataProjectPlanCreatePlanForm& dialog) {
        ui.expectError("The task \"Stock count\" of the plan's template is due before it starts");
        ui.trigger(dialog, "acCreate");
        ui.verify();
        ui.trigger(dialog, "acCancel");
    });
    plan().Edit();
    ui.verify();
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A", {{"A", auditID}}).toInt(),
              0);
    EXPECT_EQ(db.scalar("select count(*) from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :A and PM_TASK_ID is not null",
                        {{"A", auditID}})
                  .toInt(),
              0);
}

TEST_F(ProjectPlan, MakingThePlanIsOfferedOnlyToWhoMayMakeIt)
{
    services.restart("CARL");
    ui.expectMessage("The engagement has no plan yet: its team leader or its manager creates it.");
    plan().Edit();
    EXPECT_TRUE(UiDriver::windows<TAuditDataProjectPlanForm>().isEmpty());

    db.execute("update AUDIT_AUDITS set AUDIT_FINISHED = current_timestamp where AUDIT_ID = :A", {{"A", auditID}});
    services.restart("ANNA");
    EXPECT_THAT(test::errorOf([&] { plan().Edit(); }), HasSubstr("The audit is completed"));
    EXPECT_TRUE(UiDriver::windows<TAuditDataProjectPlanForm>().isEmpty());
    EXPECT_EQ(db.scalar("select count(*) from AD_AUDIT_PLAN where AUDIT_ID = :A", {{"A", auditID}}).toInt(), 0);
}

} // namespace
} // namespace quenley::test
