#pragma once

#include "core/modules/audit_app.h"

namespace quenley {

/// Completing, copying and deleting whole engagements, each behind a dialog of its own.
class IAuditLifecycle : public IModule
{
public:
    /// True when the engagement was completed. A failure changes nothing and is raised.
    virtual bool CompleteAudit(qint64 auditID) = 0;
    /// Takes the lock away after asking; only those who run the engagement may.
    virtual bool UnCompleteAudit(qint64 auditID) = 0;
    /// True when the copy was made; the engagement itself stays as it is.
    virtual bool CopyAudit(qint64 auditID) = 0;
    /// True when the engagement is gone, with everything that hung on it.
    virtual bool DeleteAudit(qint64 auditID) = 0;
};

} // namespace quenley
