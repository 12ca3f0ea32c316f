/*
 * Drives the workflow template windows of a running test application the way a user would, then
 * reads the tables to see what was really stored. Dialogs, questions and errors are announced on
 * the UI driver before the command that raises them, and a dialog's handler does its work while
 * that command is still running. The editor tests share a fixture with one template, whose editor
 * each of them opens from the list and leaves through Save or Cancel. Other tests go straight to
 * SQL, to show that the database keeps the same rules when no window stands in front of it. The
 * last ones check the settings page where the procedures for workflow events are catalogued.
 */
#include "core/errors/server_exceptions.h"
#include "core/modules/work_management.h"
#include "core/rights/acl.h"
#include "engagement/files/attachments_dm.h"
#include "platform/grid/view/grid_view.h"
#include "platform/system/files.h"
#include "platform/widgets/editors/memo_editor.h"
#include "platform/widgets/theme/theme.h"
#include "practice/crm/products/products_form.h"
#include "practice/work/resources/resources_form.h"
#include "practice/work/workflows/workflow_edit_form.h"
#include "practice/work/workflows/workflows_form.h"
#include "support/app/test_app.h"
#include "support/grid/grid_driver.h"
#include "ui/options/settings_form.h"

#include <QBuffer>
#include <QInputDialog>
#include <QTemporaryDir>

