-- Strategic plans: the audit and follow-up hours of each audited entity, and the hours of the activities planned
-- beside the audits, year by year over several years, on one risk assessment of the universe.

create exception ERRPLANPERIODSTART 'PlanPeriodStartInvalid';
create exception ERRPLANWORKHOURSPERDAY 'PlanWorkhoursPerDayInvalid';

-- A plan's period start is a day and a month written as DD.MM (15.03 is the 15th of March). A day beyond the month's
-- end is taken as its last day when dates are made of it; a day or a month that no month has is refused. A plan kept
-- in days needs the hours of a day to turn them into hours.
@macro plan_settings_guard(NAME, TABLE, PERIOD_START, USE_DAYS, WORKHOURS)
create trigger ${NAME} for ${TABLE} active before insert or update position 10
as
    declare variable START_DAY integer;
    declare variable START_MONTH integer;
begin
    if (new.${PERIOD_START} is not null) then
    begin
        START_DAY = trunc(round(new.${PERIOD_START}, 4));
        START_MONTH = round((round(new.${PERIOD_START}, 4) - START_DAY) * 100);
        if (START_DAY not between 1 and 31 or START_MONTH not between 1 and 12) then
            exception ERRPLANPERIODSTART;
    end
    if (new.${WORKHOURS} not between 0 and 24 or (new.${USE_DAYS} = 1 and new.${WORKHOURS} < 1)) then
        exception ERRPLANWORKHOURSPERDAY;
end
@end

@rights Planning, all read @key @drawn_key
create table RA_STRATEGIC_PLAN (
    SPLAN_ID                DOM_ID,
    SPLAN_CODE              DOM_CODE,
    SPLAN_NAME              DOM_SHORTSTRING not null,
    SPLAN_YEAR              integer not null check (SPLAN_YEAR between 1900 and 9998),
    SPLAN_PERIOD_YEARS      integer not null check (SPLAN_PERIOD_YEARS between 1 and 20),
    ASSESSMENT_ID           DOM_ID references RA_ASSESSMENTS,
    SPLAN_PERIOD_START      double precision default 1.01 check (SPLAN_PERIOD_START between 1.01 and 31.12),
    SPLAN_APPROVED          DOM_BOOLEAN,
    SPLAN_USE_DAYS          DOM_BOOLEAN,
    SPLAN_WORKHOURS_PER_DAY integer default 8
);

@plan_settings_guard(RA_STRATEGIC_PLAN_SETTINGS, RA_STRATEGIC_PLAN, SPLAN_PERIOD_START, SPLAN_USE_DAYS,
    SPLAN_WORKHOURS_PER_DAY)

create exception ERRSTRATEGICPLANINUSE 'StrategicPlanHasAnnualPlans';

-- A strategic plan with annual plans stays: they take their planned hours and working year from it.
create trigger RA_STRATEGIC_PLAN_IN_USE for RA_STRATEGIC_PLAN before delete position 10
as
begin
    if (exists (select 1 from RA_PLANS where STRATEGIC_PLAN_ID = old.SPLAN_ID)) then
        exception ERRSTRATEGICPLANINUSE;
end

-- An entity's hours in one plan year; year offset 0 is the plan's first year, -1 the period before the plan.
@rights Planning
create table AUDITED_ENTITY_STRATEGIC_PLAN (
    SPLAN_ID           DOM_ID not null references RA_STRATEGIC_PLAN on delete cascade,
    ENTITY_ID          DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    YEAR_OFFSET        integer not null check (YEAR_OFFSET >= -1),
    HOURS_FOR_AUDIT    integer default 0 check (HOURS_FOR_AUDIT >= 0),
    HOURS_FOR_FOLLOWUP integer default 0 check (HOURS_FOR_FOLLOWUP >= 0),
    primary key (SPLAN_ID, ENTITY_ID, YEAR_OFFSET)
);

-- The hours of an activity that is not an audit in one plan year.
@rights Planning
create table RA_STRATEGIC_PLAN_ACTIVITIES (
    SPLAN_ID      DOM_ID not null references RA_STRATEGIC_PLAN on delete cascade,
    ACTIVITY_ID   DOM_ID not null references TIMESHEET_ACTIVITIES on delete cascade,
    YEAR_OFFSET   integer not null check (YEAR_OFFSET >= 0),
    PLANNED_HOURS integer default 0 check (PLANNED_HOURS >= 0),
    primary key (SPLAN_ID, ACTIVITY_ID, YEAR_OFFSET)
);

