/*
 * Extends the shared line editor with what a checklist question adds: weights, a default answer,
 * the parent's answer that switches the question on, and a grid of conclusions. The overrides hook
 * these into the base form's layout, showing, taking and posting of lines, while the form keeps a
 * reference to the checklist being edited. The workbook actions pass the chosen file on to that
 * checklist, and the reference actions work on the selection in the references list.
 */
#pragma once

#include "methodology/item_editors/checklist/checklist_item.h"
#include "methodology/item_editors/lines/lines_form.h"

namespace quenley {

/// The editor of a checklist item: its questions with their settings, references and rules, and its conclusions.
class TAuditStructChecklistForm : public TAuditStructLinesForm<TAuditStructChecklistItem>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructChecklistForm)

public:
    DataSet Conclusions;
    DataGrid grConclusions{"grConclusions"};

    NumberEditor seWeightYes{"seWeightYes", tr("when YES")};
    NumberEditor seWeightNo{"seWeightNo", tr("when NO")};
    RadioEditor rgParentValue{"rgParentValue", tr("Parent value"), {tr("Any"), tr("Yes"), tr("No")}};
    // The position is what counts here: the actions below enter 0, 1 or 2, so a new order of the
    // captions would make them choose another answer.
    RadioEditor rgDefaultValue{"rgDefaultValue", tr("Default value"), {tr("Not applicable"), tr("No"), tr("Yes")}};

protected:
    explicit TAuditStructChecklistForm(TAuditStructChecklist& item);

    Layout BuildLayout() override;
    void ShowOwn(TAuditStructChecklistItem& line, bool below) override;
    const Sql* LineMarksQuery() const override;
    bool PlaceSwitchesBelow() const override { return true; }
    void TakeOwn(TAuditStructChecklistItem& line) override;
    void LoadOwnPages() override;
    void PostOwnPages() override;
    void TakeOwnPages() override;
    void StyleLine(const TAuditStructChecklistItem& line, const GridCell& cell, CellStyle& style) const override;
    QString NameDialogCaption(const TAuditStructChecklistItem& line) const override;

private:
    void SetReferencesActiveOn(TChecklistItemActivation activeOn);

    // Held by reference, so the checklist must outlive the form and the actions that reach it
    // through this.
    TAuditStructChecklist& FItem;

    // Reads into the checklist in memory; the rows are stored when the item is saved.
    Action acChecklistImport{this,
                             "acChecklistImport",
                             tr("Import"),
                             "import",
                             {.hint = tr("Import checklist from XLS file"), .run = [this] {
                                  ImportFromWorkbook([this](const QString& file) { FItem.LoadFromXLS(file); });
                              }}};
    Action acChecklistExport{
        this, "acChecklistExport", tr("Export"), "export", {.hint = tr("Export checklist to XLS file"), .run = [this] {
                                                                ExportToWorkbook([this](const QString& file) {
                                                                    FItem.SaveToXLS(file);
                                                                });
                                                            }}};
    Action acEDefaultNone{&rst, "acEDefaultNone", tr("Not applicable"), "clear", [this] { rgDefaultValue.enter(0); }};
    Action acEDefaultNo{&rst, "acEDefaultNo", tr("No"), "cancel", [this] { rgDefaultValue.enter(1); }};
    Action acEDefaultYes{&rst, "acEDefaultYes", tr("Yes"), "ok", [this] { rgDefaultValue.enter(2); }};
    // The action depends on a selection, so it is disabled while no reference is selected.
    Action acRefRemove{&lvERefItems,
                       "acRefRemove",
                       tr("Remove"),
                       "remove",
                       {.run = [this] { RemoveReferences(); }, .enabled = [this] { return HasReferenceSelection(); }}};
    // This action and the two after it differ in the activation they pass on; ciaBoth leaves a
    // reference active for either answer.
    Action acRefActiveOnBoth{
        &lvERefItems,
        "acRefActiveOnBoth",
        tr("Always"),
        "active",
        {.run = [this] { SetReferencesActiveOn(ciaBoth); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefActiveOnYes{
        &lvERefItems,
        "acRefActiveOnYes",
        tr("Yes"),
        "ok",
        {.run = [this] { SetReferencesActiveOn(ciaYes); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acRefActiveOnNo{
        &lvERefItems,
        "acRefActiveOnNo",
        tr("No"),
        "cancel",
        {.run = [this] { SetReferencesActiveOn(ciaNo); }, .enabled = [this] { return HasReferenceSelection(); }}};
};

} // namespace quenley
