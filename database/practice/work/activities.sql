-- The kinds of a task's activities that keep data of their own: one table per kind, one row per activity, beside the
-- common row in PM_TASK_ACTIVITY. Each kind is read and written through its own view, which joins the two; writing it
-- goes through VIEW_PM_TASK_ACTIVITY first, so that the rights of the task's activities are judged there and nowhere
-- else, and only then touches the kind's row. The kind of such a row is its view's, whatever a caller sends.
--
-- Meetings, phone calls and reminders put an event of the system into the calendar of whom the task is for, and keep
-- it in step with the activity; the completion sets the task's status through the same rules as the status commands.

-- The colour of the calendar's events that activities make, by kind; only the kinds' triggers read it.
@rights none
create table PM_EVENT_COLORS (
    COLOR_ID    varchar(31) not null primary key,
    COLOR_VALUE integer
);

insert into PM_EVENT_COLORS (COLOR_ID, COLOR_VALUE) values ('MEETING', 3836078);
insert into PM_EVENT_COLORS (COLOR_ID, COLOR_VALUE) values ('PHONECALL', 6076508);
insert into PM_EVENT_COLORS (COLOR_ID, COLOR_VALUE) values ('REMINDER', 15773006);

@rights none
create table PM_TASK_ACTIVITY_COMPLETE (
    ACTIVITY_ID      DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    FINAL_RESOLUTION smallint not null check (FINAL_RESOLUTION between 0 and 5)
);

@rights none
create table PM_TASK_ACTIVITY_CONTRACT (
    ACTIVITY_ID   DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    ENGAGEMENT_ID DOM_ID references AUDIT_AUDITS on delete set null
);

@rights none
create table PM_TASK_ACTIVITY_EMAIL (
    ACTIVITY_ID     DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    RECIPIENT_EMAIL DOM_EMAIL,
    RECIPIENT_NAME  DOM_SHORTSTRING,
    EMAIL_ID        DOM_ID
);

@rights none
create table PM_TASK_ACTIVITY_FEEDBACK (
    ACTIVITY_ID    DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    FEEDBACK_UNTIL date not null
);

@rights none
create table PM_TASK_ACTIVITY_MEETING (
    ACTIVITY_ID      DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    MEETING_DATE     timestamp,
    MEETING_LOCATION varchar(255),
    MEETING_DURATION integer, -- minutes
    MEETING_STATUS   smallint default 0 check (MEETING_STATUS between 0 and 3),
    EVENT_ID         DOM_ID references PM_EVENTS on delete set null
);

@rights none
create table PM_TASK_ACTIVITY_PHONECALL (
    ACTIVITY_ID                 DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    PHONECALL_DATE              date,
    PHONECALL_TIME              time,
    PHONECALL_DURATION          integer, -- minutes
    CONTACT_PHONE               DOM_PHONE,
    CONTACT_NAME                DOM_SHORTSTRING,
    UPDATE_NOMENCLATURE_REQUEST DOM_BOOLEAN,
    EVENT_ID                    DOM_ID references PM_EVENTS on delete set null
);

@rights none
create table PM_TASK_ACTIVITY_PHONECALL_EXT (
    ACTIVITY_ID        DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    PHONECALL_DATE     date,
    PHONECALL_TIME     time,
    PHONECALL_DURATION integer, -- minutes
    OBJECTIVE_ID       DOM_ID references PM_TASK_OBJECTIVES on delete set null,
    TALKED_ABOUT       varchar(1024),
    PHONECALL_RESULT   smallint default 0 check (PHONECALL_RESULT between 0 and 4),
    EVENT_ID           DOM_ID references PM_EVENTS on delete set null
);

-- The numbers called in an extended phone call.
@rights none @key GEN_PM_TASK_ACT_PCALL_EXT_ID @drawn_key
create table PM_TASK_ACTIVITY_PCALL_EXT_CONT (
    CONTACT_ID    DOM_ID,
    ACTIVITY_ID   DOM_ID not null references PM_TASK_ACTIVITY_PHONECALL_EXT on delete cascade,
    CONTACT_PHONE DOM_PHONE,
    CONTACT_NAME  DOM_SHORTSTRING,
    CONTACT_NOTE  varchar(255),
    CALL_STATUS   smallint default 0 check (CALL_STATUS between 0 and 5)
);

