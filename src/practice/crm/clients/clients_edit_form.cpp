/*
 * Shows the clients in one wide grid, both for editing them in place and for choosing one. The
 * constructor settles whether the grid is read only, adapts the shared client fields to it and
 * gives new rows their starting values, and MainGrid then adjusts single columns. TCRMContractors
 * uses the form in two ways: Edit just shows it, while ChooseContractor passes a transaction,
 * calls GoToRecord and then asks for the key of the chosen row.
 */
#include "practice/crm/clients/clients_edit_form.h"

#include "core/database/db_connection.h"
#include "core/modules/contractors.h"
#include "core/services/vel_services.h"
#include "practice/crm/clients/client_fields.h"

namespace quenley {
namespace {

const Sql kContractors{
    "select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_NAME, CONTRACTOR_VATID, CONTRACTOR_UIC, CONTRACTOR_TEL, "
    "CONTRACTOR_FAX, CONTRACTOR_EMAIL, CONTRACTOR_WEB, CONTRACTOR_CHIEFACCOUNTANT, CONTRACTOR_REPRESENTATIVE, "
    "CONTRACTOR_SHORTNAME, OFFICE_ID, OFFICE_NAME, PARENT_ID, GROUP_ID, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, "
    "CONTRACTOR_IS_PARTNER, CONTRACTOR_IS_SUPPLIER, CONTRACTOR_STATUS, SECTOR_ID, SECTOR_NAME, ACTIVITY_TYPE_ID, "
    "ACTIVITY_TYPE_NAME, OWNERSHIP_ID, OWNERSHIP_NAME, FINANCIAL_INFORMATION, ADDRESS_COUNTRY_CODE, "
    "ADDRESS_COUNTRY_NAME, ADDRESS_REGION_ID, ADDRESS_REGION_NAME, ADDRESS_MUNICIPALITY_ID, ADDRESS_MUNICIPALITY, "
    "ADDRESS_CITY_ID, ADDRESS_CITY_NAME, ADDRESS_POSTAL_CODE, ADDRESS_AREA, ADDRESS_LINE, ADDRESS_HOUSING_ESTATE, "
    "ADDRESS_STREET, ADDRESS_STREET_NUMBER, ADDRESS_BLOCK, ADDRESS_ENTRANCE, ADDRESS_FLOOR, ADDRESS_APPARTMENT, "
    "ADDRESS_GPS_LON, ADDRESS_GPS_LAT, CONTRACTOR_ADDRESS_SAME_AS_REG, REG_ADDRESS_COUNTRY_CODE, "
    "REG_ADDRESS_COUNTRY_NAME, REG_ADDRESS_REGION_ID, REG_ADDRESS_REGION_NAME, REG_ADDRESS_MUNICIPALITY_ID, "
    "REG_ADDRESS_MUNICIPALITY, REG_ADDRESS_CITY_ID, REG_ADDRESS_CITY_NAME, REG_ADDRESS_POSTAL_CODE, "
    "REG_ADDRESS_AREA, REG_ADDRESS_LINE, REG_ADDRESS_HOUSING_ESTATE, REG_ADDRESS_STREET, REG_ADDRESS_STREET_NUMBER, "
    "REG_ADDRESS_BLOCK, REG_ADDRESS_ENTRANCE, REG_ADDRESS_FLOOR, REG_ADDRESS_APPARTMENT, REG_ADDRESS_GPS_LON, "
    "REG_ADDRESS_GPS_LAT, DEPARTMENT_ID, DEPARTMENT_NAME, ACCOUNT_MANAGER_NAME from VIEW_CRM_CONTRACTORS "
    "order by CONTRACTOR_NAME"};

// Shared client fields that kContractors does not select. The two lists have to stay in step: a
// field taken out of here needs its column in the select, and a column dropped from the select
// needs its name here.
const QStringList kLeftOut{"ACCOUNT_MANAGER_ID", "CONTRACTOR_LANGUAGE", "CONTRACTOR_NOTE",
                           "PRICELIST_ID",       "PRICELIST_NAME",      "DATE_ADDED"};

} // namespace

// A ReadOnly that the base class has already set is kept: being offline can add the restriction
// but not lift it.
TCRMContractorsFormEdit::TCRMContractorsFormEdit(Transaction* transaction)
    : TTemplateDBSDIGridForm({.Caption = tr("Clients"),
                              .Icon = "client",
                              .HelpContext = 400310,
                              // One column for each of the client's data: as wide as the screen allows.
                              .Size = {190, 36},
                              .Permission = "Contractors"},
                             transaction)
{
    // No return carries a client's changes back from an offline copy: there the list is for reading.
    ReadOnly = ReadOnly || VelServices->GetDBConnection().IsOffline();
    std::vector<Field> fields = TContractorFields::Except(kLeftOut);
    for (Field& field : fields) {
        // Shows the keys of related records, such as GROUP_ID or SECTOR_ID, as columns of their
        // own. The client's own key is left as the shared definition has it.
        if (field.name().endsWith("_ID") && field.name() != "CONTRACTOR_ID")
            field.hidden(false);
        // The manager's key is among the fields left out, so the name is read with the row but not
        // shown.
        if (field.name() == "ACCOUNT_MANAGER_NAME")
            field.hidden();
    }
    // After a write the row is read again, so the grid shows what the database now holds and not
    // merely what was typed.
    ibdsMain.define({.select = kContractors,
                     .writeTo = "VIEW_CRM_CONTRACTORS",
                     .key = {"CONTRACTOR_ID", "GEN_CRM_CONTRACTORS_ID"},
                     .refreshAfterWrite = true},
                    std::move(fields));
    // Runs for a row added in the grid, so that its status and its three flags start with definite
    // values instead of null.
    ibdsMain.newRow.add([this] {
        ibdsMain.setValues({{"CONTRACTOR_STATUS", int(0)},
                            {"CONTRACTOR_IS_PARTNER", false},
                            {"CONTRACTOR_IS_SUPPLIER", false},
                            {"CONTRACTOR_ADDRESS_SAME_AS_REG", true}});
    });
}

Grid TCRMContractorsFormEdit::MainGrid()
{
    // The base class builds the grid first, since the columns must exist before they can be looked
    // up by name and changed.
    Grid grid = TTemplateDBSDIGridForm::MainGrid();
    grid.with([](DataGrid& view) {
        AuditApp->CRMContractors().SetContractorStateImageComboBoxProps(view.column("CONTRACTOR_STATUS"));
        // An address cut short is no use to write to or to copy: these columns are as wide as their longest value.
        for (const char* address : {"CONTRACTOR_EMAIL", "CONTRACTOR_WEB"})
            view.column(address).fitContent();
    });
    return grid;
}

void TCRMContractorsFormEdit::GoToRecord(const Value& contractorID)
{
    // A null key leaves the grid where it is. The result of the search is not looked at, so a
    // client missing from the list goes unreported.
    if (!contractorID.isNull())
        ibdsMain.locate("CONTRACTOR_ID", contractorID);
}

} // namespace quenley