namespace quenley::test {
namespace {

// Turns a refused statement into its message, so that a caller can look for a key in it. An empty
// result means that the database accepted the statement, which the callers here count as a
// failure. Exceptions that are not an Error pass through.
QString Refusal(TestDatabase& db, const QString& sql)
{
    try {
        db.execute(sql);
    } catch (const Error& error) {
        return error.message();
    }
    return {};
}

// Focusing a group and loading its templates are two steps: the wait ends once the template
// query's GROUP_ID parameter equals the focused group's key. Without it, a template appended next
// could still start in the group focused before. The assertion leaves this helper only, not the
// test that called it.
void SelectGroup(TPMWorkflowsForm& list, const QString& name)
{
    GridDriver(list.dgMainGrid).select("GROUP_NAME", name);
    ASSERT_TRUE(
        UiDriver::waitUntil([&] { return list.fbqWorkflows.params()["GROUP_ID"] == list.ibdsMain["GROUP_ID"]; }));
}

// Gives each stored template as "name code < group", for example "New client NEW < -". The
// coalesce calls matter, since joining a null with || would make the whole line null. Sorting by
// the composed text puts the lines in order of name.
QStringList Templates(TestApp& app)
{
    return app.database().rows("select W.WORKFLOW_NAME || ' ' || coalesce(W.WORKFLOW_CODE, '-') || ' < ' || "
                               "coalesce(G.GROUP_NAME, '-') from PM_WORKFLOWS W "
                               "left join PM_WORKFLOW_GROUPS G on G.GROUP_ID = W.GROUP_ID order by 1");
}

/// On the server an employee who may write tasks keeps templates in groups: new ones start in the focused group,
/// copies keep code and group, and dragged ones change group; a group never goes below one of its own.
TEST(WorkflowList, KeepsTemplatesInGroupsCopiesAndMovesThem)
{
    TestApp app(TestServices::Server);
    app.addUser("ANNA", {{"PMTasks", aclWrite}});
    // The window is opened after this restart, so it works under ANNA's rights.
    app.restart("ANNA");
    auto& list = app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
    GridDriver groups(list.dgMainGrid);
    GridDriver templates(list.tvWorkflows);
    // With no group stored, the list still shows one row that stands for templates without a
    // group. It is row 0 in the checks further down.
    EXPECT_EQ(groups.rows({"GROUP_NAME"}), QStringList{"<no group>"});
    EXPECT_FALSE(UiDriver::isEnabled(list, "acEditWorkflow")) << "no template to edit";
    EXPECT_FALSE(list.tvWorkflows.options().autoEdit) << "editing starts only when asked";

    groups.append({{"GROUP_NAME", "Clients"}});
    groups.append({{"GROUP_NAME", "Onboarding"}});
    // Appending left the focus on a new group; the two templates that follow are meant to start
    // without one, which shows as "< -".
    SelectGroup(list, "<no group>");
    templates.append({{"WORKFLOW_CODE", "NEW"}, {"WORKFLOW_NAME", "New client"}});
    templates.append({{"WORKFLOW_NAME", QString(60, 'L')}});
    EXPECT_EQ(Templates(app), QStringList({QString(60, 'L') + " - < -", "New client NEW < -"}));
    // Appending a second group while the first was focused did not nest it, and the row for no
    // group is not a stored record; otherwise this would not be 2.
    EXPECT_EQ(app.database().scalar("select count(*) from PM_WORKFLOW_GROUPS where PARENT_ID is null"), 2);

    // The proposal keeps within the name's size, and cancelling it copies nothing.
    templates.select("WORKFLOW_NAME", QString(60, 'L'));
    // "Copy of " takes 8 characters, so 51 of the 60 are kept and the proposal comes to 59.
    app.ui.expectDialog<QInputDialog>([](QInputDialog& input) {
        EXPECT_EQ(input.textValue(), "Copy of " + QString(51, 'L'));
        input.reject();
    });
    app.ui.trigger(list, "acCopyWorkflow");
    templates.select("WORKFLOW_NAME", "New client");
    app.ui.expectDialog<QInputDialog>([](QInputDialog& input) {
        EXPECT_EQ(input.textValue(), "Copy of New client");
        input.setTextValue("Annual review");
        input.accept();
    });
    app.ui.trigger(list, "acCopyWorkflow");
    EXPECT_EQ(list.fbqWorkflows["WORKFLOW_NAME"], "Annual review") << "the copy is focused";
    EXPECT_EQ(templates.rows({"WORKFLOW_NAME"}).size(), 3);

    app.ui.expectMessage("Move selected records to new group?", "Yes");
    // The drop raises the question announced just before it. The dragged copy carries the code NEW
    // of its source, as the comparison below shows.
    templates.dragRow(templates.rowOf("WORKFLOW_NAME", "Annual review"), groups, groups.rowOf("GROUP_NAME", "Clients"));
    EXPECT_EQ(Templates(app),
              QStringList({"Annual review NEW < Clients", QString(60, 'L') + " - < -", "New client NEW < -"}));
    // The list still shows the templates without a group, so the moved copy has left it: two of
    // three remain.
    EXPECT_EQ(templates.rows({"WORKFLOW_NAME"}).size(), 2);
    app.ui.screenshot(app.mainWindow(), "workflows");

    app.ui.expectMessage("Move selected group?", "Yes");
    groups.dragRow(groups.rowOf("GROUP_NAME", "Onboarding"), groups, groups.rowOf("GROUP_NAME", "Clients"));
    // Both rows are read after the drag, so that PARENT_ID already holds the new parent when the
    // checks below compare it.
    const Row clients = list.ibdsMain.find("GROUP_NAME", "Clients");
    const Row onboarding = list.ibdsMain.find("GROUP_NAME", "Onboarding");
    EXPECT_EQ(onboarding["PARENT_ID"], clients["GROUP_ID"]);
    // The first argument is the group to move and the second its new parent. Clients now stands
    // above Onboarding, so this move would close a ring.
    EXPECT_FALSE(list.CanMoveGroup(clients, onboarding)) << "below one of its own";
    EXPECT_FALSE(list.CanMoveGroup(clients, clients));
    EXPECT_FALSE(list.CanMoveGroup(onboarding, clients)) << "already there";
    EXPECT_FALSE(list.CanMoveGroup(list.ibdsMain.rowAt(0), clients)) << "the row for no group stays";
    // Row 0 is refused as the group to move but accepted as the target, where it means having no
    // parent.
    EXPECT_TRUE(list.CanMoveGroup(onboarding, list.ibdsMain.rowAt(0))) << "to the top";
    // The server refuses the ring as well, whoever asks.
    EXPECT_FALSE(Refusal(app.database(), QString("update PM_WORKFLOW_GROUPS set PARENT_ID = %1 where GROUP_ID = %2")
                                             .arg(onboarding["GROUP_ID"].toInt64())
                                             .arg(clients["GROUP_ID"].toInt64()))
                     .isEmpty());

    // A deleted group's templates and sub-groups move to the top.
    app.database().execute("delete from PM_WORKFLOW_GROUPS where GROUP_NAME = 'Clients'");
    // "Annual review" comes first in the sorted lines; its "-" shows that the template outlived
    // its group.
    EXPECT_EQ(Templates(app).front(), "Annual review NEW < -");
    EXPECT_TRUE(
        app.database().scalar("select PARENT_ID from PM_WORKFLOW_GROUPS where GROUP_NAME = 'Onboarding'").isNull());
    AuditApp->PMWorkflows().MoveWorkflowsToGroup({}, {}); // nothing to move, nothing asked
}

/// What the register's Export writes, in XML.
template <class Form>
QString Exported(TestApp& app, const QString& command, const QTemporaryDir& folder)
{
    Form& window = app.open<Form>(command);
    // Named after the command, so that exports into the same folder do not overwrite one another.
    const QString path = folder.filePath(command + ".xml");
    app.ui.expectFile(path, "XML");
    app.ui.trigger(window, "acExport");
    return QString::fromUtf8(readFile(path));
}

/// A register kept in groups gives out its records, not the tree of their groups.
TEST(GroupedRegisters, ExportTheirRecordsNotTheirGroups)
{
    TestApp app;
    // One record for each register and no groups at all: the row for no group is shown even then,
    // and it is the one that must not turn up in the files.
    app.database().execute("insert into PM_WORKFLOWS (WORKFLOW_NAME) values ('New client take-on')");
    app.database().execute("insert into PM_RESOURCES (RESOURCE_NAME) values ('Meeting room')");
    app.database().execute("insert into CRM_PRODUCTS (PRODUCT_NAME, PRODUCT_TYPE) values ('Statutory audit', 1)");
    const QTemporaryDir folder;
    const std::pair<QString, QString> exports[] = {
        {"New client take-on", Exported<TPMWorkflowsForm>(app, "acPMWorkflowsEdit", folder)},
        {"Meeting room", Exported<TPMResourcesForm>(app, "acNomPMResources", folder)},
        {"Statutory audit", Exported<TCRMProductsForm>(app, "acNomCRMProducts", folder)}};
    for (const auto& [record, file] : exports) {
        SCOPED_TRACE(qPrintable(record));
        EXPECT_TRUE(file.contains(record)) << qPrintable(file.left(400));
        // The text is searched without its angle brackets, because XML writes them as entities and
        // "<no group>" would never be found as it stands.
        EXPECT_FALSE(file.contains("no group")) << "the groups are given out";
    }
}

/// The description of the focused template stands under the list, as wide as it and starting where it starts.
TEST(WorkflowList, TheDescriptionLinesUpWithTheListAboveIt)
{
    TestApp app;
    app.database().execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME, WORKFLOW_DESCRIPTION) "
                           "values (1, 'New client', 'Identity and independence first.')");
    // The only template is focused when the list opens, so its description can be read without
    // selecting anything.
    auto& list = app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
    auto* description = list.findChild<MemoEditor*>();
    ASSERT_TRUE(description);
    EXPECT_EQ(description->toPlainText(), "Identity and independence first.");
    // Both rectangles are mapped into the list window's coordinates. A widget's own geometry is
    // relative to its parent, and the two need not have the same one.
    const auto place = [&](QWidget& widget) { return QRect(widget.mapTo(&list, QPoint()), widget.size()); };
    const QRect grid = place(list.tvWorkflows);
    const QRect below = place(*description);
    // QRect::bottom() is the last row inside the rectangle: a grid at top 0 with height 100 ends
    // at 99, so a description directly below it at 100 passes.
    EXPECT_GT(below.top(), grid.bottom());
    EXPECT_EQ(below.left(), grid.left());
    EXPECT_EQ(below.right(), grid.right());
}

