/*
 * Builds the description of a client's list columns and lets callers cut it down by name. All
 * joins the client's own fields with those of its two addresses and hides the keys; Named and
 * Except start from that result and erase what is not wanted. Nothing is kept between calls, so a
 * caller may alter the fields it receives.
 */
#include "practice/crm/clients/client_fields.h"

#include "core/types/pick_lists.h"
#include "practice/crm/addresses/address.h"
#include "ui/resources/vel_resources.h"

namespace quenley {

std::vector<Field> TContractorFields::All()
{
    // The names that belong to a key, such as OFFICE_NAME beside OFFICE_ID, are read-only because
    // they come from other records.
    std::vector<Field> fields{
        Field{"CONTRACTOR_ID", tr("ID")}.hidden(),
        Field{"CONTRACTOR_CODE", tr("Code")}.width(10),
        Field{"CONTRACTOR_NAME", tr("Client name")}.required().width(40),
        Field{"CONTRACTOR_VATID", tr("VAT ID")}.width(14),
        Field{"CONTRACTOR_UIC", tr("UIC")}.width(14),
        Field{"CONTRACTOR_TEL", tr("Phone")}.width(14),
        Field{"CONTRACTOR_FAX", tr("Fax")}.width(14),
        Field{"CONTRACTOR_EMAIL", tr("e-mail")}.width(20),
        Field{"CONTRACTOR_WEB", tr("www")}.width(20),
        Field{"CONTRACTOR_REPRESENTATIVE", tr("Representative")}.width(20),
        Field{"CONTRACTOR_CHIEFACCOUNTANT", tr("Chief accountant")}.width(20),
        Field{"CONTRACTOR_SHORTNAME", tr("Short name")}.width(20),
        Field{"OFFICE_ID", tr("Support office ID")},
        Field{"OFFICE_NAME", tr("Support office")}.readOnly().width(16),
        Field{"PARENT_ID", tr("Parent ID")},
        Field{"GROUP_ID", tr("Group ID")},
        Field{"CONTRACTOR_EXT_CODE", tr("Ext system code")},
        Field{"CONTRACTOR_EXT_CODE2", tr("Ext system code 2")},
        Field{"CONTRACTOR_IS_PARTNER", tr("Is partner")}.boolean(),
        Field{"CONTRACTOR_IS_SUPPLIER", tr("Is supplier")}.boolean(),
        Field{"CONTRACTOR_STATUS", tr("Status"), FieldType::Integer}.choices(PickList<TContractorStatus>()),
        Field{"SECTOR_ID", tr("Sector ID")},
        Field{"SECTOR_NAME", tr("Sector")}.readOnly().width(16),
        Field{"ACTIVITY_TYPE_ID", tr("Activity Type ID")},
        Field{"ACTIVITY_TYPE_NAME", tr("Activity type")}.readOnly().width(16),
        Field{"OWNERSHIP_ID", tr("Ownership ID")},
        Field{"OWNERSHIP_NAME", tr("Ownership")}.readOnly().width(16),
        TVelDMResources::erCurrencyEditItemInt(Field{"FINANCIAL_INFORMATION", tr("Financial information")}),
        Field{"DEPARTMENT_ID", tr("Department ID")},
        Field{"DEPARTMENT_NAME", tr("Department")}.readOnly().width(16),
        Field{"CONTRACTOR_ADDRESS_SAME_AS_REG", tr("Same as registration and contact address")}.boolean(),
    };
    // The contact address marks its captions with "C: ", as otherwise both addresses would show
    // the same captions in one list.
    std::ranges::move(TAddress::ListFields("ADDRESS_", tr("C: ")), std::back_inserter(fields));
    std::ranges::move(TAddress::ListFields("REG_ADDRESS_"), std::back_inserter(fields));
    fields.insert(fields.end(),
                  {Field{"ACCOUNT_MANAGER_ID", tr("Account manager ID")},
                   Field{"ACCOUNT_MANAGER_NAME", tr("Account manager")}.readOnly().width(20),
                   Field{"CONTRACTOR_LANGUAGE", tr("Language")}, Field{"CONTRACTOR_NOTE", tr("Note")}.width(30),
                   Field{"PRICELIST_ID", tr("Pricelist ID")},
                   Field{"PRICELIST_NAME", tr("Pricelist")}.readOnly().width(16),
                   Field{"DATE_ADDED", tr("Date added")}});
    // Runs after the addresses have been added, so that their keys are hidden too. The test needs
    // the underscore: OFFICE_ID is hidden, while CONTRACTOR_VATID stays visible. CONTRACTOR_ID was
    // hidden where it was defined.
    for (Field& field : fields) {
        if (field.name().endsWith("_ID") && field.name() != "CONTRACTOR_ID")
            field.hidden();
    }
    return fields;
}

// The result keeps the order of All and not that of the names: asked for CONTRACTOR_UIC and
// CONTRACTOR_CODE, it returns the code first. A name that All does not have is passed over without
// notice.
std::vector<Field> TContractorFields::Named(const QStringList& names)
{
    std::vector<Field> fields = All();
    std::erase_if(fields, [&](const Field& field) { return !names.contains(field.name()); });
    return fields;
}

// An empty list of names returns the same fields as All, and an unknown name removes nothing.
std::vector<Field> TContractorFields::Except(const QStringList& names)
{
    std::vector<Field> fields = All();
    std::erase_if(fields, [&](const Field& field) { return names.contains(field.name()); });
    return fields;
}

// These are names and not fields, to be matched against field names exactly; they have to follow
// those that TAddress::ListFields gives under the REG_ADDRESS_ prefix.
QStringList TContractorFields::RegisteredAddress()
{
    return {"REG_ADDRESS_COUNTRY_NAME", "REG_ADDRESS_REGION_NAME", "REG_ADDRESS_MUNICIPALITY", "REG_ADDRESS_CITY_NAME",
            "REG_ADDRESS_POSTAL_CODE",  "REG_ADDRESS_AREA",        "REG_ADDRESS_LINE"};
}

} // namespace quenley
