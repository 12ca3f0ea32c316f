-- The client's folder of attached files. The database gives every new client one; a client that has lost it, or that
-- came without, gets one on its first attachment. A folder that another window gave the client meanwhile is the one
-- answered: a client's folder, once given, is never replaced. For a client that does not exist, none.
@rights Contractors
create procedure CRM_CONTRACTOR_FOLDER (CONTRACTOR_ID DOM_ID)
returns (AFOLDER_ID DOM_ID)
as
begin
    -- Two windows at the same moment: the second waits on the lock and is refused, rather than give a second folder.
    select FOLDER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID for update with lock into :AFOLDER_ID;
    if (row_count > 0 and AFOLDER_ID is null) then
    begin
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Client') returning FOLDER_ID into :AFOLDER_ID;
        update CRM_CONTRACTORS set FOLDER_ID = :AFOLDER_ID where CONTRACTOR_ID = :CONTRACTOR_ID;
    end
    suspend;
end

-- A task is the client's when the client is its own or the client of the engagement under whose plan it stands.
@macro client_task_columns(T)
    ${T}.TASK_ID, ${T}.ASSIGNEE_ID, ${T}.CREATOR_ID, ${T}.START_DATE, ${T}.DUE_DATE, ${T}.ACTUAL_START,
    ${T}.ACTUAL_FINISH, ${T}.COMPLETED_BY, ${T}.TASK_TITLE, ${T}.TASK_DESCRIPTION, ${T}.TASK_DURATION, ${T}.TASK_STATUS,
    S.TASK_NO, ${T}.PARENT_TASK_ID, ${T}.CONTRACTOR_ID, S.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME,
    A.CONTRACTOR_ID as AUDIT_CONTRACTOR_ID, ${T}.TASK_PRIORITY, @task_enabled(${T}, ${T}_PARENT) as TASK_ENABLED
@end

@macro client_task_names(T)
    EC.EMPLOYEE_NAME as CREATOR_NAME, EA.EMPLOYEE_NAME as ASSIGNEE_NAME, EF.EMPLOYEE_NAME as COMPLETED_BY_NAME
@end

@macro client_task_joins(T)
    @task_column_joins(${T})
    left join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = ${T}.TASK_ID
    left join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
    left join EMPLOYEE EC on EC.EMPLOYEE_ID = ${T}.CREATOR_ID
    left join EMPLOYEE EA on EA.EMPLOYEE_ID = ${T}.ASSIGNEE_ID
    left join EMPLOYEE EF on EF.EMPLOYEE_ID = ${T}.COMPLETED_BY
@end

-- All the tasks and issues of the clients, for whoever may read the clients' tasks; another employee's private task is
-- his alone and is not among them.
@rights ContractorsTasks read
create view VIEW_CRM_CONTRACTOR_TASKS as
select @client_task_columns(T), T.TASK_TYPE, T_LW.WORKFLOW_ID, T_W.WORKFLOW_CODE, T_W.WORKFLOW_NAME,
    @client_task_names(T)
from PM_TASKS T
@client_task_joins(T)
where T.TASK_VISIBILITY is distinct from 2 or CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY);

-- The tasks of the clients in which the current employee takes part: he does, created or completed them, or reviews
-- them in an engagement's plan that he may read, unless they are private to another.
@rights PMTasks read
create view VIEW_USER_CRM_CONTRACTOR_TASKS as
select @client_task_columns(T), T.FOLDER_ID, T.THREAD_ID, T_LW.WORKFLOW_ID, T_W.WORKFLOW_CODE, T_W.WORKFLOW_NAME,
    @client_task_names(T)
from PM_TASKS T
@client_task_joins(T)
where CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY)
    or S.REVIEWER_ID = CURRENT_EMPLOYEE_ID() and T.TASK_VISIBILITY is distinct from 2 and @plan_readable(S.AUDIT_ID);
