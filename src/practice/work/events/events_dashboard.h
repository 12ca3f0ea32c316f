#pragma once

#include "practice/work/events/events_calendar.h"
#include "services/dashboard/dashboard_item.h"

#include <QCoreApplication>

namespace quenley {

/// The dashboard's calendars: the user's own events in a day view or as an agenda, and everybody's events that are
/// not private on a timeline with a row for each employee, where only one's own can be changed.
class TPMEventsDashboardFrame : public TPMEventsCalendar
{
    Q_OBJECT

public:
    enum class Kind { UserEvents, UserEventsAgenda, AllEvents };
    explicit TPMEventsDashboardFrame(Kind kind);

    static bool MayRead();
};

class PMEventsDashboardUserEvents : public TVelDashboardCustomItem
{
    Q_DECLARE_TR_FUNCTIONS(PMEventsDashboardUserEvents)

public:
    QString ID() const override { return "UserEvents"; }
    QString Name() const override { return tr("My events"); }
    bool IsUpdateable() const override { return true; }
    void Refresh() override;
    void Load(const xml::Element&) override {}
    void Save(const xml::Element&) override {}

protected:
    QWidget* CreateFrame() override;
};

class TPMEventsDashboardUserEventsAgenda : public PMEventsDashboardUserEvents
{
    Q_DECLARE_TR_FUNCTIONS(TPMEventsDashboardUserEventsAgenda)

public:
    QString ID() const override { return "UserEventsAgenda"; }
    QString Name() const override { return tr("My events (Agenda)"); }

protected:
    QWidget* CreateFrame() override;
};

class PMEventsDashboardAllEvents : public PMEventsDashboardUserEvents
{
    Q_DECLARE_TR_FUNCTIONS(PMEventsDashboardAllEvents)

public:
    QString ID() const override { return "AllEvents"; }
    QString Name() const override { return tr("All events"); }

protected:
    QWidget* CreateFrame() override;
};

} // namespace quenley
