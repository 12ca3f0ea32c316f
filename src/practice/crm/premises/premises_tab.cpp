/*
 * Contains the premises tab, a window with the same list, and the functions declared in premises.h
 * that other code calls. These functions create a form, run it modally and turn its result into a
 * key, a flag or a list.
 */
#include "practice/crm/premises/premises_tab.h"

#include "practice/crm/premises/premise_form.h"
#include "practice/crm/premises/premises.h"
#include "util/grid/grid_selection.h"

namespace quenley {

TCRMContractorsFrameDetailsOffices::TCRMContractorsFrameDetailsOffices()
    : TCRMContractorsFrameDetailsClientList(FDataModule, tr("Premises"), "Offices", "Premises")
{
}

TCRMContractorsFormOffices::TCRMContractorsFormOffices(qint64 contractorID)
    // As wide as the screen allows: the premises are a list of nine columns.
    : TTemplateSDIForm(
          {.Caption = tr("Contractor premises"), .Icon = "home", .HelpContext = 400321, .Size = {190, 26}}),
      acSelect(this, "acSelect", tr("Select"), "select",
               {.run = [this] { Close(mrOk); }, .visible = [this] { return FSelecting; }}),
      acClose(this, "acClose", tr("Close"), "close", [this] { Close(); })
{
    // Ties the list to the contractor before the window is shown.
    FOffices.ShowContractor(contractorID);
}

Layout TCRMContractorsFormOffices::BuildLayout()
{
    return Column{Item{FOffices}, Buttons{Button{acSelect}.primary(), acClose}};
}

// FSelecting is set before the window opens because it makes the Select button visible. An empty
// list can mean either that the user closed the window or that nothing was ticked.
QList<qint64> TCRMContractorsFormOffices::GetOffices()
{
    FSelecting = true;
    FOffices.FDataModule.View.setOption(&GridOptions::selectionCheckBoxes, true);
    FOffices.FDataModule.View.setOption(&GridOptions::multiSelect, true);
    if (ShowModal() != mrOk)
        return {};
    QList<qint64> offices;
    for (const Row& row : FOffices.FDataModule.View.selectedRows())
        offices << row["OFFICE_ID"].toInt64();
    return offices;
}

// The form is a named variable because its data module is read after the window has closed. The
// key returned is the one that DoSaveData stored.
Value NewContractorOffice(qint64 contractorID)
{
    TInstance<TCRMContractorsFormAddressOffice> form(contractorID, Value());
    if (form.ShowModal() != mrOk)
        return {};
    return form.DataModule().FOfficeID;
}

bool EditContractorOffice(qint64 contractorID, qint64 officeID)
{
    return TInstance<TCRMContractorsFormAddressOffice>(contractorID, officeID).ShowModal() == mrOk;
}

void ShowContractorOffices(qint64 contractorID)
{
    TInstance<TCRMContractorsFormOffices>(contractorID).ShowModal();
}

// The temporary form lives until the end of the statement, so GetOffices can still read the ticked
// rows after the window closes.
QList<qint64> SelectContractorOffices(qint64 contractorID)
{
    return TInstance<TCRMContractorsFormOffices>(contractorID).GetOffices();
}

} // namespace quenley