-- The strategic plans with the assessment each is drawn up on.
@rights Planning @writes RA_STRATEGIC_PLAN
create view VIEW_RA_STRATEGIC_PLANS as
select S.SPLAN_ID, S.SPLAN_CODE, S.SPLAN_NAME, S.SPLAN_YEAR, S.SPLAN_PERIOD_YEARS, S.ASSESSMENT_ID,
    S.SPLAN_PERIOD_START, S.SPLAN_APPROVED, S.SPLAN_USE_DAYS, S.SPLAN_WORKHOURS_PER_DAY, A.UNIVERSE_ID,
    A.RISK_VERSION_ID, A.RISKWORK_VERSION_ID, A.AUDITEE_STRUCTURE_ID
from RA_STRATEGIC_PLAN S
left join RA_ASSESSMENTS A on A.ASSESSMENT_ID = S.ASSESSMENT_ID;

-- What the staff's hours of a period are made of while they are counted: from a date on, the hours of the positions
-- of one calendar change by HOURS.
@rights none @stamps none @log none @index (CALENDAR_ID, CHANGE_DATE)
create global temporary table GTT_PLAN_HOURS_CHANGES (
    CALENDAR_ID DOM_ID not null,
    CHANGE_DATE date not null,
    HOURS       numeric(18, 4) not null
) on commit delete rows;

-- The days of leave already taken off a position, so that leave that overlaps counts once.
@rights none @stamps none @log none
create global temporary table GTT_PLAN_LEAVE_DAYS (
    EMPPOSITION_ID DOM_ID not null,
    LEAVE_DATE     date not null,
    primary key (EMPPOSITION_ID, LEAVE_DATE)
) on commit delete rows;

-- The hours of each calendar's positions on the day being counted.
@rights none @stamps none @log none
create global temporary table GTT_PLAN_CALENDAR_HOURS (
    CALENDAR_ID DOM_ID not null primary key,
    HOURS       numeric(18, 4) not null
) on commit delete rows;

-- The hours that the staff has for audits on each day of a period, and those of one full-time auditor. A position
-- gives its daily hours on each workday of its calendar while it is held, less the shares that it sets aside for
-- other work and less the days of its holder's leave that counts (approved, or of a type that needs no approval).
-- The weekend is Saturday and Sunday whatever the calendar says, as for the workdays of an employee. One call gives
-- a whole plan year, so that the footers of a plan cost one statement rather than one for each week and employee;
-- within it the positions are read once, and each day costs a few lookups by calendar whatever the staff.
@rights Planning read
create procedure RA_PLAN_RESOURCES (FROM_DATE date, TO_DATE date)
returns (RESOURCE_DATE date, AVAILABLE_HOURS numeric(18, 4), WORK_HOURS integer)
as
    declare variable POSITION_ID DOM_ID;
    declare variable EMPLOYEE_ID DOM_ID;
    declare variable CALENDAR_ID DOM_ID;
    declare variable FIRST_DAY date;
    declare variable LAST_DAY date;
    declare variable LEAVE_DAY date;
    declare variable LEAVE_END date;
    declare variable HOURS numeric(18, 4);
    declare variable WORKS smallint;