// One template, one tag and one product, stored before the list is opened so that its first load
// finds them. The keys are fixed because the tests name them in SQL and in their results.
struct EditorFixture
{
    EditorFixture()
    {
        app.database().execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (1, 'New client')");
        app.database().execute("insert into NOM_TAGS (TAG_ID, TAG_NAME) values (1, 'Key')");
        app.database().execute(
            "insert into CRM_PRODUCTS (PRODUCT_ID, PRODUCT_NAME, PRODUCT_TYPE) values (21, 'Audit', 1)");
        list = &app.open<TPMWorkflowsForm>("acPMWorkflowsEdit");
        GridDriver(list->tvWorkflows).select("WORKFLOW_NAME", "New client");
    }

    // Runs the work inside the editor of the focused template. The dialog is only announced first;
    // the work runs during the trigger, so it may capture local variables by reference, and it has
    // to leave the editor itself through Save or Cancel. The list keeps its selection, so repeated
    // calls open the same template.
    void Edit(const std::function<void(TPMWorkflowsEditForm&)>& work)
    {
        app.ui.expectDialog<TPMWorkflowsEditForm>(work);
        app.ui.trigger(*list, "acEditWorkflow");
    }

    // Reads the tasks from the database, not from the editor, so it shows what a Save stored. A
    // line looks like "8 Collect documents < Onboard client", with "-" for a task at the top.
    // Tasks that share a number come in no fixed order.
    QStringList Tasks()
    {
        return app.database().rows("select T.TASK_NO || ' ' || T.TASK_TITLE || ' < ' || coalesce(P.TASK_TITLE, '-') "
                                   "from PM_WORKFLOW_TASKS T left join PM_WORKFLOW_TASKS P "
                                   "on P.TASK_ID = T.PARENT_TASK_ID order by T.TASK_NO");
    }

    TestApp app;
    // A pointer, since the window can be opened only once the constructor has inserted its rows.
    TPMWorkflowsForm* list = nullptr;
};

