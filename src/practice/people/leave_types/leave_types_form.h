#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The kinds of planned leave, and whether leave of a kind counts before it is approved.
class THRLeaveTypesFormEdit : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(THRLeaveTypesFormEdit)

public:
    THRLeaveTypesFormEdit();

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
};

} // namespace quenley
