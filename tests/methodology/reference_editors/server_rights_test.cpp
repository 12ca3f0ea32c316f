#include "core/errors/exception_handler.h"
#include "core/errors/server_exceptions.h"
#include "list_fixture.h"
#include "methodology/reference_editors/control_actions/control_actions.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "methodology/reference_editors/risks/risks.h"
#include "platform/widgets/guard.h"
#include "platform/xml/xml.h"
#include "support/error_text.h"
#include "support/services/errors_told.h"

#include <future>

namespace quenley::test {
namespace {

using enum TReferenceList;

class ListsOnServer : public ListFixture
{
protected:
    ListsOnServer() : ListFixture(TestServices::Server) { method.reset(); }

    const std::map<QString, TACLType> rights{{"Audits", aclWrite}, {"AuditMethods", aclWrite}};
    const qint64 anna = services.addUser("ANNA", rights);
    const qint64 boris = services.addUser("BORIS", rights);

    /// Saves the engagement's row as its dialog does, with `column` set to `value`, in `write`.
    void saveEngagement(Transaction& write, const QString& column, const Value& value)
    {
        Record row =
            *write.row(SqlText::dynamic("select * from VIEW_AUDIT_AUDITS where AUDIT_ID = :A"), {{"A", auditID}});
        row.set("OLD_AUDIT_ID", auditID).set(column, value);
        write.execute(SqlText::dynamic(
                          "execute procedure UPDATE_AUDIT(:OLD_AUDIT_ID, :ORGANISATION_ID, :AUDIT_SHIF, :AUDIT_NAME, "
                          ":AUDIT_PERIOD, :AUDIT_PERIOD_FROM, :AUDIT_PERIOD_TO, :AUDIT_CONTRACTUAL_HOURS, "
                          ":AUDIT_CONTRACTUAL_AMOUNT, :AUDIT_PREVIOUS_AUDITOR, :AUDIT_PREVIOUS_PERIOD, "
                          ":AUDIT_START_DATE, :AUDIT_NOTE, :CONTRACTOR_ID, :AUDIT_STEP_ID, :AUDIT_FINISHED, "
                          ":AUDIT_PREVIOUS_ID, :ENGAGEMENT_TYPE, :AUDIT_TYPE, :AUDITED_ENTITY_ID, "
                          ":AUDITEE_STRUCTURE_ID, :AUDIT_TEAM_LEADER, :AUDIT_ANNUAL_PLAN_ID, :AUDIT_PLANNED_HOURS, "
                          ":AUDIT_IS_PLANNED, :AUDIT_PRELIMINARY_REPORT_DATE, :AUDIT_PLANNED_END_DATE, "
                          ":AUDITEE_PROCESSES_ID, :AUDIT_ACCOUNTING_TYPE, :AUDIT_REPORTING_CURRENCY, "
                          ":AUDIT_PLANNED_FIELDWORK_START, :AUDIT_PLANNED_FIELDWORK_END, :CALENDAR_ID, "
                          ":AUDIT_TYPE_ID, :SECTOR_ID, :AUDIT_MANAGER, :AUDIT_PARTNER, :AUDIT_ACC_USE_CONTROLTB, "
                          ":AUDIT_STAGE, :DEPARTMENT_ID, :OFFICE_ID, :FOLDER_ID, :INCLUDES_SUBSIDIARIES, "
                          ":SMALL_TEAM, :FINAL_REPORT_NUMBER)"),
                      row);
    }
};

TEST_F(ListsOnServer, AnOrdinaryLoginEditsItsTeamsCopyAndAnotherIsRefused)
{
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    services.restart("ANNA");
    method = reopened();
    edit(Sectors, [&](TReferenceListEditor& editor) {
        GridDriver(editor, "dgRows").append({{"SECTOR_CODE", "F"}, {"SECTOR_NAME", "Finance"}});
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(db.rows("select SECTOR_NAME from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :OWNER", owner()),
              QStringList{"Finance"});
    EXPECT_TRUE(db.rows("select SECTOR_NAME from AUDIT_METHOD_SECTOR_TYPE").isEmpty());

    method.reset();
    services.restart("BORIS");
    EXPECT_EQ(TAuditStructMethods::GetEngagementMethod(auditID), nullptr);
}

// The sector and the engagement type that the engagement itself is classified under stay in its copy: deleting one
// would leave the engagement naming a row that is gone. Another row of the copy is deleted as before.
TEST_F(ListsOnServer, TheSectorAndTypeThatTheEngagementIsClassifiedUnderAreNotDeleted)
{
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    const auto add = [&](const QString& table, const QString& prefix, const QString& code) {
        return insertRow(db, table, {{"AUDIT_ID", auditID}, {prefix + "_CODE", code}, {prefix + "_NAME", code}},
                         prefix + "_ID")
            .toInt64();
    };
    const qint64 sector = add("AS_AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "F");
    add("AS_AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "G");
    const qint64 type = add("AS_AUDIT_METHOD_AUDIT_TYPE", "TYPE", "S");
    add("AS_AUDIT_METHOD_AUDIT_TYPE", "TYPE", "R");
    db.execute("update AUDIT_AUDITS set SECTOR_ID = :S, AUDIT_TYPE_ID = :T where AUDIT_ID = :A",
               {{"S", sector}, {"T", type}, {"A", auditID}});
    services.restart("ANNA");
    method = reopened();

    const struct
    {
        TReferenceList list;
        QString code, kept, gone, refusal;
        qint64 id;
    } cases[] = {
        {Sectors, "SECTOR_CODE", "F", "G",
         "Error while deleting economy sector:\n  ID: %1\n  Code: \n  Name: \n\n"
         "Exception: The engagement is classified under this sector",
         sector},
        {AuditTypes, "TYPE_CODE", "S", "R",
         "Error while deleting type of audit:\n  ID: %1\n  Code: \n  Name: \n\n"
         "Exception: The engagement is of this type",
         type},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_FALSE(edit(c.list, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            grid.select(c.code, c.kept);
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(editor, "acGridDelete");
            ui.expectError(c.refusal.arg(c.id));
            ui.trigger(editor, "acSave");
            ui.verify();
            ui.trigger(editor, "acCancel");
        }));
        EXPECT_TRUE(edit(c.list, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgRows");
            grid.select(c.code, c.gone);
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(editor, "acGridDelete");
            ui.trigger(editor, "acSave");
        }));
    }
    EXPECT_EQ(db.rows("select SECTOR_CODE from AS_AUDIT_METHOD_SECTOR_TYPE where AUDIT_ID = :OWNER union all "
                      "select TYPE_CODE from AS_AUDIT_METHOD_AUDIT_TYPE where AUDIT_ID = :OWNER",
                      owner()),
              (QStringList{"F", "S"}));
}

// The engagement's dialog names a sector while the team leader deletes it from the engagement's list, in either order
// and at the same moment: the engagement never ends naming a deleted sector or type, and whichever came second is told
// that it was not stored. EDNA saves the engagement's row as its dialog does (UPDATE_AUDIT), ANNA deletes the row of
// the list; the second waits for the first, which commits.
TEST_F(ListsOnServer, ASectorOrTypeIsNotDeletedAndNamedByTheEngagementAtOnce)
{
    services.addUser("EDNA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    const auto add = [&](const QString& table, const QString& prefix, const QString& code) {
        return insertRow(db, table, {{"AUDIT_ID", auditID}, {prefix + "_CODE", code}, {prefix + "_NAME", code}},
                         prefix + "_ID");
    };
    // The second, on a thread of its own, waiting up to ten seconds for the row that the first holds.
    const auto meanwhile = [](const ConnectionOptions& login, std::function<void(Transaction&)> work) {
        return std::async(std::launch::async, [login, work] {
            Connection connection(login);
            Transaction write(connection, {.lockTimeout = 10});
            return errorOf([&] {
                work(write);
                write.commit();
            });
        });
    };
    const auto expectWaiting = [](std::future<std::string>& second) {
        EXPECT_EQ(second.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout)
            << "the second did not wait for the first";
    };
    const auto named = [&] {
        return db.rows(
            "select coalesce(S.SECTOR_CODE, '-') || ' ' || coalesce(T.TYPE_CODE, '-') from AUDIT_AUDITS A "
            "left join AS_AUDIT_METHOD_SECTOR_TYPE S on S.AUDIT_ID = A.AUDIT_ID and S.SECTOR_ID = A.SECTOR_ID "
            "left join AS_AUDIT_METHOD_AUDIT_TYPE T on T.AUDIT_ID = A.AUDIT_ID and T.TYPE_ID = A.AUDIT_TYPE_ID "
            "where A.AUDIT_ID = :A and (A.SECTOR_ID is null or S.SECTOR_ID is not null) "
            "and (A.AUDIT_TYPE_ID is null or T.TYPE_ID is not null)",
            {{"A", auditID}});
    };
    const struct
    {
        const char* table;
        const char* prefix;
        const char* column;
        const char* remove;
    } lists[] = {
        {"AS_AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "SECTOR_ID",
         "execute procedure DELETE_AS_AUDIT_METHOD_SECT_TYP(:K, :A)"},
        {"AS_AUDIT_METHOD_AUDIT_TYPE", "TYPE", "AUDIT_TYPE_ID",
         "execute procedure DELETE_AS_AUDIT_METHOD_AUDIT_T(:K, :A)"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.column);
        const auto remove = [&](Transaction& write, const Value& key) {
            write.execute(SqlText::dynamic(list.remove), {{"K", key}, {"A", auditID}});
        };
        const auto rows = [&] {
            return db.rows(
                QString("select %1_CODE from %2 where AUDIT_ID = :A order by 1").arg(list.prefix, list.table),
                {{"A", auditID}});
        };
        const Value first = add(list.table, list.prefix, "X1");
        const Value second = add(list.table, list.prefix, "X2");
        const Value third = add(list.table, list.prefix, "X3");

        // The save first: the deletion waits for it, finds the engagement classified under the row, and keeps it.
        {
            Connection edna(db.options("EDNA"));
            Transaction write(edna);
            saveEngagement(write, list.column, first);
            std::future<std::string> deletion =
                meanwhile(db.options("ANNA"), [&](Transaction& other) { remove(other, first); });
            expectWaiting(deletion);
            write.commit();
            EXPECT_THAT(deletion.get(), testing::HasSubstr("IsUsedInAudit")) << "the deletion";
        }
        EXPECT_EQ(rows(), QStringList({"X1", "X2", "X3"}));
        ASSERT_EQ(named().size(), 1) << "the engagement names a row of its list";

        // The deletion first: the save waits for it and is refused, and the engagement keeps what it named.
        {
            Connection anna(db.options("ANNA"));
            Transaction write(anna);
            remove(write, second);
            std::future<std::string> saving =
                meanwhile(db.options("EDNA"), [&](Transaction& other) { saveEngagement(other, list.column, second); });
            expectWaiting(saving);
            write.commit();
            EXPECT_THAT(saving.get(), testing::HasSubstr("concurrent update")) << "the save";
        }
        EXPECT_EQ(rows(), QStringList({"X1", "X3"}));
        EXPECT_EQ(named().size(), 1) << "the engagement names a deleted row";

        // A dialog opened before the deletion names the deleted row: refused.
        {
            Connection anna(db.options("ANNA"));
            Transaction write(anna);
            remove(write, third);
            write.commit();
        }
        EXPECT_THAT(errorOf([&] {
                        Connection edna(db.options("EDNA"));
                        Transaction write(edna);
                        saveEngagement(write, list.column, third);
                        write.commit();
                    }),
                    testing::HasSubstr("ChangedByAnotherUser"));
        EXPECT_EQ(rows(), QStringList({"X1"}));
        EXPECT_EQ(named().size(), 1) << "the engagement names a deleted row";
    }
}

// A new engagement names a sector and a type of its methodology's lists, which its copy then brings: one that a
// methodologist deleted while the dialog was open is refused, not named, and one still there comes with the copy.
TEST_F(ListsOnServer, ANewEngagementNamesOnlyASectorOrTypeThatItsMethodologyStillHas)
{
    services.addUser("EDNA", {{"Audits", aclWrite}, {"AuditEdit", aclWrite}});
    auditID = insertRow(db, "AUDIT_AUDITS",
                        {{"AUDIT_NAME", "Annual audit"},
                         {"AUDIT_TYPE", 0},
                         {"AUDIT_STEP_ID", methodID},
                         {"AUDIT_TEAM_LEADER", anna}},
                        "AUDIT_ID")
                  .toInt64();
    const auto add = [&](const QString& table, const QString& prefix, const QString& code) {
        return insertRow(db, table, {{"STEP_ID", methodID}, {prefix + "_CODE", code}, {prefix + "_NAME", code}},
                         prefix + "_ID");
    };
    const auto named = [&] {
        return db.rows(
            "select coalesce(S.SECTOR_CODE, '-') || ' ' || coalesce(T.TYPE_CODE, '-') from AUDIT_AUDITS A "
            "left join AS_AUDIT_METHOD_SECTOR_TYPE S on S.AUDIT_ID = A.AUDIT_ID and S.SECTOR_ID = A.SECTOR_ID "
            "left join AS_AUDIT_METHOD_AUDIT_TYPE T on T.AUDIT_ID = A.AUDIT_ID and T.TYPE_ID = A.AUDIT_TYPE_ID "
            "where A.AUDIT_ID = :A",
            {{"A", auditID}});
    };
    const struct
    {
        const char* table;
        const char* prefix;
        const char* column;
    } lists[] = {{"AUDIT_METHOD_SECTOR_TYPE", "SECTOR", "SECTOR_ID"},
                 {"AUDIT_METHOD_AUDIT_TYPE", "TYPE", "AUDIT_TYPE_ID"}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.column);
        const Value kept = add(list.table, list.prefix, "K");
        const Value gone = add(list.table, list.prefix, "G");
        db.execute(QString("delete from %1 where %2_ID = :ID").arg(list.table, list.prefix), {{"ID", gone}});
        const auto saved = [&](const Value& value) {
            return errorOf([&] {
                Connection edna(db.options("EDNA"));
                Transaction write(edna);
                saveEngagement(write, list.column, value);
                write.commit();
            });
        };
        EXPECT_THAT(saved(gone), testing::HasSubstr("ChangedByAnotherUser"));
        EXPECT_EQ(saved(kept), "no error");
    }
    db.execute("execute procedure COPY_METHOD(:M, :A)", {{"M", methodID}, {"A", auditID}});
    EXPECT_EQ(named(), QStringList{"K K"});
}

TEST_F(ListsOnServer, AMethodologistStoresPlanRisksAndControlsAndATeamLeaderTheEngagementsPlan)
{
    services.addUser("CARL", {{"Methods", aclWrite}});
    services.restart("CARL");
    method = reopened();
    method->LoadMethod();
    auto& plan = list<TAuditProjectPlan>(ProjectPlan);
    plan.Load();
    plan.New({.Title = "Planning"});
    plan.Data().AddSections({sectionWithCode(*method, "B.1").ID()});
    auto& risks = list<TAuditStructRisks>(Risks);
    TImportContext import{.MethodLoading = true};
    risks.LoadFromXMLDocument(xml::Document::fromBytes(R"(<Risks><Action ID="4" Name="Cash misappropriated"
        CategoryCode="F" CategoryName="Fraud" TypeCode="T" TypeName="Theft"/></Risks>)"),
                              import);
    auto& controls = list<TAuditStructControlActions>(ControlActions);
    controls.Load();
    controls.New({.Name = "Bank reconciliation"});
    controls.AddRisk(import.NomIDs.Risks.value(4));
    controls.AddTest(itemWithCode(*method, "B11").ID());
    method->Save();
    EXPECT_EQ(db.rows("select T.TASK_TITLE || ' ' || S.STEP_SHIF from AUDIT_SCHEDULE_TASK T "
                      "join AUDIT_SCHEDULE_TASK_STEP L on L.TASK_ID = T.TASK_ID join AUDIT_STEPS S "
                      "on S.STEP_ID = L.STEP_ID"),
              QStringList{"Planning B.1"});
    EXPECT_EQ(db.rows("select A.ACTION_NAME || ' ' || R.RISK_NAME || ' ' || C.CATEGORY_NAME || ' ' || I.ITEM_SHIF "
                      "from METHOD_RISK_CONTROL_ACTIONS L join METHOD_CONTROL_ACTIONS A on A.ACTION_ID = L.ACTION_ID "
                      "join METHOD_RISK_REGISTER R on R.RISK_ID = L.RISK_ID join RISK_CATEGORIES C "
                      "on C.CATEGORY_ID = R.RISK_CATEGORY join METHOD_CA_CONTROL_TESTS T on T.ACTION_ID = A.ACTION_ID "
                      "join AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID"),
              QStringList{"Bank reconciliation Cash misappropriated Fraud B11"});

    method.reset();
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    services.restart("ANNA");
    method = reopened();
    edit(ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        grid.select("TASK_TITLE", "Planning");
        grid.type("TASK_TITLE", "Planning and acceptance");
        grid.append({{"TASK_TITLE", "Fieldwork"}});
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(db.rows("select TASK_NO || ' ' || TASK_TITLE from AS_AUDIT_SCHEDULE_TASK where AUDIT_ID = :OWNER "
                      "order by TASK_NO",
                      owner()),
              (QStringList{"1 Planning and acceptance", "2 Fieldwork"}));
    EXPECT_EQ(db.rows("select TASK_TITLE from AUDIT_SCHEDULE_TASK"), QStringList{"Planning"});
}

// Two who edit one plan at once, in the methodology and in an engagement's copy: Dora (or Boris, on the team) describes
// "Planning" and deletes "Fieldwork" while the other's editor stands open. The save keeps his description beside the
// title typed here, and a change of the task he deleted is refused, not made again under its old key; a task he
// deleted that the save would only number anew is left out, and the rest is stored.
TEST_F(ListsOnServer, TwoWhoEditOnePlanKeepEachOthersColumnsAndATaskDeletedMeanwhileIsNotMadeAgain)
{
    // The refusal reaches the user as the program tells it.
    const ErrorsToldByTheProgram programErrors;
    services.addUser("CARL", {{"Methods", aclWrite}});
    services.addUser("DORA", {{"Methods", aclWrite}});
    for (const char* title : {"Planning", "Fieldwork"})
        insertRow(db, "AUDIT_SCHEDULE_TASK", {{"STEP_ID", methodID}, {"TASK_TITLE", title}}, "TASK_ID");
    const struct
    {
        const char* user;
        const char* colleague;
        const char* table;
        const char* update;
        const char* remove;
    } plans[] = {{"CARL", "DORA", "AUDIT_SCHEDULE_TASK",
                  "execute procedure UPDATE_AUDIT_SCHEDULE_TASK(:T, :O, null, 'Planning', 'Theirs', null, null, "
                  "null, 0, 0, 0, 0, 1, 0, 0, 1, null)",
                  "execute procedure DELETE_AUDIT_SCHEDULE_TASK(:T, :O)"},
                 {"ANNA", "BORIS", "AS_AUDIT_SCHEDULE_TASK",
                  "execute procedure UPDATE_AS_AUDIT_SCHEDULE_TASK(:T, :O, null, 'Planning', 'Theirs', null, null, "
                  "null, 0, 0, 0, 0, null, 1, 0, 0, 1, null)",
                  "execute procedure DELETE_AS_AUDIT_SCHEDULE_TASK(:T, :O)"}};
    // The engagement's copy takes both tasks; Boris is on its team with full access, as the team leader gives it.
    const qint64 engagement = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    addEditingMember(db, engagement, "ANNA", boris);
    for (const auto& plan : plans) {
        SCOPED_TRACE(plan.user);
        auditID = QString(plan.user) == "ANNA" ? engagement : -1;
        const QString ownerColumn = auditID < 0 ? "STEP_ID" : "AUDIT_ID";
        const auto task = [&](const QString& title) {
            return db.scalar(
                QString("select TASK_ID from %1 where %2 = :O and TASK_TITLE = :T").arg(plan.table, ownerColumn),
                {{"O", owner()["OWNER"]}, {"T", title}});
        };
        const auto colleague = [&](const char* statement, const QString& title) {
            Connection connection(db.options(plan.colleague));
            Transaction write(connection);
            write.execute(SqlText::dynamic(statement), {{"T", task(title)}, {"O", owner()["OWNER"]}});
            write.commit();
        };
        const auto stored = [&] {
            return db.rows(QString("select TASK_TITLE || '|' || coalesce(TASK_DESCRIPTION, '-') from %1 where %2 = :O "
                                   "order by TASK_NO, TASK_ID")
                               .arg(plan.table, ownerColumn),
                           {{"O", owner()["OWNER"]}});
        };
        method.reset();
        services.restart(plan.user);
        method = reopened();
        method->LoadMethod();
        EXPECT_TRUE(edit(ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            colleague(plan.update, "Planning");
            grid.select("TASK_TITLE", "Planning");
            grid.type("TASK_TITLE", "Planning and acceptance");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_EQ(stored(), (QStringList{"Planning and acceptance|Theirs", "Fieldwork|-"}));

        method = reopened();
        method->LoadMethod();
        EXPECT_FALSE(edit(ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            colleague(plan.remove, "Fieldwork");
            grid.select("TASK_TITLE", "Fieldwork");
            grid.type("TASK_TITLE", "Fieldwork and confirmations");
            ui.expectMessage("The record has been deleted by another user, or is no longer available to you.");
            ui.trigger(editor, "acSave");
            ui.verify();
            EXPECT_EQ(GridDriver(editor, "dgPlan").rows({"TASK_TITLE"}),
                      (QStringList{"Planning and acceptance", "Fieldwork and confirmations"}))
                << "the editor keeps the change";
            ui.trigger(editor, "acCancel");
        }));
        EXPECT_EQ(stored(), QStringList{"Planning and acceptance|Theirs"});

        // A save that only numbers anew a task the colleague deleted, as a task moved above it, stores the rest and
        // says which task is gone.
        for (const auto& [title, no] : {std::pair{"Reporting", 2}, {"Archive", 3}})
            insertRow(db, plan.table, {{ownerColumn, owner()["OWNER"]}, {"TASK_TITLE", title}, {"TASK_NO", no}},
                      "TASK_ID");
        method = reopened();
        method->LoadMethod();
        EXPECT_TRUE(edit(ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            colleague(plan.remove, "Reporting");
            grid.dragRow(grid.rowOf("TASK_TITLE", "Archive"), grid, grid.rowOf("TASK_TITLE", "Reporting"),
                         DropPosition::Above);
            grid.select("TASK_TITLE", "Archive");
            grid.type("TASK_TITLE", "Archive the file");
            ui.expectMessage("Another user deleted these tasks meanwhile, so they are no longer in the plan: "
                             "Reporting. Your other changes were saved.");
            ui.trigger(editor, "acSave");
        }));
        EXPECT_EQ(db.rows(QString("select TASK_NO || ' ' || TASK_TITLE from %1 where %2 = :O order by TASK_NO")
                              .arg(plan.table, ownerColumn),
                          {{"O", owner()["OWNER"]}}),
                  (QStringList{"1 Planning and acceptance", "2 Archive the file"}));

        // So is a task deleted here that the colleague deleted meanwhile, with the task above it: the server refuses
        // its delete as one of a row gone, and the save says so and stores the rest.
        insertRow(db, plan.table,
                  {{ownerColumn, owner()["OWNER"]},
                   {"TASK_TITLE", "Archive index"},
                   {"PARENT_TASK_ID", task("Archive the file")},
                   {"TASK_NO", 3}},
                  "TASK_ID");
        method = reopened();
        method->LoadMethod();
        EXPECT_TRUE(edit(ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            const Value index = task("Archive index");
            colleague(plan.remove, "Archive the file");
            grid.select("TASK_TITLE", "Archive the file");
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(*grid, "acGridDelete");
            grid.select("TASK_TITLE", "Planning and acceptance");
            grid.type("TASK_TITLE", "Planning");
            ui.expectMessage("Another user deleted these tasks meanwhile, so they are no longer in the plan: "
                             "Archive index, Archive the file. Your other changes were saved.");
            ui.trigger(editor, "acSave");
            EXPECT_TRUE(task("Archive index").isNull() && !index.isNull());
        }));
        EXPECT_EQ(stored(), QStringList{"Planning|Theirs"});
    }
}

// What the user adds below a task that a colleague deleted while the editor stood open, a subtask or a section the
// task covers, has nothing left to hang on: the save is refused whole, saying so, and the editor keeps all that was
// typed, so that the subtask, moved to the top of the plan, is stored with the next save, which tells the task gone.
TEST_F(ListsOnServer, ASubtaskOrALinkAddedToATaskAColleagueDeletedIsRefusedAndKeptInTheEditor)
{
    const ErrorsToldByTheProgram programErrors;
    services.addUser("CARL", {{"Methods", aclWrite}});
    services.addUser("DORA", {{"Methods", aclWrite}});
    insertRow(db, "AUDIT_SCHEDULE_TASK", {{"STEP_ID", methodID}, {"TASK_TITLE", "Planning"}, {"TASK_NO", 1}},
              "TASK_ID");
    const auto stored = [&] {
        return db.rows("select TASK_TITLE from AUDIT_SCHEDULE_TASK where STEP_ID = :OWNER order by TASK_NO, TASK_ID",
                       owner());
    };
    const auto deletedByDora = [&] {
        Connection connection(db.options("DORA"));
        Transaction write(connection);
        write.execute(SqlText::dynamic("execute procedure DELETE_AUDIT_SCHEDULE_TASK(:T, :O)"),
                      {{"T", db.scalar("select TASK_ID from AUDIT_SCHEDULE_TASK where TASK_TITLE = 'Fieldwork'")},
                       {"O", methodID}});
        write.commit();
    };
    const QString told = "What this change refers to has been deleted by another user, or is no longer available to "
                         "you. Nothing was stored.";
    services.restart("CARL");
    for (const bool subtask : {true, false}) {
        SCOPED_TRACE(subtask ? "a subtask" : "a section");
        insertRow(db, "AUDIT_SCHEDULE_TASK", {{"STEP_ID", methodID}, {"TASK_TITLE", "Fieldwork"}, {"TASK_NO", 2}},
                  "TASK_ID");
        method = reopened();
        method->LoadMethod();
        EXPECT_EQ(edit(ProjectPlan,
                       [&](TReferenceListEditor& editor) {
                           GridDriver grid(editor, "dgPlan");
                           if (subtask) {
                               grid.append({{"TASK_TITLE", "Cash count"}});
                               grid.dragRow(grid.rowOf("TASK_TITLE", "Cash count"), grid,
                                            grid.rowOf("TASK_TITLE", "Fieldwork"), DropPosition::On);
                               grid.select("TASK_TITLE", "Cash count");
                               ui.type(editor, "TASK_DURATION", "8");
                           } else {
                               grid.select("TASK_TITLE", "Fieldwork");
                               choose("B", {"B.Fieldwork"});
                               ui.trigger(editor, "acSectionAdd");
                           }
                           deletedByDora();
                           ui.expectMessage(told);
                           ui.trigger(editor, "acSave");
                           ui.verify();
                           if (!subtask) {
                               EXPECT_EQ(GridDriver(editor, "dgSections").rows({"STEP_CODE"}), QStringList{"B"})
                                   << "the editor keeps the section";
                               ui.trigger(editor, "acCancel");
                               return;
                           }
                           EXPECT_EQ(grid.rows({"TASK_TITLE", "TASK_DURATION"}),
                                     (QStringList{"Planning|<unknown>", "Fieldwork|<unknown>", "  Cash count|8 h"}))
                               << "the editor keeps the subtask";
                           // Moved to the top, it is stored; the task gone, which the move numbers anew, is told.
                           grid.dragRow(grid.rowOf("TASK_TITLE", "Cash count"), grid,
                                        grid.rowOf("TASK_TITLE", "Planning"), DropPosition::Above);
                           ui.expectMessage("Another user deleted these tasks meanwhile, so they are no longer in "
                                            "the plan: Fieldwork. Your other changes were saved.");
                           ui.trigger(editor, "acSave");
                       }),
                  subtask);
        EXPECT_EQ(stored(), (QStringList{"Cash count", "Planning"}));
    }
    EXPECT_EQ(db.scalar("select count(*) from AUDIT_SCHEDULE_TASK_STEP").toInt(), 0);
    EXPECT_EQ(db.scalar("select TASK_DURATION from AUDIT_SCHEDULE_TASK where TASK_TITLE = 'Cash count'").toInt(), 8);
}

/// The engagement's own lists belong to the whole engagement, which the server lets change only with full access at
/// its root: BORIS, whose team row lets him edit the approach, reads the root only. He sees the list as it is, without
/// Save; ANNA, who leads the team, still saves hers.
TEST_F(ListsOnServer, AMemberWhoOnlyReadsTheEngagementsRootSeesItsListsAndClosesThem)
{
    auditID = addBareEngagement(db, methodID, {{"AUDIT_TEAM_LEADER", anna}});
    const Params member{{"A", auditID}, {"E", boris}};
    db.execute("insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:A, :E, 1)", member);
    db.execute("update AS_ACL_STEPS set ACCESS_LEVEL = 2 where AUDIT_ID = :A and EMPLOYEE_ID = :E "
               "and STEP_ID = (select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :A)",
               member);
    const auto opens = [&](const QString& login) {
        method.reset();
        services.restart(login);
        method = reopened();
        bool readOnly = false;
        edit(Sectors, [&](TReferenceListEditor& editor) {
            readOnly = list<TAuditReferenceList>(Sectors).BaseDM().DatasetList.Items().front()->isReadOnly();
            EXPECT_EQ(UiDriver::action(editor, "acSave").isVisible(), !readOnly);
            ui.trigger(editor, readOnly ? "acClose" : "acCancel");
        });
        return readOnly;
    };
    EXPECT_TRUE(opens("BORIS"));
    EXPECT_FALSE(opens("ANNA"));
}

/// A login that only reads the library sees each list as it is, with Close: no command of the editor that would change
/// the list is offered, while Export stays.
TEST_F(ListsOnServer, WhoOnlyReadsTheLibraryIsOfferedNoCommandThatChangesAList)
{
    services.addUser("DORA", {{"Methods", aclRead}, {"Audits", aclWrite}});
    services.restart("DORA");
    method = reopened();
    const struct
    {
        TReferenceList list;
        QStringList changing;
        QString exporting;
    } lists[] = {
        {AccountItems,
         {"acImportItems", "acFormulaCommonCrMinusDr", "acFormulaCommonDrMinusCr", "acFormulaCommonFSItem"},
         "acExportItems"},
        {IncomeStatementItems,
         {"acImportItems", "acFormulaCommonTODrMinusCr", "acFormulaCommonTOCrMinusDr", "acFormulaCommonCBDrMinusCr",
          "acFormulaCommonCBCrMinusDr", "acFormulaCommonFSItem"},
         "acExportItems"},
        {FinancialIndicators, {"acImport", "acInsertSFPValue", "acInsertTBCBCr", "acInsertSafeDivision"}, "acExport"},
        {ProjectPlan, {"acImport", "acSectionAdd", "acDocumentAdd"}, "acExport"},
        {AccountChart, {"acLoadMapping"}, "acSaveMapping"},
        {TBReports, {"acGroupAdd", "acGroupRename", "acGroupSetSeries", "acGroupSetAccumulative"}, {}},
    };
    for (const auto& each : lists) {
        SCOPED_TRACE(int(each.list));
        edit(each.list, [&](TReferenceListEditor& editor) {
            QStringList offered;
            for (const QString& name : each.changing)
                if (UiDriver::isEnabled(editor, name))
                    offered << name;
            EXPECT_EQ(offered, QStringList{});
            EXPECT_TRUE(each.exporting.isEmpty() || UiDriver::isEnabled(editor, each.exporting));
            ui.trigger(editor, "acClose");
        });
    }
}

/// What each of the thirteen editors offers a login that only reads the library: no command but reading, searching,
/// exporting and closing. Every other one, a field's own button among them, would only be refused.
TEST_F(ListsOnServer, WhoOnlyReadsTheLibraryIsOfferedOnlyReadingInEveryList)
{
    method = reopened();
    auto& plan = list<TAuditProjectPlan>(ProjectPlan);
    plan.Load();
    plan.New({.Title = "Planning", .Duration = 8});
    plan.New({.Title = "Fieldwork", .Duration = 40});
    method->Save();
    // Where the plan may be changed, Alt+Del empties a task's duration.
    edit(ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        grid.select("TASK_TITLE", "Fieldwork");
        ui.trigger(editor, "TASK_DURATION:clear");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(db.rows("select TASK_TITLE || ' ' || coalesce(TASK_DURATION, '-') from AUDIT_SCHEDULE_TASK order by 1"),
              (QStringList{"Fieldwork -", "Planning 8"}));
    method.reset();
    services.addUser("DORA", {{"Methods", aclRead}, {"Audits", aclWrite}});
    services.restart("DORA");
    method = reopened();
    const QStringList reading{"acClose",    "acGridSearch",  "acGridFirst",   "acGridPrior",
                              "acGridNext", "acGridLast",    "acGridRefresh", "acShowCustomisationForm",
                              "acExport",   "acExportItems", "acSaveMapping"};
    for (const TReferenceList kind : {AccountChart, ControlActionsAssessmentWeights, AccountItems, IncomeStatementItems,
                                      RiskAssertions, MaterialityIndicators, FinancialIndicators, Sectors, AuditTypes,
                                      TBReports, ProjectPlan, Risks, ControlActions}) {
        SCOPED_TRACE(int(kind));
        edit(kind, [&](TReferenceListEditor& editor) {
            QStringList offered;
            for (const QAction* action : editor.findChildren<QAction*>())
                if (action->isEnabled() && action->isVisible() && !action->objectName().isEmpty() &&
                    !action->objectName().startsWith("_q_") && !reading.contains(action->objectName()))
                    offered << action->objectName();
            EXPECT_EQ(offered, QStringList{});
            ui.trigger(editor, "acClose");
        });
    }
}

} // namespace
} // namespace quenley::test
