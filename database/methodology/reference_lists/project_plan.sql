-- The template of a project plan: a tree of tasks, each with the sections, documents and tags that it covers.

create domain DOM_PLAN_MILESTONE as smallint default 0 check (value between 0 and 5);

-- What a task covers beside a section: nothing, its documents, its subsections with their documents.
create domain DOM_STEP_TASK_CHILD_IMPACT as smallint default 0 check (value between 0 and 2);

@checked_list_rights() @key GEN_AUDIT_SCHEDULER_TASKS_ID @catch_up @twin replacing STEP_ID
create table AUDIT_SCHEDULE_TASK (
    TASK_ID                  DOM_ID,
    @list_section(),
    PARENT_TASK_ID           DOM_ID references AUDIT_SCHEDULE_TASK on delete cascade,
    TASK_NO                  integer,
    TASK_CODE                DOM_CODE,
    TASK_TITLE               varchar(150),
    TASK_DESCRIPTION         varchar(4096),
    TASK_DURATION            integer, -- hours
    TASK_PRIORITY            smallint,
    SET_REVIEWER             smallint, -- 1 the team leader, 2 the manager, 3 the partner
    SET_ASSIGNEE             smallint,
    SET_START_DATE_MILESTONE DOM_PLAN_MILESTONE,
    SET_DUE_DATE_MILESTONE   DOM_PLAN_MILESTONE,
    START_DATE_OFFSET        integer, -- days
    END_DATE_OFFSET          integer,
    {audit: PM_TASK_ID DOM_ID,} -- the task that was made of it
    VISIBLE_FOR_CLIENT       DOM_BOOLEAN,
    COMPLETE_ON_WP_COMPLETED DOM_BOOLEAN
);

@checked_list_rights() @twin
create table AUDIT_SCHEDULE_TASK_STEP (
    STEP_ID            DOM_ID references AUDIT_STEPS on delete cascade,
    TASK_ID            DOM_ID references AUDIT_SCHEDULE_TASK on delete cascade,
    IMPACT_ON_CHILDREN DOM_STEP_TASK_CHILD_IMPACT,
    primary key (STEP_ID, TASK_ID)
);

@checked_list_rights() @twin
create table AUDIT_SCHEDULE_TASK_ITEM (
    ITEM_ID DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    TASK_ID DOM_ID references AUDIT_SCHEDULE_TASK on delete cascade,
    primary key (ITEM_ID, TASK_ID)
);

@checked_list_rights() @twin
create table AUDIT_SCHEDULE_TASK_TAG (
    TAG_ID  DOM_ID references NOM_TAGS {method: on delete cascade},
    TASK_ID DOM_ID references AUDIT_SCHEDULE_TASK on delete cascade,
    primary key (TAG_ID, TASK_ID)
);

@rights Methods read
create view VIEW_AUDIT_SCHEDULE_TASKS as select * from AUDIT_SCHEDULE_TASK;

@rights Methods read
create view VIEW_AUDIT_SCHEDULE_TASK_ST as
select L.STEP_ID, T.STEP_ID as METHOD_ID, L.TASK_ID, L.IMPACT_ON_CHILDREN
from AUDIT_SCHEDULE_TASK T
join AUDIT_SCHEDULE_TASK_STEP L on L.TASK_ID = T.TASK_ID;

@rights Methods read
create view VIEW_AUDIT_SCHEDULE_TASK_IT as
select L.ITEM_ID, T.STEP_ID as METHOD_ID, L.TASK_ID
from AUDIT_SCHEDULE_TASK T
join AUDIT_SCHEDULE_TASK_ITEM L on L.TASK_ID = T.TASK_ID;

@users_list_view(VIEW_USER_AS_AUDIT_SCHEDTASKS, AS_AUDIT_SCHEDULE_TASK)
@users_list_view(VIEW_USER_AUDIT_SCHED_TASK_ST, AS_AUDIT_SCHEDULE_TASK_STEP)
@users_list_view(VIEW_USER_AUDIT_SCHED_TASK_IT, AS_AUDIT_SCHEDULE_TASK_ITEM)

@macro plan_task_columns()
TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, SET_REVIEWER, SET_ASSIGNEE, SET_START_DATE_MILESTONE,
SET_DUE_DATE_MILESTONE, START_DATE_OFFSET, END_DATE_OFFSET, TASK_NO, TASK_PRIORITY, VISIBLE_FOR_CLIENT,
COMPLETE_ON_WP_COMPLETED, TASK_CODE
@end

@macro plan_task_parameters()
TASK_ID DOM_ID, @list_owner() DOM_ID, PARENT_TASK_ID DOM_ID, TASK_TITLE varchar(150), TASK_DESCRIPTION varchar(4096),
TASK_DURATION integer, SET_REVIEWER smallint, SET_ASSIGNEE smallint, SET_START_DATE_MILESTONE smallint,
SET_DUE_DATE_MILESTONE smallint, START_DATE_OFFSET integer, END_DATE_OFFSET integer, {audit: PM_TASK_ID DOM_ID,}
TASK_NO integer, TASK_PRIORITY smallint, VISIBLE_FOR_CLIENT smallint, COMPLETE_ON_WP_COMPLETED smallint,
TASK_CODE DOM_CODE
@end

