-- The employees' calendar: meetings, appointments, visits. An event belongs to one employee, may name a client, may be
-- private, and may be shown to the client. A repeating event keeps its rule as RFC 5545 text in RECURRENCE_INFO (an
-- RRULE line, then EXDATE lines for the occurrences taken out of it); an occurrence changed on its own becomes an event
-- of its own and an exception date of its series. EVENT_OPTIONS: 1 all day, 2 enabled, 4 reminder.

create exception ERRPMEVENTBADPERIOD 'PMEventFinishBeforeStart';
create exception ERRPMEVENTBADRECURRENCE 'PMEventBadRecurrence';

@rights none @key @index (EVENT_START) @index (EVENT_FINISH)
create table PM_EVENTS (
    EVENT_ID                DOM_ID,
    EMPLOYEE_ID             DOM_ID not null references EMPLOYEE on delete cascade,
    EVENT_CAPTION           varchar(255),
    EVENT_MESSAGE           varchar(1024),
    EVENT_LOCATION          varchar(255),
    EVENT_TYPE              smallint default 0,
    EVENT_START             timestamp not null,
    EVENT_FINISH            timestamp not null,
    EVENT_OPTIONS           integer default 2,
    EVENT_LABEL_COLOR       integer,
    EVENT_STATE             integer default 0,
    EVENT_STATUS            smallint default 0,
    EVENT_IS_PRIVATE        DOM_BOOLEAN,
    ACTUAL_START            integer,
    ACTUAL_FINISH           integer,
    RECURRENCE_INDEX        integer default -1,
    RECURRENCE_INFO         varchar(8000) character set ASCII,
    REMINDER_DATE           timestamp,
    REMINDER_MINUTES_BEFORE integer,
    REMINDER_RESOURCE_DATA  DOM_DATA,
    CONTRACTOR_ID           DOM_ID references CRM_CONTRACTORS on delete set null,
    VISIBLE_FOR_CLIENT      DOM_BOOLEAN,
    IS_SYSTEM               DOM_BOOLEAN,
    @folder_and_thread()
);

-- A month of the calendar reads the single events that touch it by their start and finish together, and every series
-- that began before its end; series are few.
create index PM_EVENTS_SERIES on PM_EVENTS computed by (iif(RECURRENCE_INFO is null, 0, 1));

@rights none
create table PM_EVENT_ATTENDEES (
    EVENT_ID    DOM_ID references PM_EVENTS on delete cascade,
    EMPLOYEE_ID DOM_ID references EMPLOYEE on delete cascade,
    WILL_ATTEND DOM_BOOLEAN,
    primary key (EVENT_ID, EMPLOYEE_ID)
);

