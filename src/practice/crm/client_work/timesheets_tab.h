#pragma once

#include "platform/grid/data_grid.h"
#include "practice/crm/client_work/query_tab.h"

namespace quenley {

/// The "Timesheets" tab of the client windows: the work records booked for the client, as far as the user's report
/// rights reach when the tab is made: all of them, those of his offices' clients or of his office mates, and otherwise
/// his own. Only shown.
class TAuditCRMContractorsFrameDetailsTimesheets : public TCRMContractorsFrameDetailsQuery
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsTimesheets)

public:
    TAuditCRMContractorsFrameDetailsTimesheets();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;

    /// The record view that the user's rights chose; empty for one who may read none.
    const char* FromView() const { return FFromView; }

    DataSet fbqTimesheets;
    DataGrid tvTimesheets{"tvTimesheets"};

protected:
    Layout BuildLayout() override;
    /// Who may read no record view is shown an empty list, not the server's refusal.
    bool MayRead() const override { return *FFromView; }

private:
    const char* FFromView;
};

} // namespace quenley
