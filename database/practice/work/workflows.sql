-- Workflow templates, in a tree of groups: a tree of template tasks with their options, from which a set of real
-- tasks is made in one call (workflow_runs.sql).

create exception ERRWORKFLOWTASKRING 'WorkflowTaskRing';
create exception ERRWORKFLOWTASKELSEWHERE 'WorkflowTaskElsewhere';

-- The tree of groups that the templates, and the resources, are kept in. A group made or moved to the top has no
-- parent; a deleted group's sub-groups move to the top.
@macro work_group_tree(TABLE)
@rights PMTasks, all read @key @drawn_key @view
create table ${TABLE} (
    GROUP_ID   DOM_ID,
    GROUP_NAME DOM_SHORTSTRING not null,
    PARENT_ID  DOM_ID references ${TABLE} on delete set null
);

@refuses_ring(${TABLE}, GROUP_ID)

create trigger ${TABLE}_TOP_LEVEL for ${TABLE} before insert or update position 10
as
begin
    new.PARENT_ID = nullif(new.PARENT_ID, 0);
end
@end

@work_group_tree(PM_WORKFLOW_GROUPS)

@rights PMTasks, all read @key @drawn_key @view
create table PM_WORKFLOWS (
    WORKFLOW_ID          DOM_ID,
    WORKFLOW_CODE        DOM_CODE,
    WORKFLOW_NAME        DOM_SHORTSTRING not null,
    GROUP_ID             DOM_ID references PM_WORKFLOW_GROUPS on delete set null,
    WORKFLOW_DESCRIPTION varchar(1024),
    IN_ALL_DEPARTMENTS   DOM_BOOLEAN default 1,
    WORKFLOW_OBSOLATE    DOM_BOOLEAN,
    MIN_DURATION_DAYS    smallint,
    MIN_DURATION_MINUTES smallint,
    REGISTER_ID          DOM_ID,
    WORKFLOW_HELP        DOM_MEMO
);

-- A template is in use until it is marked obsolete.
create trigger PM_WORKFLOWS_IN_USE for PM_WORKFLOWS before insert position 10
as
begin
    new.WORKFLOW_OBSOLATE = coalesce(new.WORKFLOW_OBSOLATE, 0);
end

-- The modules that offer a template: 'Contractors', 'Engagements', 'Orders'.
@rights PMTasks, all read @view
create table PM_WORKFLOW_MODULES (
    WORKFLOW_ID DOM_ID not null references PM_WORKFLOWS on delete cascade,
    MODULE_ID   varchar(20) not null check (MODULE_ID in ('Contractors', 'Engagements', 'Orders')),
    primary key (WORKFLOW_ID, MODULE_ID)
);

@rights PMTasks, all read
create view VIEW_PM_WORKFLOWS_FOR_MODULE as
select W.WORKFLOW_ID, W.WORKFLOW_CODE, W.WORKFLOW_NAME, W.WORKFLOW_DESCRIPTION, W.GROUP_ID, W.WORKFLOW_OBSOLATE,
    M.MODULE_ID
from PM_WORKFLOW_MODULES M
join PM_WORKFLOWS W on W.WORKFLOW_ID = M.WORKFLOW_ID;

@rights PMTasks, all read
create table PM_WORKFLOW_DEPARTMENTS (
    WORKFLOW_ID   DOM_ID not null references PM_WORKFLOWS on delete cascade,
    DEPARTMENT_ID DOM_ID not null references ORGANISATION_STRUCTURE on delete cascade,
    primary key (WORKFLOW_ID, DEPARTMENT_ID)
);

-- Every template beside every department, available where it has its row. Only AVAILABLE is written: 1 stores the
-- row, 0 removes it.
@rights PMTasks, all read
create view VIEW_PM_WORKFLOW_DEPARTMENTS as
select W.WORKFLOW_ID, D.DEPARTMENT_ID,
    iif(exists (select 1 from PM_WORKFLOW_DEPARTMENTS A
        where A.WORKFLOW_ID = W.WORKFLOW_ID and A.DEPARTMENT_ID = D.DEPARTMENT_ID), 1, 0) as AVAILABLE,
    D.DEPARTMENT_NAME, D.PARENT_ID, D.DEPARTMENT_ORDER, D.DEPARTMENT_TYPE
