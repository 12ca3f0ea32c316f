#pragma once

#include "practice/crm/client_lists/products_dm.h"
#include "practice/crm/contacts/contacts_dm.h"
#include "practice/crm/premises/premises_dm.h"
#include "ui/templates/data/data_modules.h"

namespace quenley {

/// What the client details window shows of one client. The client's own row is only read. Its contact persons and
/// premises are written as they are changed, in transactions of their own; products and markets are only shown.
class TCRMContractorsDMContractors : public TTemplateDBDataModuleUT
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsDMContractors)

public:
    explicit TCRMContractorsDMContractors(qint64 contractorID);

    qint64 ContractorID() const { return FContractorID; }

    /// Every group, and a row 0 for no group.
    DataSet& fbqGroups = AddDataSet();
    DataSet& fbdsContractor = AddDataSet();
    DataSet& fbqContractorTags = AddDataSet();

    TCRMContractorsDMEmployees Employees;
    TCRMContractorsDMProducts Products;
    TCRMContractorsDMMarkets Markets;
    TCRMContractorsDMOffices Offices;

protected:
    void DoLoadData() override;
    void DoSaveData() override;
    void DoUnloadData() override;

private:
    std::vector<TCRMContractorsDMClientList*> SubModules() { return {&Employees, &Products, &Markets, &Offices}; }

    qint64 FContractorID;
};

} // namespace quenley
