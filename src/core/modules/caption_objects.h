#pragma once

#include "core/modules/audit_app.h"

#include <memory>

namespace quenley {

class TMustacheObjectList;

/// What the caption of an engagement can be made of.
class IAuditCaptionObjects : public IModule
{
public:
    /// The objects with their properties, but with no engagement's values.
    virtual std::shared_ptr<TMustacheObjectList> EmptyObjects() = 0;
};

} // namespace quenley
