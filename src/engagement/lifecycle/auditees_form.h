#pragma once

#include "core/modules/engagement.h"
#include "core/modules/engagement_parts.h"
#include "ui/templates/grid/grid_form.h"

namespace quenley {

/// Every auditee of the nomenclature, ticked where the open engagement covers it. Only the mark is edited; each
/// changed row is written when the window is saved.
class TAuditDataMethodsAuditees : public TTemplateDBSDIGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TAuditDataMethodsAuditees)

public:
    explicit TAuditDataMethodsAuditees(IAuditDataMethod& engagement);

    /// The auditees with the engagement's common data, for the templates of the type "Audit.Auditees".
    void PrintTemplate();

    Action acPrintAuditees;

protected:
    Grid MainGrid() override;
    std::vector<RibbonGroup> RibbonGroups() override;

private:
    IAuditDataMethod& FEngagement;
};

/// Opens the auditees of an open engagement.
class TAuditDataAuditees : public IAuditDataAuditees
{
public:
    explicit TAuditDataAuditees(IAuditDataMethod& engagement) : FEngagement(engagement) {}

    void Edit() override;

private:
    IAuditDataMethod& FEngagement;
};

} // namespace quenley
