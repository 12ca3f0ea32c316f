#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "practice/crm/clients/clients_form.h"
#include "practice/work/workflows/workflow_dialogs.h"
#include "practice/work/workflows/workflow_edit_form.h"
#include "practice/work/workflows/workflows_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

/// Each generated task as "client: title < parent, assignee", in the order of the runs and of the template.
QStringList Trees(TestDatabase& db)
{
    return db.rows("select coalesce(C.CONTRACTOR_NAME, '-') || ': ' || T.TASK_TITLE || ' < ' || "
                   "coalesce(P.TASK_TITLE, '-') || ', ' || coalesce(E.EMPLOYEE_NAME, '-') "
                   "from PM_TASKS T join PM_TASK_LINK_WORKFLOW L on L.TASK_ID = T.TASK_ID "
                   "left join PM_TASKS P on P.TASK_ID = T.PARENT_TASK_ID "
                   "left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = T.CONTRACTOR_ID "
                   "left join EMPLOYEE E on E.EMPLOYEE_ID = T.ASSIGNEE_ID order by L.INSTANCE_ID, T.TASK_NO");
}

/// On the server: a three-task template whose completion updates the client's status is built in its editor; "New
/// workflows" on two selected clients gives each a tree of its own, for its account manager, in one go; completing
/// one client's root task makes that client active, and only that one.
TEST(WorkflowJourney, ATemplateMakesATreeForEachClientAndItsCompletionMakesTheClientActive)
{
    TestApp app(TestServices::Server);
    TestDatabase& db = app.database();
    const qint64 anna = app.addUser("ANNA", {{"PMTasks", aclWrite}, {"Contractors", aclWrite}});
    db.execute(
        "update EMPLOYEE set EMPLOYEE_FIRSTNAME = 'Anna', EMPLOYEE_MIDDLENAME = null, EMPLOYEE_LASTNAME = null where EMPLOYEE_ID = :E",
        {{"E", anna}});
    for (const auto& [id, name] : {std::pair{11, "Alpha"}, std::pair{12, "Beta"}}) {
        db.execute(
            "insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, CONTRACTOR_STATUS, ACCOUNT_MANAGER_ID) "
            "values (:C, :N, 0, :E)",
            {{"C", id}, {"N", name}, {"E", anna}});
    }
    app.restart("ANNA");

    auto& list = app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
    GridDriver(list.tvWorkflows).append({{"WORKFLOW_NAME", "Onboarding"}});
    app.ui.expectDialog<TPMWorkflowsEditForm>([&](TPMWorkflowsEditForm& editor) {
        TPMWorkflowsEditDM& dm = editor.DM;
        GridDriver(editor, "grModules").append({{"MODULE_ID", "Contractors"}});
        GridDriver tasks(editor.tlTasks);
        tasks.append({{"TASK_TITLE", "Onboard client"}});
        app.ui.check(editor, "ASSIGNEE_RESPONSIBLE_PERSON");
        GridDriver(editor, "grTaskEvents")
            .append({{"EVENT_TYPE", "On complete"}, {"PROCEDURE_NAME", "Update contractor status"}});
        for (const char* step : {"Collect documents", "Check identity"}) {
            tasks.append({{"TASK_TITLE", step}});
            dm.MoveTask(dm.fbqTasks.current(), dm.fbqTasks.find("TASK_TITLE", "Onboard client"));
            tasks.select("TASK_TITLE", step);
            app.ui.check(editor, "ASSIGNEE_RESPONSIBLE_PERSON");
        }
        app.ui.click(editor, "Save");
    });
    app.ui.trigger(list, "acEditWorkflow");

    auto& clients = app.open<TCRMContractorsFormList>("acNomCustomers");
    GridDriver grid(clients.dgMainGrid);
    grid.click(grid.rowOf("CONTRACTOR_NAME", "Alpha"));
    grid.click(grid.rowOf("CONTRACTOR_NAME", "Beta"), {}, Qt::ControlModifier);
    app.ui.expectDialog<TPMWorkflowSelectForm>([&](TPMWorkflowSelectForm& select) {
        EXPECT_EQ(GridDriver(select.grWorkflows).rows({"WORKFLOW_NAME"}), QStringList{"Onboarding"});
        app.ui.trigger(select, "acOK");
    });
    app.ui.expectDialog<TPMWorkflowNewForm>([&](TPMWorkflowNewForm& title) {
        app.ui.type(title, "TITLE", "Onboarding of the client");
        app.ui.screenshot(title, "new_workflow");
        app.ui.trigger(title, "acOK");
    });
    grid.rightClick(grid.rowOf("CONTRACTOR_NAME", "Beta"));
    app.ui.chooseFromMenu("New workflows");
    EXPECT_EQ(Trees(db), QStringList({"Alpha: Onboarding of the client < -, Anna",
                                      "Alpha: Collect documents < Onboarding of the client, Anna",
                                      "Alpha: Check identity < Onboarding of the client, Anna",
                                      "Beta: Onboarding of the client < -, Anna",
                                      "Beta: Collect documents < Onboarding of the client, Anna",
                                      "Beta: Check identity < Onboarding of the client, Anna"}));
    EXPECT_EQ(db.scalar("select count(distinct INSTANCE_ID) from PM_TASK_LINK_WORKFLOW"), 2);

    const qint64 alphaRoot =
        db.scalar("select TASK_ID from PM_TASKS where CONTRACTOR_ID = 11 and PARENT_TASK_ID is null").toInt64();
    AuditApp->Get<ITasks>().UpdateTaskStatus(alphaRoot, tsComplete);
    EXPECT_EQ(db.rows("select CONTRACTOR_NAME || ' ' || CONTRACTOR_STATUS from CRM_CONTRACTORS order by 1"),
              QStringList({"Alpha 4", "Beta 0"}));
}

