#pragma once

#include "platform/data/data_set.h"
#include "platform/widgets/actions/action.h"
#include "platform/widgets/calendar/date_navigator.h"
#include "practice/work/events/events_calendar.h"
#include "ui/templates/data/contractor_tab.h"

namespace quenley {

/// "Events": the client's calendar events that the user may see, his own and the others' that are not private, as an
/// agenda. Only his own can be changed; a new one starts private and his.
class TAuditCRMContractorsFrameDetailsEvents : public TCRMContractorsFrameDetailsTemplate
{
    Q_DECLARE_TR_FUNCTIONS(TAuditCRMContractorsFrameDetailsEvents)

public:
    TAuditCRMContractorsFrameDetailsEvents();

    /// The events read, with all their stored columns, as a table that the templates of an e-mail can name.
    void AddMessagingDataLists(TMustacheObjectList& objects) override;
    void RefreshData();

    TPMEventsCalendar Scheduler{TPMEventsScope::Visible};
    calendar::DateNavigator dnNavigator;

    Action acNewEvent;
    Action acEditEvent;
    Action acDeleteEvent;
    Action acRefresh;
    DataSet mtEvents;

protected:
    Layout BuildLayout() override;
    void OpenDataSets() override;
    void CloseDataSets() override;
};

} // namespace quenley
