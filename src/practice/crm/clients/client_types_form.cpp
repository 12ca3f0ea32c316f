/*
 * Sets up five editable lists, each in the constructor of its form. Four hold a code and a name
 * and share DefineTypeList, while the premise types have no code and define their dataset
 * themselves. TypeList describes the window of all five, which therefore share one help page and
 * one permission.
 */
#include "practice/crm/clients/client_types_form.h"

namespace quenley {
namespace {

const Sql kActivityTypes{"select TYPE_ID, TYPE_CODE, TYPE_NAME from VIEW_CRM_ACTIVITY_TYPES"};
const Sql kMarketTypes{"select MARKET_ID, MARKET_CODE, MARKET_NAME from VIEW_CRM_MARKET_TYPE"};
const Sql kSectors{"select SECTOR_ID, SECTOR_CODE, SECTOR_NAME from VIEW_CRM_SECTORS_OF_ECONOMY"};
// This list and the premise types are sorted by name. The three above have no "order by", so the
// database promises no order for their rows.
const Sql kOwnershipTypes{"select OWNERSHIP_ID, OWNERSHIP_CODE, OWNERSHIP_NAME from VIEW_CRM_OWNERSHIP_TYPE "
                          "order by OWNERSHIP_NAME"};
const Sql kOfficeTypes{"select TYPE_ID, TYPE_NAME from VIEW_CRM_CONTRACTOR_OFFICE_TYPE order by TYPE_NAME"};

/// A list of a code and a name, whose key is drawn from `generator`.
void DefineTypeList(DataSet& list, const Sql& select, const QString& view, const QString& prefix,
                    const QString& generator)
{
    // The prefix must match the columns of the select: MARKET gives MARKET_ID, MARKET_CODE and
    // MARKET_NAME. Only the name is required here, so a row may do without a code. The labels are
    // translated in one context shared by the four lists, as a free function has no class whose tr
    // it could use.
    list.define(
        {.select = select, .writeTo = view, .key = {prefix + "_ID", generator}},
        {Field{prefix + "_ID", QCoreApplication::translate("TCRMContractorsTypeLists", "ID")}.hidden(),
         Field{prefix + "_CODE", QCoreApplication::translate("TCRMContractorsTypeLists", "Code")}.width(10),
         Field{prefix + "_NAME", QCoreApplication::translate("TCRMContractorsTypeLists", "Name")}.required().width(
             60)});
}

// Without a `tab` the field stays empty. Only the premise types pass one, a shorter text than
// their caption.
TListInfo TypeList(const QString& caption, const QString& icon, const QString& tab = {})
{
    // One permission name serves all the lists, so a user's rights cannot differ from one list to
    // another.
    return {.Caption = caption,
            .Icon = icon,
            .HelpContext = 400312,
            .Context = QCoreApplication::translate("TCRMContractorsTypeLists", "Nomenclatures"),
            .Permission = "Nomenclatures",
            .Tab = tab};
}

} // namespace

TCRMContractorsActivityTypesForm::TCRMContractorsActivityTypesForm()
    : TTemplateDBDxGridForm(TypeList(tr("Activity types"), "list"))
{
    DefineTypeList(ibdsMain, kActivityTypes, "VIEW_CRM_ACTIVITY_TYPES", "TYPE", "GEN_CRM_ACTIVITY_TYPES_ID");
}

TCRMContractorsMarketTypesForm::TCRMContractorsMarketTypesForm()
    : TTemplateDBDxGridForm(TypeList(tr("Market types"), "chart"))
{
    DefineTypeList(ibdsMain, kMarketTypes, "VIEW_CRM_MARKET_TYPE", "MARKET", "GEN_CRM_MARKET_TYPE_ID");
}

TCRMContractorsSectorsOfEconomyForm::TCRMContractorsSectorsOfEconomyForm()
    : TTemplateDBDxGridForm(TypeList(tr("Sectors of economy"), "chart-pie"))
{
    DefineTypeList(ibdsMain, kSectors, "VIEW_CRM_SECTORS_OF_ECONOMY", "SECTOR", "GEN_CRM_SECTORS_OF_ECONOMY_ID");
}

TCRMContractorsOwnershipTypeForm::TCRMContractorsOwnershipTypeForm()
    : TTemplateDBDxGridForm(TypeList(tr("Ownership type"), "bank"))
{
    DefineTypeList(ibdsMain, kOwnershipTypes, "VIEW_CRM_OWNERSHIP_TYPE", "OWNERSHIP", "GEN_CRM_OWNERSHIP_TYPE_ID");
}

TCRMContractorsOfficeTypesForm::TCRMContractorsOfficeTypesForm()
    : TTemplateDBDxGridForm(TypeList(tr("Contractor premise types"), "home", tr("Premise types")))
{
    // DefineTypeList does not fit here: it would add a TYPE_CODE field, which kOfficeTypes does
    // not select.
    ibdsMain.define({.select = kOfficeTypes,
                     .writeTo = "VIEW_CRM_CONTRACTOR_OFFICE_TYPE",
                     .key = {"TYPE_ID", "GEN_CRM_CONTRACTOR_OFFICE_T_ID"}},
                    {Field{"TYPE_ID", tr("ID")}.hidden(), Field{"TYPE_NAME", tr("Name")}.required().width(40)});
}

} // namespace quenley
