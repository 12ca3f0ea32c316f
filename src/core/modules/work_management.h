#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// Tasks and their activities.
class ITasks : public IModule
{
public:
    virtual void EditTasks() = 0;
    virtual void EditTaskActivityObjectives() = 0;
};

/// Meetings and other events.
class IEvents : public IModule
{
public:
    virtual void EditEvents() = 0;
};

/// Rooms, vehicles and whatever else can be booked.
class IPMResources : public IModule
{
public:
    virtual void Show() = 0;
};

/// The templates from which tasks are generated.
class IPMWorkflows : public IModule
{
public:
    virtual void Show() = 0;
};

} // namespace quenley
