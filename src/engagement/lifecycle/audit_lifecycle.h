#pragma once

#include "core/modules/engagement_manager.h"

#include <QCoreApplication>

namespace quenley {

/// The engagements' own windows, and the commands that create, change, complete, copy and delete whole engagements,
/// each behind a dialog of its own. Completing, copying and deleting ask for write access to engagements; all but the
/// lists are refused on an offline copy. A failure changes nothing and is raised.
class TAuditLifecycle : public IAuditDataLifecycle
{
    Q_DECLARE_TR_FUNCTIONS(TAuditLifecycle)

public:
    /// True when the dialog saved.
    bool New(qint64 contractorID) override;
    bool Edit(qint64 auditID) override;
    /// Closes the engagement's windows, after asking, and edits its copy of the methodology.
    void EditAuditMethod(qint64 auditID) override;
    void Show(qint64 contractorID) override;
    void ChooseAudit(bool modal, qint64 contractorID) override;

    /// True when the engagement was completed.
    bool CompleteAudit(qint64 auditID) override;
    /// Takes the lock away after asking; only those who run the engagement may.
    bool UnCompleteAudit(qint64 auditID) override;
    /// True when the copy was made; the engagement itself stays as it is.
    bool CopyAudit(qint64 auditID) override;
    /// True when the engagement is gone, with everything that hung on it.
    bool DeleteAudit(qint64 auditID) override;
};

/// Registers the module, its commands on a client, and the copy options of the data that these procedures copy
/// themselves.
void RegisterAuditLifecycle();

} // namespace quenley