from PM_WORKFLOWS W
cross join ORGANISATION_STRUCTURE D;

@ticked_pairs(VIEW_PM_WF_DEPARTMENTS_BU, VIEW_PM_WORKFLOW_DEPARTMENTS, PM_WORKFLOW_DEPARTMENTS, WORKFLOW_ID,
    DEPARTMENT_ID, AVAILABLE)

-- The names that a template's editor offers for the office, department and subcontractor of its tasks, to whoever
-- edits templates.
@rights PMTasks read
create view VIEW_PM_WF_OFFICES as
select OFFICE_ID, OFFICE_NAME from ORGANISATION_OFFICES;

@rights PMTasks read
create view VIEW_PM_WF_DEPARTMENTS as
select DEPARTMENT_ID, DEPARTMENT_NAME, PARENT_ID, DEPARTMENT_ORDER from ORGANISATION_STRUCTURE;

@rights PMTasks read
create view VIEW_PM_WF_CONTRACTORS as
select CONTRACTOR_ID, CONTRACTOR_NAME from CRM_CONTRACTORS;

-- The actions that a task made from a template may offer, by code.
@rights all read @view
create table CP_TASK_ACTIONS (
    ACTION_CODE  varchar(31) not null primary key,
    ACTION_LABEL varchar(40)
);

insert into CP_TASK_ACTIONS (ACTION_CODE, ACTION_LABEL) values ('WorkReport', 'Work report (extended)');
insert into CP_TASK_ACTIONS (ACTION_CODE, ACTION_LABEL) values ('WorkReportEngagement', 'Work report');
insert into CP_TASK_ACTIONS (ACTION_CODE, ACTION_LABEL) values ('AddTaskToOrderRegister', 'Add task to order register');
insert into CP_TASK_ACTIONS (ACTION_CODE, ACTION_LABEL) values ('ViewAttachments', 'View attachments');
insert into CP_TASK_ACTIONS (ACTION_CODE, ACTION_LABEL)
values ('TaskAddToOrderWFRegisterMulti', 'Entry in the register of the order (2+)');

@rights PMTasks, all read @view
create table PM_WORKFLOW_CUSTOM_ACTIONS (
    WORKFLOW_ID  DOM_ID not null references PM_WORKFLOWS on delete cascade,
    ACTION_CODE  varchar(31) not null,
    ACTION_LABEL varchar(40),
    primary key (WORKFLOW_ID, ACTION_CODE)
);

@rights PMTasks, all read @key @drawn_key @index (WORKFLOW_ID, PARENT_TASK_ID)
create table PM_WORKFLOW_TASKS (
    TASK_ID                        DOM_ID,
    WORKFLOW_ID                    DOM_ID not null references PM_WORKFLOWS on delete cascade,
    TASK_NO                        integer,
    TASK_TITLE                     varchar(150) not null,
    TASK_DURATION                  integer,
    TASK_STATUS                    smallint default 1 check (TASK_STATUS between 0 and 6),
    TASK_PRIORITY                  smallint default 0 check (TASK_PRIORITY between 0 and 4),
    PARENT_TASK_ID                 DOM_ID references PM_WORKFLOW_TASKS on delete cascade,
    PARENT_TASK_RELATION           smallint check (PARENT_TASK_RELATION between 0 and 3),
    PREVIOUS_TASK_RELATION         smallint check (PREVIOUS_TASK_RELATION between 0 and 3),
    TASK_START_OFFSET              integer,
    TASK_DUE_OFFSET                integer,
    TASK_START_OFFSET_MIN          integer,
    TASK_DUE_OFFSET_MIN            integer,
    TASK_START_OFFSET_TYPE         smallint default 0 check (TASK_START_OFFSET_TYPE between 0 and 6),
    TASK_DUE_OFFSET_TYPE           smallint default 0 check (TASK_DUE_OFFSET_TYPE between 0 and 6),
    TASK_CHANGE_START_OFFSET       smallint default 0 check (TASK_CHANGE_START_OFFSET between 0 and 3),
    TASK_CHANGE_END_OFFSET         smallint default 0 check (TASK_CHANGE_END_OFFSET between 0 and 3),
    TASK_START_OFFSET_SKIP_H       DOM_BOOLEAN,
    TASK_DUE_OFFSET_SKIP_H         DOM_BOOLEAN,
    ACTIVITIES_END_WITH_FINAL      DOM_BOOLEAN,
    ACTIVITIES_START_TASK_WITH_ACT DOM_BOOLEAN,
    ACTIVITIES_COPY_RESULT_TO_INIT DOM_BOOLEAN,
    ACTIVITIES_HIDE_INITIAL_ON_EDIT DOM_BOOLEAN,
    TASK_TYPE                      smallint default 0 check (TASK_TYPE between 0 and 2),
    VISIBLE_FOR_CLIENT             DOM_BOOLEAN,
    IS_GROUP_TASK                  DOM_BOOLEAN,
    IS_MANDATORY                   DOM_BOOLEAN,
    ASSIGNEE_EMPLOYEE_ID           DOM_ID references EMPLOYEE on delete set null,
    ASSIGNEE_RESPONSIBLE_PERSON    DOM_BOOLEAN,
    ASSIGNEE_OFFICE_ID             DOM_ID references ORGANISATION_OFFICES on delete set null,
    ASSIGNEE_DEPARTMENT_ID         DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    ASSIGNEE_SUBCONTRACTOR_ID      DOM_ID references CRM_CONTRACTORS on delete set null,
    TASK_VISIBILITY                smallint default 0 check (TASK_VISIBILITY between 0 and 2),
    TASK_DESCRIPTION               varchar(4096),
    TASK_HELP                      DOM_MEMO
);

