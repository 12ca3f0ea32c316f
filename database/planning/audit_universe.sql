-- The audit universe and the lists that internal audit plans on: the universes with their audited entities, the
-- auditee structures with their auditees, and the process lists with their processes. A structure or process list
-- without a client is the organisation's own; one with a client belongs to that client.

@rights Nomenclatures, all read @key @drawn_key
create table NOM_AUDIT_UNIVERSE (
    UNIVERSE_ID   DOM_ID,
    UNIVERSE_CODE DOM_CODE not null,
    UNIVERSE_NAME DOM_SHORTSTRING,
    UNIVERSE_DATE date
);

@rights Nomenclatures, all read @key @drawn_key
create table NOM_AUDITED_ENTITIES (
    ENTITY_ID   DOM_ID,
    ENTITY_CODE DOM_CODE,
    ENTITY_NAME varchar(150),
    IS_GROUP    DOM_BOOLEAN,
    UNIVERSE_ID DOM_ID not null references NOM_AUDIT_UNIVERSE on delete cascade,
    PARENT_ID   DOM_ID references NOM_AUDITED_ENTITIES on delete cascade
);

@refuses_ring(NOM_AUDITED_ENTITIES, ENTITY_ID)

create exception ERRAUDITEDENTITYINUSE 'AuditedEntityIsUsedInAudit';
create exception ERRAUDITUNIVERSEINUSE 'AuditUniverseIsAssessed';

-- An entity that an engagement audits stays, and so do the groups above it: the engagement would be left naming
-- nothing.
create trigger NOM_AUDITED_ENTITIES_IN_USE for NOM_AUDITED_ENTITIES before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where AUDITED_ENTITY_ID = old.ENTITY_ID)) then
        exception ERRAUDITEDENTITYINUSE;
end

create exception ERRAUDITEDENTITYPLANNED 'AuditedEntityIsPlanned';

-- Groups are neither assessed nor planned, and the windows leave them out: an entity that an assessment, a plan or an
-- engagement rests on would drop out of them while its results and hours stayed, counted where nobody sees them.
create trigger NOM_AUDITED_ENTITIES_KEEP_WORK for NOM_AUDITED_ENTITIES before update position 10
as
begin
    if (new.IS_GROUP = 1 and old.IS_GROUP is distinct from 1
        and (exists (select 1 from AUDIT_AUDITS where AUDITED_ENTITY_ID = old.ENTITY_ID)
            or exists (select 1 from AUDITED_ENTITY_RISK_ASSESSMENTS where ENTITY_ID = old.ENTITY_ID)
            or exists (select 1 from AUDITED_ENTITY_RF_ASSESSMENTS where ENTITY_ID = old.ENTITY_ID)
            or exists (select 1 from AUDITED_ENTITY_STRATEGIC_PLAN
                where ENTITY_ID = old.ENTITY_ID and (HOURS_FOR_AUDIT > 0 or HOURS_FOR_FOLLOWUP > 0))
            or exists (select 1 from AUDITED_ENTITY_PLAN
                where ENTITY_ID = old.ENTITY_ID and (HOURS_FOR_AUDIT > 0 or HOURS_FOR_FOLLOWUP > 0))
            or exists (select 1 from AUDITED_ENTITY_WEEK_PLAN where ENTITY_ID = old.ENTITY_ID and PLANNED_HOURS > 0))) then
        exception ERRAUDITEDENTITYPLANNED;
end

-- A universe that is assessed stays: its assessments and the plans on them name its entities.
create trigger NOM_AUDIT_UNIVERSE_IN_USE for NOM_AUDIT_UNIVERSE before delete position 10
as
begin
    if (exists (select 1 from RA_ASSESSMENTS where UNIVERSE_ID = old.UNIVERSE_ID)) then
        exception ERRAUDITUNIVERSEINUSE;
end

-- The entities that are assessed and planned: every one that is not a group.
@rights Nomenclatures, all read
create view VIEW_PLANNING_ENTITIES as
select ENTITY_ID, ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID
from NOM_AUDITED_ENTITIES
where IS_GROUP = 0;

@rights Nomenclatures, all read @key @drawn_key
create table NOM_AUDITEE_STRUCTURES (
    STRUCTURE_ID   DOM_ID,
    STRUCTURE_CODE DOM_CODE not null,
    STRUCTURE_NAME DOM_SHORTSTRING not null,
    STRUCTURE_DATE date,
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete cascade
);

@rights Nomenclatures, all read @key @drawn_key
create table NOM_AUDITEES (
    AUDITEE_ID   DOM_ID,
    AUDITEE_CODE DOM_CODE,
    AUDITEE_NAME varchar(150) not null,
    STRUCTURE_ID DOM_ID not null references NOM_AUDITEE_STRUCTURES on delete cascade
);

@rights Nomenclatures, all read @key @drawn_key
create table NOM_AUDITEE_PROCESSES (
    PROCESSES_ID   DOM_ID,
    PROCESSES_CODE DOM_CODE not null,
    PROCESSES_NAME DOM_SHORTSTRING not null,
    PROCESSES_DATE date,
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete cascade
);

