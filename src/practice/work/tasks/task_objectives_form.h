#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// "Task objectives": the names of what an activity is to achieve, which the extended phone call offers.
class TPMTasksObjectivesEdit : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TPMTasksObjectivesEdit)

public:
    TPMTasksObjectivesEdit();

protected:
    Grid MainGrid() override { return TTemplateDBDxGridForm::MainGrid().multiSelect(); }
};

} // namespace quenley
