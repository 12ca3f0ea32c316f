/*
 * Reads the events, clients and employees of one scope and date range into Model, the calendar's
 * data, and writes changes back through stored procedures. Load remembers the range and reads
 * clients, then employees, then events, because FromRow looks names up in the maps that the first
 * two fill. Reload repeats only the events, with the same range and names. The writing methods
 * commit first and then call Reload, which hands Model a new list of events, so an Occurrence or a
 * reference taken from Model before a write must not be used after it.
 */
#include "practice/work/events/events_store.h"

#include "core/database/db_connection.h"
#include "core/database/vel_dm.h"
#include "core/rights/acl.h"
#include "core/services/vel_services.h"
#include "platform/system/error.h"
#include "platform/widgets/editors/color_editor.h"

namespace quenley {
namespace {

using calendar::CalendarEvent;
using calendar::kNoResource;
using calendar::Occurrence;

// Bits of EVENT_OPTIONS. FromRow takes only kAllDay out of it, and ParamsOf changes that bit alone
// and leaves the others as they were: a timed event with options 2 is written as 3 once it lasts
// all day, and as 2 when it gets its times back.
constexpr int kAllDay = 1;
constexpr int kEnabled = 2;

// What &view stands for in kEvents. A new scope needs its view here, in the list given to kEvents
// and in ViewOf, besides its permission in PermissionOf.
const Macros kOwn{{"view", "VIEW_USER_PM_EVENTS"}};
const Macros kOffice{{"view", "VIEW_USER_PM_EVENTS_O"}};
const Macros kDepartment{{"view", "VIEW_USER_PM_EVENTS_D"}};
const Macros kOfficeDepartment{{"view", "VIEW_USER_PM_EVENTS_OD"}};
const Macros kAll{{"view", "VIEW_USER_PM_EVENTS_A"}};
const Macros kVisible{{"view", "VIEW_USER_VISIBLE_PM_EVENTS"}};
// A condition that is always true, so that "and &client" stays valid SQL when no client is chosen.
const Macros kAnyClient{{"client", "1 = 1"}};
const Macros kOneClient{{"client", "CONTRACTOR_ID = :CONTRACTOR_ID"}};

// A single event by its days, a series from its first start on; the blob of reminder data is not read.
const Sql kEvents{"select EVENT_ID, EMPLOYEE_ID, EVENT_CAPTION, EVENT_MESSAGE, EVENT_LOCATION, EVENT_TYPE, "
                  "EVENT_START, EVENT_FINISH, EVENT_OPTIONS, EVENT_LABEL_COLOR, EVENT_STATE, EVENT_STATUS, "
                  "EVENT_IS_PRIVATE, ACTUAL_FINISH, ACTUAL_START, RECURRENCE_INDEX, RECURRENCE_INFO, REMINDER_DATE, "
                  "REMINDER_MINUTES_BEFORE, CONTRACTOR_ID, VISIBLE_FOR_CLIENT, IS_SYSTEM "
                  "from &view where EVENT_START < :DATE_TO and (EVENT_FINISH >= :DATE_FROM or IS_RECURRING = 1) "
                  "and &client order by EVENT_START",
                  combine({kOwn, kOffice, kDepartment, kOfficeDepartment, kAll, kVisible}, {kAnyClient, kOneClient})};

const Sql kClients{"select CONTRACTOR_ID, CONTRACTOR_NAME from VIEW_CRM_CONTRACTORS order by CONTRACTOR_NAME"};

// The conditions for kEmployees, chosen by ReadEmployees from the scope.
const Macros kEveryone{{"restriction", "1 = 1"}};
const Macros kSelf{{"restriction", "EMPLOYEE_ID = :EMPLOYEE_ID"}};
// "is not distinct from" treats two nulls as equal: for a null office it finds the employees who
// have none, where "=" would find nobody.
const Macros kSameOffice{{"restriction", "OFFICE_ID is not distinct from :OFFICE_ID"}};
const Macros kSameDepartment{{"restriction", "DEPARTMENT_ID is not distinct from :DEPARTMENT_ID"}};
const Macros kSameBoth{
    {"restriction", "OFFICE_ID is not distinct from :OFFICE_ID and DEPARTMENT_ID is not distinct from :DEPARTMENT_ID"}};
// The dashboard's calendar of everybody has every employee as a row, as the register lists them.
const Sql kAllEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME from VIEW_EMPLOYEE order by EMPLOYEE_NAME"};
const Sql kEmployees{"select EMPLOYEE_ID, EMPLOYEE_NAME from VIEW_EMPLOYEE_WITH_POSITION "
                     "where IS_EMPLOYED = 1 and &restriction order by EMPLOYEE_NAME",
                     {kEveryone, kSelf, kSameOffice, kSameDepartment, kSameBoth}};

// The parameter names must match the keys ParamsOf builds. The procedure returns one value, which
// Insert takes as the new event's id.
const Sql kAddEvent{"execute procedure ADD_PM_EVENT(:EVENT_ID, :EVENT_CAPTION, :EVENT_MESSAGE, "
                    ":EVENT_LOCATION, :EVENT_TYPE, :EVENT_START, :EVENT_FINISH, :EVENT_OPTIONS, :EVENT_LABEL_COLOR, "
                    ":EVENT_STATE, :EVENT_STATUS, :EVENT_IS_PRIVATE, :ACTUAL_FINISH, :ACTUAL_START, "
                    ":RECURRENCE_INDEX, :RECURRENCE_INFO, :REMINDER_DATE, :REMINDER_MINUTES_BEFORE, "
                    ":REMINDER_RESOURCE_DATA, :CONTRACTOR_ID, :VISIBLE_FOR_CLIENT)"};
// Takes the parameters of kAddEvent and, besides them, CHANGED_COLUMNS, which ParamsOf does not
// supply: the caller sets it.
const Sql kUpdateEvent{"execute procedure UPDATE_PM_EVENT(:EVENT_ID, :EVENT_CAPTION, :EVENT_MESSAGE, "
                       ":EVENT_LOCATION, :EVENT_TYPE, :EVENT_START, :EVENT_FINISH, :EVENT_OPTIONS, "
                       ":EVENT_LABEL_COLOR, :EVENT_STATE, :EVENT_STATUS, :EVENT_IS_PRIVATE, :ACTUAL_FINISH, "
                       ":ACTUAL_START, :RECURRENCE_INDEX, :RECURRENCE_INFO, :REMINDER_DATE, "
                       ":REMINDER_MINUTES_BEFORE, :REMINDER_RESOURCE_DATA, :CONTRACTOR_ID, :VISIBLE_FOR_CLIENT, "
                       ":CHANGED_COLUMNS)"};
const Sql kDeleteEvent{"execute procedure DELETE_PM_EVENT(:EVENT_ID)"};
// Read apart because kEvents leaves this column out. Update and UpdateOccurrence fetch it within
// the writing transaction and pass it back. The user's own view is asked, whatever the scope of
// the store.
const Sql kReminderData{"select REMINDER_RESOURCE_DATA from VIEW_USER_PM_EVENTS where EVENT_ID = :EVENT_ID"};

const Macros& ViewOf(TPMEventsScope scope)
{
    switch (scope) {
    case TPMEventsScope::Own:
        return kOwn;
    case TPMEventsScope::Office:
        return kOffice;
    case TPMEventsScope::Department:
        return kDepartment;
    case TPMEventsScope::OfficeDepartment:
        return kOfficeDepartment;
    case TPMEventsScope::All:
        return kAll;
    case TPMEventsScope::Visible:
        return kVisible;
    }
    // Reached only by a value outside the enumeration; it then reads the user's own events.
    return kOwn;
}

IVelACLUser& User()
{
    return VelServices->GetUser();
}

QVariant Of(const Query& row, const char* column)
{
    return row[column].toVariant();
}

/// The columns whose value `changed` gives otherwise than `read`, between commas, for UPDATE_PM_EVENT: it writes only
/// those, and keeps what the server stored meanwhile in the others.
QString ChangedColumns(const Params& read, const Params& changed)
{
    // The comma in front puts each name between two commas, so that a name can be searched for
    // whole, as ",EVENT_TYPE,". Without any difference the result is "," alone.
    QString columns = ",";
    // EVENT_ID is the key and not a value to change. ParamsOf gives REMINDER_RESOURCE_DATA as
    // null, so comparing it would report a change whenever data are stored.
    for (const auto& [name, value] : changed)
        if (name != "EVENT_ID" && name != "REMINDER_RESOURCE_DATA" && value != read[name])
            columns += name + ',';
    return columns;
}

} // namespace

// ReadEvents asks for this permission before it reads the scope's view. Writing does not depend on
// it: MayWrite asks for PMEvents whatever the scope.
QString PermissionOf(TPMEventsScope scope)
{
    switch (scope) {
    case TPMEventsScope::Own:
    case TPMEventsScope::Visible:
        return "PMEvents";
    case TPMEventsScope::Office:
        return "PMEventsOffice";
    case TPMEventsScope::Department:
        return "PMEventsDepartment";
    case TPMEventsScope::OfficeDepartment:
        return "PMEventsOfficeDepart";
    case TPMEventsScope::All:
        return "PMEventsAll";
    }
    return "PMEvents";
}

TPMEventsStore::TPMEventsStore(TPMEventsScope scope) : FScope(scope) {}

// An event without an owner, the value missing or null, counts as the user's own.
bool TPMEventsStore::IsOwn(const CalendarEvent& event)
{
    const QVariant owner = event.data.toMap().value("EMPLOYEE_ID");
    return !owner.isValid() || owner.isNull() || owner.toLongLong() == User().GetID();
}

bool TPMEventsStore::MayWrite()
{
    // The calendar is the firm's, and no return of an offline copy carries it back: there it is for reading only.
    return User().GetACL("PMEvents") == aclWrite && !VelServices->GetDBConnection().IsOffline();
}

void TPMEventsStore::Load(const QDate& from, const QDate& to)
{
    // Kept before anything is read, because ReadEvents takes the range from these fields, now and
    // at each later Reload.
    FFrom = from;
    FTo = to;
    Transaction read(VelDM->cnVel, kReading);
    ReadClients(read);
    if (FEmployees)
        ReadEmployees(read);
    ReadEvents(read);
    read.commit();
}

// Needs an earlier Load, which sets the range. Clients and employees stay as that Load read them,
// so a client added since has no name in the texts.
void TPMEventsStore::Reload()
{
    Transaction read(VelDM->cnVel, kReading);
    ReadEvents(read);
    read.commit();
}

// The clients are the register's: a user who may not read it sees his events without their names.
void TPMEventsStore::ReadClients(Transaction& read)
{
    // Cleared before the permission is asked, so that names from an earlier Load do not stay when
    // the user may no longer read them.
    FClients.clear();
    if (User().GetACL("Contractors") == aclNone)
        return;
    for (const Query& row : read.query(kClients))
        FClients[row["CONTRACTOR_ID"].toInt64()] = row["CONTRACTOR_NAME"].toString();
}

// Fills the calendar's resources and FEmployeeNames from the same rows, so that the ids and names
// of both agree.
void TPMEventsStore::ReadEmployees(Transaction& read)
{
    Params params{{"EMPLOYEE_ID", User().GetID()},
                  {"OFFICE_ID", User().GetOfficeID()},
                  {"DEPARTMENT_ID", User().GetDepartmentID()}};
    // Stays so for All. Visible ends here too, but its statement is kAllEmployees, which has no
    // restriction and gets no parameters.
    const Macros* restriction = &kEveryone;
    switch (FScope) {
    case TPMEventsScope::Own:
        restriction = &kSelf;
        break;
    case TPMEventsScope::Office:
        restriction = &kSameOffice;
        break;
    case TPMEventsScope::Department:
        restriction = &kSameDepartment;
        break;
    case TPMEventsScope::OfficeDepartment:
        restriction = &kSameBoth;
        break;
    default:
        break;
    }
    std::vector<calendar::CalendarResource> resources;
    FEmployeeNames.clear();
    const SqlText statement =
        FScope == TPMEventsScope::Visible ? SqlText(kAllEmployees) : kEmployees.with(*restriction);
    for (const Query& row : read.query(statement, FScope == TPMEventsScope::Visible ? Params{} : params)) {
        resources.push_back({row["EMPLOYEE_ID"].toInt64(), row["EMPLOYEE_NAME"].toString()});
        FEmployeeNames[resources.back().id] = resources.back().name;
    }
    Model.setResources(std::move(resources));
}

void TPMEventsStore::ReadEvents(Transaction& read)
{
    std::vector<CalendarEvent> events;
    // Without the scope's permission the server would refuse the view: the calendar stays empty instead.
    if (User().GetACL(PermissionOf(FScope)) == aclNone) {
        // Emptied rather than left alone, or the events of an earlier read would stay on show.
        Model.setEvents({});
        return;
    }
    // A null FContractor means the events of any client. The parameter is added only together with
    // the condition that names it.
    const bool oneClient = !FContractor.isNull();
    // The last day is not included: with 3 to 10 March, an event starting on 9 March at 23:00 is
    // read and one starting on 10 March at 0:00 is not. A single event that began before 3 March
    // is read if it ends on that day at 0:00 or later.
    Params params{{"DATE_FROM", QDateTime(FFrom, QTime(0, 0))}, {"DATE_TO", QDateTime(FTo, QTime(0, 0))}};
    if (oneClient)
        params.set("CONTRACTOR_ID", FContractor);
    for (const Query& row :
         read.query(kEvents.with(combine({ViewOf(FScope)}, {oneClient ? kOneClient : kAnyClient})[0]), params))
        events.push_back(FromRow(row));
    Model.setEvents(std::move(events));
}

CalendarEvent TPMEventsStore::FromRow(const Query& row) const
{
    CalendarEvent event;
    event.id = row["EVENT_ID"].toInt64();
    // Kept apart from event.resource, which is kNoResource when no employees are shown: the owner
    // is still needed for readOnly and for the line with his name.
    const qint64 owner = row["EMPLOYEE_ID"].toInt64();
    event.resource = FEmployees ? owner : kNoResource;
    event.start = row["EVENT_START"].toDateTime();
    event.finish = row["EVENT_FINISH"].toDateTime();
    event.caption = row["EVENT_CAPTION"].toString();
    event.location = row["EVENT_LOCATION"].toString();
    // Null options count as kEnabled, so such an event is not an all-day one; options 3 give an
    // all-day event.
    const int options = row["EVENT_OPTIONS"].isNull() ? kEnabled : int(row["EVENT_OPTIONS"].toInt64());
    event.allDay = options & kAllDay;
    if (!row["EVENT_LABEL_COLOR"].isNull())
        event.color = colorFromValue(row["EVENT_LABEL_COLOR"]);
    event.recurrence = row["RECURRENCE_INFO"].toString();
    event.readOnly = owner != User().GetID();

    // Carries the columns for which the event has no field of its own, for ParamsOf to write them
    // back and IsOwn to find the owner.
    QVariantMap data;
    for (const char* column :
         {"EMPLOYEE_ID", "EVENT_MESSAGE", "EVENT_TYPE", "EVENT_OPTIONS", "EVENT_LABEL_COLOR", "EVENT_STATE",
          "EVENT_STATUS", "EVENT_IS_PRIVATE", "ACTUAL_FINISH", "ACTUAL_START", "RECURRENCE_INDEX", "REMINDER_DATE",
          "REMINDER_MINUTES_BEFORE", "CONTRACTOR_ID", "VISIBLE_FOR_CLIENT", "IS_SYSTEM"})
        data[column] = Of(row, column);
    event.data = data;

    // The text: the owner's name and a line break before, the client's name after a line break. A caption without a
    // word, the symbol alone of a task's meeting, call or reminder, is followed on its line by the first line of the
    // message, which says what the event is.
    QString text = event.caption;
    // An empty caption passes this test too, and the message's first line then stands alone. With
    // the caption "!" and the message "Call the bank", the text becomes "! Call the bank".
    if (std::none_of(event.caption.begin(), event.caption.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        if (const QString said = row["EVENT_MESSAGE"].toString().section('\n', 0, 0).trimmed(); !said.isEmpty())
            text = text.isEmpty() ? said : text + ' ' + said;
    const Value client = row["CONTRACTOR_ID"];
    if (FClientLine && !client.isNull())
        if (const auto it = FClients.find(client.toInt64()); it != FClients.end())
            text += "\r\n" + it->second;
    if (FOwnerLine)
        if (const auto it = FEmployeeNames.find(owner); it != FEmployeeNames.end())
            text = it->second + "\r\n" + text;
    // Left empty when nothing was added, so a filled text always differs from the caption.
    event.text = text == event.caption ? QString() : text;
    return event;
}

// Only prepares the event; nothing is stored until Insert gets it.
CalendarEvent TPMEventsStore::NewEvent(const calendar::Slot& slot, bool isPrivate) const
{
    CalendarEvent event;
    event.start = slot.start;
    event.finish = slot.finish;
    event.resource = FEmployees ? User().GetID() : kNoResource;
    // EMPLOYEE_ID serves IsOwn here: ParamsOf does not send it to the server.
    QVariantMap data{{"EMPLOYEE_ID", User().GetID()},
                     {"EVENT_IS_PRIVATE", isPrivate ? 1 : 0},
                     {"VISIBLE_FOR_CLIENT", 0},
                     {"EVENT_OPTIONS", kEnabled},
                     {"EVENT_STATUS", 0}};
    // In a calendar limited to one client the new event gets that client; otherwise the filter of
    // ReadEvents would leave it out at the next Reload.
    if (!FContractor.isNull())
        data["CONTRACTOR_ID"] = FContractor.toVariant();
    event.data = data;
    return event;
}

// Throws before a transaction is opened, so a refused event leaves nothing half written. An event
// may end at the moment it starts.
void TPMEventsStore::CheckRule(const CalendarEvent& event)
{
    if (!event.finish.isValid() || !event.start.isValid())
        throw Error(tr("An event needs its start and its end."));
    if (event.finish < event.start)
        throw Error(tr("The event ends before it begins."));
    // The parsed rule is thrown away; the call matters only for its failing.
    if (!event.recurrence.isEmpty())
        calendar::Recurrence::parse(event.recurrence);
}

// Serves adding, updating and the comparison in ChangedColumns. As both sides of the comparison
// pass through here, a value only put into another form, such as a null EVENT_IS_PRIVATE sent as
// 0, does not count as changed.
Params TPMEventsStore::ParamsOf(const CalendarEvent& event)
{
    const QVariantMap data = event.data.toMap();
    const auto value = [&](const char* column) { return Value::fromVariant(data.value(column)); };
    int options = data.value("EVENT_OPTIONS", kEnabled).toInt();
    options = event.allDay ? options | kAllDay : options & ~kAllDay;
    // EVENT_TYPE follows from the rule, 0 without one and 1 with one, whatever was read.
    // RECURRENCE_INDEX is -1 when the event has none. REMINDER_RESOURCE_DATA is null here, and the
    // updating methods put the stored data in its place.
    return Params{{"EVENT_ID", Value::idOrNull(event.id)},
                  {"EVENT_CAPTION", event.caption},
                  {"EVENT_MESSAGE", value("EVENT_MESSAGE")},
                  {"EVENT_LOCATION", Value::textOrNull(event.location)},
                  {"EVENT_TYPE", Value(event.recurrence.isEmpty() ? 0 : 1)},
                  {"EVENT_START", event.start},
                  {"EVENT_FINISH", event.finish},
                  {"EVENT_OPTIONS", options},
                  {"EVENT_LABEL_COLOR", colorToValue(event.color)},
                  {"EVENT_STATE", value("EVENT_STATE")},
                  {"EVENT_STATUS", value("EVENT_STATUS")},
                  {"EVENT_IS_PRIVATE", data.value("EVENT_IS_PRIVATE").toInt() ? 1 : 0},
                  {"ACTUAL_FINISH", value("ACTUAL_FINISH")},
                  {"ACTUAL_START", value("ACTUAL_START")},
                  {"RECURRENCE_INDEX", data.value("RECURRENCE_INDEX").isNull() ? Value(-1) : value("RECURRENCE_INDEX")},
                  {"RECURRENCE_INFO", Value::textOrNull(event.recurrence)},
                  {"REMINDER_DATE", value("REMINDER_DATE")},
                  {"REMINDER_MINUTES_BEFORE", value("REMINDER_MINUTES_BEFORE")},
                  {"REMINDER_RESOURCE_DATA", Value()},
                  {"CONTRACTOR_ID", value("CONTRACTOR_ID")},
                  {"VISIBLE_FOR_CLIENT", data.value("VISIBLE_FOR_CLIENT").toInt() ? 1 : 0}};
}

// The id is returned even if the event lies outside the loaded range, in which case Model does not
// hold it after the Reload.
qint64 TPMEventsStore::Insert(const CalendarEvent& event)
{
    CheckRule(event);
    Transaction write(VelDM->cnVel);
    const qint64 id = write.scalar(kAddEvent, ParamsOf(event)).toInt64();
    write.commit();
    Reload();
    return id;
}

void TPMEventsStore::Update(const CalendarEvent& event)
{
    CheckRule(event);
    Transaction write(VelDM->cnVel);
    Params params = ParamsOf(event);
    // The reminder data are not read with the list; they stay as stored.
    params.set("REMINDER_RESOURCE_DATA", write.scalar(kReminderData, {{"EVENT_ID", event.id}}));
    // As the calendar read it, where it holds it.
    const int read = Model.find(event.id);
    // Model still holds the event as it was read, since Reload comes only after the commit. Moving
    // an event from 10:00 to 11:00 with its length kept names EVENT_START and EVENT_FINISH alone.
    // For an event that Model does not hold the list is null.
    params.set("CHANGED_COLUMNS", read < 0 ? Value() : Value(ChangedColumns(ParamsOf(Model.event(read)), params)));
    write.execute(kUpdateEvent, params);
    write.commit();
    Reload();
}

// Takes one occurrence out of its series and stores it as an event of its own. If the 12 May
// occurrence of a weekly series at 9:00 is moved to 14:00, the series gets an exception for 12 May
// at 9:00 and a single event is added at 14:00.
void TPMEventsStore::UpdateOccurrence(const Occurrence& occurrence, CalendarEvent changed)
{
    // occurrence.event is the event's position in Model, not its EVENT_ID. This reference and the
    // rule below are used only up to the Reload at the end.
    const CalendarEvent& series = Model.event(occurrence.event);
    const calendar::Recurrence* rule = Model.rule(occurrence.event);
    // Without a series to split, the event itself is changed and keeps its id.
    if (!occurrence.recurring || !rule) {
        Update(changed);
        return;
    }
    CheckRule(series);
    // With no id and no rule it is a new single event; otherwise it would still pass for the
    // series it was copied from.
    changed.id = 0;
    changed.recurrence.clear();
    QVariantMap data = changed.data.toMap();
    data["RECURRENCE_INDEX"] = occurrence.index;
    changed.data = data;
    CheckRule(changed);
    CalendarEvent rest = series;
    // The exception takes the start that the rule gives, not the new one: changed.start may be a
    // time at which the series has no occurrence.
    rest.recurrence = rule->withException(occurrence.start);

    // Both writes share one transaction: if only the first were stored the occurrence would be
    // lost, and if only the second, it would appear twice. Calling Update and Insert instead would
    // commit them separately.
    Transaction write(VelDM->cnVel);
    Params params = ParamsOf(rest);
    params.set("REMINDER_RESOURCE_DATA", write.scalar(kReminderData, {{"EVENT_ID", rest.id}}));
    // Compared with the series as read, so the new rule is the only difference and the other
    // columns keep what the server has.
    params.set("CHANGED_COLUMNS", ChangedColumns(ParamsOf(series), params));
    write.execute(kUpdateEvent, params);
    write.scalar(kAddEvent, ParamsOf(changed));
    write.commit();
    Reload();
}

void TPMEventsStore::Delete(qint64 eventID)
{
    Transaction write(VelDM->cnVel);
    write.execute(kDeleteEvent, {{"EVENT_ID", eventID}});
    write.commit();
    Reload();
}

// A single event is deleted whole. Of a series only this occurrence goes: the rule gets an
// exception at its start, and the series is saved through Update, with its check and its list of
// changed columns.
void TPMEventsStore::DeleteOccurrence(const Occurrence& occurrence)
{
    const calendar::Recurrence* rule = Model.rule(occurrence.event);
    if (!occurrence.recurring || !rule) {
        Delete(Model.event(occurrence.event).id);
        return;
    }
    CalendarEvent rest = Model.event(occurrence.event);
    rest.recurrence = rule->withException(occurrence.start);
    Update(rest);
}

void TPMEventsStore::Move(const Occurrence& occurrence, const QDateTime& start, const QDateTime& finish, qint64)
{
    // An event keeps its owner: dragging it onto a colleague's column does not give it to him.
    CalendarEvent changed = Model.event(occurrence.event);
    // For a series these times are those of the one occurrence. The copy still carries the series'
    // id and rule, which UpdateOccurrence removes before storing it.
    changed.start = start;
    changed.finish = finish;
    if (occurrence.recurring)
        UpdateOccurrence(occurrence, changed);
    else
        Update(changed);
}

} // namespace quenley
