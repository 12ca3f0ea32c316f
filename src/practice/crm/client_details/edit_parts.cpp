/*
 * Fits the lists of contact persons, products, markets and premises into the client editor. One
 * template passes the editor's calls on to the list module, and each registered class sets it up
 * for one list. Changes stay in memory from opening until ApplyUpdates() writes them in the
 * editor's transaction.
 */
#include "practice/crm/client_details/edit_parts.h"

#include "practice/crm/client_lists/products_dm.h"
#include "practice/crm/contacts/contacts_dm.h"
#include "practice/crm/premises/premises_dm.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {
namespace {

/// A client list in the editor's transactions, its changes held until the editor saves.
template <class Module>
class TEditPart : public TCRMContractorsFrameEditPart
{
public:
    void OpenDataSets(qint64 contractorID, Transaction& read, Transaction& update) override
    {
        // The client ID, caching and transactions must all be set before the opening, which reads
        // with that ID through the editor's read transaction.
        FModule.SetContractorID(contractorID);
        FModule.SetCachedUpdates(true);
        FModule.SetTransactions(read, update);
        FModule.OpenDataSets();
    }

    void PostEdits() override { FModule.PostChanges(); }
    void SetReadOnly(bool readOnly) override { FModule.SetReadOnly(readOnly); }
    void ApplyUpdates() override { FModule.ApplyUpdates(); }
    bool HasChanges() const override { return HoldsEdits(&FModule.List); }

    void CloseDataSets() override
    {
        // First drops the edit in progress, then the posted but unwritten changes, and closes
        // last. Whatever is to be kept needs PostEdits() and ApplyUpdates() beforehand.
        FModule.CancelChanges();
        FModule.CancelUpdates();
        FModule.CloseDataSets();
    }

    Module FModule;

protected:
    Layout BuildLayout() override { return FModule.FrameLayout(); }
};

class TCRMContractorsFrameEditEmployees : public TEditPart<TCRMContractorsDMEmployees>
{
};
class TCRMContractorsFrameEditProducts : public TEditPart<TCRMContractorsDMProducts>
{
};
class TCRMContractorsFrameEditMarkets : public TEditPart<TCRMContractorsDMMarkets>
{
};
class TCRMContractorsFrameEditOffices : public TEditPart<TCRMContractorsDMOffices>
{
};

} // namespace

void RegisterContractorEditParts()
{
    RegisterCRMContractorEditPart<TCRMContractorsFrameEditEmployees>(TContractorEditPart::Contacts);
    RegisterCRMContractorEditPart<TCRMContractorsFrameEditProducts>(TContractorEditPart::Products);
    RegisterCRMContractorEditPart<TCRMContractorsFrameEditMarkets>(TContractorEditPart::Markets);
    RegisterCRMContractorEditPart<TCRMContractorsFrameEditOffices>(TContractorEditPart::Premises);
}

} // namespace quenley
