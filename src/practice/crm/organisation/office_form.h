#pragma once

#include "practice/crm/addresses/address_template.h"

namespace quenley {

/// One office of the firm, with its address.
class TCRMOrganisationDMAddressOffice : public TCRMContractorsDMAddressTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TCRMOrganisationDMAddressOffice)

public:
    /// 0 for a new office.
    explicit TCRMOrganisationDMAddressOffice(qint64 officeID);

    /// After a save, the key of the stored office.
    qint64 FOfficeID;

protected:
    void DoSaveData() override;
};

class TCRMOrganisationFrameAddressOffice : public TCRMContractorsFrameAddressTemplate
{
public:
    explicit TCRMOrganisationFrameAddressOffice(qint64 officeID) : FDataModule(officeID) {}

    TCRMOrganisationDMAddressOffice FDataModule;

protected:
    TCRMContractorsDMAddressTemplate& DataModule() override { return FDataModule; }
    Layout OwnFields() override;
    Layout ContactFields() override;
};

class TCRMOrganisationFormAddressOffice : public TCRMContractorsFormAddressTemplate
{
public:
    /// 0 for a new office.
    explicit TCRMOrganisationFormAddressOffice(qint64 officeID);
};

} // namespace quenley
