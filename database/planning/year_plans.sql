-- Year plans: one working year in weeks, with the hours of each audited entity and planned activity week by week,
-- and each entity's totals, which the engagements created from the plan take as their planned hours.

@rights Planning, all read @key @drawn_key @index (PLAN_YEAR)
create table RA_PLANS (
    PLAN_ID                DOM_ID,
    STRATEGIC_PLAN_ID      DOM_ID references RA_STRATEGIC_PLAN,
    PLAN_CODE              DOM_CODE,
    PLAN_NAME              DOM_SHORTSTRING,
    PLAN_YEAR              integer not null check (PLAN_YEAR between 1900 and 9998),
    PLAN_VERSION           integer,
    PLAN_PERIOD_START      double precision default 1.01 check (PLAN_PERIOD_START between 1.01 and 31.12),
    PLAN_APPROVED          DOM_BOOLEAN,
    PLAN_USE_DAYS          DOM_BOOLEAN,
    PLAN_WORKHOURS_PER_DAY integer default 8
);

@plan_settings_guard(RA_PLANS_SETTINGS, RA_PLANS, PLAN_PERIOD_START, PLAN_USE_DAYS, PLAN_WORKHOURS_PER_DAY)

create exception ERRANNUALPLANINUSE 'AnnualPlanIsUsedInAudit';

-- A year plan that an engagement was created on stays: the engagement names it for its planned hours and auditees,
-- and would be left naming nothing.
create trigger RA_PLANS_IN_USE for RA_PLANS before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where AUDIT_ANNUAL_PLAN_ID = old.PLAN_ID)) then
        exception ERRANNUALPLANINUSE;
end

-- An entity's yearly totals of audit and follow-up hours in a year plan.
@rights Planning, all read
create table AUDITED_ENTITY_PLAN (
    PLAN_ID            DOM_ID not null references RA_PLANS on delete cascade,
    ENTITY_ID          DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    HOURS_FOR_AUDIT    integer default 0 check (HOURS_FOR_AUDIT >= 0),
    HOURS_FOR_FOLLOWUP integer default 0 check (HOURS_FOR_FOLLOWUP >= 0),
    primary key (PLAN_ID, ENTITY_ID)
);

-- The assessment on which an entity was planned in a year plan: for a plan without a strategic plan it says whose
-- auditees an engagement of the entity covers.
@rights Planning
create table AUDITED_ENTITY_PLAN_ITEMS (
    PLAN_ID       DOM_ID not null,
    ENTITY_ID     DOM_ID not null,
    ASSESSMENT_ID DOM_ID not null references RA_ASSESSMENTS on delete cascade,
    primary key (PLAN_ID, ENTITY_ID),
    foreign key (PLAN_ID, ENTITY_ID) references AUDITED_ENTITY_PLAN on delete cascade
);

-- An entity's hours in one week of a year plan, of one type: 0 audit, 1 follow-up, 2 audit of the previous period,
-- 3 follow-up of the previous period.
@rights Planning
create table AUDITED_ENTITY_WEEK_PLAN (
    PLAN_ID       DOM_ID not null references RA_PLANS on delete cascade,
    ENTITY_ID     DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    PLAN_WEEK     smallint not null check (PLAN_WEEK between 1 and 54),
    PLANNED_HOURS integer default 0 check (PLANNED_HOURS >= 0),
    HOURS_TYPE    smallint default 0 check (HOURS_TYPE between 0 and 3),
    primary key (PLAN_ID, ENTITY_ID, PLAN_WEEK)
);

-- An activity's hours in one week of a year plan; they are always of the type "other activities".
@rights Planning
create table RA_PLAN_WEEK_ACTIVITIES (
    PLAN_ID       DOM_ID not null references RA_PLANS on delete cascade,
    ACTIVITY_ID   DOM_ID not null references TIMESHEET_ACTIVITIES on delete cascade,
    PLAN_WEEK     smallint not null check (PLAN_WEEK between 1 and 54),
    PLANNED_HOURS integer default 0 check (PLANNED_HOURS >= 0),
    primary key (PLAN_ID, ACTIVITY_ID, PLAN_WEEK)
);

-- An activity that a strategic or a year plan gives hours stays: its delete took those hours out of the plans without a
-- word. Rows of no hours go with it.
create trigger TIMESHEET_ACTIVITIES_KEEP_PLANS for TIMESHEET_ACTIVITIES before delete position 10
as
begin
    if (exists (select 1 from RA_PLAN_WEEK_ACTIVITIES where ACTIVITY_ID = old.ACTIVITY_ID and PLANNED_HOURS > 0)
        or exists (select 1 from RA_STRATEGIC_PLAN_ACTIVITIES
            where ACTIVITY_ID = old.ACTIVITY_ID and PLANNED_HOURS > 0)) then
        exception ERRRECORDINUSE;
