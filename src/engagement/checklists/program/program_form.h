#pragma once

#include "engagement/checklists/program/program_item.h"
#include "engagement/checklists/tree_item_form.h"

namespace quenley {

/// The window of an audit program: the procedures with the state of their references, and for the focused one its
/// references, note, files, description and objectives: all the program's objectives for the root, a procedure's own
/// for the others. Procedures that are not effective stand greyed.
class TAuditDataItemsProgramsForm : public TAuditDataTreeItemForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsProgramsForm)

public:
    TAuditDataItemsProgramsForm(TAuditDataItemProgram& item, bool readOnly);

    /// Modally; the paper is unloaded afterwards.
    static void Show(TAuditDataItemProgram& item, bool readOnly);

    QPlainTextEdit meETragets;

protected:
    std::vector<GridColumn> KindColumns() override;
    void StyleCell(TAuditDataTreeElement& element, const GridCell& cell, CellStyle& style) override;
    std::vector<std::pair<QString, QWidget*>> KindElementTabs() override;
    void ShowKindElement(TAuditDataTreeElement* element) override;
    void Print() override { FProgram.Print(); }

private:
    TAuditDataItemProgram& FProgram;
};

} // namespace quenley
