#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// Converts the stored documents to current formats.
class IDocumentConversion : public IModule
{
public:
    virtual void Show() = 0;
};

} // namespace quenley
