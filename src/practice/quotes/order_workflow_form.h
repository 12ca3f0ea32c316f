#pragma once

#include "platform/data/data_set_undo.h"
#include "ui/templates/data/load_save_form.h"

#include <memory>

namespace quenley {

class TFDocsOrdersEditForm;

/// "Order workflow": the order's number, description, contact person and assignee, and its lines, as a workflow
/// chosen for the order sees them, edited within the order's editor. OK keeps the changes in the order, to be saved
/// with it; Cancel puts back what the order held before, its lines included, and leaves the editor's own earlier
/// changes pending. The editor's line being edited is posted before the dialog opens.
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

private:
    TFDocsOrdersEditForm& FOrder;
    qint64 FWorkflowID;
    Record FBefore;
    std::unique_ptr<DataSetUndo> FLinesUndo;
    Value FOrderItemID;
};

} // namespace quenley
