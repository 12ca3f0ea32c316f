-- What the firm has done with a client beside its own data: the answered calls that the telephone exchange recorded
-- for its numbers, and its engagements.

-- The exchange's call-detail records, as a service attached to it writes them. NUMBER is the outside party's number,
-- written as the client's telephone numbers are.
@rights none @key GEN_CRM_PBX_ASTERISK_CDR_ID @index (NUMBER)
create table CRM_PBX_ASTERISK_CDR (
    CALL_ID     DOM_ID,
    NUMBER      DOM_PHONE,
    SRC         varchar(80),
    DST         varchar(80),
    CALLDATE    timestamp,
    DURATION    integer,
    DISPOSITION varchar(45),
    LASTAPP     varchar(80)
);

@macro answered_calls()
D.DISPOSITION = 'ANSWERED' and D.LASTAPP = 'Dial'
@end

-- The answered calls with the client's own telephone or one of its contact persons' telephones or mobiles. A call
-- with a number that the client and a contact person share is listed once.
@rights Contractors read
create view VIEW_CRM_CONTRACTOR_CALLS as
select D.CALL_ID, C.CONTRACTOR_ID, D.SRC, D.DST, D.CALLDATE, D.DURATION
from CRM_PBX_ASTERISK_CDR D
join CRM_CONTRACTORS C on C.CONTRACTOR_TEL = D.NUMBER
where @answered_calls()
union
select D.CALL_ID, E.CONTRACTOR_ID, D.SRC, D.DST, D.CALLDATE, D.DURATION
from CRM_PBX_ASTERISK_CDR D
join CRM_CONTRACTOR_EMPLOYEES E on D.NUMBER in (E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE)
where @answered_calls();

-- The client's engagements, for whoever may read clients: all of them to one who lists engagements, and otherwise
-- those on whose team he is.
@rights Contractors read
create view VIEW_CRM_CONTRACTOR_ENGAGEMENTS as
select A.AUDIT_ID, A.CONTRACTOR_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_NOTE,
    cast(coalesce(S.STEP_NAME, M.STEP_NAME) as varchar(255)) as STEP_NAME, E.ENTITY_NAME, A.AUDIT_TYPE,
    iif(A.AUDIT_FINISHED is null, 0, 1) as AUDIT_COMPLETED, A.AUDIT_START_DATE, A.AUDIT_PRELIMINARY_REPORT_DATE,
    A.AUDIT_PLANNED_END_DATE, P.PROCESSES_NAME as AUDITEE_PROCESSES_NAME, T.STRUCTURE_NAME as AUDITEE_STRUCTURE_NAME,
    A.AUDIT_STAGE, A.AUDIT_PERIOD_FROM, A.AUDIT_PERIOD_TO, A.INCLUDES_SUBSIDIARIES, A.ENGAGEMENT_TYPE
from AUDIT_AUDITS A
left join AS_AUDIT_STEPS S on S.STEP_ID = A.AUDIT_STEP_ID and S.AUDIT_ID = A.AUDIT_ID
left join AUDIT_STEPS M on M.STEP_ID = A.AUDIT_STEP_ID
left join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = A.AUDITED_ENTITY_ID
left join NOM_AUDITEE_PROCESSES P on P.PROCESSES_ID = A.AUDITEE_PROCESSES_ID
left join NOM_AUDITEE_STRUCTURES T on T.STRUCTURE_ID = A.AUDITEE_STRUCTURE_ID
where @lists_audits() or @is_team_member(A.AUDIT_ID);