end

-- The year plans with their strategic plan, as an engagement chooses one.
@rights Planning, all read
create view VIEW_RA_PLANS as
select P.PLAN_ID, P.PLAN_CODE, P.PLAN_NAME, P.PLAN_YEAR, P.PLAN_VERSION, P.STRATEGIC_PLAN_ID,
    S.SPLAN_CODE, S.SPLAN_NAME, S.SPLAN_YEAR, S.SPLAN_PERIOD_YEARS, S.ASSESSMENT_ID,
    cast(trim(coalesce(P.PLAN_CODE || ' ', '') || coalesce(P.PLAN_NAME, '') || ' (' || P.PLAN_YEAR || ')'
        || coalesce(' - v' || P.PLAN_VERSION, '')) as varchar(120)) as PLAN_FULLNAME,
    cast(iif(S.SPLAN_ID is null, null, trim(coalesce(S.SPLAN_CODE || ' ', '') || S.SPLAN_NAME || ' ('
        || S.SPLAN_YEAR || ' - ' || (S.SPLAN_YEAR + S.SPLAN_PERIOD_YEARS - 1) || ')')) as varchar(120))
        as STRATEGIC_PLAN_FULLNAME
from RA_PLANS P
left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID;

-- The year plans as their list edits them: the period start of a plan's strategic plan stands for its own.
@rights Planning @writes RA_PLANS
create view VIEW_RA_YEAR_PLANS as
select P.PLAN_ID, P.STRATEGIC_PLAN_ID, P.PLAN_CODE, P.PLAN_NAME, P.PLAN_YEAR, P.PLAN_VERSION, P.PLAN_PERIOD_START,
    P.PLAN_APPROVED, P.PLAN_USE_DAYS, P.PLAN_WORKHOURS_PER_DAY, S.SPLAN_PERIOD_START, S.SPLAN_YEAR,
    S.SPLAN_PERIOD_YEARS
from RA_PLANS P
left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID;

-- The entities an engagement may audit: without a year plan every entity that is not a group; with one, those of the
-- universe that its strategic plan's assessment covers, with that assessment's auditee structure, or, for a plan
-- without a strategic plan, the entities planned in it with the structure of the assessment each was planned on.
@rights all read
create procedure GET_AUDIT_PLAN_AUDITEE_ENTITIES (AUDIT_ANNUAL_PLAN_ID DOM_ID)
returns (ENTITY_ID DOM_ID, ENTITY_CODE DOM_CODE, ENTITY_NAME varchar(150), ENTITY_FULLNAME varchar(171),
         UNIVERSE_ID DOM_ID, UNIVERSE_NAME varchar(81), AUDITEE_STRUCTURE_ID DOM_ID)
as
begin
    for select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, trim(coalesce(E.ENTITY_CODE || ' ', '') || coalesce(E.ENTITY_NAME, '')),
            U.UNIVERSE_ID, trim(U.UNIVERSE_CODE || coalesce(' ' || U.UNIVERSE_NAME, '')),
            coalesce(A.AUDITEE_STRUCTURE_ID, IA.AUDITEE_STRUCTURE_ID)
        from VIEW_PLANNING_ENTITIES E
        join NOM_AUDIT_UNIVERSE U on U.UNIVERSE_ID = E.UNIVERSE_ID
        left join RA_PLANS P on P.PLAN_ID = :AUDIT_ANNUAL_PLAN_ID
        left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID
        left join RA_ASSESSMENTS A on A.ASSESSMENT_ID = S.ASSESSMENT_ID
        left join AUDITED_ENTITY_PLAN_ITEMS I on I.PLAN_ID = P.PLAN_ID and I.ENTITY_ID = E.ENTITY_ID
            and P.STRATEGIC_PLAN_ID is null
        left join RA_ASSESSMENTS IA on IA.ASSESSMENT_ID = I.ASSESSMENT_ID
        where :AUDIT_ANNUAL_PLAN_ID is null or A.UNIVERSE_ID = E.UNIVERSE_ID or I.ENTITY_ID is not null
        order by E.ENTITY_CODE, E.ENTITY_NAME
        into :ENTITY_ID, :ENTITY_CODE, :ENTITY_NAME, :ENTITY_FULLNAME, :UNIVERSE_ID, :UNIVERSE_NAME,
            :AUDITEE_STRUCTURE_ID
    do
        suspend;
end
