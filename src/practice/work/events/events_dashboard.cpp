/*
 * Sets up the event calendar for three dashboard tiles, which differ in scope, view and help
 * topic. The constructor settles the view and the store first and loads last, so that the first
 * read already has the right days and resources. A user without the right to read gets a refusal
 * in place of the calendar, and neither the constructor nor Refresh reads anything for him.
 */
#include "practice/work/events/events_dashboard.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"

#include <QLayout>

namespace quenley {

TPMEventsDashboardFrame::TPMEventsDashboardFrame(Kind kind)
    : TPMEventsCalendar(kind == Kind::AllEvents ? TPMEventsScope::Visible : TPMEventsScope::Own), FKind(kind)
{
    // New events of the tiles start private; the working day runs from seven to seven.
    NewEventsPrivate = true;
    View.setWorkingHours(QTime(7, 0), QTime(19, 0));
    switch (kind) {
    case Kind::UserEvents:
        setObjectName("fraUserEvents");
        View.setViewKind(calendar::ViewKind::Day);
        Navigator = new calendar::DateNavigator(this);
        Navigator->setObjectName("dnUserEvents");
        Navigator->setRows(3);
        Navigator->follow(View);
        // The base class made a vertical layout with the view in it; turning its direction puts
        // the navigator to the left of the view.
        if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
            box->setDirection(QBoxLayout::LeftToRight);
            box->insertWidget(0, Navigator, 0, Qt::AlignTop);
        }
        setHelpContext(*this, 703020);
        break;
    case Kind::UserEventsAgenda:
        setObjectName("fraUserEventsAgenda");
        View.setViewKind(calendar::ViewKind::Agenda);
        setHelpContext(*this, 703021);
        break;
    case Kind::AllEvents:
        setObjectName("fraAllEvents");
        Store.SetEmployeesAsResources(true);
        Store.SetTextParts(false, false);
        View.setViewKind(calendar::ViewKind::Timeline);
        View.setGroupBy(calendar::GroupBy::Resource);
        View.setResourcesPerPage(5);
        setHelpContext(*this, 703010);
        break;
    }
    if (!MayRead()) {
        // The server refuses the events to whoever lacks the permission; the tile says so rather than fail.
        View.hide();
        if (Navigator)
            Navigator->hide();
        layout()->addWidget(DashboardRefusal(tr("You don't have permission to read events.")));
        return;
    }
    guard([this] { Load(); });
}

// Any level of the right other than none is enough to read.
bool TPMEventsDashboardFrame::MayRead()
{
    return VelServices->GetUser().GetACL("PMEvents") != aclNone;
}

// The base class's Refresh is not virtual, so this one serves callers that hold the tile itself;
// paging and editing inside the calendar still run the base version.
void TPMEventsDashboardFrame::Refresh()
{
    if (!MayRead())
        return;
    if (FKind == Kind::AllEvents)
        TPMEventsCalendar::Refresh();
    else
        Load();
}

} // namespace quenley