@rights none
create table PM_TASK_ACTIVITY_QUOTE (
    ACTIVITY_ID DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    QUOTE_ID    DOM_ID references FDOCS_QUOTES on delete set null
);

@rights none
create table PM_TASK_ACTIVITY_REMINDER (
    ACTIVITY_ID       DOM_ID not null primary key references PM_TASK_ACTIVITY on delete cascade,
    REMIND_DATE       date not null,
    REMIND_TIME       time,
    REMIND_MIN_BEFORE integer,
    EVENT_ID          DOM_ID references PM_EVENTS on delete set null
);

-- A kind's view: the activity as VIEW_PM_TASK_ACTIVITY shows it to the caller, with the kind's own columns. An
-- activity of the kind that has no row of its own yet shows with nulls, and gets one at its next write.
@macro activity_kind_view(VIEW, TABLE, TYPE, COLUMNS)
@rights PMTasks
create view ${VIEW} as
select A.ACTIVITY_ID, A.TASK_ID, A.ACTIVITY_TYPE, A.EMPLOYEE_ID, A.EMPLOYEE_NAME, A.ACTIVITY_DATE, A.ACTIVITY_CREATED,
    A.ACTIVITY_NOTE, A.ACTIVITY_STAGE, A.ACTIVITY_RESULT, A.NEXT_ACTIVITY_TYPE, A.NEXT_ACTIVITY_ID, A.NEW_ASSIGNEE,
    ${COLUMNS}
from VIEW_PM_TASK_ACTIVITY A
left join ${TABLE} K on K.ACTIVITY_ID = A.ACTIVITY_ID
where A.ACTIVITY_TYPE = '${TYPE}';
@end

-- The common part of a new activity of kind TYPE, written where the rights are judged; new.ACTIVITY_ID is its key.
@macro insert_common_activity(TYPE)
    if (new.ACTIVITY_ID is null or new.ACTIVITY_ID < 1) then
        new.ACTIVITY_ID = gen_id(GEN_PM_TASK_ACTIVITY_ID, 1);
    new.ACTIVITY_TYPE = '${TYPE}';
    insert into VIEW_PM_TASK_ACTIVITY (ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, ACTIVITY_NOTE, ACTIVITY_STAGE,
        ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, NEXT_ACTIVITY_ID, NEW_ASSIGNEE)
    values (new.ACTIVITY_ID, new.TASK_ID, new.ACTIVITY_TYPE, new.ACTIVITY_NOTE, new.ACTIVITY_STAGE,
        new.ACTIVITY_RESULT, new.NEXT_ACTIVITY_TYPE, new.NEXT_ACTIVITY_ID, new.NEW_ASSIGNEE);
@end

-- The common part of a changed activity. An activity that the caller cannot see is refused, so that its own row is
-- never written past the check.
@macro update_common_activity()
    new.ACTIVITY_ID = old.ACTIVITY_ID;
    new.TASK_ID = old.TASK_ID;
    new.ACTIVITY_TYPE = old.ACTIVITY_TYPE;
    update VIEW_PM_TASK_ACTIVITY set ACTIVITY_NOTE = new.ACTIVITY_NOTE, ACTIVITY_STAGE = new.ACTIVITY_STAGE,
        ACTIVITY_RESULT = new.ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE = new.NEXT_ACTIVITY_TYPE,
        NEXT_ACTIVITY_ID = new.NEXT_ACTIVITY_ID, NEW_ASSIGNEE = new.NEW_ASSIGNEE
    where ACTIVITY_ID = old.ACTIVITY_ID;
    if (row_count = 0) then
        exception ERRNOPERMISSIONS;
@end

-- The common part of the activity, new or changed, before the kind's own row.
@macro write_common_activity(TYPE)
    if (inserting) then
    begin
        @insert_common_activity(${TYPE})
    end
    else
    begin
        @update_common_activity()
    end
