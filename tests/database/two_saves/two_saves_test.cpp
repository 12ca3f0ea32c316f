#include "platform/data/data_set.h"
#include "support/app/test_app.h"
#include "support/sample/sample_rows.h"

#include <QElapsedTimer>

#include <gmock/gmock.h>

#include <thread>

// Two users change one record at once, each a column of their own, through the windows that store only what they
// changed: a data set's update names its changed columns, and the record's view writes the others back as they are
// stored, not as its statement read them. The colleague's change is committed just between the moment the view reads
// the record for the save and the moment it writes it: a gate of the test's own, a trigger that runs first in the
// view for BEN's statement, holds it there until ANNA's change is in. The view that wrote the columns as it had read
// them put hers back.

namespace quenley::test {
namespace {

struct TwoColumns
{
    const char* what;
    const char* view;
    const char* key;
    /// ANNA's column and value, committed while BEN's save stands at the gate; BEN's, which his data set saves.
    const char* hers;
    Value herValue;
    const char* his;
    Value hisValue;
    /// Where the check reads both, the view by default.
    const char* stored = nullptr;
};

class TwoSaves : public testing::Test
{
protected:
    TwoSaves()
    {
        anna = app.addUser("ANNA", kRights);
        ben = app.addUser("BEN", kRights);
        db.execute("create table GATE_OPEN (N integer)");
        db.execute("create table GATE_REACHED (N integer)");
    }

    /// BEN's updates of `view` wait at the gate before anything of the view is written.
    void putGateBefore(const QString& view)
    {
        const QString trigger = view.left(20) + "_GATE";
        db.execute(QString("create trigger %1 for %2 before update position 0 as declare ROUNDS integer = 0; begin "
                           "if (current_user = 'BEN') then begin "
                           "in autonomous transaction do insert into GATE_REACHED (N) values (1); "
                           "while (not exists (select 1 from GATE_OPEN) and ROUNDS < 200000000) do "
                           "ROUNDS = ROUNDS + 1; end end")
                       .arg(trigger, view));
        db.execute(QString("grant select on GATE_OPEN to trigger %1").arg(trigger));
        db.execute(QString("grant insert on GATE_REACHED to trigger %1").arg(trigger));
    }