@macro plan_task_row()
into AUDIT_SCHEDULE_TASK (TASK_ID, @list_owner(), PARENT_TASK_ID, {audit: PM_TASK_ID,} @plan_task_columns())
values (:TASK_ID, {method: :STEP_ID}{audit: :AUDIT_ID}, :PARENT_TASK_ID, {audit: :PM_TASK_ID,} :TASK_TITLE,
        :TASK_DESCRIPTION, :TASK_DURATION, :SET_REVIEWER, :SET_ASSIGNEE, :SET_START_DATE_MILESTONE,
        :SET_DUE_DATE_MILESTONE, :START_DATE_OFFSET, :END_DATE_OFFSET, :TASK_NO, :TASK_PRIORITY, :VISIBLE_FOR_CLIENT,
        :COMPLETE_ON_WP_COMPLETED, :TASK_CODE)
@end

-- The task that a line of an engagement's copy names as made from it is the one it names already, or one of the
-- engagement's plan that no other line names, or none; any other keeps the line's own. Whoever edits the copy would
-- otherwise point a line at anybody's task, which making the plan again re-parents, or deletes with the plan's tasks.
@macro plan_line_task()
{audit:
    if (PM_TASK_ID is not null
        and not exists (select 1 from AS_AUDIT_SCHEDULE_TASK L where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID
            and L.PM_TASK_ID = :PM_TASK_ID)
        and (not exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.AUDIT_ID = :AUDIT_ID
                and S.TASK_ID = :PM_TASK_ID)
            or exists (select 1 from AS_AUDIT_SCHEDULE_TASK L where L.AUDIT_ID = :AUDIT_ID
                and L.PM_TASK_ID = :PM_TASK_ID and L.TASK_ID <> :TASK_ID))) then
        PM_TASK_ID = (select L.PM_TASK_ID from AS_AUDIT_SCHEDULE_TASK L
            where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID);
}
@end

@list_rights() @twin ADD_AS_AUDIT_SCHEDULE_TASK
create procedure ADD_AUDIT_SCHEDULE_TASK (@plan_task_parameters())
as
begin
    @check_list_is_editable()
    @plan_line_task()
    insert @plan_task_row();
end

@macro plan_task_kept(COLUMN)
@changed_or_stored(${COLUMN}, T.${COLUMN})
@end

-- CHANGED_COLUMNS, where given, holds each column that the editor changed between commas (",TASK_TITLE,"; blank for
-- none), and only those are written: a colleague may have changed another since the editor read the task, and the
-- value it read would put that back. Without it every column is written. A task that is not there, deleted by a
-- colleague meanwhile (with the task above it, perhaps), is refused as gone (ERRROWGONE) rather than made again under
-- its old key.
@list_rights() @twin UPDATE_AS_AUDIT_SCHEDULE_TASK
create procedure UPDATE_AUDIT_SCHEDULE_TASK (@plan_task_parameters(), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    @check_list_is_editable()
    if (CHANGED_COLUMNS is not null) then
    begin
        select @plan_task_kept(PARENT_TASK_ID), @plan_task_kept(TASK_TITLE), @plan_task_kept(TASK_DESCRIPTION),
            @plan_task_kept(TASK_DURATION), @plan_task_kept(SET_REVIEWER), @plan_task_kept(SET_ASSIGNEE),
            @plan_task_kept(SET_START_DATE_MILESTONE), @plan_task_kept(SET_DUE_DATE_MILESTONE),
            @plan_task_kept(START_DATE_OFFSET), @plan_task_kept(END_DATE_OFFSET), {audit: @plan_task_kept(PM_TASK_ID),}
            @plan_task_kept(TASK_NO), @plan_task_kept(TASK_PRIORITY), @plan_task_kept(VISIBLE_FOR_CLIENT),
            @plan_task_kept(COMPLETE_ON_WP_COMPLETED), @plan_task_kept(TASK_CODE)
        from AUDIT_SCHEDULE_TASK T
        where T.TASK_ID = :TASK_ID and {method: T.STEP_ID = :STEP_ID}{audit: T.AUDIT_ID = :AUDIT_ID}
        with lock
        into :PARENT_TASK_ID, :TASK_TITLE, :TASK_DESCRIPTION, :TASK_DURATION, :SET_REVIEWER, :SET_ASSIGNEE,
            :SET_START_DATE_MILESTONE, :SET_DUE_DATE_MILESTONE, :START_DATE_OFFSET, :END_DATE_OFFSET,
            {audit: :PM_TASK_ID,} :TASK_NO, :TASK_PRIORITY, :VISIBLE_FOR_CLIENT, :COMPLETE_ON_WP_COMPLETED, :TASK_CODE;
        if (row_count = 0) then
            @row_gone_unless_there(AUDIT_SCHEDULE_TASK,
                TASK_ID = :TASK_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID})
    end
    @plan_line_task()
    update AUDIT_SCHEDULE_TASK
    set PARENT_TASK_ID = :PARENT_TASK_ID, {audit: PM_TASK_ID = :PM_TASK_ID,} TASK_TITLE = :TASK_TITLE,
        TASK_DESCRIPTION = :TASK_DESCRIPTION, TASK_DURATION = :TASK_DURATION, SET_REVIEWER = :SET_REVIEWER,
        SET_ASSIGNEE = :SET_ASSIGNEE, SET_START_DATE_MILESTONE = :SET_START_DATE_MILESTONE,
        SET_DUE_DATE_MILESTONE = :SET_DUE_DATE_MILESTONE, START_DATE_OFFSET = :START_DATE_OFFSET,
        END_DATE_OFFSET = :END_DATE_OFFSET, TASK_NO = :TASK_NO, TASK_PRIORITY = :TASK_PRIORITY,
        VISIBLE_FOR_CLIENT = :VISIBLE_FOR_CLIENT, COMPLETE_ON_WP_COMPLETED = :COMPLETE_ON_WP_COMPLETED,
        TASK_CODE = :TASK_CODE
    where TASK_ID = :TASK_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID};
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_SCHEDULE_TASK,
            TASK_ID = :TASK_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID})
