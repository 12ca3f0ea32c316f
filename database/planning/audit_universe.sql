-- The audit universe and the lists that internal audit plans on: the universes with their audited entities, the
-- auditee structures with their auditees, and the process lists with their processes. A structure or process list
-- without a client is the organisation's own; one with a client belongs to that client.

@rights Nomenclatures, all read @key
create table NOM_AUDIT_UNIVERSE (
    UNIVERSE_ID   DOM_ID,
    UNIVERSE_CODE DOM_CODE not null,
    UNIVERSE_NAME DOM_SHORTSTRING,
    UNIVERSE_DATE date
);

@rights Nomenclatures, all read @key
create table NOM_AUDITED_ENTITIES (
    ENTITY_ID   DOM_ID,
    ENTITY_CODE DOM_CODE,
    ENTITY_NAME varchar(150),
    IS_GROUP    DOM_BOOLEAN,
    UNIVERSE_ID DOM_ID not null references NOM_AUDIT_UNIVERSE on delete cascade,
    PARENT_ID   DOM_ID references NOM_AUDITED_ENTITIES on delete cascade
);

@refuses_ring(NOM_AUDITED_ENTITIES, ENTITY_ID)

-- The entities that are assessed and planned: every one that is not a group.
@rights Nomenclatures, all read
create view VIEW_PLANNING_ENTITIES as
select ENTITY_ID, ENTITY_CODE, ENTITY_NAME, UNIVERSE_ID
from NOM_AUDITED_ENTITIES
where IS_GROUP = 0;

@rights Nomenclatures, all read @key
create table NOM_AUDITEE_STRUCTURES (
    STRUCTURE_ID   DOM_ID,
    STRUCTURE_CODE DOM_CODE not null,
    STRUCTURE_NAME DOM_SHORTSTRING not null,
    STRUCTURE_DATE date,
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete cascade
);

@rights Nomenclatures, all read @key
create table NOM_AUDITEES (
    AUDITEE_ID   DOM_ID,
    AUDITEE_CODE DOM_CODE,
    AUDITEE_NAME varchar(150) not null,
    STRUCTURE_ID DOM_ID not null references NOM_AUDITEE_STRUCTURES on delete cascade
);

@rights Nomenclatures, all read @key
create table NOM_AUDITEE_PROCESSES (
    PROCESSES_ID   DOM_ID,
    PROCESSES_CODE DOM_CODE not null,
    PROCESSES_NAME DOM_SHORTSTRING not null,
    PROCESSES_DATE date,
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete cascade
);

@rights Nomenclatures, all read @key GEN_NOM_AUDITEE_PROCESSITEMS_ID
create table NOM_AUDITEE_PROCESS_ITEMS (
    PROCESS_ID   DOM_ID,
    PROCESS_CODE DOM_CODE,
    PROCESS_NAME varchar(150) not null,
    PROCESSES_ID DOM_ID not null references NOM_AUDITEE_PROCESSES on delete cascade
);

@merge_clients_in('NOM_AUDITEE_STRUCTURES', 'CONTRACTOR_ID')
@merge_clients_in('NOM_AUDITEE_PROCESSES', 'CONTRACTOR_ID')
