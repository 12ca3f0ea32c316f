#pragma once

#include "platform/widgets/calendar/date_navigator.h"
#include "practice/work/events/events_calendar.h"
#include "services/dashboard/dashboard_tile.h"

#include <QCoreApplication>

namespace quenley {

/// The dashboard's calendars: the user's own events in a day view beside a navigator of three months, or as an
/// agenda, and everybody's events that are not private on a timeline with a row for each employee, where only one's
/// own can be changed.
class TPMEventsDashboardFrame : public TPMEventsCalendar
{
    Q_OBJECT

public:
    enum class Kind { UserEvents, UserEventsAgenda, AllEvents };
    explicit TPMEventsDashboardFrame(Kind kind);

    static bool MayRead();
    /// The tile's "Refresh": the clients and the events again; everybody's events keep the employees they have.
    void Refresh();

    /// In "My events" only.
    calendar::DateNavigator* Navigator = nullptr;

private:
    Kind FKind;
};

class PMEventsDashboardUserEvents
    : public TVelDashboardTile<TPMEventsDashboardFrame, TPMEventsDashboardFrame::Kind::UserEvents>
{
    Q_DECLARE_TR_FUNCTIONS(PMEventsDashboardUserEvents)

public:
    QString ID() const override { return "UserEvents"; }
    QString Name() const override { return tr("My events"); }
};

class TPMEventsDashboardUserEventsAgenda
    : public TVelDashboardTile<TPMEventsDashboardFrame, TPMEventsDashboardFrame::Kind::UserEventsAgenda>
{
    Q_DECLARE_TR_FUNCTIONS(TPMEventsDashboardUserEventsAgenda)

public:
    QString ID() const override { return "UserEventsAgenda"; }
    QString Name() const override { return tr("My events (Agenda)"); }
};

class PMEventsDashboardAllEvents
    : public TVelDashboardTile<TPMEventsDashboardFrame, TPMEventsDashboardFrame::Kind::AllEvents>
{
    Q_DECLARE_TR_FUNCTIONS(PMEventsDashboardAllEvents)

public:
    QString ID() const override { return "AllEvents"; }
    QString Name() const override { return tr("All events"); }
};

} // namespace quenley
