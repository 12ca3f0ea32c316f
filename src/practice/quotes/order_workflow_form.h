#pragma once

#include "ui/templates/data/load_save_form.h"

namespace quenley {

class TFDocsOrdersEditForm;

/// "Order workflow": the order's number, description, contact person and assignee, and its lines, as a workflow
/// chosen for the order sees them, edited within the order's editor. OK keeps the changes in the order, to be saved
/// with it; Cancel puts back what the order held before.
class TFDocsOrdersWorkflowEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TFDocsOrdersWorkflowEditForm)

public:
    TFDocsOrdersWorkflowEditForm(TFDocsOrdersEditForm& order, qint64 workflowID);

    /// Shows the dialog: the line that the workflow added, which none does yet, so null.
    Value NewWorkflow();

    qint64 WorkflowID() const { return FWorkflowID; }

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    void DoSaveData() override;
    void UnloadData() override;
    /// A field of the order it shows differs from how it opened, or a line is being edited. What the order held changed
    /// before is the order editor's to ask about.
    bool HasUnsavedChanges() const override;

private:
    TFDocsOrdersEditForm& FOrder;
    qint64 FWorkflowID;
    Record FBefore;
    Value FOrderItemID;
};

} // namespace quenley
