#pragma once

#include "platform/widgets/calendar/calendar_view.h"
#include "practice/work/events/events_store.h"

#include <QWidget>

namespace quenley {

/// A calendar of stored events, as the events window, the dashboard tiles and a client's events tab show it: reads
/// the days on the screen, opens events in the event editor, and writes what the user changes at once. Only the
/// user's own events can be changed; the others open read-only.
class TPMEventsCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit TPMEventsCalendar(TPMEventsScope scope, QWidget* parent = nullptr);

    calendar::CalendarView View;
    TPMEventsStore Store;
    /// Whether a new event starts private.
    bool NewEventsPrivate = false;

    /// Reads everything again: clients, employees and events.
    void Load();
    /// Reads the events again.
    void Refresh();

    /// The commands, also for the ribbon.
    void NewEvent(bool recurring = false);
    void EditSelected();
    void DeleteSelected();
    bool HasSelection() const { return View.selected().has_value(); }
    bool SelectionEditable() const;

private:
    void Edit(const calendar::Occurrence& occurrence);
    void Create(const calendar::Slot& slot, bool recurring);
    void Change(const calendar::Occurrence& occurrence, const QDateTime& start, const QDateTime& finish,
                qint64 resource);
    void Remove(const calendar::Occurrence& occurrence);
    bool OpenEditor(calendar::CalendarEvent& event, bool readOnly);
    void Reselect(qint64 id, const QDateTime& start);

    QDate FLoadedFrom;
    QDate FLoadedTo;
};

} // namespace quenley
