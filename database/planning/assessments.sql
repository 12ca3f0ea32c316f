-- The risk assessments of an audit universe: for one audit period, each entity that is not a group is given a value of
-- 0 to 5 for every factor of a version of the risk catalogue; the weighted total finds, in a risk-hours version, the
-- calculated level, effort and periodicity, and the department stores the values it accepts.

@rights Planning, all read @key @drawn_key
create table RA_ASSESSMENTS (
    ASSESSMENT_ID        DOM_ID,
    ASSESSMENT_CODE      DOM_CODE,
    ASSESSMENT_NAME      DOM_SHORTSTRING not null,
    AUDIT_PERIOD         integer not null,
    UNIVERSE_ID          DOM_ID not null references NOM_AUDIT_UNIVERSE,
    RISK_VERSION_ID      DOM_ID,
    RISKWORK_VERSION_ID  DOM_ID,
    AUDITEE_STRUCTURE_ID DOM_ID references NOM_AUDITEE_STRUCTURES on delete set null
);

-- The structure whose auditees the entities cover is one of the organisation's own, never a client's.
create trigger RA_ASSESSMENTS_OWN_STRUCTURE for RA_ASSESSMENTS before insert or update position 0
as
begin
    if (new.AUDITEE_STRUCTURE_ID is not null and exists (
            select 1 from NOM_AUDITEE_STRUCTURES
            where STRUCTURE_ID = new.AUDITEE_STRUCTURE_ID and CONTRACTOR_ID is not null)) then
        exception ERRINCORRECTOPERATION;
end

create exception ERRASSESSMENTINUSE 'AssessmentIsUsedInPlan';

-- An assessment that a strategic plan is drawn up on, or on which a year plan planned an entity, stays: the plans
-- take their entities, levels and auditees from it.
create trigger RA_ASSESSMENTS_IN_USE for RA_ASSESSMENTS before delete position 10
as
begin
    if (exists (select 1 from RA_STRATEGIC_PLAN where ASSESSMENT_ID = old.ASSESSMENT_ID)
        or exists (select 1 from AUDITED_ENTITY_PLAN_ITEMS where ASSESSMENT_ID = old.ASSESSMENT_ID)) then
        exception ERRASSESSMENTINUSE;
end

-- The value of one factor for one entity. Written only through PLANNING_MATRIX_SET_FACTORS, which keeps each value to
-- the assessment's universe and risk version.
@rights Planning read @stamps none @log none
create table AUDITED_ENTITY_RF_ASSESSMENTS (
    ASSESSMENT_ID    DOM_ID not null references RA_ASSESSMENTS on delete cascade,
    ENTITY_ID        DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    FACTOR_ID        DOM_ID not null references RA_RISK_FACTORS on delete cascade,
    ASSESSMENT_VALUE smallint not null check (ASSESSMENT_VALUE between 0 and 5),
    primary key (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID)
);

-- An entity's total result and the values accepted for it. Written only through PLANNING_MATRIX_UPDATE_ENTITY, which
-- computes the total from the stored factor values.
@rights Planning read
create table AUDITED_ENTITY_RISK_ASSESSMENTS (
    ASSESSMENT_ID        DOM_ID not null references RA_ASSESSMENTS on delete cascade,
    ENTITY_ID            DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    ASSESSMENT_SCORE     numeric(18, 4) default 0,
    ACCEPTED_HOURS       integer default 0 check (ACCEPTED_HOURS >= 0),
    ACCEPTED_PERIODICITY integer default 0 check (ACCEPTED_PERIODICITY >= 0),
    ACCEPTED_RISKLEVEL   smallint default 0 check (ACCEPTED_RISKLEVEL between 0 and 5),
    primary key (ASSESSMENT_ID, ENTITY_ID)
);

-- The entity is assessed in this assessment: it is of its universe and not a group. Gives the risk version.
@rights none
create procedure PLANNING_ASSESSED_ENTITY (ASSESSMENT_ID DOM_ID, ENTITY_ID DOM_ID)
returns (RISK_VERSION_ID DOM_ID)
as
begin
    select A.RISK_VERSION_ID from RA_ASSESSMENTS A
    join NOM_AUDITED_ENTITIES E on E.UNIVERSE_ID = A.UNIVERSE_ID
    where A.ASSESSMENT_ID = :ASSESSMENT_ID and E.ENTITY_ID = :ENTITY_ID and E.IS_GROUP = 0
    into :RISK_VERSION_ID;
    if (row_count = 0) then
        exception ERRINCORRECTOPERATION;
    suspend;