@end

-- The trigger of a kind's view that writes nothing but its common part and its own row, whose NAMES are given the
-- COLUMNS of the new row. A row that does not meet VALID is refused before anything is written.
@macro activity_kind_trigger(TRIGGER, VIEW, TYPE, TABLE, VALID, NAMES, COLUMNS)
create trigger ${TRIGGER} for ${VIEW} before insert or update position 0
as
begin
    if (not (${VALID})) then
        exception ERRINCORRECTOPERATION;
    @write_common_activity(${TYPE})
    update or insert into ${TABLE} ${NAMES}
    values (${COLUMNS})
    matching (ACTIVITY_ID);
end
@end

-- Puts the event of an activity into the calendar of whom its task is for, or brings the stored one up to date: the
-- activity's new assignee when it names one, else the task's. A stored key that no longer names an event makes a new
-- one. The event of a private task's activity is private too: its notes, client and the people called are the task's,
-- which nobody else sees, and a colleague's calendar would show them. Only the kinds' triggers call it; they never take
-- an event's key from the caller.
@rights none
create procedure PM_TASK_ACTIVITY_EVENT (
    EVENT_ID                DOM_ID,
    TASK_ID                 DOM_ID,
    NEW_ASSIGNEE            DOM_ID,
    COLOR_ID                varchar(31),
    EVENT_CAPTION           varchar(255),
    EVENT_MESSAGE           varchar(1024),
    EVENT_LOCATION          varchar(255),
    EVENT_START             timestamp,
    EVENT_FINISH            timestamp,
    EVENT_OPTIONS           integer,
    EVENT_STATE             integer,
    REMINDER_DATE           timestamp,
    REMINDER_MINUTES_BEFORE integer)
returns (NEW_EVENT_ID DOM_ID)
as
declare OWNER_ID DOM_ID;
declare CLIENT_ID DOM_ID;
declare IS_PRIVATE smallint;
declare LABEL_COLOR integer;
begin
    select coalesce(:NEW_ASSIGNEE, T.ASSIGNEE_ID), T.CONTRACTOR_ID, iif(T.TASK_VISIBILITY = 2, 1, 0)
    from PM_TASKS T where T.TASK_ID = :TASK_ID
    into OWNER_ID, CLIENT_ID, IS_PRIVATE;
    -- Missed as a colleague's save of the task was taken back, the event would be nobody's, public and without its
    -- client.
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    select COLOR_VALUE from PM_EVENT_COLORS where COLOR_ID = :COLOR_ID into LABEL_COLOR;
    if (exists (select 1 from PM_EVENTS E where E.EVENT_ID = :EVENT_ID)) then
        update PM_EVENTS E set E.EMPLOYEE_ID = coalesce(:OWNER_ID, E.EMPLOYEE_ID), E.EVENT_CAPTION = :EVENT_CAPTION,
            E.EVENT_MESSAGE = :EVENT_MESSAGE, E.EVENT_LOCATION = :EVENT_LOCATION, E.EVENT_START = :EVENT_START,
            E.EVENT_FINISH = :EVENT_FINISH, E.EVENT_OPTIONS = :EVENT_OPTIONS, E.EVENT_STATE = :EVENT_STATE,
            E.EVENT_LABEL_COLOR = :LABEL_COLOR, E.CONTRACTOR_ID = :CLIENT_ID, E.REMINDER_DATE = :REMINDER_DATE,
            E.REMINDER_MINUTES_BEFORE = :REMINDER_MINUTES_BEFORE, E.EVENT_IS_PRIVATE = :IS_PRIVATE
        where E.EVENT_ID = :EVENT_ID;
    else
        insert into PM_EVENTS (EMPLOYEE_ID, EVENT_CAPTION, EVENT_MESSAGE, EVENT_LOCATION, EVENT_TYPE, EVENT_START,
            EVENT_FINISH, EVENT_OPTIONS, EVENT_LABEL_COLOR, EVENT_STATE, EVENT_IS_PRIVATE, CONTRACTOR_ID,
            REMINDER_DATE, REMINDER_MINUTES_BEFORE, IS_SYSTEM)
        values (:OWNER_ID, :EVENT_CAPTION, :EVENT_MESSAGE, :EVENT_LOCATION, 0, :EVENT_START, :EVENT_FINISH,
            :EVENT_OPTIONS, :LABEL_COLOR, :EVENT_STATE, :IS_PRIVATE, :CLIENT_ID, :REMINDER_DATE,
            :REMINDER_MINUTES_BEFORE, 1)
        returning EVENT_ID into EVENT_ID;
    NEW_EVENT_ID = EVENT_ID;
