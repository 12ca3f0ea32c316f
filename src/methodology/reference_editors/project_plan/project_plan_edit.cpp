/*
 * Shows the project plan as a task tree with the current task's details, linked sections and
 * linked documents beside it. The grids and inputs are bound to the plan's own data sets, so they
 * follow the current task without code here to copy values. What needs more than a field edit,
 * such as a drop in the tree or a new link, goes through the data module, while whole plan files
 * go through the list. Import appends the file's tasks before it removes any old ones, and that
 * order must stay.
 */
#include "methodology/model/item_kinds.h"
#include "methodology/reference_editors/project_plan/project_plan.h"
#include "methodology/reference_editors/shape/reference_list_editor.h"
#include "methodology/structure/items_browser/items_browser.h"
#include "platform/system/files.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "platform/xml/xml.h"

namespace quenley {
namespace {

/// The picture of each milestone in the task's boxes, from "None" to "Planned end".
QIcon MilestoneIcon(const Value& milestone)
{
    // The milestone's number is the index, so the names must stand in the order of the milestone
    // values, and a milestone added after pmPlannedEnd needs both a name here and a new upper
    // bound below.
    static const char* const kIcons[] = {"clear", "run", "flag", "step-done", "report", "complete"};
    const int value = milestone.orElse(pmNone).toInt();
    // A null milestone gets the picture of pmNone. A number outside the range gets an empty icon,
    // since it would otherwise index past the array.
    return value >= pmNone && value <= pmPlannedEnd ? icon(kIcons[value]) : QIcon();
}

class TAuditStructProjectPlanEdit : public TReferenceListEditor
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructProjectPlanEdit)

public:
    // Import is enabled only while the plan may be changed, but export has no such condition
    // because it only reads. The two Add commands call their picker as an argument, so the user
    // has finished choosing before AddLinks starts and puts its "Updating" sign on the grid.
    explicit TAuditStructProjectPlanEdit(TAuditProjectPlan& plan)
        : TReferenceListEditor(
              plan, {.Caption = tr("Project plan"), .Icon = "plan", .HelpContext = 302206, .Size = {150, 40}}),
          Plan(plan),
          DM(plan.Data()),
          acImport(this, "acImport", tr("Import"), "import",
                   {.hint = tr("Adds the tasks of a plan file"),
                    .run = [this] { Import(); },
                    .enabled = [this] { return !DM.Plan.isReadOnly(); }}),
          acExport(this, "acExport", tr("Export"), "export",
                   {.hint = tr("Writes the plan to a file"), .run = [this] { Export(); }}),
          acSectionAdd(this, "acSectionAdd", tr("Add"), "add",
                       {.hint = tr("Links sections to the task"),
                        .run = [this] { AddLinks(dgSections, DM.Sections, SelectStepIDs(Plan.Method())); },
                        .enabled = [this] { return HasTask(); }}),
          acSectionRemove(this, "acSectionRemove", tr("Remove"), "remove",
                          {.run = [this] { RemoveLink(DM.Sections); },
                           .enabled = [this] { return HasTask() && !DM.Sections.isEmpty(); }}),
          acDocumentAdd(this, "acDocumentAdd", tr("Add"), "add",
                        {.hint = tr("Links documents to the task"),
                         .run = [this] { AddLinks(dgDocuments, DM.Documents, SelectStepItemIDs(Plan.Method())); },
                         .enabled = [this] { return HasTask(); }}),
          acDocumentRemove(this, "acDocumentRemove", tr("Remove"), "remove",
                           {.run = [this] { RemoveLink(DM.Documents); },
                            .enabled = [this] { return HasTask() && !DM.Documents.isEmpty(); }})
    {
    }

protected:
    Layout Content() override
    {
        // Sections and documents share this grid setup. New links come from the Add command above
        // each grid, with its picker, so Delete is the operation set here.
        const auto links = [](DataGrid& grid, DataSet& rows, std::vector<GridColumn> columns) {
            return Grid{grid, rows}
                .columns(std::move(columns))
                .option(&GridOptions::operations, GridOperation::Delete)
                .searchPanel()
                .multiSelect();
        };
        // Alt+Del empties the duration where the plan may be changed; one who only reads it is not offered that.
        Input duration{"TASK_DURATION"};
        if (!DM.Plan.isReadOnly())
            duration.button(
                "clear", tr("No duration"), [this] { DM.Plan.set("TASK_DURATION", Value()); }, "Alt+Del");
        // The details are bound to DM.Plan, the same data set as the tree, which is why selecting
        // another task changes what they show. The hidden columns of the tree are edited there.
        return Column{
            ToolBar{acImport, acExport},
            Splitter{
                Grid{dgPlan, DM.Plan}
                    .columns({GridColumn{"TASK_TITLE"}.stretch(), GridColumn{"TASK_DURATION"}.width(100),
                              GridColumn{"TASK_CODE"}.width(80), GridColumn{"TASK_DESCRIPTION"}.hidden(),
                              GridColumn{"SET_ASSIGNEE"}.hidden(), GridColumn{"SET_REVIEWER"}.hidden(),
                              GridColumn{"SET_START_DATE_MILESTONE"}.hidden(), GridColumn{"START_DATE_OFFSET"}.hidden(),
                              GridColumn{"SET_DUE_DATE_MILESTONE"}.hidden(), GridColumn{"END_DATE_OFFSET"}.hidden(),
                              GridColumn{"TASK_NO"}.hidden()})
                    .expanded()
                    .filterRow()
                    .multiSelect()
                    .searchPanel()
                    .navigator()
                    .draggable()
                    // A place in a sorted or filtered view is no place in the plan, so tasks move only while the
                    // grid shows them all in their order.
                    .onDrop(
                        [this](const GridDrop& drop) {
                            // The grid lets several rows be selected, but DM.Move takes a single
                            // task, so a drag of two or more is refused. A drop on empty space is
                            // refused too, as the position is relative to a target.
                            return drop.target && drop.rows.size() == 1 && !dgPlan.isRearranged();
                        },
                        [this](const GridDrop& drop) {
                            DM.Move(drop.rows.front().id(), drop.target.id(), drop.position);
                        }),
                Column{"TASK_TITLE", duration, Input{"SET_ASSIGNEE"}.caption(tr("Set assignee")),
                       Input{"SET_REVIEWER"}.caption(tr("Set reviewer")), "VISIBLE_FOR_CLIENT",
                       Input{"COMPLETE_ON_WP_COMPLETED"}.caption(tr("Complete the task if all WPs are completed")),
                       Across{Input{"SET_START_DATE_MILESTONE", {.iconOf = MilestoneIcon}}.caption(
                                  tr("Set start date as")),
                              Input{"START_DATE_OFFSET"}.caption(tr("Offset"))},
                       Across{Input{"SET_DUE_DATE_MILESTONE", {.iconOf = MilestoneIcon}}.caption(tr("Set due date as")),
                              Input{"END_DATE_OFFSET"}.caption(tr("Offset"))},
                       Tabs{Page{tr("Description"), Input{"TASK_DESCRIPTION"}.memo().noCaption()}.icon("note"),
                            Page{tr("Sections"), ToolBar{acSectionAdd, acSectionRemove},
                                 links(dgSections, DM.Sections,
                                       {GridColumn{"STEP_CODE"}.width(70), GridColumn{"STEP_NAME"}.stretch(),
                                        GridColumn{"IMPACT_ON_CHILDREN"}.width(200), GridColumn{"STEP_DESC"}.hidden()})}
                                .icon("tree"),
                            Page{tr("Documents"), ToolBar{acDocumentAdd, acDocumentRemove},
                                 links(dgDocuments, DM.Documents,
                                       {GridColumn{"ITEM_CODE"}.width(70), GridColumn{"ITEM_NAME"}.stretch(),
                                        GridColumn{"ITEM_TYPE"}.width(130).style([](const Row& row, CellStyle& style) {
                                            // A link without an item type keeps the cell's default
                                            // style, as there is nothing to look up in the
                                            // factory.
                                            if (!row["ITEM_TYPE"].isNull())
                                                style.icon =
                                                    StepItemsFactory().TypeByID(row["ITEM_TYPE"].toString()).Icon();
                                        }),
                                        GridColumn{"ITEM_DESC"}.hidden()})}
                                .icon("document")}}
                    .named("lcTaskDetails")
                    .width(64)
                    .of(DM.Plan)}};
    }

private:
    static FileRequest PlanFile(const QString& title)
    {
        return {.title = title, .filter = tr("XML Files (*.xml)|*.xml"), .fileName = "plan", .extension = "xml"};
    }

