/*
 * Puts two objectives straight into the database, opens their list as a user with write access to
 * Nomenclatures, then checks the grid's rows and the text of the PDF printed from that window.
 */
#include "practice/work/tasks/task_objectives_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "support/report/printed_pdf.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

/// The objectives list, sorted by name, prints with a template of its own: the names are on the paper.
TEST(TaskObjectives, TheListPrintsItsObjectives)
{
    TestApp app(TestServices::Server, TestServices::NotStarted);
    // Inserted against alphabetical order, so rows shown merely as they were inserted would fail
    // the grid check.
    for (const char* name : {"Confirm the balance", "Agree a meeting"})
        app.database().execute("insert into PM_TASK_OBJECTIVES (OBJECTIVE_NAME) values (:N)", {{"N", name}});
    app.addUser("ANNA", {{"Nomenclatures", aclWrite}});
    app.start("ANNA");

    auto& list = app.open<TPMTasksObjectivesEdit>("acTaskActivityObjectives");
    EXPECT_EQ(GridDriver(list.dgMainGrid).rows({"OBJECTIVE_NAME"}),
              QStringList({"Agree a meeting", "Confirm the balance"}));
    QTemporaryDir folder;
    // Neither row holds "Task objectives", so the data alone cannot satisfy this; the order of the
    // names is not checked here.
    EXPECT_THAT(PrintedToPdf(app.ui, list, "acPrintTemplate", folder.filePath("objectives.pdf")).toStdString(),
                AllOf(HasSubstr("Task objectives"), HasSubstr("Agree a meeting"), HasSubstr("Confirm the balance")));
}

} // namespace
} // namespace quenley::test
