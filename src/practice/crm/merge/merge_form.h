#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/base/template_form.h"

namespace quenley {

/// "Merge clients": the clients chosen, of which the user keeps one; every reference to the others moves to it, and
/// the others are deleted.
class TCRMContractorsFormMergeContractors : public TTemplateSDILayoutControlForm
{
    Q_DECLARE_TR_FUNCTIONS(TCRMContractorsFormMergeContractors)

    Transaction FTransaction;

public:
    TCRMContractorsFormMergeContractors();

    void LoadIDs(const QList<qint64>& contractorIDs);

    DataSet Clients;
    /// The one row whose MERGE_TO_ID is the client that remains.
    DataSet Target;
    DataGrid grClients{"grClients"};
    Action acOK;
    Action acCancel;

protected:
    Layout BuildLayout() override;

private:
    void Merge();
    void RefuseSharedProducts(const Value& target);
};

/// True when the window closed with OK.
bool ShowMergeContractors(const QList<qint64>& contractorIDs);

} // namespace quenley