/// A fixture of one template: a root that starts completed, and below it a task dated two to five days on and one
/// without dates, for the responsible person.
struct GenerationFixture
{
    GenerationFixture()
    {
        app.addUser("ANNA", {{"PMTasks", aclWrite}, {"Contractors", aclRead}});
        db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Manager')");
        db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME, ACCOUNT_MANAGER_ID) "
                   "values (11, 'Alpha', 90)");
        db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'Annual')");
        db.execute("insert into PM_WORKFLOW_MODULES (WORKFLOW_ID, MODULE_ID) values (101, 'Contractors')");
        db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_DESCRIPTION, "
                   "TASK_STATUS) values (101, 101, 1, 'Annual review', 'As every year', 3)");
        db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID, "
                   "TASK_START_OFFSET, TASK_DUE_OFFSET, ASSIGNEE_RESPONSIBLE_PERSON, PARENT_TASK_RELATION) "
                   "values (102, 101, 2, 'Plan', 101, 2, 5, 1, 0)");
        db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID) "
                   "values (103, 101, 3, 'Report', 101)");
        app.restart("ANNA");
    }

    /// Chooses the template and answers the title dialog with `title`, or cancels one of the two.
    void Answer(TestApp& app, bool choose, std::optional<QString> title)
    {
        app.ui.expectDialog<TPMWorkflowSelectForm>(
            [&app, choose](TPMWorkflowSelectForm& select) { app.ui.trigger(select, choose ? "acOK" : "acCancel"); });
        if (!choose)
            return;
        app.ui.expectDialog<TPMWorkflowNewForm>([&app, title](TPMWorkflowNewForm& form) {
            if (title)
                app.ui.type(form, "TITLE", *title);
            app.ui.trigger(form, title ? "acOK" : "acCancel");
        });
    }

    TestApp app{TestServices::Server};
    TestDatabase& db = app.database();
};

TEST(WorkflowGeneration, DatesAssigneesStampsAndTitlesFollowTheTemplate)
{
    GenerationFixture fixture;
    TestApp& app = fixture.app;
    TestDatabase& db = fixture.db;
    // Cancelling either dialog makes nothing.
    fixture.Answer(app, false, {});
    EXPECT_EQ(AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, {11}), QList<Value>{Value()});
    fixture.Answer(app, true, std::nullopt);
    EXPECT_EQ(AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, {11}), QList<Value>{Value()});
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS"), 0);

    fixture.Answer(app, true, QString());
    const QList<Value> roots = AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, {11});
    ASSERT_FALSE(roots.front().isNull());
    const QDate today = QDate::currentDate();
    EXPECT_EQ(
        db.rows(
            "select TASK_TITLE || '|' || coalesce(TASK_DESCRIPTION, '-') || '|' || "
            "coalesce(START_DATE, '-') || '|' || coalesce(DUE_DATE, '-') || '|' || coalesce(ASSIGNEE_ID, 0) "
            "|| '|' || coalesce(E.EMPLOYEE_ACCOUNT, '-') || '|' || trim(iif(ACTUAL_FINISH is null, '-', 'done')) || "
            "'|' || "
            "WAITING_FOR_ACTIVATION || '|' || CONTRACTOR_ID from PM_TASKS T "
            "left join EMPLOYEE_ACCOUNTS E on E.EMPLOYEE_ID = T.COMPLETED_BY order by TASK_NO"),
        QStringList({"Annual review|As every year|-|-|0|ANNA|done|0|11",
                     "Plan|-|" + today.addDays(2).toString(Qt::ISODate) + "|" + today.addDays(5).toString(Qt::ISODate) +
                         "|90|-|-|1|11",
                     "Report|-|-|-|0|-|-|0|11"}))
        << "an empty title keeps the template's, a null offset gives no date";
    EXPECT_EQ(db.scalar("select TASK_ID from PM_TASKS where PARENT_TASK_ID is null"), roots.front());

    // All the clients or none: a client that is not there takes the others' tasks with it.
    fixture.Answer(app, true, QString("Again"));
    EXPECT_THROW(AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, {11, 999}), Error);
    EXPECT_EQ(db.scalar("select count(*) from PM_TASKS"), 3);
}

