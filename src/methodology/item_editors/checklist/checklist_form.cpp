#include "methodology/item_editors/checklist/checklist_form.h"

#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "methodology/model/item_kinds.h"
#include "methodology/model/root/audit_method.h"
#include "methodology/structure/activation/activator_frame.h"
#include "methodology/structure/items_browser/items_browser.h"
#include "platform/grid/grid.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"

#include <QApplication>
#include <QClipboard>

namespace quenley {
namespace {

QString ActiveOnText(TChecklistItemActivation activeOn)
{
    switch (activeOn) {
    case ciaYes:
        return QCoreApplication::translate("TAuditStructChecklistForm", "Yes");
    case ciaNo:
        return QCoreApplication::translate("TAuditStructChecklistForm", "No");
    case ciaBoth:
        break;
    }
    return QCoreApplication::translate("TAuditStructChecklistForm", "Always");
}

} // namespace

TAuditStructChecklistForm::TAuditStructChecklistForm(TAuditStructChecklist& item)
    : TTemplateSDIForm({.Caption = ItemEditorCaption(item, item.Name()),
                        .Icon = "checklist",
                        .HelpContext = 303020,
                        .Size = {110, 40}}),
      Lines({.roots = [this] { return std::vector<TLine>{&FItem.Checklist()}; },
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
                          if (FShown) {
                              for (int index = 0; index < FShown->RefElements.Count(); ++index)
                                  rows.push_back(index);
                          }
                          return rows;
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
    References.field(Field{"ActiveOn", tr("Active on")}, [this](const int& index) {
        return FShown && index < FShown->RefElements.Count() ? ActiveOnText(FShown->RefElements[index].ActiveOn)
                                                             : QString();
    });

    Conclusions.createTable({Field{"ConclusionName", tr("Name"), FieldType::String, 1024}.required(),
                             Field{"ConclusionValue", tr("Value"), FieldType::Integer}.required()});

    // Settings that apply at once to the focused line.
    const auto repaintLines = [this] { Lines.repaint(); };
    rgListVisualisation.changed.add([this, repaintLines] {
        ApplyNow([this](auto& line) { line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt()); });
        repaintLines();
    });
    rgNumberingType.changed.add([this, repaintLines] {
        ApplyNow([this](auto& line) { line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt()); });
        repaintLines();
    });
    rgParentValue.changed.add([this, repaintLines] {
        ApplyNow(
            [this](auto& line) { line.ItemActivationOn = TChecklistItemActivation(rgParentValue.value().toInt()); });
        repaintLines();
    });
    rgDefaultValue.changed.add([this, repaintLines] {
        ApplyNow([this](auto& line) { line.ItemDefaultValue = TItemTriState(rgDefaultValue.value().toInt()); });
        repaintLines();
    });
    rgReference.changed.add(
        [this] { ApplyNow([this](auto& line) { line.ItemRefType = TItemRefType(rgReference.value().toInt()); }); });
    chInfoItem.changed.add([this, repaintLines] {
        ApplyNow([this](auto& line) { line.ItemInfoCaption = chInfoItem.value().toBool(); });
        repaintLines();
    });
    seWeightYes.changed.add([this] {
        ApplyNow([this](auto& line) {
            if (!line.IsRoot())
                line.ItemWeightOnY = int(seWeightYes.value().toInt64());
        });
    });
    seWeightNo.changed.add([this] {
        ApplyNow([this](auto& line) {
            if (!line.IsRoot())
                line.ItemWeightOnN = int(seWeightNo.value().toInt64());
        });
    });

    fraGeneral->edName.changed.add([this] { setWindowTitle(ItemEditorCaption(FItem, fraGeneral->edName.text())); });
    fraGeneral->Load(FItem);
    fraActivator->Load(FItem);
}

TAuditStructChecklistForm::~TAuditStructChecklistForm()
{
    References.clear();
    Lines.clear();
}

