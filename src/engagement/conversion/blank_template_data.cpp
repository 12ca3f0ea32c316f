#include "engagement/conversion/blank_template_data.h"

#include <QDate>

namespace quenley {
namespace {

const QString kBlank = " ";

/// Read-only texts that are all one blank.
void AddBlanks(reflect::Properties& p, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        p.add(name, [] { return kBlank; });
}

void AddEmpty(reflect::Properties& p, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        p.add(name, [] { return QString(); });
}

} // namespace

TAuditServiceDataTemplateAudit::TAuditServiceDataTemplateAudit()
    : FFinancialYear(QDate::currentDate().year()), FPreviousFinancialYear(FFinancialYear - 1), FPeriod(FFinancialYear)
{
}

void TAuditServiceDataTemplateAudit::describe(reflect::Properties& p)
{
    p.add("FinancialYear", [this] { return FFinancialYear; });
    p.add("ContractualHours", [this] { return FContractualHours; });
    p.add("ContractualSum", [this] { return FContractualSum; });
    AddBlanks(p, {"PreviousAuditor"});
    p.add("PreviousFinancialYear", [this] { return FPreviousFinancialYear; });
    AddBlanks(p, {"AuditDate", "DisclosureRiskLevel", "Materiality"});
    p.add("Period", [this] { return FPeriod; });
}

void TAuditServiceDataTemplateCustomer::describe(reflect::Properties& p)
{
    AddBlanks(p, {"Name", "RegistrationAddress", "VatID", "Tel", "email", "Address", "Web", "Town", "Representative",
                  "ChiefAccountant", "Bulstat"});
}

void TAuditServiceDataTemplateEmployee::describe(reflect::Properties& p)
{
    AddBlanks(p, {"LeadName", "LeadInitials", "LeadEmail", "LeadQualification", "LeaderDiploma", "Name", "FamilyName",
                  "Initials", "Email", "Qualification", "ExpertName", "ExpertQualification", "ExpertEmail"});
}

void TAuditServiceDataTemplateOrganisation::describe(reflect::Properties& p)
{
    AddBlanks(p, {"Name", "RegistrationAddress", "VatID"});
    AddEmpty(p, {"Tel", "email", "Web"});
    AddBlanks(p, {"Address", "Town", "Representative", "Bulstat"});
}

void TAuditServiceDataTemplateDocument::describe(reflect::Properties& p)
{
    AddEmpty(p, {"Header", "Footer"});
    AddBlanks(p, {"Conclusion", "Note", "CustomerQuestions", "TeamQuestions", "NextAuditNotes", "Name", "DateCreate",
                  "DateCheck", "ControllerComment", "InitialsCreator", "InitialsController", "CreatorName",
                  "ControllerName", "InfoError", "InherentRiskLevel", "ControlRiskLevel", "ValueError"});
}

void TAuditServiceDataTemplate::describe(reflect::Properties& p)
{
    p.add("Audit", FAudit);
    p.add("Customer", FCustomer);
    p.add("Employee", FEmployee);
    p.add("Organisation", FOrganisation);
    p.add("Other", FOther);
    p.add("SystemParams", FSystemParams);
    p.add("Document", FDocument);
}

} // namespace quenley
