-- What the engagement data report and the audit register read beyond the papers' own views: the engagements with
-- their client, methodology, office, contract terms and worked time; an engagement's timesheet records, tickmarks and
-- project plan. What belongs to an engagement's work shows only to a member who may read its root section, and what
-- belongs to a paper only where he may read the paper too.

-- Every engagement for whoever lists the engagements (VIEW_AUDITS), with the client's names and registration address
-- as the list of all engagements shows them (VIEW_AUDIT_CLIENTS). The time worked on it is its team's business: it is
-- given only to a member who may read the engagement's root, and whole, with the time spent on papers he may not read,
-- as an activity's number of tests counts the tests he may not read; the records themselves go with their papers.
@rights all read
create view VIEW_REP_AUDITS as
select A.AUDIT_ID, A.ORGANISATION_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_PERIOD_FROM, A.AUDIT_PERIOD_TO,
    A.AUDIT_CONTRACTUAL_HOURS, A.AUDIT_CONTRACTUAL_AMOUNT, A.AUDIT_PREVIOUS_AUDITOR, A.AUDIT_PREVIOUS_PERIOD,
    A.AUDIT_START_DATE, A.AUDIT_NOTE, A.CONTRACTOR_ID, A.AUDIT_STEP_ID, A.AUDIT_FINISHED, A.AUDIT_PREVIOUS_ID,
    coalesce(S.STEP_NAME, M.STEP_NAME) as STEP_NAME, A.AUDIT_PRELIMINARY_REPORT_DATE, A.AUDIT_PLANNED_END_DATE,
    A.OFFICE_ID, O.OFFICE_NAME, A.DEPARTMENT_ID, D.DEPARTMENT_NAME, A.AUDIT_STAGE,
    coalesce(K.CONTRACT_PAYMENT_TYPE, 0) as CONTRACT_PAYMENT_TYPE,
    coalesce(K.ADDITIONAL_SERVICES_PAYMENT, 0) as ADDITIONAL_SERVICES_PAYMENT, coalesce(K.LIMIT_TYPE, 0) as LIMIT_TYPE,
    C.CONTRACTOR_CODE, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID, C.CONTRACTOR_BULSTAT as CONTRACTOR_UIC,
    C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, RL.COUNTRY_NAME as REG_ADDRESS_COUNTRY_NAME,
    iif(RL.COUNTRY_FIXED_SETTLEMENTS = 1, RR.REGION_NAME, RA.ADDRESS_REGION_NAME) as REG_ADDRESS_REGION_NAME,
    iif(RL.COUNTRY_FIXED_SETTLEMENTS = 1, RC.SETTLEMENT_NAME, RA.ADDRESS_CITY_NAME) as REG_ADDRESS_CITY_NAME,
    A.AUDITEE_PROCESSES_ID as PROCESSES_ID, P.PROCESSES_CODE, P.PROCESSES_NAME, A.AUDITED_ENTITY_ID as ENTITY_ID,
    E.ENTITY_CODE, E.ENTITY_NAME, A.AUDITEE_STRUCTURE_ID as STRUCTURE_ID, T.STRUCTURE_CODE, T.STRUCTURE_NAME,
    W.WORKING_HOURS, W.ROUNDED_TIME, W.BILLING_TIME
from AUDIT_AUDITS A
left join AS_AUDIT_STEPS S on S.STEP_ID = A.AUDIT_STEP_ID and S.AUDIT_ID = A.AUDIT_ID
left join AUDIT_STEPS M on M.STEP_ID = A.AUDIT_STEP_ID
left join ORGANISATION_OFFICES O on O.OFFICE_ID = A.OFFICE_ID
left join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = A.DEPARTMENT_ID
left join AUDIT_CONTRACT_PARAMS K on K.AUDIT_ID = A.AUDIT_ID
left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID
left join CRM_CONTRACTORS_EXT_ADDRESS RA on RA.CONTRACTOR_ID = A.CONTRACTOR_ID and RA.IS_REG_ADDRESS = 1
left join NOM_COUNTRIES RL on RL.COUNTRY_CODE = RA.ADDRESS_COUNTRY_CODE
left join NOM_COUNTRY_REGIONS RR on RR.REGION_ID = RA.ADDRESS_REGION_ID
left join NOM_COUNTRY_SETTLEMENTS RC on RC.SETTLEMENT_ID = RA.ADDRESS_CITY_ID
left join NOM_AUDITEE_PROCESSES P on P.PROCESSES_ID = A.AUDITEE_PROCESSES_ID
left join NOM_AUDITED_ENTITIES E on E.ENTITY_ID = A.AUDITED_ENTITY_ID
left join NOM_AUDITEE_STRUCTURES T on T.STRUCTURE_ID = A.AUDITEE_STRUCTURE_ID
left join AUDIT_WORKED_TIME(A.AUDIT_ID) W on 1 = 1
where @lists_audits();

