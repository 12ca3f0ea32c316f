#include "methodology/item_editors/program/program_form.h"

#include "methodology/model/item_kinds.h"
#include "methodology/structure/activation/activator_frame.h"
#include "methodology/structure/items_browser/items_browser.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "util/procs/numbering.h"

#include <QApplication>
#include <QClipboard>

namespace quenley {
namespace {

int DropWhere(DropPosition position)
{
    return position == DropPosition::Above ? -1 : position == DropPosition::Below ? 1 : 0;
}

} // namespace

TAuditStructProgramsForm::TAuditStructProgramsForm(TAuditStructProgram& item)
    : TTemplateSDIForm({.Caption = ItemEditorCaption(item, item.Name()),
                        .Icon = "list-numbered",
                        .HelpContext = 303030,
                        .Size = {110, 40}}),
      Lines({.roots = [this] { return std::vector<TLine>{&FItem.Program()}; },
             .children =
                 [](const TLine& line) {
                     std::vector<TLine> children;
                     for (int index = 0; index < line->Count(); ++index)
                         children.push_back(&(*line)[index]);
                     return children;
                 }}),
      References({.roots =
                      [this] {
                          std::vector<int> rows;
                          for (int index = 0; FShown && index < FShown->RefElements.Count(); ++index)
                              rows.push_back(index);
                          return rows;
                      }}),
      Objectives({.roots =
                      [this] {
                          std::vector<qint64> ids;
                          for (const auto& objective : FItem.Objectives().Items())
                              ids.push_back(objective.ID);
                          return ids;
                      }}),
      ProcedureObjectives({.roots =
                               [this] {
                                   std::vector<qint64> ids;
                                   for (const auto& objective : FItem.Objectives().Items())
                                       ids.push_back(objective.ID);
                                   return ids;
                               }}),
      fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
      FItem(item),
      fraActivator(new TInstance<TAuditMethodFrameStepItemActivator>(item.Store())),
      fraItemActivator(new TInstance<TAuditMethodFrameActivator>(item.Store()))
{
    fraGeneral->setObjectName("fraGeneral");
    fraActivator->setObjectName("fraItemDependencies");
    fraItemActivator->setObjectName("fraElementDependencies");

    Lines.field(
        Field{"Name", tr("Name"), FieldType::String, 1024}, [](const TLine& line) { return line->Name; },
        [](const TLine& line, const Value& value) {
            line->Name = value.toString();
            line->DoChange();
        });
    Lines.field(
        Field{"Code", tr("Code"), FieldType::String, 20}, [](const TLine& line) { return line->Shif; },
        [](const TLine& line, const Value& value) {
            line->Shif = value.toString();
            line->DoChange();
        });
    Lines.field(Field{"Numbering", tr("Numbering")}, [](const TLine& line) { return line->Numbering(); });

    References.field(Field{"No", tr("№"), FieldType::Integer}, [](const int& index) { return index + 1; });
    References.field(Field{"Name", tr("Name")}, [this](const int& index) {
        return FShown && index < FShown->RefElements.Count() ? FShown->RefElements[index].ShifName() : QString();
    });
    References.field(Field{"Type", tr("Type")}, [this](const int& index) {
        return FShown && index < FShown->RefElements.Count()
                   ? StepItemsFactory().TypeByID(FShown->RefElements[index].ItemType).Name()
                   : QString();
    });

    Objectives.field(Field{"No", tr("№")}, [this](const qint64& id) {
        return IntToAlphabetDigits(ObjectiveIndex(id) + 1, u"abcdefghijklmnopqrstuvwxyz") + ')';
    });
    Objectives.field(
        Field{"Objective", tr("Objective"), FieldType::String, 4096},
        [this](const qint64& id) {
            const int index = ObjectiveIndex(id);
            return index >= 0 ? FItem.Objectives().Items()[index].Text : QString();
        },
        [this](const qint64& id, const Value& value) {
            if (const int index = ObjectiveIndex(id); index >= 0)
                FItem.Objectives().SetText(index, value.toString());
            ProcedureObjectives.repaint();
        });
    ProcedureObjectives.field(
        Field{"Served", tr("Served"), FieldType::Boolean},
        [this](const qint64& id) {
            return FShown && std::ranges::find(FShown->ItemObjectives, id) != FShown->ItemObjectives.end();
        },
        [this](const qint64& id, const Value& value) {
            if (!FShown || FShown->IsRoot())
                return;
            auto& served = FShown->ItemObjectives;
            const bool known = std::ranges::find(served, id) != served.end();
            if (value.toBool() && !known)
                served.push_back(id);
            else if (!value.toBool() && known)
                std::erase(served, id);
            FShown->DoChange();
        });
    ProcedureObjectives.field(Field{"Objective", tr("Objective")}, [this](const qint64& id) {
        const int index = ObjectiveIndex(id);
        return index >= 0 ? FItem.Objectives().Items()[index].Text : QString();
    });

    rgListVisualisation.changed.add([this] {
        ApplyNow([this](auto& line) { line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt()); });
        Lines.repaint();
    });
    rgNumberingType.changed.add([this] {
        ApplyNow([this](auto& line) { line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt()); });
        Lines.repaint();
    });
    rgReference.changed.add(
        [this] { ApplyNow([this](auto& line) { line.ItemRefType = TItemRefType(rgReference.value().toInt()); }); });
    chInfoItem.changed.add([this] {
        ApplyNow([this](auto& line) { line.ItemInfoCaption = chInfoItem.value().toBool(); });
        Lines.repaint();
    });

    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
}

