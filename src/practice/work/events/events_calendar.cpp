/*
 * Shows stored events in a calendar view and writes the user's changes back through the store. The
 * view reports what the user asks for by signals, and the handlers here check the right to write,
 * open the editor or ask a question, and then call the store. Load must come first: it sets the
 * range of days read, and until then a change of the visible days reads nothing. Occurrences point
 * to events by their index in the model, so wherever the model may be read anew the selection is
 * carried over by the event's id.
 */
#include "practice/work/events/events_calendar.h"

#include "platform/widgets/busy.h"
#include "platform/widgets/guard.h"
#include "platform/widgets/messages.h"

#include <QVBoxLayout>

namespace quenley {

using calendar::CalendarEvent;
using calendar::Occurrence;

TPMEventsCalendar::TPMEventsCalendar(TPMEventsScope scope, QWidget* parent) : QWidget(parent), View(this), Store(scope)
{
    setObjectName("fraEvents");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&View);
    View.setModel(&Store.Model);
    // Both conditions are needed: the right to write events at all, and the event being the user's
    // own. Edit, Change and the delete command ask this same test through View.canEdit.
    View.setCanEdit(
        [](const CalendarEvent& event) { return TPMEventsStore::MayWrite() && TPMEventsStore::IsOwn(event); });
    connect(&View, &calendar::CalendarView::editRequested, this, guarded([this](const Occurrence& o) { Edit(o); }));
    connect(&View, &calendar::CalendarView::createRequested, this,
            guarded([this](const calendar::Slot& slot) { Create(slot, false); }));
    connect(&View, &calendar::CalendarView::changeRequested, this,
            guarded([this](const Occurrence& o, const QDateTime& start, const QDateTime& finish, qint64 resource) {
                Change(o, start, finish, resource);
            }));
    connect(&View, &calendar::CalendarView::deleteRequested, this, guarded([this](const Occurrence& o) { Remove(o); }));
    connect(&View, &calendar::CalendarView::dateActivated, this, guarded([this](const QDate& day) {
        View.setViewKind(calendar::ViewKind::Day);
        View.setDate(day);
    }));
    // The days on the screen are read when they change; a week or two around them are read with them, so that
    // paging through a month reads seldom.
    connect(&View, &calendar::CalendarView::rangeChanged, this, guarded([this] {
        const auto [first, last] = View.visibleDays();
        // Nothing is read before the owner loads the calendar.
        if (!FLoadedFrom.isValid() || (first >= FLoadedFrom && last < FLoadedTo))
            return;
        Refresh();
    }));
}

void TPMEventsCalendar::Load()
{
    const WaitCursor wait;
    const auto [first, last] = View.visibleDays();
    FLoadedFrom = first.addDays(-7);
    // FLoadedFrom is the first day read and FLoadedTo the day after the last. With 9 to 15 March
    // on the screen the range runs from 2 March up to, but without, 23 March: paging on to 16 to
    // 22 March reads nothing, and the week after that reads again.
    FLoadedTo = last.addDays(8);
    Store.Load(FLoadedFrom, FLoadedTo);
}

void TPMEventsCalendar::Refresh()
{
    const WaitCursor wait;
    const auto selected = View.selected();
    // The index in the selection belongs to the model as it is now; after the read below it may
    // stand for another event, so the id is noted first.
    const qint64 id = selected ? Store.Model.event(selected->event).id : 0;
    const auto [first, last] = View.visibleDays();
    if (!FLoadedFrom.isValid() || first < FLoadedFrom || last >= FLoadedTo) {
        FLoadedFrom = first.addDays(-7);
        FLoadedTo = last.addDays(8);
        Store.Load(FLoadedFrom, FLoadedTo);
    } else {
        Store.Reload();
    }
    if (selected)
        Reselect(id, selected->start);
}

// Selects the event again after the model has changed. An id that is no longer in the model clears
// the selection.
void TPMEventsCalendar::Reselect(qint64 id, const QDateTime& start)
{
    const int at = Store.Model.find(id);
    if (at < 0) {
        View.select(std::nullopt);
        return;
    }
    const CalendarEvent& event = Store.Model.event(at);
    // The length comes from the stored event: one from 10:00 to 11:30, asked for at 10:00 a week
    // later, is selected until 11:30 of that day.
    Occurrence occurrence{at, start, start.addSecs(event.start.secsTo(event.finish)), -1, !event.recurrence.isEmpty()};
    // An empty rectangle means that nothing is drawn at the given start, as when the editor has
    // moved a single event. The stored times are used then; an occurrence of a series keeps the
    // start that was asked for.
    View.select(View.rectOf(occurrence).isEmpty() && !occurrence.recurring
                    ? Occurrence{at, event.start, event.finish, -1, false}
                    : occurrence);
}