/// A three-task template is built in the editor: one root only, numbers that follow the highest, tasks moved by
/// dragging but never below their own, and every pending list stored by Save, custom actions included.
TEST(WorkflowEditor, BuildsATaskTreeAndSavesEveryListWithIt)
{
    EditorFixture fixture;
    TestApp& app = fixture.app;
    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        TPMWorkflowsEditDM& dm = editor.DM;
        GridDriver tasks(editor.tlTasks);
        tasks.append({{"TASK_TITLE", "Onboard client"}});
        EXPECT_EQ(dm.fbqTasks["TASK_NO"], 1);
        EXPECT_EQ(dm.fbqTasks["TASK_STATUS"], 1) << "a new task starts open";
        // A gap is made on purpose: the next number must be 8, one above 7, where counting the
        // tasks would give 2.
        dm.fbqTasks.update(dm.fbqTasks.currentId(), {{"TASK_NO", 7}});
        tasks.append({{"TASK_TITLE", "Collect documents"}});
        EXPECT_EQ(dm.fbqTasks["TASK_NO"], 8) << "one above the highest, renumbered by hand";
        // Two tasks now stand at the top, so Save is refused and the editor stays open. The rest
        // of the work goes on in the same dialog.
        app.ui.expectError("Only one root node is allowed.");
        app.ui.click(editor, "Save");

        app.ui.expectMessage("Move selected task?", "Yes");
        tasks.dragRow(tasks.rowOf("TASK_TITLE", "Collect documents"), tasks,
                      tasks.rowOf("TASK_TITLE", "Onboard client"));
        tasks.select("TASK_TITLE", "Collect documents");
        tasks.append({{"TASK_TITLE", "Check identity"}});
        // Called directly, without a drag, and no question is announced for it. The tasks now form
        // a chain, 7 above 8 above 9.
        dm.MoveTask(dm.fbqTasks.current(), dm.fbqTasks.find("TASK_TITLE", "Collect documents"));
        const Row root = dm.fbqTasks.find("TASK_TITLE", "Onboard client");
        const Row middle = dm.fbqTasks.find("TASK_TITLE", "Collect documents");
        const Row leaf = dm.fbqTasks.find("TASK_TITLE", "Check identity");
        // The first argument is the task to move, the second the task it would hang below.
        EXPECT_FALSE(dm.CanMoveTask(middle, leaf)) << "below one of its own";
        EXPECT_FALSE(dm.CanMoveTask(root, leaf)) << "the first top-level task stays";
        EXPECT_FALSE(dm.CanMoveTask(leaf, middle)) << "already there";
        EXPECT_FALSE(dm.CanMoveTask(middle, middle));
        EXPECT_TRUE(dm.CanMoveTask(leaf, root));

        // The options, statuses, tags, actions and products that follow belong to the focused
        // task, so the selection has to come first. The queries after Save look for them on task
        // 9.
        tasks.select("TASK_TITLE", "Check identity");
        // Ticked here while ACTIVITIES_END_WITH_FINAL is left alone, which is why the two columns
        // read "10" after Save.
        app.ui.check(editor, "ACTIVITIES_START_TASK_WITH_ACT");
        app.ui.check(editor, "USE_CUSTOM_STATUSES");
        app.ui.expectMessage("Add default status names?", "Yes");
        app.ui.trigger(editor, "acAddDefaultStatuses");
        // The fixture stores a single tag, so row 0 is that one.
        GridDriver(editor, "grTags").clickCheckBox(0, "TAG_SELECTED");
        // Left in editing, as the user leaves a row he has typed.
        dm.fbqTaskActions.append();
        // Neither this action nor the workflow's own one below is posted here. Save has to take up
        // rows still being edited, or the two codes would be missing from the query after it.
        dm.fbqTaskActions.setValues({{"ACTION_CODE", "ViewAttachments"}, {"ACTION_LABEL", "Files"}});
        dm.fbqWorkflowActions.append();
        dm.fbqWorkflowActions.setValues({{"ACTION_CODE", "Report"}, {"ACTION_LABEL", "Report"}});
        dm.fbqWorkflow.set("WORKFLOW_CODE", "NEW");
        // The same product is chosen in both passes, and the dialog is announced anew for each.
        // The second choice must add nothing: one row with product 21 is expected after Save.
        for (int twice = 0; twice < 2; ++twice) {
            app.ui.expectDialog<TCRMProductsSelectForm>([&](TCRMProductsSelectForm& products) {
                GridDriver(products.grProducts).clickIndicator(0);
                app.ui.trigger(products, "acSelect");
            });
            app.ui.trigger(editor, "acSelectProducts");
        }
        app.ui.screenshot(editor, "workflow_editor");
        // The tree shows its titles whole and its numbers beside them, without scrolling sideways.
        const GridGeometry& tree = editor.tlTasks.view().places();
        EXPECT_EQ(tree.maximumScrollX(), 0);
        // Asserted, not just expected, because the next line reads the first slot.
        ASSERT_EQ(tree.columnSlots().size(), 2U);
        EXPECT_GE(tree.columnSlots()[0].width, tree.fittingWidth(0));
        // The palette belongs to the one theme of the whole process, so it is set back below;
        // otherwise later windows and screenshots would be dark too.
        Theme::instance().setPaletteName("Dark");
        app.ui.screenshot(editor, "workflow_editor_dark");
        Theme::instance().setPaletteName("Default");
        app.ui.click(editor, "Save");
    });
    EXPECT_EQ(fixture.Tasks(), QStringList({"7 Onboard client < -", "8 Collect documents < Onboard client",
                                            "9 Check identity < Collect documents"}));
    EXPECT_EQ(app.database().rows("select ACTIVITIES_START_TASK_WITH_ACT || ACTIVITIES_END_WITH_FINAL "
                                  "from PM_WORKFLOW_TASKS where TASK_NO = 9"),
              QStringList{"10"});
    EXPECT_EQ(app.database().rows("select PLANNED_STATUS || '/' || CANCELLED_ACTION from PM_WORKFLOW_TASK_STATUSES"),
              QStringList{"Planned/Cancel"});
    // Reads the actions of both levels at once, first the task's and then the workflow's.
    EXPECT_EQ(app.database().rows("select ACTION_CODE from PM_WORKFLOW_TASK_CUSTOM_ACTIONS "
                                  "union all select ACTION_CODE from PM_WORKFLOW_CUSTOM_ACTIONS"),
              QStringList({"ViewAttachments", "Report"}));
    EXPECT_EQ(app.database().scalar("select count(*) from PM_WORKFLOW_TASKS_TAG"), 1);
    EXPECT_EQ(app.database().rows("select PRODUCT_ID from PM_WORKFLOW_TASK_PRODUCTS"), QStringList{"21"})
        << "chosen twice, listed once";
    // The test does not refresh the list, so the code can only be here if the list read the row
    // again after the editor closed.
    EXPECT_EQ(fixture.list->fbqWorkflows["WORKFLOW_CODE"], "NEW") << "the list reads the saved row again";

    // Unticking the custom statuses removes them; cancelling keeps nothing of what was added.
    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        // The editor is a new one, so the task has to be focused again before its option is
        // changed.
        GridDriver(editor.tlTasks).select("TASK_TITLE", "Check identity");
        app.ui.check(editor, "USE_CUSTOM_STATUSES", false);
        app.ui.click(editor, "Save");
    });
    EXPECT_EQ(app.database().scalar("select count(*) from PM_WORKFLOW_TASK_STATUSES"), 0);
    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        // A task and an event are both pending when Cancel is pressed; the counts below show that
        // neither reached the database.
        GridDriver(editor.tlTasks).append({{"TASK_TITLE", "Archive"}});
        editor.DM.fbqTaskEvents.append({{"EVENT_TYPE", 3}, {"PROCEDURE_NAME", "CP_S_COMPLETE_CHILDREN_TASKS"}});
        app.ui.click(editor, "Cancel");
    });
    EXPECT_EQ(fixture.Tasks().size(), 3);
    EXPECT_EQ(app.database().scalar("select count(*) from PM_WORKFLOW_TASK_EVENTS"), 0);
}