TAuditStructProgramsForm::~TAuditStructProgramsForm()
{
    ProcedureObjectives.clear();
    Objectives.clear();
    References.clear();
    Lines.clear();
}

int TAuditStructProgramsForm::ObjectiveIndex(qint64 id) const
{
    const auto& items = FItem.Objectives().Items();
    const auto found = std::ranges::find_if(items, [id](const auto& objective) { return objective.ID == id; });
    return found == items.end() ? -1 : int(found - items.begin());
}

Layout TAuditStructProgramsForm::BuildLayout()
{
    const MenuItems lineCommands{acEAdd, acEDelete, acEPaste};
    const MenuItems referenceCommands{acRefAdd, acRefRemove, Separator{}, acRefMakeRO, acRefMakeRW};
    const MenuItems objectiveCommands{acTAdd, acTDelete, acTPaste};
    Grid lines =
        Grid{rst, Lines}
            .columns({GridColumn{"Name"}.stretch(), GridColumn{"Code"}.width(100),
                      GridColumn{"Numbering"}.width(90).readOnly()})
            .unsortable()
            .updateOnly()
            .expanded()
            .wrapText()
            .remember({})
            .canEdit([this](const GridCell& cell) { return Lines.node(cell.row) && !Lines.node(cell.row)->IsRoot(); })
            .style([this](const GridCell& cell, CellStyle& style) {
                const TLine line = Lines.node(cell.row);
                if (!line)
                    return;
                if (line->IsRoot() || cell.is("Numbering"))
                    style.background = QApplication::palette().toolTipBase().color();
                style.bold = cell.level <= 1;
                style.sizeDelta = std::max(0, 4 - 2 * cell.level);
            })
            .draggable([this](const Row& row) { return Lines.node(row) && !Lines.node(row)->IsRoot(); })
            .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                    [this](const GridDrop& drop) { Drop(drop); })
            .onCurrentChanged([this] { ShowLine(Focused()); })
            .contextMenu({acEAdd, acEDelete});
    Grid references =
        Grid{lvERefItems, References}
            .columns({GridColumn{"No"}.width(40), GridColumn{"Name"}.stretch(), GridColumn{"Type"}.width(120)})
            .readOnly()
            .rowSelect()
            .remember({})
            .style([this](const GridCell& cell, CellStyle& style) {
                const int index = References.node(cell.row);
                if (cell.is("Type") && FShown && index < FShown->RefElements.Count() &&
                    FShown->RefElements[index].ReadOnly)
                    style.icon = icon("lock");
            })
            .contextMenu(referenceCommands);
    Grid served = Grid{vstEObjectives, ProcedureObjectives}
                      .columns({GridColumn{"Served"}.width(40), GridColumn{"Objective"}.stretch().readOnly()})
                      .updateOnly()
                      .unsortable()
                      .wrapText()
                      .remember({})
                      .canEdit([this](const GridCell&) { return FShown && !FShown->IsRoot(); });
    Grid objectives = Grid{vstObjectives, Objectives}
                          .columns({GridColumn{"No"}.width(50).readOnly(), GridColumn{"Objective"}.stretch()})
                          .updateOnly()
                          .unsortable()
                          .wrapText()
                          .remember({})
                          .style([](const GridCell& cell, CellStyle& style) {
                              if (cell.is("No"))
                                  style.background = QApplication::palette().toolTipBase().color();
                          })
                          .contextMenu(objectiveCommands);
    const Layout procedureGeneral = Page{
        tr("General"),
        Across{Group{tr("Visualisation"), rgListVisualisation, rgNumberingType, chInfoItem, edBullet}.named(
                   "lgVisualisation"),
               Column{Group{tr("Links"), rgReference}.named("lgLinks"),
                      Group{tr("Objectives"), served}.named("lgObjectives")}
                   .stretch(1)}}.named("tsElementGeneral");
    return Column{
        Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
             Page{tr("Items"),
                  Splitter{Across{Column{lines}.flush().stretch(1), ToolBar(lineCommands).vertical().named("tbLines")}
                               .flush()
                               .lines(16),
                           Tabs{procedureGeneral,
                                Page{tr("References"), ToolBar(referenceCommands).named("tbReferences"), references}
                                    .named("tsReferences"),
                                Page{tr("Description"), Item{meElementDescription}.noCaption().stretch(1)}.named(
                                    "tsElementDescription"),
                                Page{tr("Dependencies"), Item{fraItemActivator}.noCaption().stretch(1)}
                                    .named("tsElementDependencies")
                                    .enabledWhen([this] { return FShown && !FShown->IsRoot() && FShown->Persist(); })}}
                      .vertical()}
                 .named("tsItems"),
             Page{tr("Objectives"), Across{Column{objectives}.flush().stretch(1),
                                           ToolBar(objectiveCommands).vertical().named("tbObjectives")}
                                        .flush()}
                 .named("tsObjectives"),
             Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
        Buttons{Button{acSave}.primary(), acCancel}};
}