bool TPMEventsCalendar::SelectionEditable() const
{
    const auto selected = View.selected();
    return selected && View.canEdit(selected->event);
}

void TPMEventsCalendar::NewEvent(bool recurring)
{
    Create(View.selectedSlot(), recurring);
}

void TPMEventsCalendar::EditSelected()
{
    if (const auto selected = View.selected())
        Edit(*selected);
}

void TPMEventsCalendar::DeleteSelected()
{
    if (const auto selected = View.selected(); selected && View.canEdit(selected->event))
        Remove(*selected);
}

bool TPMEventsCalendar::OpenEditor(CalendarEvent& event, bool readOnly)
{
    const auto editor = View.editor();
    if (!editor)
        return false;
    return editor(window(), event, readOnly);
}

void TPMEventsCalendar::Create(const calendar::Slot& slot, bool recurring)
{
    if (!TPMEventsStore::MayWrite())
        return;
    CalendarEvent event = Store.NewEvent(slot, NewEventsPrivate);
    // The editor opens with a weekly pattern already chosen, which the user can still change or
    // remove there.
    if (recurring)
        event.recurrence = calendar::Recurrence::write({.frequency = calendar::Frequency::Weekly});
    if (!OpenEditor(event, false))
        return;
    const qint64 id = Store.Insert(event);
    Reselect(id, event.start);
}

void TPMEventsCalendar::Edit(const Occurrence& occurrence)
{
    const CalendarEvent& stored = Store.Model.event(occurrence.event);
    const bool readOnly = !View.canEdit(occurrence.event);
    bool wholeSeries = true;
    if (occurrence.recurring && !readOnly) {
        // The answer is the position of the button: 0 for the occurrence, 1 for the series, 2 for
        // cancel.
        const int answer = askWithButtons(tr("\"%1\" is a recurring event. Do you want to open only this occurrence "
                                             "or the series?")
                                              .arg(stored.caption),
                                          {tr("This &occurrence"), tr("The &series"), tr("Cancel")});
        if (answer == 2)
            return;
        wholeSeries = answer == 1;
    }
    // The editor works on a copy, so a cancelled dialog leaves the model as it was.
    CalendarEvent event = stored;
    // One occurrence is edited as a single event: it takes its own times and loses the rule. For a
    // weekly series begun on 2 March, the occurrence of 16 March opens with 16 March and not with
    // the first day.
    if (!wholeSeries) {
        event.start = occurrence.start;
        event.finish = occurrence.finish;
        event.recurrence.clear();
    }
    if (!OpenEditor(event, readOnly) || readOnly)
        return;
    if (wholeSeries)
        Store.Update(event);
    else
        Store.UpdateOccurrence(occurrence, event);
    Refresh();
}

void TPMEventsCalendar::Change(const Occurrence& occurrence, const QDateTime& start, const QDateTime& finish,
                               qint64 resource)
{
    if (!View.canEdit(occurrence.event))
        return;
    // Read before the move, while the index still belongs to this event.
    const qint64 id = Store.Model.event(occurrence.event).id;
    Store.Move(occurrence, start, finish, resource);
    if (!occurrence.recurring)
        Reselect(id, start);
}

void TPMEventsCalendar::Remove(const Occurrence& occurrence)
{
    const CalendarEvent& stored = Store.Model.event(occurrence.event);
    // For a series the question about its extent also serves as the confirmation; a single event
    // gets a plain yes or no.
    if (occurrence.recurring) {
        const int answer = askWithButtons(tr("\"%1\" is a recurring event. Do you want to delete only this occurrence "
                                             "or the series?")
                                              .arg(stored.caption),
                                          {tr("This &occurrence"), tr("The &series"), tr("Cancel")});
        if (answer == 2)
            return;
        if (answer == 0) {
            Store.DeleteOccurrence(occurrence);
            View.select(std::nullopt);
            return;
        }
    } else if (!confirm(tr("Delete the event \"%1\"?").arg(stored.caption))) {
        return;
    }
    Store.Delete(stored.id);
    View.select(std::nullopt);
}

} // namespace quenley
