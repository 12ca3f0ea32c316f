-- What engagements take from the plans: the strategic plans drawn up on a risk assessment, and the year plans with
-- each entity's hours.

@rights Planning, all read @key
create table RA_STRATEGIC_PLAN (
    SPLAN_ID                DOM_ID,
    SPLAN_CODE              DOM_CODE,
    SPLAN_NAME              DOM_SHORTSTRING not null,
    SPLAN_YEAR              integer not null,
    SPLAN_PERIOD_YEARS      integer not null,
    ASSESSMENT_ID           DOM_ID references RA_ASSESSMENTS,
    SPLAN_PERIOD_START      double precision default 1.01 check (SPLAN_PERIOD_START between 1.01 and 31.12),
    SPLAN_APPROVED          DOM_BOOLEAN,
    SPLAN_USE_DAYS          DOM_BOOLEAN,
    SPLAN_WORKHOURS_PER_DAY integer default 8
);

@rights Planning, all read @key @index (PLAN_YEAR)
create table RA_PLANS (
    PLAN_ID                DOM_ID,
    STRATEGIC_PLAN_ID      DOM_ID references RA_STRATEGIC_PLAN,
    PLAN_CODE              DOM_CODE,
    PLAN_NAME              DOM_SHORTSTRING,
    PLAN_YEAR              integer not null,
    PLAN_VERSION           integer,
    PLAN_PERIOD_START      double precision default 1.01 check (PLAN_PERIOD_START between 1.01 and 31.12),
    PLAN_APPROVED          DOM_BOOLEAN,
    PLAN_USE_DAYS          DOM_BOOLEAN,
    PLAN_WORKHOURS_PER_DAY integer default 8
);

-- An entity's yearly totals of audit and follow-up hours in a year plan.
@rights Planning, all read
create table AUDITED_ENTITY_PLAN (
    PLAN_ID            DOM_ID not null references RA_PLANS on delete cascade,
    ENTITY_ID          DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    HOURS_FOR_AUDIT    integer,
    HOURS_FOR_FOLLOWUP integer,
    primary key (PLAN_ID, ENTITY_ID)
);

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

-- The entities an engagement may audit: without a year plan every entity that is not a group; with one, those of the
-- universe that its strategic plan's assessment covers, with that assessment's auditee structure.
@rights all read
create procedure GET_AUDIT_PLAN_AUDITEE_ENTITIES (AUDIT_ANNUAL_PLAN_ID DOM_ID)
returns (ENTITY_ID DOM_ID, ENTITY_CODE DOM_CODE, ENTITY_NAME varchar(150), ENTITY_FULLNAME varchar(171),
         UNIVERSE_ID DOM_ID, UNIVERSE_NAME varchar(81), AUDITEE_STRUCTURE_ID DOM_ID)
as
begin
    for select E.ENTITY_ID, E.ENTITY_CODE, E.ENTITY_NAME, trim(coalesce(E.ENTITY_CODE || ' ', '') || coalesce(E.ENTITY_NAME, '')),
            U.UNIVERSE_ID, trim(U.UNIVERSE_CODE || coalesce(' ' || U.UNIVERSE_NAME, '')), A.AUDITEE_STRUCTURE_ID
        from VIEW_PLANNING_ENTITIES E
        join NOM_AUDIT_UNIVERSE U on U.UNIVERSE_ID = E.UNIVERSE_ID
        left join RA_PLANS P on P.PLAN_ID = :AUDIT_ANNUAL_PLAN_ID
        left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID
        left join RA_ASSESSMENTS A on A.ASSESSMENT_ID = S.ASSESSMENT_ID
        where :AUDIT_ANNUAL_PLAN_ID is null or A.UNIVERSE_ID = E.UNIVERSE_ID
        order by E.ENTITY_CODE, E.ENTITY_NAME
        into :ENTITY_ID, :ENTITY_CODE, :ENTITY_NAME, :ENTITY_FULLNAME, :UNIVERSE_ID, :UNIVERSE_NAME,
            :AUDITEE_STRUCTURE_ID
    do
        suspend;
end
