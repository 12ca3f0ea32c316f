/*
 * Shows a client's events in a calendar with a date navigator beside it, and hands the same events
 * to message templates as a table. Opening sets the client of the scheduler's store and then
 * loads, closing takes the client away, and the tool bar's actions call the scheduler. The table
 * is filled from the events in the calendar's model, so it holds what the calendar holds; the
 * reminder data alone is read from the database at that moment.
 */
#include "practice/crm/client_work/events_tab.h"

#include "core/database/vel_dm.h"
#include "platform/data/transaction.h"
#include "platform/widgets/layout/layout.h"
#include "util/templates/mustache_objects.h"

namespace quenley {
namespace {

// The event's columns that the calendar keeps beside its own, by name.
constexpr const char* kStoredColumns[] = {"EVENT_MESSAGE",     "EVENT_TYPE",         "EVENT_OPTIONS",
                                          "EVENT_LABEL_COLOR", "EVENT_STATE",        "EVENT_STATUS",
                                          "EVENT_IS_PRIVATE",  "ACTUAL_FINISH",      "ACTUAL_START",
                                          "RECURRENCE_INDEX",  "REMINDER_DATE",      "REMINDER_MINUTES_BEFORE",
                                          "CONTRACTOR_ID",     "VISIBLE_FOR_CLIENT", "EMPLOYEE_ID"};

// Reads through the view of events visible to the user and leaves out events without reminder
// data, so those get no entry in the map built from it.
const Sql kReminderData{"select EVENT_ID, REMINDER_RESOURCE_DATA from VIEW_USER_VISIBLE_PM_EVENTS "
                        "where CONTRACTOR_ID = :CONTRACTOR_ID and REMINDER_RESOURCE_DATA is not null"};

} // namespace

// The event actions ask for different conditions: a new event needs a client and the right to
// write, opening needs a selection alone, and deleting needs a selection that may be edited.
// Opening is therefore enabled also for events that cannot be deleted.
TAuditCRMContractorsFrameDetailsEvents::TAuditCRMContractorsFrameDetailsEvents()
    : acNewEvent(this, "acNewEvent", tr("New"), "add",
                 {.run = [this] { Scheduler.NewEvent(); },
                  .enabled = [this] { return !ContractorID().isNull() && TPMEventsStore::MayWrite(); }}),
      acEditEvent(
          this, "acEditEvent", tr("Open"), "edit",
          {.run = [this] { Scheduler.EditSelected(); }, .enabled = [this] { return Scheduler.HasSelection(); }}),
      acDeleteEvent(
          this, "acDeleteEvent", tr("Delete"), "delete",
          {.run = [this] { Scheduler.DeleteSelected(); }, .enabled = [this] { return Scheduler.SelectionEditable(); }}),
      acRefresh(this, "acRefresh", tr("Refresh"), "refresh", [this] { RefreshData(); })
{
    Scheduler.NewEventsPrivate = true;
    Scheduler.View.setViewKind(calendar::ViewKind::Agenda);
    Scheduler.View.setGroupBy(calendar::GroupBy::Date);
    Scheduler.View.setTimeScale(60);
    Scheduler.View.setResourcesPerPage(5);
    // The agenda shows a week; the navigator's three months take it to any other.
    dnNavigator.setObjectName("dnNavigator");
    dnNavigator.setRows(3);
    dnNavigator.follow(Scheduler.View);
}

Layout TAuditCRMContractorsFrameDetailsEvents::BuildLayout()
{
    return Column{ToolBar{acNewEvent, acEditEvent, acDeleteEvent, Separator{}, acRefresh}.named("dcEvents"),
                  Splitter{Column{Item{&dnNavigator}.noCaption(), Stretch{}}.named("lgNavigator").width(28),
                           Item{Scheduler}.noCaption().stretch(1)}
                      .stretch(1)}
        .flush();
}

void TAuditCRMContractorsFrameDetailsEvents::OpenDataSets()
{
    // Without a client the store reads nothing.
    Scheduler.Store.SetContractor(ContractorID());
    // Runs after the client is set, because the store reads by that client; a null one is passed
    // on too.
    Scheduler.Load();
}

void TAuditCRMContractorsFrameDetailsEvents::CloseDataSets()
{
    Scheduler.Store.SetContractor({});
}

void TAuditCRMContractorsFrameDetailsEvents::AddMessagingDataLists(TMustacheObjectList& objects)
{
    using F = TAuditCRMContractorsFrameDetailsEvents;
    // Has a field for every name in kStoredColumns, for the six values set straight from the event
    // and for the reminder data. A name added to kStoredColumns needs its field here too.
    mtEvents.createTable({Field{"EVENT_ID", F::tr("ID"), FieldType::BigInt},
                          Field{"EVENT_CAPTION", F::tr("Subject"), FieldType::String},
                          Field{"EVENT_MESSAGE", F::tr("Message"), FieldType::String},
                          Field{"EVENT_LOCATION", F::tr("Location"), FieldType::String},
                          Field{"EVENT_TYPE", F::tr("Type"), FieldType::Integer},
                          Field{"EVENT_START", F::tr("Start"), FieldType::DateTime},
                          Field{"EVENT_FINISH", F::tr("Finish"), FieldType::DateTime},
                          Field{"EVENT_OPTIONS", F::tr("Options"), FieldType::Integer},
                          Field{"EVENT_LABEL_COLOR", F::tr("Label colour"), FieldType::BigInt},
                          Field{"EVENT_STATE", F::tr("State"), FieldType::Integer},
                          Field{"EVENT_STATUS", F::tr("Status"), FieldType::Integer},
                          Field{"EVENT_IS_PRIVATE", F::tr("Private"), FieldType::Integer}.boolean(),
                          Field{"ACTUAL_FINISH", F::tr("Actual finish"), FieldType::DateTime},
                          Field{"ACTUAL_START", F::tr("Actual start"), FieldType::DateTime},
                          Field{"RECURRENCE_INDEX", F::tr("Occurrence"), FieldType::Integer},
                          Field{"RECURRENCE_INFO", F::tr("Recurrence"), FieldType::Memo},
                          Field{"REMINDER_DATE", F::tr("Reminder"), FieldType::DateTime},
                          Field{"REMINDER_MINUTES_BEFORE", F::tr("Minutes before the reminder"), FieldType::Integer},
                          Field{"REMINDER_RESOURCE_DATA", F::tr("Reminder data"), FieldType::Blob},
                          Field{"CONTRACTOR_ID", F::tr("Client ID"), FieldType::BigInt},
                          Field{"VISIBLE_FOR_CLIENT", F::tr("Visible for the client"), FieldType::Integer}.boolean(),
                          Field{"EMPLOYEE_ID", F::tr("Employee ID"), FieldType::BigInt}});
    // A reference into the store's model, not a copy, so nothing below may reload the calendar
    // while it is in use.
    const std::vector<calendar::CalendarEvent>& events = Scheduler.Store.Model.events();
    // The calendar keeps the reminders' blobs out of its lists; a letter reads them once for all its events.
    std::map<qint64, Value> reminders;
    // Without events or a client there is nothing to match, so no transaction is opened.
    if (!events.empty() && !ContractorID().isNull()) {
        Transaction read(VelDM->cnVel, Transaction::ReadOnly);
        for (const Query& row : read.query(kReminderData, {{"CONTRACTOR_ID", ContractorID()}}))
            reminders[row["EVENT_ID"].toInt64()] = row["REMINDER_RESOURCE_DATA"];
        // The values are in the map by now, so the transaction need not stay open while the table
        // is filled.
        read.commit();
    }
    for (const calendar::CalendarEvent& event : events) {
        const QVariantMap data = event.data.toMap();
        // Caption, location, times and recurrence are the event's own members; the columns of
        // kStoredColumns come from its data map by name.
        Record row{{"EVENT_ID", event.id},
                   {"EVENT_CAPTION", event.caption},
                   {"EVENT_LOCATION", Value::textOrNull(event.location)},
                   {"EVENT_START", event.start},
                   {"EVENT_FINISH", event.finish},
                   {"RECURRENCE_INFO", Value::textOrNull(event.recurrence)}};
        // A column missing from the map yields an invalid QVariant and not an error, so an event
        // that lacks some of the names still gets its row.
        for (const char* column : kStoredColumns)
            row.set(column, Value::fromVariant(data.value(column)));
        // find() adds nothing, where [] would put an empty entry into the map; an event without
        // reminder data leaves the column unset.
        if (const auto reminder = reminders.find(event.id); reminder != reminders.end())
            row.set("REMINDER_RESOURCE_DATA", reminder->second);
        mtEvents.load(row);
    }
    // Added even when there are no events, so the name \"Events\" is registered for the templates
    // either way.
    objects.AddObject(tr("Events"), "Events", mtEvents);
}

void TAuditCRMContractorsFrameDetailsEvents::RefreshData()
{
    Scheduler.Refresh();
}

} // namespace quenley
