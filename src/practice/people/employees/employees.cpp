/*
 * Puts the employee windows behind the IHREmployees interface, so callers open them by module and
 * need no form headers. The editor for one employee is modal and reports through mrOk, which
 * EditEmployee turns into a bool and NewEmployee into the new key or 0.
 */
#include "practice/people/employees/employees.h"

#include "core/modules/people.h"
#include "platform/grid/grid_column.h"
#include "practice/people/employees/employee_form.h"
#include "practice/people/employees/employee_tabs.h"
#include "practice/people/employees/employees_form.h"
#include "practice/people/employees/resources_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

class THREmployees : public IHREmployees
{
public:
    void Edit() override { TFormUtils::ShowForm<THREmployeesFormEdit>(); }
    void EditEmployees() override { TInstance<THREmployeesFormEdit>().ShowModal(); }
    void ViewResources() override { TFormUtils::CreateForm<THREmployeesFormResources>().ShowIt(); }
    bool EditEmployee(qint64 employeeID) override
    {
        return TInstance<THREmployeesFormEditEmployee>(Value(employeeID)).ShowModal() == mrOk;
    }
    qint64 NewEmployee() override
    {
        // The empty Value takes the place of a key for a new employee. The editor is a named
        // object because its key is read after ShowModal returns.
        TInstance<THREmployeesFormEditEmployee> editor(Value{});
        return editor.ShowModal() == mrOk ? editor.GetEmployeeID().toInt64() : 0;
    }

    void SetLeaveApprovementStatusImageComboBoxProps(GridColumn& column) override
    {
        column.choices(LeaveApprovementStatusChoices());
    }
};

} // namespace

void RegisterEmployees()
{
    RegisterModule<IHREmployees, THREmployees>();
    RegisterEmployeeTabs();
}

} // namespace quenley
