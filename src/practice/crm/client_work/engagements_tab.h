#pragma once

#include "core/modules/engagement_manager.h"
#include "platform/grid/data_grid.h"
#include "platform/widgets/actions/action.h"
#include "practice/crm/client_work/query_tab.h"

namespace quenley {

/// The "Engagements" tab of the client windows: the client's engagements that the user may list, with the engagement
/// manager's commands. Completed ones are greyed and hidden until the user changes the grid's filter.
class TAuditCRMContractorsFrameDetailsEngagements : public TCRMContractorsFrameDetailsQuery
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsEngagements)

public:
    TAuditCRMContractorsFrameDetailsEngagements();

    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    TGridList GetGridList() override;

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
