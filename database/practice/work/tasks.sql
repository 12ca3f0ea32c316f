-- The practice's tasks, issues and requests: what is to be done, by whom and when, for which client. An engagement's
-- project plan is made of them (engagement/plan.sql), and so are the sets of tasks that workflows generate. The
-- program reads and writes them through the user's task views (tasks_views.sql) and DELETE_PM_TASKS; the table is
-- closed to every login.

create exception ERRPMTASKDUEBEFORESTART 'PMTaskDueBeforeStart';

@rights none @key GEN_PM_TASKS_TASK_ID @drawn_key
create table PM_TASKS (
    TASK_ID                DOM_ID,
    ASSIGNEE_ID            DOM_ID references EMPLOYEE on delete set null,
    CREATOR_ID             DOM_ID references EMPLOYEE on delete set null,
    START_DATE             date,
    DUE_DATE               date,
    START_TIME             time,
    DUE_TIME               time,
    ACTUAL_START           timestamp,
    ACTUAL_FINISH          timestamp,
    COMPLETED_BY           DOM_ID references EMPLOYEE on delete set null,
    TASK_TITLE             varchar(150),
    TASK_DESCRIPTION       varchar(4096),
    TASK_DURATION          integer, -- hours
    -- planned, open, in progress, completed, waiting, deferred, cancelled
    TASK_STATUS            smallint default 0 check (TASK_STATUS between 0 and 6),
    TASK_TYPE              smallint default 0 check (TASK_TYPE between 0 and 2), -- task, issue, request
    TASK_PRIORITY          smallint default 0 check (TASK_PRIORITY between 0 and 4), -- none, low, normal, high, urgent
    TASK_VISIBILITY        smallint default 0 check (TASK_VISIBILITY between 0 and 2), -- default, public, private
    PARENT_TASK_ID         DOM_ID references PM_TASKS on delete set null,
    -- finish to start, start to start, finish to finish, start to finish
    PARENT_TASK_RELATION   smallint check (PARENT_TASK_RELATION between 0 and 3),
    PREVIOUS_TASK_RELATION smallint check (PREVIOUS_TASK_RELATION between 0 and 3),
    TASK_NO                integer,
    IS_GROUP_TASK          DOM_BOOLEAN,
    IS_SCHEDULED           DOM_BOOLEAN,
    WAITING_FOR_ACTIVATION DOM_BOOLEAN,
    CONTRACTOR_ID          DOM_ID references CRM_CONTRACTORS on delete set null,
    SUBCONTRACTOR_ID       DOM_ID references CRM_CONTRACTORS on delete set null,
    OFFICE_ID              DOM_ID references ORGANISATION_OFFICES on delete set null,
    DEPARTMENT_ID          DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    VISIBLE_FOR_CLIENT     DOM_BOOLEAN,
    @folder_and_thread()
);

-- A task is due on or after its start, on the day and, when both times are given, at the hour.
create trigger PM_TASKS_PERIOD for PM_TASKS before insert or update position 5
as
begin
    if (new.DUE_DATE < new.START_DATE
        or new.DUE_DATE = new.START_DATE and new.DUE_TIME < new.START_TIME) then
        exception ERRPMTASKDUEBEFORESTART;
end

create trigger PM_TASKS_FOLDER for PM_TASKS before insert position 10
as
begin
    @create_folder_and_thread('Task')
end

-- The files and the discussion go with the task; its activities and history follow it by their references.
create trigger PM_TASKS_DELETE_FOLDER for PM_TASKS after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID and OBJECT_TYPE = 'Task';
    delete from DISCUSSION_THREADS where THREAD_ID = old.THREAD_ID and OBJECT_TYPE = 'Task';
end

-- Whoever created a task or has it to do stays, so that the task keeps saying who.
create trigger EMPLOYEE_KEEP_TASKS for EMPLOYEE before delete position 30
as
begin
    if (exists (select 1 from PM_TASKS where CREATOR_ID = old.EMPLOYEE_ID)
        or exists (select 1 from PM_TASKS where ASSIGNEE_ID = old.EMPLOYEE_ID)) then
        exception ERREMPLOYEEUSEDINTASKS;
end

@rights none
create table PM_TASK_TAGS (
    TAG_ID  DOM_ID references NOM_TAGS on delete cascade,
    TASK_ID DOM_ID references PM_TASKS on delete cascade,
    primary key (TAG_ID, TASK_ID)
);

-- The task a workflow generated it from: its template, the template's task and the run that made it.
@rights none
create table PM_TASK_LINK_WORKFLOW (
    TASK_ID          DOM_ID references PM_TASKS on delete cascade,
    WORKFLOW_ID      DOM_ID references PM_WORKFLOWS on delete cascade,
    WORKFLOW_TASK_ID DOM_ID,
    INSTANCE_ID      DOM_ID,
    primary key (TASK_ID)
);

-- Each change of a task's status or assignee, whoever makes it and however: the views, the plan, the activities.
-- STATUS_DURATION is the time in minutes that the task spent in its previous state: since the last change, or since it
-- was made.
@rights none @key @log none
create table PM_TASK_STATUS_CHANGE (
    CHANGE_ID       DOM_ID,
    TASK_ID         DOM_ID not null references PM_TASKS on delete cascade,
    CHANGE_DATE     timestamp default current_timestamp,
    OLD_STATUS      smallint,
    NEW_STATUS      smallint,
    STATUS_DURATION bigint,
    OLD_ASSIGNEE    DOM_ID references EMPLOYEE on delete set null,
    NEW_ASSIGNEE    DOM_ID references EMPLOYEE on delete set null
);