@rights Nomenclatures, all read @key GEN_NOM_AUDITEE_PROCESSITEMS_ID @drawn_key
create table NOM_AUDITEE_PROCESS_ITEMS (
    PROCESS_ID   DOM_ID,
    PROCESS_CODE DOM_CODE,
    PROCESS_NAME varchar(150) not null,
    PROCESSES_ID DOM_ID not null references NOM_AUDITEE_PROCESSES on delete cascade
);

@merge_clients_in('NOM_AUDITEE_STRUCTURES', 'CONTRACTOR_ID')
@merge_clients_in('NOM_AUDITEE_PROCESSES', 'CONTRACTOR_ID')

-- A copy of the universe with the same code and date, named as the source with " - copy" (the name shortened before
-- the suffix to fit), holding a copy of every entity under a new key in the same tree.
@rights Nomenclatures
create procedure COPY_AUDIT_UNIVERSE (UNIVERSE_ID DOM_ID)
returns (NEW_ID DOM_ID)
as
declare OLD_ENTITY_ID DOM_ID;
declare NEW_ENTITY_ID DOM_ID;
begin
    insert into NOM_AUDIT_UNIVERSE (UNIVERSE_CODE, UNIVERSE_NAME, UNIVERSE_DATE)
    select UNIVERSE_CODE, trim(left(coalesce(UNIVERSE_NAME, ''), 53)) || ' - copy', UNIVERSE_DATE
    from NOM_AUDIT_UNIVERSE where UNIVERSE_ID = :UNIVERSE_ID
    returning UNIVERSE_ID into :NEW_ID;
    if (NEW_ID is null) then
        exception ERRNODATA;
    for select ENTITY_ID from NOM_AUDITED_ENTITIES where UNIVERSE_ID = :UNIVERSE_ID order by ENTITY_ID
        into :OLD_ENTITY_ID
    do
    begin
        insert into NOM_AUDITED_ENTITIES (ENTITY_CODE, ENTITY_NAME, IS_GROUP, UNIVERSE_ID)
        select ENTITY_CODE, ENTITY_NAME, IS_GROUP, :NEW_ID from NOM_AUDITED_ENTITIES where ENTITY_ID = :OLD_ENTITY_ID
        returning ENTITY_ID into :NEW_ENTITY_ID;
        update or insert into GTT_ID_PAIRS (OLD_ID, NEW_ID, OBJECT)
        values (:OLD_ENTITY_ID, :NEW_ENTITY_ID, 'NOM_AUDITED_ENTITIES') matching (OLD_ID, OBJECT);
    end
    update NOM_AUDITED_ENTITIES C
    set PARENT_ID = (select P.NEW_ID from GTT_ID_PAIRS P join NOM_AUDITED_ENTITIES S on S.PARENT_ID = P.OLD_ID
                     join GTT_ID_PAIRS M on M.OLD_ID = S.ENTITY_ID and M.OBJECT = 'NOM_AUDITED_ENTITIES'
                     where P.OBJECT = 'NOM_AUDITED_ENTITIES' and M.NEW_ID = C.ENTITY_ID)
    where C.UNIVERSE_ID = :NEW_ID;
    suspend;
end

-- A copy of a list of the organisation or of a client with its code, date and client, named NEW_NAME (by default
-- "Copy of" and the source's name), holding a copy of each of its items.
@macro copy_owned_list(PROCEDURE, LISTS, LIST, ITEMS, ITEM)
create procedure ${PROCEDURE} (${LIST}_ID DOM_ID, NEW_NAME DOM_SHORTSTRING)
returns (NEW_ID DOM_ID)
as
begin
    insert into ${LISTS} (${LIST}_CODE, ${LIST}_NAME, ${LIST}_DATE, CONTRACTOR_ID)
    select ${LIST}_CODE, coalesce(:NEW_NAME, left('Copy of ' || ${LIST}_NAME, 60)), ${LIST}_DATE, CONTRACTOR_ID
    from ${LISTS} where ${LIST}_ID = :${LIST}_ID
    returning ${LIST}_ID into :NEW_ID;
    if (NEW_ID is null) then
        exception ERRNODATA;
    insert into ${ITEMS} (${ITEM}_CODE, ${ITEM}_NAME, ${LIST}_ID)
    select ${ITEM}_CODE, ${ITEM}_NAME, :NEW_ID from ${ITEMS} where ${LIST}_ID = :${LIST}_ID
    order by ${ITEM}_ID;
    suspend;
end
@end

-- A structure with its auditees.
@rights Nomenclatures
@copy_owned_list(NOM_AUDITEE_STRUCTURES_COPY, NOM_AUDITEE_STRUCTURES, STRUCTURE, NOM_AUDITEES, AUDITEE)

-- A process list with its processes.
@rights Nomenclatures
@copy_owned_list(NOM_AUDITEE_PROCESSES_COPY, NOM_AUDITEE_PROCESSES, PROCESSES, NOM_AUDITEE_PROCESS_ITEMS, PROCESS)