// The database deletes the tasks below a deleted task with it; the editor shows them gone at once, so that it never
// shows a task that its save removes, and Cancel brings the whole branch back.
TEST(WorkflowEditor, ADeletedTaskTakesTheTasksBelowItAlongInTheEditorAsInTheDatabase)
{
    EditorFixture fixture;
    TestApp& app = fixture.app;
    // Inserts a task of template 1 and returns its new key, ready to be the parent of the next. An
    // empty Value is stored as null and makes the task a root.
    const auto task = [&](int no, const char* title, const Value& parent) {
        return app.database()
            .scalar("insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE, PARENT_TASK_ID) "
                    "values (1, :N, :T, :P) returning TASK_ID",
                    {{"N", no}, {"T", title}, {"P", parent}})
            .toInt64();
    };
    const qint64 root = task(1, "Onboard client", Value());
    // The inner call runs first, so "Collect documents" is stored before "Check identity" names it
    // as its parent.
    task(3, "Check identity", task(2, "Collect documents", root));
    task(4, "Sign contract", root);
    const QStringList stored = fixture.Tasks();
    // The same deletion with either button. Cancel has to be tried first, since Save removes the
    // branch that both passes need.
    const auto deleteDocuments = [&](const char* button) {
        fixture.Edit([&](TPMWorkflowsEditForm& editor) {
            GridDriver tasks(editor.tlTasks);
            tasks.select("TASK_TITLE", "Collect documents");
            app.ui.expectMessage("Delete record?", "Yes");
            app.ui.trigger(*tasks, "acGridDelete");
            // One row was deleted, yet "Check identity" is gone as well. The two leading spaces
            // show the level of a task in the tree.
            EXPECT_EQ(tasks.rows({"TASK_TITLE"}), QStringList({"Onboard client", "  Sign contract"}));
            app.ui.click(editor, button);
        });
        app.ui.verify();
    };
    deleteDocuments("Cancel");
    EXPECT_EQ(fixture.Tasks(), stored);
    deleteDocuments("Save");
    // The tasks that stay keep their numbers: 4 does not move up to 2.
    EXPECT_EQ(fixture.Tasks(), QStringList({"1 Onboard client < -", "4 Sign contract < Onboard client"}));
}

