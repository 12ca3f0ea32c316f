-- The risk-hours tables ("Prioritisation"), in versions: ranges of an entity's total risk score, each with a planning
-- risk level, the recommended effort in hours and the audit periodicity. An assessment names the version it uses.

create exception ERRRISKHOURSRANGEOVERLAP 'RiskHoursRangeOverlaps';
create exception ERRRISKHOURSPERDAY 'RiskHoursPerDayMissing';

@rights Planning @key @drawn_key @view
create table AUDIT_RISK_WORK_VERSIONS (
    VERSION_ID               DOM_ID,
    VERSION_CODE             DOM_CODE not null,
    VERSION_NAME             DOM_SHORTSTRING,
    VERSION_DATE             date,
    VERSION_USE_DAYS         DOM_BOOLEAN,
    VERSION_HOUR_PER_DAY     smallint default 8,
    VERSION_DESCRIPTION      blob sub_type text,
    VERSION_DESCRIPTION_TYPE smallint default 1
);

-- Days are hours divided by the hours of a day, so a version in days needs a positive number of them.
create trigger AUDIT_RISK_WORK_VERSIONS_DAYS for AUDIT_RISK_WORK_VERSIONS before insert or update position 0
as
begin
    if (new.VERSION_USE_DAYS = 1 and coalesce(new.VERSION_HOUR_PER_DAY, 0) <= 0) then
        exception ERRRISKHOURSPERDAY;
end

@rights Planning @key @drawn_key @view
create table AUDIT_RISK_WORK_TABLE (
    ESTIMATION_ID     DOM_ID,
    VERSION_ID        DOM_ID not null references AUDIT_RISK_WORK_VERSIONS on delete cascade,
    SCORE_LOW         numeric(18, 2),
    SCORE_HIGH        numeric(18, 2),
    RISK_LEVEL        smallint not null check (RISK_LEVEL between 1 and 5),
    RECOMMENDED_HOURS integer not null check (RECOMMENDED_HOURS >= 0),
    AUDIT_PERIODICITY integer check (AUDIT_PERIODICITY >= 0),
    check (SCORE_LOW is null or SCORE_HIGH is null or SCORE_LOW <= SCORE_HIGH)
);

-- A score falls into one range at most: two ranges of a version may meet at a bound but not share more. An empty
-- bound is open on its side.
create trigger AUDIT_RISK_WORK_TABLE_OVERLAP for AUDIT_RISK_WORK_TABLE after insert or update position 0
as
begin
    if (exists (select 1 from AUDIT_RISK_WORK_TABLE T
                where T.VERSION_ID = new.VERSION_ID and T.ESTIMATION_ID <> new.ESTIMATION_ID
                  and (T.SCORE_HIGH is null or new.SCORE_LOW is null or T.SCORE_HIGH > new.SCORE_LOW)
                  and (T.SCORE_LOW is null or new.SCORE_HIGH is null or T.SCORE_LOW < new.SCORE_HIGH))) then
        exception ERRRISKHOURSRANGEOVERLAP;
end

alter table RA_ASSESSMENTS add foreign key (RISKWORK_VERSION_ID) references AUDIT_RISK_WORK_VERSIONS;

create exception ERRRISKHOURSVERSIONINUSE 'RiskHoursVersionIsUsed';

-- A version that an assessment looks its scores up in stays.
create trigger AUDIT_RISK_WORK_VERSIONS_IN_USE for AUDIT_RISK_WORK_VERSIONS before delete position 10
as
begin
    if (exists (select 1 from RA_ASSESSMENTS where RISKWORK_VERSION_ID = old.VERSION_ID)) then
        exception ERRRISKHOURSVERSIONINUSE;
end

-- A new version with the source's code, date, days, description and ranges under the name given (by default "Copy
-- of" and the source's name). The assessments made on the source stay with it.
@rights Planning
create procedure AUDIT_RISK_WORK_VER_COPY (VERSION_ID DOM_ID, NEW_NAME DOM_SHORTSTRING)
returns (NEW_ID DOM_ID)
as
begin
    insert into AUDIT_RISK_WORK_VERSIONS (VERSION_CODE, VERSION_NAME, VERSION_DATE, VERSION_USE_DAYS,
        VERSION_HOUR_PER_DAY, VERSION_DESCRIPTION, VERSION_DESCRIPTION_TYPE)
    select VERSION_CODE, coalesce(:NEW_NAME, left('Copy of ' || coalesce(VERSION_NAME, ''), 60)), VERSION_DATE,
        VERSION_USE_DAYS, VERSION_HOUR_PER_DAY, VERSION_DESCRIPTION, VERSION_DESCRIPTION_TYPE
    from AUDIT_RISK_WORK_VERSIONS where VERSION_ID = :VERSION_ID
    returning VERSION_ID into :NEW_ID;
    if (NEW_ID is null) then
        exception ERRNODATA;
    insert into AUDIT_RISK_WORK_TABLE (VERSION_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS,
        AUDIT_PERIODICITY)
    select :NEW_ID, SCORE_LOW, SCORE_HIGH, RISK_LEVEL, RECOMMENDED_HOURS, AUDIT_PERIODICITY
    from AUDIT_RISK_WORK_TABLE where VERSION_ID = :VERSION_ID
    order by SCORE_LOW nulls first, SCORE_HIGH nulls last;
    suspend;
end
