#pragma once

#include "core/modules/engagement_manager.h"
#include "platform/data/data_set.h"
#include "platform/data/transaction.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// The "Engagements" tab of the client windows: the client's engagements that the user may list, with the engagement
/// manager's commands. Completed ones are greyed and hidden until the user changes the grid's filter.
class TAuditCRMContractorsFrameDetailsEngagements : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsEngagements)

    Transaction FRead;

public:
    TAuditCRMContractorsFrameDetailsEngagements();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    TGridList GetGridList() override;
    /// Reads the list again, keeping the focused engagement where it still is.
    void RefreshData();

    DataSet fbqEngagements;
    DataGrid tvEngagements{"tvEngagements"};

    Action acNew;
    Action acEdit;
    Action acOpen;
    Action acCopy;
    Action acDelete;
    Action acComplete;
    Action acUnlock;
    Action acRefresh;

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;

private:
    /// Null when no engagement is focused.
    Value FocusedID() const;
    bool FocusedCompleted() const;
    /// Runs the manager's command on the focused engagement; when it ran, reads the list again.
    void RunOnFocused(bool (IAuditDataMethods::*command)(qint64), bool locate);
    void New();
    void Edit();
};

} // namespace quenley
