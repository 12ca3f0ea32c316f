/*
 * Gathers what the details window shows of one client: its row, its tags, the groups, and four
 * lists of rows that belong to it. The constructor defines the data sets and hands the client ID
 * to each statement that needs it, which has to happen before anything is opened. Loading runs the
 * base class first and then opens the lists; unloading goes the other way round. The client's own
 * row is read only, so saving has nothing to do.
 */
#include "practice/crm/client_details/details_dm.h"

#include "core/types/pick_lists.h"

namespace quenley {
namespace {

// Row 0 is the root of the tree: its parent is null, while a group without a parent gets PARENT_ID
// 0 and so hangs below it. Its name comes in as a parameter because it is translated. RDB$DATABASE
// is Firebird's table with exactly one row, which makes the second select yield one row.
const Sql kGroups{"select GROUP_ID, GROUP_NAME, coalesce(PARENT_ID, 0) as PARENT_ID from VIEW_CRM_CONTRACTOR_GROUPS "
                  "union all select 0, cast(:NO_GROUP as varchar(150)), null from RDB$DATABASE"};

// GROUP_ID turns null into 0 to match row 0 of kGroups; a null would find no group name. The two
// subselects fetch, for each address, whether its country uses the detailed form. They yield null
// when the address has no country code. The details form reads them as prefix + "DETAILED", so
// their aliases must keep the same prefixes as the address columns.
const Sql kContractor{
    "select C.CONTRACTOR_ID, C.CONTRACTOR_CODE, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID, C.CONTRACTOR_UIC, "
    "C.CONTRACTOR_TEL, C.CONTRACTOR_FAX, C.CONTRACTOR_EMAIL, C.CONTRACTOR_WEB, C.CONTRACTOR_CHIEFACCOUNTANT, "
    "C.CONTRACTOR_REPRESENTATIVE, C.CONTRACTOR_SHORTNAME, C.OFFICE_NAME, C.PARENT_ID, coalesce(C.GROUP_ID, 0) as "
    "GROUP_ID, C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, C.CONTRACTOR_IS_PARTNER, C.CONTRACTOR_IS_SUPPLIER, "
    "C.CONTRACTOR_STATUS, C.SECTOR_NAME, C.ACTIVITY_TYPE_NAME, C.OWNERSHIP_NAME, C.FINANCIAL_INFORMATION, "
    "C.CONTRACTOR_ADDRESS_SAME_AS_REG, C.ADDRESS_COUNTRY_CODE, C.ADDRESS_COUNTRY_NAME, C.ADDRESS_REGION_NAME, "
    "C.ADDRESS_MUNICIPALITY, C.ADDRESS_CITY_NAME, C.ADDRESS_POSTAL_CODE, C.ADDRESS_AREA, C.ADDRESS_LINE, "
    "C.ADDRESS_HOUSING_ESTATE, C.ADDRESS_STREET, C.ADDRESS_STREET_NUMBER, C.ADDRESS_BLOCK, C.ADDRESS_ENTRANCE, "
    "C.ADDRESS_FLOOR, C.ADDRESS_APPARTMENT, C.ADDRESS_GPS_LON, C.ADDRESS_GPS_LAT, C.REG_ADDRESS_COUNTRY_CODE, "
    "C.REG_ADDRESS_COUNTRY_NAME, C.REG_ADDRESS_REGION_NAME, C.REG_ADDRESS_MUNICIPALITY, C.REG_ADDRESS_CITY_NAME, "
    "C.REG_ADDRESS_POSTAL_CODE, C.REG_ADDRESS_AREA, C.REG_ADDRESS_LINE, C.REG_ADDRESS_HOUSING_ESTATE, "
    "C.REG_ADDRESS_STREET, C.REG_ADDRESS_STREET_NUMBER, C.REG_ADDRESS_BLOCK, C.REG_ADDRESS_ENTRANCE, "
    "C.REG_ADDRESS_FLOOR, C.REG_ADDRESS_APPARTMENT, C.REG_ADDRESS_GPS_LON, C.REG_ADDRESS_GPS_LAT, "
    "C.DEPARTMENT_NAME, C.ACCOUNT_MANAGER_NAME, C.CONTRACTOR_NOTE, C.DATE_ADDED, (select COUNTRY_DETAILED_ADDRESS "
    "from VIEW_NOM_COUNTRIES where COUNTRY_CODE = C.ADDRESS_COUNTRY_CODE) as ADDRESS_DETAILED, (select "
    "COUNTRY_DETAILED_ADDRESS from VIEW_NOM_COUNTRIES where COUNTRY_CODE = C.REG_ADDRESS_COUNTRY_CODE) as "
    "REG_ADDRESS_DETAILED from VIEW_CRM_CONTRACTORS C where C.CONTRACTOR_ID = :CONTRACTOR_ID"};
const Sql kTags{"select CONTRACTOR_ID, TAG_ID, TAG_NAME from VIEW_CRM_CONTRACTOR_TAGS "
                "where CONTRACTOR_ID = :CONTRACTOR_ID order by TAG_NAME"};

// Describes the columns of one address. The prefix picks which: "ADDRESS_" makes
// ADDRESS_CITY_NAME, "REG_ADDRESS_" makes REG_ADDRESS_CITY_NAME. Both sets of columns in
// kContractor must therefore keep the same endings, and a part added here has to be selected there
// twice.
std::vector<Field> AddressFields(const QString& prefix)
{
    const auto part = [&](const char* name, const QString& label) { return Field{prefix + name, label}; };
    return {part("COUNTRY_NAME", TCRMContractorsDMContractors::tr("Country")),
            part("REGION_NAME", TCRMContractorsDMContractors::tr("State/Region")),
            part("MUNICIPALITY", TCRMContractorsDMContractors::tr("Municipality")),
            part("CITY_NAME", TCRMContractorsDMContractors::tr("City")),
            part("AREA", TCRMContractorsDMContractors::tr("Area")),
            part("POSTAL_CODE", TCRMContractorsDMContractors::tr("Postal code")),
            part("LINE", TCRMContractorsDMContractors::tr("Address line")),
            part("HOUSING_ESTATE", TCRMContractorsDMContractors::tr("Housing estate")),
            part("STREET", TCRMContractorsDMContractors::tr("Street")),
            part("STREET_NUMBER", TCRMContractorsDMContractors::tr("№")),
            part("BLOCK", TCRMContractorsDMContractors::tr("Block")),
            part("ENTRANCE", TCRMContractorsDMContractors::tr("Entrance")),
            part("FLOOR", TCRMContractorsDMContractors::tr("Floor")),
            part("APPARTMENT", TCRMContractorsDMContractors::tr("Apartment")),
            part("GPS_LON", TCRMContractorsDMContractors::tr("Longitude")),
            part("GPS_LAT", TCRMContractorsDMContractors::tr("Latitude"))};
}

} // namespace

TCRMContractorsDMContractors::TCRMContractorsDMContractors(qint64 contractorID) : FContractorID(contractorID)
{
    SaveChanges = false;
    fbqGroups.define({.select = kGroups});
    // Fills the name of row 0, which the GROUP_ID lookup below shows for a client whose group is
    // null in the database.
    fbqGroups.setParam("NO_GROUP", tr("<no group>"));
    std::vector<Field> fields{
        Field{"CONTRACTOR_ID", tr("ID")}.hidden(),
        Field{"CONTRACTOR_CODE", tr("Code")},
        Field{"CONTRACTOR_NAME", tr("Name")},
        Field{"CONTRACTOR_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TContractorStatus>()),
        Field{"CONTRACTOR_UIC", tr("UIC")},
        Field{"CONTRACTOR_VATID", tr("VAT ID")},
        Field{"CONTRACTOR_TEL", tr("Phone")},
        Field{"CONTRACTOR_FAX", tr("Fax")},
        Field{"CONTRACTOR_EMAIL", tr("E-mail")},
        Field{"CONTRACTOR_WEB", tr("Website")},
        Field{"CONTRACTOR_REPRESENTATIVE", tr("Representative")},
        Field{"CONTRACTOR_CHIEFACCOUNTANT", tr("Chief accountant")},
        Field{"CONTRACTOR_ADDRESS_SAME_AS_REG", tr("Same as registration address")}.boolean(),
        Field{"SECTOR_NAME", tr("Sector of economy")},
        Field{"ACTIVITY_TYPE_NAME", tr("Activity type")},
        Field{"OWNERSHIP_NAME", tr("Ownership")},
        Field{"FINANCIAL_INFORMATION", tr("Financial information")}.format("#,##0"),
        Field{"CONTRACTOR_SHORTNAME", tr("Short name")},
        Field{"OFFICE_NAME", tr("Supported by office")},
        Field{"DEPARTMENT_NAME", tr("Department")},
        Field{"ACCOUNT_MANAGER_NAME", tr("Account manager")},
        Field{"GROUP_ID", tr("Group")}.lookup(fbqGroups, "GROUP_ID", "GROUP_NAME"),
        Field{"CONTRACTOR_EXT_CODE", tr("Ext system code")},
        Field{"CONTRACTOR_EXT_CODE2", tr("Ext system code 2")},
        Field{"CONTRACTOR_IS_PARTNER", tr("Partner")}.boolean(),
        Field{"CONTRACTOR_IS_SUPPLIER", tr("Supplier")}.boolean(),
        Field{"CONTRACTOR_NOTE", tr("Note")},
        Field{"DATE_ADDED", tr("Date added")}};
    // Each call adds 16 fields, so the client's own fields are followed by 32 address fields. They
    // must be in the vector before define() takes it over.
    std::ranges::move(AddressFields("ADDRESS_"), std::back_inserter(fields));
    std::ranges::move(AddressFields("REG_ADDRESS_"), std::back_inserter(fields));
    fbdsContractor.define({.select = kContractor}, std::move(fields));
    fbdsContractor.setParam("CONTRACTOR_ID", contractorID);
    fbdsContractor.setReadOnly(true);
    fbqContractorTags.define({.select = kTags},
                             {Field{"CONTRACTOR_ID"}.hidden(), Field{"TAG_ID"}.hidden(), Field{"TAG_NAME", tr("Tag")}});
    fbqContractorTags.setParam("CONTRACTOR_ID", contractorID);
    fbqContractorTags.setReadOnly(true);

    // Sets the statement parameter of each list and of its lookups, and the ID that a new row
    // takes. OpenDataSets() opens with these parameters, so this has to come first.
    for (TCRMContractorsDMClientList* list : SubModules())
        list->SetContractorID(contractorID);
    // Both the data set and its grid are closed to editing, as SetReadOnly() of the list would do.
    // Employees and Offices are left as their own constructors set them: editable unless the user
    // may not write clients or the connection is offline.
    Products.List.setReadOnly(true);
    Products.View.setReadOnly(true);
    Markets.List.setReadOnly(true);
    Markets.View.setReadOnly(true);
}

// Each list opens its lookups before its own rows.
void TCRMContractorsDMContractors::DoLoadData()
{
    TTemplateDBDataModuleUT::DoLoadData();
    for (TCRMContractorsDMClientList* list : SubModules())
        list->OpenDataSets();
}

// Contact persons and premises are not pending here either: the details form turns their cached
// updates off, and a posted row goes through the list's own auto-commit transaction.
void TCRMContractorsDMContractors::DoSaveData()
{
    // The window writes nothing of its own.
}

void TCRMContractorsDMContractors::DoUnloadData()
{
    for (TCRMContractorsDMClientList* list : SubModules()) {
        // An edit that was begun but not posted is dropped. Rows posted earlier are already stored
        // and stay.
        list->CancelChanges();
        list->CloseDataSets();
    }
    TTemplateDBDataModuleUT::DoUnloadData();
}

} // namespace quenley
