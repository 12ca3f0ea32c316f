#include "core/database/vel_dm.h"
#include "platform/system/error.h"
#include "practice/work/tasks/tasks.h"
#include "practice/work/tasks/tasks_form.h"
#include "support/benchmark.h"
#include "support/services/test_services.h"

namespace quenley::bench {
namespace {

constexpr int kEmployees = 200;
constexpr int kTasks = 200'000;
constexpr int kActivities = 500'000;
/// The busy employee is assigned one task in twenty, and a third of his tasks are finished.
constexpr int kHisTasks = kTasks / 20;
constexpr int kSamples = 7;

const Sql kBeAnEmployee{"/* owner */ update EMPLOYEE_ACCOUNTS set EMPLOYEE_ID = :E where EMPLOYEE_ACCOUNT = 'SYSDBA'"};
const Sql kCounts{"/* owner */ select (select count(*) from PM_TASKS) as TASKS, "
                  "(select count(*) from PM_TASK_ACTIVITY) as ACTIVITIES, "
                  "(select count(*) from EMPLOYEE) as EMPLOYEES, "
                  "(select count(*) from PM_TASKS where ASSIGNEE_ID = :E) as HIS from RDB$DATABASE"};
/// What the list selects under "Own", read bare into a data set: the yardstick.
const Sql kBare{
    "select TASK_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, "
    "TASK_STATUS, AUDIT_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_IS_PROJECT, CONTRACTOR_ID, CONTRACTOR_NAME, "
    "AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, ASSIGNEE_ID, ASSIGNEE_CODE, ASSIGNEE_NAME, "
    "ASSIGNEE_INITIALS, CREATOR_ID, CREATOR_CODE, CREATOR_NAME, CREATOR_INITIALS, COMPLETED_BY, COMPLETED_BY_CODE, "
    "COMPLETED_BY_NAME, COMPLETED_BY_INITIALS, REVIEWER_ID, REVIEWER_CODE, REVIEWER_NAME, REVIEWER_INITIALS, "
    "TASK_PRIORITY, AUDIT_CONTRACTOR_ID, AUDIT_CONTRACTOR_NAME, WORKFLOW_CODE, WORKFLOW_NAME, OFFICE_NAME, "
    "DEPARTMENT_NAME, SUBCONTRACTOR_NAME from VIEW_USER_TASKS_ENGAGEMENT"};

/// 200 employees with 200,000 tasks among them, one of whom does one in twenty, and 500,000 activities. The program
/// logs on as the database's administrator, who stands for the busy employee.
struct Firm
{
    Firm()
    {
        RegisterTasks();
        services.start();
        test::TestDatabase& db = services.database();
        db.execute(QString("execute block as declare I integer = 0; begin "
                           "while (I < %1) do begin "
                           "insert into EMPLOYEE (EMPLOYEE_ID, EMPLOYEE_FIRSTNAME, EMPLOYEE_LASTNAME) "
                           "values (1000 + :I, 'Employee', :I); I = I + 1; end end")
                       .arg(kEmployees));
        // The busy one is employee 1000; the others share the rest in turn. Each task was made by the next one.
        db.execute(QString("execute block as declare I integer = 0; declare A integer; begin "
                           "while (I < %1) do begin "
                           "A = iif(mod(I, 20) = 0, 1000, 1001 + mod(I, %2 - 1)); "
                           "insert into PM_TASKS (TASK_ID, TASK_TITLE, TASK_DESCRIPTION, TASK_STATUS, TASK_PRIORITY, "
                           "ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, TASK_DURATION) values (:I + 1, "
                           "'Task ' || :I, 'What is to be done for task ' || :I, mod(:I, 7), mod(:I, 5), :A, "
                           "1000 + mod(:A - 999, %2), date '2027-01-01' + mod(:I, 300), "
                           "date '2027-01-01' + mod(:I, 300) + 10, mod(:I, 40)); "
                           "I = I + 1; end end")
                       .arg(kTasks)
                       .arg(kEmployees));
        db.execute(QString("execute block as declare I integer = 0; begin "
                           "while (I < %1) do begin "
                           "insert into PM_TASK_ACTIVITY (TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, "
                           "ACTIVITY_STAGE) values (1 + mod(:I * 7, %2), 'PHONE', 1000 + mod(:I, %3), "
                           "'Call ' || :I, mod(:I, 2)); I = I + 1; end end")
                       .arg(kActivities)
                       .arg(kTasks)
                       .arg(kEmployees));
        // What the benchmark stands on, counted before anything is timed.
        Transaction read(db.admin(), Transaction::ReadOnly);
        const Record counts = *read.row(kCounts, {{"E", 1000}});
        read.commit();
        if (counts["TASKS"].toInt() != kTasks || counts["ACTIVITIES"].toInt() != kActivities ||
            counts["EMPLOYEES"].toInt() < kEmployees || counts["HIS"].toInt() != kHisTasks)
            throw Error(QString("The firm has %1 tasks, %2 activities and %3 employees; the busy one does %4")
                            .arg(counts["TASKS"].toInt())
                            .arg(counts["ACTIVITIES"].toInt())
                            .arg(counts["EMPLOYEES"].toInt())
                            .arg(counts["HIS"].toInt()));
        VelDM->fdtVel.execute(kBeAnEmployee, {{"E", 1000}});
        VelDM->fdtVel.commit();
    }

    test::TestServices services{test::TestServices::Embedded, test::TestServices::NotStarted};
};

Firm& firm()
{
    return shared<Firm>();
}

/// "Tasks" with its first filter, "Own", from the command to its first paint.
void openOwnTasks()
{
    TInstance<TAuditTasksForm> form;
    form.resize(1366, 700);
    if (form.ibdsMain.rowCount() < kHisTasks)
        throw Error(QString("The list shows %1 tasks").arg(form.ibdsMain.rowCount()));
    form.grab();
}

void fetchBare()
{
    Transaction read(VelDM->cnVel, Transaction::ReadOnly);
    DataSet rows(read);
    rows.define({.select = kBare});
    rows.open();
    if (rows.rowCount() < kHisTasks)
        throw Error(QString("The bare fetch reads %1 tasks").arg(rows.rowCount()));
}

Measurement opening()
{
    firm();
    return compare({.work = openOwnTasks}, {.work = fetchBare}, kSamples);
}

} // namespace

std::vector<Benchmark> benchmarks()
{
    return {{"tasks-open", 1.5, opening}};
}

} // namespace quenley::bench
