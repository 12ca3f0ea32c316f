#pragma once

#include "core/modules/contractors.h"
#include "practice/crm/addresses/address_editor.h"
#include "practice/crm/clients/client_dm.h"
#include "ui/templates/data/load_save_form.h"

namespace quenley {

/// One client, new or stored: names and codes, both addresses, classification, the firm's people for it, group,
/// tags, and for a stored client its contacts, services, markets and premises. Saving stores all of it or nothing.
class TCRMContractorsFormContractor : public TTemplatePDBSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormContractor)

public:
    /// -1 for a new client, which starts with `name` in the group `groupID` (-1: none).
    TCRMContractorsFormContractor(qint64 contractorID, const QString& name, qint64 groupID);

    /// After a save, the key of the client saved.
    Value ContractorID() const { return DM.ContractorID(); }

    /// Fills the client from a company of the register, as the search dialog's options say.
    void CopyFromRegister(const TRegisterCompany& company);
    /// Builds the VAT number from the registration country and number, and offers to check it in VIES.
    void CheckVat();

    TCRMContractorsDMContractor DM;
    Action acSearchInRegister;
    Action acCheckVat;
    Action acLayoutDesign;

protected:
    Layout BuildLayout() override;
    void DoLoadData() override;
    /// The client's own lists count too.
    bool HasUnsavedChanges() const override;

private:
    void SearchInRegister();
    void ShowDuplicates();
    Layout Part(TContractorEditPart kind);

    TAddressEditor FRegAddressEditor;
    TAddressEditor FAddressEditor;
};

} // namespace quenley
