#pragma once

#include "engagement/checklists/checklist_item.h"
#include "engagement/checklists/tree_item_form.h"

namespace quenley {

/// The window in which the team answers a checklist: the questions with Yes, No and N/A columns and the state of
/// their references. An answer is a double click, Enter or Space in its column, or Ctrl+1, Ctrl+2 or Ctrl+3 anywhere
/// on the row; it is stored at once, and the children that it switches on or off come and go in place. The score
/// and conclusion stand in the bar below.
class TAuditDataItemsChecklistForm : public TAuditDataTreeItemForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataItemsChecklistForm)

public:
    TAuditDataItemsChecklistForm(TAuditDataItemChecklist& item, bool readOnly);

    /// Modally; the paper is unloaded afterwards.
    static void Show(TAuditDataItemChecklist& item, bool readOnly);

    /// Gives the question that answer, as the user does; nothing when he may not or the question takes none.
    void Answer(TAuditDataItemChecklistItems& question, TItemTriState value);

    Action acAnswerYes;
    Action acAnswerNo;
    Action acAnswerNA;
    Action acAnswerColumn;

protected:
    bool ShowsElement(const TAuditDataTreeElement& element) const override;
    std::vector<GridColumn> KindColumns() override;
    void StyleCell(TAuditDataTreeElement& element, const GridCell& cell, CellStyle& style) override;
    void ActivateCell(TAuditDataTreeElement& element, const GridColumn& column) override;
    QString StatusLine() override;
    void Print() override { FChecklist.Print(); }

private:
    TAuditDataItemChecklistItems* FocusedQuestion() const;
    /// Whether the user may answer the focused question: he may answer at all, and it takes an answer and is not
    /// signed off for him (any review mark, or another's completion where he does not control the paper).
    bool FocusedAnswerable() const;
    void AnswerFocused(TItemTriState value);

    TAuditDataItemChecklist& FChecklist;
};

} // namespace quenley