/// A template task's files are attached in its editor as any attached files are, and stored with the template only
/// by Save; every task made from it starts with them, readable as they were attached.
TEST(WorkflowEditor, TheFilesOfATaskGoWithTheTasksMadeFromItAndCancelKeepsNone)
{
    EditorFixture fixture;
    TestApp& app = fixture.app;
    TestDatabase& db = app.database();
    const QTemporaryDir folder;
    const QString path = folder.filePath("checklist.txt");
    const QByteArray content = "Bring the statutes and the last annual accounts.\n";
    replaceFile(path, content);
    // Streams the file of the current row into memory, so the attachments must stand on a row. It
    // takes any module of this type and so serves both the editor's pending files and those of a
    // finished task.
    const auto read = [](TAuditDataAttachmentsTemplateDM& files) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        files.SaveAttachmentToStream(files.qryAttachments["FILE_ID"].toInt64(), buffer);
        return data;
    };

    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        GridDriver(editor.tlTasks).append({{"TASK_TITLE", "Onboard client"}});
        editor.fraFiles.Attach({path});
        app.ui.click(editor, "Cancel");
    });
    EXPECT_EQ(db.scalar("select count(*) from PM_WORKFLOW_TASK_FILES"), 0) << "cancelled with the task";

    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        GridDriver tasks(editor.tlTasks);
        TPMWorkflowsEditDM& dm = editor.DM;
        tasks.append({{"TASK_TITLE", "Onboard client"}});
        // The key is there before anything is saved, so other pending rows can already refer to
        // it.
        const Value root = dm.fbqTasks["TASK_ID"];
        tasks.append({{"TASK_TITLE", "Collect documents"}});
        // Moved below the first task, because Save accepts one root only.
        dm.MoveTask(dm.fbqTasks.current(), dm.fbqTasks.find("TASK_TITLE", "Onboard client"));
        // Left unposted on purpose, with its parent set by hand, so that attaching a file meets a
        // task still being typed.
        dm.fbqTasks.append();
        dm.fbqTasks.setValues({{"TASK_TITLE", "Check identity"}, {"PARENT_TASK_ID", root}});
        editor.fraFiles.Attach({path}); // the task being typed is stored first, to be the files' folder
        GridDriver files(editor.fraFiles.dgAttachments);
        EXPECT_EQ(files.rows({"FILE_NAME"}), QStringList{"checklist.txt"});
        EXPECT_EQ(read(dm.Attachments), content) << "read back before it is saved";
        // The action's state is brought up to date first, so that its visibility is not one left
        // from before the file was attached.
        editor.fraFiles.acPinned.update();
        EXPECT_FALSE(editor.fraFiles.acPinned.isVisible()) << "a template's files are not pinned";
        tasks.select("TASK_TITLE", "Collect documents");
        EXPECT_TRUE(files.rows({"FILE_NAME"}).isEmpty()) << "the list follows the focused task";
        app.ui.screenshot(editor, "workflow_editor_files");
        app.ui.click(editor, "Save");
    });
    // The join goes by the stored task key, so this one line also proves that the file hangs on
    // the third task and on no other.
    EXPECT_EQ(db.rows("select T.TASK_TITLE || ' ' || F.FILE_NAME from PM_WORKFLOW_TASK_FILES F "
                      "join PM_WORKFLOW_TASKS T on T.TASK_ID = F.TASK_ID"),
              QStringList{"Check identity checklist.txt"});

    db.execute("insert into CRM_CONTRACTORS (CONTRACTOR_ID, CONTRACTOR_NAME) values (11, 'Alpha')");
    // Selecting from the procedure runs it: it makes tasks from template 1 for contractor 11.
    db.scalar("select TASK_ID from WF_CREATE_FROM_CONTRACTOR(1, 11, null, null)");
    // A module of its own, outside any editor, so the file is read through the folder of the made
    // task and not through the template.
    TAuditDataAttachmentsTemplateDM made;
    made.SetFolderID(db.scalar("select FOLDER_ID from PM_TASKS where TASK_TITLE = 'Check identity'"));
    // The lines below read the current row, so the test stops here if there is none.
    ASSERT_EQ(made.qryAttachments.rowCount(), 1);
    EXPECT_EQ(made.qryAttachments["FILE_NAME"], "checklist.txt");
    EXPECT_EQ(read(made), content) << "the made task's file opens as it was attached";
}

/// The database refuses a template whose tasks would wait on each other in a circle, a task under another template's
/// task, and an event procedure that is not a stored procedure, with messages of their own; it changes nothing.
// Two tasks of a template that two people numbered alike, the later key stored first: the editor shows them by number
// and then key, as a run makes its tasks, and a task's files go on to the one the editor shows after it.
TEST(WorkflowEditor, TasksThatShareANumberStandByKeyAndPassTheirFilesOnInThatOrder)
{
    EditorFixture fixture;
    TestDatabase& db = fixture.app.database();
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_NO, TASK_TITLE) "
               "values (10, 1, 1, 'Onboard client')");
    // Key 12 is stored before 11, both with number 2. The expected order 11, 12, 13 can come from
    // number and key alone: storing order would put Identity first, and alphabetical order
    // Archive.
    for (const auto& [id, number, title] :
         {std::tuple{12, 2, "Identity"}, std::tuple{11, 2, "Contract"}, std::tuple{13, 3, "Archive"}})
        db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, PARENT_TASK_ID, TASK_NO, TASK_TITLE) "
                   "values (:ID, 1, 10, :N, :T)",
                   {{"ID", id}, {"N", number}, {"T", title}});
    QStringList shown;
    fixture.Edit([&](TPMWorkflowsEditForm& editor) {
        // Copied out of the handler, as the editor is closed before the comparison.
        shown = GridDriver(editor.tlTasks).rows({"TASK_TITLE"});
        fixture.app.ui.click(editor, "Cancel");
    });
    EXPECT_EQ(shown, QStringList({"Onboard client", "  Contract", "  Identity", "  Archive"}));

    db.scalar("select ROOT_TASK_ID from WF_GENERATE(1, null, null, null, null, null, null)");
    // Finds a made task by its title, which is enough because each title occurs once.
    const auto task = [&](const char* title) {
        return db.scalar("select TASK_ID from PM_TASKS where TASK_TITLE = :T", {{"T", title}});
    };
    // Each task gets a folder of its own, so a file that appears under a second task must have
    // been copied there.
    for (const char* title : {"Contract", "Identity", "Archive"}) {
        const Value folder =
            db.scalar("insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Task') returning FOLDER_ID");
        db.execute("update PM_TASKS set FOLDER_ID = :F where TASK_ID = :T", {{"F", folder}, {"T", task(title)}});
    }
    db.execute("insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DATA) "
               "select FOLDER_ID, 'engagement-letter.pdf', 'x' from PM_TASKS where TASK_ID = :T",
               {{"T", task("Contract")}});
    // Contract is number 2 with key 11 in the template, so the task after it is Identity, number 2
    // with key 12, and not Archive with number 3. The original file stays where it was, which
    // makes two lines.
    db.execute("execute procedure CP_S_COPY_FILES_TO_NEXT_TASK(:T)", {{"T", task("Contract")}});
    EXPECT_EQ(db.rows("select T.TASK_TITLE, F.FILE_NAME from AD_ATTACHMENT_FILES F "
                      "join PM_TASKS T on T.FOLDER_ID = F.FOLDER_ID order by 1"),
              QStringList({"Contract|engagement-letter.pdf", "Identity|engagement-letter.pdf"}));
}

