#pragma once

#include "practice/crm/addresses/address_template.h"

namespace quenley {

/// One premise of a client, with its address.
class TCRMContractorsDMAddressOffice : public TCRMContractorsDMAddressTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMAddressOffice)

public:
    /// A null `officeID` starts a new premise of the client.
    TCRMContractorsDMAddressOffice(qint64 contractorID, const Value& officeID);

    DataSet& OfficeTypes = AddDataSet();
    /// After a save, the key of the stored premise.
    qint64 FOfficeID;
    const qint64 FContractorID;

protected:
    void DoSaveData() override;
};

class TCRMContractorsFrameAddressOffice : public TCRMContractorsFrameAddressTemplate
{
public:
    TCRMContractorsFrameAddressOffice(qint64 contractorID, const Value& officeID) : FDataModule(contractorID, officeID)
    {
    }

    TCRMContractorsDMAddressOffice FDataModule;

protected:
    TCRMContractorsDMAddressTemplate& DataModule() override { return FDataModule; }
    Layout OwnFields() override { return Column{"OFFICE_TYPE_ID", "OFFICE_NAME"}; }
};

/// "Premise details".
class TCRMContractorsFormAddressOffice : public TCRMContractorsFormAddressTemplate
{
public:
    TCRMContractorsFormAddressOffice(qint64 contractorID, const Value& officeID);

    TCRMContractorsDMAddressOffice& DataModule() const { return FFrame.FDataModule; }

private:
    TCRMContractorsFrameAddressOffice& FFrame;
};

} // namespace quenley
