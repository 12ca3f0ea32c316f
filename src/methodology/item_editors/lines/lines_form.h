#pragma once

#include "core/rights/element_access.h"
#include "core/services/core_dialogs.h"
#include "core/services/vel_services.h"
#include "methodology/item_editors/exchange/line_sheet.h"
#include "methodology/item_editors/lines/struct_line.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "methodology/model/item_kinds.h"
#include "methodology/structure/activation/activator_frame.h"
#include "methodology/structure/items_browser/items_browser.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid.h"
#include "platform/grid/object_tree.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/theme/icons.h"
#include "ui/settings/app_properties.h"
#include "ui/templates/base/template_form.h"

#include <QApplication>
#include <QClipboard>

#include <set>

namespace quenley {

/// The font size of each level of a tree of lines, from the user's settings and the tree's own size: the root two
/// points above the root size, each level two less but never below the smallest; a level past the last entry takes it.
inline std::vector<int> LevelFontSizes(int rootSize, int minimumSize, int treeSize)
{
    const int last = std::max(0, (rootSize - treeSize) / 2 + 2);
    std::vector<int> sizes;
    for (int level = 0; level <= last; ++level)
        sizes.push_back(std::max(minimumSize, rootSize + 2 - 2 * level));
    return sizes;
}

/// What the editors of checklists and audit programs share: the tree of lines with the settings of the focused one,
/// its references, description and rules, the item's General and Dependencies pages, and the save. A kind adds its
/// own settings and pages through the hooks. Everything is changed in memory; Save writes the pages into the item,
/// whose Edit then stores it.
template <class L>
class TAuditStructLinesForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructLinesForm)

    /// By level: sizes for the rows of the tree.
    std::vector<int> FLevelFonts;

public:
    using TLine = L*;

    ObjectTree<TLine> Lines;
    ObjectTree<int> References;
    DataGrid rst{"rst"};
    DataGrid lvERefItems{"lvERefItems"};
    TAuditMethodFrameStepItemGeneral* fraGeneral;

    RadioEditor rgListVisualisation{
        "rgListVisualisation", tr("List visualisation"), {tr("None"), tr("Numbering"), tr("Bullet"), tr("Code")}};
    RadioEditor rgNumberingType{"rgNumberingType",
                                tr("Numbering type"),
                                {"1,2,3,...", "I,II,III,...", "A,B,C,...", "a,b,c,...", "1.1,1.2,..."}};
    CheckEditor chInfoItem{"chInfoItem", tr("Information item")};
    LineEditor edBullet{Field{"edBullet", tr("Bullet"), FieldType::String, 1}};
    RadioEditor rgReference;
    MemoEditor meElementDescription{Field{"meElementDescription", tr("Description"), FieldType::Memo, 4096}};

    /// Adds a line below `parent` for each line of the text: "code<Tab>name", or the name alone.
    void PasteLines(L& parent, const QString& text) { quenley::PasteLines(parent, text); }

