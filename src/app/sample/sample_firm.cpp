#include "app/sample/sample_firm.h"

#include "app/sample/sample_methodology.h"

namespace quenley {
namespace {

qint64 addClient(SampleDatabase& db, const Record& values)
{
    return insertRow(db, "CRM_CONTRACTORS", values, "CONTRACTOR_ID").toInt64();
}

} // namespace

SampleFirm writeSampleFirm(Connection& connection)
{
    SampleDatabase db(connection);
    SampleFirm firm{};
    firm.organisation = addSampleOrganisation(db);
    firm.staff = addSampleStaff(db, firm.organisation);
    firm.client = addClient(db, {{"CONTRACTOR_CODE", "CALDER"},
                                 {"CONTRACTOR_NAME", "Calder Mills Ltd"},
                                 {"CONTRACTOR_SHORTNAME", "Calder Mills"},
                                 {"CONTRACTOR_VATID", "GB193847562"},
                                 {"CONTRACTOR_TEL", "01422 555 0134"},
                                 {"CONTRACTOR_EMAIL", "accounts@caldermills.example"},
                                 {"CONTRACTOR_REPRESENTATIVE", "Helen Royd"},
                                 {"OFFICE_ID", firm.organisation.headOffice},
                                 {"DEPARTMENT_ID", firm.organisation.assurance},
                                 {"ACCOUNT_MANAGER_ID", firm.staff.manager}});
    firm.otherClient = addClient(db, {{"CONTRACTOR_CODE", "BRIGHT"},
                                      {"CONTRACTOR_NAME", "Brightwater Foods Ltd"},
                                      {"CONTRACTOR_SHORTNAME", "Brightwater Foods"},
                                      {"CONTRACTOR_EMAIL", "finance@brightwater.example"},
                                      {"OFFICE_ID", firm.organisation.headOffice},
                                      {"ACCOUNT_MANAGER_ID", firm.staff.partner}});
    firm.method = addSampleMethodology();
    firm.engagement = addSampleEngagement(db, firm.method,
                                          {{"CONTRACTOR_ID", firm.client},
                                           {"ORGANISATION_ID", firm.organisation.id},
                                           {"AUDIT_SHIF", "CM-2025"},
                                           {"AUDIT_NAME", "Calder Mills Ltd, year ended 31 December 2025"},
                                           {"AUDIT_PERIOD", 2025},
                                           {"AUDIT_PERIOD_FROM", QDate(2025, 1, 1)},
                                           {"AUDIT_PERIOD_TO", QDate(2025, 12, 31)},
                                           {"AUDIT_START_DATE", QDate(2026, 1, 12)},
                                           {"AUDIT_PLANNED_END_DATE", QDate(2026, 3, 27)},
                                           {"AUDIT_TEAM_LEADER", firm.staff.manager},
                                           {"AUDIT_MANAGER", firm.staff.manager},
                                           {"AUDIT_PARTNER", firm.staff.partner},
                                           {"DEPARTMENT_ID", firm.organisation.assurance}});
    addTeamMember(db, firm.engagement, firm.staff.partner);
    addTeamMember(db, firm.engagement, firm.staff.assistant);
    return firm;
}

} // namespace quenley