end

-- Its subtasks go with it. A task that is not there, deleted by a colleague meanwhile (with the task above it,
-- perhaps), is refused as gone; the plan's window deletes the subtasks that it removes along with a task first.
@list_rights() @twin DELETE_AS_AUDIT_SCHEDULE_TASK
create procedure DELETE_AUDIT_SCHEDULE_TASK (TASK_ID DOM_ID, @list_owner() DOM_ID)
as
begin
    @check_list_is_editable()
    delete from AUDIT_SCHEDULE_TASK
    where TASK_ID = :TASK_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID};
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_SCHEDULE_TASK,
            TASK_ID = :TASK_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID})
end

@list_rights() @twin ADD_AS_AUDIT_SCHEDULE_TASK_STEP
create procedure ADD_AUDIT_SCHEDULE_TASK_STEP (
    STEP_ID DOM_ID, {audit: AUDIT_ID DOM_ID,} TASK_ID DOM_ID, IMPACT_ON_CHILDREN smallint)
as
begin
    @check_list_is_editable()
    insert into AUDIT_SCHEDULE_TASK_STEP (STEP_ID, {audit: AUDIT_ID,} TASK_ID, IMPACT_ON_CHILDREN)
    values (:STEP_ID, {audit: :AUDIT_ID,} :TASK_ID, :IMPACT_ON_CHILDREN);
end

@list_rights() @twin ADD_AS_AUDIT_SCHEDULE_TASK_ITEM
create procedure ADD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID DOM_ID, {audit: AUDIT_ID DOM_ID,} TASK_ID DOM_ID)
as
begin
    @check_list_is_editable()
    update or insert into AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, {audit: AUDIT_ID,} TASK_ID)
    values (:ITEM_ID, {audit: :AUDIT_ID,} :TASK_ID);
end

@macro plan_link_deletion(KIND)
@list_rights() @twin DELETE_AS_AUDIT_SCHED_TASK_${KIND}
create procedure DELETE_AUDIT_SCHEDULE_TASK_${KIND} (${KIND}_ID DOM_ID, {audit: AUDIT_ID DOM_ID,} TASK_ID DOM_ID)
as
begin
    @check_list_is_editable()
    delete from AUDIT_SCHEDULE_TASK_${KIND}
    where ${KIND}_ID = :${KIND}_ID and TASK_ID = :TASK_ID @and_audit(:AUDIT_ID);
end
@end

@plan_link_deletion(STEP)
@plan_link_deletion(ITEM)

@macro copy_plan_links(KIND, COLUMNS)
insert into AS_AUDIT_SCHEDULE_TASK_${KIND} (AUDIT_ID, TASK_ID, ${COLUMNS})
select :AAUDIT_ID, TASK_ID, ${COLUMNS}
from (select TASK_ID from AUDIT_SCHEDULE_TASK where STEP_ID = :ASTEP_ID) T
join AUDIT_SCHEDULE_TASK_${KIND} L using (TASK_ID)
@end

-- After the sections and items. A link to one that has left the methodology is not copied.
@rights none
create procedure COPY_METHOD_PLAN (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    @copy_list_tree(AUDIT_SCHEDULE_TASK, TASK_ID, PARENT_TASK_ID, @plan_task_columns())
    @copy_plan_links(STEP, STEP_ID, IMPACT_ON_CHILDREN)
    where exists (select 1 from AS_AUDIT_STEPS S where S.STEP_ID = L.STEP_ID and S.AUDIT_ID = :AAUDIT_ID);
    @copy_plan_links(ITEM, ITEM_ID)
    where exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = :AAUDIT_ID);
    @copy_plan_links(TAG, TAG_ID);
end
