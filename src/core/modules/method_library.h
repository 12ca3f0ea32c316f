#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// The firm's methodologies.
class IMethodLibrary : public IModule
{
public:
    /// Shows their list.
    virtual void NomMethods() = 0;
};

} // namespace quenley