-- The owner is the employee who adds the event unless database code names another (an activity's event is its
-- assignee's). The folder and the discussion are the event's own: whatever a caller sends for them, no event names
-- another record's. A period that ends before it begins, or a rule that is not a rule, is refused here too, whatever
-- program writes it.
create trigger PM_EVENTS_BIU for PM_EVENTS before insert or update position 5
as
begin
    if (inserting) then
    begin
        new.EMPLOYEE_ID = coalesce(new.EMPLOYEE_ID, CURRENT_EMPLOYEE_ID());
        new.FOLDER_ID = null;
        new.THREAD_ID = null;
        @create_folder_and_thread('Event')
    end
    else
    begin
        new.FOLDER_ID = old.FOLDER_ID;
        new.THREAD_ID = old.THREAD_ID;
    end
    if (new.EVENT_FINISH < new.EVENT_START) then
        exception ERRPMEVENTBADPERIOD;
    if (new.RECURRENCE_INFO is not null
        and (new.RECURRENCE_INFO not starting with 'RRULE:' or position('FREQ=' in new.RECURRENCE_INFO) = 0)) then
        exception ERRPMEVENTBADRECURRENCE;
end

create trigger PM_EVENTS_OWNER_ATTENDS for PM_EVENTS after insert or update position 10
as
begin
    if (inserting or new.EMPLOYEE_ID is distinct from old.EMPLOYEE_ID) then
        update or insert into PM_EVENT_ATTENDEES (EVENT_ID, EMPLOYEE_ID, WILL_ATTEND)
        values (new.EVENT_ID, new.EMPLOYEE_ID, 1);
end

create trigger PM_EVENTS_FOLDER_ALONG for PM_EVENTS after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
    delete from DISCUSSION_THREADS where THREAD_ID = old.THREAD_ID;
end

-- An employee's calendar goes with nobody: its events would be deleted with him.
create trigger EMPLOYEE_KEEP_EVENTS for EMPLOYEE before delete position 40
as
begin
    if (exists (select 1 from PM_EVENTS where EMPLOYEE_ID = old.EMPLOYEE_ID)) then
        exception ERREMPLOYEEUSEDINEVENTS;
end

-- The calendar's columns of an event, in the order of the event procedures.
@macro pm_event_columns(E)
${E}.EVENT_ID, ${E}.EVENT_CAPTION, ${E}.EVENT_MESSAGE, ${E}.EVENT_LOCATION, ${E}.EVENT_TYPE, ${E}.EVENT_START,
    ${E}.EVENT_FINISH, ${E}.EVENT_OPTIONS, ${E}.EVENT_LABEL_COLOR, ${E}.EVENT_STATE, ${E}.EVENT_STATUS,
    ${E}.EVENT_IS_PRIVATE, ${E}.ACTUAL_FINISH, ${E}.ACTUAL_START, ${E}.RECURRENCE_INDEX, ${E}.RECURRENCE_INFO,
    ${E}.REMINDER_DATE, ${E}.REMINDER_MINUTES_BEFORE, ${E}.REMINDER_RESOURCE_DATA, ${E}.CONTRACTOR_ID,
    ${E}.VISIBLE_FOR_CLIENT,
    ${E}.EMPLOYEE_ID, ${E}.IS_SYSTEM, ${E}.FOLDER_ID, ${E}.THREAD_ID,
    iif(${E}.RECURRENCE_INFO is null, 0, 1) as IS_RECURRING
@end

-- An event with its owner's attendance; IS_ATTENDEE tells whether the current employee is that attendee.
@macro pm_events_view(NAME, RIGHTS, CONDITION)
@rights ${RIGHTS}
create view ${NAME} as
select @pm_event_columns(E), iif(A.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID(), 1, 0) as IS_ATTENDEE, A.WILL_ATTEND,
    A.EMPLOYEE_ID as ATTENDEE_ID
from PM_EVENTS E
left join PM_EVENT_ATTENDEES A on A.EVENT_ID = E.EVENT_ID and A.EMPLOYEE_ID = E.EMPLOYEE_ID
where ${CONDITION};
@end

-- Another employee's event shows only when it is not private.
@macro pm_event_shared(E)
(${E}.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or ${E}.EVENT_IS_PRIVATE = 0)
@end

-- The owner's current office or department against the current employee's; two without one are of the same.
@macro pm_event_same(E, COLUMN)
(select W.${COLUMN} from VIEW_EMPLOYEE_WITH_POSITION W where W.EMPLOYEE_ID = ${E}.EMPLOYEE_ID)
    is not distinct from (select W.${COLUMN} from VIEW_EMPLOYEE_WITH_POSITION W
        where W.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())
@end

@pm_events_view(VIEW_USER_PM_EVENTS, PMEvents, E.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())
@pm_events_view(VIEW_USER_PM_EVENTS_A, PMEventsAll read, @pm_event_shared(E))
@pm_events_view(VIEW_USER_PM_EVENTS_O, PMEventsOffice read,
    @pm_event_shared(E) and (E.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or @pm_event_same(E, OFFICE_ID)))
@pm_events_view(VIEW_USER_PM_EVENTS_D, PMEventsDepartment read,
    @pm_event_shared(E) and (E.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() or @pm_event_same(E, DEPARTMENT_ID)))
@pm_events_view(VIEW_USER_PM_EVENTS_OD, PMEventsOfficeDepart read,
    @pm_event_shared(E) and (E.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()
        or @pm_event_same(E, OFFICE_ID) and @pm_event_same(E, DEPARTMENT_ID)))

-- The colleagues' calendar of the dashboard: one's own events and the others' that are not private, with their owner.
@rights PMEvents
create view VIEW_USER_VISIBLE_PM_EVENTS as
select @pm_event_columns(E), M.EMPLOYEE_SHIF as EMPLOYEE_CODE, M.EMPLOYEE_NAME, M.EMPLOYEE_EMAIL, M.EMPLOYEE_PHONE
from PM_EVENTS E
join EMPLOYEE M on M.EMPLOYEE_ID = E.EMPLOYEE_ID
where @pm_event_shared(E);

-- Writing, for one's own events only. The procedures take the calendar's columns in the order of the views.
@macro pm_event_parameters()
EVENT_ID DOM_ID, EVENT_CAPTION varchar(255), EVENT_MESSAGE varchar(1024), EVENT_LOCATION varchar(255),
    EVENT_TYPE smallint, EVENT_START timestamp, EVENT_FINISH timestamp, EVENT_OPTIONS integer,
    EVENT_LABEL_COLOR integer, EVENT_STATE integer, EVENT_STATUS smallint, EVENT_IS_PRIVATE DOM_BOOLEAN,
    ACTUAL_FINISH integer, ACTUAL_START integer, RECURRENCE_INDEX integer,
    RECURRENCE_INFO varchar(8000) character set ASCII, REMINDER_DATE timestamp, REMINDER_MINUTES_BEFORE integer,
    REMINDER_RESOURCE_DATA DOM_DATA, CONTRACTOR_ID DOM_ID, VISIBLE_FOR_CLIENT DOM_BOOLEAN = 0
@end

@rights none
create procedure CHECK_OWN_PM_EVENT (EVENT_ID DOM_ID)
as
begin
    if (CURRENT_EMPLOYEE_ID() is null
        or not exists (select 1 from PM_EVENTS where EVENT_ID = :EVENT_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRPMEVENTCANNOTCHANGEPERSEVENT;
end

-- A new event's key is drawn here and returned: a key that the caller chose could be one that the generator hands out
-- later, and a colleague's new event would then fail, so a caller's key is refused.
@rights PMEvents
create procedure ADD_PM_EVENT (@pm_event_parameters())
returns (NEW_EVENT_ID DOM_ID)
as
begin
    if (CURRENT_EMPLOYEE_ID() is null) then
        exception ERRPMEVENTCANNOTCHANGEPERSEVENT;
    if (EVENT_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    insert into PM_EVENTS (EVENT_ID, EMPLOYEE_ID, EVENT_CAPTION, EVENT_MESSAGE, EVENT_LOCATION, EVENT_TYPE,
        EVENT_START, EVENT_FINISH, EVENT_OPTIONS, EVENT_LABEL_COLOR, EVENT_STATE, EVENT_STATUS, EVENT_IS_PRIVATE,
        ACTUAL_FINISH, ACTUAL_START, RECURRENCE_INDEX, RECURRENCE_INFO, REMINDER_DATE, REMINDER_MINUTES_BEFORE,
        REMINDER_RESOURCE_DATA, CONTRACTOR_ID, VISIBLE_FOR_CLIENT, IS_SYSTEM)
    values (:EVENT_ID, CURRENT_EMPLOYEE_ID(), :EVENT_CAPTION, :EVENT_MESSAGE, :EVENT_LOCATION, :EVENT_TYPE,
        :EVENT_START, :EVENT_FINISH, :EVENT_OPTIONS, :EVENT_LABEL_COLOR, :EVENT_STATE, :EVENT_STATUS,
        coalesce(:EVENT_IS_PRIVATE, 0), :ACTUAL_FINISH, :ACTUAL_START, :RECURRENCE_INDEX, :RECURRENCE_INFO,
        :REMINDER_DATE, :REMINDER_MINUTES_BEFORE, :REMINDER_RESOURCE_DATA, :CONTRACTOR_ID,
        coalesce(:VISIBLE_FOR_CLIENT, 0), 0)
    returning EVENT_ID into :NEW_EVENT_ID;
end

-- An event that is gone, deleted by its owner elsewhere or with the activity whose date was taken away, is refused as
-- gone (ERRROWGONE): the calendar would otherwise say that it saved what nobody stored. A colleague's event that the
-- caller does not see, being private, is answered just so, and only one that he sees is refused as another's,
-- so that the answers tell nobody which keys the events he may not see have. CHANGED_COLUMNS,
-- where given, holds each column that the calendar changed between commas (",EVENT_START,EVENT_FINISH,"; blank for
-- none), and only those are written: the task of an activity's event may have made it private, or the activity moved
-- it, since the calendar read it, and the values it read would put that back. Without it every column is written. The
-- reminder's data are written only without it.
@macro pm_event_kept(COLUMN)
@changed_or_stored(${COLUMN}, E.${COLUMN})
@end

@rights PMEvents
create procedure UPDATE_PM_EVENT (@pm_event_parameters(), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    if (not exists (select 1 from PM_EVENTS E where E.EVENT_ID = :EVENT_ID and @pm_event_shared(E))) then
        @row_gone_unless_there(PM_EVENTS E, E.EVENT_ID = :EVENT_ID and @pm_event_shared(E))
    execute procedure CHECK_OWN_PM_EVENT(:EVENT_ID);
    -- The event is held from here, so that what the server stored meanwhile is read.
    if (CHANGED_COLUMNS is not null) then
    begin
        select @pm_event_kept(EVENT_CAPTION), @pm_event_kept(EVENT_MESSAGE), @pm_event_kept(EVENT_LOCATION),
            @pm_event_kept(EVENT_TYPE), @pm_event_kept(EVENT_START), @pm_event_kept(EVENT_FINISH),
            @pm_event_kept(EVENT_OPTIONS), @pm_event_kept(EVENT_LABEL_COLOR), @pm_event_kept(EVENT_STATE),
            @pm_event_kept(EVENT_STATUS), @pm_event_kept(EVENT_IS_PRIVATE), @pm_event_kept(ACTUAL_FINISH),
            @pm_event_kept(ACTUAL_START), @pm_event_kept(RECURRENCE_INDEX), @pm_event_kept(RECURRENCE_INFO),
            @pm_event_kept(REMINDER_DATE), @pm_event_kept(REMINDER_MINUTES_BEFORE), E.REMINDER_RESOURCE_DATA,
            @pm_event_kept(CONTRACTOR_ID), @pm_event_kept(VISIBLE_FOR_CLIENT)
        from PM_EVENTS E where E.EVENT_ID = :EVENT_ID
        with lock
        into :EVENT_CAPTION, :EVENT_MESSAGE, :EVENT_LOCATION, :EVENT_TYPE, :EVENT_START, :EVENT_FINISH,
            :EVENT_OPTIONS, :EVENT_LABEL_COLOR, :EVENT_STATE, :EVENT_STATUS, :EVENT_IS_PRIVATE, :ACTUAL_FINISH,
            :ACTUAL_START, :RECURRENCE_INDEX, :RECURRENCE_INFO, :REMINDER_DATE, :REMINDER_MINUTES_BEFORE,
            :REMINDER_RESOURCE_DATA, :CONTRACTOR_ID, :VISIBLE_FOR_CLIENT;
        if (row_count = 0) then
            @row_gone_unless_there(PM_EVENTS, EVENT_ID = :EVENT_ID)
    end
    update PM_EVENTS set EVENT_CAPTION = :EVENT_CAPTION, EVENT_MESSAGE = :EVENT_MESSAGE,
        EVENT_LOCATION = :EVENT_LOCATION, EVENT_TYPE = :EVENT_TYPE, EVENT_START = :EVENT_START,
        EVENT_FINISH = :EVENT_FINISH, EVENT_OPTIONS = :EVENT_OPTIONS, EVENT_LABEL_COLOR = :EVENT_LABEL_COLOR,
        EVENT_STATE = :EVENT_STATE, EVENT_STATUS = :EVENT_STATUS, EVENT_IS_PRIVATE = coalesce(:EVENT_IS_PRIVATE, 0),
        ACTUAL_FINISH = :ACTUAL_FINISH, ACTUAL_START = :ACTUAL_START, RECURRENCE_INDEX = :RECURRENCE_INDEX,
        RECURRENCE_INFO = :RECURRENCE_INFO, REMINDER_DATE = :REMINDER_DATE,
        REMINDER_MINUTES_BEFORE = :REMINDER_MINUTES_BEFORE, REMINDER_RESOURCE_DATA = :REMINDER_RESOURCE_DATA,
        CONTRACTOR_ID = :CONTRACTOR_ID, VISIBLE_FOR_CLIENT = coalesce(:VISIBLE_FOR_CLIENT, 0)
    where EVENT_ID = :EVENT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(PM_EVENTS, EVENT_ID = :EVENT_ID)
end

@rights PMEvents
create procedure DELETE_PM_EVENT (EVENT_ID DOM_ID)
as
begin
    -- An event that is gone, or not the caller's to see, is answered as in UPDATE_PM_EVENT: the calendar would
    -- otherwise take it off as deleted by this user.
    if (EVENT_ID is not null
        and not exists (select 1 from PM_EVENTS E where E.EVENT_ID = :EVENT_ID and @pm_event_shared(E))) then
        @row_gone_unless_there(PM_EVENTS E, E.EVENT_ID = :EVENT_ID and @pm_event_shared(E))
    execute procedure CHECK_OWN_PM_EVENT(:EVENT_ID);
    delete from PM_EVENTS where EVENT_ID = :EVENT_ID;
end

-- Merged clients leave their events to the client that remains.
@merge_clients_in('PM_EVENTS', 'CONTRACTOR_ID')
