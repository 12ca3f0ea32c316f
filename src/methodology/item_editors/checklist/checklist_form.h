#pragma once

#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/pages/item_pages.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditMethodFrameActivator;

/// The editor of a checklist item: its questions with their settings, references and rules, and its conclusions.
/// Everything is changed in memory; Save writes the pages into the item, whose Edit then stores it.
class TAuditStructChecklistForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructChecklistForm)

public:
    using TLine = TAuditStructChecklistItem*;

    ObjectTree<TLine> Lines;
    ObjectTree<int> References;
    DataSet Conclusions;
    DataGrid rst{"rst"};
    DataGrid lvERefItems{"lvERefItems"};
    DataGrid grConclusions{"grConclusions"};
    TAuditMethodFrameStepItemGeneral* fraGeneral;

    RadioEditor rgListVisualisation{
        "rgListVisualisation", tr("List visualisation"), {tr("None"), tr("Numbering"), tr("Bullet"), tr("Code")}};
    RadioEditor rgNumberingType{"rgNumberingType",
                                tr("Numbering type"),
                                {"1,2,3,...", "I,II,III,...", "A,B,C,...", "a,b,c,...", "1.1,1.2,..."}};
    CheckEditor chInfoItem{"chInfoItem", tr("Information item")};
    LineEditor edBullet{Field{"edBullet", tr("Bullet"), FieldType::String, 1}};
    NumberEditor seWeightYes{"seWeightYes", tr("when YES")};
    NumberEditor seWeightNo{"seWeightNo", tr("when NO")};
    RadioEditor rgParentValue{"rgParentValue", tr("Parent value"), {tr("Any"), tr("Yes"), tr("No")}};
    RadioEditor rgDefaultValue{"rgDefaultValue", tr("Default value"), {tr("Not applicable"), tr("No"), tr("Yes")}};
    RadioEditor rgReference{"rgReference", tr("Reference"), {tr("None"), tr("Value"), tr("Items")}};
    MemoEditor meElementDescription{Field{"meElementDescription", tr("Description"), FieldType::Memo, 4096}};

    /// Adds a line below `parent` for each line of the text: "code<Tab>name", or the name alone.
    void PasteLines(TAuditStructChecklistItem& parent, const QString& text);

protected:
    explicit TAuditStructChecklistForm(TAuditStructChecklist& item);
    ~TAuditStructChecklistForm() override;

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    TLine Focused() const { return Lines.current(); }
    void ShowLine(TLine line);
    void TakeShownSettings();
    void ApplyNow(const std::function<void(TAuditStructChecklistItem&)>& change);
    void LoadConclusions();
    void TakeConclusions();
    void AddLine();
    void DeleteLine();
    void AddReferences();
    void RemoveReferences();
    std::vector<int> SelectedReferences() const;
    void EditCell(const Row& row);
    bool CanDrop(const GridDrop& drop) const;
    void Drop(const GridDrop& drop);
    void SaveExecute();

    TAuditStructChecklist& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;
    TAuditMethodFrameActivator* fraItemActivator;
    TLine FShown = nullptr;
    bool loading = false;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acEAdd{&rst, "acEAdd", tr("Add"), "add", [this] { AddLine(); }};
    Action acEDelete{
        &rst,
        "acEDelete",
        tr("Delete"),
        "delete",
        {.run = [this] { DeleteLine(); }, .enabled = [this] { return Focused() && !Focused()->IsRoot(); }}};
    Action acEPaste{&rst, "acEPaste", tr("Paste"), "paste", {.hint = tr("Paste from clipboard"), .run = [this] {
                                                                 acEPasteExecute();
                                                             }}};
    Action acEDefaultNone{&rst, "acEDefaultNone", tr("Not applicable"), "", [this] { rgDefaultValue.enter(0); }};
    Action acEDefaultNo{&rst, "acEDefaultNo", tr("No"), "", [this] { rgDefaultValue.enter(1); }};
    Action acEDefaultYes{&rst, "acEDefaultYes", tr("Yes"), "", [this] { rgDefaultValue.enter(2); }};
    Action acRefAdd{&lvERefItems,
                    "acRefAdd",
                    tr("Add"),
                    "add",
                    {.run = [this] { AddReferences(); },
                     .enabled = [this] { return Focused() && Focused()->ItemRefType == irtElements; }}};
    Action acRefRemove{&lvERefItems,
                       "acRefRemove",
                       tr("Remove"),
                       "remove",
                       {.run = [this] { RemoveReferences(); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefActiveOnBoth{
        &lvERefItems,
        "acRefActiveOnBoth",
        tr("Always"),
        "",
        {.run = [this] { SetReferencesActiveOn(ciaBoth); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefActiveOnYes{
        &lvERefItems,
        "acRefActiveOnYes",
        tr("Yes"),
        "",
        {.run = [this] { SetReferencesActiveOn(ciaYes); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefActiveOnNo{
        &lvERefItems,
        "acRefActiveOnNo",
        tr("No"),
        "",
        {.run = [this] { SetReferencesActiveOn(ciaNo); }, .enabled = [this] { return HasReferenceSelection(); }}};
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

    void acEPasteExecute();
    bool HasReferenceSelection() const { return Focused() && !SelectedReferences().empty(); }
    void SetReferencesActiveOn(TChecklistItemActivation activeOn);
    void SetReferencesReadOnly(bool readOnly);
};

} // namespace quenley
