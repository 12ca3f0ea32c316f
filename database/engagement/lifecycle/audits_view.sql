-- Every engagement, for those who work with engagements as a whole: to copy, delete or list them, whether they work on
-- engagements or manage them (USER_LISTS_AUDITS); nothing for anyone else. CAN_ACT, CAN_CHANGE (complete and delete),
-- CAN_LOCK and CAN_READ_ALL say what the caller may do with it, by the rules of the procedures that do it
-- (audit_rights.sql).
@rights all read
create view VIEW_AUDITS as
select A.AUDIT_ID, A.ORGANISATION_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_PERIOD_FROM, A.AUDIT_PERIOD_TO,
    A.AUDIT_CONTRACTUAL_HOURS, A.AUDIT_CONTRACTUAL_AMOUNT, A.AUDIT_PREVIOUS_AUDITOR, A.AUDIT_PREVIOUS_PERIOD,
    A.AUDIT_START_DATE, A.AUDIT_NOTE, A.AUDIT_TYPE, A.ENGAGEMENT_TYPE, A.AUDIT_STAGE, A.CONTRACTOR_ID,
    A.AUDITED_ENTITY_ID, A.AUDIT_STEP_ID, A.AUDIT_PREVIOUS_ID, A.AUDIT_IS_PLANNED, A.AUDIT_IS_PROJECT,
    A.AUDIT_FINISHED, A.AUDIT_PLANNED_HOURS as PLANNED_HOURS,
    coalesce(S.STEP_NAME, M.STEP_NAME) as STEP_NAME,
    iif(S.STEP_ID is null, 0, 1) as AUDIT_HAS_METHOD,
    cast(trim(coalesce(E.ENTITY_CODE || ' ', '') || coalesce(E.ENTITY_NAME, '')) as varchar(171)) as AUDITED_ENTITY,
    P.PLAN_FULLNAME as ANNUAL_PLAN,
    iif(USER_IS_DATABASE_ADMIN() = 1 or @permission_once('Audits') = 'W' and (@permission_once('AuditEdit') = 'W'
        or @is_team_member(A.AUDIT_ID)), 1, 0) as CAN_ACT,
    iif(USER_IS_DATABASE_ADMIN() = 1 or @permission_once('Audits') = 'W' and (@permission_once('AuditEdit') = 'W'
        or @is_team_member(A.AUDIT_ID) and USER_MAY_CHANGE_AUDIT_ROOT(A.AUDIT_ID) = 1), 1, 0) as CAN_CHANGE,
    iif(USER_IS_DATABASE_ADMIN() = 1 or USER_MANAGES_AUDIT(A.AUDIT_ID) = 1, 1, 0) as CAN_LOCK,
    iif(@reads_whole_audit_as_read(A.AUDIT_ID), 1, 0) as CAN_READ_ALL
from AUDIT_AUDITS A
left join AS_AUDIT_STEPS S on S.STEP_ID = A.AUDIT_STEP_ID and S.AUDIT_ID = A.AUDIT_ID
left join AUDIT_STEPS M on M.STEP_ID = A.AUDIT_STEP_ID
left join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = A.AUDITED_ENTITY_ID
left join VIEW_RA_PLANS P on P.PLAN_ID = A.AUDIT_ANNUAL_PLAN_ID
where @lists_audits();

-- The clients beside the list of all engagements: every client for whoever sees the clients, and for the others who
-- list the engagements the clients of the engagements, which that list names anyway.
@rights all read
create view VIEW_AUDIT_CLIENTS as
select C.CONTRACTOR_ID, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID, C.CONTRACTOR_BULSTAT as CONTRACTOR_UIC
from CRM_CONTRACTORS C
where @lists_audits() and (USER_IS_DATABASE_ADMIN() = 1 or @permission_once('Contractors') <> 'N'
    or exists (select 1 from AUDIT_AUDITS A where A.CONTRACTOR_ID = C.CONTRACTOR_ID));
