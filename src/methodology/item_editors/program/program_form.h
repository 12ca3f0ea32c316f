/*
 * Declares the form that edits a program, adding the objectives and the workbook exchange to the
 * common form for trees of lines. The commands are bound to their handlers where they are
 * declared, and the overridden methods supply the layout, the reloading of the objective trees and
 * the query for sign-off marks. All of it works on one item held by reference, whose objectives
 * the trees know by ID.
 */
#pragma once

#include "methodology/item_editors/lines/lines_form.h"
#include "methodology/item_editors/program/program_item.h"

namespace quenley {

/// The editor of an audit program item: its procedures with their settings, objectives, references and rules, and
/// the program's objectives.
class TAuditStructProgramsForm : public TAuditStructLinesForm<TAuditStructProgramItem>
{
    Q_DECLARE_TR_FUNCTIONS(TAuditStructProgramsForm)

public:
    /// The program's objectives by ID: on their page, and ticked for the focused procedure.
    ObjectTree<qint64> Objectives;
    // Holds the same IDs as Objectives in the same order. A tick is not kept here but in the
    // ItemObjectives of the shown procedure.
    ObjectTree<qint64> ProcedureObjectives;
    DataGrid vstObjectives{"vstObjectives"};
    DataGrid vstEObjectives{"vstEObjectives"};

protected:
    explicit TAuditStructProgramsForm(TAuditStructProgram& item);
    ~TAuditStructProgramsForm() override;

    Layout BuildLayout() override;
    void LoadOwnPages() override;
    void LineShown() override;
    // Points to a constant that lives as long as the program, so the caller must not delete it.
    const Sql* LineMarksQuery() const override;

private:
    // The position in the item's list, or -1 if the ID is not there; callers must test for that
    // before they use it.
    int ObjectiveIndex(qint64 id) const;
    /// Whether a line signed off for the member, here or below, serves the objective, whose link its sign-off keeps.
    bool ServedBySignedOff(qint64 objective, const TAuditStructProgramItem& line) const;
    void EditObjective();
    void AddObjective();
    void DeleteObjective();
    void PasteObjectives();
    void RefreshObjectives();

    // Not owned, so the item must outlive the form. Being declared after the trees it is also
    // initialised after them, and their lambdas may read it only from then on.
    TAuditStructProgram& FItem;

    Action acProgramImport{
        this, "acProgramImport", tr("Import"), "import", {.hint = tr("Import program from XLS file"), .run = [this] {
                                                              ImportFromWorkbook([this](const QString& file) {
                                                                  FItem.LoadFromXLS(file);
                                                              });
                                                          }}};
    Action acProgramExport{
        this, "acProgramExport", tr("Export"), "export", {.hint = tr("Export program to XLS file"), .run = [this] {
                                                              ExportToWorkbook([this](const QString& file) {
                                                                  FItem.SaveToXLS(file);
                                                              });
                                                          }}};
    Action acRefRemove{&lvERefItems,
                       "acRefRemove",
                       tr("Delete"),
                       "remove",
                       {.run = [this] { RemoveReferences(); }, .enabled = [this] { return HasReferenceSelection(); }}};
    Action acTAdd{&vstObjectives, "acTAdd", tr("Add"), "add", [this] { AddObjective(); }};
    Action acTDelete{&vstObjectives,
                     "acTDelete",
                     tr("Delete"),
                     "delete",
                     {.run = [this] { DeleteObjective(); },
                      .enabled =
                          [this] {
                              // Deleting an objective takes its link from every procedure, so it
                              // is barred while a signed-off one serves it. If objective 15 is
                              // served only by a signed-off procedure two levels down, the search
                              // from the root still finds it and the command is disabled.
                              // DeleteObjective does not test this again.
                              return ObjectiveIndex(Objectives.current()) >= 0 &&
                                     !ServedBySignedOff(Objectives.current(), FItem.Program());
                          }}};
    Action acTPaste{
        &vstObjectives, "acTPaste", tr("Paste"), "paste", {.hint = tr("Paste from clipboard"), .run = [this] {
                                                               PasteObjectives();
                                                           }}};
};

} // namespace quenley
