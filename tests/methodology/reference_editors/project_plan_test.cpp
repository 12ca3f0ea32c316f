#include "list_fixture.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "platform/system/files.h"
#include "platform/xml/xml.h"

namespace quenley::test {
namespace {

using enum TReferenceList;

class ProjectPlan : public ListFixture
{
protected:
    TAuditProjectPlan& plan() const { return list<TAuditProjectPlan>(TReferenceList::ProjectPlan); }

    /// Number, title and parent's title of every stored task, in the order of their numbers.
    QStringList tasks(const QString& table = "AUDIT_SCHEDULE_TASK") const
    {
        return db.rows("select T.TASK_NO || ' ' || T.TASK_TITLE || ' ' || coalesce(P.TASK_TITLE, '-') from " + table +
                           " T left join " + table + " P on P.TASK_ID = T.PARENT_TASK_ID and P." + ownerColumn() +
                           " = T." + ownerColumn() + " where T." + ownerColumn() + " = :OWNER order by T.TASK_NO",
                       owner());
    }

    QStringList links() const
    {
        return db.rows("select T.TASK_TITLE || ' ' || S.STEP_SHIF || ' ' || L.IMPACT_ON_CHILDREN "
                       "from AUDIT_SCHEDULE_TASK_STEP L join AUDIT_SCHEDULE_TASK T on T.TASK_ID = L.TASK_ID "
                       "join AUDIT_STEPS S on S.STEP_ID = L.STEP_ID order by 1") +
               db.rows("select T.TASK_TITLE || ' ' || I.ITEM_SHIF from AUDIT_SCHEDULE_TASK_ITEM L "
                       "join AUDIT_SCHEDULE_TASK T on T.TASK_ID = L.TASK_ID "
                       "join AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID order by 1");
    }

