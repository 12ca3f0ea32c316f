#include "practice/crm/client_details/client_details.h"

#include "practice/crm/client_lists/products_tab.h"
#include "practice/crm/contacts/contacts_tab.h"
#include "practice/crm/premises/premises_tab.h"

#include <QCoreApplication>

#include <utility>

namespace quenley {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("TCRMContractorsFormDetails", text);
}

} // namespace

void RegisterContractorDetails()
{
    static bool registered = false;
    if (std::exchange(registered, true))
        return;
    // The details window shows these four on pages of its own; the client list offers them as tabs.
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsOffices>(
        {.Caption = tr("Premises"), .Position = 10, .ShowInDetailsForm = false});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsEmployees>(
        {.Caption = tr("Employees"), .Position = 10, .ShowInDetailsForm = false});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsProducts>(
        {.Caption = tr("Products and services"), .Position = 15, .ShowInDetailsForm = false});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsMarkets>(
        {.Caption = tr("Markets"), .Position = 20, .ShowInDetailsForm = false});
}

} // namespace quenley