Layout TAuditStructChecklistForm::BuildLayout()
{
    const MenuItems lineCommands{acEAdd, acEDelete, acEPaste, Separator{},
                                 SubMenu{tr("Default value"), "", {acEDefaultNone, acEDefaultNo, acEDefaultYes}}};
    const MenuItems referenceCommands{
        acRefAdd,    acRefRemove,
        Separator{}, SubMenu{tr("Active on"), "", {acRefActiveOnBoth, acRefActiveOnYes, acRefActiveOnNo}},
        acRefMakeRO, acRefMakeRW};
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
                if (cell.is("Name") && line->ItemDefaultValue == itsNo)
                    style.cornerMark = Qt::red;
                else if (cell.is("Name") && line->ItemDefaultValue == itsYes)
                    style.cornerMark = Qt::darkGreen;
            })
            .draggable([this](const Row& row) { return Lines.node(row) && !Lines.node(row)->IsRoot(); })
            .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                    [this](const GridDrop& drop) { Drop(drop); })
            .onActivate([this] { EditCell(rst.dataSet()->current()); })
            .onCurrentChanged([this] { ShowLine(Focused()); })
            .contextMenu(lineCommands);
    Grid references = Grid{lvERefItems, References}
                          .columns({GridColumn{"No"}.width(40), GridColumn{"Name"}.stretch(),
                                    GridColumn{"Type"}.width(120), GridColumn{"ActiveOn"}.width(80)})
                          .readOnly()
                          .rowSelect()
                          .multiSelect()
                          .remember({})
                          .style([this](const GridCell& cell, CellStyle& style) {
                              const int index = References.node(cell.row);
                              if (cell.is("Type") && FShown && index < FShown->RefElements.Count() &&
                                  FShown->RefElements[index].ReadOnly)
                                  style.icon = icon("lock");
                          })
                          .contextMenu(referenceCommands);
    Grid conclusions = Grid{grConclusions, Conclusions}
                           .columns({GridColumn{"ConclusionName"}.stretch(), GridColumn{"ConclusionValue"}.width(80)})
                           .multiSelect()
                           .navigator();
    const Layout elementGeneral =
        Page{tr("General"),
             Across{Group{tr("Visualisation"), rgListVisualisation, rgNumberingType, chInfoItem, edBullet}.named(
                        "lgVisualisation"),
                    Column{Group{tr("Weight"), seWeightYes, seWeightNo}.named("lgWeight"),
                           Group{tr("Activation"), rgParentValue}.named("lgActivation")},
                    Column{Group{tr("Values"), rgDefaultValue}.named("lgValues"),
                           Group{tr("Links"), rgReference}.named("lgLinks")}}}
            .named("tsElementGeneral");
    return Column{
        Tabs{Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"),
             Page{tr("Items"),
                  Splitter{Across{Column{lines}.flush().stretch(1), ToolBar(lineCommands).vertical().named("tbLines")}
                               .flush()
                               .lines(16),
                           Tabs{elementGeneral,
                                Page{tr("References"), ToolBar(referenceCommands).named("tbReferences"), references}
                                    .named("tsReferences"),
                                Page{tr("Description"), Item{meElementDescription}.noCaption().stretch(1)}.named(
                                    "tsElementDescription"),
                                Page{tr("Dependencies"), Item{fraItemActivator}.noCaption().stretch(1)}
                                    .named("tsElementDependencies")
                                    .enabledWhen([this] { return FShown && !FShown->IsRoot() && FShown->Persist(); })}}
                      .vertical()}
                 .named("tsItems"),
             Page{tr("Conclusions"), conclusions}.named("tsConclusions"),
             Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies")},
        Buttons{Button{acSave}.primary(), acCancel}};
}

void TAuditStructChecklistForm::DoCreate()
{
    loading = true;
    Lines.reload();
    Lines.select(&FItem.Checklist());
    loading = false;
    LoadConclusions();
    ShowLine(Focused());
}

void TAuditStructChecklistForm::LoadConclusions()
{
    for (const auto& [points, text] : FItem.Conclusion().Entries())
        Conclusions.append({{"ConclusionName", text}, {"ConclusionValue", points}});
}

void TAuditStructChecklistForm::ApplyNow(const std::function<void(TAuditStructChecklistItem&)>& change)
{
    if (loading || !FShown)
        return;
    change(*FShown);
    FShown->DoChange();
}

void TAuditStructChecklistForm::TakeShownSettings()
{
    if (!FShown)
        return;
    TAuditStructChecklistItem& line = *FShown;
    line.ItemInfoCaption = chInfoItem.value().toBool();
    line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt());
    line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt());
    line.ItemActivationOn = TChecklistItemActivation(rgParentValue.value().toInt());
    const QString bullet = edBullet.text();
    line.ItemBullet = bullet.isEmpty() ? QChar('-') : bullet.front();
    if (!line.IsRoot()) {
        line.ItemWeightOnY = int(seWeightYes.value().toInt64());
        line.ItemWeightOnN = int(seWeightNo.value().toInt64());
        line.ItemDefaultValue = TItemTriState(rgDefaultValue.value().toInt());
    }
    line.ItemRefType = TItemRefType(rgReference.value().toInt());
    line.Description = meElementDescription.toPlainText();
    line.DoChange();
}

void TAuditStructChecklistForm::ShowLine(TLine line)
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
        seWeightYes.setValue(line->ItemWeightOnY);
        seWeightNo.setValue(line->ItemWeightOnN);
        rgParentValue.setValue(int(line->ItemActivationOn));
        rgDefaultValue.setValue(int(line->ItemDefaultValue));
        meElementDescription.setValue(line->Description);
    }
    chInfoItem.setLocked(!below);
    seWeightYes.setLocked(!below);
    seWeightNo.setLocked(!below);
    rgParentValue.setLocked(!below);
    rgDefaultValue.setLocked(!below);
    if (below && line->Persist())
        fraItemActivator->Load(line->Activator());
    else
        fraItemActivator->Unload();
    References.reload();
    loading = false;
}

