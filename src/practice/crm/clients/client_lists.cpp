#include "practice/crm/clients/client_lists.h"

#include "practice/crm/clients/client_fields.h"

namespace quenley {
namespace {

const Sql kPickList{
    "select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, CONTRACTOR_TEL, "
    "CONTRACTOR_EMAIL, CONTRACTOR_WEB, OFFICE_NAME, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_SHORTNAME, "
    "CONTRACTOR_STATUS, REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY, "
    "REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, REG_ADDRESS_AREA, REG_ADDRESS_LINE, DEPARTMENT_NAME, "
    "ACCOUNT_MANAGER_NAME, CONTRACTOR_NOTE from VIEW_CRM_CONTRACTORS "
    "where (cast(:CONTRACTOR_ID as bigint) is null or CONTRACTOR_ID = :CONTRACTOR_ID) "
    "and (cast(:PARTNERS as smallint) = 0 or CONTRACTOR_IS_PARTNER = 1) "
    "and (cast(:SUPPLIERS as smallint) = 0 or CONTRACTOR_IS_SUPPLIER = 1)"};

const Sql kDetailsGroups{"select GROUP_ID, GROUP_CODE, GROUP_NAME, coalesce(PARENT_ID, 0) as PARENT_ID "
                         "from VIEW_CRM_CONTRACTOR_GROUPS union all "
                         "select cast(0 as bigint), cast(null as varchar(20)), cast(:NO_GROUP as varchar(60)), "
                         "cast(null as bigint) from RDB$DATABASE"};
const Sql kDetailsContractor{"select C.*, G.GROUP_NAME, CA.COUNTRY_DETAILED_ADDRESS as ADDRESS_DETAILED, "
                             "CR.COUNTRY_DETAILED_ADDRESS as REG_ADDRESS_DETAILED from VIEW_CRM_CONTRACTORS C "
                             "left join VIEW_CRM_CONTRACTOR_GROUPS G on G.GROUP_ID = C.GROUP_ID "
                             "left join VIEW_NOM_COUNTRIES CA on CA.COUNTRY_CODE = C.ADDRESS_COUNTRY_CODE "
                             "left join VIEW_NOM_COUNTRIES CR on CR.COUNTRY_CODE = C.REG_ADDRESS_COUNTRY_CODE "
                             "where C.CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kDetailsTags{"select CONTRACTOR_ID, TAG_ID, TAG_NAME from VIEW_CRM_CONTRACTOR_TAGS "
                       "where CONTRACTOR_ID = :CONTRACTOR_ID order by TAG_NAME"};

} // namespace

TCRMContractorsDMContractorList::TCRMContractorsDMContractorList(const Value& contractorID)
    : TTemplateDBDataModule(Transaction::ReadOnly), FContractorID(contractorID)
{
    std::vector<Field> fields = TContractorFields::Named({"CONTRACTOR_ID",
                                                          "CONTRACTOR_CODE",
                                                          "CONTRACTOR_NAME",
                                                          "CONTRACTOR_VATID",
                                                          "CONTRACTOR_UIC",
                                                          "CONTRACTOR_TEL",
                                                          "CONTRACTOR_EMAIL",
                                                          "CONTRACTOR_WEB",
                                                          "OFFICE_NAME",
                                                          "CONTRACTOR_REPRESENTATIVE",
                                                          "CONTRACTOR_SHORTNAME",
                                                          "REG_ADDRESS_COUNTRY_NAME",
                                                          "REG_ADDRESS_REGION_NAME",
                                                          "REG_ADDRESS_MUNICIPALITY",
                                                          "REG_ADDRESS_CITY_NAME",
                                                          "REG_ADDRESS_POSTAL_CODE",
                                                          "REG_ADDRESS_AREA",
                                                          "REG_ADDRESS_LINE",
                                                          "DEPARTMENT_NAME",
                                                          "ACCOUNT_MANAGER_NAME",
                                                          "CONTRACTOR_NOTE"});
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
    fbdsContractors.setParams(
        {{"CONTRACTOR_ID", FContractorID}, {"PARTNERS", int(LimitPartners)}, {"SUPPLIERS", int(LimitSuppliers)}});
    TTemplateDBDataModule::OpenDatasets();
    fbdsContractors.first();
}

TCRMContractorsDMContractors::TCRMContractorsDMContractors(qint64 contractorID) : FContractorID(contractorID)
{
    fbqGroups.define({.select = kDetailsGroups});
    fbqGroups.setParam("NO_GROUP", tr("<no group>"));
    fbqGroups.setTree("GROUP_ID", "PARENT_ID");
    std::vector<Field> fields = TContractorFields::All();
    fields.insert(fields.end(), {Field{"GROUP_NAME", tr("Group")}, Field{"ADDRESS_DETAILED"}.boolean().hidden(),
                                 Field{"REG_ADDRESS_DETAILED"}.boolean().hidden()});
    fbdsContractor.define({.select = kDetailsContractor}, std::move(fields));
    fbdsContractor.setParam("CONTRACTOR_ID", contractorID);
    fbqContractorTags.define({.select = kDetailsTags}, {Field{"TAG_NAME", tr("Tag")}});
    fbqContractorTags.setMaster(&fbdsContractor, "CONTRACTOR_ID");
    for (DataSet* data : DatasetList.Items())
        data->setReadOnly(true);
}

} // namespace quenley
