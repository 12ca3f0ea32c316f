#pragma once

#include <QCoreApplication>

namespace quenley {

/// Completing, copying and deleting whole engagements, each behind a dialog of its own. Each asks for write access to
/// engagements and is refused on an offline copy; a failure changes nothing and is raised.
class TAuditLifecycle
{
    Q_DECLARE_TR_FUNCTIONS(TAuditLifecycle)

public:
    /// True when the engagement was completed.
    bool CompleteAudit(qint64 auditID);
    /// Takes the lock away after asking; only those who run the engagement may.
    bool UnCompleteAudit(qint64 auditID);
    /// True when the copy was made; the engagement itself stays as it is.
    bool CopyAudit(qint64 auditID);
    /// True when the engagement is gone, with everything that hung on it.
    bool DeleteAudit(qint64 auditID);
};

/// Registers the copy options of the data that these procedures copy themselves.
void RegisterAuditLifecycle();

} // namespace quenley
