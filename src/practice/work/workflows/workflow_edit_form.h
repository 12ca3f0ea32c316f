#pragma once

#include "engagement/files/attachments_frame.h"
#include "platform/grid/data_grid.h"
#include "practice/work/workflows/workflow_edit_dm.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// "Edit workflow": a template's header, where it is offered, its events and custom actions, and the tree of its
/// tasks with their options. Save stores all of it; Cancel nothing.
class TPMWorkflowsEditForm : public TTemplatePDBSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowsEditForm)

public:
    explicit TPMWorkflowsEditForm(qint64 workflowID);

    TPMWorkflowsEditDM DM;
    DataGrid tlTasks{"tlTasks"};
    DataGrid grTaskProducts{"grTaskProducts"};
    Action acAddDefaultStatuses;
    Action acSelectProducts;
    TInstance<TAuditDataAttachmentsFrameTemplate> fraFiles;

protected:
    Layout BuildLayout() override;

private:
    Layout WorkflowPage();
    Layout TaskOptionsPage();
    Layout OrderPage();
    Layout StatusesPage();
    bool CanDrop(const GridDrop& drop) const;
    void Drop(const GridDrop& drop);
    void AddDefaultStatuses();
    void SelectProducts();
};

} // namespace quenley