    /// BEN saves his column through a data set of the view, as the record's window does, while ANNA's change is
    /// committed in between; both are then stored.
    void saveBoth(const TwoColumns& record, const Value& key)
    {
        db.execute("delete from GATE_OPEN");
        db.execute("delete from GATE_REACHED");
        Connection his(db.options("BEN"));
        Transaction read(his, Transaction::ReadOnly), write(his);
        DataSet row(read, write);
        row.define({.select = SqlText::dynamic(QString("select * from %1 where %2 = :K").arg(record.view, record.key)),
                    .writeTo = record.view,
                    .key = {record.key}});
        row.open({{"K", key}});
        ASSERT_EQ(row.rowCount(), 1);
        row.edit();
        row.set(record.his, record.hisValue);

        QString herError;
        std::thread colleague([&] {
            try {
                Connection gate(db.options());
                Transaction waiting(gate, Transaction::ReadOnly);
                QElapsedTimer waited;
                waited.start();
                while (waiting.scalar(Sql{"select count(*) from GATE_REACHED"}).toInt() == 0) {
                    if (waited.elapsed() > 60'000)
                        throw std::runtime_error("BEN's save never reached the gate");
                    std::this_thread::yield();
                }
                Connection hers(db.options("ANNA"));
                Transaction save(hers);
                save.executeOnRow(
                    SqlText::dynamic(
                        QString("update %1 set %2 = :V where %3 = :K").arg(record.view, record.hers, record.key)),
                    {{"V", record.herValue}, {"K", key}});
                save.commit();
            } catch (const std::exception& error) {
                herError = error.what();
            }
            db.execute("insert into GATE_OPEN (N) values (1)");
        });
        QString hisError;
        try {
            SaveScope save(write);
            row.post();
        } catch (const std::exception& error) {
            hisError = error.what();
        }
        colleague.join();
        EXPECT_EQ(herError, "");
        EXPECT_EQ(hisError, "");
        EXPECT_EQ(db.rows(QString("select %1, %2 from %3 where %4 = :K")
                              .arg(record.hers, record.his, record.stored ? record.stored : record.view, record.key),
                          {{"K", key}}),
                  QStringList{record.herValue.toString() + "|" + record.hisValue.toString()});
    }

    static inline const std::map<QString, TACLType> kRights{
        {"Contractors", aclWrite}, {"HR", aclWrite}, {"PMTasks", aclWrite}};
    TestApp app{TestApp::Server};
    TestDatabase& db = app.database();
    qint64 anna = 0, ben = 0;
};

TEST_F(TwoSaves, AColumnThatAColleagueStoredWhileTheSaveWasUnderWayIsKept)
{
    const Value client = insertRow(db, "VIEW_CRM_CONTRACTORS",
                                   {{"CONTRACTOR_NAME", "Calder Mills"},
                                    {"CONTRACTOR_ADDRESS_SAME_AS_REG", 0},
                                    {"REG_ADDRESS_STREET", "Mill Lane"},
                                    {"ADDRESS_STREET", "Dock Road"}},
                                   "CONTRACTOR_ID");
    const Value employee = insertRow(db, "VIEW_EMPLOYEE", {{"EMPLOYEE_FIRSTNAME", "Nora"}}, "EMPLOYEE_ID");
    const Value product =
        insertRow(db, "VIEW_CRM_PRODUCTS", {{"PRODUCT_NAME", "Audit"}, {"PRODUCT_TYPE", 1}}, "PRODUCT_ID");
    const Value workflow =
        insertRow(db, "VIEW_PM_WORKFLOWS", {{"WORKFLOW_NAME", "Monthly close"}, {"WORKFLOW_HELP", "Close the month."}},
                  "WORKFLOW_ID");
    const Value task = db.scalar("insert into PM_TASKS (TASK_TITLE, TASK_STATUS, TASK_VISIBILITY, CREATOR_ID, "
                                 "ASSIGNEE_ID) values ('Count the stock', 1, 1, :A, :B) returning TASK_ID",
                                 {{"A", anna}, {"B", ben}});
    app.stop();
    const TwoColumns records[] = {
        {"the client's own row", "VIEW_CRM_CONTRACTORS", "CONTRACTOR_ID", "CONTRACTOR_NAME", "Calder Mill Co",
         "CONTRACTOR_TEL", "0161 496 0000"},
        {"its registered address", "VIEW_CRM_CONTRACTORS", "CONTRACTOR_ID", "REG_ADDRESS_POSTAL_CODE", "M1 1AA",
         "REG_ADDRESS_STREET", "Weir Street"},
        {"its contact address beside its row", "VIEW_CRM_CONTRACTORS", "CONTRACTOR_ID", "ADDRESS_STREET", "Quay Side",
         "CONTRACTOR_NAME", "Calder Mills Ltd"},
        {"its analytic row beside its row", "VIEW_CRM_CONTRACTORS", "CONTRACTOR_ID", "FINANCIAL_INFORMATION", 250,
         "CONTRACTOR_FAX", "0161 496 0001"},
        {"an employee", "VIEW_EMPLOYEE", "EMPLOYEE_ID", "EMPLOYEE_PHONE", "0161 496 0002", "EMPLOYEE_EMAIL",
         "nora@firm.test"},
        {"a product", "VIEW_CRM_PRODUCTS", "PRODUCT_ID", "PRODUCT_NAME", "Statutory audit", "PRODUCT_CODE", "SA"},
        {"a workflow template and its help", "VIEW_PM_WORKFLOWS", "WORKFLOW_ID", "WORKFLOW_HELP",
         "Close the month and the quarter.", "WORKFLOW_NAME", "Monthly close of the books"},
        {"a task", "VIEW_USER_TASKS", "TASK_ID", "TASK_TITLE", "Count the stock twice", "TASK_PRIORITY", 3, "PM_TASKS"},
        // Her completion, which the server stamps as hers, beside his title.
        {"a task's status", "VIEW_USER_TASKS", "TASK_ID", "TASK_STATUS", 3, "TASK_TITLE", "Count the stock again",
         "PM_TASKS"}};
    const std::map<QString, Value> keys{{"CONTRACTOR_ID", client},
                                        {"EMPLOYEE_ID", employee},
                                        {"PRODUCT_ID", product},
                                        {"WORKFLOW_ID", workflow},
                                        {"TASK_ID", task}};
    for (const char* view :
         {"VIEW_CRM_CONTRACTORS", "VIEW_EMPLOYEE", "VIEW_CRM_PRODUCTS", "VIEW_PM_WORKFLOWS", "VIEW_USER_TASKS"})
        putGateBefore(view);
    for (const TwoColumns& record : records) {
        SCOPED_TRACE(record.what);
        saveBoth(record, keys.at(record.key));
    }
    EXPECT_EQ(db.rows("select COMPLETED_BY, iif(ACTUAL_START is null, 'not started', 'started'), "
                      "iif(ACTUAL_FINISH is null, 'not finished', 'finished') from PM_TASKS where TASK_ID = :T",
                      {{"T", task}}),
              QStringList{QString("%1|started|finished").arg(anna)});
}

} // namespace
} // namespace quenley::test
