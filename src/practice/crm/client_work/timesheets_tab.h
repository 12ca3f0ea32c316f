#pragma once

#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// The "Timesheets" tab of the client windows: the work records booked for the client, as far as the user's report
/// rights reach when the tab is made: all of them, those of his offices' clients or of his office mates, and otherwise
/// his own. Only shown.
class TAuditCRMContractorsFrameDetailsTimesheets : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsTimesheets)

    Transaction FRead;

public:
    TAuditCRMContractorsFrameDetailsTimesheets();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    void RefreshData();

    /// The record view that the user's rights chose; empty for one who may read none.
    const char* FromView() const { return FFromView; }

    DataSet fbqTimesheets;
    DataGrid tvTimesheets{"tvTimesheets"};

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    const char* FFromView;
};

} // namespace quenley
