#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// A tab of the client windows that lists the client's rows of one read-only query, in a read transaction of its own
/// that ends whenever the tab's data close. The query names the client as its parameter CONTRACTOR_ID.
class TCRMContractorsFrameDetailsQuery : public TCRMContractorsFrameDetailsTemplate
{
protected:
    Transaction FRead;

public:
    /// Reads the list again, keeping the focused row where it still is.
    void RefreshData();

protected:
    /// `query` is the tab's own, on FRead; `key` names its rows.
    TCRMContractorsFrameDetailsQuery(DataSet& query, QString key);

    /// Whether the user may read the list: one who may not is shown it empty rather than the server's refusal.
    virtual bool MayRead() const { return true; }
    /// Reads the list again and focuses that row where it is.
    void RefreshLocating(const Value& key);

    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    DataSet& FQuery;
    QString FKey;
};

} // namespace quenley
