#pragma once

#include "platform/widgets/editors/line_editor.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// For every employee, the working days and hours of a period, less leave, and their shares by the position's rules.
class THREmployeesFormResources : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(THREmployeesFormResources)

public:
    static constexpr bool MultipleInstances = true;

    THREmployeesFormResources();

    DateEditor edFromDate{"edFromDate", tr("From Date")};
    DateEditor edToDate{"edToDate", tr("To Date")};
    Action acView;

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    /// Computes the period shown anew.
    void acRefreshExecute() override { View(); }

private:
    void View();
};

} // namespace quenley