/// A task made from a template reads its activity options from the template task, live; they are read only by whom
/// the task is shown to, never by a colleague who may not see it.
TEST(WorkflowGeneration, TheActivityOptionsOfATaskAreReadByThoseWhoSeeIt)
{
    GenerationFixture fixture;
    TestApp& app = fixture.app;
    TestDatabase& db = fixture.db;
    app.addUser("BORIS", {{"PMTasks", aclWrite}});
    db.execute("update PM_WORKFLOW_TASKS set ACTIVITIES_END_WITH_FINAL = 1 where TASK_ID = 101");
    fixture.Answer(app, true, QString());
    const Value root = AuditApp->PMWorkflows().CreateWorkflows(wfmContractors, {11}).front();
    ASSERT_FALSE(root.isNull());

    const QString options = "select TASK_ID, ACTIVITIES_END_WITH_FINAL from VIEW_PM_WORKFLOW_ACTIVITY_OPTS "
                            "order by ACTIVITIES_END_WITH_FINAL desc, TASK_ID";
    const auto readAs = [&](const QString& login) {
        Connection connection(db.options(login));
        Transaction read(connection, Transaction::ReadOnly);
        QStringList rows;
        for (const Query& row : read.query(SqlText::dynamic(options)))
            rows << row[0].toString() + "|" + row[1].toString();
        return rows;
    };
    const QStringList anna = readAs("ANNA");
    ASSERT_EQ(anna.size(), 3) << "she made all three";
    EXPECT_EQ(anna.front(), root.toString() + "|1");
    EXPECT_TRUE(readAs("BORIS").isEmpty()) << "Anna's tasks are not shown to him";
    db.execute("update PM_TASKS set TASK_VISIBILITY = 1 where TASK_ID = :T", {{"T", root}});
    EXPECT_EQ(readAs("BORIS"), QStringList{root.toString() + "|1"}) << "a public task is";
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// The procedures that a template task names run for its tasks when they are made, changed and completed: one of the
/// firm's own by its name as it stands, and only while it exists and the database's owner lets events run it; a
/// shifted run repeats the tasks a month on.
TEST(WorkflowEvents, RunTheNamedProceduresWhileTheyExistAndRepeatTheRunAMonthOn)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("create table FIRM_LOG (TASK_ID bigint)");
    db.execute("create procedure \"Firm log\" (TASK_ID bigint) as begin insert into FIRM_LOG values (:TASK_ID); end");
    db.execute("insert into CP_EVENT_PROCEDURES (PROCEDURE_NAME) values ('Firm log')");
    db.execute("insert into CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TYPE) values ('Firm log', 'Tasks')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (11, 'Alpha')");
    db.execute("insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (21, 'Audit', 1)");
    db.execute("insert into CRM_CONTRACTOR_PRODUCTS (CONTRACTOR_ID, PRODUCT_ID) values (11, 21)");
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'Monthly')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_START_OFFSET, "
               "TASK_DUE_OFFSET) values (101, 101, 1, 'Close the month', 0, 3)");
    for (const auto& [type, procedure] :
         {std::pair{1, "Firm log"}, std::pair{1, "CP_S_LINK_TO_CONTRACTOR_PRODUCT"}, std::pair{2, "Firm log"},
          std::pair{2, "CP_S_LINK_TO_CONTRACTOR_PRODUCT"}, std::pair{3, "CP_S_CREATE_SHIFTED_WORKFLOW_1M"}}) {
        db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
                   "values (101, 101, 1, :T, :P)",
                   {{"T", type}, {"P", procedure}});
    }
    const Value first = db.scalar("select TASK_ID from WF_CREATE_FROM_CONTRACTOR(101, 11, null, null, "
                                  "'2027-01-10', '2027-01-10')");
    db.execute("update PM_TASKS set TASK_PRIORITY = 2 where TASK_ID = :T", {{"T", first}});
    EXPECT_EQ(db.scalar("select count(*) from FIRM_LOG where TASK_ID = :T", {{"T", first}}), 2) << "made and changed";
    EXPECT_EQ(db.rows("select PRODUCT_ID from PM_TASK_LINK_PRODUCT where TASK_ID = :T", {{"T", first}}),
              QStringList{"21"})
        << "linked once to the client's product";

    db.execute("update PM_TASKS set TASK_STATUS = 3 where TASK_ID = :T", {{"T", first}});
    EXPECT_EQ(db.rows("select T.CONTRACTOR_ID || ' ' || T.START_DATE || ' ' || T.DUE_DATE || ' ' || T.TASK_STATUS "
                      "from PM_TASKS T order by T.TASK_ID"),
              QStringList({"11 2027-01-10 2027-01-13 3", "11 2027-02-10 2027-02-13 1"}));
    const Value next = db.scalar("select max(TASK_ID) from PM_TASKS");
    EXPECT_EQ(db.scalar("select count(*) from FIRM_LOG where TASK_ID = :T", {{"T", next}}), 2)
        << "made, and changed to its counterpart's people and dates";

    // Taken back from the workflows by the owner, then dropped: the task's change is refused either way.
    const auto refusal = [&] {
        try {
            db.execute("update PM_TASKS set TASK_PRIORITY = 3 where TASK_ID = :T", {{"T", next}});
        } catch (const Error& error) {
            return error.message();
        }
        return QString("no error");
    };
    db.execute("delete from CP_EVENT_PROCEDURES where PROCEDURE_NAME = 'Firm log'");
    EXPECT_THAT(refusal().toStdString(), testing::HasSubstr("WorkflowProcedureNotAction"));
    db.execute("insert into CP_EVENT_PROCEDURES (PROCEDURE_NAME) values ('Firm log')");
    db.execute("drop procedure \"Firm log\"");
    EXPECT_THAT(refusal().toStdString(), testing::HasSubstr("WorkflowProcedureMissing"));
    EXPECT_EQ(db.scalar("select TASK_PRIORITY from PM_TASKS where TASK_ID = :T", {{"T", next}}), 0);
    EXPECT_EQ(db.scalar("select count(*) from FIRM_LOG where TASK_ID = :T", {{"T", next}}), 2);
}