-- A template task hangs below a task of its own template, and never below itself or one of its own subtasks: the
-- tasks made from it would wait on each other for ever.
create trigger PM_WORKFLOW_TASKS_TREE for PM_WORKFLOW_TASKS before insert or update position 1
as
    declare variable ABOVE DOM_ID;
    declare variable STEPS integer = 0;
begin
    if (new.PARENT_TASK_ID is null or (updating and new.PARENT_TASK_ID is not distinct from old.PARENT_TASK_ID)) then
        exit;
    if (not exists (select 1 from PM_WORKFLOW_TASKS
        where TASK_ID = new.PARENT_TASK_ID and WORKFLOW_ID = new.WORKFLOW_ID)) then
        exception ERRWORKFLOWTASKELSEWHERE;
    ABOVE = new.PARENT_TASK_ID;
    while (ABOVE is not null) do
    begin
        if (ABOVE = new.TASK_ID or STEPS > 10000) then
            exception ERRWORKFLOWTASKRING;
        STEPS = STEPS + 1;
        ABOVE = (select PARENT_TASK_ID from PM_WORKFLOW_TASKS where TASK_ID = :ABOVE);
    end
end

@rights PMTasks, all read @writes PM_WORKFLOW_TASKS
create view VIEW_PM_WORKFLOW_TASKS as
select * from PM_WORKFLOW_TASKS;

@rights PMTasks, all read @view VIEW_PM_WORKFLOW_TASK_CUST_ACT
create table PM_WORKFLOW_TASK_CUSTOM_ACTIONS (
    TASK_ID      DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    ACTION_CODE  varchar(31) not null,
    ACTION_LABEL varchar(40),
    primary key (TASK_ID, ACTION_CODE)
);

-- The order options of a template task, which the orders read.
@rights PMTasks, all read
create table PM_WORKFLOW_TASK_ORDER (
    TASK_ID                   DOM_ID not null primary key references PM_WORKFLOW_TASKS on delete cascade,
    SELECT_PRODUCTS           smallint default 0 check (SELECT_PRODUCTS in (0, 1)),
    USE_PARENT_PRODUCTS       DOM_BOOLEAN,
    DEACTIVATE_IF_NO_PRODUCTS DOM_BOOLEAN,
    SLIDE_ORDER_WF_DATES      DOM_BOOLEAN default 1,
    PREPARE_FINAL_INVOICE     DOM_BOOLEAN
);

-- One row for each template task, whether it has stored options or not; an update stores them.
@rights PMTasks, all read
create view VIEW_PM_WORKFLOW_TASK_ORDER as
select T.TASK_ID, T.WORKFLOW_ID, coalesce(O.SELECT_PRODUCTS, 0) as SELECT_PRODUCTS,
    coalesce(O.USE_PARENT_PRODUCTS, 0) as USE_PARENT_PRODUCTS,
    coalesce(O.DEACTIVATE_IF_NO_PRODUCTS, 0) as DEACTIVATE_IF_NO_PRODUCTS,
    coalesce(O.SLIDE_ORDER_WF_DATES, 1) as SLIDE_ORDER_WF_DATES,
    coalesce(O.PREPARE_FINAL_INVOICE, 0) as PREPARE_FINAL_INVOICE
