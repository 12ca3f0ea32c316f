-- What tasks made from a template do when they are completed, changed or made: the procedures of the catalogue,
-- each taking the key of a task.

-- A completed or cancelled task passes its status to every task below it that is still open.
@rights none
create procedure CP_S_COMPLETE_CHILDREN_TASKS (TASK_ID DOM_ID)
as
    declare variable STATUS smallint;
begin
    STATUS = (select TASK_STATUS from PM_TASKS where TASK_ID = :TASK_ID);
    if (STATUS is distinct from 3 and STATUS is distinct from 6) then
        exit;
    update PM_TASKS T set T.TASK_STATUS = :STATUS, T.COMPLETED_BY = CURRENT_EMPLOYEE_ID(),
        T.ACTUAL_FINISH = coalesce(T.ACTUAL_FINISH, current_date)
    where T.TASK_STATUS not in (3, 6) and T.TASK_ID in (
        with recursive BELOW as (
            select C.TASK_ID from PM_TASKS C where C.PARENT_TASK_ID = :TASK_ID
            union all
            select C.TASK_ID from PM_TASKS C join BELOW B on C.PARENT_TASK_ID = B.TASK_ID)
        select TASK_ID from BELOW);
end

-- A completed task makes its client active, unless it is so already or has been discontinued; a cancelled one makes
-- the client one that refused, unless it is active, refused or discontinued.
@rights none
create procedure CP_S_UPDATE_CONTRACTOR_STATUS (TASK_ID DOM_ID)
as
    declare variable STATUS smallint;
    declare variable CONTRACTOR_ID DOM_ID;
begin
    select TASK_STATUS, CONTRACTOR_ID from PM_TASKS where TASK_ID = :TASK_ID into :STATUS, :CONTRACTOR_ID;
    if (CONTRACTOR_ID is null) then
        exit;
    if (STATUS = 3) then
        update CRM_CONTRACTORS set CONTRACTOR_STATUS = 4
        where CONTRACTOR_ID = :CONTRACTOR_ID and CONTRACTOR_STATUS not in (4, 6);
    else if (STATUS = 6) then
        update CRM_CONTRACTORS set CONTRACTOR_STATUS = 3
        where CONTRACTOR_ID = :CONTRACTOR_ID and CONTRACTOR_STATUS not in (3, 4, 6);
end

insert into CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TITLE, PROCEDURE_IS_SYSTEM, PROCEDURE_TYPE)
values ('CP_S_COMPLETE_CHILDREN_TASKS', 'Complete children tasks', 1, 'Tasks');
insert into CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TITLE, PROCEDURE_IS_SYSTEM, PROCEDURE_TYPE)
values ('CP_S_UPDATE_CONTRACTOR_STATUS', 'Update contractor status', 1, 'Tasks');
insert into CP_PROCEDURE_PARAMETERS (PROCEDURE_NAME, PARAMETER_NAME, PARAMETER_INDEX, PARAMETER_TYPE)
values ('CP_S_COMPLETE_CHILDREN_TASKS', 'TASK_ID', 1, 'Task');
insert into CP_PROCEDURE_PARAMETERS (PROCEDURE_NAME, PARAMETER_NAME, PARAMETER_INDEX, PARAMETER_TYPE)
values ('CP_S_UPDATE_CONTRACTOR_STATUS', 'TASK_ID', 1, 'Task');
