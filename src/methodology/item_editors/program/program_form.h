#pragma once

#include "methodology/item_editors/pages/item_pages.h"
#include "methodology/item_editors/program/program_item.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/object_tree.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

class TAuditMethodFrameActivator;

/// The editor of an audit program item: its procedures with their settings, objectives, references and rules, and
/// the program's objectives. Everything is changed in memory; Save writes the pages into the item, whose Edit then
/// stores it.
class TAuditStructProgramsForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructProgramsForm)

public:
    using TLine = TAuditStructProgramItem*;

    ObjectTree<TLine> Lines;
    ObjectTree<int> References;
    /// The program's objectives by ID: on their page, and ticked for the focused procedure.
    ObjectTree<qint64> Objectives;
    ObjectTree<qint64> ProcedureObjectives;
    DataGrid rst{"rst"};
    DataGrid lvERefItems{"lvERefItems"};
    DataGrid vstObjectives{"vstObjectives"};
    DataGrid vstEObjectives{"vstEObjectives"};
    TAuditMethodFrameStepItemGeneral* fraGeneral;

    RadioEditor rgListVisualisation{
        "rgListVisualisation", tr("List visualisation"), {tr("None"), tr("Numbering"), tr("Bullet"), tr("Code")}};
    RadioEditor rgNumberingType{"rgNumberingType",
                                tr("Numbering type"),
                                {"1,2,3,...", "I,II,III,...", "A,B,C,...", "a,b,c,...", "1.1,1.2,..."}};
    CheckEditor chInfoItem{"chInfoItem", tr("Information item")};
    LineEditor edBullet{Field{"edBullet", tr("Bullet"), FieldType::String, 1}};
    RadioEditor rgReference{"rgReference", tr("Reference"), {tr("None"), tr("Value"), tr("Item")}};
    MemoEditor meElementDescription{Field{"meElementDescription", tr("Description"), FieldType::Memo, 4096}};

protected:
    explicit TAuditStructProgramsForm(TAuditStructProgram& item);
    ~TAuditStructProgramsForm() override;

    Layout BuildLayout() override;
    void DoCreate() override;

private:
    TLine Focused() const { return Lines.current(); }
    int ObjectiveIndex(qint64 id) const;
    void ShowLine(TLine line);
    void TakeShownSettings();
    void ApplyNow(const std::function<void(TAuditStructProgramItem&)>& change);
    void AddLine();
    void DeleteLine();
    void PasteLines();
    void AddReferences();
    void RemoveReferences();
    std::vector<int> SelectedReferences() const;
    void SetReferencesReadOnly(bool readOnly);
    bool HasReferenceSelection() const { return Focused() && !SelectedReferences().empty(); }
    void AddObjective();
    void DeleteObjective();
    void PasteObjectives();
    void RefreshObjectives();
    bool CanDrop(const GridDrop& drop) const;
    void Drop(const GridDrop& drop);
    void SaveExecute();

    TAuditStructProgram& FItem;
    TAuditMethodFrameStepItemActivator* fraActivator;
    TAuditMethodFrameActivator* fraItemActivator;
    TLine FShown = nullptr;
    bool loading = false;

    Action acSave{this, "acSave", tr("Save"), "save", {.shortcut = "Ctrl+S", .run = [this] { SaveExecute(); }}};
    Action acCancel{this, "acCancel", tr("Cancel"), "cancel", [this] { Close(mrCancel); }};
    Action acEAdd{&rst,
                  "acEAdd",
                  tr("Add"),
                  "add",
                  {.run = [this] { AddLine(); }, .enabled = [this] { return bool(Focused()); }}};
    Action acEDelete{
        &rst,
        "acEDelete",
        tr("Delete"),
        "delete",
        {.run = [this] { DeleteLine(); }, .enabled = [this] { return Focused() && !Focused()->IsRoot(); }}};
    Action acEPaste{
        &rst, "acEPaste", tr("Paste"), "paste", {.hint = tr("Paste from clipboard"), .run = [this] { PasteLines(); }}};
    Action acRefAdd{&lvERefItems,
                    "acRefAdd",
                    tr("Add"),
                    "add",
                    {.run = [this] { AddReferences(); },
                     .enabled = [this] { return Focused() && Focused()->ItemRefType == irtElements; }}};
    Action acRefRemove{&lvERefItems,
                       "acRefRemove",
                       tr("Delete"),
                       "remove",
                       {.run = [this] { RemoveReferences(); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefMakeRO{
        &lvERefItems,
        "acRefMakeRO",
        tr("Read only"),
        "lock",
        {.run = [this] { SetReferencesReadOnly(true); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefMakeRW{
        &lvERefItems,
        "acRefMakeRW",
        tr("Read/Write"),
        "unlock",
        {.run = [this] { SetReferencesReadOnly(false); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acTAdd{&vstObjectives, "acTAdd", tr("Add"), "add", [this] { AddObjective(); }};
    Action acTDelete{&vstObjectives,
                     "acTDelete",
                     tr("Delete"),
                     "delete",
                     {.run = [this] { DeleteObjective(); },
                      .enabled = [this] { return ObjectiveIndex(Objectives.current()) >= 0; }}};
    Action acTPaste{
        &vstObjectives, "acTPaste", tr("Paste"), "paste", {.hint = tr("Paste from clipboard"), .run = [this] {
                                                               PasteObjectives();
                                                           }}};
};

} // namespace quenley