from PM_WORKFLOW_TASKS T
left join PM_WORKFLOW_TASK_ORDER O on O.TASK_ID = T.TASK_ID;

create trigger VIEW_PM_WF_TASK_ORDER_BU for VIEW_PM_WORKFLOW_TASK_ORDER before update
as
begin
    update or insert into PM_WORKFLOW_TASK_ORDER (TASK_ID, SELECT_PRODUCTS, USE_PARENT_PRODUCTS,
        DEACTIVATE_IF_NO_PRODUCTS, SLIDE_ORDER_WF_DATES, PREPARE_FINAL_INVOICE)
    values (old.TASK_ID, coalesce(new.SELECT_PRODUCTS, 0), coalesce(new.USE_PARENT_PRODUCTS, 0),
        coalesce(new.DEACTIVATE_IF_NO_PRODUCTS, 0), coalesce(new.SLIDE_ORDER_WF_DATES, 0),
        coalesce(new.PREPARE_FINAL_INVOICE, 0))
    matching (TASK_ID);
end

@rights PMTasks, all read @view VIEW_PM_WORKFLOW_TASK_PROD
create table PM_WORKFLOW_TASK_PRODUCTS (
    TASK_ID    DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    PRODUCT_ID DOM_ID not null references CRM_PRODUCTS on delete cascade,
    primary key (TASK_ID, PRODUCT_ID)
);

@rights PMTasks, all read @view VIEW_PM_WORKFLOW_TASK_CHARACTC
create table PM_WORKFLOW_TASK_CHARACTIC (
    TASK_ID                       DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    CHARACTERISTIC_ID             DOM_ID not null references CRM_NOM_PRODUCT_CHARACT_IT on delete cascade,
    PRODUCT_CHARACTERISTIC_FILTER smallint default 0 check (PRODUCT_CHARACTERISTIC_FILTER between 0 and 2),
    primary key (TASK_ID, CHARACTERISTIC_ID)
);

@rights PMTasks, all read @view
create table PM_WORKFLOW_TASK_CHR_FLT (
    TASK_ID                       DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    CHARACTERISTICS_ID            DOM_ID not null references CRM_NOM_PRODUCT_CHARACT on delete cascade,
    REQUIRED_FILTER               DOM_BOOLEAN,
    PRODUCT_CHARACTERISTIC_FILTER smallint default 0 check (PRODUCT_CHARACTERISTIC_FILTER between 0 and 2),
    primary key (TASK_ID, CHARACTERISTICS_ID)
);

@macro status_pair(NAME)
${NAME}_STATUS varchar(30), ${NAME}_ACTION varchar(30)
@end

@macro each_status_pair()
PLANNED_STATUS, PLANNED_ACTION, OPEN_STATUS, OPEN_ACTION,
INPROGRESS_STATUS, INPROGRESS_ACTION, COMPLETED_STATUS, COMPLETED_ACTION,
WAITING_STATUS, WAITING_ACTION, DEFERRED_STATUS, DEFERRED_ACTION,
CANCELLED_STATUS, CANCELLED_ACTION
@end

-- The names that a template task's statuses and the commands that reach them go by, in place of the usual ones.
@rights PMTasks, all read
create table PM_WORKFLOW_TASK_STATUSES (
    TASK_ID DOM_ID not null primary key references PM_WORKFLOW_TASKS on delete cascade,
    @status_pair(PLANNED), @status_pair(OPEN), @status_pair(INPROGRESS), @status_pair(COMPLETED),
    @status_pair(WAITING), @status_pair(DEFERRED), @status_pair(CANCELLED)
);

-- One row for each template task. An update with USE_CUSTOM_STATUSES 1 stores the names, empty ones as null; with 0
-- it removes them.
@rights PMTasks, all read
create view VIEW_PM_WORKFLOW_TASK_STATUSES as
select T.TASK_ID, T.WORKFLOW_ID, iif(S.TASK_ID is null, 0, 1) as USE_CUSTOM_STATUSES, @each_status_pair()
from PM_WORKFLOW_TASKS T
left join PM_WORKFLOW_TASK_STATUSES S on S.TASK_ID = T.TASK_ID;