TEST(WorkflowTemplates, RefuseCirclesForeignParentsAndUnknownProcedures)
{
    TestApp app;
    TestDatabase& db = app.database();
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (101, 'One')");
    db.execute("insert into PM_WORKFLOWS (WORKFLOW_ID, WORKFLOW_NAME) values (102, 'Two')");
    // Template 101 becomes a chain, 101 above 102 above 103, and template 102 holds the single
    // task 104 to serve as a foreign parent.
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_TITLE) values (101, 101, 'Root')");
    db.execute(
        "insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_TITLE, PARENT_TASK_ID) values (102, 101, 'A', 101)");
    db.execute(
        "insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_TITLE, PARENT_TASK_ID) values (103, 101, 'B', 102)");
    db.execute("insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_TITLE) values (104, 102, 'Other')");
    // Each statement must fail with a message that contains its key. Hanging 101 below 103 closes
    // the chain into a ring, and 102 below itself is the shortest ring. A new task that names
    // itself as parent is refused with the other key, the one that also meets a parent from
    // another template.
    const struct
    {
        const char* statement;
        const char* key;
    } refused[] = {
        {"update PM_WORKFLOW_TASKS set PARENT_TASK_ID = 103 where TASK_ID = 101", "WorkflowTaskRing"},
        {"update PM_WORKFLOW_TASKS set PARENT_TASK_ID = 102 where TASK_ID = 102", "WorkflowTaskRing"},
        {"insert into PM_WORKFLOW_TASKS (TASK_ID, WORKFLOW_ID, TASK_TITLE, PARENT_TASK_ID) values (105, 101, 'Self', 105)",
         "WorkflowTaskElsewhere"},
        {"update PM_WORKFLOW_TASKS set PARENT_TASK_ID = 104 where TASK_ID = 103", "WorkflowTaskElsewhere"},
        {"insert into VIEW_CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TYPE) values ('NO_SUCH_PROCEDURE', 'Tasks')",
         "WorkflowProcedureMissing"},
        {"insert into VIEW_CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TYPE) "
         "values ('COPY_PM_WORKFLOW\"(1); --', 'Tasks')",
         "WorkflowProcedureMissing"},
        {"insert into VIEW_CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TYPE) values ('DELETE_AUDIT', 'Tasks')",
         "WorkflowProcedureNotAction"},
        {"update VIEW_CP_PROCEDURES set PROCEDURE_NAME = 'UNCOMPLETE_AUDIT' "
         "where PROCEDURE_NAME = 'CP_S_COMPLETE_CHILDREN_TASKS'",
         "WorkflowProcedureNotAction"},
    };
    for (const auto& [statement, key] : refused)
        EXPECT_TRUE(Refusal(db, statement).contains(key)) << statement;
    // The tree is as it was inserted, with 0 for no parent, and the refused task 105 is absent.
    EXPECT_EQ(db.rows("select TASK_ID || ':' || coalesce(PARENT_TASK_ID, 0) from PM_WORKFLOW_TASKS order by 1"),
              QStringList({"101:0", "102:101", "103:102", "104:0"}));
    EXPECT_EQ(db.scalar("select count(*) from CP_PROCEDURES where PROCEDURE_NAME not starting with 'CP_S_'"), 0);

    // Copied with its tree; the copy's tasks hang below the copies of their parents.
    const Value copy = db.scalar("select WORKFLOW_ID from COPY_PM_WORKFLOW(101, null)");
    // "is distinct from" counts null as a value, so the root, having no parent row, reads
    // "elsewhere" although nothing is wrong with it. The trim removes the blanks that may pad
    // "here" to the length of the longer word.
    EXPECT_EQ(db.rows("select T.TASK_TITLE || ' < ' || coalesce(P.TASK_TITLE, '-') || ' ' || "
                      "trim(iif(P.WORKFLOW_ID is distinct from T.WORKFLOW_ID, 'elsewhere', 'here')) "
                      "from PM_WORKFLOW_TASKS T left join PM_WORKFLOW_TASKS P on P.TASK_ID = T.PARENT_TASK_ID "
                      "where T.WORKFLOW_ID = :W order by T.TASK_ID",
                      {{"W", copy}}),
              QStringList({"Root < - elsewhere", "A < Root here", "B < A here"}));
    EXPECT_EQ(db.scalar("select WORKFLOW_NAME from PM_WORKFLOWS where WORKFLOW_ID = :W", {{"W", copy}}), "Copy of One");
}

