/*
 * Declares five grid windows that add nothing but a constructor to the shared grid form, and so
 * differ only in their window texts and in the dataset they define.
 */
#pragma once

#include "ui/templates/grid/grid_form.h"

// The lists by which clients and their premises are classified.

namespace quenley {

class TCRMContractorsActivityTypesForm : public TTemplateDBDxGridForm
{
    // Gives the class a tr of its own, so its caption is looked up under this class name.
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsActivityTypesForm)

public:
    TCRMContractorsActivityTypesForm();
};

class TCRMContractorsMarketTypesForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsMarketTypesForm)

public:
    TCRMContractorsMarketTypesForm();
};

class TCRMContractorsSectorsOfEconomyForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsSectorsOfEconomyForm)

public:
    TCRMContractorsSectorsOfEconomyForm();
};

class TCRMContractorsOwnershipTypeForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsOwnershipTypeForm)

public:
    TCRMContractorsOwnershipTypeForm();
};

// The one list here without a code: its rows hold a key and a name.
class TCRMContractorsOfficeTypesForm : public TTemplateDBDxGridForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsOfficeTypesForm)

public:
    TCRMContractorsOfficeTypesForm();
};

} // namespace quenley
