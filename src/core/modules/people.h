#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// The firm's staff.
class IHREmployees : public IModule
{
public:
    virtual void Edit() = 0;
    /// Shows the hours for which each employee is available.
    virtual void ViewResources() = 0;
};

/// The positions that employees hold.
class IHRJobPositions : public IModule
{
public:
    virtual void Edit() = 0;
};

/// The kinds of leave.
class IHRLeaveTypes : public IModule
{
public:
    virtual void Edit() = 0;
};

/// Working days and holidays.
class IHRWorkCalendar : public IModule
{
public:
    virtual void Edit() = 0;
};

} // namespace quenley