    static int row(GridDriver& grid, const QString& title) { return grid.rowOf("TASK_TITLE", title); }
};

TEST_F(ProjectPlan, TasksAreStoredParentsFirstNumberedInTheTreesOrderWithTheirLinks)
{
    method->LoadMethod();
    EXPECT_TRUE(edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        // The child comes first, so its parent is new too when it is moved under it.
        grid.append({{"TASK_TITLE", "Cash count"}});
        grid.append({{"TASK_TITLE", "Fieldwork"}});
        grid.append({{"TASK_TITLE", "Planning"}});
        grid.dragRow(row(grid, "Cash count"), grid, row(grid, "Fieldwork"), DropPosition::On);
        grid.dragRow(row(grid, "Planning"), grid, row(grid, "Fieldwork"), DropPosition::Above);
        grid.select("TASK_TITLE", "Cash count");
        ui.type(editor, "TASK_DURATION", "8");
        choose("B12", {"B.Fieldwork", "B.1.Cash and bank"});
        ui.trigger(editor, "acSectionAdd");
        choose("B12", {"B12.Cash lead schedule"});
        ui.trigger(editor, "acDocumentAdd");
        // A section that the task links already is not linked twice.
        choose("B12", {"B.1.Cash and bank"});
        ui.trigger(editor, "acSectionAdd");
        EXPECT_EQ(GridDriver(editor, "dgSections").rows({"STEP_CODE", "IMPACT_ON_CHILDREN"}),
                  (QStringList{"B|Subsections & documents", "B.1|Subsections & documents"}));
        ui.screenshot(editor, "project_plan_editor");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(tasks(), (QStringList{"1 Planning -", "2 Fieldwork -", "3 Cash count Fieldwork"}));
    EXPECT_EQ(links(), (QStringList{"Cash count B 2", "Cash count B.1 2", "Cash count B12"}));
    EXPECT_EQ(db.rows("select TASK_DURATION || ' ' || COMPLETE_ON_WP_COMPLETED || VISIBLE_FOR_CLIENT || ' ' || "
                      "SET_START_DATE_MILESTONE || SET_DUE_DATE_MILESTONE || START_DATE_OFFSET || END_DATE_OFFSET "
                      "from AUDIT_SCHEDULE_TASK where TASK_TITLE = 'Cash count'"),
              QStringList{"8 10 0000"});
    EXPECT_EQ(
        db.scalar("select count(*) from AUDIT_SCHEDULE_TASK where TASK_ID <= 0 or SET_REVIEWER is not null").toInt(),
        0);

    // A stored task moves under a new one; a removed task takes what hangs below it along.
    method = reopened();
    method->LoadMethod();
    edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        grid.append({{"TASK_TITLE", "Completion"}});
        grid.dragRow(row(grid, "Planning"), grid, row(grid, "Completion"), DropPosition::On);
        grid.append({{"TASK_TITLE", "Close-out meeting"}});
        grid.dragRow(row(grid, "Close-out meeting"), grid, row(grid, "Fieldwork"), DropPosition::On);
        grid.select("TASK_TITLE", "Fieldwork");
        ui.expectMessage("Delete record?", "Yes");
        ui.trigger(*grid, "acGridDelete");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(tasks(), (QStringList{"1 Completion -", "2 Planning Completion"}));
    EXPECT_TRUE(links().isEmpty());
}

// The database deletes the tasks below a deleted task with it; the editor shows them gone at once, so that it never
// shows a task that its save removes.
TEST_F(ProjectPlan, ADeletedTaskTakesTheTasksBelowItAlongInTheEditorAsInTheDatabase)
{
    TAuditProjectPlan& list = plan();
    list.Load();
    const qint64 fieldwork = list.New({.Title = "Fieldwork"});
    list.New({.Title = "Cash count", .ParentID = list.New({.Title = "Cash", .ParentID = fieldwork})});
    list.New({.Title = "Completion"});
    list.Save();
    const QStringList stored = tasks();
    const auto deleteFieldwork = [&](const char* ending) {
        method = reopened();
        method->LoadMethod();
        edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
            GridDriver grid(editor, "dgPlan");
            grid.select("TASK_TITLE", "Fieldwork");
            ui.expectMessage("Delete record?", "Yes");
            ui.trigger(*grid, "acGridDelete");
            EXPECT_EQ(grid.rows({"TASK_TITLE"}), QStringList{"Completion"});
            ui.trigger(editor, ending);
        });
    };
    deleteFieldwork("acCancel");
    EXPECT_EQ(tasks(), stored);
    deleteFieldwork("acSave");
    EXPECT_EQ(tasks(), QStringList{"1 Completion -"});
}

TEST_F(ProjectPlan, TheGridSortsAndFiltersItsViewWhileTasksMoveAndAreStoredInThePlansOwnOrder)
{
    method->LoadMethod();
    EXPECT_TRUE(edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        for (const char* title : {"Planning", "Fieldwork", "Cash count", "Bank letters"})
            grid.append({{"TASK_TITLE", title}});
        grid.dragRow(row(grid, "Cash count"), grid, row(grid, "Fieldwork"), DropPosition::On);
        grid.dragRow(row(grid, "Bank letters"), grid, row(grid, "Fieldwork"), DropPosition::On);
        const QStringList stored{"Planning", "Fieldwork", "  Cash count", "  Bank letters"};
        ASSERT_EQ(grid.rows({"TASK_TITLE"}), stored);

        // Sorted among siblings; a place in a sorted view is no place in the plan, so nothing moves.
        grid.clickTitle("TASK_TITLE");
        EXPECT_EQ(grid.rows({"TASK_TITLE"}), (QStringList{"Fieldwork", "  Bank letters", "  Cash count", "Planning"}));
        grid.dragRow(row(grid, "Planning"), grid, row(grid, "Bank letters"), DropPosition::On);
        grid.dragRow(row(grid, "Cash count"), grid, row(grid, "Fieldwork"), DropPosition::Above);
        // The filter keeps the parent of a task that passes; moves stay off while it narrows the plan.
        grid.filter("TASK_TITLE", "count");
        EXPECT_EQ(grid.rows({"TASK_TITLE"}), (QStringList{"Fieldwork", "  Cash count"}));
        grid->columns().clearSort();
        grid.dragRow(row(grid, "Cash count"), grid, row(grid, "Fieldwork"), DropPosition::Above);
        grid.filter("TASK_TITLE", "");
        EXPECT_EQ(grid.rows({"TASK_TITLE"}), stored);

        // Shown whole and in order again, tasks move; the save numbers them by the plan, whatever the sort.
        grid.dragRow(row(grid, "Planning"), grid, row(grid, "Fieldwork"), DropPosition::Below);
        grid.clickTitle("TASK_TITLE");
        ui.trigger(editor, "acSave");
    }));
    EXPECT_EQ(tasks(),
              (QStringList{"1 Fieldwork -", "2 Cash count Fieldwork", "3 Bank letters Fieldwork", "4 Planning -"}));
}

TEST_F(ProjectPlan, AFailedSaveWritesNothingAndTheEditorKeepsItsEdits)
{
    method->LoadMethod();
    const qint64 gone = itemWithCode(*method, "B22").ID();
    EXPECT_FALSE(edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        grid.append({{"TASK_TITLE", "Ageing review"}});
        choose("B22", {"B22.Ageing analysis"});
        ui.trigger(editor, "acDocumentAdd");
        // Somebody else deletes the paper meanwhile.
        db.execute("delete from AUDIT_STEP_ITEMS where ITEM_ID = :ID", {{"ID", gone}});
        ui.expectError("FOREIGN KEY");
        ui.trigger(editor, "acSave");
        ui.verify();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(grid.rows({"TASK_TITLE"}), QStringList{"Ageing review"});
        EXPECT_EQ(GridDriver(editor, "dgDocuments").rows({"ITEM_CODE"}), QStringList{"B22"});
        ui.trigger(editor, "acCancel");
    }));
    EXPECT_TRUE(tasks().isEmpty());
}

