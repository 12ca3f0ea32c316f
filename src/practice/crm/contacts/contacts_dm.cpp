/*
 * Supplies the contact persons of one client and the premises they can be assigned to. The
 * constructor registers the premises as a lookup and then defines the contact list on top of it;
 * ViewLayout builds the grid from the same list. Contacts are read from one view and written
 * through another, while both queries are bound to the client by CONTRACTOR_ID.
 */
#include "practice/crm/contacts/contacts_dm.h"

#include "platform/widgets/theme/icons.h"

namespace quenley {
namespace {

const Sql kContacts{"select EMPLOYEE_ID, CONTRACTOR_ID, EMPLOYEE_NAME, EMPLOYEE_POSITION, EMPLOYEE_EMAIL, "
                    "EMPLOYEE_PHONE, EMPLOYEE_MOBILE, EMPLOYEE_DESC, EMPLOYEE_PERSONAL, OFFICE_ID, HAS_WEB_ACCESS "
                    "from VIEW_CRM_CONTRACTOR_EMPLOYE_WEB where CONTRACTOR_ID = :CONTRACTOR_ID order by EMPLOYEE_NAME"};
// Takes the same CONTRACTOR_ID as the contacts, so the lookup offers only premises of the client
// whose contacts are shown.
const Sql kPremiseList{"select OFFICE_ID, OFFICE_NAME from VIEW_CRM_CONTRACTOR_OFFICES "
                       "where CONTRACTOR_ID = :CONTRACTOR_ID order by OFFICE_NAME"};

} // namespace

// Premises has to be bound before the body runs, because the OFFICE_ID field below resolves its
// names through it.
TCRMContractorsDMEmployees::TCRMContractorsDMEmployees()
    : TCRMContractorsDMClientList("tvEmployees"),
      Premises(AddLookup(kPremiseList, {Field{"OFFICE_NAME", tr("Premise")}.required()}))
{
    List.define({.select = kContacts,
                 .writeTo = "VIEW_CRM_CONTRACTOR_EMPLOYEES",
                 .key = {"EMPLOYEE_ID", "GEN_CRM_CONTRACTOR_EMPLOYEE_ID"}},
                {Field{"EMPLOYEE_ID"}.hidden().readOnly(), Field{"CONTRACTOR_ID"}.hidden(),
                 Field{"EMPLOYEE_NAME", tr("Name")}.width(24), Field{"EMPLOYEE_POSITION", tr("Position")},
                 Field{"EMPLOYEE_EMAIL", tr("E-mail")}, Field{"EMPLOYEE_PHONE", tr("Phone")},
                 Field{"EMPLOYEE_MOBILE", tr("Mobile")}, Field{"EMPLOYEE_DESC", tr("Description")}.width(24),
                 Field{"EMPLOYEE_PERSONAL", tr("Personal info")},
                 Field{"OFFICE_ID", tr("Premise")}.lookup(Premises, "OFFICE_ID", "OFFICE_NAME"),
                 Field{"HAS_WEB_ACCESS", tr("Has web access"), FieldType::Integer}.boolean().readOnly()});
}

Grid TCRMContractorsDMEmployees::ViewLayout()
{
    // The columns refer by name to fields defined in the constructor, so a field renamed there
    // must be renamed here too.
    return Grid{View, List}
        .columns(
            {"EMPLOYEE_NAME", "EMPLOYEE_POSITION", GridColumn{"EMPLOYEE_EMAIL"}.fitContent(), "EMPLOYEE_PHONE",
             "EMPLOYEE_MOBILE", "EMPLOYEE_DESC", GridColumn{"EMPLOYEE_PERSONAL"}.hidden(),
             GridColumn{"OFFICE_ID"}.postAtOnce(),
             GridColumn{"HAS_WEB_ACCESS"}.checkBox().readOnly().titleIcon(icon("web")).titleHint(tr("Has web access"))})
        .newItemRow()
        .navigator();
}

} // namespace quenley