create trigger VIEW_PM_WF_TASK_STATUSES_BU for VIEW_PM_WORKFLOW_TASK_STATUSES before update
as
begin
    if (new.USE_CUSTOM_STATUSES = 1) then
        update or insert into PM_WORKFLOW_TASK_STATUSES (TASK_ID, @each_status_pair())
        values (old.TASK_ID,
            nullif(trim(new.PLANNED_STATUS), ''), nullif(trim(new.PLANNED_ACTION), ''),
            nullif(trim(new.OPEN_STATUS), ''), nullif(trim(new.OPEN_ACTION), ''),
            nullif(trim(new.INPROGRESS_STATUS), ''), nullif(trim(new.INPROGRESS_ACTION), ''),
            nullif(trim(new.COMPLETED_STATUS), ''), nullif(trim(new.COMPLETED_ACTION), ''),
            nullif(trim(new.WAITING_STATUS), ''), nullif(trim(new.WAITING_ACTION), ''),
            nullif(trim(new.DEFERRED_STATUS), ''), nullif(trim(new.DEFERRED_ACTION), ''),
            nullif(trim(new.CANCELLED_STATUS), ''), nullif(trim(new.CANCELLED_ACTION), ''))
        matching (TASK_ID);
    else
        delete from PM_WORKFLOW_TASK_STATUSES where TASK_ID = old.TASK_ID;
end

@rights PMTasks, all read
create table PM_WORKFLOW_TASKS_TAG (
    TASK_ID DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    TAG_ID  DOM_ID not null references NOM_TAGS on delete cascade,
    primary key (TASK_ID, TAG_ID)
);

-- Every template task beside every tag; TAG_SELECTED is the only column written.
@rights PMTasks, all read
create view VIEW_PM_WORKFLOW_TASKS_TAG as
select T.TASK_ID, T.WORKFLOW_ID, G.TAG_ID, G.TAG_NAME,
    iif(exists (select 1 from PM_WORKFLOW_TASKS_TAG S where S.TASK_ID = T.TASK_ID and S.TAG_ID = G.TAG_ID), 1, 0)
        as TAG_SELECTED
from PM_WORKFLOW_TASKS T
cross join NOM_TAGS G;

@ticked_pairs(VIEW_PM_WORKFLOW_TASKS_TAG_BU, VIEW_PM_WORKFLOW_TASKS_TAG, PM_WORKFLOW_TASKS_TAG, TASK_ID, TAG_ID,
    TAG_SELECTED)

-- The files that every task made from a template task starts with. The template task is their folder. Their contents
-- are for those who work with tasks.
@rights PMTasks @key @drawn_key
create table PM_WORKFLOW_TASK_FILES (
    FILE_ID          DOM_ID,
    TASK_ID          DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    FILE_NAME        varchar(255),
    FILE_DESCRIPTION varchar(1024),
    FILE_DATA        DOM_DATA,
    FILE_MIME_TYPE   varchar(100),
    FILE_SIZE        bigint
);

@rights PMTasks @writes PM_WORKFLOW_TASK_FILES
create view VIEW_PM_WORKFLOW_TASK_FILES as
select FILE_ID, TASK_ID as FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_MIME_TYPE, FILE_SIZE
from PM_WORKFLOW_TASK_FILES;

-- The procedures that template events may run: each takes the key of a task. A name is that of a procedure of the
-- database as it stands, for it is run as a quoted identifier and never as text of a statement.
create exception ERRWORKFLOWPROCEDUREMISSING 'WorkflowProcedureMissing';
create exception ERRWORKFLOWPROCEDURENOTACTION 'WorkflowProcedureNotAction';

-- The procedures that the database's owner lets a workflow's events run: this program's own (workflow_runs.sql) and
-- those that a firm writes for its workflows. An event runs under the rights of the colleague whose change of a task
-- fires it, with the task's key, so whoever edits the catalogue may name only these: any other procedure, one that
-- deletes a methodology or unlocks an engagement, would run under the rights of a partner who moved her task, though
-- its editor may not run it himself. Only the owner, who writes the procedure, adds its name here.
@rights none @stamps none @log none
create table CP_EVENT_PROCEDURES (
    PROCEDURE_NAME varchar(31) not null primary key
);

