#pragma once

#include "core/modules/engagement_parts.h"

#include <QCoreApplication>

namespace quenley {

/// The engagement file of an open engagement.
class TAuditDataArchive : public IAuditDataArchive
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataArchive)

public:
    explicit TAuditDataArchive(IAuditDataMethod& engagement) : FEngagement(engagement) {}

    /// Nothing for a project. Asks for the folder and the form, writes the file with its progress shown, tells what
    /// did not stop it, and opens the start page in the browser.
    void CreateAuditArchive() override;

private:
    IAuditDataMethod& FEngagement;
};

void RegisterAuditArchive();

} // namespace quenley
