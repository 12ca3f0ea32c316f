#pragma once

#include "core/modules/audit_app.h"

#include <QtGlobal>

namespace quenley {

class GridColumn;

/// The firm's staff.
class IHREmployees : public IModule
{
public:
    virtual void Edit() = 0;
    /// The same window, modally.
    virtual void EditEmployees() = 0;
    /// Shows the hours for which each employee is available.
    virtual void ViewResources() = 0;
    /// Modal, and true when the editor was saved.
    virtual bool EditEmployee(qint64 employeeID) = 0;
    /// Modal; the new employee's ID once saved, else 0.
    virtual qint64 NewEmployee() = 0;
    /// Makes a column of leave statuses show their captions and pictures.
    virtual void SetLeaveApprovementStatusImageComboBoxProps(GridColumn& column) = 0;
};

/// The positions that employees hold.
class IHRJobPositions : public IModule
{
public:
    virtual void Edit() = 0;
    /// The same window, modally.
    virtual void EditPositions() = 0;
};

/// The kinds of leave.
class IHRLeaveTypes : public IModule
{
public:
    virtual void Edit() = 0;
    /// The same window, modally.
    virtual void EditPositions() = 0;
};

/// Working days and holidays.
class IHRWorkCalendar : public IModule
{
public:
    virtual void Edit() = 0;
    virtual void EditModal() = 0;
    /// Opens the holidays and working days of one calendar.
    virtual void EditCalendar(qint64 calendarID) = 0;
    /// Creates calendar 0 if it is missing.
    virtual void CheckDefaultCalendar() = 0;
};

} // namespace quenley
