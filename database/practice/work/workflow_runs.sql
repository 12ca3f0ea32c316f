-- Making tasks from a template, and what those tasks do when they are made, changed or completed: the procedures of
-- the catalogue, each taking the key of a task.

create exception ERRWORKFLOWHASNOTASKS 'WorkflowHasNoTasks';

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
        T.ACTUAL_FINISH = coalesce(T.ACTUAL_FINISH, current_timestamp)
    where T.TASK_STATUS not in (3, 6) and T.TASK_ID in (
        with recursive BELOW as (
            select C.TASK_ID from PM_TASKS C where C.PARENT_TASK_ID = :TASK_ID
            union all
            select C.TASK_ID from PM_TASKS C join BELOW B on C.PARENT_TASK_ID = B.TASK_ID)
        select TASK_ID from BELOW);
end

-- A completed task makes its client active, unless it is so already or has been discontinued; a cancelled one makes
-- the client one that refused, unless it is active, refused or discontinued. The task or its client missed as a
-- colleague's save of it is taken back is refused as a change at the same moment: the task would be completed with
-- its client's status left as it was.
@rights none
create procedure CP_S_UPDATE_CONTRACTOR_STATUS (TASK_ID DOM_ID)
as
    declare variable STATUS smallint;
    declare variable CONTRACTOR_ID DOM_ID;
    declare variable CONTRACTOR_STATUS smallint;
begin
    select TASK_STATUS, CONTRACTOR_ID from PM_TASKS where TASK_ID = :TASK_ID into :STATUS, :CONTRACTOR_ID;
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    if (CONTRACTOR_ID is null or STATUS is distinct from 3 and STATUS is distinct from 6) then
        exit;
    select CONTRACTOR_STATUS from CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID into :CONTRACTOR_STATUS;
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    if (STATUS = 3 and CONTRACTOR_STATUS not in (4, 6) or STATUS = 6 and CONTRACTOR_STATUS not in (3, 4, 6)) then
    begin
        update CRM_CONTRACTORS set CONTRACTOR_STATUS = iif(:STATUS = 3, 4, 3)
        where CONTRACTOR_ID = :CONTRACTOR_ID
            and (:STATUS = 3 and CONTRACTOR_STATUS not in (4, 6) or CONTRACTOR_STATUS not in (3, 4, 6));
        if (row_count = 0) then
            exception ERRCHANGEDBYANOTHERUSER;
    end
end

-- A procedure of this program that events may run, in the catalogue with its one parameter.
@macro catalogued(NAME, TITLE)
insert into CP_EVENT_PROCEDURES (PROCEDURE_NAME) values ('${NAME}');
insert into CP_PROCEDURES (PROCEDURE_NAME, PROCEDURE_TITLE, PROCEDURE_IS_SYSTEM, PROCEDURE_TYPE)
values ('${NAME}', '${TITLE}', 1, 'Tasks');
insert into CP_PROCEDURE_PARAMETERS (PROCEDURE_NAME, PARAMETER_NAME, PARAMETER_INDEX, PARAMETER_TYPE)
values ('${NAME}', 'TASK_ID', 1, 'Task');
@end

@catalogued(CP_S_COMPLETE_CHILDREN_TASKS, Complete children tasks)
@catalogued(CP_S_UPDATE_CONTRACTOR_STATUS, Update contractor status)

-- One row for each run that made tasks from a template; a repeat of a run names the task whose completion made it.
@rights none @key
create table PM_WORKFLOW_INSTANCES (
    INSTANCE_ID       DOM_ID,
    INSTANCE_SOURCE   DOM_SHORTSTRING,
    REPEAT_OF_TASK_ID DOM_ID
);

alter table PM_TASK_LINK_WORKFLOW
    add foreign key (WORKFLOW_TASK_ID) references PM_WORKFLOW_TASKS on delete set null,
    add foreign key (INSTANCE_ID) references PM_WORKFLOW_INSTANCES on delete set null;

alter table PM_WORKFLOW_INSTANCES add foreign key (REPEAT_OF_TASK_ID) references PM_TASKS on delete set null;

