#pragma once

#include "practice/crm/addresses/address.h"
#include "practice/crm/clients/client_lists.h"
#include "ui/templates/data/contractor_tab.h"
#include "ui/templates/data/data_modules.h"
#include "util/languages/languages_dm.h"

namespace quenley {

/// One client as its editor loads and saves it: the client row with both addresses, its tags, and for a client that
/// is stored already the lists of its own that the modules register (contacts, products, markets, premises). They
/// are all written in one save, or none of them.
class TCRMContractorsDMContractor : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMContractor)

public:
    /// -1 for a new client, which starts with `name` in the group `groupID` (-1: none).
    TCRMContractorsDMContractor(qint64 contractorID, const QString& name, qint64 groupID);
    ~TCRMContractorsDMContractor() override;

    /// After a save, that of the client saved; a new client has its key from the start.
    Value ContractorID() const { return FContractorID; }
    bool IsNew() const { return FIsNew; }

    /// How many other clients have the same name, registration number or VAT number; 0 for an empty value.
    int DuplicateCount(const QString& field) const;

    /// The lists of the client's own, in the order of the save; empty for a new client.
    const std::vector<std::pair<TContractorEditPart, TCRMContractorsFrameEditPart*>>& Parts() const { return FParts; }
    TCRMContractorsFrameEditPart* Part(TContractorEditPart kind) const;

    /// For a user who may only read the clients: the client, its tags and its lists take no change, and a new
    /// client is not begun.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return fbdsContractor.isReadOnly(); }

    DataSet& fbqOffices = AddDataSet();
    DataSet& fbqGroups = AddDataSet();
    DataSet& fbqEmployees = AddDataSet();
    DataSet& fbqSectors = AddDataSet();
    DataSet& fbqActivityTypes = AddDataSet();
    DataSet& fbqOwnershipTypes = AddDataSet();
    DataSet& fbqDepartments = AddDataSet();
    DataSet& fbqPricelists = AddDataSet();
    DataSet& fbqTagList = AddDataSet();
    TCRMContractorsDMContractorList ParentList;
    TVelLanguagesDM Languages;

    DataSet& fbdsContractor = AddDataSet();
    DataSet& fbqContractorTags = AddDataSet();
    /// The contact address, and the registration address.
    TAddress Address{fbdsContractor, "ADDRESS_", DatasetList, ReadTransaction};
    TAddress RegAddress{fbdsContractor, "REG_ADDRESS_", DatasetList, ReadTransaction};

    /// Told when a count of DuplicateCount may have changed.
    std::function<void()> OnDuplicatesChanged;

protected:
    void DoLoadData() override;
    void DoSaveData() override;
    void DoUnloadData() override;

private:
    void CountDuplicates(const QString& field);

    Value FContractorID;
    QString FName;
    Value FGroupID;
    bool FIsNew;
    std::map<QString, int> FDuplicates;
    std::vector<std::unique_ptr<TCRMContractorsFrameEditPart>> FOwnedParts;
    std::vector<std::pair<TContractorEditPart, TCRMContractorsFrameEditPart*>> FParts;
};

} // namespace quenley