protected:
    /// `itemsCaption` names the reference mode that takes references.
    TAuditStructLinesForm(TBasicStepItem& item, std::function<L&()> root, const TWindowInfo& info,
                          const QString& itemsCaption, const TItemTreeProperties& fonts)
        : TTemplateSDIForm(info),
          FLevelFonts(LevelFontSizes(fonts.RootFontSize, fonts.ItemMinFontSize, QApplication::font().pointSize())),
          Lines({.roots = [root] { return std::vector<TLine>{&root()}; },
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
          fraGeneral(new TInstance<TAuditMethodFrameStepItemGeneral>()),
          rgReference("rgReference", tr("Reference"), {tr("None"), tr("Value"), itemsCaption}),
          FStepItem(item),
          FRoot(std::move(root)),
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
            return ShownReference(index) ? ShownReference(index)->ShifName() : QString();
        });
        References.field(Field{"Type", tr("Type")}, [this](const int& index) {
            return ShownReference(index) ? StepItemsFactory().TypeByID(ShownReference(index)->ItemType).Name()
                                         : QString();
        });

        // Settings that apply at once to the focused line.
        rgListVisualisation.changed.add([this] {
            ApplyNow([this](L& line) { line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt()); });
            Lines.repaint();
        });
        rgNumberingType.changed.add([this] {
            ApplyNow([this](L& line) { line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt()); });
            Lines.repaint();
        });
        rgReference.changed.add(
            [this] { ApplyNow([this](L& line) { line.ItemRefType = TItemRefType(rgReference.value().toInt()); }); });
        chInfoItem.changed.add([this] {
            ApplyNow([this](L& line) { line.ItemInfoCaption = chInfoItem.value().toBool(); });
            Lines.repaint();
        });

        fraGeneral->edName.changed.add(
            [this] { setWindowTitle(ItemEditorCaption(FStepItem, fraGeneral->edName.text())); });
        fraGeneral->Load(FStepItem);
        fraActivator->Load(FStepItem);
    }

    ~TAuditStructLinesForm() override
    {
        References.clear();
        Lines.clear();
    }

    // The hooks of a kind.

    /// Shows the kind's own settings of the line; `below` tells a line from the root.
    virtual void ShowOwn(L& /*line*/, bool /*below*/) {}
    /// Writes them back into the line.
    virtual void TakeOwn(L& /*line*/) {}
    /// Before the shown settings are taken on Save: edits in the kind's own pages.
    virtual void PostOwnPages() {}
    /// Once the item has its row: what the kind's pages hold, into the item.
    virtual void TakeOwnPages() {}
    virtual void StyleLine(const L& /*line*/, const GridCell& /*cell*/, CellStyle& /*style*/) const {}
    /// The caption of the text dialog of a line's name.
    virtual QString NameDialogCaption(const L& /*line*/) const { return {}; }
    /// In an engagement: the marks (ITEM_ID, COMPLETED, COMPLETED_BY, CHECKED, CHECKED_BY_MANAGER,
    /// CHECKED_BY_PARTNER) of the item's lines (:AUDIT_ID, :ITEM_ID) that bear any, with the member's level on the
    /// paper (PAPER_LEVEL), which an editor opened on its own does not know otherwise.
    virtual const Sql* LineMarksQuery() const { return nullptr; }

    /// A line of an engagement that is signed off for the member keeps what was signed, as the server does: one that
    /// bears a review mark, or that another completed where he does not control the paper. Its text, settings, rules,
    /// references and objectives only show, and neither it nor a line above it is deleted, as its answer would go
    /// with it.
    bool SignedOff(const L& line) const { return FSignedOff.contains(line.ID()); }
    bool BranchSignedOff(const L& line) const
    {
        if (SignedOff(line))
            return true;
        for (int index = 0; index < line.Count(); ++index)
            if (BranchSignedOff(line[index]))
                return true;
        return false;
    }
    /// Whether a line's parent and caption decide whether the lines below it are on, as a checklist's questions are
    /// asked by the answer above them. There a branch that holds a signed-off line keeps its parent and caption, so
    /// that the signed answer stays asked.
    virtual bool PlaceSwitchesBelow() const { return false; }
    bool KeepsPlace(const L& line) const { return PlaceSwitchesBelow() && BranchSignedOff(line); }

    // The pieces of a kind's layout.

    Grid LinesGrid(const MenuItems& contextMenu)
    {
        return Grid{rst, Lines}
            .columns({GridColumn{"Name"}.stretch(), GridColumn{"Code"}.width(100),
                      GridColumn{"Numbering"}.width(90).readOnly()})
            .unsortable()
            .updateOnly()
            .expanded()
            .wrapText()
            .remember({})
            .canEdit([this](const GridCell& cell) {
                const TLine line = Lines.node(cell.row);
                return line && !line->IsRoot() && !SignedOff(*line);
            })
            .style([this](const GridCell& cell, CellStyle& style) {
                const TLine line = Lines.node(cell.row);
                if (!line)
                    return;
                if (line->IsRoot() || cell.is("Numbering"))
                    style.background = QApplication::palette().toolTipBase().color();
                style.bold = cell.level <= 1;
                style.sizeDelta = FLevelFonts[std::min<std::size_t>(cell.level, FLevelFonts.size() - 1)] -
                                  QApplication::font().pointSize();
                StyleLine(*line, cell, style);
            })
            .draggable([this](const Row& row) { return Lines.node(row) && !Lines.node(row)->IsRoot(); })
            .onDrop([this](const GridDrop& drop) { return CanDrop(drop); },
                    [this](const GridDrop& drop) { Drop(drop); })
            .onActivate([this] { EditCell(rst.dataSet()->current()); })
            .onCurrentChanged([this] { ShowLine(Focused()); })
            .contextMenu(contextMenu);
    }

    Grid ReferencesGrid(std::vector<GridColumn> columns, const MenuItems& contextMenu)
    {
        return Grid{lvERefItems, References}
            .columns(std::move(columns))
            .readOnly()
            .rowSelect()
            .remember({})
            .style([this](const GridCell& cell, CellStyle& style) {
                const TAuditRefStepItem* reference = ShownReference(References.node(cell.row));
                if (cell.is("Type") && reference && reference->ReadOnly)
                    style.icon = icon("lock");
            })
            .contextMenu(contextMenu);
    }

    /// The "Items" page: the tree with its commands above the line's pages, whose first is `lineGeneral`.
    Layout ItemsPage(Layout lineGeneral, const MenuItems& lineCommands, const MenuItems& referenceCommands,
                     Grid references)
    {
        return Page{tr("Items"),
                    Splitter{Across{Column{LinesGrid(lineCommands)}.flush().stretch(1),
                                    ToolBar(lineCommands).vertical().named("tbLines")}
                                 .flush()
                                 .lines(16),
                             Tabs{std::move(lineGeneral),
                                  Page{tr("References"), ToolBar(referenceCommands).named("tbReferences"),
                                       std::move(references)}
                                      .named("tsReferences"),
                                  Page{tr("Description"), Item{meElementDescription}.noCaption().stretch(1)}.named(
                                      "tsElementDescription"),
                                  Page{tr("Dependencies"), Item{fraItemActivator}.noCaption().stretch(1)}
                                      .named("tsElementDependencies")
                                      .enabledWhen([this] {
                                          return FShown && !FShown->IsRoot() && FShown->Persist() &&
                                                 !SignedOff(*FShown);
                                      })}}
                        .vertical()}
            .named("tsItems");
    }

    Layout GeneralPage() { return Page{tr("General"), Item{fraGeneral}.noCaption().stretch(1)}.named("tsGeneral"); }
    Layout DependenciesPage()
    {
        return Page{tr("Dependencies"), Item{fraActivator}.noCaption().stretch(1)}.named("tsDependencies");
    }
    Layout FormButtons(Action& importAction, Action& exportAction)
    {
        return Buttons{importAction, exportAction, Stretch{}, Button{acSave}.primary(), acCancel};
    }

    /// Reads a workbook that the user picks into the lines, after the shown settings went into their line.
    void ImportFromWorkbook(const std::function<void(const QString&)>& load)
    {
        const QString file = askOpenFile({.title = tr("Import"), .filter = WorkbookFilter()});
        if (file.isEmpty())
            return;
        TakeShownSettings();
        load(file);
        ReloadLines();
    }

    void ExportToWorkbook(const std::function<void(const QString&)>& save)
    {
        const QString file = askSaveFile({.title = tr("Export"),
                                          .filter = WorkbookFilter(),
                                          .fileName = WorkbookFileName(FStepItem.ShifName()),
                                          .extension = "xls"});
        if (file.isEmpty())
            return;
        TakeShownSettings();
        save(file);
    }

    void DoCreate() override
    {
        if (const Sql* marked = LineMarksQuery(); marked && FStepItem.Store().IsEngagement()) {
            const auto mark = [](const Query& row, const char* column, const char* by = nullptr) {
                return TReviewMark{.Set = row[column].toBool(), .By = by && !row[by].isNull() ? row[by].toInt64() : -1};
            };
            for (const Query& row : FStepItem.Store().Work().query(
                     *marked, {{"AUDIT_ID", FStepItem.Store().AuditID()}, {"ITEM_ID", FStepItem.ID()}})) {
                const TReviewMarks marks{.Completed = mark(row, "COMPLETED", "COMPLETED_BY"),
                                         .Checked = mark(row, "CHECKED"),
                                         .CheckedByManager = mark(row, "CHECKED_BY_MANAGER"),
                                         .CheckedByPartner = mark(row, "CHECKED_BY_PARTNER")};
                const TAuditAccessLevel level =
                    EngagementAccessChecked() ? StoredAccessLevel(row["PAPER_LEVEL"].toInt()) : aalController;
                if (SignedOffFor(level, marks, CurrentEmployeeID()))
                    FSignedOff.insert(row["ITEM_ID"].toInt64());
            }
        }
        loading = true;
        Lines.reload();
        Lines.select(&FRoot());
        loading = false;
        LoadOwnPages();
        ShowLine(Focused());
    }
    virtual void LoadOwnPages() {}

    TLine Focused() const { return Lines.current(); }
    TLine Shown() const { return FShown; }
    const TAuditRefStepItem* ShownReference(int index) const
    {
        return FShown && index >= 0 && index < FShown->RefElements.Count() ? &FShown->RefElements[index] : nullptr;
    }
    bool Loading() const { return loading; }

    /// Runs a change of the focused line that an editor makes at once.
    void ApplyNow(const std::function<void(L&)>& change)
    {
        if (loading || !FShown)
            return;
        change(*FShown);
        FShown->DoChange();
    }

    std::vector<int> SelectedReferences() const
    {
        std::vector<int> indexes;
        if (!lvERefItems.dataSet())
            return indexes;
        for (const int index : References.nodes(lvERefItems.selectedRows()))
            indexes.push_back(index);
        return indexes;
    }
    /// The focused line's references are selected, and they are the member's to change.
    bool HasReferenceSelection() const { return Focused() && !SignedOff(*Focused()) && !SelectedReferences().empty(); }

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acEAdd{&rst,
                  "acEAdd",
                  tr("Add"),
                  "add",
                  {.run = [this] { AddLine(); }, .enabled = [this] { return bool(Focused()); }}};
    Action acEDelete{&rst,
                     "acEDelete",
                     tr("Delete"),
                     "delete",
                     {.run = [this] { DeleteLine(); },
                      .enabled = [this] { return Focused() && !Focused()->IsRoot() && !BranchSignedOff(*Focused()); }}};
    Action acEPaste{&rst, "acEPaste", tr("Paste"), "paste", {.hint = tr("Paste from clipboard"), .run = [this] {
                                                                 PasteFromClipboard();
                                                             }}};
    Action acRefAdd{&lvERefItems,
                    "acRefAdd",
                    tr("Add"),
                    "add",
                    {.run = [this] { AddReferences(); },
                     .enabled =
                         [this] {
                             // The engagement's copy of a paper edited without its methodology's tree picks in the
                             // tree of its engagement, when that is the current one.
                             return Focused() && Focused()->ItemRefType == irtElements && !SignedOff(*Focused()) &&
                                    (FStepItem.Method() || MayPickEngagementReference(*Focused()));
                         }}};
    Action acRefMakeRO{
        &lvERefItems,
        "acRefMakeRO",
        tr("Read-only"),
        "lock",
        {.run = [this] { SetReferencesReadOnly(true); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefMakeRW{
        &lvERefItems,
        "acRefMakeRW",
        tr("Read/Write"),
        "unlock",
        {.run = [this] { SetReferencesReadOnly(false); }, .enabled = [this] { return HasReferenceSelection(); }}};

    /// Shows the line's settings, after those of the line that was shown went back into it.
    void ShowLine(TLine line)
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
            ShowOwn(*line, below);
        }
        const bool signedOff = line && SignedOff(*line);
        chInfoItem.setLocked(!below || signedOff || KeepsPlace(*line));
        for (Editor* editor : std::initializer_list<Editor*>{&rgListVisualisation, &rgNumberingType, &edBullet,
                                                             &rgReference, &meElementDescription})
            editor->setLocked(signedOff);
        // A signed-off line's rules are not taken into the frame, whose save would write them again.
        if (below && line->Persist() && !signedOff)
            fraItemActivator->Load(line->Activator());
        else
            fraItemActivator->Unload();
        References.reload();
        LineShown();
        loading = false;
    }
    /// After a line was shown, with the kind's lists that depend on it.
    virtual void LineShown() {}

    /// Rebuilds the tree, after the lines changed wholesale.
    void ReloadLines()
    {
        TakeShownSettings();
        FShown = nullptr;
        loading = true;
        Lines.reload();
        Lines.select(&FRoot());
        loading = false;
        ShowLine(Focused());
    }

    void TakeShownSettings()
    {
        if (!FShown)
            return;
        L& line = *FShown;
        if (!line.IsRoot())
            line.ItemInfoCaption = chInfoItem.value().toBool();
        line.ItemOrderType = TItemOrderType(rgListVisualisation.value().toInt());
        line.ItemNumbering = TItemNumbering(rgNumberingType.value().toInt());
        const QString bullet = edBullet.text();
        line.ItemBullet = bullet.isEmpty() ? QChar('-') : bullet.front();
        line.ItemRefType = TItemRefType(rgReference.value().toInt());
        line.Description = meElementDescription.toPlainText();
        TakeOwn(line);
        line.DoChange();
    }

private:
    void AddLine()
    {
        const TLine parent = Focused();
        if (!parent)
            return;
        L& line = parent->Add();
        line.Name = "Item" + QString::number(line.Index());
        Lines.reload(parent);
        rst.setExpanded(Lines.find(parent), true);
    }

    void DeleteLine()
    {
        const TLine line = Focused();
        if (!line || line->IsRoot() || !confirm(tr("Delete record?")))
            return;
        L* parent = line->Parent();
        // The rules of the lines that go are not to be written.
        const std::function<void(L&)> forget = [&](L& gone) {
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

    void PasteFromClipboard()
    {
        const QString text = QApplication::clipboard()->text();
        if (text.isEmpty())
            return;
        L& parent = Focused() ? *Focused() : FRoot();
        PasteLines(parent, text);
        Lines.reload(&parent);
        rst.setExpanded(Lines.find(&parent), true);
    }

    void AddReferences()
    {
        const TLine line = Focused();
        if (!line || line->ItemRefType != irtElements)
            return;
        TAuditMethod* method = FStepItem.Method();
        if (!method) {
            if (const std::optional<TAuditRefStepItem> picked = PickEngagementReference(*line)) {
                const bool known = std::ranges::any_of(
                    line->RefElements, [&](const TAuditRefStepItem& ref) { return ref.ID == picked->ID; });
                if (!known)
                    line->RefElements.Add(*picked);
            }
            References.reload();
            return;
        }
        for (TBasicStepItem* chosen : SelectStepItems(*method, &FStepItem)) {
            const bool known = std::ranges::any_of(
                line->RefElements, [&](const TAuditRefStepItem& ref) { return ref.ID == chosen->ID(); });
            if (!known)
                line->RefElements.Add(TAuditRefStepItem::To(*chosen));
        }
        References.reload();
    }

protected:
    void RemoveReferences()
    {
        std::vector<int> indexes = SelectedReferences();
        if (!FShown || indexes.empty() || !confirm(tr("Remove selected reference?")))
            return;
        std::ranges::sort(indexes, std::greater<>());
        for (const int index : indexes)
            FShown->RefElements.Delete(index);
        References.reload();
    }

private:
    void SetReferencesReadOnly(bool readOnly)
    {
        for (const int index : SelectedReferences())
            FShown->RefElements.SetReadOnly(index, readOnly);
        References.repaint();
    }

    void EditCell(const Row& row)
    {
        const TLine line = Lines.node(row);
        if (!line || line->IsRoot() || SignedOff(*line))
            return;
        const bool code = rst.currentColumn() && rst.currentColumn()->name() == "Code";
        QString text = code ? line->Shif : line->Name;
        const IVelCoreDialogs::TTextEdit options{.Length = code ? 20 : 1024,
                                                 .Caption = code ? QString() : NameDialogCaption(*line)};
        if (!VelServices->GetDialogs().EditText(text, options))
            return;
        (code ? line->Shif : line->Name) = text;
        line->DoChange();
        Lines.repaint();
    }

    static int DropWhere(DropPosition position)
    {
        return position == DropPosition::Above ? -1 : position == DropPosition::Below ? 1 : 0;
    }

    bool CanDrop(const GridDrop& drop) const
    {
        if (drop.from != &rst || drop.modifiers != Qt::ShiftModifier || drop.rows.size() != 1 || !drop.target)
            return false;
        const TLine moving = Lines.node(drop.rows.front());
        const TLine target = Lines.node(drop.target);
        if (!moving || !target)
            return false;
        const std::optional<TLineDrop> place = LineDropPlace(*moving, *target, DropWhere(drop.position));
        return place && (place->Destination == moving->Parent() || !KeepsPlace(*moving));
    }

    void Drop(const GridDrop& drop)
    {
        const TLine moving = Lines.node(drop.rows.front());
        const TLine target = Lines.node(drop.target);
        if (!moving || !target)
            return;
        if (const std::optional<TLineDrop> place = LineDropPlace(*moving, *target, DropWhere(drop.position));
            place && (place->Destination == moving->Parent() || !KeepsPlace(*moving))) {
            moving->Parent()->MoveTo(*moving, *place->Destination, place->Position);
            // Built anew: the grid keeps the order of the rows that it knows.
            Lines.clear();
            Lines.reload();
            Lines.select(moving);
        }
    }

    void SaveExecute()
    {
        PostOwnPages();
        TakeShownSettings();
        SaveScope save(FStepItem.Store().Work());
        fraGeneral->Save(FStepItem);
        if (!FStepItem.Persist() || FStepItem.ID() < 0)
            FStepItem.Save();
        fraActivator->Save();
        TakeOwnPages();
        // The rules of the lines that were visited are written under the IDs that the lines have once stored.
        FStepItem.Save();
        fraItemActivator->Save();
        Close(mrOk);
    }

    TBasicStepItem& FStepItem;
    std::function<L&()> FRoot;
    TAuditMethodFrameStepItemActivator* fraActivator;
    TAuditMethodFrameActivator* fraItemActivator;
    TLine FShown = nullptr;
    /// The lines signed off for the member, read when the editor opens.
    std::set<qint64> FSignedOff;
    bool loading = false;
};

} // namespace quenley
