-- Workflow templates, in a tree of groups, from which tasks are made.

@rights PMTasks, all read @key @view
create table PM_WORKFLOW_GROUPS (
    GROUP_ID   DOM_ID,
    GROUP_NAME DOM_SHORTSTRING not null,
    PARENT_ID  DOM_ID references PM_WORKFLOW_GROUPS on delete cascade
);

@refuses_ring(PM_WORKFLOW_GROUPS, GROUP_ID)

@rights PMTasks, all read @key @view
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
