#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The positions that employees hold, with the shares of their time that go to other work than engagements.
class THRJobPositionsFormEdit : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(THRJobPositionsFormEdit)

public:
    THRJobPositionsFormEdit();

protected:
    Grid MainGrid() override;
};

} // namespace quenley
