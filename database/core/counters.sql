-- Numbering of documents.

-- Day, week, month, year.
create domain DOM_COUNTER_RECURRENCE as smallint check (value between 0 and 3);

@rights Administration, all read @key @drawn_key
create table CORE_COUNTERS (
    COUNTER_ID               DOM_ID,
    COUNTER_NAME             DOM_SHORTSTRING,
    COUNTER_VALUE            bigint default 0, -- the last number, while the counter has no periods
    COUNTER_START            bigint default 1, -- a period begins with the number after this one
    COUNTER_END              bigint default 0, -- 0 for no limit
    COUNTER_RESET_OVERFLOW   DOM_BOOLEAN,
    COUNTER_RESET_AUTO       DOM_BOOLEAN,
    COUNTER_RESET_RECURRENCE DOM_COUNTER_RECURRENCE,
    COUNTER_RESET_MANUAL     DOM_BOOLEAN,
    COUNTER_TAKEN_BY         varchar(63) -- the login that took the last number, who alone may give it back
);

-- The last number of each period.
@rights Administration, all read
create table CORE_COUNTER_VERSIONS (
    COUNTER_ID         DOM_ID references CORE_COUNTERS on delete cascade,
    VERSION_DATE       date,
    VERSION_VALUE      bigint default 0,
    VERSION_CREATED_BY DOM_ID references EMPLOYEE on delete set null,
    VERSION_CREATED_ON timestamp default current_timestamp,
    VERSION_TAKEN_BY   varchar(63), -- the login that took the last number of the period
    primary key (COUNTER_ID, VERSION_DATE)
);

@rights none
create function CORE_COUNTER_PERIOD_START (RECURRENCE DOM_COUNTER_RECURRENCE, FOR_DATE date) returns date
as
begin
    return FOR_DATE - decode(RECURRENCE,
        1, mod(extract(weekday from FOR_DATE) + 6, 7),
        2, extract(day from FOR_DATE) - 1,
        3, extract(yearday from FOR_DATE),
        0);
end

-- Whether a number for FOR_DATE begins a period after the one that began on VERSION_DATE. Only the numbers of the
-- week, the month or the year are compared, so that the same month of another year goes on with that month's numbers.
@rights none
create function CORE_COUNTER_NEW_PERIOD (RECURRENCE DOM_COUNTER_RECURRENCE, VERSION_DATE date, FOR_DATE date)
returns DOM_BOOLEAN
as
begin
    if (VERSION_DATE is null) then
        return 1;
    if (RECURRENCE = 1) then
        return iif(extract(week from VERSION_DATE) <> extract(week from FOR_DATE), 1, 0);
    if (RECURRENCE = 2) then
        return iif(extract(month from VERSION_DATE) <> extract(month from FOR_DATE), 1, 0);
    if (RECURRENCE = 3) then
        return iif(extract(year from VERSION_DATE) <> extract(year from FOR_DATE), 1, 0);
    return iif(VERSION_DATE <> FOR_DATE, 1, 0);
end

@rights none
create function CORE_COUNTER_NEXT (LAST_NUMBER bigint, COUNTER_START bigint, COUNTER_END bigint, WRAPS DOM_BOOLEAN)
returns bigint
as
begin
    if (LAST_NUMBER < coalesce(nullif(COUNTER_END, 0), 9223372036854775807)) then
        return LAST_NUMBER + 1;
    if (WRAPS = 0) then
        exception ERRCOUNTEROVERFLOW;
    return COUNTER_START + 1;
end

-- Returns one row, with nulls for a counter that does not exist.
@rights all
create procedure CORE_COUNTER_GET_VALUE (COUNTER_ID DOM_ID, FOR_DATE date)
returns (COUNTER_VALUE bigint, VERSION_DATE date)
as
declare PERIOD_START date;
begin
    -- The lock makes callers take turns, also when both are about to begin a period.
    for select * from CORE_COUNTERS where COUNTER_ID = :COUNTER_ID with lock as cursor C do
    begin
        VERSION_DATE = (select max(VERSION_DATE) from CORE_COUNTER_VERSIONS
                        where COUNTER_ID = :COUNTER_ID and VERSION_DATE <= :FOR_DATE);
        PERIOD_START = CORE_COUNTER_PERIOD_START(C.COUNTER_RESET_RECURRENCE, FOR_DATE);
        if (C.COUNTER_RESET_AUTO = 1 and CORE_COUNTER_NEW_PERIOD(C.COUNTER_RESET_RECURRENCE, VERSION_DATE, FOR_DATE) = 1)
        then
            update or insert into CORE_COUNTER_VERSIONS (COUNTER_ID, VERSION_DATE, VERSION_VALUE, VERSION_CREATED_BY,
                VERSION_TAKEN_BY)
            values (:COUNTER_ID, :PERIOD_START, :C.COUNTER_START + 1, CURRENT_EMPLOYEE_ID(), current_user)
            matching (COUNTER_ID, VERSION_DATE)
            returning VERSION_VALUE, VERSION_DATE into :COUNTER_VALUE, :VERSION_DATE;
        else if (VERSION_DATE is not null) then
            update CORE_COUNTER_VERSIONS
            set VERSION_VALUE
                = CORE_COUNTER_NEXT(VERSION_VALUE, :C.COUNTER_START, :C.COUNTER_END, :C.COUNTER_RESET_OVERFLOW),
                VERSION_TAKEN_BY = current_user
            where COUNTER_ID = :COUNTER_ID and VERSION_DATE = :VERSION_DATE
            returning VERSION_VALUE into :COUNTER_VALUE;
        else
            update CORE_COUNTERS
            set COUNTER_VALUE = CORE_COUNTER_NEXT(COUNTER_VALUE, COUNTER_START, COUNTER_END, COUNTER_RESET_OVERFLOW),
                COUNTER_TAKEN_BY = current_user
            where COUNTER_ID = :COUNTER_ID
            returning COUNTER_VALUE into :COUNTER_VALUE;
    end
    suspend;
end

-- Takes a number back as long as it is the last one handed out, and only for the login that took it: another's number
-- given back would be handed out again while its document keeps it. The one before it is then nobody's to give back.
@rights all
create procedure CORE_COUNTER_RELEASE_VALUE (COUNTER_ID DOM_ID, VERSION_DATE date, COUNTER_VALUE bigint)
returns (VALUE_RELEASED DOM_BOOLEAN)
as
begin
    for select COUNTER_START from CORE_COUNTERS where COUNTER_ID = :COUNTER_ID with lock as cursor C do
    begin
        if (VERSION_DATE is null) then
            update CORE_COUNTERS set COUNTER_VALUE = COUNTER_VALUE - 1, COUNTER_TAKEN_BY = null
            where COUNTER_ID = :COUNTER_ID and COUNTER_VALUE = :COUNTER_VALUE and COUNTER_VALUE > :C.COUNTER_START
                and COUNTER_TAKEN_BY = current_user;
        else
            update CORE_COUNTER_VERSIONS set VERSION_VALUE = VERSION_VALUE - 1, VERSION_TAKEN_BY = null
            where COUNTER_ID = :COUNTER_ID and VERSION_DATE = :VERSION_DATE and VERSION_VALUE = :COUNTER_VALUE
                and VERSION_TAKEN_BY = current_user;
        VALUE_RELEASED = row_count;
    end
    VALUE_RELEASED = coalesce(VALUE_RELEASED, 0);
    suspend;
end
