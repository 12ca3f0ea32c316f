/*
 * Gives the rest of the program its organisation windows and lists through ICRMOrganisation.
 * RegisterOrganisation ties that interface to the class here, and the organisation form itself
 * calls back through it to open the office dialog. The editing calls build a form, run it modally
 * and, apart from Edit, report whether it closed with mrOk. The two data modules wrap read-only
 * queries, and each request for one makes a new module that the caller owns.
 */
#include "practice/crm/organisation/organisation.h"

#include "core/modules/organisation.h"
#include "platform/grid/grid_column.h"
#include "platform/widgets/theme/icons.h"
#include "practice/crm/organisation/department_types.h"
#include "practice/crm/organisation/office_form.h"
#include "practice/crm/organisation/organisation_form.h"
#include "ui/templates/base/form_utils.h"

namespace quenley {
namespace {

// In SQL, || gives null when either side is null, so NODE_NAME depends on NODE_PREFIX being
// filled, even for a department at the top.
const Sql kDepartments{"select DEPARTMENT_ID, DEPARTMENT_CODE, DEPARTMENT_NAME, PARENT_ID, NODE_LEVEL, NODE_PREFIX, "
                       "DEPARTMENT_TYPE, NODE_PREFIX || DEPARTMENT_NAME as NODE_NAME "
                       "from VIEW_ORGANISATION_STRUCTURE"};
const Sql kOffices{"select OFFICE_ID, OFFICE_NAME, ADDRESS_CITY_NAME from VIEW_ORGANISATION_OFFICES "
                   "order by OFFICE_NAME"};

class TCRMOrganisation : public ICRMOrganisation
{
public:
    void Edit() override { TInstance<TCRMOrganisationFormEdit>(Value()).ShowModal(); }

    // Hands the caller's transaction to the form, whereas Edit leaves it null and asks for the
    // default organisation.
    bool EditOrganisation(qint64 organisationID, Transaction* transaction) override
    {
        return TInstance<TCRMOrganisationFormEdit>(Value(organisationID), transaction).ShowModal() == mrOk;
    }

    bool NewOffice() override { return TInstance<TCRMOrganisationFormAddressOffice>(0).ShowModal() == mrOk; }
    bool EditOffice(qint64 officeID) override
    {
        return TInstance<TCRMOrganisationFormAddressOffice>(officeID).ShowModal() == mrOk;
    }

    void SetDepartmentTypeImageComboBoxProps(GridColumn& column) override
    {
        std::vector<GridChoice> choices;
        // Counting starts at 0, so DepartmentTypeNone is not offered here, unlike in the
        // organisation form, whose type menu starts with it.
        for (int type = 0; type < DepartmentTypeCount; ++type)
            choices.push_back({type, DepartmentTypeCaption(type), icon(DepartmentTypeIcon(type))});
        column.choices(std::move(choices));
    }

    std::unique_ptr<TTemplateDBDataModule> GetNewDepartmentsDM() override
    {
        return std::make_unique<TCrmOrganisationDMDepartments>();
    }
    std::unique_ptr<TTemplateDBDataModule> GetNewOfficesDM() override
    {
        return std::make_unique<TCrmOrganisationDMOffices>();
    }
};

} // namespace

TCrmOrganisationDMDepartments::TCrmOrganisationDMDepartments() : TTemplateDBDataModule(Transaction::ReadOnly)
{
    fbqDepartments.define({.select = kDepartments},
                          {Field{"DEPARTMENT_ID"}.hidden(), Field{"DEPARTMENT_CODE", tr("Code")}.hidden(),
                           Field{"DEPARTMENT_NAME", tr("Name")}, Field{"PARENT_ID"}.hidden(),
                           Field{"NODE_LEVEL"}.hidden(), Field{"NODE_PREFIX"}.hidden(),
                           Field{"DEPARTMENT_TYPE", tr("Type")}, Field{"NODE_NAME", tr("Department")}.hidden()});
    // Both columns must stay in the select even though they are hidden, because the tree is built
    // from them.
    fbqDepartments.setTree("DEPARTMENT_ID", "PARENT_ID");
}

TCrmOrganisationDMOffices::TCrmOrganisationDMOffices() : TTemplateDBDataModule(Transaction::ReadOnly)
{
    fbqOffices.define({.select = kOffices}, {Field{"OFFICE_ID"}.hidden(), Field{"OFFICE_NAME", tr("Name")},
                                             Field{"ADDRESS_CITY_NAME", tr("City")}});
}

void RegisterOrganisation()
{
    RegisterModule<ICRMOrganisation, TCRMOrganisation>();
}

} // namespace quenley