end

@macro set_factor_value(N)
    if (FACTOR_${N} is not null) then
    begin
        if (not exists (select 1 from RA_RISK_FACTORS F join RA_RISKS R on R.RISK_ID = F.RISK_ID
                        where F.FACTOR_ID = :FACTOR_${N} and R.VERSION_ID = :RISK_VERSION_ID)) then
            exception ERRINCORRECTOPERATION;
        update or insert into AUDITED_ENTITY_RF_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID, ASSESSMENT_VALUE)
        values (:ASSESSMENT_ID, :ENTITY_ID, :FACTOR_${N}, coalesce(:VALUE_${N}, 3))
        matching (ASSESSMENT_ID, ENTITY_ID, FACTOR_ID);
    end
@end

@macro factor_value_arguments(N)
FACTOR_${N} DOM_ID = null, VALUE_${N} smallint = null
@end

-- Stores up to twenty factor values of one entity, each of a factor of the assessment's risk version. A factor given
-- without a value has the default 3, the value that the scores count for it.
@rights Planning
create procedure PLANNING_MATRIX_SET_FACTORS (ASSESSMENT_ID DOM_ID, ENTITY_ID DOM_ID,
    @factor_value_arguments(1), @factor_value_arguments(2), @factor_value_arguments(3), @factor_value_arguments(4),
    @factor_value_arguments(5), @factor_value_arguments(6), @factor_value_arguments(7), @factor_value_arguments(8),
    @factor_value_arguments(9), @factor_value_arguments(10), @factor_value_arguments(11),
    @factor_value_arguments(12), @factor_value_arguments(13), @factor_value_arguments(14),
    @factor_value_arguments(15), @factor_value_arguments(16), @factor_value_arguments(17),
    @factor_value_arguments(18), @factor_value_arguments(19), @factor_value_arguments(20))
as
declare RISK_VERSION_ID DOM_ID;
begin
    select RISK_VERSION_ID from PLANNING_ASSESSED_ENTITY(:ASSESSMENT_ID, :ENTITY_ID) into :RISK_VERSION_ID;
    @set_factor_value(1) @set_factor_value(2) @set_factor_value(3) @set_factor_value(4) @set_factor_value(5)
    @set_factor_value(6) @set_factor_value(7) @set_factor_value(8) @set_factor_value(9) @set_factor_value(10)
    @set_factor_value(11) @set_factor_value(12) @set_factor_value(13) @set_factor_value(14) @set_factor_value(15)
    @set_factor_value(16) @set_factor_value(17) @set_factor_value(18) @set_factor_value(19) @set_factor_value(20)
end

-- The total result of an entity from its stored factor values, a factor without one counting as 3: per risk the sum
-- of value times factor weight, times the risk's weight and rounded to four places; then the sum over the risks.
-- Values of factors of another version take no part.
@rights none
create procedure PLANNING_ENTITY_SCORE (ASSESSMENT_ID DOM_ID, ENTITY_ID DOM_ID, RISK_VERSION_ID DOM_ID)
returns (SCORE numeric(18, 4))
as
begin
    select coalesce(sum(RESULT), 0) from (
        select round(sum(coalesce(V.ASSESSMENT_VALUE, 3) * F.FACTOR_WEIGHT) * coalesce(R.RISK_DEFAULT_WEIGHT, 0), 4)
            as RESULT
        from RA_RISKS R
        join RA_RISK_FACTORS F on F.RISK_ID = R.RISK_ID
        left join AUDITED_ENTITY_RF_ASSESSMENTS V
            on V.ASSESSMENT_ID = :ASSESSMENT_ID and V.ENTITY_ID = :ENTITY_ID and V.FACTOR_ID = F.FACTOR_ID
        where R.VERSION_ID = :RISK_VERSION_ID
        group by R.RISK_ID, R.RISK_DEFAULT_WEIGHT)
    into :SCORE;
    suspend;
