#pragma once

#include "practice/people/employees/employee_frames.h"
#include "ui/templates/data/db_form.h"
#include "util/languages/languages_dm.h"

namespace quenley {

/// One employee, with the tabs that the modules register. The employee and all tabs are stored together or not at all.
class THREmployeesFormEditEmployee : public TTemplateDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(THREmployeesFormEditEmployee)

public:
    /// Null for a new employee.
    explicit THREmployeesFormEditEmployee(const Value& employeeID);

    Value GetEmployeeID() const { return FEmployeeID; }

    DataSet& fbdsEmployee = AddDataSet();
    std::vector<std::unique_ptr<THREmployeesFrameEditTemplate>> EditFrames;

protected:
    Layout BuildLayout() override;
    void AfterOpenDatasets() override;
    void BeforeCloseDatasets() override;
    /// Also what waits in a tab, which is saved with the employee.
    bool HasUnsavedChanges() const override;

private:
    TVelLanguagesDM FLanguages;
    Value FEmployeeID;
};

} // namespace quenley