TEST_F(ProjectPlan, APlanFileCarriesCodesAndCompletionAndKeepsTheDefaultsWhereItIsSilent)
{
    method->LoadMethod();
    TAuditProjectPlan& list = plan();
    list.Load();
    const qint64 parent = list.New({.Title = "Planning", .Duration = 16, .SetReviewer = 2, .Code = "P"});
    list.New({.Title = "Budget",
              .ParentID = parent,
              .SetStartDateMilestone = pmFieldWorkStart,
              .StartDateOffset = -3,
              .VisibleForClient = true,
              .CompleteOnWPCompleted = false,
              .Code = "P1"});
    const QString path = folder.filePath("plan.xml");
    list.ExportToFile(path);

    const xml::Document written = xml::Document::fromFile(path);
    const QList<xml::Element> elements = written.root().children("Task");
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0].attribute("Duration"), "16");
    EXPECT_FALSE(elements[0].hasAttribute("ParentID"));
    EXPECT_EQ(elements[0].attribute("SetAssignee"), "0");
    EXPECT_EQ(elements[0].attribute("Code"), "P");
    EXPECT_FALSE(elements[1].hasAttribute("Duration"));
    EXPECT_EQ(elements[1].attribute("ParentID"), QString::number(parent));
    EXPECT_EQ(elements[1].attribute("CompleteIfWPsCompleted"), "false");
    EXPECT_EQ(elements[1].attribute("VisibleForClient"), "true");
    list.Save();

    // Read back into the stored plan, then a hand-made file that names neither code nor completion, and whose parent
    // is not in it.
    const QString bare = folder.filePath("bare.xml");
    replaceFile(bare, R"(<ProjectPlan><Task ID="7" Title="Review" ParentID="99" No="1" SetReviewer="3"
        VisibleForClient="false"><Sections><Section ID="1" UID="987654321" Namespace="elsewhere" Impact="1"/></Sections></Task>
        </ProjectPlan>)");
    method = reopened();
    method->LoadMethod();
    edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        ui.expectFile(path);
        ui.expectMessage("Remove existing tasks?", "No");
        ui.trigger(editor, "acImport");
        ui.expectFile(bare);
        ui.expectMessage("Remove existing tasks?", "No");
        ui.trigger(editor, "acImport");
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(tasks(),
              (QStringList{"1 Planning -", "2 Budget Planning", "3 Planning -", "4 Budget Planning", "5 Review -"}));
    EXPECT_EQ(db.rows("select TASK_TITLE || ' ' || coalesce(TASK_CODE, '-') || ' ' || COMPLETE_ON_WP_COMPLETED || "
                      "VISIBLE_FOR_CLIENT || ' ' || coalesce(TASK_DURATION, 0) || ' ' || coalesce(SET_REVIEWER, 0) || "
                      "' ' || SET_START_DATE_MILESTONE || START_DATE_OFFSET from AUDIT_SCHEDULE_TASK order by TASK_NO"),
              (QStringList{"Planning P 10 16 2 00", "Budget P1 01 0 0 2-3", "Planning P 10 16 2 00",
                           "Budget P1 01 0 0 2-3", "Review - 10 0 3 00"}));
    // The file's section is found by UID and namespace, and this methodology has none such.
    EXPECT_TRUE(links().isEmpty());

    // Yes removes the stored tasks only once the editor saves.
    edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        ui.expectFile(bare);
        ui.expectMessage("Remove existing tasks?", "Yes");
        ui.trigger(editor, "acImport");
        EXPECT_EQ(GridDriver(editor, "dgPlan").rows({"TASK_TITLE"}), QStringList{"Review"});
        ui.trigger(editor, "acCancel");
    });
    EXPECT_EQ(tasks().size(), 5);
}

