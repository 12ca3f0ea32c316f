-- Days of the week count from 0, Sunday.
@rights HR, all read @drawn_key GEN_HR_WORKCALENDAR_ID
create table HR_WORKCALENDAR (
    CALENDAR_ID   DOM_ID primary key,
    CALENDAR_NAME DOM_SHORTSTRING not null,
    WEEKEND_1     smallint default 6 check (WEEKEND_1 between 0 and 6),
    WEEKEND_2     smallint default 0 check (WEEKEND_2 between 0 and 6),
    MIN_YEAR      smallint, -- the years for which HR_WORKCALENDAR_DAYS is filled
    MAX_YEAR      smallint
);

create generator GEN_HR_WORKCALENDAR_ID;

-- Not @key, because 0 is a key here.
create trigger HR_WORKCALENDAR_KEY for HR_WORKCALENDAR before insert position 1
as
begin
    if (new.CALENDAR_ID is null) then
        new.CALENDAR_ID = next value for GEN_HR_WORKCALENDAR_ID;
end

create trigger HR_WORKCALENDAR_KEEP_DEFAULT for HR_WORKCALENDAR before delete position 1
as
begin
    if (old.CALENDAR_ID = 0) then
        exception ERRHRCALENDARCANTDELETEDEFAULT;
end

@rights HR, all read @writes HR_WORKCALENDAR
create view VIEW_HR_WORKCALENDAR as
select CALENDAR_ID, CALENDAR_NAME, WEEKEND_1, WEEKEND_2 from HR_WORKCALENDAR;

insert into HR_WORKCALENDAR (CALENDAR_ID, CALENDAR_NAME) values (0, 'Default calendar');

-- Dates that depart from the calendar's week, with the upkeep of the day table.
@macro marked_dates(TABLE, PREFIX)
@rights HR, all read @view
create table ${TABLE} (
    CALENDAR_ID    DOM_ID references HR_WORKCALENDAR on delete cascade,
    ${PREFIX}_DATE date,
    ${PREFIX}_NAME varchar(40),
    primary key (CALENDAR_ID, ${PREFIX}_DATE)
);

create trigger ${TABLE}_DAY for ${TABLE} after insert or update or delete position 1
as
begin
    if (not inserting) then
        execute procedure HR_UPDATE_CALENDAR_DAY(old.CALENDAR_ID, old.${PREFIX}_DATE);
    if (not deleting) then
        execute procedure HR_UPDATE_CALENDAR_DAY(new.CALENDAR_ID, new.${PREFIX}_DATE);
end
@end

@marked_dates(HR_WORKCALENDAR_HOLIDAYS, HOLIDAY)

-- Weekend dates that are worked.
@marked_dates(HR_WORKCALENDAR_EXCEPTIONS, EXCEPTION)

@rights HR read, all read @stamps none @log none
create table HR_WORKCALENDAR_DAYS (
    CALENDAR_ID   DOM_ID references HR_WORKCALENDAR on delete cascade,
    CALENDAR_DATE date,
    IS_WORKDAY    DOM_BOOLEAN,
    primary key (CALENDAR_ID, CALENDAR_DATE)
);

-- Does nothing for a calendar that is being deleted.
@rights none
create procedure HR_UPDATE_CALENDAR_DAY (CALENDAR_ID DOM_ID, CALENDAR_DATE date)
as
    declare variable IS_WORKDAY DOM_BOOLEAN;
begin
    for select case
            when exists (select 1 from HR_WORKCALENDAR_HOLIDAYS H
                where H.CALENDAR_ID = C.CALENDAR_ID and H.HOLIDAY_DATE = :CALENDAR_DATE) then 0
            when extract(weekday from :CALENDAR_DATE) not in (C.WEEKEND_1, C.WEEKEND_2) then 1
            when exists (select 1 from HR_WORKCALENDAR_EXCEPTIONS E
                where E.CALENDAR_ID = C.CALENDAR_ID and E.EXCEPTION_DATE = :CALENDAR_DATE) then 1
            else 0 end
        from HR_WORKCALENDAR C
        where C.CALENDAR_ID = :CALENDAR_ID
        into :IS_WORKDAY
    do
        update or insert into HR_WORKCALENDAR_DAYS (CALENDAR_ID, CALENDAR_DATE, IS_WORKDAY)
        values (:CALENDAR_ID, :CALENDAR_DATE, :IS_WORKDAY);