/// A task whose completion repeats its run makes that repeat once: completed again after a reopening, or cancelled
/// after it was completed, it makes no second run for the same month; only once the repeat's tasks are gone does a
/// new completion make it again.
TEST(WorkflowEvents, ATaskCompletedAgainAfterAReopeningRepeatsItsRunOnce)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (11, 'Alpha')");
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'Monthly')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_START_OFFSET, "
               "TASK_DUE_OFFSET) values (101, 101, 1, 'Close the month', 0, 3)");
    db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
               "values (101, 101, 1, 3, 'CP_S_CREATE_SHIFTED_WORKFLOW_1M')");
    const Value first = db.scalar("select TASK_ID from WF_CREATE_FROM_CONTRACTOR(101, 11, null, null, "
                                  "'2027-01-10', '2027-01-10')");
    const auto dates = [&db] {
        return db.rows("select T.START_DATE || ' ' || T.TASK_STATUS from PM_TASKS T order by T.TASK_ID");
    };
    for (const int status : {3, 1, 3, 6, 1, 6}) {
        db.execute("update PM_TASKS set TASK_STATUS = :S where TASK_ID = :T", {{"S", status}, {"T", first}});
    }
    EXPECT_EQ(dates(), QStringList({"2027-01-10 6", "2027-02-10 1"})) << "completed twice and cancelled twice";

    db.execute("delete from PM_TASKS where TASK_ID <> :T", {{"T", first}});
    db.execute("update PM_TASKS set TASK_STATUS = 1 where TASK_ID = :T", {{"T", first}});
    db.execute("update PM_TASKS set TASK_STATUS = 3 where TASK_ID = :T", {{"T", first}});
    EXPECT_EQ(dates(), QStringList({"2027-01-10 3", "2027-02-10 1"})) << "the repeat deleted, made again";
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// The shift that regards the engagement repeats a run a month on while the engagement of its tasks is still open, and
/// never once it is completed, rejected or terminated; the new tasks keep the client and people of the old ones and
/// join the same engagement's plan.
TEST(WorkflowEvents, AShiftRegardingTheEngagementRepeatsOnlyWhileTheEngagementIsOpen)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Manager')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (11, 'Alpha')");
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'Monthly close')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_START_OFFSET) "
               "values (101, 101, 1, 'Close the month', 0)");
    db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
               "values (101, 101, 1, 3, 'CP_S_CREATE_SHIFTED_WF_1M_ENG')");
    const struct
    {
        int stage;
        bool repeated;
    } stages[] = {{3, true}, {4, false}, {5, false}, {6, false}};
    for (const auto& [stage, repeated] : stages) {
        const Value engagement =
            db.scalar("insert into AUDIT_AUDITS (AUDIT_NAME, CONTRACTOR_ID, AUDIT_TEAM_LEADER, AUDIT_STAGE) "
                      "values ('Year end', 11, 90, :S) returning AUDIT_ID",
                      {{"S", stage}});
        // The plan is written by the engagement's team, which the administrator joins for it.
        db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) select :A, EMPLOYEE_ID from EMPLOYEE_ACCOUNTS "
                   "where EMPLOYEE_ACCOUNT = current_user",
                   {{"A", engagement}});
        const Value task =
            db.scalar("select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(101, :A, null, null)", {{"A", engagement}});
        db.execute("update PM_TASKS set ASSIGNEE_ID = 90, START_DATE = '2027-01-10' where TASK_ID = :T", {{"T", task}});
        db.execute("update PM_TASKS set TASK_STATUS = 3 where TASK_ID = :T", {{"T", task}});
        EXPECT_EQ(db.rows("select T.CONTRACTOR_ID || ' ' || T.ASSIGNEE_ID || ' ' || T.START_DATE from PM_TASKS T "
                          "join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID "
                          "where S.AUDIT_ID = :A and T.TASK_ID <> :T",
                          {{"A", engagement}, {"T", task}}),
                  repeated ? QStringList{"11 90 2027-02-10"} : QStringList())
            << "engagement stage " << stage;
    }
}

} // namespace
} // namespace quenley::test