void TAuditStructProgramsForm::DoCreate()
{
    loading = true;
    Lines.reload();
    Lines.select(&FItem.Program());
    Objectives.reload();
    loading = false;
    ShowLine(Focused());
}

void TAuditStructProgramsForm::ApplyNow(const std::function<void(TAuditStructProgramItem&)>& change)
{
    if (loading || !FShown)
        return;
    change(*FShown);
    FShown->DoChange();
}

void TAuditStructProgramsForm::TakeShownSettings()
{
    if (!FShown)
        return;
    TAuditStructProgramItem& line = *FShown;
    if (!line.IsRoot())
        line.ItemInfoCaption = chInfoItem.value().toBool();
    line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt());
    line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt());
    const QString bullet = edBullet.text();
    line.ItemBullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    line.ItemRefType = TItemRefType(rgReference.value().toInt());
    line.Description = meElementDescription.toPlainText();
    line.DoChange();
}

void TAuditStructProgramsForm::ShowLine(TLine line)
{
    if (line == FShown)
        return;
    TakeShownSettings();
    FShown = line;
    loading = true;
    const bool below = line && !line->IsRoot();
    if (line) {
        chInfoItem.setValue(line->ItemInfoCaption);
        rgListVisualisation.setValue(int(line->ItemOrderType));
        rgNumberingType.setValue(int(line->ItemNumbering));
        edBullet.setValue(QString(line->ItemBullet));
        rgReference.setValue(int(line->ItemRefType));
        meElementDescription.setValue(line->Description);
    }
    chInfoItem.setLocked(!below);
    if (below && line->Persist())
        fraItemActivator->Load(line->Activator());
    else
        fraItemActivator->Unload();
    References.reload();
    ProcedureObjectives.reload();
    loading = false;
}

void TAuditStructProgramsForm::AddLine()
{
    const TLine parent = Focused();
    if (!parent)
        return;
    TAuditStructProgramItem& line = parent->Add();
    line.Name = "Item" + QString::number(line.Index());
    Lines.reload(parent);
    rst.setExpanded(Lines.find(parent), true);
}