-- The hours worked on an engagement, as stored and as rounded by each record's activity, and the hours to bill; all
-- null unless the current employee may read the engagement's root. The minutes are divided to four places, which
-- the outputs round to the cent: dividing by 60.00 would cut 100 minutes to 1.66 hours.
@rights none
create procedure AUDIT_WORKED_TIME (AUDIT_ID DOM_ID)
returns (WORKING_HOURS numeric(18, 2), ROUNDED_TIME numeric(18, 2), BILLING_TIME numeric(18, 2))
as
begin
    if (@tb_readable(:AUDIT_ID)) then
        select sum(R.DURATION_TIME) / 60.0000,
            sum(TIMESHEET_ROUNDED_TIME(R.DURATION_TIME, T.ACTIVITY_MIN_QTY, T.ACTIVITY_ROUND_QTY_TO)) / 60.0000,
            sum(coalesce(R.BILLING_TIME, R.DURATION_TIME)) / 60.0000
        from AD_AUDIT_TIMESHEET_RECORDS L
        join TIMESHEET_WORKRECORDS R on R.RECORD_ID = L.RECORD_ID
        join TIMESHEET_ACTIVITIES T on T.ACTIVITY_ID = R.ACTIVITY_ID
        where L.AUDIT_ID = :AUDIT_ID
        into :WORKING_HOURS, :ROUNDED_TIME, :BILLING_TIME;
    suspend;
end

-- The work records spent on an engagement, with the paper each was spent on and its section. A record of a paper that
-- the member may not read is left out with the paper.
@rights Audits read
create view VIEW_REP_AUDIT_TIMESHEET as
select L.AUDIT_ID, R.RECORD_ID, R.EMPLOYEE_ID, E.EMPLOYEE_NAME, EA.EMPLOYEE_QUALIFICATION, EA.SIGN_INITIALS,
    P.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE, I.STEP_ID, R.RECORD_DATE, R.START_TIME, R.END_TIME,
    R.DURATION_TIME, R.ACTIVITY_ID, T.ACTIVITY_NAME, R.WORK_DESCRIPTION, R.WORK_NOTES
from AD_AUDIT_TIMESHEET_RECORDS L
join TIMESHEET_WORKRECORDS R on R.RECORD_ID = L.RECORD_ID
join EMPLOYEE E on E.EMPLOYEE_ID = R.EMPLOYEE_ID
left join EMPLOYEE_AUDIT EA on EA.EMPLOYEE_ID = R.EMPLOYEE_ID
left join TIMESHEET_ACTIVITIES T on T.ACTIVITY_ID = R.ACTIVITY_ID
left join AD_ITEM_TIMESHEET_RECORDS P on P.RECORD_ID = L.RECORD_ID and P.AUDIT_ID = L.AUDIT_ID
left join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = P.ITEM_ID and I.AUDIT_ID = P.AUDIT_ID
where @tb_readable(L.AUDIT_ID) and (P.ITEM_ID is null or USER_ITEM_LEVEL(P.AUDIT_ID, P.ITEM_ID) > 1);

-- The tickmarks of an engagement whose symbols the catalogue holds, one row for each paper a tickmark was made on and
-- one without a paper for a tickmark made on none; a tickmark on a paper that the member may not read is left out.
@rights Audits read
create view VIEW_REP_AUDIT_TICKMARKS as
select T.TICKMARK_ID, T.AUDIT_ID, T.TICKMARK_SYMBOLS, N.TICKMARK_CODE, N.TICKMARK_DESCRIPTION, T.TICKMARK_TEXT,
    T.CREATED_BY, T.MODIFIEDBY as MODIFIED_BY, T.FOLDER_ID, S.ITEM_ID
