-- The practice's tasks: what is to be done, by whom and when, for which client. An engagement's project plan is made of
-- them (engagement/plan.sql), and so are the tasks of the practice's own work.

@rights none @key GEN_PM_TASKS_TASK_ID
create table PM_TASKS (
    TASK_ID            DOM_ID,
    ASSIGNEE_ID        DOM_ID references EMPLOYEE on delete set null,
    CREATOR_ID         DOM_ID references EMPLOYEE on delete set null,
    START_DATE         date,
    DUE_DATE           date,
    ACTUAL_START       date,
    ACTUAL_FINISH      date,
    COMPLETED_BY       DOM_ID references EMPLOYEE on delete set null,
    TASK_TITLE         varchar(150),
    TASK_DESCRIPTION   varchar(4096),
    TASK_DURATION      integer, -- hours
    TASK_STATUS        smallint default 0, -- planned, open, in progress, complete, waiting, deferred, cancelled
    PARENT_TASK_ID     DOM_ID references PM_TASKS on delete set null,
    CONTRACTOR_ID      DOM_ID references CRM_CONTRACTORS on delete set null,
    TASK_PRIORITY      smallint default 0,
    TASK_NO            integer,
    VISIBLE_FOR_CLIENT DOM_BOOLEAN,
    FOLDER_ID          DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null
);

@rights none
create table PM_TASK_TAGS (
    TAG_ID  DOM_ID references NOM_TAGS on delete cascade,
    TASK_ID DOM_ID references PM_TASKS on delete cascade,
    primary key (TAG_ID, TASK_ID)
);

-- The tasks that concern the current employee: his own, those he created or completed, and those of the plans of the
-- engagements on whose team he is.
@rights all read
create view VIEW_PM_TASKS as
select T.TASK_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH,
    T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, T.PARENT_TASK_ID,
    T.CONTRACTOR_ID, T.TASK_PRIORITY, T.TASK_NO, T.VISIBLE_FOR_CLIENT, T.FOLDER_ID
from PM_TASKS T
where CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY)
    or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = T.TASK_ID and @is_team_member(S.AUDIT_ID));