/// Opens the settings on the workflows' General page and hands it and its catalogue of procedures over; closes them.
void onTheWorkflowsPage(TestApp& app, const std::function<void(TVelFormProperties&, GridDriver&)>& check)
{
    app.ui.expectDialog<TVelFormProperties>([&](TVelFormProperties& form) {
        form.SelectPage(QStringLiteral("Workflows"), QStringLiteral("General"));
        // Lets the events of the page change run before the grid is looked up and used.
        UiDriver::settle();
        GridDriver procedures(form, "grProcedures");
        check(form, procedures);
        app.ui.trigger(form, "acClose");
    });
    app.trigger("acServiceOptions");
}

/// The settings page of the procedures that events may run takes only the name of a stored procedure as it stands,
/// and one that the database's owner lets events run, and refuses any other with a message of its own: an event runs
/// its procedure under the rights of whoever changes the task. A name that quotes its way out of an identifier is no
/// procedure either.
TEST(WorkflowSettings, TheCatalogueTakesOnlyProceduresThatEventsMayRun)
{
    TestApp app;
    app.database().execute("create procedure FIRM_NOTICE (TASK_ID bigint) as begin end");
    // This entry is what lets events run the procedure. COPY_PM_WORKFLOW exists too but has no
    // such entry from this test, and it is refused below as no action.
    app.database().execute("insert into CP_EVENT_PROCEDURES (PROCEDURE_NAME) values ('FIRM_NOTICE')");
    onTheWorkflowsPage(app, [&](TVelFormProperties& form, GridDriver& procedures) {
        for (const auto& [name, refusal] : {std::pair{"NO_SUCH_PROCEDURE", "WorkflowProcedureMissing"},
                                            {"COPY_PM_WORKFLOW\"(1, null); --", "WorkflowProcedureMissing"},
                                            {"COPY_PM_WORKFLOW", "WorkflowProcedureNotAction"}}) {
            app.ui.expectError(refusal);
            procedures.append({{"PROCEDURE_NAME", name}, {"PROCEDURE_TYPE", "Tasks"}});
            // The refused row is still being inserted; it is dropped so that the next name starts
            // on a row of its own.
            procedures->dataSet()->cancel();
        }
        procedures.append(
            {{"PROCEDURE_NAME", "FIRM_NOTICE"}, {"PROCEDURE_TITLE", "Notice"}, {"PROCEDURE_TYPE", "Tasks"}});
        // No procedure is named here: the parameter goes to the one just appended, as the join
        // below confirms.
        GridDriver(form, "grParameters").append({{"PARAMETER_INDEX", "1"}, {"PARAMETER_NAME", "TASK_ID"}});
        app.ui.screenshot(form, "workflow_procedures");
    });
    // The form was checked against the keys; these two lines check that each key also has words
    // for the user. Only the beginning is compared.
    EXPECT_TRUE(FIBExceptionsList().GetException("WorkflowProcedureMissing").startsWith("There is no procedure"));
    EXPECT_TRUE(FIBExceptionsList().GetException("WorkflowProcedureNotAction").startsWith("A workflow event cannot"));
    // System procedures are left out, so one line remains, and none of the refused names is in it.
    EXPECT_EQ(app.database().rows("select P.PROCEDURE_NAME || ' ' || R.PARAMETER_NAME from CP_PROCEDURES P "
                                  "join CP_PROCEDURE_PARAMETERS R on R.PROCEDURE_NAME = P.PROCEDURE_NAME "
                                  "where P.PROCEDURE_IS_SYSTEM = 0"),
              QStringList{"FIRM_NOTICE TASK_ID"});
}

/// The catalogue's names are stored procedures' identifiers and its titles their captions: on the settings page, at the
/// size it opens at, each reads whole.
TEST(WorkflowSettings, TheCataloguedProceduresReadWhole)
{
    TestApp app;
    onTheWorkflowsPage(app, [&](TVelFormProperties&, GridDriver& procedures) {
        // Counted so that the test cannot pass on an empty catalogue, where the loop would check
        // nothing.
        int records = 0;
        for (int row = 0; row < procedures->model().rowCount(); ++row) {
            // The model may also hold rows that are not records, and those have no name or title
            // to measure.
            if (!procedures->model().rows()[row].isRecord())
                continue;
            ++records;
            for (const char* column : {"PROCEDURE_NAME", "PROCEDURE_TITLE"})
                EXPECT_TRUE(procedures.showsWhole(row, column))
                    << qPrintable(procedures.cell(row, column)) << " in " << procedures->width() << " px";
        }
        EXPECT_GE(records, 10) << "the system's own procedures";
        EXPECT_EQ(procedures->view().places().maximumScrollX(), 0) << "the catalogue scrolls sideways";
    });
}

} // namespace
} // namespace quenley::test