@rights Administration, all read @view
create table CP_PROCEDURES (
    PROCEDURE_NAME        varchar(31) not null primary key,
    PROCEDURE_TITLE       DOM_SHORTSTRING,
    PROCEDURE_DESCRIPTION varchar(255),
    PROCEDURE_IS_SYSTEM   DOM_BOOLEAN,
    PROCEDURE_TYPE        varchar(60) not null check (PROCEDURE_TYPE in ('System', 'Tasks'))
);

-- A renamed row takes its events along, so the new name is judged as a new one is.
create trigger CP_PROCEDURES_EXISTING for CP_PROCEDURES before insert or update position 1
as
begin
    new.PROCEDURE_NAME = trim(new.PROCEDURE_NAME);
    if (not exists (select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = new.PROCEDURE_NAME)) then
        exception ERRWORKFLOWPROCEDUREMISSING;
    if (not exists (select 1 from CP_EVENT_PROCEDURES where PROCEDURE_NAME = new.PROCEDURE_NAME)) then
        exception ERRWORKFLOWPROCEDURENOTACTION;
end

@rights Administration, all read @view
create table CP_PROCEDURE_PARAMETERS (
    PROCEDURE_NAME  varchar(31) not null references CP_PROCEDURES on delete cascade,
    PARAMETER_NAME  varchar(31) not null,
    PARAMETER_INDEX integer,
    PARAMETER_TYPE  varchar(60) check (PARAMETER_TYPE in ('Task', 'Contractor')),
    primary key (PROCEDURE_NAME, PARAMETER_NAME)
);

@rights PMTasks, all read @key @drawn_key @view
create table PM_WORKFLOW_EVENTS (
    EVENT_ID       DOM_ID,
    WORKFLOW_ID    DOM_ID not null references PM_WORKFLOWS on delete cascade,
    EVENT_NO       integer,
    EVENT_TYPE     smallint default 0 check (EVENT_TYPE between 0 and 3),
    PROCEDURE_NAME varchar(31) not null references CP_PROCEDURES on delete cascade
);

@rights PMTasks, all read @key @drawn_key @view @index (TASK_ID, EVENT_TYPE, EVENT_NO)
create table PM_WORKFLOW_TASK_EVENTS (
    EVENT_ID       DOM_ID,
    WORKFLOW_ID    DOM_ID not null references PM_WORKFLOWS on delete cascade,
    TASK_ID        DOM_ID not null references PM_WORKFLOW_TASKS on delete cascade,
    EVENT_NO       integer,
    EVENT_TYPE     smallint default 0 check (EVENT_TYPE between 0 and 3),
    PROCEDURE_NAME varchar(31) not null references CP_PROCEDURES on delete cascade
);

-- Old keys beside the new ones while a template is copied or generated, by the copy or the run. Rows are never
-- deleted before the transaction ends: a transaction that makes many runs would find the old keys of every earlier
-- run among the deleted rows of the index.
@rights none
create global temporary table GTT_PM_WORKFLOW_KEYS (
    RUN_ID DOM_ID not null,
    OLD_ID DOM_ID not null,
    NEW_ID DOM_ID,
    primary key (RUN_ID, OLD_ID)
) on commit delete rows;

-- A copy of the template with its tasks and all they hold, but for the departments and the custom status names.
@rights PMTasks
create procedure COPY_PM_WORKFLOW (OLD_ID DOM_ID, NEW_NAME DOM_SHORTSTRING = null)
returns (WORKFLOW_ID DOM_ID)
as
    declare variable NEW_TASK DOM_ID;