end

-- An activity whose date was taken away has no event any more.
@rights none
create procedure PM_TASK_ACTIVITY_DROP_EVENT (EVENT_ID DOM_ID)
as
begin
    delete from PM_EVENTS where EVENT_ID = :EVENT_ID and IS_SYSTEM = 1;
end

-- Complete: the task's status follows the resolution, as the status commands would set it. Aborted, rejected and
-- "does not exist" cancel the task, "will contact us" defers it, and anything else completes it.
@rights all
create function PM_TASK_STATUS_OF_RESOLUTION (FINAL_RESOLUTION smallint) returns smallint
as
begin
    return case when FINAL_RESOLUTION in (0, 3, 4) then 6 when FINAL_RESOLUTION = 2 then 5 else 3 end;
end

@activity_kind_view(VIEW_PM_TASK_ACT_COMPLETE, PM_TASK_ACTIVITY_COMPLETE, COMPLETE, K.FINAL_RESOLUTION)

-- The status is set first, through the caller's own tasks as the status commands set it, so that the stamps, the
-- history and the workflow follow; the activity is then written under its own rights, and a refusal takes both back.
create trigger VIEW_PM_TASK_ACT_COMPLETE_BIU for VIEW_PM_TASK_ACT_COMPLETE before insert or update position 0
as
declare TASK DOM_ID;
begin
    if (new.FINAL_RESOLUTION is null) then
        exception ERRINCORRECTOPERATION;
    TASK = iif(inserting, new.TASK_ID, old.TASK_ID);
    update VIEW_USER_TASKS set TASK_STATUS = PM_TASK_STATUS_OF_RESOLUTION(new.FINAL_RESOLUTION)
    where TASK_ID = :TASK and TASK_STATUS is distinct from PM_TASK_STATUS_OF_RESOLUTION(new.FINAL_RESOLUTION);
    @write_common_activity(COMPLETE)
    update or insert into PM_TASK_ACTIVITY_COMPLETE (ACTIVITY_ID, FINAL_RESOLUTION)
    values (new.ACTIVITY_ID, new.FINAL_RESOLUTION)
    matching (ACTIVITY_ID);
end

@activity_kind_view(VIEW_PM_TASK_ACT_CONTRACT, PM_TASK_ACTIVITY_CONTRACT, CONTRACT, K.ENGAGEMENT_ID)

@activity_kind_trigger(VIEW_PM_TASK_ACT_CONTRACT_BIU, VIEW_PM_TASK_ACT_CONTRACT, CONTRACT, PM_TASK_ACTIVITY_CONTRACT, true,
    (ACTIVITY_ID, ENGAGEMENT_ID),
    new.ACTIVITY_ID, new.ENGAGEMENT_ID)

@activity_kind_view(VIEW_PM_TASK_ACT_EMAIL, PM_TASK_ACTIVITY_EMAIL, EMAIL, K.RECIPIENT_EMAIL, K.RECIPIENT_NAME,
    K.EMAIL_ID)

@activity_kind_trigger(VIEW_PM_TASK_ACT_EMAIL_BIU, VIEW_PM_TASK_ACT_EMAIL, EMAIL, PM_TASK_ACTIVITY_EMAIL, true,
    (ACTIVITY_ID, RECIPIENT_EMAIL, RECIPIENT_NAME, EMAIL_ID),
    new.ACTIVITY_ID, new.RECIPIENT_EMAIL, new.RECIPIENT_NAME, new.EMAIL_ID)

