/*
 * Lays out the workflow editor and passes the user's commands to its data module. The layout is
 * put together from one function per larger page, each binding its inputs and grids to datasets of
 * DM, so most editing goes straight from control to dataset without code here. The remaining
 * methods handle what needs a question or a dialog first: moving a task by dragging, filling in
 * default status names and picking products. They confirm or collect the input and leave the rules
 * and the writing to DM.
 */
#include "practice/work/workflows/workflow_edit_form.h"

#include "core/modules/products.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"

namespace quenley {
namespace {

// Column prefix and caption of each status. The prefixes must match the column names that the data
// module builds. QT_TRANSLATE_NOOP only marks the text for translation, under this class as
// context; StatusesPage translates it with tr() when the page is built, so the language in use
// then applies.
const char* const kStatusCaptions[][2] = {{"PLANNED", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Planned")},
                                          {"OPEN", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Open")},
                                          {"INPROGRESS", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "In progress")},
                                          {"COMPLETED", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Completed")},
                                          {"WAITING", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Waiting")},
                                          {"DEFERRED", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Deferred")},
                                          {"CANCELLED", QT_TRANSLATE_NOOP("TPMWorkflowsEditForm", "Cancelled")}};

} // namespace

// The frame for the files works on DM.Attachments, so DM has to be constructed before fraFiles.
// Both actions need a task to work on and are disabled while the tree is empty. The product action
// is also hidden without the ICRMProducts module, because SelectProducts fetches that module from
// the application.
TPMWorkflowsEditForm::TPMWorkflowsEditForm(qint64 workflowID)
    : TTemplatePDBSDIForm(
          {.Caption = tr("Edit workflow"), .Icon = "workflow", .HelpContext = 400361, .Size = {170, 42}}),
      DM(workflowID),
      acAddDefaultStatuses(
          this, "acAddDefaultStatuses", tr("Add default statuses"), "add",
          {.run = [this] { AddDefaultStatuses(); }, .enabled = [this] { return !DM.fbqTasks.isEmpty(); }}),
      acSelectProducts(this, "acSelectProducts", tr("Select products"), "product",
                       {.run = [this] { SelectProducts(); },
                        .enabled = [this] { return !DM.fbqTasks.isEmpty(); },
                        .visible = [] { return HasModule<ICRMProducts>(); }}),
      fraFiles(DM.Attachments)
{
    UseDataModule(DM);
    fraFiles.setObjectName("fraFiles");
    // What a template task's files start as, no file of which is pinned for the next engagement.
    fraFiles.dgAttachments.column("FILE_PINNED").hidden().internal();
}

// Shows the template's own data beside the lists that belong to it.
Layout TPMWorkflowsEditForm::WorkflowPage()
{
    // Bare field names take their dataset from the of() of the column around them.
    // IN_ALL_DEPARTMENTS lies outside that column and so names its dataset itself. While it is
    // ticked the department tree is disabled, but the ticks in the tree are not changed. The tree
    // is limited to updates, as its rows are not the user's to add or delete.
    return Page{
        tr("Workflow"),
        Across{Column{"WORKFLOW_CODE", "WORKFLOW_NAME", "WORKFLOW_OBSOLATE",
                      Group{tr("Minimum expected duration (for planning)"),
                            Across{"MIN_DURATION_DAYS", "MIN_DURATION_MINUTES"}},
                      Input{"WORKFLOW_DESCRIPTION"}.memo().captionAbove()}
                   .of(DM.fbqWorkflow),
               Tabs{Page{tr("Available in"),
                         Grid{"grModules", DM.fbqModules}.navigator().columns({GridColumn{"MODULE_ID"}.stretch()})},
                    Page{tr("Events"), Grid{"grWorkflowEvents", DM.fbqWorkflowEvents}.navigator().columns(
                                           {"EVENT_NO", "EVENT_TYPE", GridColumn{"PROCEDURE_NAME"}.stretch()})},
                    Page{tr("Custom actions"), Grid{"grWorkflowActions", DM.fbqWorkflowActions}.navigator().columns(
                                                   {"ACTION_CODE", GridColumn{"ACTION_LABEL"}.stretch()})},
                    Page{tr("Departments"), Input{DM.fbqWorkflow, "IN_ALL_DEPARTMENTS"},
                         Grid{"tlDepartments", DM.fbqDepartments}
                             .updateOnly()
                             .expanded()
                             .columns({GridColumn{"DEPARTMENT_NAME"}.stretch(), "AVAILABLE"})
                             .enabledWhen([this] { return !DM.fbqWorkflow["IN_ALL_DEPARTMENTS"].toBool(); })}}
                   .named("pcWorkflow")}}
        .named("tsWorkflow");
}

Layout TPMWorkflowsEditForm::TaskOptionsPage()
{
    // True while the task does not go to the responsible person, and so the condition for enabling
    // the employee. It goes with the handler in the data module that clears the employee when the
    // flag is set.
    const auto byResponsible = [this] { return !DM.fbqTasks["ASSIGNEE_RESPONSIBLE_PERSON"].toBool(); };
    // One of() at the end binds all the names on the page to the task row, including those inside
    // the nested groups.
    return Page{tr("Task options"),
                "TASK_TITLE",
                Across{"TASK_STATUS", "TASK_PRIORITY", "TASK_DURATION"},
                Group{tr("Start date"), Across{"TASK_CHANGE_START_OFFSET", "TASK_START_OFFSET_TYPE"},
                      Across{"TASK_START_OFFSET", "TASK_START_OFFSET_MIN", "TASK_START_OFFSET_SKIP_H"}},
                Group{tr("Due date"), Across{"TASK_CHANGE_END_OFFSET", "TASK_DUE_OFFSET_TYPE"},
                      Across{"TASK_DUE_OFFSET", "TASK_DUE_OFFSET_MIN", "TASK_DUE_OFFSET_SKIP_H"}},
                Group{tr("Assignment"), "ASSIGNEE_RESPONSIBLE_PERSON",
                      Input{"ASSIGNEE_EMPLOYEE_ID"}.enabledWhen(byResponsible), "ASSIGNEE_SUBCONTRACTOR_ID",
                      Across{"ASSIGNEE_DEPARTMENT_ID", "ASSIGNEE_OFFICE_ID"}},
                Across{"PARENT_TASK_RELATION", "PREVIOUS_TASK_RELATION"},
                Across{"IS_GROUP_TASK", "IS_MANDATORY", "VISIBLE_FOR_CLIENT", "TASK_VISIBILITY"},
                Stretch{}}
        .of(DM.fbqTasks)
        .named("tsTaskOptions");
}

// Joins two kinds of data about the focused task: a single row of options on top, and below it
// lists with any number of rows.
Layout TPMWorkflowsEditForm::OrderPage()
{
    // The product grid is a member, while the other two are created by name, because
    // SelectProducts has to hold it still during an insert. SELECT_PRODUCTS has just two choices
    // and is shown as radio buttons.
    return Page{
        tr("Order"),
        Column{Input{"SELECT_PRODUCTS"}.as(EditorKind::Radio), "USE_PARENT_PRODUCTS", "DEACTIVATE_IF_NO_PRODUCTS",
               "SLIDE_ORDER_WF_DATES", "PREPARE_FINAL_INVOICE"}
            .of(DM.fbqOrder),
        Tabs{Page{tr("Products and services"), Grid{grTaskProducts, DM.fbqTaskProducts}
                                                   .navigator({acSelectProducts})
                                                   .multiSelect()
                                                   .columns({GridColumn{"PRODUCT_ID"}.stretch(), "PRODUCT_CODE"})},
             Page{tr("Filters"), Grid{"grCharacteristicFilters", DM.fbqCharacteristicFilters}.navigator().columns(
                                     {GridColumn{"CHARACTERISTICS_ID"}.stretch(), "REQUIRED_FILTER",
                                      "PRODUCT_CHARACTERISTIC_FILTER"})},
             Page{tr("Characteristics"),
                  Grid{"grCharacteristics", DM.fbqCharacteristics}.navigator().columns(
                      {GridColumn{"CHARACTERISTIC_ID"}.stretch(), "PRODUCT_CHARACTERISTIC_FILTER"})}}}
        .named("tsOrder");
}

Layout TPMWorkflowsEditForm::StatusesPage()
{
    Column pairs;
    // Adds one line per status: for "DEFERRED" the inputs are DEFERRED_STATUS, captioned
    // "Deferred", and DEFERRED_ACTION, captioned "Action".
    for (const auto& [name, caption] : kStatusCaptions) {
        pairs.add(Across{Input{QString(name) + "_STATUS"}.caption(tr(caption)),
                         Input{QString(name) + "_ACTION"}.caption(tr("Action"))});
    }
    // Evaluated again as the form updates, so it must capture the form and not a value read while
    // the layout is built.
    const auto used = [this] { return DM.fbqStatuses["USE_CUSTOM_STATUSES"].toBool(); };
    // The check box stands outside the column that it shows and hides; inside, it would vanish
    // when unticked and could not be ticked again. The button for the default names is inside, so
    // it can be reached only once custom statuses are switched on.
    return Page{tr("Custom statuses"), "USE_CUSTOM_STATUSES",
                Column{pairs, Buttons{acAddDefaultStatuses, Stretch{}}}.named("lgStatuses").visibleWhen(used),
                Stretch{}}
        .of(DM.fbqStatuses)
        .named("tsStatuses");
}

// Puts the task tree on the left and the pages of the focused task on the right; moving in the
// tree changes what those pages show, since their datasets follow fbqTasks.
Layout TPMWorkflowsEditForm::BuildLayout()
{
    // Of the two drop callbacks the first decides whether a drop is allowed and the second carries
    // it out. The title width is 24 times the width of a zero in the current font: at 7 pixels per
    // digit that is 168 pixels, from which the column then stretches.
    const Layout tasks =
        Splitter{Grid{tlTasks, DM.fbqTasks}
                     .navigator()
                     .expanded()
                     .draggable()
                     .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                             [this](const GridDrop& drop) { Drop(drop); })
                     // A title's column of usual width, which takes the pane's room beside the number: from its
                     // field's length it would need more than the pane and push the number out of sight.
                     .columns({GridColumn{"TASK_TITLE"}.width(24 * fontMetrics().horizontalAdvance(u'0')).stretch(),
                               GridColumn{"TASK_NO"}.sorted()})
                     .width(60),
                 Tabs{TaskOptionsPage(),
                      Page{tr("Details"), Input{DM.fbqTasks, "TASK_DESCRIPTION"}.memo().captionAbove(),
                           Group{tr("Files"), Item{fraFiles}.noCaption(),
                                 Buttons{fraFiles.acFAddFile, fraFiles.acFView, fraFiles.acFRemove, Stretch{}}}
                               .named("lgFiles"),
                           Group{tr("Tags"), Grid{"grTags", DM.fbqTags}.updateOnly().columns(
                                                 {"TAG_SELECTED", GridColumn{"TAG_NAME"}.stretch()})}}
                          .named("tsDetails"),
                      Page{tr("Activity options"),
                           Column{"ACTIVITIES_START_TASK_WITH_ACT", "ACTIVITIES_END_WITH_FINAL",
                                  "ACTIVITIES_COPY_RESULT_TO_INIT", "ACTIVITIES_HIDE_INITIAL_ON_EDIT", Stretch{}}
                               .of(DM.fbqTasks)}
                          .named("tsActivityOptions"),
                      OrderPage(),
                      Page{tr("Custom actions"), Grid{"grTaskActions", DM.fbqTaskActions}.navigator().columns(
                                                     {"ACTION_CODE", GridColumn{"ACTION_LABEL"}.stretch()})}
                          .named("tsTaskActions"),
                      Page{tr("Task events"), Grid{"grTaskEvents", DM.fbqTaskEvents}.navigator().columns(
                                                  {"EVENT_NO", "EVENT_TYPE", GridColumn{"PROCEDURE_NAME"}.stretch()})}
                          .named("tsTaskEvents"),
                      StatusesPage(),
                      Page{tr("Help"), Input{DM.fbqTasks, "TASK_HELP"}.memo().noCaption()}.named("tsTaskHelp")}
                     .named("pcTask")}
            .enabledWhen([] { return true; });
    // The buttons are outside the tabs and stay in view on each page.
    return Column{Tabs{WorkflowPage(), Page{tr("Tasks"), tasks}.named("tsTasks"),
                       Page{tr("Help"), Input{DM.fbqWorkflow, "WORKFLOW_HELP"}.memo().noCaption()}.named("tsHelp")}
                      .named("pcMain"),
                  SaveCancelButtons()};
}

bool TPMWorkflowsEditForm::CanDrop(const GridDrop& drop) const
{
    // The order of the tests matters: only rows dragged within this tree are tasks, and front()
    // may be called only when there is a row. When several rows are dragged, the first one counts,
    // here and in Drop.
    return drop.from == &tlTasks && !drop.rows.empty() && DM.CanMoveTask(drop.rows.front(), drop.target);
}

// Declining the question leaves the tree as it was, since nothing is written before the answer.
void TPMWorkflowsEditForm::Drop(const GridDrop& drop)
{
    if (!confirm(tr("Move selected task?")))
        return;
    DM.MoveTask(drop.rows.front(), drop.target);
}

// Asks first because names already entered for the task are overwritten.
void TPMWorkflowsEditForm::AddDefaultStatuses()
{
    if (confirm(tr("Add default status names?")))
        DM.AddDefaultStatuses();
}

// Lets the user pick products in the dialog of the ICRMProducts module and adds those that are new
// to the task.
void TPMWorkflowsEditForm::SelectProducts()
{
    // Stores a row still being entered before the dialog opens, so that no half-filled row stays
    // behind it.
    DM.fbqTaskProducts.post();
    const QList<qint64> products = AuditApp->Get<ICRMProducts>().SelectProducts();
    // Takes effect after the dialog has closed and lasts until the function returns, even through
    // an exception, so the grid is held while the rows are added one by one. It has to be a named
    // variable, as a temporary would end on this same line.
    const DataGrid::Loading frozen(grTaskProducts);
    // An empty selection adds no rows.
    DM.AddProducts(products);
}

} // namespace quenley
