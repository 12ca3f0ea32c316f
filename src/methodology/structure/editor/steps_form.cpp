/*
 * Shows a methodology as a tree of sections beside the list of the focused section's items, and
 * runs the commands on both. A change of focus goes through FocusChanged, which sets the two
 * switches and refills the list. Commands change the model first and then reload the part of the
 * tree or list concerned. The permission checks decide what is offered and what may be dragged or
 * dropped. EditMethod opens or reuses a window that owns its method; EditAuditMethod runs one
 * modally over a method that it keeps itself.
 */
#include "methodology/structure/editor/steps_form.h"

#include "core/services/vel_services.h"
#include "methodology/model/item_kinds.h"
#include "methodology/structure/dialogs/import_files_form.h"
#include "methodology/structure/dialogs/method_export_form.h"
#include "methodology/structure/dialogs/method_import_form.h"
#include "methodology/structure/dialogs/step_edit_form.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/ribbon/window_tabs.h"
#include "platform/widgets/theme/icons.h"
#include "ui/editors/html/html_frame.h"
#include "ui/templates/base/form_utils.h"
#include "util/procs/command_line.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>

namespace quenley {
namespace {

const QString kMethodFilter =
    QT_TRANSLATE_NOOP("TAuditStructStepsForm", "Method file (*.brm)|*.brm|All Files (*.*)|*.*");
const QString kStepFilter =
    QT_TRANSLATE_NOOP("TAuditStructStepsForm", "Method section file (*.brms)|*.brms|All Files (*.*)|*.*");
const QString kItemFilter =
    QT_TRANSLATE_NOOP("TAuditStructStepsForm", "Method parts file (*.brmp)|*.brmp|All Files (*.*)|*.*");

// QT_TRANSLATE_NOOP merely marks the constants for translation. They are built at program start,
// before a translator can be installed, so the text is translated here, at each use.
QString Filter(const QString& filter)
{
    return QCoreApplication::translate("TAuditStructStepsForm", filter.toUtf8().constData());
}

/// Only Shift moves things, so that a slip of the mouse does not.
bool IsMoveGesture(const GridDrop& drop)
{
    // Compared for equality, so Shift together with Ctrl or Alt is no move either.
    return drop.modifiers == Qt::ShiftModifier;
}

} // namespace

QString TAuditStructStepsForm::CaptionOf(const TAuditMethod& method)
{
    return tr("Method") + " - " + method.Name();
}

QString TAuditStructStepsForm::TabDetailOf(const TAuditMethod& method)
{
    // Code "AB" with revision 3 gives "AB, version 3", and without a code "version 3". A revision
    // of 0 or less gives the code alone, which may be empty.
    if (method.Revision() <= 0)
        return method.Shif();
    return method.Shif().isEmpty() ? tr("version %1").arg(method.Revision())
                                   : tr("%1, version %2").arg(method.Shif()).arg(method.Revision());
}

// The method must outlive the form: either the second argument holds the same object, or it is
// null and the caller keeps the method.
TAuditStructStepsForm::TAuditStructStepsForm(TAuditMethod& method, std::unique_ptr<TAuditMethod> owned)
    : TTemplateForm({.Caption = CaptionOf(method),
                     .Icon = "methodology",
                     .HelpContext = 302000,
                     .Size = {120, 36},
                     .SDIForm = method.Store().IsEngagement()}),
      Steps({.roots = [this] { return std::vector{QPointer<TStepNode>(&FMethod)}; },
             .children =
                 [](const QPointer<TStepNode>& step) {
                     std::vector<QPointer<TStepNode>> children;
                     // Loaded when the tree asks for this section's children, and before they are
                     // walked.
                     step->Load(true);
                     for (TStepNode& child : step->Children())
                         children.emplace_back(&child);
                     return children;
                 },
             .hasChildren = [](const QPointer<TStepNode>& step) { return step->Count() > 0; }}),
      Items({.roots =
                 [this] {
                     std::vector<TStructListRow> rows;
                     if (!FShownStep)
                         return rows;
                     for (TBasicStepItem& item : FShownStep->Items())
                         rows.push_back({.Item = &item, .Position = int(rows.size())});
                     if (FShownStep->IsRoot()) {
                         // System lists appear under the root alone and continue the count: after
                         // two items the first list has position 2 and is shown as number 3.
                         for (IAuditStructMethodItem* list : FMethod.SystemItems())
                             rows.push_back({.System = list, .Position = int(rows.size())});
                     }
                     return rows;
                 }}),
      FOwned(std::move(owned)),
      FMethod(method),
      FService(TAuditStructServiceCommands::Offered())
{
    WindowTabs::setTabDetail(*this, TabDetailOf(method));
    // The tree shows the code with the name, but typing finds a section by its whole name alone.
    Steps.field(Field{"Name", tr("Sections")}.onGetText([this](const Row& row, const Value&) {
        const QPointer<TStepNode> step = Steps.node(row);
        return step ? step->ShifName() : QString();
    }),
                [](const QPointer<TStepNode>& step) { return step->Name(); });
    Items.field(Field{"No", tr("№"), FieldType::Integer}, [](const TStructListRow& row) {
        // An item shows its current number in the section, a system list the position it got when
        // the list was filled; both count from 0 and are shown from 1.
        return row.Item ? Value(row.Item->No() + 1) : Value(row.Position + 1);
    });
    Items.field(Field{"Name", tr("Name")}, [](const TStructListRow& row) -> Value {
        if (row.Item)
            return row.Item->Shif().isEmpty() ? row.Item->Name() : row.Item->Shif() + ". " + row.Item->Name();
        return row.System ? row.System->GetName() : tr("<unknown>");
    });
    Items.field(Field{"Type", tr("Type")}, [](const TStructListRow& row) -> Value {
        if (row.Item)
            return StepItemsFactory().TypeByID(row.Item->ItemType()).Name();
        return row.System ? tr("System") : QString();
    });

    for (const TStepItemType& kind : StepItemsFactory().Types()) {
        // A kind whose editor is not part of this program offers nothing to create.
        if (!kind.IsUserCreateable() || !kind.HasStructItemClass())
            continue;
        // The action keeps the index of the kind in the factory, and NewItem looks the kind up
        // again with it.
        const int index = StepItemsFactory().IndexOfID(kind.ID());
        FNewItemActions.push_back(std::make_unique<Action>(
            &ilv, "acItemNew" + kind.ID(), kind.Name(), QString(),
            ActionOptions{.run = [this, index] { NewItem(index); },
                          .enabled = [this] { return IsRealStep() && MayAddTo(FocusedStep()); }}));
        FNewItemActions.back()->setIcon(kind.Icon());
    }
    // Writes to the shown section at once, without a save command. FLoading keeps out the changes
    // that FocusChanged makes itself.
    chStepVisible.changed.add([this] {
        if (!FLoading && FShownStep)
            FShownStep->SetVisible(chStepVisible.value().toBool());
    });
    chStepActive.changed.add([this] {
        if (!FLoading && FShownStep)
            FShownStep->SetActive(chStepActive.value().toBool());
    });

    FDescription = new TInstance<TVelEditorsHTMLFrame>();
    FDescription->setObjectName("fraDescription");
    FMethod.LoadMethod(false);
    // The editor gets its text once, here; DoClose reads it back and stores it.
    FDescription->SetHTML(FMethod.MethodDescription());
    FDescription->Editor.setReadOnly(!MayDescribe());
}

TAuditStructStepsForm::~TAuditStructStepsForm()
{
    // The rows point to sections and items of the method, so both views are emptied before the
    // method goes. An owned method is destroyed with the form's members after this body; one that
    // belongs to the caller is just unloaded.
    Items.clear();
    Steps.clear();
    if (!FOwned)
        FMethod.Unload();
}

Layout TAuditStructStepsForm::BuildLayout()
{
    MenuItems newItems;
    for (const auto& action : FNewItemActions)
        newItems.push_back(*action);
    const MenuItems stepCommands{acStepAdd,   acStepEdit,         acStepRemove,     Separator{},       acStepPaste,
                                 Separator{}, acStepLoadFromFile, acStepSaveToFile, acImportFromFolder};
    MenuItems itemCommands{SubMenu{tr("New"), "new", newItems},
                           acItemOpen,
                           acItemsDelete,
                           Separator{},
                           acItemsLoadFromFile,
                           acItemsSaveToFile};

    Grid sections =
        Grid{vst, Steps}
            .columns({GridColumn{"Name"}.stretch()})
            .readOnly()
            .unsortable()
            .rowSelect()
            .remember({})
            .option(&GridOptions::incrementalSearch, {.caseInsensitive = false, .match = TextMatch::WholeField})
            .style([this](const GridCell& cell, CellStyle& style) {
                style.icon = icon("folder");
                if (const QPointer<TStepNode> step = Steps.node(cell.row))
                    style.greyed = !step->Visible();
            })
            .draggable([this](const Row& row) {
                // Moving takes the section out of its parent's list, so both must be open to
                // change. The top section has no place to move to.
                const QPointer<TStepNode> step = Steps.node(row);
                return step && !step->IsRoot() && MayChange(step) && MayChange(step->Parent());
            })
            .onDrop([this](const GridDrop& drop) { return CanDropOnSteps(drop); },
                    [this](const GridDrop& drop) { DropOnSteps(drop); })
            .onActivate(acStepEdit)
            .onCurrentChanged([this] { FocusChanged(); })
            .contextMenu(stepCommands);
    Grid items =
        Grid{ilv, Items}
            .columns({GridColumn{"No"}.width(56), GridColumn{"Name"}.stretch(), GridColumn{"Type"}.width(150)})
            .readOnly()
            .rowSelect()
            .multiSelect()
            .remember({})
            // What is carried is the whole selection, so every paper in it must be the member's to move.
            .draggable([this](const Row& row) { return IsRealStep() && Items.node(row).Item && MayChangeSelection(); })
            .onDrop([this](const GridDrop& drop) { return CanDropOnItems(drop); },
                    [this](const GridDrop& drop) { DropOnItems(drop); })
            .style([this](const GridCell& cell, CellStyle& style) {
                const TStructListRow row = Items.node(cell.row);
                if (cell.is("No") && row.Item)
                    style.icon = StepItemsFactory().TypeByID(row.Item->ItemType()).Icon();
                else if (cell.is("No") && row.System)
                    style.icon = StepItemsFactory().TypeByID(sitSettings).Icon();
                style.greyed = row.Item && !row.Item->Visible();
            })
            .onActivate(acItemOpen)
            .contextMenu(itemCommands);
    return Column{
        Tabs{Page{tr("Sections"),
                  Splitter{Across{ToolBar(stepCommands).vertical().named("tbSteps"),
                                  Column{sections, Group{tr("Section"), Across{chStepVisible, chStepActive}}}.flush()}
                               .flush()
                               .named("pnlSteps")
                               .width(44),
                           Column{ToolBar(itemCommands).named("tbItems"), items}.flush()}}
                 .named("tsSections"),
             Page{tr("Description"), Item{FDescription}.noCaption().stretch(1)}.named("tsDescription")},
        Buttons{acServiceExportFiles, acServiceImportOffice2003Files, acServiceImportFiles, Stretch{}, acClose}
            .visibleWhen([this] { return FService || !IsMDIChild(); })};
}

void TAuditStructStepsForm::DoCreate()
{
    // The tree has to be filled before the top section can be selected or found in it.
    Steps.reload();
    Steps.select(&FMethod);
    vst.setExpanded(Steps.find(&FMethod), true);
    // Called directly too, so that switches and list are set even if the selection raised no
    // change. A second call for the same section does not refill the list.
    FocusChanged();
}

void TAuditStructStepsForm::DoClose(TCloseAction& action)
{
    TTemplateForm::DoClose(action);
    if (!MayDescribe())
        return;
    // A refusal keeps the window open with the text, once: were it refused at every close, as it is once the
    // engagement was completed meanwhile, the window could not be closed at all.
    const QString html = FDescription->HTML();
    if (FRefusedDescription == html)
        return;
    // Remembered before the call and forgotten once it returns. If SetMethodDescription throws,
    // the next close finds the same text and goes through, while a text edited since then is tried
    // again.
    FRefusedDescription = html;
    FMethod.SetMethodDescription(html);
    FRefusedDescription.reset();
}

TStepNode* TAuditStructStepsForm::FocusedStep() const
{
    return Steps.current();
}

bool TAuditStructStepsForm::IsRealStep() const
{
    const TStepNode* step = FocusedStep();
    return step && !step->IsRoot();
}

// Judges the section itself by its AccessLevel. Null gives false, so the result of FocusedStep can
// be passed as it is.
bool TAuditStructStepsForm::MayChange(const TStepNode* step)
{
    return step && CanEditAt(step->AccessLevel());
}

// Adding below a section is judged by AccessPermissions, not by AccessLevel, so a user may be able
// to add to a section without being able to change it, or the reverse.
bool TAuditStructStepsForm::MayAddTo(const TStepNode* step)
{
    return step && CanEditAt(step->AccessPermissions());
}

bool TAuditStructStepsForm::MayDescribe() const
{
    // The description is the root's, in an engagement's copy too, where the server asks full access at the root.
    return MayChange(&FMethod);
}

bool TAuditStructStepsForm::MaySetShown(const TStepNode* step) const
{
    // The team's leader may show or hide a section without the right to change it, but a missing
    // section is refused to the leader too.
    return step && (MayChange(step) || FMethod.StepAccess().LeadsTeam());
}

bool TAuditStructStepsForm::MaySetActive(const TStepNode* step) const
{
    TStepAccess& access = FMethod.StepAccess();
    // A leader may switch the section whatever it holds. Others need the right to change it and a
    // section without signed work, which is looked up last, when the other tests have not settled
    // the answer.
    return step && (access.LeadsTeam() || (MayChange(step) && !access.StepHoldsSignedWork(step->ID())));
}

bool TAuditStructStepsForm::MayChangeSelection() const
{
    const std::vector<TBasicStepItem*> items = SelectedItems();
    // The section and each selected item must be open to change. An empty selection passes all_of,
    // so true does not mean that there is something to change; HasItemSelection answers that.
    return MayChange(FocusedStep()) &&
           std::ranges::all_of(items, [](const TBasicStepItem* item) { return CanEditAt(item->AccessLevel()); });
}

bool TAuditStructStepsForm::MayDeleteSelection() const
{
    // A single item that keeps signed work blocks the deletion of the whole selection.
    return MayChangeSelection() && std::ranges::none_of(SelectedItems(), [this](const TBasicStepItem* item) {
               return FMethod.StepAccess().ItemKeepsSignedWork(item->ID());
           });
}

bool TAuditStructStepsForm::MayRemoveStep() const
{
    const TStepNode* step = FocusedStep();
    // The top section is ruled out first, and signed work in the section forbids its removal even
    // to those who may change it.
    return IsRealStep() && MayChange(step) && !FMethod.StepAccess().StepHoldsSignedWork(step->ID());
}

bool TAuditStructStepsForm::MayMove(const GridDrop& drop) const
{
    const std::vector<TBasicStepItem*> items = DraggedItems(drop);
    // Looks at the rows being dragged, not at the selection, and unlike MayChangeSelection refuses
    // an empty set, as when nothing but system lists is dragged.
    return MayChange(FocusedStep()) && !items.empty() &&
           std::ranges::all_of(items, [](const TBasicStepItem* item) { return CanEditAt(item->AccessLevel()); });
}

bool TAuditStructStepsForm::HasItemSelection() const
{
    return IsRealStep() && !SelectedItems().empty();
}

std::vector<TBasicStepItem*> TAuditStructStepsForm::SelectedItems() const
{
    std::vector<TBasicStepItem*> items;
    std::vector<Row> rows = ilv.selectedRows();
    // With nothing selected the current row counts as the selection. System lists are left out
    // below, so the result can be empty although a row is marked.
    if (rows.empty() && ilv.current())
        rows.push_back(ilv.current());
    for (const Row& row : rows) {
        if (TBasicStepItem* item = Items.node(row).Item)
            items.push_back(item);
    }
    return items;
}

std::vector<TBasicStepItem*> TAuditStructStepsForm::DraggedItems(const GridDrop& drop) const
{
    std::vector<TBasicStepItem*> items;
    for (const TStructListRow& row : Items.nodes(drop.rows)) {
        if (row.Item)
            items.push_back(row.Item);
    }
    return items;
}

void TAuditStructStepsForm::FocusChanged()
{
    TStepNode* const step = FocusedStep();
    // Setting the boxes raises their change handlers while FShownStep is still the previous
    // section. Without the flag, the new section's values would be written into the old one.
    FLoading = true;
    chStepVisible.setValue(step ? step->Visible() : false);
    chStepActive.setValue(step ? step->Active() : false);
    FLoading = false;
    chStepVisible.setEnabled(MaySetShown(step));
    chStepActive.setEnabled(MaySetActive(step));
    // The list is refilled when the section differs, so a repeated call keeps the rows as they
    // are. Commands that change the items of the same section must call RefillItems themselves.
    if (FShownStep != step) {
        FShownStep = step;
        RefillItems();
    }
}

void TAuditStructStepsForm::RefillItems()
{
    Items.reload();
}

void TAuditStructStepsForm::AddStepNode(TStepNode& parent, TStepNode& child)
{
    // The tree knows the new section after this reload, so finding and selecting come later.
    // Selecting the child moves the focus to it.
    Steps.reload(&parent);
    vst.setExpanded(Steps.find(&parent), true);
    Steps.select(&child);
}

void TAuditStructStepsForm::acStepAddExecute()
{
    TStepNode* const parent = FocusedStep();
    if (!parent)
        return;
    // NewStep has already stored the section when it returns; what is left is to show it.
    if (TStepNode* const step = NewStep(*parent))
        AddStepNode(*parent, *step);
}

void TAuditStructStepsForm::acStepEditExecute()
{
    TStepNode* const step = FocusedStep();
    if (!step || !EditStep(*step))
        return;
    Steps.repaint();
    // The top section is the methodology: the caption, and the main window's tab with it, say its new name (and its
    // code and version, while another methodology of its name is open), and the Library's list its new code, name and
    // description.
    if (step->IsRoot()) {
        setWindowTitle(CaptionOf(FMethod));
        WindowTabs::setTabDetail(*this, TabDetailOf(FMethod));
        TAuditStructMethods::Listeners().NotifyItems(leChange);
    }
}

void TAuditStructStepsForm::acStepRemoveExecute()
{
    const QPointer<TStepNode> step = FocusedStep();
    if (!step || step->IsRoot() || !confirm(tr("Delete selected section?")))
        return;
    // Fetched while the section still exists, for it is needed after the removal.
    TStepNode* const parent = step->Parent();
    // The focus moves to the parent first, so that neither the switches nor the item list stay on
    // a section that is being removed.
    Steps.select(parent);
    parent->Remove(*step);
    Steps.reload(parent);
    FocusChanged();
}

bool TAuditStructStepsForm::ClipboardHasText()
{
    return !QApplication::clipboard()->text().isEmpty();
}

void TAuditStructStepsForm::acStepPasteExecute()
{
    // Blank lines at both ends go with this trim, and a clipboard of blanks adds nothing.
    const QString text = QApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    TStepNode* const parent = PasteTarget();
    // Lines are taken as they are, so that an empty line inside the text still gives a section.
    const QStringList lines = text.split(QRegularExpression("\r\n|\r|\n"));
    if (!confirm(tr("Add new sections from clipboard?")))
        return;
    TStepNode* last = nullptr;
    {
        // One scope stores the sections together, and it is closed before the tree is reloaded.
        SaveScope save(FMethod.Store().Work());
        for (const QString& line : lines)
            last = &parent->Add({.Name = line});
    }
    // The text is not empty, so split gave at least one line and last is set. The focus goes to
    // the last section added.
    AddStepNode(*parent, *last);
}

void TAuditStructStepsForm::acStepLoadFromFileExecute()
{
    TStepNode* const step = FocusedStep();
    if (!step)
        return;
    const QString fileName = askOpenFile({.title = tr("Import from file"), .filter = Filter(kStepFilter)});
    if (fileName.isEmpty())
        return;
    // The import is handed Confirm as a callback, which can show the user the package's contents.
    // Without a new section the tree stays as it is.
    if (TStepNode* const imported =
            FMethod.ImportStepFromFile(fileName, *step, &TAuditStructMethodsImportForm::Confirm))
        AddStepNode(*step, *imported);
}

void TAuditStructStepsForm::acStepSaveToFileExecute()
{
    TStepNode* const step = FocusedStep();
    if (!step)
        return;
    const bool root = step->IsRoot();
    const QString fileName = askSaveFile({.title = tr("Export selected section to file"),
                                          .filter = Filter(root ? kMethodFilter : kStepFilter),
                                          .fileName = "export",
                                          .extension = root ? "brm" : "brms"});
    if (fileName.isEmpty())
        return;
    // The top section stands for the whole methodology, which is exported without the question
    // about referenced documents. For another section, cancelling that question ends the command
    // before anything is exported.
    if (root) {
        FMethod.ExportMethod(fileName);
        return;
    }
    if (const std::optional<bool> includeRefs = TAuditStructMethodsExportForm::AskIncludeRefs())
        FMethod.ExportStep(fileName, *step, *includeRefs);
}

void TAuditStructStepsForm::acImportFromFolderExecute()
{
    TStepNode* const step = FocusedStep();
    if (!step || step->IsRoot())
        return;
    const std::optional<TAuditStructStepImportFilesForm::TChoice> choice = TAuditStructStepImportFilesForm::Ask();
    if (!choice)
        return;
    step->ImportFilesFromFolder(choice->Folder, choice->Recursive, choice->CreateLink);
    // The folder may have brought subsections as well as items, so the tree below the section is
    // read again.
    Steps.reload(step);
    vst.setExpanded(Steps.find(step), true);
    // The focused section is still the same, so FocusChanged would not refill the list.
    RefillItems();
}

void TAuditStructStepsForm::NewItem(int kindIndex)
{
    TStepNode* const step = FocusedStep();
    if (!step || step->IsRoot())
        return;
    const TStepItemType& kind = StepItemsFactory().TypeByIndex(kindIndex);
    std::unique_ptr<TBasicStepItem> item = StepItemsFactory().CreateStructItem(*step, kind.ID());
    // The proposed name counts on from the present items: in a section with four items it ends in
    // "#5".
    item->SetName(kind.Name() + " #" + QString::number(step->Items().Count() + 1));
    // The item joins the section after its editor was accepted; on cancel it is destroyed here and
    // the section is unchanged.
    if (!item->Edit())
        return;
    // The list takes over the ownership, so from here on the item is reached through the returned
    // reference.
    TBasicStepItem& added = step->Items().Add(std::move(item));
    RefillItems();
    Items.select({.Item = &added, .Position = added.No()});
}

void TAuditStructStepsForm::OpenItem()
{
    const TStructListRow row = Items.current();
    if (row.Item) {
        // Watched by a QPointer, for the item may be gone when its editor returns; then there is
        // nothing to unload.
        const QPointer<TBasicStepItem> item = row.Item;
        item->Edit();
        if (item)
            item->Unload();
    } else if (row.System) {
        row.System->Edit();
    }
    Items.repaint();
}

void TAuditStructStepsForm::acItemsDeleteExecute()
{
    const std::vector<TBasicStepItem*> selected = SelectedItems();
    if (selected.empty() || !confirm(tr("Delete selected item?")))
        return;
    // Kept as guarded pointers, so that an item that vanishes along with an earlier one is
    // skipped. Each is removed through its own section.
    std::vector<QPointer<TBasicStepItem>> items(selected.begin(), selected.end());
    for (const QPointer<TBasicStepItem>& item : items) {
        if (item)
            item->Owner()->Items().Remove(*item);
    }
    RefillItems();
}

void TAuditStructStepsForm::acItemsLoadFromFileExecute()
{
    TStepNode* const step = FocusedStep();
    if (!step || step->IsRoot())
        return;
    const QString fileName = askOpenFile({.title = tr("Import from file"), .filter = Filter(kItemFilter)});
    if (fileName.isEmpty())
        return;
    FMethod.ImportItemFromFile(fileName, *step, &TAuditStructMethodsImportForm::Confirm);
    RefillItems();
}

void TAuditStructStepsForm::acItemsSaveToFileExecute()
{
    const TStructListRow row = Items.current();
    // Exports the current row alone, even if several are selected. A system list or the top
    // section gives nothing to export.
    if (!row.Item || !HasItemSelection())
        return;
    // Two dialogs follow before the item is used, so it is watched and tested again at the export.
    const QPointer<TBasicStepItem> item = row.Item;
    const QString fileName = askSaveFile({.title = tr("Export selected item to file"),
                                          .filter = Filter(kItemFilter),
                                          .fileName = "export",
                                          .extension = "brmp"});
    if (fileName.isEmpty())
        return;
    if (const std::optional<bool> includeRefs = TAuditStructMethodsExportForm::AskIncludeRefs(); includeRefs && item)
        FMethod.ExportItem(fileName, *item, *includeRefs);
}

// Takes a plain function pointer, which the static service commands fit. Cancelling the choice of
// folder runs nothing.
void TAuditStructStepsForm::RunServiceCommand(void (*command)(qint64 auditID, const QString& folder))
{
    const QString folder = askFolder(tr("Select folder"));
    if (!folder.isEmpty())
        command(FMethod.Store().AuditID(), folder);
}

bool TAuditStructStepsForm::CanDropOnSteps(const GridDrop& drop) const
{
    if (!IsMoveGesture(drop) || !drop.target || drop.rows.empty())
        return false;
    const QPointer<TStepNode> target = Steps.node(drop.target);
    if (!target)
        return false;
    // Items can be dropped on a section, not between sections, and not on the top one. The section
    // they are already in needs no right to add; another one does.
    if (drop.from == &ilv)
        return drop.position == DropPosition::On && !target->IsRoot() && IsRealStep() && MayMove(drop) &&
               (target == FocusedStep() || MayAddTo(target));
    if (drop.from != &vst)
        return false;
    const QPointer<TStepNode> dragged = Steps.node(drop.rows.front());
    // A section cannot go below itself, which would cut its branch off from the tree.
    if (!dragged || dragged->IsRoot() || dragged->Contains(*target))
        return false;
    // Above or below the top section there is no parent that could take the dragged one.
    if (drop.position != DropPosition::On && target->IsRoot())
        return false;
    // Moved among its siblings it changes its section; into another, it is added there.
    const TStepNode* destination = drop.position == DropPosition::On ? target.data() : target->Parent();
    return destination == dragged->Parent() ? MayChange(destination) : MayAddTo(destination);
}

void TAuditStructStepsForm::DropOnSteps(const GridDrop& drop)
{
    const QPointer<TStepNode> target = Steps.node(drop.target);
    if (drop.from == &ilv) {
        SaveScope save(FMethod.Store().Work());
        // Position -1 puts each item at the end of the target's list, and one scope covers them
        // all.
        for (TBasicStepItem* item : DraggedItems(drop))
            item->Owner()->Items().MoveTo(*item, target->Items(), -1);
        RefillItems();
        return;
    }
    const QPointer<TStepNode> dragged = Steps.node(drop.rows.front());
    // Read before the move, after which the section's parent is the new one.
    TStepNode* const from = dragged->Parent();
    TStepNode* const destination = drop.position == DropPosition::On ? target.data() : target->Parent();
    int position = -1;
    if (drop.position != DropPosition::On) {
        // The position that the section has after the move, where the user dropped it.
        position = target->No() + (drop.position == DropPosition::Below ? 1 : 0);
        // Taking the section out shifts its later siblings up by one. Number 1 dropped below
        // number 3 of the same section gets 3 + 1 - 1 = 3; number 3 dropped above number 1 gets 1
        // without a correction.
        if (from == destination && dragged->No() < target->No())
            --position;
    }
    from->MoveTo(*dragged, *destination, position);
    // Both parents are read again, as one lost a child and the other gained it; then the moved
    // section can be found and selected in its new place.
    Steps.reload(from);
    Steps.reload(destination);
    vst.setExpanded(Steps.find(destination), true);
    Steps.select(dragged);
}

bool TAuditStructStepsForm::CanDropOnItems(const GridDrop& drop) const
{
    // Serves to reorder the list: the rows must come from this list and be dropped between rows,
    // next to an item rather than a system list.
    return IsMoveGesture(drop) && drop.from == &ilv && drop.target && drop.position != DropPosition::On &&
           IsRealStep() && MayMove(drop) && Items.node(drop.target).Item;
}

void TAuditStructStepsForm::DropOnItems(const GridDrop& drop)
{
    TBasicStepItem* const target = Items.node(drop.target).Item;
    TStepItems& list = target->Owner()->Items();
    std::vector<TBasicStepItem*> moved;
    for (TBasicStepItem* item : DraggedItems(drop)) {
        // The target marks the place of the drop, so it stays where it is even if it is among the
        // dragged rows.
        if (item != target)
            moved.push_back(item);
    }
    if (moved.empty())
        return;
    SaveScope save(FMethod.Store().Work());
    // Gathered at the end first, the moved items then go one after another to the place where they were dropped, so
    // that the stored order is the one shown.
    for (TBasicStepItem* item : moved)
        item->Owner()->Items().MoveTo(*item, list, -1);
    // The index is taken after the gathering, when no moved item stands before the target any
    // more. In A B C D, with A and B dropped below C, gathering gives C D A B; C has index 0, so
    // start is 1, and A and B go to 1 and 2: C A B D.
    const int start = list.IndexOf(*target) + (drop.position == DropPosition::Below ? 1 : 0);
    for (int offset = 0; offset < int(moved.size()); ++offset)
        list.MoveTo(*moved[offset], list, start + offset);
    RefillItems();
}

void EditMethod(qint64 methodID)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        // A window already open for this methodology is brought up instead of a second one.
        // Windows on an engagement's copy are passed over, whatever their ID.
        if (auto* form = dynamic_cast<TAuditStructStepsForm*>(widget);
            form && !form->Method().Store().IsEngagement() && form->Method().ID() == methodID) {
            form->ShowIt();
            return;
        }
    }
    std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetMethod(methodID);
    if (!method)
        throw Error(TAuditStructStepsForm::tr("The methodology no longer exists."));
    // Checked before the form is created, so a refusal opens no window.
    method->CheckAccess();
    // Taken before the ownership is handed over, since a pointer that was moved from can no longer
    // be dereferenced. The object itself stays at its address.
    TAuditMethod& edited = *method;
    TAuditStructStepsForm& form = TFormUtils::CreateForm<TAuditStructStepsForm>(edited, std::move(method));
    // The form owns the method, so closing the window releases both.
    form.FreeOnClose = true;
    form.ShowIt();
}

void EditAuditMethod(qint64 auditID)
{
    std::unique_ptr<TAuditMethod> method = TAuditStructMethods::GetEngagementMethod(auditID);
    if (!method)
        throw Error(TAuditStructStepsForm::tr("The engagement has no methodology."));
    method->CheckAccess();
    // Declared after the method and so destroyed before it, which the form's destructor relies on
    // when it unloads a method that it does not own.
    TInstance<TAuditStructStepsForm> form(*method, nullptr);
    form.ShowModal();
}

} // namespace quenley
