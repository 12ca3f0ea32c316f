-- The firm's catalogue of risk factors, against which the planning assesses its audit universe: versions, each with
-- its risk areas and their weighted factors. A planning risk assessment names the version it was made on.

@rights Planning @key @drawn_key @view
create table RA_RISK_VERSIONS (
    VERSION_ID   DOM_ID,
    VERSION_CODE DOM_CODE,
    VERSION_NAME DOM_SHORTSTRING,
    VERSION_DATE date
);

@rights Planning @key @drawn_key @view
create table RA_RISKS (
    RISK_ID             DOM_ID,
    RISK_CODE           DOM_CODE,
    RISK_NAME           DOM_SHORTSTRING not null,
    RISK_DEFAULT_WEIGHT numeric(18, 2),
    VERSION_ID          DOM_ID not null references RA_RISK_VERSIONS on delete cascade
);

@rights Planning @key @drawn_key @view
create table RA_RISK_FACTORS (
    FACTOR_ID          DOM_ID,
    RISK_ID            DOM_ID not null references RA_RISKS on delete cascade,
    FACTOR_CODE        DOM_CODE not null,
    FACTOR_NAME        DOM_SHORTSTRING not null,
    FACTOR_DESCRIPTION varchar(4096),
    FACTOR_WEIGHT      numeric(13, 4) not null
);

alter table RA_ASSESSMENTS add foreign key (RISK_VERSION_ID) references RA_RISK_VERSIONS;

create exception ERRRISKVERSIONINUSE 'RiskVersionInUse';

-- A version that a planning risk assessment was made on stays, with its areas and factors.
create trigger RA_RISK_VERSIONS_IN_USE for RA_RISK_VERSIONS before delete position 0
as
begin
    if (exists (select 1 from RA_ASSESSMENTS where RISK_VERSION_ID = old.VERSION_ID)) then
        exception ERRRISKVERSIONINUSE;
end

-- A new version with the source's code and date under the name given (by default "Copy of" and the source's name),
-- holding copies of its areas and their factors under new keys. The assessments made on the source stay with it.
@rights Planning
create procedure RA_RISKVERSION_COPY (VERSION_ID DOM_ID, NEW_NAME DOM_SHORTSTRING)
returns (NEW_VERSION_ID DOM_ID)
as
declare OLD_RISK_ID DOM_ID;
declare NEW_RISK_ID DOM_ID;
begin
    insert into RA_RISK_VERSIONS (VERSION_CODE, VERSION_NAME, VERSION_DATE)
    select VERSION_CODE, coalesce(:NEW_NAME, left('Copy of ' || coalesce(VERSION_NAME, ''), 60)), VERSION_DATE
    from RA_RISK_VERSIONS where VERSION_ID = :VERSION_ID
    returning VERSION_ID into :NEW_VERSION_ID;
    if (NEW_VERSION_ID is null) then
        exception ERRNODATA;
    for select RISK_ID from RA_RISKS where VERSION_ID = :VERSION_ID order by RISK_ID into :OLD_RISK_ID
    do
    begin
        insert into RA_RISKS (RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, VERSION_ID)
        select RISK_CODE, RISK_NAME, RISK_DEFAULT_WEIGHT, :NEW_VERSION_ID from RA_RISKS where RISK_ID = :OLD_RISK_ID
        returning RISK_ID into :NEW_RISK_ID;
        insert into RA_RISK_FACTORS (RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_DESCRIPTION, FACTOR_WEIGHT)
        select :NEW_RISK_ID, FACTOR_CODE, FACTOR_NAME, FACTOR_DESCRIPTION, FACTOR_WEIGHT
        from RA_RISK_FACTORS where RISK_ID = :OLD_RISK_ID;
    end
    suspend;
end