namespace quenley::test {
namespace {

/// A template's tasks join an engagement's plan after the tasks it holds, in the template's order: its first task is
/// not numbered 1 again beside the plan's own first, so the printed plan numbers every task once.
TEST(WorkflowGeneration, ATemplateRunForAnEngagementIsNumberedAfterThePlansTasks)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME) values (90, 'Manager')");
    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (11, 'Alpha')");
    const Value engagement = db.scalar("insert into AUDIT_AUDITS (AUDIT_NAME, CONTRACTOR_ID, AUDIT_TEAM_LEADER) "
                                       "values ('Year end', 11, 90) returning AUDIT_ID");
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID) select :A, EMPLOYEE_ID from EMPLOYEE_ACCOUNTS "
               "where EMPLOYEE_ACCOUNT = current_user",
               {{"A", engagement}});
    for (const auto& [id, title, number] : {std::tuple{501, "Planning", 1}, std::tuple{502, "Fieldwork", 2}}) {
        db.execute("insert into PM_TASKS (TASK_ID, TASK_TITLE) values (:T, :N)", {{"T", id}, {"N", title}});
        db.execute("insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO) values (:T, :A, :NO)",
                   {{"T", id}, {"A", engagement}, {"NO", number}});
    }
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'Close-down')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE) "
               "values (101, 101, 1, 'Close-down')");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID) "
               "values (102, 101, 2, 'Report signed', 101)");
    db.scalar("select TASK_ID from WF_CREATE_FROM_ENGAGEMENT(101, :A, null, null)", {{"A", engagement}});
    EXPECT_EQ(db.rows("select S.TASK_NO || ' ' || T.TASK_TITLE from AD_AUDIT_SCHEDULE_TASK S "
                      "join PM_TASKS T on T.TASK_ID = S.TASK_ID where S.AUDIT_ID = :A order by S.TASK_NO, T.TASK_TITLE",
                      {{"A", engagement}}),
              (QStringList{"1 Planning", "2 Fieldwork", "3 Close-down", "4 Report signed"}));
}

} // namespace
} // namespace quenley::test