void TAuditStructProgramsForm::DeleteLine()
{
    const TLine line = Focused();
    if (!line || line->IsRoot() || !confirm(tr("Delete record?")))
        return;
    TAuditStructProgramItem* parent = line->Parent();
    const std::function<void(TAuditStructProgramItem&)> forget = [&](TAuditStructProgramItem& gone) {
        fraItemActivator->Forget(gone);
        for (int index = 0; index < gone.Count(); ++index)
            forget(gone[index]);
    };
    if (FShown && line->Contains(*FShown)) {
        fraItemActivator->Unload();
        FShown = nullptr;
    }
    forget(*line);
    parent->Delete(line->Index());
    Lines.reload(parent);
    Lines.select(parent);
    ShowLine(Focused());
}

void TAuditStructProgramsForm::PasteLines()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    TAuditStructProgramItem& parent = Focused() ? *Focused() : FItem.Program();
    quenley::PasteLines(parent, text);
    Lines.reload(&parent);
    rst.setExpanded(Lines.find(&parent), true);
}

std::vector<int> TAuditStructProgramsForm::SelectedReferences() const
{
    std::vector<int> indexes;
    if (!lvERefItems.dataSet())
        return indexes;
    for (const int index : References.nodes(lvERefItems.selectedRows()))
        indexes.push_back(index);
    return indexes;
}

void TAuditStructProgramsForm::AddReferences()
{
    const TLine line = Focused();
    if (!line || line->ItemRefType != irtElements)
        return;
    TAuditMethod* method = FItem.Method();
    if (!method)
        throw Error(tr("References can be chosen only while the methodology is open."));
    for (TBasicStepItem* chosen : SelectStepItems(*method, &FItem)) {
        const bool known = std::ranges::any_of(line->RefElements,
                                               [&](const TAuditRefStepItem& ref) { return ref.ID == chosen->ID(); });
        if (!known)
            line->RefElements.Add(TAuditRefStepItem::To(*chosen));
    }
    References.reload();
}

void TAuditStructProgramsForm::RemoveReferences()
{
    std::vector<int> indexes = SelectedReferences();
    if (!FShown || indexes.empty() || !confirm(tr("Remove selected reference?")))
        return;
    std::ranges::sort(indexes, std::greater<>());
    for (const int index : indexes)
        FShown->RefElements.Delete(index);
    References.reload();
}

void TAuditStructProgramsForm::SetReferencesReadOnly(bool readOnly)
{
    for (const int index : SelectedReferences())
        FShown->RefElements.SetReadOnly(index, readOnly);
    References.repaint();
}

void TAuditStructProgramsForm::RefreshObjectives()
{
    Objectives.reload();
    ProcedureObjectives.reload();
}

void TAuditStructProgramsForm::AddObjective()
{
    FItem.Objectives().New(tr("Objective") + "#" + QString::number(FItem.Objectives().Count() + 1));
    RefreshObjectives();
}

void TAuditStructProgramsForm::DeleteObjective()
{
    const int index = ObjectiveIndex(Objectives.current());
    if (index < 0 || !confirm(tr("Delete record?")))
        return;
    FItem.Objectives().Delete(index);
    RefreshObjectives();
}

void TAuditStructProgramsForm::PasteObjectives()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    QStringList rows = text.split('\n');
    if (text.endsWith('\n'))
        rows.removeLast();
    for (const QString& row : rows)
        FItem.Objectives().New(row.trimmed());
    RefreshObjectives();
}

bool TAuditStructProgramsForm::CanDrop(const GridDrop& drop) const
{
    if (drop.from != &rst || drop.modifiers != Qt::ShiftModifier || drop.rows.size() != 1 || !drop.target)
        return false;
    const TLine moving = Lines.node(drop.rows.front());
    const TLine target = Lines.node(drop.target);
    return moving && target && LineDropPlace(*moving, *target, DropWhere(drop.position));
}

void TAuditStructProgramsForm::Drop(const GridDrop& drop)
{
    const TLine moving = Lines.node(drop.rows.front());
    const TLine target = Lines.node(drop.target);
    if (!moving || !target)
        return;
    if (const std::optional<TLineDrop> place = LineDropPlace(*moving, *target, DropWhere(drop.position))) {
        moving->Parent()->MoveTo(*moving, *place->Destination, place->Position);
        Lines.reload();
        Lines.select(moving);
    }
}

void TAuditStructProgramsForm::SaveExecute()
{
    TakeShownSettings();
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    // The rules of the procedures that were visited are written under the IDs that they have once stored.
    FItem.Save();
    fraItemActivator->Save();
    Close(mrOk);
}

} // namespace quenley