-- Runs the procedures of one kind of event of the template task that the task was made from, in their order. A
-- procedure of this program is called by its name; another one that the catalogue names, as a quoted identifier, with
-- the rights of the user, and only while it exists and the database's owner lets events run it (CP_EVENT_PROCEDURES):
-- one that he has taken back since it was catalogued is refused as one dropped is.
@rights none
create procedure WF_EVENT_RUN (TASK_ID DOM_ID, EVENT_TYPE smallint)
as
    declare variable PROCEDURE_NAME varchar(31);
begin
    for select E.PROCEDURE_NAME
        from PM_TASK_LINK_WORKFLOW L
        join PM_WORKFLOW_TASK_EVENTS E on E.TASK_ID = L.WORKFLOW_TASK_ID and E.EVENT_TYPE = :EVENT_TYPE
        where L.TASK_ID = :TASK_ID
        order by E.EVENT_NO, E.EVENT_ID
        into :PROCEDURE_NAME
    do
    begin
        if (PROCEDURE_NAME = 'CP_S_COMPLETE_CHILDREN_TASKS') then
            execute procedure CP_S_COMPLETE_CHILDREN_TASKS(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_UPDATE_CONTRACTOR_STATUS') then
            execute procedure CP_S_UPDATE_CONTRACTOR_STATUS(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_LINK_TO_CONTRACTOR_PRODUCT') then
            execute procedure CP_S_LINK_TO_CONTRACTOR_PRODUCT(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_COPY_FILES_TO_NEXT_TASK') then
            execute procedure CP_S_COPY_FILES_TO_NEXT_TASK(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WORKFLOW_1M') then
            execute procedure CP_S_CREATE_SHIFTED_WORKFLOW_1M(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WORKFLOW_3M') then
            execute procedure CP_S_CREATE_SHIFTED_WORKFLOW_3M(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WORKFLOW_1Y') then
            execute procedure CP_S_CREATE_SHIFTED_WORKFLOW_1Y(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WF_1M_ENG') then
            execute procedure CP_S_CREATE_SHIFTED_WF_1M_ENG(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WF_3M_ENG') then
            execute procedure CP_S_CREATE_SHIFTED_WF_3M_ENG(:TASK_ID);
        else if (PROCEDURE_NAME = 'CP_S_CREATE_SHIFTED_WF_1Y_ENG') then
            execute procedure CP_S_CREATE_SHIFTED_WF_1Y_ENG(:TASK_ID);
        else
        begin
            if (not exists (select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :PROCEDURE_NAME)) then
                exception ERRWORKFLOWPROCEDUREMISSING;
            if (not exists (select 1 from CP_EVENT_PROCEDURES where PROCEDURE_NAME = :PROCEDURE_NAME)) then
                exception ERRWORKFLOWPROCEDURENOTACTION;
            execute statement ('execute procedure ' || QUOTED_NAME(:PROCEDURE_NAME) || ' (?)') (:TASK_ID);
        end
    end
end

@rights none
create procedure WF_EVENT_MANUAL (TASK_ID DOM_ID)
as
begin
    execute procedure WF_EVENT_RUN(:TASK_ID, 0);
end

@rights none
create procedure WF_EVENT_CHANGE (TASK_ID DOM_ID)
as
begin
    execute procedure WF_EVENT_RUN(:TASK_ID, 2);
end

@rights none
create procedure WF_EVENT_COMPLETE (TASK_ID DOM_ID)
as
begin
    execute procedure WF_EVENT_RUN(:TASK_ID, 3);
end

-- The create events of a run's root task and of every task below it.
@rights none
create procedure WF_EVENT_CREATE (ROOT_TASK_ID DOM_ID)
as
    declare variable TASK_ID DOM_ID;
begin
    for with recursive BELOW as (
            select T.TASK_ID, 0 as DEPTH from PM_TASKS T where T.TASK_ID = :ROOT_TASK_ID
            union all
            select C.TASK_ID, B.DEPTH + 1 from PM_TASKS C join BELOW B on C.PARENT_TASK_ID = B.TASK_ID)
        select B.TASK_ID from BELOW B join PM_TASK_LINK_WORKFLOW L on L.TASK_ID = B.TASK_ID
        order by B.DEPTH, B.TASK_ID
        into :TASK_ID
    do
        execute procedure WF_EVENT_RUN(:TASK_ID, 1);
end

-- Whatever writes a task made from a template, its completion or cancellation runs the template task's complete
-- events, and any other change its change events.
create trigger PM_TASKS_WORKFLOW_EVENTS for PM_TASKS after insert or update position 200
as
begin
    if (not exists (select 1 from PM_TASK_LINK_WORKFLOW where TASK_ID = new.TASK_ID)) then
        exit;
    if (new.TASK_STATUS in (3, 6) and (inserting or old.TASK_STATUS not in (3, 6))) then
        execute procedure WF_EVENT_COMPLETE(new.TASK_ID);
    else if (updating) then
        execute procedure WF_EVENT_CHANGE(new.TASK_ID);
end

-- Makes a task for every task of the template, parents before their children, each linked to its template task and
-- to the run: for the responsible person where the template says so, dated by the template's offsets in days from the
-- dates given (today without them), for the client given. The root task takes the title and the description given.
@rights none
create procedure WF_GENERATE (WORKFLOW_ID DOM_ID, RESPONSIBLE_ID DOM_ID, START_DATE date, DUE_DATE date,
    CONTRACTOR_ID DOM_ID, TITLE varchar(150), DESCRIPTION varchar(4096))
returns (ROOT_TASK_ID DOM_ID)
as
    declare variable CREATOR_ID DOM_ID;
    declare variable INSTANCE_ID DOM_ID;
    declare variable NEW_TASK DOM_ID;
    declare variable NEW_PARENT DOM_ID;
    declare variable IS_ROOT boolean;
begin
    if (not exists (select 1 from PM_WORKFLOWS where WORKFLOW_ID = :WORKFLOW_ID)) then
        exception ERRNODATA;
    CREATOR_ID = CURRENT_EMPLOYEE_ID();
    insert into PM_WORKFLOW_INSTANCES (INSTANCE_SOURCE) values ('Workflow') returning INSTANCE_ID into :INSTANCE_ID;
    for with recursive TREE as (
            select T.TASK_ID, 0 as DEPTH from PM_WORKFLOW_TASKS T
            where T.WORKFLOW_ID = :WORKFLOW_ID and T.PARENT_TASK_ID is null
            union all
            select C.TASK_ID, P.DEPTH + 1 from PM_WORKFLOW_TASKS C join TREE P on C.PARENT_TASK_ID = P.TASK_ID)
        select W.*, TREE.DEPTH from TREE join PM_WORKFLOW_TASKS W on W.TASK_ID = TREE.TASK_ID
        order by TREE.DEPTH, W.TASK_NO, W.TASK_ID
        as cursor W
    do
    begin
        NEW_TASK = gen_id(GEN_PM_TASKS_TASK_ID, 1);
        NEW_PARENT = (select NEW_ID from GTT_PM_WORKFLOW_KEYS
            where RUN_ID = :INSTANCE_ID and OLD_ID = :W.PARENT_TASK_ID);
        IS_ROOT = ROOT_TASK_ID is null and NEW_PARENT is null;
        insert into PM_TASKS (TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH,
            COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, TASK_TYPE, TASK_PRIORITY,
            TASK_VISIBILITY, PARENT_TASK_ID, PARENT_TASK_RELATION, PREVIOUS_TASK_RELATION, TASK_NO, IS_GROUP_TASK,
            IS_SCHEDULED, WAITING_FOR_ACTIVATION, CONTRACTOR_ID, SUBCONTRACTOR_ID, OFFICE_ID, DEPARTMENT_ID,
            VISIBLE_FOR_CLIENT)
        values (:NEW_TASK, iif(:W.ASSIGNEE_RESPONSIBLE_PERSON = 1, :RESPONSIBLE_ID, :W.ASSIGNEE_EMPLOYEE_ID),
            :CREATOR_ID,
            dateadd(:W.TASK_START_OFFSET day to coalesce(:START_DATE, current_date)),
            dateadd(:W.TASK_DUE_OFFSET day to coalesce(:DUE_DATE, current_date)),
            iif(:W.TASK_STATUS > 1, current_timestamp, null), iif(:W.TASK_STATUS in (3, 6), current_timestamp, null),
            iif(:W.TASK_STATUS in (3, 6), :CREATOR_ID, null),
            iif(:IS_ROOT, coalesce(:TITLE, :W.TASK_TITLE), :W.TASK_TITLE),
            iif(:IS_ROOT, coalesce(:DESCRIPTION, :W.TASK_DESCRIPTION), :W.TASK_DESCRIPTION),
            :W.TASK_DURATION, :W.TASK_STATUS, :W.TASK_TYPE, :W.TASK_PRIORITY, :W.TASK_VISIBILITY, :NEW_PARENT,
            :W.PARENT_TASK_RELATION, :W.PREVIOUS_TASK_RELATION, :W.TASK_NO, :W.IS_GROUP_TASK, 0,
            iif(:W.PARENT_TASK_RELATION in (0, 1) or :W.PREVIOUS_TASK_RELATION in (0, 1), 1, 0),
            :CONTRACTOR_ID, :W.ASSIGNEE_SUBCONTRACTOR_ID, :W.ASSIGNEE_OFFICE_ID, :W.ASSIGNEE_DEPARTMENT_ID,
            :W.VISIBLE_FOR_CLIENT);
        if (IS_ROOT) then
            ROOT_TASK_ID = NEW_TASK;
        insert into GTT_PM_WORKFLOW_KEYS (RUN_ID, OLD_ID, NEW_ID) values (:INSTANCE_ID, :W.TASK_ID, :NEW_TASK);
        insert into PM_TASK_LINK_WORKFLOW (TASK_ID, WORKFLOW_ID, WORKFLOW_TASK_ID, INSTANCE_ID)
        values (:NEW_TASK, :WORKFLOW_ID, :W.TASK_ID, :INSTANCE_ID);
        insert into PM_TASK_TAGS (TAG_ID, TASK_ID)
        select TAG_ID, :NEW_TASK from PM_WORKFLOW_TASKS_TAG where TASK_ID = :W.TASK_ID;
        insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_MIME_TYPE, FILE_SIZE,
            FILE_PINNED)
        select T.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_MIME_TYPE, F.FILE_SIZE, 0
        from PM_WORKFLOW_TASK_FILES F
        join PM_TASKS T on T.TASK_ID = :NEW_TASK
        where F.TASK_ID = :W.TASK_ID and T.FOLDER_ID is not null
        order by F.FILE_ID;
    end
    if (ROOT_TASK_ID is null) then
        exception ERRWORKFLOWHASNOTASKS;
    suspend;
end

@rights none
create procedure WF_CREATE (WORKFLOW_ID DOM_ID, RESPONSIBLE_ID DOM_ID = null, START_DATE date = null,
    DUE_DATE date = null)
returns (ROOT_TASK_ID DOM_ID)
as
begin
    ROOT_TASK_ID = (select ROOT_TASK_ID from WF_GENERATE(:WORKFLOW_ID, :RESPONSIBLE_ID, :START_DATE, :DUE_DATE, null,
        null, null));
    suspend;
end

-- The tasks of a template for a client, for the employee given or else the client's account manager, with their
-- create events run. Only who may write tasks and read clients makes them.
@rights PMTasks
create procedure WF_CREATE_FROM_CONTRACTOR (WORKFLOW_ID DOM_ID, CONTRACTOR_ID DOM_ID, TITLE varchar(150),
    DESCRIPTION varchar(4096), START_DATE date = null, DUE_DATE date = null, ASSIGNEE_ID DOM_ID = null)
returns (TASK_ID DOM_ID)
as
    declare variable RESPONSIBLE_ID DOM_ID;
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and (USER_PERMISSION('PMTasks') <> 'W' or USER_PERMISSION('Contractors') = 'N'))
    then
        exception ERRNOPERMISSIONS;
    if (not exists (select 1 from CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID)) then
        exception ERRNODATA;
    RESPONSIBLE_ID = coalesce(ASSIGNEE_ID,
        (select ACCOUNT_MANAGER_ID from CRM_CONTRACTORS where CONTRACTOR_ID = :CONTRACTOR_ID));
    TASK_ID = (select ROOT_TASK_ID from WF_GENERATE(:WORKFLOW_ID, :RESPONSIBLE_ID, :START_DATE, :DUE_DATE,
        :CONTRACTOR_ID, nullif(trim(:TITLE), ''), nullif(trim(:DESCRIPTION), '')));
    execute procedure WF_EVENT_CREATE(:TASK_ID);
    suspend;
end

-- Into NUMBER, the highest number of the engagement's plan, under a lock of the plan's row that the transaction keeps:
-- two runs at the same moment would otherwise both follow the same number. The later one meets the lock of the row
-- that stands, or the row that the first one added, and is refused as a conflict with another user's change, as a plan
-- that is being created refuses it.
@macro number_after_the_plan(AUDIT_ID, NUMBER)
    begin
        update or insert into AD_AUDIT_PLAN (AUDIT_ID) values (${AUDIT_ID}) matching (AUDIT_ID);
        when gdscode unique_key_violation, gdscode deadlock, gdscode update_conflict do
            exception ERRCHANGEDBYANOTHERUSER;
    end
    ${NUMBER} = coalesce((select max(TASK_NO) from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = ${AUDIT_ID}), 0);
@end

-- The tasks of a template for an engagement: for its team leader and its client, each entered into the engagement's
-- project plan after the tasks it holds, in the template's order, with their create events run. A plan's number says
-- where a task stands in the printed plan, so the template's own numbers follow the plan's highest rather than repeat
-- those of its first tasks.
@rights PMTasks
create procedure WF_CREATE_FROM_ENGAGEMENT (WORKFLOW_ID DOM_ID, ENGAGEMENT_ID DOM_ID, TITLE varchar(150),
    DESCRIPTION varchar(4096))
returns (TASK_ID DOM_ID)
as
    declare variable LEADER_ID DOM_ID;
    declare variable CONTRACTOR_ID DOM_ID;
    declare variable INSTANCE_ID DOM_ID;
    declare variable LAST_NO integer;
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('PMTasks') <> 'W') then
        exception ERRNOPERMISSIONS;
    select AUDIT_TEAM_LEADER, CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :ENGAGEMENT_ID
    into :LEADER_ID, :CONTRACTOR_ID;
    if (row_count = 0) then
        exception ERRNODATA;
    -- Only the team leader or the manager adds to an engagement's plan, as in the plan itself; the plan's table asks
    -- only for a member of the team of an open engagement.
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(:ENGAGEMENT_ID, 0, 0);
    TASK_ID = (select ROOT_TASK_ID from WF_GENERATE(:WORKFLOW_ID, :LEADER_ID, null, null, :CONTRACTOR_ID,
        nullif(trim(:TITLE), ''), nullif(trim(:DESCRIPTION), '')));
    INSTANCE_ID = (select INSTANCE_ID from PM_TASK_LINK_WORKFLOW where TASK_ID = :TASK_ID);
    -- The plan's table refuses a completed engagement.
    @number_after_the_plan(:ENGAGEMENT_ID, LAST_NO)
    insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, TASK_NO)
    select T.TASK_ID, :ENGAGEMENT_ID, :LAST_NO + coalesce(T.TASK_NO, 0)
    from PM_TASK_LINK_WORKFLOW L join PM_TASKS T on T.TASK_ID = L.TASK_ID
    where L.INSTANCE_ID = :INSTANCE_ID;
    execute procedure WF_EVENT_CREATE(:TASK_ID);
    suspend;
end

-- The task is linked to every product of its client that it is not linked to yet.
@rights none
create procedure CP_S_LINK_TO_CONTRACTOR_PRODUCT (TASK_ID DOM_ID)
as
begin
    insert into PM_TASK_LINK_PRODUCT (TASK_ID, PRODUCT_ID)
    select T.TASK_ID, P.PRODUCT_ID from PM_TASKS T
    join CRM_CONTRACTOR_PRODUCTS P on P.CONTRACTOR_ID = T.CONTRACTOR_ID
    where T.TASK_ID = :TASK_ID
        and not exists (select 1 from PM_TASK_LINK_PRODUCT L where L.TASK_ID = T.TASK_ID and L.PRODUCT_ID = P.PRODUCT_ID);
end

-- The task's files go to the next task below the same parent of the same run, but for those of a name it has. Tasks
-- that share a number follow each other by key, as the template's editor shows them and as the run made them.
@rights none
create procedure CP_S_COPY_FILES_TO_NEXT_TASK (TASK_ID DOM_ID)
as
    declare variable FROM_FOLDER DOM_ID;
    declare variable TO_FOLDER DOM_ID;
begin
    FROM_FOLDER = (select FOLDER_ID from PM_TASKS where TASK_ID = :TASK_ID);
    TO_FOLDER = (select first 1 N.FOLDER_ID
        from PM_TASKS T
        join PM_TASK_LINK_WORKFLOW L on L.TASK_ID = T.TASK_ID
        join PM_TASK_LINK_WORKFLOW NL on NL.INSTANCE_ID = L.INSTANCE_ID and NL.TASK_ID <> T.TASK_ID
        join PM_TASKS N on N.TASK_ID = NL.TASK_ID
        where T.TASK_ID = :TASK_ID and N.PARENT_TASK_ID is not distinct from T.PARENT_TASK_ID
            and (N.TASK_NO > T.TASK_NO or N.TASK_NO = T.TASK_NO and N.TASK_ID > T.TASK_ID)
        order by N.TASK_NO, N.TASK_ID);
    if (FROM_FOLDER is null or TO_FOLDER is null) then
        exit;
    insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_MIME_TYPE, FILE_SIZE,
        FILE_PINNED)
    select :TO_FOLDER, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_MIME_TYPE, F.FILE_SIZE, F.FILE_PINNED
    from AD_ATTACHMENT_FILES F
    where F.FOLDER_ID = :FROM_FOLDER
        and not exists (select 1 from AD_ATTACHMENT_FILES H where H.FOLDER_ID = :TO_FOLDER and H.FILE_NAME = F.FILE_NAME)
    order by F.FILE_ID;
end

-- The task's template made again, each new task for the client, people, office and department of its counterpart in
-- the task's run and dated as it was, MONTHS later; the new tasks join the engagements' plans that their
-- counterparts are in, with their reviewers, after the tasks each plan holds, as a template run for an engagement
-- does: a repeat does not share the numbers of the run before it. With ONLY_OPEN_ENGAGEMENTS, nothing is made once an
-- engagement of the run is completed, rejected or terminated. Whoever completes the task makes the repeat, and so adds
-- to those plans: he must be on the engagement's team with at least read access to it as it stands now (a reader
-- holds nothing of the engagement that would keep a denial from him), and the plan's table refuses a completed
-- engagement. A task makes its repeat once: completed again after a reopening, or cancelled once completed, it makes
-- none while a task of the repeat it made is still there.
@rights none
create procedure WF_CREATE_SHIFTED (TASK_ID DOM_ID, MONTHS integer, ONLY_OPEN_ENGAGEMENTS boolean)
as
    declare variable WORKFLOW_ID DOM_ID;
    declare variable OLD_INSTANCE DOM_ID;
    declare variable NEW_INSTANCE DOM_ID;
    declare variable ROOT_TASK_ID DOM_ID;
    declare variable AUDIT_ID DOM_ID;
    declare variable LAST_NO integer;
begin
    select WORKFLOW_ID, INSTANCE_ID from PM_TASK_LINK_WORKFLOW where TASK_ID = :TASK_ID
    into :WORKFLOW_ID, :OLD_INSTANCE;
    if (WORKFLOW_ID is null) then
        exit;
    if (exists (select 1 from PM_WORKFLOW_INSTANCES I
        join PM_TASK_LINK_WORKFLOW L on L.INSTANCE_ID = I.INSTANCE_ID
        where I.REPEAT_OF_TASK_ID = :TASK_ID)) then
        exit;
    if (ONLY_OPEN_ENGAGEMENTS and exists (select 1 from PM_TASK_LINK_WORKFLOW L
        join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = L.TASK_ID
        join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
        where L.INSTANCE_ID = :OLD_INSTANCE and (A.AUDIT_FINISHED is not null or A.AUDIT_STAGE in (4, 5, 6)))) then
        exit;
    if (USER_IS_DATABASE_ADMIN() = 0 and exists (select 1 from PM_TASK_LINK_WORKFLOW L
        join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = L.TASK_ID
        join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
        where L.INSTANCE_ID = :OLD_INSTANCE and @is_team_member(S.AUDIT_ID)
            and USER_STEP_LEVEL_NOW(S.AUDIT_ID, A.AUDIT_STEP_ID) < 2)) then
        exception ERRNOPERMISSIONS;
    ROOT_TASK_ID = (select ROOT_TASK_ID from WF_GENERATE(:WORKFLOW_ID, null, null, null, null, null, null));
    NEW_INSTANCE = (select INSTANCE_ID from PM_TASK_LINK_WORKFLOW where TASK_ID = :ROOT_TASK_ID);
    update PM_WORKFLOW_INSTANCES set REPEAT_OF_TASK_ID = :TASK_ID where INSTANCE_ID = :NEW_INSTANCE;
    for select NL.TASK_ID as NEW_TASK_ID, O.CONTRACTOR_ID, O.ASSIGNEE_ID, O.OFFICE_ID, O.DEPARTMENT_ID,
            O.SUBCONTRACTOR_ID, O.START_DATE, O.DUE_DATE
        from PM_TASK_LINK_WORKFLOW NL
        join PM_TASK_LINK_WORKFLOW OL on OL.INSTANCE_ID = :OLD_INSTANCE and OL.WORKFLOW_TASK_ID = NL.WORKFLOW_TASK_ID
        join PM_TASKS O on O.TASK_ID = OL.TASK_ID
        where NL.INSTANCE_ID = :NEW_INSTANCE
        as cursor C
    do
        update PM_TASKS set CONTRACTOR_ID = :C.CONTRACTOR_ID, ASSIGNEE_ID = :C.ASSIGNEE_ID, OFFICE_ID = :C.OFFICE_ID,
            DEPARTMENT_ID = :C.DEPARTMENT_ID, SUBCONTRACTOR_ID = :C.SUBCONTRACTOR_ID,
            START_DATE = dateadd(:MONTHS month to :C.START_DATE), DUE_DATE = dateadd(:MONTHS month to :C.DUE_DATE)
        where TASK_ID = :C.NEW_TASK_ID;
    for select distinct S.AUDIT_ID from PM_TASK_LINK_WORKFLOW OL
        join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = OL.TASK_ID
        where OL.INSTANCE_ID = :OLD_INSTANCE
        into :AUDIT_ID
    do
    begin
        @number_after_the_plan(:AUDIT_ID, LAST_NO)
        insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
        select NL.TASK_ID, :AUDIT_ID, S.REVIEWER_ID, :LAST_NO + coalesce(N.TASK_NO, 0)
        from PM_TASK_LINK_WORKFLOW NL
        join PM_TASK_LINK_WORKFLOW OL on OL.INSTANCE_ID = :OLD_INSTANCE and OL.WORKFLOW_TASK_ID = NL.WORKFLOW_TASK_ID
        join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = OL.TASK_ID and S.AUDIT_ID = :AUDIT_ID
        join PM_TASKS N on N.TASK_ID = NL.TASK_ID
        where NL.INSTANCE_ID = :NEW_INSTANCE;
    end
    execute procedure WF_EVENT_CREATE(:ROOT_TASK_ID);
end

@macro shifted_workflow(NAME, MONTHS, ONLY_OPEN)
@rights none
create procedure ${NAME} (TASK_ID DOM_ID)
as
begin
    execute procedure WF_CREATE_SHIFTED(:TASK_ID, ${MONTHS}, ${ONLY_OPEN});
end
@end

@shifted_workflow(CP_S_CREATE_SHIFTED_WORKFLOW_1M, 1, false)
@shifted_workflow(CP_S_CREATE_SHIFTED_WORKFLOW_3M, 3, false)
@shifted_workflow(CP_S_CREATE_SHIFTED_WORKFLOW_1Y, 12, false)
@shifted_workflow(CP_S_CREATE_SHIFTED_WF_1M_ENG, 1, true)
@shifted_workflow(CP_S_CREATE_SHIFTED_WF_3M_ENG, 3, true)
@shifted_workflow(CP_S_CREATE_SHIFTED_WF_1Y_ENG, 12, true)

@catalogued(CP_S_LINK_TO_CONTRACTOR_PRODUCT, Link task to contractor products)
@catalogued(CP_S_COPY_FILES_TO_NEXT_TASK, Copy attachments to the next task)
@catalogued(CP_S_CREATE_SHIFTED_WORKFLOW_1M, Create shifted workflow (1m))
@catalogued(CP_S_CREATE_SHIFTED_WORKFLOW_3M, Create shifted workflow (3m))
@catalogued(CP_S_CREATE_SHIFTED_WORKFLOW_1Y, Create shifted workflow (1y))
@catalogued(CP_S_CREATE_SHIFTED_WF_1M_ENG, Create shifted wofkflow regarding engagement state (1m))
@catalogued(CP_S_CREATE_SHIFTED_WF_3M_ENG, Create shifted wofkflow regarding engagement state (3m))
@catalogued(CP_S_CREATE_SHIFTED_WF_1Y_ENG, Create shifted wofkflow regarding engagement state (1y))
