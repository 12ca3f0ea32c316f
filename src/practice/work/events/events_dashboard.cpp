#include "practice/work/events/events_dashboard.h"

#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/help_context.h"

#include <QLabel>
#include <QLayout>

namespace quenley {

TPMEventsDashboardFrame::TPMEventsDashboardFrame(Kind kind)
    : TPMEventsCalendar(kind == Kind::AllEvents ? TPMEventsScope::Visible : TPMEventsScope::Own)
{
    // New events of the tiles start private; the working day runs from seven to seven.
    NewEventsPrivate = true;
    View.setWorkingHours(QTime(7, 0), QTime(19, 0));
    switch (kind) {
    case Kind::UserEvents:
        setObjectName("fraUserEvents");
        View.setViewKind(calendar::ViewKind::Day);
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
        auto* refusal = new QLabel(tr("You don't have permission to read events."), this);
        refusal->setObjectName("lbNoPermission");
        refusal->setAlignment(Qt::AlignCenter);
        refusal->setForegroundRole(QPalette::PlaceholderText);
        layout()->addWidget(refusal);
        return;
    }
    guard([this] { Load(); });
}

bool TPMEventsDashboardFrame::MayRead()
{
    return VelServices->GetUser().GetACL("PMEvents") != aclNone;
}

void PMEventsDashboardUserEvents::Refresh()
{
    if (HasFrame() && TPMEventsDashboardFrame::MayRead())
        static_cast<TPMEventsCalendar&>(Frame()).Load();
}

QWidget* PMEventsDashboardUserEvents::CreateFrame()
{
    return new TPMEventsDashboardFrame(TPMEventsDashboardFrame::Kind::UserEvents);
}

QWidget* TPMEventsDashboardUserEventsAgenda::CreateFrame()
{
    return new TPMEventsDashboardFrame(TPMEventsDashboardFrame::Kind::UserEventsAgenda);
}

QWidget* PMEventsDashboardAllEvents::CreateFrame()
{
    return new TPMEventsDashboardFrame(TPMEventsDashboardFrame::Kind::AllEvents);
}

} // namespace quenley
