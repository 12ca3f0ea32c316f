-- The timeline of a task: its activities, each of a kind (a phone call, a meeting, an e-mail, its completion...), and
-- the history of its status and assignee. Only the task's assignee and its creator write activities; whoever sees the
-- task reads them.

@rights none @key GEN_PM_TASK_ACTIVITY_ID @drawn_key
create table PM_TASK_ACTIVITY (
    ACTIVITY_ID        DOM_ID,
    TASK_ID            DOM_ID not null references PM_TASKS on delete cascade,
    ACTIVITY_TYPE      varchar(31) not null,
    EMPLOYEE_ID        DOM_ID references EMPLOYEE on delete set null, -- who wrote it last
    ACTIVITY_DATE      timestamp,
    ACTIVITY_NOTE      varchar(1024), -- the instructions
    ACTIVITY_STAGE     smallint default 0 check (ACTIVITY_STAGE between 0 and 1), -- active, completed
    ACTIVITY_RESULT    varchar(1024),
    NEXT_ACTIVITY_TYPE varchar(31),
    NEXT_ACTIVITY_ID   DOM_ID references PM_TASK_ACTIVITY on delete set null,
    NEW_ASSIGNEE       DOM_ID references EMPLOYEE on delete set null -- to whom it hands the task
);

create trigger PM_TASK_ACTIVITY_DATE for PM_TASK_ACTIVITY before insert or update position 5
as
begin
    new.ACTIVITY_DATE = current_timestamp;
end

-- Who may write the task's activities: its assignee and its creator, as they stand now.
@rights PMTasks read
create procedure PM_TASK_CAN_EDIT_ACTIVITY (TASK_ID DOM_ID, ACTIVITY_ID DOM_ID)
returns (PERMITTED smallint)
as
begin
    PERMITTED = iif(USER_IS_DATABASE_ADMIN() = 1 or USER_MAY_CHANGE_PM_TASK(TASK_ID) = 1, 1, 0);
    suspend;
end

-- Whether an activity may hand the task to the employee: every handover is allowed to whoever may write the activity.
@rights PMTasks read
create procedure PM_TASK_CAN_CHANGE_ASSIGNMENT (TASK_ID DOM_ID, NEW_ASSIGNEE DOM_ID)
returns (PERMITTED smallint)
as
begin
    PERMITTED = 1;
    suspend;
end

-- The activities of the tasks that the current employee sees.
@rights PMTasks
create view VIEW_PM_TASK_ACTIVITY as
select A.ACTIVITY_ID, A.TASK_ID, A.ACTIVITY_TYPE, A.EMPLOYEE_ID, E.EMPLOYEE_NAME, A.ACTIVITY_DATE,
    A.CREATEDON as ACTIVITY_CREATED, A.ACTIVITY_NOTE, A.ACTIVITY_STAGE, A.ACTIVITY_RESULT, A.NEXT_ACTIVITY_TYPE,
    A.NEXT_ACTIVITY_ID, A.NEW_ASSIGNEE
from PM_TASK_ACTIVITY A
left join EMPLOYEE E on E.EMPLOYEE_ID = A.EMPLOYEE_ID
where @task_visible(A.TASK_ID);

-- The right to write is judged on the task as it stands, before any handover that the activity makes; the activity and
-- the handover are then one write, which a task of an engagement's plan refuses whole when the plan's own view would
-- refuse the handover (CHECK_PLAN_TASK_CHANGE). The writer is stamped by the server.
create trigger VIEW_PM_TASK_ACTIVITY_WRITE for VIEW_PM_TASK_ACTIVITY before insert or update or delete position 100
as
declare TASK_ID DOM_ID;
begin
    if (deleting) then
        exception ERRINCORRECTOPERATION;
    TASK_ID = iif(inserting, new.TASK_ID, old.TASK_ID);
    if ((select PERMITTED from PM_TASK_CAN_EDIT_ACTIVITY(:TASK_ID, iif(inserting, new.ACTIVITY_ID, old.ACTIVITY_ID)))
        is distinct from 1) then
        exception ERRNOPERMISSIONS;
    if (inserting) then
    begin
        if (new.ACTIVITY_ID is null or new.ACTIVITY_ID < 1) then
            new.ACTIVITY_ID = gen_id(GEN_PM_TASK_ACTIVITY_ID, 1);
        insert into PM_TASK_ACTIVITY (ACTIVITY_ID, TASK_ID, ACTIVITY_TYPE, EMPLOYEE_ID, ACTIVITY_NOTE, ACTIVITY_STAGE,
            ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE, NEXT_ACTIVITY_ID, NEW_ASSIGNEE)
        values (new.ACTIVITY_ID, new.TASK_ID, new.ACTIVITY_TYPE, CURRENT_EMPLOYEE_ID(), new.ACTIVITY_NOTE,
            new.ACTIVITY_STAGE, new.ACTIVITY_RESULT, new.NEXT_ACTIVITY_TYPE, new.NEXT_ACTIVITY_ID, new.NEW_ASSIGNEE);
    end
    else
        update PM_TASK_ACTIVITY set ACTIVITY_TYPE = new.ACTIVITY_TYPE, EMPLOYEE_ID = CURRENT_EMPLOYEE_ID(),
            ACTIVITY_NOTE = new.ACTIVITY_NOTE, ACTIVITY_STAGE = new.ACTIVITY_STAGE,
            ACTIVITY_RESULT = new.ACTIVITY_RESULT, NEXT_ACTIVITY_TYPE = new.NEXT_ACTIVITY_TYPE,
            NEXT_ACTIVITY_ID = new.NEXT_ACTIVITY_ID, NEW_ASSIGNEE = new.NEW_ASSIGNEE
        where ACTIVITY_ID = old.ACTIVITY_ID;
    if (new.NEW_ASSIGNEE is not null and (inserting or new.NEW_ASSIGNEE is distinct from old.NEW_ASSIGNEE)
        and (select PERMITTED from PM_TASK_CAN_CHANGE_ASSIGNMENT(:TASK_ID, new.NEW_ASSIGNEE)) = 1
        and exists (select 1 from PM_TASKS T where T.TASK_ID = :TASK_ID
            and T.ASSIGNEE_ID is distinct from new.NEW_ASSIGNEE)) then
    begin
        execute procedure CHECK_PLAN_TASK_CHANGE(TASK_ID, 2, new.NEW_ASSIGNEE);
        update PM_TASKS set ASSIGNEE_ID = new.NEW_ASSIGNEE where TASK_ID = :TASK_ID;
    end
end

-- The history of the tasks that the current employee sees, with the names of the assignees.
@rights PMTasks read
create view VIEW_PM_TASK_STATUS_CHANGE as
select C.CHANGE_ID, C.TASK_ID, C.CHANGE_DATE, C.OLD_STATUS, C.NEW_STATUS, C.STATUS_DURATION, C.OLD_ASSIGNEE,
    EO.EMPLOYEE_NAME as OLD_ASSIGNEE_NAME, C.NEW_ASSIGNEE, EN.EMPLOYEE_NAME as NEW_ASSIGNEE_NAME, C.CREATEDBY
from PM_TASK_STATUS_CHANGE C
left join EMPLOYEE EO on EO.EMPLOYEE_ID = C.OLD_ASSIGNEE
left join EMPLOYEE EN on EN.EMPLOYEE_ID = C.NEW_ASSIGNEE
where @task_visible(C.TASK_ID);

