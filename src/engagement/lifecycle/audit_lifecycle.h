#pragma once

#include "core/modules/engagement_lifecycle.h"

namespace quenley {

class TAuditLifecycle : public IAuditLifecycle
{
    Q_DECLARE_TR_FUNCTIONS(TAuditLifecycle)

public:
    bool CopyAudit(qint64 auditID) override;
    bool DeleteAudit(qint64 auditID) override;
};

/// Registers the module and the copy options of the data that every engagement has.
void RegisterAuditLifecycle();

} // namespace quenley
