#pragma once

#include "core/modules/engagement_lifecycle.h"

namespace quenley {

class TAuditLifecycle : public IAuditLifecycle
{
    Q_DECLARE_TR_FUNCTIONS(TAuditLifecycle)

public:
    bool CompleteAudit(qint64 auditID) override;
    bool UnCompleteAudit(qint64 auditID) override;
    bool CopyAudit(qint64 auditID) override;
    bool DeleteAudit(qint64 auditID) override;
};

void RegisterAuditLifecycle();

} // namespace quenley