end

-- Stores the values accepted for an entity with its total result, which the server computes from the stored factor
-- values; empty accepted values are 0. CHANGED_COLUMNS, where given, names the accepted values that the caller changed
-- (",ACCEPTED_HOURS,ACCEPTED_RISKLEVEL,"): the others stay as stored, so that a colleague's saved meanwhile is kept.
@rights Planning
create procedure PLANNING_MATRIX_UPDATE_ENTITY (ASSESSMENT_ID DOM_ID, ENTITY_ID DOM_ID, ACCEPTED_HOURS integer,
    ACCEPTED_PERIODICITY integer, ACCEPTED_RISKLEVEL smallint, CHANGED_COLUMNS varchar(100) = null)
returns (ASSESSMENT_SCORE numeric(18, 4))
as
declare RISK_VERSION_ID DOM_ID;
begin
    select RISK_VERSION_ID from PLANNING_ASSESSED_ENTITY(:ASSESSMENT_ID, :ENTITY_ID) into :RISK_VERSION_ID;
    select SCORE from PLANNING_ENTITY_SCORE(:ASSESSMENT_ID, :ENTITY_ID, :RISK_VERSION_ID) into :ASSESSMENT_SCORE;
    ACCEPTED_HOURS = coalesce(ACCEPTED_HOURS, 0);
    ACCEPTED_PERIODICITY = coalesce(ACCEPTED_PERIODICITY, 0);
    ACCEPTED_RISKLEVEL = coalesce(ACCEPTED_RISKLEVEL, 0);
    if (CHANGED_COLUMNS is not null) then
    begin
        update AUDITED_ENTITY_RISK_ASSESSMENTS R set R.ASSESSMENT_SCORE = :ASSESSMENT_SCORE,
            R.ACCEPTED_HOURS = @changed_or_stored(ACCEPTED_HOURS, R.ACCEPTED_HOURS),
            R.ACCEPTED_PERIODICITY = @changed_or_stored(ACCEPTED_PERIODICITY, R.ACCEPTED_PERIODICITY),
            R.ACCEPTED_RISKLEVEL = @changed_or_stored(ACCEPTED_RISKLEVEL, R.ACCEPTED_RISKLEVEL)
        where R.ASSESSMENT_ID = :ASSESSMENT_ID and R.ENTITY_ID = :ENTITY_ID;
        if (row_count > 0) then
        begin
            suspend;
            exit;
        end
    end
    update or insert into AUDITED_ENTITY_RISK_ASSESSMENTS (ASSESSMENT_ID, ENTITY_ID, ASSESSMENT_SCORE, ACCEPTED_HOURS,
        ACCEPTED_PERIODICITY, ACCEPTED_RISKLEVEL)
    values (:ASSESSMENT_ID, :ENTITY_ID, :ASSESSMENT_SCORE, :ACCEPTED_HOURS, :ACCEPTED_PERIODICITY, :ACCEPTED_RISKLEVEL)
    matching (ASSESSMENT_ID, ENTITY_ID);
    suspend;
end

-- The risk factors as assessed for one engagement: the catalogue version, each factor's value and the total.
-- A factor that an engagement was assessed on stays in the catalogue.
@rights Planning
create table AUDIT_RISK_ASSESSMENTS (
    AUDIT_ID         DOM_ID not null references AUDIT_AUDITS on delete cascade,
    RISK_VERSION_ID  DOM_ID not null references RA_RISK_VERSIONS,
    ASSESSMENT_SCORE numeric(18, 4) default 0,
    primary key (AUDIT_ID)
);

@rights Planning
create table AUDIT_RISK_FACTOR_ASSESSMENTS (
    AUDIT_ID         DOM_ID not null references AUDIT_RISK_ASSESSMENTS on delete cascade,
    FACTOR_ID        DOM_ID not null references RA_RISK_FACTORS on delete no action,
    ASSESSMENT_VALUE smallint not null check (ASSESSMENT_VALUE between 0 and 5),
    primary key (AUDIT_ID, FACTOR_ID)
);
