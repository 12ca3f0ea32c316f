#pragma once

#include "practice/people/employees/employee_frames.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// The firm's staff, employed people first, with the tabs that the modules register under the list.
class THREmployeesFormEdit : public TTemplateDBGridForm
{
    Q_DECLARE_TR_FUNCTIONS(THREmployeesFormEdit)

public:
    THREmployeesFormEdit();

    std::vector<std::unique_ptr<THREmployeesFrameDetailsTemplate>> DetailFrames;

    Action acNew;
    Action acEdit;
    Action acDelete;

protected:
    Grid MainGrid() override;
    Layout BuildLayout() override;
    std::vector<RibbonGroup> RibbonGroups() override;
    void AfterOpenDatasets() override;
    void BeforeCloseDatasets() override;

private:
    void AfterEdit(bool saved, const Value& focused);
    void Follow();
    /// The focused employee's name, as the list gives it.
    QString FocusedName() const;

    bool FFollowing = false;
};

} // namespace quenley