end

@rights HR
create procedure HR_UPDATE_CALENDAR_DAYS (CALENDAR_ID DOM_ID, CALENDAR_YEAR smallint)
as
    declare variable CALENDAR_DATE date;
begin
    CALENDAR_DATE = dateadd(year, CALENDAR_YEAR - 2000, date '2000-01-01');
    while (extract(year from CALENDAR_DATE) = CALENDAR_YEAR) do
    begin
        execute procedure HR_UPDATE_CALENDAR_DAY(CALENDAR_ID, CALENDAR_DATE);
        CALENDAR_DATE = CALENDAR_DATE + 1;
    end
end

@rights none
create procedure HR_UPDATE_CALENDAR_YEARS (CALENDAR_ID DOM_ID, FIRST_YEAR smallint, LAST_YEAR smallint)
as
begin
    while (FIRST_YEAR <= LAST_YEAR) do
    begin
        execute procedure HR_UPDATE_CALENDAR_DAYS(CALENDAR_ID, FIRST_YEAR);
        FIRST_YEAR = FIRST_YEAR + 1;
    end
end

-- Extends the day table to that year, leaving no gap.
@rights HR
create procedure HR_CHECK_CALENDAR_DAYS (CALENDAR_ID DOM_ID, CALENDAR_YEAR smallint)
as
    declare variable MIN_YEAR smallint;
    declare variable MAX_YEAR smallint;
begin
    select coalesce(MIN_YEAR, :CALENDAR_YEAR), coalesce(MAX_YEAR, :CALENDAR_YEAR - 1)
    from HR_WORKCALENDAR where CALENDAR_ID = :CALENDAR_ID into :MIN_YEAR, :MAX_YEAR;
    if (CALENDAR_YEAR between MIN_YEAR and MAX_YEAR) then
        exit;
    execute procedure HR_UPDATE_CALENDAR_YEARS(CALENDAR_ID, CALENDAR_YEAR, MIN_YEAR - 1);
    execute procedure HR_UPDATE_CALENDAR_YEARS(CALENDAR_ID, MAX_YEAR + 1, CALENDAR_YEAR);
    update HR_WORKCALENDAR
    set MIN_YEAR = minvalue(:MIN_YEAR, :CALENDAR_YEAR), MAX_YEAR = maxvalue(:MAX_YEAR, :CALENDAR_YEAR)
    where CALENDAR_ID = :CALENDAR_ID;
end

create trigger HR_WORKCALENDAR_REFILL for HR_WORKCALENDAR after update position 1
as
begin
    if (new.WEEKEND_1 <> old.WEEKEND_1 or new.WEEKEND_2 <> old.WEEKEND_2) then
        execute procedure HR_UPDATE_CALENDAR_YEARS(new.CALENDAR_ID, new.MIN_YEAR, new.MAX_YEAR);
end

-- The days from Monday to Friday before a date, counted from the first Monday of the calendar.
@rights all
create function WEEKDAYS_BEFORE (CALENDAR_DATE date) returns integer
as
    declare variable DAYS integer;
begin
    DAYS = CALENDAR_DATE - date '0001-01-01';
    return DAYS / 7 * 5 + minvalue(mod(DAYS, 7), 5);
end

-- Both ends count. The weekend is Saturday and Sunday whatever the calendar says; a reversed range gives 0 or less.
@rights all
create procedure WORKCALENDAR_WORKDAYS_BETWEEN (CALENDAR_ID DOM_ID, FROM_DATE date, TO_DATE date)
returns (WORKDAYS integer)
as
begin
    WORKDAYS = WEEKDAYS_BEFORE(TO_DATE + 1) - WEEKDAYS_BEFORE(FROM_DATE)
        - (select count(*) from HR_WORKCALENDAR_HOLIDAYS
            where CALENDAR_ID = :CALENDAR_ID and HOLIDAY_DATE between :FROM_DATE and :TO_DATE
                and extract(weekday from HOLIDAY_DATE) between 1 and 5)
        + (select count(*) from HR_WORKCALENDAR_EXCEPTIONS
            where CALENDAR_ID = :CALENDAR_ID and EXCEPTION_DATE between :FROM_DATE and :TO_DATE
                and extract(weekday from EXCEPTION_DATE) in (0, 6));
    suspend;
end