begin
    if (FROM_DATE is null or TO_DATE is null or TO_DATE - FROM_DATE > 400) then
        exception ERRINCORRECTOPERATION;
    delete from GTT_PLAN_HOURS_CHANGES;
    delete from GTT_PLAN_LEAVE_DAYS;
    delete from GTT_PLAN_CALENDAR_HOURS;
    for select EP.EMPPOSITION_ID, EP.EMPLOYEE_ID, EP.CALENDAR_ID,
            maxvalue(coalesce(EP.APPOINTED, :FROM_DATE), :FROM_DATE),
            minvalue(coalesce(EP.RELEASED, :TO_DATE), :TO_DATE),
            EP.WORK_HOURS * (100 - coalesce(P.SWD_UNPLANNED, 0) - coalesce(P.SWD_EDUCATION, 0)
                - coalesce(P.SWD_SICKANDLEAVE, 0) - coalesce(P.SWD_MISC, 0)) / 100.0000
        from EMPLOYEE_POSITIONS EP
        left join HR_POSITIONS P on P.POSITION_ID = EP.POSITION_ID
        where (EP.APPOINTED is null or EP.APPOINTED <= :TO_DATE) and (EP.RELEASED is null or EP.RELEASED >= :FROM_DATE)
        into :POSITION_ID, :EMPLOYEE_ID, :CALENDAR_ID, :FIRST_DAY, :LAST_DAY, :HOURS
    do
    begin
        insert into GTT_PLAN_HOURS_CHANGES (CALENDAR_ID, CHANGE_DATE, HOURS) values (:CALENDAR_ID, :FIRST_DAY, :HOURS);
        insert into GTT_PLAN_HOURS_CHANGES (CALENDAR_ID, CHANGE_DATE, HOURS)
        values (:CALENDAR_ID, :LAST_DAY + 1, -:HOURS);
        for select maxvalue(L.LEAVE_BEGIN, :FIRST_DAY), minvalue(L.LEAVE_END, :LAST_DAY)
            from EMPLOYEE_LEAVE L
            join HR_PLANNED_LEAVE T on T.LEAVE_ID = L.LEAVE_ID
            where L.EMPLOYEE_ID = :EMPLOYEE_ID and L.LEAVE_BEGIN <= :LAST_DAY and L.LEAVE_END >= :FIRST_DAY
                and (L.APPROVEMENT_STATUS = 3 or T.REQUIRES_APPROVAL = 0)
            into :LEAVE_DAY, :LEAVE_END
        do
            while (LEAVE_DAY <= LEAVE_END) do
            begin
                if (not exists (select 1 from GTT_PLAN_LEAVE_DAYS
                    where EMPPOSITION_ID = :POSITION_ID and LEAVE_DATE = :LEAVE_DAY)) then
                begin
                    insert into GTT_PLAN_LEAVE_DAYS (EMPPOSITION_ID, LEAVE_DATE) values (:POSITION_ID, :LEAVE_DAY);
                    insert into GTT_PLAN_HOURS_CHANGES (CALENDAR_ID, CHANGE_DATE, HOURS)
                    values (:CALENDAR_ID, :LEAVE_DAY, -:HOURS);
                    insert into GTT_PLAN_HOURS_CHANGES (CALENDAR_ID, CHANGE_DATE, HOURS)
                    values (:CALENDAR_ID, :LEAVE_DAY + 1, :HOURS);
                end
                LEAVE_DAY = LEAVE_DAY + 1;
            end
    end
    insert into GTT_PLAN_CALENDAR_HOURS (CALENDAR_ID, HOURS)
    select distinct CALENDAR_ID, 0 from GTT_PLAN_HOURS_CHANGES;

    RESOURCE_DATE = FROM_DATE;
    while (RESOURCE_DATE <= TO_DATE) do
    begin
        update GTT_PLAN_CALENDAR_HOURS R set HOURS = HOURS + coalesce((select sum(C.HOURS) from GTT_PLAN_HOURS_CHANGES C
            where C.CALENDAR_ID = R.CALENDAR_ID and C.CHANGE_DATE = :RESOURCE_DATE), 0);
        WORKS = iif(extract(weekday from RESOURCE_DATE) between 1 and 5, 1, 0);
        select coalesce(sum(R.HOURS), 0) from GTT_PLAN_CALENDAR_HOURS R
        where (:WORKS = 1 and not exists (select 1 from HR_WORKCALENDAR_HOLIDAYS H
                where H.CALENDAR_ID = R.CALENDAR_ID and H.HOLIDAY_DATE = :RESOURCE_DATE))
            or (:WORKS = 0 and exists (select 1 from HR_WORKCALENDAR_EXCEPTIONS X
                where X.CALENDAR_ID = R.CALENDAR_ID and X.EXCEPTION_DATE = :RESOURCE_DATE))
        into :AVAILABLE_HOURS;
        WORK_HOURS = 8 * (select maxvalue(WORKDAYS, 0) from WORKCALENDAR_WORKDAYS_BETWEEN(0, :RESOURCE_DATE,
            :RESOURCE_DATE));
        suspend;
        RESOURCE_DATE = RESOURCE_DATE + 1;
    end
end

-- The activities that plans give hours beside the audits.
@rights Planning read
create view VIEW_RA_PLAN_ACTIVITIES as
select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME from TIMESHEET_ACTIVITIES where ACTIVITY_USE_IN_PLAN = 1;