create trigger PM_TASKS_STATUS_LOG for PM_TASKS after update position 50
as
declare SINCE timestamp;
begin
    if (new.TASK_STATUS is not distinct from old.TASK_STATUS
        and new.ASSIGNEE_ID is not distinct from old.ASSIGNEE_ID) then
        exit;
    SINCE = coalesce((select first 1 C.CHANGE_DATE from PM_TASK_STATUS_CHANGE C where C.TASK_ID = new.TASK_ID
        order by C.CHANGE_ID desc), old.CREATEDON, current_timestamp);
    insert into PM_TASK_STATUS_CHANGE (TASK_ID, CHANGE_DATE, OLD_STATUS, NEW_STATUS, STATUS_DURATION, OLD_ASSIGNEE,
        NEW_ASSIGNEE)
    values (new.TASK_ID, current_timestamp, old.TASK_STATUS, new.TASK_STATUS,
        datediff(minute from :SINCE to current_timestamp), old.ASSIGNEE_ID, new.ASSIGNEE_ID);
end

-- The names of the things to be achieved by an activity, which the extended phone call offers.
@rights none @key GEN_PM_TASK_OBJECTIVES_ID @drawn_key
create table PM_TASK_OBJECTIVES (
    OBJECTIVE_ID   DOM_ID,
    OBJECTIVE_NAME varchar(40) not null
);

@rights Nomenclatures, all read @writes PM_TASK_OBJECTIVES
create view VIEW_PM_TASK_OBJECTIVES as
select OBJECTIVE_ID, OBJECTIVE_NAME from PM_TASK_OBJECTIVES;

-- Whether a task is enabled: one without a parent or a relation to it always is, and so is one that is under way
-- itself. Otherwise its parent decides: under way (in progress or deferred) or finished (completed or cancelled) for a
-- finish-to-start child, begun for the other relations.
@macro task_enabled(T, PARENT)
    iif(${T}.PARENT_TASK_ID is null or ${T}.PARENT_TASK_RELATION is null or ${T}.TASK_STATUS in (2, 5)
        or ${PARENT}.TASK_STATUS in (2, 3, 5, 6) or ${PARENT}.TASK_STATUS > 0 and ${T}.PARENT_TASK_RELATION > 0, 1, 0)
@end

-- Every column of a task, with whether it is enabled and the workflow it came from.
@macro task_columns(T)
    ${T}.TASK_ID, ${T}.TASK_TYPE, ${T}.TASK_TITLE, ${T}.TASK_DESCRIPTION, ${T}.TASK_STATUS, ${T}.TASK_PRIORITY,
    ${T}.CREATOR_ID, ${T}.ASSIGNEE_ID, ${T}.COMPLETED_BY, ${T}.START_DATE, ${T}.DUE_DATE, ${T}.START_TIME,
    ${T}.DUE_TIME, ${T}.ACTUAL_START, ${T}.ACTUAL_FINISH, ${T}.TASK_DURATION, ${T}.CONTRACTOR_ID,
    ${T}.SUBCONTRACTOR_ID, ${T}.OFFICE_ID, ${T}.DEPARTMENT_ID, ${T}.VISIBLE_FOR_CLIENT, ${T}.TASK_VISIBILITY,
    ${T}.PARENT_TASK_ID, ${T}.PARENT_TASK_RELATION, ${T}.PREVIOUS_TASK_RELATION, ${T}.TASK_NO, ${T}.IS_GROUP_TASK,
    ${T}.IS_SCHEDULED, ${T}.WAITING_FOR_ACTIVATION, ${T}.FOLDER_ID, ${T}.THREAD_ID,
    @task_enabled(${T}, ${T}_PARENT) as TASK_ENABLED,
    ${T}_LW.WORKFLOW_ID, ${T}_W.WORKFLOW_CODE, ${T}_W.WORKFLOW_NAME
@end

@macro task_column_joins(T)
    left join PM_TASKS ${T}_PARENT on ${T}_PARENT.TASK_ID = ${T}.PARENT_TASK_ID
    left join PM_TASK_LINK_WORKFLOW ${T}_LW on ${T}_LW.TASK_ID = ${T}.TASK_ID
    left join PM_WORKFLOWS ${T}_W on ${T}_W.WORKFLOW_ID = ${T}_LW.WORKFLOW_ID
@end

-- The tasks that concern the current employee: his own, those he created or completed, and those of the plans that he
-- may read, as the plan shows them, but for a private one, which is only for those it is theirs, as in every task view.
-- A member denied the engagement does not read its plan, and so not its tasks.
@rights all read
create view VIEW_PM_TASKS as
select @task_columns(T), T.CREATEDBY, T.CREATEDON, T.MODIFIEDBY, T.MODIFIEDON
from PM_TASKS T
@task_column_joins(T)
where CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY)
    or T.TASK_VISIBILITY is distinct from 2
        and exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = T.TASK_ID and @plan_readable(S.AUDIT_ID));

-- Merged clients leave their tasks, as client and as subcontractor, to the client that remains.
@merge_clients_in('PM_TASKS', 'CONTRACTOR_ID')
@merge_clients_in('PM_TASKS', 'SUBCONTRACTOR_ID')
