-- The auditees that an engagement covers. Only the members with full access to its root change them, as they change
-- its trial balance, and only until it is completed.

@rights Audits, all read
create table AUDIT_AUDITEES (
    AUDIT_ID   DOM_ID not null references AUDIT_AUDITS on delete cascade,
    AUDITEE_ID DOM_ID not null references NOM_AUDITEES on delete cascade,
    primary key (AUDIT_ID, AUDITEE_ID)
);

-- ERRNOTATEAMMEMBER off the team, ERRAUDITISCOMPLETED once the engagement is completed, ERRNOPERMISSIONS below full
-- access to its root. The rows of an engagement that is gone follow it.
@rights none
create procedure CHECK_CAN_CHANGE_AUDITEES (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID) and USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

@guard_engagement_rows_by(AUDIT_AUDITEES_GUARD, AUDIT_AUDITEES, CHECK_CAN_CHANGE_AUDITEES)

-- Every auditee beside every engagement of the user's team, marked where the engagement covers it.
@rights all read
create view VIEW_AUDIT_AUDITEES as
select A.AUDIT_ID, N.AUDITEE_ID, N.AUDITEE_CODE, N.AUDITEE_NAME, N.STRUCTURE_ID,
    iif(exists (select 1 from AUDIT_AUDITEES C where C.AUDIT_ID = A.AUDIT_ID and C.AUDITEE_ID = N.AUDITEE_ID), 1, 0)
        as IS_AUDITED
from AUDIT_AUDITS A
cross join NOM_AUDITEES N
where @is_team_member(A.AUDIT_ID);

@rights all write
create procedure UPDATE_AUDIT_AUDITEE (AUDIT_ID DOM_ID, AUDITEE_ID DOM_ID, IS_AUDITED DOM_BOOLEAN)
as
begin
    if (IS_AUDITED = 1) then
        update or insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID) values (:AUDIT_ID, :AUDITEE_ID)
        matching (AUDIT_ID, AUDITEE_ID);
    else
        delete from AUDIT_AUDITEES where AUDIT_ID = :AUDIT_ID and AUDITEE_ID = :AUDITEE_ID;
end

-- The auditees of the old engagement replace those of the new one, in either mode.
@rights none
create procedure COPY_AUDIT_AUDITEES (@copy_step_arguments())
as
begin
    delete from AUDIT_AUDITEES where AUDIT_ID = :NEW_AUDIT_ID;
    insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID)
    select :NEW_AUDIT_ID, AUDITEE_ID from AUDIT_AUDITEES where AUDIT_ID = :OLD_AUDIT_ID;
end

-- A new engagement of an audited entity in a year plan covers the auditees that the entity covers in the assessment
-- behind the plan: its strategic plan's, or else the one on which the year plan planned the entity.
@rights none
create procedure COPY_METHOD_AUDITEES (AUDIT_ID DOM_ID)
as
declare ENTITY_ID DOM_ID;
declare ASSESSMENT_ID DOM_ID;
begin
    select A.AUDITED_ENTITY_ID, coalesce(S.ASSESSMENT_ID, I.ASSESSMENT_ID)
    from AUDIT_AUDITS A
    join RA_PLANS P on P.PLAN_ID = A.AUDIT_ANNUAL_PLAN_ID
    left join RA_STRATEGIC_PLAN S on S.SPLAN_ID = P.STRATEGIC_PLAN_ID
    left join AUDITED_ENTITY_PLAN_ITEMS I on I.PLAN_ID = P.PLAN_ID and I.ENTITY_ID = A.AUDITED_ENTITY_ID
    where A.AUDIT_ID = :AUDIT_ID
    into :ENTITY_ID, :ASSESSMENT_ID;
    if (ENTITY_ID is null or ASSESSMENT_ID is null) then
        exit;
    insert into AUDIT_AUDITEES (AUDIT_ID, AUDITEE_ID)
    select :AUDIT_ID, E.AUDITEE_ID from AUDITED_ENTITY_AUDITEES E
    where E.ENTITY_ID = :ENTITY_ID and E.ASSESSMENT_ID = :ASSESSMENT_ID
        and not exists (select 1 from AUDIT_AUDITEES C where C.AUDIT_ID = :AUDIT_ID and C.AUDITEE_ID = E.AUDITEE_ID);
end
