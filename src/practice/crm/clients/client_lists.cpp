/*
 * Fills a read-only list of clients from one fixed select whose three parameters narrow it. The
 * constructor sets up the columns and keeps the client key. The two limits are public members, to
 * be set between construction and OpenDatasets, which binds all three values and reads the rows.
 */
#include "practice/crm/clients/client_lists.h"

#include "practice/crm/clients/client_fields.h"

namespace quenley {
namespace {

// Each condition switches itself off: a null CONTRACTOR_ID lets every row through the first, and
// PARTNERS 0 lets every row through the second. With PARTNERS 1 and SUPPLIERS 1 a client must be
// both, since the conditions are joined by "and". The casts give the parameters a type where no
// column stands beside them to supply one.
const Sql kPickList{
    "select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, CONTRACTOR_TEL, "
    "CONTRACTOR_EMAIL, CONTRACTOR_WEB, OFFICE_NAME, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_SHORTNAME, "
    "CONTRACTOR_STATUS, REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY, "
    "REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, DEPARTMENT_NAME, "
    "ACCOUNT_MANAGER_NAME, CONTRACTOR_NOTE from VIEW_CRM_CONTRACTORS "
    "where (cast(:CONTRACTOR_ID as bigint) is null or CONTRACTOR_ID = :CONTRACTOR_ID) "
    "and (cast(:PARTNERS as smallint) = 0 or CONTRACTOR_IS_PARTNER = 1) "
    "and (cast(:SUPPLIERS as smallint) = 0 or CONTRACTOR_IS_SUPPLIER = 1)"};

} // namespace

TCRMContractorsDMContractorList::TCRMContractorsDMContractorList(const Value& contractorID)
    : TTemplateDBDataModule(Transaction::ReadOnly), FContractorID(contractorID)
{
    std::vector<Field> fields = TContractorFields::Named(
        QStringList{"CONTRACTOR_ID", "CONTRACTOR_CODE", "CONTRACTOR_NAME", "CONTRACTOR_VATID", "CONTRACTOR_UIC",
                    "CONTRACTOR_TEL", "CONTRACTOR_EMAIL", "CONTRACTOR_WEB", "OFFICE_NAME", "CONTRACTOR_REPRESENTATIVE",
                    "CONTRACTOR_SHORTNAME", "DEPARTMENT_NAME", "ACCOUNT_MANAGER_NAME", "CONTRACTOR_NOTE"} +
        TContractorFields::RegisteredAddress());
    fields.push_back(Field{"CONTRACTOR_STATUS", tr("Status")});
    fbdsContractors.define({.select = kPickList}, std::move(fields));
    fbdsContractors.field("CONTRACTOR_NAME").label(tr("Name"));
    fbdsContractors.field("CONTRACTOR_EMAIL").label(tr("E-Mail"));
    fbdsContractors.field("CONTRACTOR_WEB").label(tr("Website"));
    fbdsContractors.field("OFFICE_NAME").label(tr("Office"));
    fbdsContractors.field("REG_ADDRESS_REGION_NAME").label(tr("State/Region"));
    fbdsContractors.field("CONTRACTOR_NAME").required(false);
    fbdsContractors.setReadOnly(true);
}

void TCRMContractorsDMContractorList::OpenDatasets()
{
    // Bound ahead of the base class call, so that the select runs with this key and these limits.
    // A limit that is set goes in as 1, one that is not as 0.
    fbdsContractors.setParams(
        {{"CONTRACTOR_ID", FContractorID}, {"PARTNERS", int(LimitPartners)}, {"SUPPLIERS", int(LimitSuppliers)}});
    TTemplateDBDataModule::OpenDatasets();
    fbdsContractors.first();
}

} // namespace quenley