from AD_TICKMARKS T
join NOM_TICKMARKS N on N.TICKMARK_SYMBOLS = T.TICKMARK_SYMBOLS
left join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = T.TICKMARK_ID and S.AUDIT_ID = T.AUDIT_ID
where @tb_readable(T.AUDIT_ID) and @tickmark_is_readable(T.TICKMARK_ID, T.AUDIT_ID);

-- The tasks of an engagement's project plan with who does and reviews them.
@rights Audits read
create view VIEW_REP_AUDIT_PLAN as
select S.AUDIT_ID, T.TASK_ID, T.PARENT_TASK_ID, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS,
    T.TASK_PRIORITY, S.TASK_NO, T.START_DATE, T.DUE_DATE, EA.EMPLOYEE_NAME as ASSIGNEE_NAME,
    ER.EMPLOYEE_NAME as REVIEWER_NAME
from AD_AUDIT_SCHEDULE_TASK S
join PM_TASKS T on T.TASK_ID = S.TASK_ID
left join EMPLOYEE EA on EA.EMPLOYEE_ID = T.ASSIGNEE_ID
left join EMPLOYEE ER on ER.EMPLOYEE_ID = S.REVIEWER_ID
where @tb_readable(S.AUDIT_ID);

-- What a paper's rows (alias ROW) join to keep to the member's: his level at the engagement's root (TB_LEVEL), which
-- keeps to his teams, and his access row of the paper (ITEM_LEVEL); @readable_paper then asks what USER_ITEM_LEVEL
-- answers. Joined, they are read once for each of his engagements and papers where the function and the condition
-- of @tb_readable would each ask again for every row: the register reads the rows of thousands of engagements at a
-- time.
@macro readable_paper_joins(ROW)
@tb_readable_join(${ROW}.AUDIT_ID)
left join AS_ACL_STEP_ITEMS ITEM_LEVEL on ITEM_LEVEL.AUDIT_ID = ${ROW}.AUDIT_ID and ITEM_LEVEL.ITEM_ID = ${ROW}.ITEM_ID
    and ITEM_LEVEL.EMPLOYEE_ID = TB_LEVEL.EMPLOYEE_ID
@end

@macro readable_paper()
(ITEM_LEVEL.ACTUAL_ACCESS_LEVEL > 1 or (select ACCESS_UNCHECKED() from RDB$DATABASE) = 1)
@end

-- The findings of the papers that the member may read, with their paper.
@rights Audits read
create view VIEW_REP_AUDIT_FINDINGS as
select A.ASCERTAINMENT_ID, A.AUDIT_ID, A.ITEM_ID, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.ASCERTAINMENT,
    A.ASCERTAINMENT_IN_REPORT, A.ASCERTAINMENT_RISK_LEVEL, A.CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT,
    A.CONCLUSION, A.CONCLUSION_IN_REPORT, A.RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT, A.AUDITEE_COMMENT,
    A.AUDITEE_COMMENT_IN_REPORT, A.PROCESS_ID, P.PROCESS_CODE, P.PROCESS_NAME, A.AUDITEE_STRUCTURE_ID,
    U.AUDITEE_CODE as AUDITEE_STRUCTURE_CODE, U.AUDITEE_NAME as AUDITEE_STRUCTURE_NAME, A.SUBSIDARY_ID,
    S.CONTRACTOR_CODE as SUBSIDARY_CODE, S.CONTRACTOR_NAME as SUBSIDARY_NAME, A.RESPONSIBLE_PERSON_ID,
    RP.EMPLOYEE_NAME as RESPONSIBLE_PERSON_NAME,
    A.DEADLINE_DATE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE, I.STEP_ID
from AD_DOCUMENT_ASCERTAINMENTS A
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID
@readable_paper_joins(A)
@finding_party_joins()
where @readable_paper();

@rights Audits read
create view VIEW_REP_AUDIT_FINDING_DATA as
select D.DATA_ID, D.ASCERTAINMENT_ID, A.AUDIT_ID, I.STEP_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON,
    D.ASCERT_EFFECT
from AD_DOCUMENT_ASCERTAINMENTS_DATA D
join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID
@readable_paper_joins(A)
where @readable_paper();

-- When each engagement started and was completed, for whoever lists the engagements (VIEW_AUDITS): the register
-- chooses by it which engagements' details it reads.
@rights all read
create view VIEW_REP_AUDIT_PERIODS as
select A.AUDIT_ID, A.AUDIT_START_DATE, A.AUDIT_FINISHED
from AUDIT_AUDITS A
where @lists_audits();
