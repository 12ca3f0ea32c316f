/*
 * Makes the client details available to the rest of the program. RegisterContractorDetails is the
 * entry point: it registers an implementation of ICRMContractorDetails, readable texts for two
 * merge errors, the client tabs, the edit parts and the company register search. The
 * implementation holds no state and passes each call on to a free function, so callers depend on
 * the interface alone and not on the windows behind it.
 */
#include "practice/crm/client_details/client_details.h"

#include "core/errors/server_exceptions.h"
#include "core/modules/contractors.h"
#include "practice/crm/client_details/details_form.h"
#include "practice/crm/client_details/edit_parts.h"
#include "practice/crm/client_lists/products_tab.h"
#include "practice/crm/contacts/address_book.h"
#include "practice/crm/contacts/contacts_tab.h"
#include "practice/crm/merge/merge_form.h"
#include "practice/crm/premises/premises.h"
#include "practice/crm/premises/premises_tab.h"
#include "practice/crm/register_search/register_search_form.h"

#include <QCoreApplication>

#include <utility>

namespace quenley {
namespace {

// The code here is outside any class with its own tr, so this one borrows the translation context
// of the details window. Changing that name would lose the existing translations of the tab
// captions.
QString tr(const char* text)
{
    return QCoreApplication::translate("TCRMContractorsFormDetails", text);
}

// The calls name the namespace explicitly because each method has the same name as the function it
// calls. Without `quenley::` the lookup would find the method itself, which would then call itself
// without end.
class TCRMContractorDetails : public ICRMContractorDetails
{
public:
    void ShowContractorDetails(qint64 contractorID) override { quenley::ShowContractorDetails(contractorID); }
    bool ShowMergeContractors(const QList<qint64>& contractorIDs) override
    {
        return quenley::ShowMergeContractors(contractorIDs);
    }
    void ShowContractorOffices(qint64 contractorID) override { quenley::ShowContractorOffices(contractorID); }
    QList<qint64> SelectContractorOffices(qint64 contractorID) override
    {
        return quenley::SelectContractorOffices(contractorID);
    }
    bool NewContractorOffice(qint64 contractorID) override
    {
        // The function returns a value that is null when no office was created; callers of the
        // interface learn only whether there is one.
        return !quenley::NewContractorOffice(contractorID).isNull();
    }
    bool EditContractorOffice(qint64 contractorID, qint64 officeID) override
    {
        return quenley::EditContractorOffice(contractorID, officeID);
    }
    QString SelectPhoneFromAddressBook() override { return quenley::SelectPhoneFromAddressBook(); }
};

void RegisterTabs()
{
    static bool registered = false;
    // exchange returns the old flag and sets it in one step. The first call gets false and
    // registers the tabs; later calls get true and leave, so no tab is added twice.
    if (std::exchange(registered, true))
        return;
    // The details window shows these four on pages of its own; the client list offers them as tabs.
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsOffices>(
        {.Caption = tr("Premises"), .Position = 10, .ShowInDetailsForm = false});
    // Employees share position 10 with the premises, so the position alone does not set the order
    // of these two.
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsEmployees>(
        {.Caption = tr("Employees"), .Position = 10, .ShowInDetailsForm = false});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsProducts>(
        {.Caption = tr("Products and services"), .Position = 15, .ShowInDetailsForm = false});
    RegisterCRMContractorDetailsFrame<TCRMContractorsFrameDetailsMarkets>(
        {.Caption = tr("Markets"), .Position = 20, .ShowInDetailsForm = false});
}

} // namespace

void RegisterContractorDetails()
{
    RegisterModule<ICRMContractorDetails, TCRMContractorDetails>();
    // The first argument is the name under which the error is looked up, so it must match the
    // exception's name on the server exactly. The text is translated in the context of the merge
    // window, not through the local tr, which uses another one.
    FIBExceptionsList().RegisterException(
        "MergeTargetIsMissing",
        QCoreApplication::translate("TCRMContractorsFormMergeContractors",
                                    "The client to merge into is not there: another user may have deleted it. Nothing "
                                    "was merged."));
    FIBExceptionsList().RegisterException(
        "MergeWouldLinkTwice",
        QCoreApplication::translate("TCRMContractorsFormMergeContractors",
                                    "Two of the clients are linked to the same record, such as a product, which the "
                                    "client that remains can be linked to only once. Remove the link from all but one "
                                    "of them, then merge. Nothing was merged."));
    RegisterTabs();
    RegisterContractorEditParts();
    RegisterCompanyRegisterSearch();
}

} // namespace quenley