begin
    insert into PM_WORKFLOWS (WORKFLOW_CODE, WORKFLOW_NAME, GROUP_ID, WORKFLOW_DESCRIPTION, IN_ALL_DEPARTMENTS,
        WORKFLOW_OBSOLATE, MIN_DURATION_DAYS, MIN_DURATION_MINUTES, REGISTER_ID, WORKFLOW_HELP)
    select WORKFLOW_CODE, coalesce(:NEW_NAME, left('Copy of ' || WORKFLOW_NAME, 60)), GROUP_ID, WORKFLOW_DESCRIPTION,
        IN_ALL_DEPARTMENTS, WORKFLOW_OBSOLATE, MIN_DURATION_DAYS, MIN_DURATION_MINUTES, REGISTER_ID, WORKFLOW_HELP
    from PM_WORKFLOWS where WORKFLOW_ID = :OLD_ID
    returning WORKFLOW_ID into :WORKFLOW_ID;
    if (WORKFLOW_ID is null) then
        exception ERRNODATA;

    insert into PM_WORKFLOW_CUSTOM_ACTIONS (WORKFLOW_ID, ACTION_CODE, ACTION_LABEL)
    select :WORKFLOW_ID, ACTION_CODE, ACTION_LABEL from PM_WORKFLOW_CUSTOM_ACTIONS where WORKFLOW_ID = :OLD_ID;
    insert into PM_WORKFLOW_EVENTS (WORKFLOW_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME)
    select :WORKFLOW_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME from PM_WORKFLOW_EVENTS where WORKFLOW_ID = :OLD_ID
    order by EVENT_ID;
    insert into PM_WORKFLOW_MODULES (WORKFLOW_ID, MODULE_ID)
    select :WORKFLOW_ID, MODULE_ID from PM_WORKFLOW_MODULES where WORKFLOW_ID = :OLD_ID;

    for select * from PM_WORKFLOW_TASKS where WORKFLOW_ID = :OLD_ID order by TASK_ID as cursor T do
    begin
        insert into PM_WORKFLOW_TASKS (WORKFLOW_ID, TASK_NO, TASK_TITLE, TASK_DURATION, TASK_STATUS, TASK_PRIORITY,
            PARENT_TASK_RELATION, PREVIOUS_TASK_RELATION, TASK_START_OFFSET, TASK_DUE_OFFSET, TASK_START_OFFSET_MIN,
            TASK_DUE_OFFSET_MIN, TASK_START_OFFSET_TYPE, TASK_DUE_OFFSET_TYPE, TASK_CHANGE_START_OFFSET,
            TASK_CHANGE_END_OFFSET, TASK_START_OFFSET_SKIP_H, TASK_DUE_OFFSET_SKIP_H, ACTIVITIES_END_WITH_FINAL,
            ACTIVITIES_START_TASK_WITH_ACT, ACTIVITIES_COPY_RESULT_TO_INIT, ACTIVITIES_HIDE_INITIAL_ON_EDIT, TASK_TYPE,
            VISIBLE_FOR_CLIENT, IS_GROUP_TASK, IS_MANDATORY, ASSIGNEE_EMPLOYEE_ID, ASSIGNEE_RESPONSIBLE_PERSON,
            ASSIGNEE_OFFICE_ID, ASSIGNEE_DEPARTMENT_ID, ASSIGNEE_SUBCONTRACTOR_ID, TASK_VISIBILITY, TASK_DESCRIPTION,
            TASK_HELP)
        values (:WORKFLOW_ID, :T.TASK_NO, :T.TASK_TITLE, :T.TASK_DURATION, :T.TASK_STATUS, :T.TASK_PRIORITY,
            :T.PARENT_TASK_RELATION, :T.PREVIOUS_TASK_RELATION, :T.TASK_START_OFFSET, :T.TASK_DUE_OFFSET,
            :T.TASK_START_OFFSET_MIN, :T.TASK_DUE_OFFSET_MIN, :T.TASK_START_OFFSET_TYPE, :T.TASK_DUE_OFFSET_TYPE,
            :T.TASK_CHANGE_START_OFFSET, :T.TASK_CHANGE_END_OFFSET, :T.TASK_START_OFFSET_SKIP_H,
            :T.TASK_DUE_OFFSET_SKIP_H, :T.ACTIVITIES_END_WITH_FINAL, :T.ACTIVITIES_START_TASK_WITH_ACT,
            :T.ACTIVITIES_COPY_RESULT_TO_INIT, :T.ACTIVITIES_HIDE_INITIAL_ON_EDIT, :T.TASK_TYPE,
            :T.VISIBLE_FOR_CLIENT, :T.IS_GROUP_TASK, :T.IS_MANDATORY, :T.ASSIGNEE_EMPLOYEE_ID,
            :T.ASSIGNEE_RESPONSIBLE_PERSON, :T.ASSIGNEE_OFFICE_ID, :T.ASSIGNEE_DEPARTMENT_ID,
            :T.ASSIGNEE_SUBCONTRACTOR_ID, :T.TASK_VISIBILITY, :T.TASK_DESCRIPTION, :T.TASK_HELP)
        returning TASK_ID into :NEW_TASK;
        insert into GTT_PM_WORKFLOW_KEYS (RUN_ID, OLD_ID, NEW_ID) values (:WORKFLOW_ID, :T.TASK_ID, :NEW_TASK);

        insert into PM_WORKFLOW_TASK_CHARACTIC (TASK_ID, CHARACTERISTIC_ID, PRODUCT_CHARACTERISTIC_FILTER)
        select :NEW_TASK, CHARACTERISTIC_ID, PRODUCT_CHARACTERISTIC_FILTER from PM_WORKFLOW_TASK_CHARACTIC
        where TASK_ID = :T.TASK_ID;
        insert into PM_WORKFLOW_TASK_CHR_FLT (TASK_ID, CHARACTERISTICS_ID, REQUIRED_FILTER,
            PRODUCT_CHARACTERISTIC_FILTER)
        select :NEW_TASK, CHARACTERISTICS_ID, REQUIRED_FILTER, PRODUCT_CHARACTERISTIC_FILTER
        from PM_WORKFLOW_TASK_CHR_FLT where TASK_ID = :T.TASK_ID;
        insert into PM_WORKFLOW_TASK_FILES (TASK_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_MIME_TYPE, FILE_SIZE)
        select :NEW_TASK, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_MIME_TYPE, FILE_SIZE
        from PM_WORKFLOW_TASK_FILES where TASK_ID = :T.TASK_ID order by FILE_ID;
        insert into PM_WORKFLOW_TASK_CUSTOM_ACTIONS (TASK_ID, ACTION_CODE, ACTION_LABEL)
        select :NEW_TASK, ACTION_CODE, ACTION_LABEL from PM_WORKFLOW_TASK_CUSTOM_ACTIONS where TASK_ID = :T.TASK_ID;
        insert into PM_WORKFLOW_TASK_EVENTS (WORKFLOW_ID, TASK_ID, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME)
        select :WORKFLOW_ID, :NEW_TASK, EVENT_NO, EVENT_TYPE, PROCEDURE_NAME from PM_WORKFLOW_TASK_EVENTS
        where TASK_ID = :T.TASK_ID order by EVENT_ID;
        insert into PM_WORKFLOW_TASK_ORDER (TASK_ID, SELECT_PRODUCTS, USE_PARENT_PRODUCTS, DEACTIVATE_IF_NO_PRODUCTS)
        select :NEW_TASK, SELECT_PRODUCTS, USE_PARENT_PRODUCTS, DEACTIVATE_IF_NO_PRODUCTS from PM_WORKFLOW_TASK_ORDER
        where TASK_ID = :T.TASK_ID;
        insert into PM_WORKFLOW_TASK_PRODUCTS (TASK_ID, PRODUCT_ID)
        select :NEW_TASK, PRODUCT_ID from PM_WORKFLOW_TASK_PRODUCTS where TASK_ID = :T.TASK_ID;
        insert into PM_WORKFLOW_TASKS_TAG (TASK_ID, TAG_ID)
        select :NEW_TASK, TAG_ID from PM_WORKFLOW_TASKS_TAG where TASK_ID = :T.TASK_ID;
    end

    update PM_WORKFLOW_TASKS N set PARENT_TASK_ID = (
        select K.NEW_ID from GTT_PM_WORKFLOW_KEYS K
        join PM_WORKFLOW_TASKS O on O.PARENT_TASK_ID = K.OLD_ID
        join GTT_PM_WORKFLOW_KEYS SELF on SELF.OLD_ID = O.TASK_ID and SELF.RUN_ID = :WORKFLOW_ID
        where K.RUN_ID = :WORKFLOW_ID and SELF.NEW_ID = N.TASK_ID)
    where N.WORKFLOW_ID = :WORKFLOW_ID;
    suspend;
end

-- Merged clients leave their workflow tasks assigned to a subcontractor to the client that remains.
@merge_clients_in('PM_WORKFLOW_TASKS', 'ASSIGNEE_SUBCONTRACTOR_ID')