// A plan file refused at its second task adds none of its tasks: the editor shows the plan as it was, and its save
// stores nothing of the file.
TEST_F(ProjectPlan, APlanFileRefusedAtAnyTaskAddsNoneOfItsTasks)
{
    TAuditProjectPlan& list = plan();
    list.Load();
    list.New({.Title = "Planning"});
    list.Save();
    method = reopened();
    method->LoadMethod();
    const QString path = folder.filePath("plan.xml");
    // Also when the existing tasks were to make way for the file's: a refused file removes none of them.
    for (const char* removeExisting : {"No", "Yes"})
        for (
            const auto& [second, refusal] :
            {std::pair{QString(R"(<Task ID="2" No="2" Title="Close-out" VisibleForClient="perhaps"/>)"), "perhaps"},
             {R"(<Task ID="1" No="2" Title="Close-out"/>)", "The document holds the task ID 1 twice"},
             {R"(<Task ID="2" No="2" Title=")" + QString(151, 'x') + R"("/>)", "at most 150 fit"},
             // Neither a task that is its own parent nor two that are each other's would show in the tree.
             {R"(<Task ID="2" No="2" Title="Close-out" ParentID="2"/>)", "puts the task ID 2 below itself"},
             {R"(<Task ID="2" No="2" Title="Close-out" ParentID="3"/><Task ID="3" No="3" Title="Report" ParentID="2"/>)",
              "below itself"}}) {
            SCOPED_TRACE(removeExisting + (" " + second.toStdString()));
            replaceFile(
                path, (R"(<ProjectPlan><Task ID="1" No="1" Title="Fieldwork"/>)" + second + "</ProjectPlan>").toUtf8());
            edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
                ui.expectFile(path);
                ui.expectMessage("Remove existing tasks?", removeExisting);
                ui.expectError(refusal);
                ui.trigger(editor, "acImport");
                EXPECT_EQ(GridDriver(editor, "dgPlan").rows({"TASK_TITLE"}), QStringList{"Planning"});
                ui.trigger(editor, "acSave");
            });
            EXPECT_EQ(tasks(), QStringList{"1 Planning -"});
        }
}

// A plan file may number a task with the highest number there is; a task the user adds after it still comes after it.
TEST_F(ProjectPlan, ATaskAddedAfterOneOfTheHighestNumberComesAfterIt)
{
    method->LoadMethod();
    const QString path = folder.filePath("plan.xml");
    replaceFile(path, R"(<ProjectPlan><Task ID="1" No="2147483647" Title="Fieldwork"/></ProjectPlan>)");
    edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        ui.expectFile(path);
        ui.expectMessage("Remove existing tasks?", "No");
        ui.trigger(editor, "acImport");
        GridDriver grid(editor, "dgPlan");
        grid.append({{"TASK_TITLE", "Close-out"}});
        EXPECT_EQ(grid.rows({"TASK_TITLE"}), (QStringList{"Fieldwork", "Close-out"}));
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(tasks(), (QStringList{"1 Fieldwork -", "2 Close-out -"}));
}

// Two who add a task at once leave two at one number, each under the key he drew as he added it; the one with the
// later key saved first. The methodology's editor and the engagement's copy of the plan show them by key, as the
// plan made from them has its tasks.
TEST_F(ProjectPlan, TasksThatShareANumberStandByKeyInTheMethodologyAndInTheEngagementsCopy)
{
    const qint64 first = db.scalar("select gen_id(GEN_AUDIT_SCHEDULER_TASKS_ID, 2) from RDB$DATABASE").toInt64() - 1;
    for (const auto& [key, title] : {std::pair{first + 1, "Cut-off"}, std::pair{first, "Confirmations"}})
        db.execute("insert into AUDIT_SCHEDULE_TASK (TASK_ID, STEP_ID, TASK_NO, TASK_TITLE) values (:K, :M, 1, :T)",
                   {{"K", key}, {"M", methodID}, {"T", title}});
    const auto shown = [&] {
        QStringList titles;
        edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
            titles = GridDriver(editor, "dgPlan").rows({"TASK_TITLE"});
            ui.trigger(editor, "acCancel");
        });
        return titles;
    };
    method->LoadMethod();
    EXPECT_EQ(shown(), (QStringList{"Confirmations", "Cut-off"}));
    switchToEngagement();
    method->LoadMethod();
    EXPECT_EQ(shown(), (QStringList{"Confirmations", "Cut-off"}));
}

TEST_F(ProjectPlan, AnEngagementEditsItsOwnCopyAndTheMethodologyStaysAsItWas)
{
    TAuditProjectPlan& list = plan();
    list.Load();
    list.New({.Title = "Planning"});
    list.Save();
    switchToEngagement();
    edit(TReferenceList::ProjectPlan, [&](TReferenceListEditor& editor) {
        GridDriver grid(editor, "dgPlan");
        grid.select("TASK_TITLE", "Planning");
        grid.type("TASK_TITLE", "Planning and risk assessment");
        grid.append({{"TASK_TITLE", "Fieldwork"}});
        ui.trigger(editor, "acSave");
    });
    EXPECT_EQ(tasks("AS_AUDIT_SCHEDULE_TASK"), (QStringList{"1 Planning and risk assessment -", "2 Fieldwork -"}));
    EXPECT_EQ(db.rows("select TASK_TITLE from AUDIT_SCHEDULE_TASK"), QStringList{"Planning"});
}

} // namespace
} // namespace quenley::test
