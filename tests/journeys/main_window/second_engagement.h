#pragma once

#include "app/sample/sample_firm.h"
#include "app/sample/sample_methodology.h"
#include "app/sample/sample_rows.h"

namespace quenley::test {

/// The firm's engagement of its other client, Brightwater Foods Ltd (2025) BF-2025, on the firm's methodology, led by
/// the manager with the assistant on its team.
inline qint64 addBrightwaterEngagement(SampleDatabase& rows, const SampleFirm& firm)
{
    const qint64 engagement = addSampleEngagement(rows, firm.method,
                                                  {{"CONTRACTOR_ID", firm.otherClient},
                                                   {"ORGANISATION_ID", firm.organisation.id},
                                                   {"AUDIT_SHIF", "BF-2025"},
                                                   {"AUDIT_NAME", "Brightwater Foods Ltd, year ended 31 December 2025"},
                                                   {"AUDIT_PERIOD", 2025},
                                                   {"AUDIT_TEAM_LEADER", firm.staff.manager}});
    addTeamMember(rows, engagement, firm.staff.assistant);
    return engagement;
}

} // namespace quenley::test
