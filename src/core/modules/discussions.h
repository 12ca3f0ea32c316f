#pragma once

#include "core/modules/audit_app.h"

#include <QString>

namespace quenley {

/// Discussions among the staff: the module answers its name and shows nothing yet.
class IVelDiscussions : public IModule
{
public:
    virtual QString Name() const = 0;
    virtual void Show() = 0;
};

} // namespace quenley
