#include "rights_sweep_fixture.h"

#include "core/rights/acl_dm.h"
#include "support/error_text.h"

#include <gmock/gmock.h>

namespace quenley::test {
namespace {

using testing::HasSubstr;

/// A workflow event runs its procedure under the rights of the colleague whose change of the task fires it, with the
/// task's key as its argument. Whoever keeps the catalogue of those procedures ("Administration") and the templates
/// ("PMTasks") therefore names only what the database lets events run: any other procedure, such as the deletion of a
/// methodology's section, which he may not run himself, would run under the rights of a partner who moved her task on,
/// wherever the task's key met a section's, as the keys of tables that each count from 1 meet in any firm. A row of
/// the catalogue that is renamed takes the events that name it along, so its new name is judged as a new row's is.
TEST_F(RightsSweepOnServer, TheWorkflowCatalogueNamesNoProcedureThatEventsMayNotRun)
{
    services.addUser("CATALOGUER", {{"Administration", aclWrite}, {"PMTasks", aclWrite}});
    TVelACLDM(db.admin()).SaveLevels(partner, {{"Methods", aclWrite}, {"PMTasks", aclWrite}});
    const Value client = db.scalar("select CONTRACTOR_ID from CRM_CONTRACTORS where CONTRACTOR_CODE = 'CALDER'");
    const Params templateTask{{"W", db.scalar("select WORKFLOW_ID from PM_WORKFLOW_TASKS where TASK_ID = :T",
                                              {{"T", templateTasks.front()}})},
                              {"T", templateTasks.front()}};
    db.execute("update PM_WORKFLOW_TASKS set ASSIGNEE_EMPLOYEE_ID = :P where TASK_ID = :T",
               {{"P", partner}, {"T", templateTasks.front()}});
    // The event that the template's editor chose from the catalogue: the task takes its client's products as it
    // changes.
    db.execute("insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
               "values (:W, :T, 1, 2, 'CP_S_LINK_TO_CONTRACTOR_PRODUCT')",
               templateTask);
    EXPECT_THAT(runAs("CATALOGUER", "execute procedure DELETE_METHOD(:S)", {{"S", method}}),
                HasSubstr("no permission"));

    const struct
    {
        const char* section;
        const char* naming;
        const char* event;
    } namings[] = {
        {"A",
         "insert into VIEW_CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TITLE, PROCEDURE_TYPE) "
         "values (' DELETE_METHOD', 'Tidy up', 'Tasks')",
         "insert into VIEW_PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME) "
         "values (:W, :T, 2, 2, 'DELETE_METHOD')"},
        {"C",
         "update VIEW_CP_PROCEDURES set PROCEDURE_NAME = 'DELETE_METHOD' "
         "where PROCEDURE_NAME = 'CP_S_LINK_TO_CONTRACTOR_PRODUCT'",
         nullptr},
    };
    for (const auto& [code, naming, event] : namings) {
        SCOPED_TRACE(naming);
        // Each way from the catalogue as it is shipped: a row of that name goes with the events that name it.
        db.execute("delete from CP_PROCEDURES where PROCEDURE_NAME = 'DELETE_METHOD'");
        const qint64 section =
            db.scalar("select STEP_ID from AUDIT_STEPS where STEP_SHIF = :C", {{"C", code}}).toInt64();
        db.execute(QString("alter sequence GEN_PM_TASKS_TASK_ID restart with %1").arg(section - 1));
        const Value task = db.scalar("select TASK_ID from WF_CREATE_FROM_CONTRACTOR(:W, :C, null, null)",
                                     {{"W", templateTask["W"]}, {"C", client}});
        ASSERT_EQ(task.toInt64(), section) << "the partner's task has the section's key";
        EXPECT_THAT(runAs("CATALOGUER", naming), HasSubstr("ERRWORKFLOWPROCEDURENOTACTION"));
        if (event)
            runAs("CATALOGUER", event, templateTask);
        EXPECT_EQ(runAs("HARLOW", "update VIEW_USER_TASKS set TASK_PRIORITY = 2 where TASK_ID = :T", {{"T", task}}),
                  "no error");
        EXPECT_EQ(db.scalar("select count(*) from AUDIT_STEPS where STEP_ID = :S", {{"S", section}}).toInt(), 1)
            << "the methodology keeps its section " << code;
    }
    EXPECT_EQ(db.rows("select PROCEDURE_NAME from PM_WORKFLOW_TASK_EVENTS"),
              QStringList{"CP_S_LINK_TO_CONTRACTOR_PRODUCT"});
    EXPECT_EQ(db.scalar("select count(*) from CP_PROCEDURES where PROCEDURE_NAME = 'DELETE_METHOD'").toInt(), 0);
}

} // namespace
} // namespace quenley::test
