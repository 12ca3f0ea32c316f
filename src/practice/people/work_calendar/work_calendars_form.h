#pragma once

#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The work calendars, each change committed as it is posted. Calendar 0 is always there.
class THRWorkCalendarFormEdit : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(THRWorkCalendarFormEdit)

public:
    THRWorkCalendarFormEdit();

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void AfterOpenDatasets() override;

    Action acEditCalendar;
};

} // namespace quenley
