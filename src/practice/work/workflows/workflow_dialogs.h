#pragma once

#include "core/modules/work_management.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Select a new workflow": the templates that a module offers, by name.
class TPMWorkflowSelectForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowSelectForm)

public:
    explicit TPMWorkflowSelectForm(TWorkflowAvailableInModule module);

    /// The focused template; nothing when the module offers none.
    std::optional<qint64> Chosen() const;

    DataGrid grWorkflows{"grWorkflows"};

protected:
    Layout BuildLayout() override;

private:
    TWorkflowAvailableInModule FModule;
    Transaction FRead;
    DataSet FWorkflows;
    Action acOK;
    Action acCancel;
};

/// "New workflow": the title and the description of the root task; empty keeps the template's.
class TPMWorkflowNewForm : public TTemplateSDIForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMWorkflowNewForm)

public:
    TPMWorkflowNewForm();

    Value Title() const;
    Value Description() const;

protected:
    Layout BuildLayout() override;

private:
    DataSet FValues;
    Action acOK;
    Action acCancel;
};

} // namespace quenley