-- The sent message that an e-mail names is one that the caller sent; one named before stays as it is.
create trigger VIEW_PM_TASK_ACT_EMAIL_SENT for VIEW_PM_TASK_ACT_EMAIL before insert or update position 1
as
begin
    if (new.EMAIL_ID is not null and (inserting or new.EMAIL_ID is distinct from old.EMAIL_ID)
        and not exists (select 1 from MESSAGE_EMAIL_SENT S
            where S.EMAIL_ID = new.EMAIL_ID and S.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRNOPERMISSIONS;
end

@activity_kind_view(VIEW_PM_TASK_ACT_FEEDBACK, PM_TASK_ACTIVITY_FEEDBACK, FEEDBACK, K.FEEDBACK_UNTIL)

@activity_kind_trigger(VIEW_PM_TASK_ACT_FEEDBACK_BIU, VIEW_PM_TASK_ACT_FEEDBACK, FEEDBACK, PM_TASK_ACTIVITY_FEEDBACK,
    new.FEEDBACK_UNTIL is not null, (ACTIVITY_ID, FEEDBACK_UNTIL),
    new.ACTIVITY_ID, new.FEEDBACK_UNTIL)

@activity_kind_view(VIEW_PM_TASK_ACT_QUOTE, PM_TASK_ACTIVITY_QUOTE, QUOTE, K.QUOTE_ID)

@activity_kind_trigger(VIEW_PM_TASK_ACT_QUOTE_BIU, VIEW_PM_TASK_ACT_QUOTE, QUOTE, PM_TASK_ACTIVITY_QUOTE, true,
    (ACTIVITY_ID, QUOTE_ID),
    new.ACTIVITY_ID, new.QUOTE_ID)

-- The event's key is the stored one, whatever the caller sends; without a date the activity has no event. A row that
-- the view read with its event and that is missed now, as a colleague's save of it is taken back, is refused as a
-- change at the same moment: the activity would get a second event and leave its first one behind.
@macro stored_event(TABLE)
    new.EVENT_ID = null;
    if (updating) then
    begin
        select EVENT_ID from ${TABLE} where ACTIVITY_ID = old.ACTIVITY_ID into new.EVENT_ID;
        if (row_count = 0 and old.EVENT_ID is not null) then
            @row_gone_unless_there(${TABLE}, ACTIVITY_ID = old.ACTIVITY_ID)
    end
@end

@macro drop_event_without(DATE_COLUMN)
    if (new.${DATE_COLUMN} is null and new.EVENT_ID is not null) then
    begin
        execute procedure PM_TASK_ACTIVITY_DROP_EVENT (new.EVENT_ID);
        new.EVENT_ID = null;
    end
@end

-- A meeting is in the calendar from its date for its duration, and reminds an hour before.
@activity_kind_view(VIEW_PM_TASK_ACT_MEETING, PM_TASK_ACTIVITY_MEETING, MEETING, K.MEETING_DATE, K.MEETING_LOCATION,
    K.MEETING_DURATION, K.MEETING_STATUS, K.EVENT_ID)

create trigger VIEW_PM_TASK_ACT_MEETING_BIU for VIEW_PM_TASK_ACT_MEETING before insert or update position 0
as
begin
    @write_common_activity(MEETING)
    @stored_event(PM_TASK_ACTIVITY_MEETING)
    if (new.MEETING_DATE is not null) then
        execute procedure PM_TASK_ACTIVITY_EVENT (new.EVENT_ID, new.TASK_ID, new.NEW_ASSIGNEE, 'MEETING',
            _UTF8 '⌚', new.ACTIVITY_NOTE, new.MEETING_LOCATION, new.MEETING_DATE,
            dateadd(coalesce(new.MEETING_DURATION, 0) minute to new.MEETING_DATE), 2, 2, new.MEETING_DATE, 60)
        returning_values new.EVENT_ID;
    @drop_event_without(MEETING_DATE)
    update or insert into PM_TASK_ACTIVITY_MEETING (ACTIVITY_ID, MEETING_DATE, MEETING_LOCATION, MEETING_DURATION,
        MEETING_STATUS, EVENT_ID)
    values (new.ACTIVITY_ID, new.MEETING_DATE, new.MEETING_LOCATION, new.MEETING_DURATION, new.MEETING_STATUS,
        new.EVENT_ID)
    matching (ACTIVITY_ID);
end

-- The event of a phone call, plain or extended, with that caption and message: from its date and time for its
-- duration; without a time, all day. The trigger declares START_AT.
@macro phone_call_event(CAPTION, MESSAGE)
    if (new.PHONECALL_DATE is not null) then
    begin
        START_AT = cast(new.PHONECALL_DATE || ' ' || coalesce(new.PHONECALL_TIME, time '00:00') as timestamp);
        execute procedure PM_TASK_ACTIVITY_EVENT (new.EVENT_ID, new.TASK_ID, new.NEW_ASSIGNEE, 'PHONECALL',
            ${CAPTION}, ${MESSAGE}, null, START_AT, dateadd(coalesce(new.PHONECALL_DURATION, 0) minute to START_AT),
            iif(new.PHONECALL_TIME is null, 3, 2), 2, null, null)
        returning_values new.EVENT_ID;
    end
    @drop_event_without(PHONECALL_DATE)
@end

-- A phone call is in the calendar from its date and time for its duration; without a time, all day.
@activity_kind_view(VIEW_PM_TASK_ACT_PHONECALL, PM_TASK_ACTIVITY_PHONECALL, PHONECALL, K.PHONECALL_DATE,
    K.PHONECALL_TIME, K.PHONECALL_DURATION, K.CONTACT_PHONE, K.CONTACT_NAME, K.UPDATE_NOMENCLATURE_REQUEST, K.EVENT_ID)

create trigger VIEW_PM_TASK_ACT_PHONECALL_BIU for VIEW_PM_TASK_ACT_PHONECALL before insert or update position 0
as
declare START_AT timestamp;
begin
    @write_common_activity(PHONECALL)
    new.UPDATE_NOMENCLATURE_REQUEST = coalesce(new.UPDATE_NOMENCLATURE_REQUEST, 0);
    @stored_event(PM_TASK_ACTIVITY_PHONECALL)
    @phone_call_event(_UTF8 '☎ ' || coalesce(new.CONTACT_NAME, ''),
        left(coalesce(new.CONTACT_NAME, '') || ' ' || coalesce(new.CONTACT_PHONE, '') || ascii_char(13) ||
            ascii_char(10) || coalesce(new.ACTIVITY_NOTE, ''), 1024))
    update or insert into PM_TASK_ACTIVITY_PHONECALL (ACTIVITY_ID, PHONECALL_DATE, PHONECALL_TIME, PHONECALL_DURATION,
        CONTACT_PHONE, CONTACT_NAME, UPDATE_NOMENCLATURE_REQUEST, EVENT_ID)
    values (new.ACTIVITY_ID, new.PHONECALL_DATE, new.PHONECALL_TIME, new.PHONECALL_DURATION, new.CONTACT_PHONE,
        new.CONTACT_NAME, new.UPDATE_NOMENCLATURE_REQUEST, new.EVENT_ID)
    matching (ACTIVITY_ID);
end

@activity_kind_view(VIEW_PM_TASK_ACT_PCALL_EXT, PM_TASK_ACTIVITY_PHONECALL_EXT, PHONECALLEXT, K.PHONECALL_DATE,
    K.PHONECALL_TIME, K.PHONECALL_DURATION, K.OBJECTIVE_ID, K.TALKED_ABOUT, K.PHONECALL_RESULT, K.EVENT_ID)

create trigger VIEW_PM_TASK_ACT_PCALL_EXT_BIU for VIEW_PM_TASK_ACT_PCALL_EXT before insert or update position 0
as
declare START_AT timestamp;
begin
    @write_common_activity(PHONECALLEXT)
    @stored_event(PM_TASK_ACTIVITY_PHONECALL_EXT)
    @phone_call_event(_UTF8 '☎', new.ACTIVITY_NOTE)
    update or insert into PM_TASK_ACTIVITY_PHONECALL_EXT (ACTIVITY_ID, PHONECALL_DATE, PHONECALL_TIME,
        PHONECALL_DURATION, OBJECTIVE_ID, TALKED_ABOUT, PHONECALL_RESULT, EVENT_ID)
    values (new.ACTIVITY_ID, new.PHONECALL_DATE, new.PHONECALL_TIME, new.PHONECALL_DURATION, new.OBJECTIVE_ID,
        new.TALKED_ABOUT, new.PHONECALL_RESULT, new.EVENT_ID)
    matching (ACTIVITY_ID);
end

-- A reminder is a minute in the calendar at its date and time (midnight without one) that reminds the given minutes
-- before. Its event is enabled, and marked as one that reminds only while it has no time (options 6, else 2, of
-- events.sql); a meeting's is enabled alone.
@activity_kind_view(VIEW_PM_TASK_ACT_REMINDER, PM_TASK_ACTIVITY_REMINDER, REMINDER, K.REMIND_DATE, K.REMIND_TIME,
    K.REMIND_MIN_BEFORE, K.EVENT_ID)

create trigger VIEW_PM_TASK_ACT_REMINDER_BIU for VIEW_PM_TASK_ACT_REMINDER before insert or update position 0
as
declare START_AT timestamp;
begin
    if (new.REMIND_DATE is null) then
        exception ERRINCORRECTOPERATION;
    @write_common_activity(REMINDER)
    @stored_event(PM_TASK_ACTIVITY_REMINDER)
    START_AT = cast(new.REMIND_DATE || ' ' || coalesce(new.REMIND_TIME, time '00:00') as timestamp);
    execute procedure PM_TASK_ACTIVITY_EVENT (new.EVENT_ID, new.TASK_ID, new.NEW_ASSIGNEE, 'REMINDER', _UTF8 '⏰',
        new.ACTIVITY_NOTE, null, START_AT, dateadd(1 minute to START_AT), iif(new.REMIND_TIME is null, 6, 2), 0,
        START_AT, coalesce(new.REMIND_MIN_BEFORE, 0))
    returning_values new.EVENT_ID;
    update or insert into PM_TASK_ACTIVITY_REMINDER (ACTIVITY_ID, REMIND_DATE, REMIND_TIME, REMIND_MIN_BEFORE, EVENT_ID)
    values (new.ACTIVITY_ID, new.REMIND_DATE, new.REMIND_TIME, new.REMIND_MIN_BEFORE, new.EVENT_ID)
    matching (ACTIVITY_ID);
end

-- An activity that goes takes its event along.
@macro event_goes_along(TABLE, TRIGGER)
create trigger ${TRIGGER} for ${TABLE} after delete position 10
as
begin
    execute procedure PM_TASK_ACTIVITY_DROP_EVENT (old.EVENT_ID);
end
@end

@event_goes_along(PM_TASK_ACTIVITY_MEETING, PM_TASK_ACTIVITY_MEETING_AD)
@event_goes_along(PM_TASK_ACTIVITY_PHONECALL, PM_TASK_ACTIVITY_PHONECALL_AD)
@event_goes_along(PM_TASK_ACTIVITY_PHONECALL_EXT, PM_TASK_ACTIVITY_PCALL_EXT_AD)
@event_goes_along(PM_TASK_ACTIVITY_REMINDER, PM_TASK_ACTIVITY_REMINDER_AD)

-- A task made private, or no longer so, takes the events of its activities along.
create trigger PM_TASKS_PRIVATE_EVENTS for PM_TASKS after update position 60
as
begin
    if (new.TASK_VISIBILITY is not distinct from old.TASK_VISIBILITY) then
        exit;
    update PM_EVENTS E set E.EVENT_IS_PRIVATE = iif(new.TASK_VISIBILITY = 2, 1, 0)
    where E.IS_SYSTEM = 1 and E.EVENT_ID in (
        select K.EVENT_ID from PM_TASK_ACTIVITY A join PM_TASK_ACTIVITY_MEETING K on K.ACTIVITY_ID = A.ACTIVITY_ID
        where A.TASK_ID = new.TASK_ID
        union all
        select K.EVENT_ID from PM_TASK_ACTIVITY A join PM_TASK_ACTIVITY_PHONECALL K on K.ACTIVITY_ID = A.ACTIVITY_ID
        where A.TASK_ID = new.TASK_ID
        union all
        select K.EVENT_ID from PM_TASK_ACTIVITY A join PM_TASK_ACTIVITY_PHONECALL_EXT K on K.ACTIVITY_ID = A.ACTIVITY_ID
        where A.TASK_ID = new.TASK_ID
        union all
        select K.EVENT_ID from PM_TASK_ACTIVITY A join PM_TASK_ACTIVITY_REMINDER K on K.ACTIVITY_ID = A.ACTIVITY_ID
        where A.TASK_ID = new.TASK_ID);
end

-- The numbers of the extended phone calls the caller can see; only who may write the activity changes them.
@rights PMTasks @writes PM_TASK_ACTIVITY_PCALL_EXT_CONT
create view VIEW_PM_TASK_ACT_PCALL_EXT_CONT as
select C.CONTACT_ID, C.ACTIVITY_ID, C.CONTACT_PHONE, C.CONTACT_NAME, C.CONTACT_NOTE, C.CALL_STATUS
from PM_TASK_ACTIVITY_PCALL_EXT_CONT C
where exists (select 1 from VIEW_PM_TASK_ACTIVITY A where A.ACTIVITY_ID = C.ACTIVITY_ID);

create trigger VIEW_PM_TASK_ACT_PCALL_CONT_CHK for VIEW_PM_TASK_ACT_PCALL_EXT_CONT before insert or update or delete
position 10
as
declare ACTIVITY DOM_ID;
declare TASK DOM_ID;
declare PERMITTED smallint = 0;
begin
    ACTIVITY = iif(deleting, old.ACTIVITY_ID, new.ACTIVITY_ID);
    if (updating and new.ACTIVITY_ID is distinct from old.ACTIVITY_ID) then
        exception ERRINCORRECTOPERATION;
    select TASK_ID from VIEW_PM_TASK_ACTIVITY where ACTIVITY_ID = :ACTIVITY into TASK;
    if (TASK is not null) then
        select PERMITTED from PM_TASK_CAN_EDIT_ACTIVITY(:TASK, :ACTIVITY) into PERMITTED;
    if (coalesce(PERMITTED, 0) <> 1) then
        exception ERRNOPERMISSIONS;
end

-- The attachment folder of a task that the caller sees: the one it has, or else a new one, which it keeps from then on.
-- The row is locked, so that two who attach at once share one folder.
@rights PMTasks
create procedure PM_TASK_GET_FOLDER_ID (TASK_ID DOM_ID)
returns (AFOLDER_ID DOM_ID)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and PM_TASK_VISIBLE(:TASK_ID) = 0) then
        exception ERRNOPERMISSIONS;
    select T.FOLDER_ID from PM_TASKS T where T.TASK_ID = :TASK_ID with lock into AFOLDER_ID;
    if (row_count = 0) then
        exception ERRNOPERMISSIONS;
    if (AFOLDER_ID is null) then
    begin
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Task') returning FOLDER_ID into AFOLDER_ID;
        update PM_TASKS set FOLDER_ID = :AFOLDER_ID where TASK_ID = :TASK_ID;
    end
    suspend;
end

-- How the activities of a task that a workflow made go, as its template task says; a task of no workflow has no row,
-- and then none of the options holds. Only the tasks that the caller may see have rows.
@rights PMTasks read
create view VIEW_PM_WORKFLOW_ACTIVITY_OPTS as
select L.TASK_ID, W.ACTIVITIES_END_WITH_FINAL, W.ACTIVITIES_START_TASK_WITH_ACT, W.ACTIVITIES_COPY_RESULT_TO_INIT,
    W.ACTIVITIES_HIDE_INITIAL_ON_EDIT
from PM_TASK_LINK_WORKFLOW L
join PM_WORKFLOW_TASKS W on W.TASK_ID = L.WORKFLOW_TASK_ID
where @task_visible(L.TASK_ID);