    // The condition shared by the link commands: the plan may be changed and a task is current to
    // hang the link on. The Remove commands also ask for at least one link.
    bool HasTask() const { return !DM.Plan.isReadOnly() && DM.Plan.currentId() != kNoRow; }

    /// The links' grid says "Updating" while the chosen sections or documents are read.
    void AddLinks(DataGrid& grid, DataSet& links, const std::vector<qint64>& ids)
    {
        // No choice in the picker ends here, before the grid is marked as updating.
        if (ids.empty())
            return;
        // Both guards last until the function returns and end in reverse order, so the batch is
        // closed while the grid still says "Updating".
        const DataGrid::Loading updating(grid, tr("Updating"));
        const DataSet::Batch batch(links);
        // The data set's address decides the kind of link, and whatever is not Sections is taken
        // for documents. A third kind of link would need its own branch. Sections are added with
        // the default impact of 2.
        if (&links == &DM.Sections)
            DM.AddSections(ids);
        else
            DM.AddDocuments(ids);
    }

    static void RemoveLink(DataSet& links)
    {
        // Without a current link the test stops before the question, so the user is not asked to
        // confirm the removal of nothing.
        if (links.currentId() != kNoRow && confirm(tr("Delete record?")))
            links.remove();
    }

    void Import()
    {
        const QString path = askOpenFile(PlanFile(tr("Import plan")));
        if (path.isEmpty())
            return;
        // A file that cannot be read changes nothing.
        const xml::Document document = xml::Document::fromBytes(readFile(path));
        // Yes replaces the plan, No adds to it, and Cancel leaves before anything has changed.
        const Answer answer = ask(tr("Remove existing tasks?"));
        if (answer == Answer::Cancel)
            return;
        // The file's tasks come first and the existing ones go only once they are in: a file refused at any task
        // leaves the plan as it was, also when its tasks were to replace the others.
        const std::vector<RowId> existing = answer == Answer::Yes ? DM.TaskRows() : std::vector<RowId>();
        // The old rows were listed before this call, so the list cannot contain imported tasks.
        // With 3 tasks in the plan and 5 in the file, the plan holds 8 after this line; Yes then
        // removes the 3 and leaves 5, while No passes an empty list and all 8 stay.
        Plan.ImportFromDocument(document);
        DM.RemoveTasks(existing);
    }

    void Export()
    {
        if (const QString path = askSaveFile(PlanFile(tr("Export plan"))); !path.isEmpty())
            Plan.ExportToFile(path);
    }

    // Both are references into the list that opened the editor, which must outlive the window. DM
    // is the list's own data, so what is changed through one is seen through the other.
    TAuditProjectPlan& Plan;
    TAuditStructProjectPlanDM& DM;
    Action acImport;
    Action acExport;
    Action acSectionAdd;
    Action acSectionRemove;
    Action acDocumentAdd;
    Action acDocumentRemove;
    // The drop check and AddLinks use the grids after Content has returned, so they are members
    // and not locals of the layout.
    DataGrid dgPlan{"dgPlan"};
    DataGrid dgSections{"dgSections"};
    DataGrid dgDocuments{"dgDocuments"};
};

} // namespace

// The editor class is local to this file, so this is the way the rest of the program gets the
// window. It works on this very list, not on a copy.
std::unique_ptr<TVelTemplateBaseForm> TAuditProjectPlan::CreateEditor()
{
    return std::make_unique<TInstance<TAuditStructProjectPlanEdit>>(*this);
}

} // namespace quenley
