-- What the task tiles of the dashboard read: the current employee's tasks, and the tasks of the open engagements that
-- he leads, manages or is partner of, with their totals by status.

-- A task of the current employee's: one he is assigned, created or completed, or one whose plan row names him as its
-- reviewer, with its engagement and its client.
@macro crm_task_columns(T)
    ${T}.TASK_ID, ${T}.ASSIGNEE_ID, ${T}.CREATOR_ID, ${T}.START_DATE, ${T}.DUE_DATE, ${T}.ACTUAL_START,
    ${T}.ACTUAL_FINISH, ${T}.COMPLETED_BY, ${T}.TASK_TITLE, ${T}.TASK_DESCRIPTION, ${T}.TASK_DURATION,
    ${T}.TASK_STATUS, S.TASK_NO, ${T}.PARENT_TASK_ID, ${T}.CONTRACTOR_ID, S.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME,
    A.CONTRACTOR_ID as AUDIT_CONTRACTOR_ID, ${T}.TASK_PRIORITY, @task_enabled(${T}, ${T}_PARENT) as TASK_ENABLED,
    coalesce(${T}.MODIFIEDON, ${T}.CREATEDON) as LAST_UPDATE, C.CONTRACTOR_CODE, C.CONTRACTOR_NAME,
    C.CONTRACTOR_SHORTNAME, C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, REG_LAND.COUNTRY_NAME as CONTRACTOR_COUNTRY,
    iif(REG_LAND.COUNTRY_FIXED_SETTLEMENTS = 1, REG_CITY.SETTLEMENT_NAME, REG.ADDRESS_CITY_NAME) as CONTRACTOR_CITY,
    ${T}.TASK_TYPE, ${T}.FOLDER_ID, ${T}.THREAD_ID, ${T}_LW.WORKFLOW_ID, ${T}_W.WORKFLOW_CODE, ${T}_W.WORKFLOW_NAME
@end

@macro crm_task_joins(T)
    @task_column_joins(${T})
    left join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = ${T}.TASK_ID
    left join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
    left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = ${T}.CONTRACTOR_ID
    left join CRM_CONTRACTORS_EXT_ADDRESS REG on REG.CONTRACTOR_ID = ${T}.CONTRACTOR_ID and REG.IS_REG_ADDRESS = 1
    @address_joins(REG)
@end

-- His own tasks are found by his key through the indexes of the three references; those he reviews, which are not
-- private to another, through the plan's reviewer, while he may read that plan.
@rights PMTasks read
create view VIEW_USER_CRM_TASKS as
select @crm_task_columns(T)
from VIEW_CURRENT_EMPLOYEE ME
join PM_TASKS T on T.ASSIGNEE_ID = ME.EMPLOYEE_ID or T.CREATOR_ID = ME.EMPLOYEE_ID or T.COMPLETED_BY = ME.EMPLOYEE_ID
@crm_task_joins(T)
union all
select @crm_task_columns(T)
from VIEW_CURRENT_EMPLOYEE ME
join AD_AUDIT_SCHEDULE_TASK R on R.REVIEWER_ID = ME.EMPLOYEE_ID
join PM_TASKS T on T.TASK_ID = R.TASK_ID
@crm_task_joins(T)
where S.AUDIT_ID = R.AUDIT_ID and T.TASK_VISIBILITY <> 2 and @plan_readable(R.AUDIT_ID)
    and ME.EMPLOYEE_ID not in (coalesce(T.ASSIGNEE_ID, 0), coalesce(T.CREATOR_ID, 0), coalesce(T.COMPLETED_BY, 0));

-- The tasks of the plans of the engagements that the current employee leads, manages or is partner of, while they are
-- not completed.
@engagement_tasks_view(VIEW_USER_PROJ_LEADER_TASKS, PMTasks read, PM_TASKS T,
    S.AUDIT_ID is not null and A.AUDIT_FINISHED is null and @leads_engagement(A))

-- One row for each of those engagements, with its tasks counted (_CNT) or their hours summed, a task without hours
-- counting one (_SUM): in all, in each of the employee's roles, and by status. Planned and open tasks are not started
-- yet; the other statuses have a total each.
@macro leader_task_totals(NAME, WEIGHT)
@rights PMTasks read
create view ${NAME} as
select L.AUDIT_ID, L.AUDIT_SHIF, L.AUDIT_NAME, L.AUDIT_CONTRACTOR_ID as CONTRACTOR_ID,
    L.AUDIT_CONTRACTOR_NAME as CONTRACTOR_NAME, L.AUDIT_PRELIMINARY_REPORT_DATE, L.AUDIT_PLANNED_END_DATE,
    count(*) as TASK_COUNT, min(L.START_DATE) as MIN_START_DATE, max(L.DUE_DATE) as MAX_DUE_DATE,
    min(L.ACTUAL_START) as MIN_ACTUAL_START, max(L.ACTUAL_FINISH) as MAX_ACTUAL_FINISH,
    sum(iif(L.ASSIGNEE_ID = CURRENT_EMPLOYEE_ID(), 1, 0)) as COUNT_ASSIGNEE_ID,
    sum(iif(L.CREATOR_ID = CURRENT_EMPLOYEE_ID(), 1, 0)) as COUNT_CREATOR_ID,
    sum(iif(L.COMPLETED_BY = CURRENT_EMPLOYEE_ID(), 1, 0)) as COUNT_COMPLETED_BY,
    sum(iif(L.REVIEWER_ID = CURRENT_EMPLOYEE_ID(), 1, 0)) as COUNT_REVIEWER_ID,
    sum(iif(L.TASK_STATUS in (0, 1), ${WEIGHT}, 0)) as TOTAL_NOT_STARTED,
    sum(iif(L.TASK_STATUS = 2, ${WEIGHT}, 0)) as TOTAL_IN_PROGRESS,
    sum(iif(L.TASK_STATUS = 3, ${WEIGHT}, 0)) as TOTAL_DONE,
    sum(iif(L.TASK_STATUS = 4, ${WEIGHT}, 0)) as TOTAL_WAITING,
    sum(iif(L.TASK_STATUS = 5, ${WEIGHT}, 0)) as TOTAL_DEFERRED,
    sum(iif(L.TASK_STATUS = 6, ${WEIGHT}, 0)) as TOTAL_CANCELED
from VIEW_USER_PROJ_LEADER_TASKS L
group by L.AUDIT_ID, L.AUDIT_SHIF, L.AUDIT_NAME, L.AUDIT_CONTRACTOR_ID, L.AUDIT_CONTRACTOR_NAME,
    L.AUDIT_PRELIMINARY_REPORT_DATE, L.AUDIT_PLANNED_END_DATE;
@end

@leader_task_totals(VIEW_USER_PROJ_LEADER_TASKS_SUM, coalesce(L.TASK_DURATION, 1))
@leader_task_totals(VIEW_USER_PROJ_LEADER_TASKS_CNT, 1)
