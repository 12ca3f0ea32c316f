-- The audit coverage of an assessment: which auditees of its structure the audit of each entity covers. A row is a
-- covered pair; a missing one means not covered.

@rights Planning, all read
create table AUDITED_ENTITY_AUDITEES (
    ENTITY_ID     DOM_ID not null references NOM_AUDITED_ENTITIES on delete cascade,
    AUDITEE_ID    DOM_ID not null references NOM_AUDITEES on delete cascade,
    ASSESSMENT_ID DOM_ID not null references RA_ASSESSMENTS on delete cascade,
    primary key (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID)
);

-- A covered pair is an assessed entity of the assessment's universe and an auditee of its structure.
create trigger AUDITED_ENTITY_AUDITEES_CHECK for AUDITED_ENTITY_AUDITEES before insert or update position 0
as
begin
    if (not exists (select 1 from RA_ASSESSMENTS A
                    join NOM_AUDITED_ENTITIES E on E.UNIVERSE_ID = A.UNIVERSE_ID and E.ENTITY_ID = new.ENTITY_ID
                    join NOM_AUDITEES N on N.STRUCTURE_ID = A.AUDITEE_STRUCTURE_ID and N.AUDITEE_ID = new.AUDITEE_ID
                    where A.ASSESSMENT_ID = new.ASSESSMENT_ID and E.IS_GROUP = 0)) then
        exception ERRINCORRECTOPERATION;
end

-- Ticks (ENABLED 1) or clears the coverage of one pair.
@rights Planning
create procedure UPDATE_AUDITED_ENTITY_AUDITEES (ENTITY_ID DOM_ID, AUDITEE_ID DOM_ID, ASSESSMENT_ID DOM_ID,
    ENABLED DOM_BOOLEAN)
as
begin
    -- An entity, auditee or assessment another user deleted while the coverage stood open is told as what the pair
    -- refers to being gone, as its foreign keys would tell it, not as a pair that does not belong together.
    if (ENABLED = 1 and (not exists (select 1 from NOM_AUDITED_ENTITIES where ENTITY_ID = :ENTITY_ID)
                         or not exists (select 1 from NOM_AUDITEES where AUDITEE_ID = :AUDITEE_ID)
                         or not exists (select 1 from RA_ASSESSMENTS where ASSESSMENT_ID = :ASSESSMENT_ID))) then
        exception ERRREFERENCEGONE;
    if (ENABLED = 1) then
        update or insert into AUDITED_ENTITY_AUDITEES (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID)
        values (:ENTITY_ID, :AUDITEE_ID, :ASSESSMENT_ID)
        matching (ENTITY_ID, AUDITEE_ID, ASSESSMENT_ID);
    else
        delete from AUDITED_ENTITY_AUDITEES
        where ENTITY_ID = :ENTITY_ID and AUDITEE_ID = :AUDITEE_ID and ASSESSMENT_ID = :ASSESSMENT_ID;
end