void TAuditStructChecklistForm::AddLine()
{
    const TLine parent = Focused();
    if (!parent)
        return;
    TAuditStructChecklistItem& line = parent->Add();
    line.Name = "Item" + QString::number(line.Index());
    Lines.reload(parent);
    rst.setExpanded(Lines.find(parent), true);
}

void TAuditStructChecklistForm::DeleteLine()
{
    const TLine line = Focused();
    if (!line || line->IsRoot() || !confirm(tr("Delete record?")))
        return;
    TAuditStructChecklistItem* parent = line->Parent();
    // The rules of the lines that go are not to be written.
    const std::function<void(TAuditStructChecklistItem&)> forget = [&](TAuditStructChecklistItem& gone) {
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

void TAuditStructChecklistForm::acEPasteExecute()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    TAuditStructChecklistItem& parent = Focused() ? *Focused() : FItem.Checklist();
    PasteLines(parent, text);
    Lines.reload(&parent);
    rst.setExpanded(Lines.find(&parent), true);
}

void TAuditStructChecklistForm::PasteLines(TAuditStructChecklistItem& parent, const QString& text)
{
    quenley::PasteLines(parent, text);
}

std::vector<int> TAuditStructChecklistForm::SelectedReferences() const
{
    std::vector<int> indexes;
    if (!lvERefItems.dataSet())
        return indexes;
    for (const int index : References.nodes(lvERefItems.selectedRows()))
        indexes.push_back(index);
    return indexes;
}

void TAuditStructChecklistForm::AddReferences()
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

void TAuditStructChecklistForm::RemoveReferences()
{
    std::vector<int> indexes = SelectedReferences();
    if (!FShown || indexes.empty() || !confirm(tr("Remove selected reference?")))
        return;
    std::ranges::sort(indexes, std::greater<>());
    for (const int index : indexes)
        FShown->RefElements.Delete(index);
    References.reload();
}

void TAuditStructChecklistForm::SetReferencesActiveOn(TChecklistItemActivation activeOn)
{
    for (const int index : SelectedReferences())
        FShown->RefElements.SetActiveOn(index, activeOn);
    References.repaint();
}

void TAuditStructChecklistForm::SetReferencesReadOnly(bool readOnly)
{
    for (const int index : SelectedReferences())
        FShown->RefElements.SetReadOnly(index, readOnly);
    References.repaint();
}

void TAuditStructChecklistForm::EditCell(const Row& row)
{
    const TLine line = Lines.node(row);
    if (!line || line->IsRoot())
        return;
    const bool code = rst.currentColumn() && rst.currentColumn()->name() == "Code";
    QString text = code ? line->Shif : line->Name;
    const IVelCoreDialogs::TTextEdit options{.Length = code ? 20 : 1024,
                                             .Caption = code ? QString() : tr("UID: ") + QString::number(line->UID)};
    if (!VelServices->GetDialogs().EditText(text, options))
        return;
    (code ? line->Shif : line->Name) = text;
    line->DoChange();
    Lines.repaint();
}

namespace {

int DropWhere(DropPosition position)
{
    return position == DropPosition::Above ? -1 : position == DropPosition::Below ? 1 : 0;
}

} // namespace

bool TAuditStructChecklistForm::CanDrop(const GridDrop& drop) const
{
    if (drop.from != &rst || drop.modifiers != Qt::ShiftModifier || drop.rows.size() != 1 || !drop.target)
        return false;
    const TLine moving = Lines.node(drop.rows.front());
    const TLine target = Lines.node(drop.target);
    return moving && target && LineDropPlace(*moving, *target, DropWhere(drop.position));
}

void TAuditStructChecklistForm::Drop(const GridDrop& drop)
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

void TAuditStructChecklistForm::TakeConclusions()
{
    TAuditStructChecklistConclusions& conclusions = FItem.Conclusion();
    std::map<int, QString> shown;
    for (const Row& row : Conclusions.rows())
        shown[row["ConclusionValue"].toInt()] = row["ConclusionName"].toString();
    std::vector<int> gone;
    for (const auto& [points, text] : conclusions.Entries()) {
        if (!shown.contains(points))
            gone.push_back(points);
    }
    for (const int points : gone)
        conclusions.Remove(points);
    for (const auto& [points, text] : shown) {
        if (conclusions.Entries().contains(points) && conclusions.Entries().at(points) == text)
            continue;
        conclusions.Set(points, text);
        FItem.DoChange();
    }
    if (!gone.empty())
        FItem.DoChange();
}

void TAuditStructChecklistForm::SaveExecute()
{
    if (Conclusions.isEditing())
        Conclusions.post();
    TakeShownSettings();
    SaveScope save(FItem.Store().Work());
    fraGeneral->Save(FItem);
    if (!FItem.Persist() || FItem.ID() < 0)
        FItem.Save();
    fraActivator->Save();
    TakeConclusions();
    // The rules of the lines that were visited are written under the IDs that the lines have once stored.
    FItem.Save();
    fraItemActivator->Save();
    Close(mrOk);
}

} // namespace quenley
