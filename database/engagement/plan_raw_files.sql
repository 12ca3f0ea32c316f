-- The views through which an engagement transfer or the installing of an offline copy writes the project plan back:
-- the plan's row, its tasks, their plan rows and links, and which template task made which task. A row of an
-- engagement whose plan the user may no longer change is skipped without an error. A task keeps the key it was sent
-- with, one that the generator has not handed out yet is refused, and a task that is no task of this engagement's
-- plan is left alone, so that nobody writes over another's task.

@macro may_change_plan(AUDIT_ID, SMALL_TEAMS)
(exists (select 1 from AUDIT_AUDITS where AUDIT_ID = ${AUDIT_ID} and AUDIT_FINISHED is null)
    and (USER_IS_DATABASE_ADMIN() = 1 or @is_team_member(${AUDIT_ID}) and exists (select 1 from AUDIT_AUDITS A
        where A.AUDIT_ID = ${AUDIT_ID} and (A.AUDIT_TEAM_LEADER = CURRENT_EMPLOYEE_ID()
            or A.AUDIT_MANAGER = CURRENT_EMPLOYEE_ID() or ${SMALL_TEAMS} = 1 and A.SMALL_TEAM = 1))))
@end

-- A function giving 1 when the current employee may do with the engagement's plan what @may_change_plan allows with
-- SMALL_TEAMS. A copy or deletion of the whole engagement may. A transaction that sees the database as it was when it
-- started asks in a transaction of its own, so that a return written in it skips the plan of an engagement completed
-- since, or of one the member no longer leads or manages.
@macro plan_right(NAME, SMALL_TEAMS)
@rights none
create function ${NAME} (AUDIT_ID DOM_ID) returns smallint
as
declare MAY smallint = 0;
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1) then
        return 1;
    @return_as_it_stands(MAY, iif(@may_change_plan(:AUDIT_ID, ${SMALL_TEAMS}), 1, 0))
end
@end

-- 1 when the current employee may change the engagement's plan: it is open, and he leads or manages it or is on its
-- small team. The database's administrator may.
@plan_right(USER_MAY_CHANGE_PLAN, 1)

-- 1 when the current employee may also change and delete what the plan holds already, as the plan's own view lets him
-- (CHECK_MAY_WRITE_PLAN): he leads or manages the open engagement. The other members of a small team make the plan and
-- add to it, and move the status of their own tasks, but change and delete none of its tasks. The database's
-- administrator may.
@plan_right(USER_MAY_WRITE_PLAN, 0)

-- Each view below is written through the engagement's own writer of such views (@sync_writer), which skips a row of an
-- engagement whose plan the user may not change. A change keeps the engagement that the plan's row names: another
-- would get a second plan and this one keep its own.

-- What a return deletes of the plan, DELETE, only who may change and delete what the plan holds deletes
-- (USER_MAY_WRITE_PLAN); another member of a small team deletes nothing of it, as in the plan's own view.
@macro plan_writer_deletes(SKIP, DELETE)
if (USER_MAY_WRITE_PLAN(old.AUDIT_ID) = 1) then
    ${DELETE}
else
    execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
@end
@sync_view(VIEW_USER_AD_AUDIT_PLAN_S, AD_AUDIT_PLAN, T.AUDIT_ID, T.PLAN_CREATED, T.PLAN_CREATED_ON, T.PLAN_CREATED_BY)

@sync_writer(AD_AUDIT_PLAN_SYNC, VIEW_USER_AD_AUDIT_PLAN_S, USER_MAY_CHANGE_PLAN,
    @row_of(VIEW_USER_AD_AUDIT_PLAN_S, AD_AUDIT_PLAN, AUDIT_ID),
    @plan_writer_deletes(@row_of(VIEW_USER_AD_AUDIT_PLAN_S, AD_AUDIT_PLAN, AUDIT_ID),
        delete from AD_AUDIT_PLAN where AUDIT_ID = old.AUDIT_ID;),
    (inserting or new.AUDIT_ID = old.AUDIT_ID),
    begin
        -- A plan created already keeps who created it and when from the very row that this write changes: the read
        -- of AD_AUDIT_PLAN_SYNC_STAMPS may miss the row as a colleague's save of it is taken back, and a plan and a
        -- new one look alike there. One that this write misses too is inserted, and its key refuses it as a change at
        -- the same moment.
        update AD_AUDIT_PLAN P set P.PLAN_CREATED = coalesce(new.PLAN_CREATED, 0),
            P.PLAN_CREATED_ON = iif(P.PLAN_CREATED = 1 and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0,
                P.PLAN_CREATED_ON, new.PLAN_CREATED_ON),
            P.PLAN_CREATED_BY = iif(P.PLAN_CREATED = 1 and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0,
                P.PLAN_CREATED_BY, new.PLAN_CREATED_BY)
        where P.AUDIT_ID = new.AUDIT_ID;
        if (row_count = 0) then
        begin
            insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY)
            values (new.AUDIT_ID, coalesce(new.PLAN_CREATED, 0), new.PLAN_CREATED_ON, new.PLAN_CREATED_BY);
            when gdscode unique_key_violation do
                exception ERRCHANGEDBYANOTHERUSER;
        end
    end)

-- Who created the plan is the server's, as CREATE_AUDIT_PLAN stamps it: a plan that a return creates names the caller,
-- on the date it came with, and one created already keeps who created it and when. A copy of a whole engagement keeps
-- its original's, and so does an offline copy while it is installed.
@offline suspended
create trigger AD_AUDIT_PLAN_SYNC_STAMPS for VIEW_USER_AD_AUDIT_PLAN_S before insert or update position 20
as
declare CREATED smallint = 0;
declare MADE_ON timestamp;
declare MADE_BY DOM_ID;
begin
    if (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    select P.PLAN_CREATED, P.PLAN_CREATED_ON, P.PLAN_CREATED_BY from AD_AUDIT_PLAN P where P.AUDIT_ID = new.AUDIT_ID
    into :CREATED, :MADE_ON, :MADE_BY;
    if (CREATED = 1) then
    begin
        new.PLAN_CREATED_ON = MADE_ON;
        new.PLAN_CREATED_BY = MADE_BY;
    end
    else
        new.PLAN_CREATED_BY = iif(new.PLAN_CREATED = 1, CURRENT_EMPLOYEE_ID(), null);
end

-- The tasks of the engagements' plans with their engagement, as a transfer carries them. A private task is for its own
-- people, its assignee, creator and completer, as in the plan's own view (VIEW_USER_ENGAGEMENT_TASKS): to any other
-- reader of the plan it comes with its key, its parent and that it is private (TASK_VISIBILITY), so that a copy of the
-- plan holds every task in its place and numbers them as the server does, and with nothing of what it says, who does
-- it or how far it is (those columns are null). A copy keeps it private, and a return does not write it (the writer
-- below lets only its creator or assignee change a task). The database's administrator carries every task whole.
@rights Audits
create view VIEW_USER_AUDIT_PM_TASKS_S as
select X.TASK_ID, X.AUDIT_ID, iif(X.W = 1, null, X.ASSIGNEE_ID) as ASSIGNEE_ID,
    iif(X.W = 1, null, X.CREATOR_ID) as CREATOR_ID, iif(X.W = 1, null, X.START_DATE) as START_DATE,
    iif(X.W = 1, null, X.DUE_DATE) as DUE_DATE, iif(X.W = 1, null, X.ACTUAL_START) as ACTUAL_START,
    iif(X.W = 1, null, X.ACTUAL_FINISH) as ACTUAL_FINISH, iif(X.W = 1, null, X.COMPLETED_BY) as COMPLETED_BY,
    iif(X.W = 1, null, X.TASK_TITLE) as TASK_TITLE, iif(X.W = 1, null, X.TASK_DESCRIPTION) as TASK_DESCRIPTION,
    iif(X.W = 1, null, X.TASK_DURATION) as TASK_DURATION, iif(X.W = 1, null, X.TASK_STATUS) as TASK_STATUS,
    X.PARENT_TASK_ID, iif(X.W = 1, null, X.CONTRACTOR_ID) as CONTRACTOR_ID,
    iif(X.W = 1, null, X.TASK_PRIORITY) as TASK_PRIORITY, X.TASK_VISIBILITY
from (select T.TASK_ID, S.AUDIT_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START,
        T.ACTUAL_FINISH, T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS,
        T.PARENT_TASK_ID, T.CONTRACTOR_ID, T.TASK_PRIORITY, T.TASK_VISIBILITY,
        iif(T.TASK_VISIBILITY = 2 and USER_IS_DATABASE_ADMIN() = 0,
            iif(CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY), 0, 1), 0) as W
    from AD_AUDIT_SCHEDULE_TASK S
    join PM_TASKS T on T.TASK_ID = S.TASK_ID
    where @plan_readable(S.AUDIT_ID)) X;

@offline suspended
create trigger AUDIT_PM_TASKS_SYNC_KEY for VIEW_USER_AUDIT_PM_TASKS_S before insert position 10
as
begin
    if ((new.TASK_ID is null or new.TASK_ID > gen_id(GEN_PM_TASKS_TASK_ID, 0)) and USER_MAY_CHANGE_PLAN(new.AUDIT_ID) = 1)
    then
        exception ERRINCORRECTOPERATION;
end

@merge_key_guard(AUDIT_PM_TASKS_SYNC_TAKEN, VIEW_USER_AUDIT_PM_TASKS_S, PM_TASKS, TASK_ID,
    USER_MAY_CHANGE_PLAN(new.AUDIT_ID))

-- Who made a task and who completed it are the server's, as the plan's own view stamps them, never taken from the row:
-- a new task is the caller's, a stored one keeps its creator; one that becomes complete or cancelled names the caller,
-- one that stays so keeps who completed it, and any other status clears it. A copy of a whole engagement keeps those of
-- its original, and so does an offline copy while it is installed.
@offline suspended
create trigger AUDIT_PM_TASKS_SYNC_STAMPS for VIEW_USER_AUDIT_PM_TASKS_S before insert or update position 20
as
declare STORED smallint = 0;
declare CREATOR DOM_ID;
declare COMPLETER DOM_ID;
declare STATUS smallint;
begin
    if (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    select 1, T.CREATOR_ID, T.COMPLETED_BY, T.TASK_STATUS from PM_TASKS T where T.TASK_ID = new.TASK_ID
    into :STORED, :CREATOR, :COMPLETER, :STATUS;
    -- A task changed under its key is there: missed as a colleague's save of it is taken back, it would be stamped as
    -- the caller's (a change of the key is skipped by AUDIT_PM_TASKS_SYNC). A new one is new: in a merge its key is
    -- one drawn for it, and one already stored is refused (AUDIT_PM_TASKS_SYNC_TAKEN).
    if (STORED = 0 and updating and new.TASK_ID = old.TASK_ID) then
        exception ERRCHANGEDBYANOTHERUSER;
    new.CREATOR_ID = iif(STORED = 1, CREATOR, CURRENT_EMPLOYEE_ID());
    if (coalesce(new.TASK_STATUS, 0) not in (3, 6)) then
        new.COMPLETED_BY = null;
    else if (STORED = 0 or STATUS not in (3, 6) or COMPLETER is null) then
        new.COMPLETED_BY = CURRENT_EMPLOYEE_ID();
    else
        new.COMPLETED_BY = COMPLETER;
end

-- 1 when a plan task's assignee (or reviewer, or parent) that a return names is one that the plan's own view takes:
-- nobody, or what the task has already (KEPT), or a member of the team (or a task of the same plan, for a parent). A
-- copy of a whole engagement, or an offline copy while it is installed, brings the names it has.
@macro return_names_fit(AUDIT_ID, KEPT, FITS)
(AUDIT_IS_COPIED_OR_DELETED(${AUDIT_ID}) = 1 or ${KEPT} or ${FITS})
@end

-- A task that is there already is written only as a task of this engagement's plan, and only by the one who created it
-- or does it, as the plan's own view changes it; one who does not lead or manage the engagement, such as another member
-- of a small team, moves only its status, as his list of tasks does, and deletes none. A task keeps its key: a key
-- changed would write another task, or one that the generator has not handed out yet. Whoever does it is on the team
-- and its parent a task of the same plan, as the plan's own view asks, unless the task has them already.
@sync_writer(AUDIT_PM_TASKS_SYNC, VIEW_USER_AUDIT_PM_TASKS_S, USER_MAY_CHANGE_PLAN,
    @row_of(VIEW_USER_AUDIT_PM_TASKS_S, PM_TASKS, TASK_ID),
    @plan_writer_deletes(@row_of(VIEW_USER_AUDIT_PM_TASKS_S, PM_TASKS, TASK_ID),
        delete from PM_TASKS where TASK_ID = old.TASK_ID;),
    (inserting or new.TASK_ID = old.TASK_ID)
    and (not exists (select 1 from PM_TASKS T where T.TASK_ID = new.TASK_ID)
        or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID = new.AUDIT_ID)
        and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1 or USER_IS_DATABASE_ADMIN() = 1
            or USER_MAY_CHANGE_PM_TASK(new.TASK_ID) = 1 and (USER_MAY_WRITE_PLAN(new.AUDIT_ID) = 1
                or exists (select 1 from PM_TASKS T where T.TASK_ID = new.TASK_ID
                    and T.ASSIGNEE_ID is not distinct from new.ASSIGNEE_ID
                    and T.START_DATE is not distinct from new.START_DATE and T.DUE_DATE is not distinct from new.DUE_DATE
                    and T.TASK_TITLE is not distinct from new.TASK_TITLE
                    and T.TASK_DESCRIPTION is not distinct from new.TASK_DESCRIPTION
                    and T.TASK_DURATION is not distinct from new.TASK_DURATION
                    and T.PARENT_TASK_ID is not distinct from new.PARENT_TASK_ID
                    and T.CONTRACTOR_ID is not distinct from new.CONTRACTOR_ID
                    and T.TASK_PRIORITY is not distinct from coalesce(new.TASK_PRIORITY, 0)))))
    and not exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID <> new.AUDIT_ID)
    and @return_names_fit(new.AUDIT_ID,
        new.ASSIGNEE_ID is null or exists (select 1 from PM_TASKS T where T.TASK_ID = new.TASK_ID
            and T.ASSIGNEE_ID = new.ASSIGNEE_ID),
        IS_AUDIT_TEAM_MEMBER(new.AUDIT_ID, new.ASSIGNEE_ID) = 1)
    and @return_names_fit(new.AUDIT_ID,
        new.PARENT_TASK_ID is null or exists (select 1 from PM_TASKS T where T.TASK_ID = new.TASK_ID
            and T.PARENT_TASK_ID = new.PARENT_TASK_ID),
        exists (select 1 from AD_AUDIT_SCHEDULE_TASK P where P.TASK_ID = new.PARENT_TASK_ID
            and P.AUDIT_ID = new.AUDIT_ID)),
    begin
        -- A task written as new is new: under a stored task's key it would write that task over whole and clear what
        -- the row leaves out, so the table's own key refuses it (a merge has refused it already, as a key given out
        -- again). A copy of a whole engagement, and an offline copy while it is installed, write the tasks they bring.
        if (inserting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
            insert into PM_TASKS (TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH,
                COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID,
                TASK_PRIORITY, TASK_VISIBILITY)
            values (new.TASK_ID, new.ASSIGNEE_ID, new.CREATOR_ID, new.START_DATE, new.DUE_DATE, new.ACTUAL_START,
                new.ACTUAL_FINISH, new.COMPLETED_BY, new.TASK_TITLE, new.TASK_DESCRIPTION, new.TASK_DURATION,
                coalesce(new.TASK_STATUS, 0), new.PARENT_TASK_ID, new.CONTRACTOR_ID, coalesce(new.TASK_PRIORITY, 0),
                coalesce(new.TASK_VISIBILITY, 0));
        else
        begin
            -- Whether a task is private is its own people's to say, as in their task editor; a row that does not say,
            -- such as an older copy's, leaves it as it is.
            update or insert into PM_TASKS (TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START,
                ACTUAL_FINISH, COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID,
                CONTRACTOR_ID, TASK_PRIORITY, TASK_VISIBILITY)
            values (new.TASK_ID, new.ASSIGNEE_ID, new.CREATOR_ID, new.START_DATE, new.DUE_DATE, new.ACTUAL_START,
                new.ACTUAL_FINISH, new.COMPLETED_BY, new.TASK_TITLE, new.TASK_DESCRIPTION, new.TASK_DURATION,
                coalesce(new.TASK_STATUS, 0), new.PARENT_TASK_ID, new.CONTRACTOR_ID, coalesce(new.TASK_PRIORITY, 0),
                coalesce(new.TASK_VISIBILITY,
                    (select T.TASK_VISIBILITY from PM_TASKS T where T.TASK_ID = new.TASK_ID), 0))
            matching (TASK_ID);
            -- A stored task that the write misses as a colleague's save of it is taken back is inserted, and its key
            -- refuses it.
            when gdscode unique_key_violation do
                exception ERRCHANGEDBYANOTHERUSER;
        end
    end)

-- A task's row in the plan; its task must be one that the member reads, as ADD_AD_AUDIT_SCHEDULE_TO_TASK asks, such as
-- one that the return made, or one that the plan has already (a colleague's private task, which he does not read), so
-- that nobody takes another's task into his plan to read and change it there, and its
-- reviewer one of the team unless the row has him already. A row that the plan has already is changed only by who may
-- change the plan's tasks (USER_MAY_WRITE_PLAN), as in the plan's own view, and keeps its task and engagement: a change
-- of either would write another task's row and leave its own. A copy of a whole engagement takes the tasks it brings.
@sync_view(VIEW_USER_AD_AUDIT_SCH_TASK_S, AD_AUDIT_SCHEDULE_TASK, T.TASK_ID, T.AUDIT_ID, T.REVIEWER_ID, T.TASK_NO)

@sync_writer(AD_AUDIT_SCH_TASK_SYNC, VIEW_USER_AD_AUDIT_SCH_TASK_S, USER_MAY_CHANGE_PLAN,
    @row_of2(VIEW_USER_AD_AUDIT_SCH_TASK_S, AD_AUDIT_SCHEDULE_TASK, TASK_ID, AUDIT_ID),
    @plan_writer_deletes(@row_of2(VIEW_USER_AD_AUDIT_SCH_TASK_S, AD_AUDIT_SCHEDULE_TASK, TASK_ID, AUDIT_ID),
        delete from AD_AUDIT_SCHEDULE_TASK where TASK_ID = old.TASK_ID and AUDIT_ID = old.AUDIT_ID;),
    (inserting or new.TASK_ID = old.TASK_ID and new.AUDIT_ID = old.AUDIT_ID)
    and exists (select 1 from PM_TASKS T where T.TASK_ID = new.TASK_ID)
    and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1
        or exists (select 1 from VIEW_PM_TASKS T where T.TASK_ID = new.TASK_ID)
        or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID = new.AUDIT_ID))
    and not exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID <> new.AUDIT_ID)
    and (USER_MAY_WRITE_PLAN(new.AUDIT_ID) = 1
        or not exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID = new.AUDIT_ID))
    and @return_names_fit(new.AUDIT_ID,
        new.REVIEWER_ID is null or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID
            and S.AUDIT_ID = new.AUDIT_ID and S.REVIEWER_ID = new.REVIEWER_ID),
        IS_AUDIT_TEAM_MEMBER(new.AUDIT_ID, new.REVIEWER_ID) = 1),
    update or insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
    values (new.TASK_ID, new.AUDIT_ID, new.REVIEWER_ID, new.TASK_NO)
    matching (TASK_ID, AUDIT_ID);)

-- A plan task's section or paper; the task must be in this engagement's plan, the section or paper in the engagement.
-- Every column of a link names it, so a change keeps them all: one that moved it would add a second link and leave the
-- first. COLUMNS is the statement that writes the link. MADE_BY_CALLER, read only, is 1 for a link that the caller's
-- login made, which is how a return tells its own from a colleague's link of the same task and section or paper.
@macro plan_link_sync(VIEW, TRIGGER, TABLE, KEY, TARGETS, COLUMNS)
@sync_view(${VIEW}, ${TABLE}, T.*, iif(T.CREATEDBY = current_user, 1, 0) as MADE_BY_CALLER)

@sync_writer(${TRIGGER}, ${VIEW}, USER_MAY_CHANGE_PLAN, @row_of3(${VIEW}, ${TABLE}, ${KEY}, AUDIT_ID, TASK_ID),
    @plan_writer_deletes(@row_of3(${VIEW}, ${TABLE}, ${KEY}, AUDIT_ID, TASK_ID),
        delete from ${TABLE} where ${KEY} = old.${KEY} and AUDIT_ID = old.AUDIT_ID and TASK_ID = old.TASK_ID;),
    (inserting or new.${KEY} = old.${KEY} and new.AUDIT_ID = old.AUDIT_ID and new.TASK_ID = old.TASK_ID)
    and exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = new.TASK_ID and S.AUDIT_ID = new.AUDIT_ID)
    and exists (select 1 from ${TARGETS} E where E.${KEY} = new.${KEY} and E.AUDIT_ID = new.AUDIT_ID),
    ${COLUMNS};)
@end

@plan_link_sync(VIEW_USER_AD_AUDIT_SCH_TST_S, AD_AUDIT_SCH_TST_SYNC, AD_AUDIT_SCHEDULE_TASK_STEP, STEP_ID,
    AS_AUDIT_STEPS, update or insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN)
    values (new.STEP_ID, new.AUDIT_ID, new.TASK_ID, coalesce(new.IMPACT_ON_CHILDREN, 0))
    matching (STEP_ID, AUDIT_ID, TASK_ID))
@plan_link_sync(VIEW_USER_AD_AUDIT_SCH_TIT_S, AD_AUDIT_SCH_TIT_SYNC, AD_AUDIT_SCHEDULE_TASK_ITEM, ITEM_ID,
    AS_AUDIT_STEP_ITEMS, update or insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID)
    values (new.ITEM_ID, new.AUDIT_ID, new.TASK_ID) matching (ITEM_ID, AUDIT_ID, TASK_ID))

-- Which task a template task made: only a task of this engagement's plan that no other template task names, on a
-- template task of the engagement, which a change keeps. The template task is the methodology's: deleting it through
-- this view leaves it.
@sync_view(VIEW_USER_AS_AUDIT_SCH_TASK_S, AS_AUDIT_SCHEDULE_TASK, T.TASK_ID, T.AUDIT_ID, T.PM_TASK_ID)

@sync_writer(AS_AUDIT_SCH_TASK_SYNC, VIEW_USER_AS_AUDIT_SCH_TASK_S, USER_MAY_CHANGE_PLAN,
    @row_of2(VIEW_USER_AS_AUDIT_SCH_TASK_S, AS_AUDIT_SCHEDULE_TASK, TASK_ID, AUDIT_ID),
    exit;,
    (inserting or new.TASK_ID = old.TASK_ID and new.AUDIT_ID = old.AUDIT_ID)
    and (new.PM_TASK_ID is null or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S
        where S.TASK_ID = new.PM_TASK_ID and S.AUDIT_ID = new.AUDIT_ID)
        and not exists (select 1 from AS_AUDIT_SCHEDULE_TASK L where L.AUDIT_ID = new.AUDIT_ID
            and L.PM_TASK_ID = new.PM_TASK_ID and L.TASK_ID <> new.TASK_ID)),
    update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = new.PM_TASK_ID
    where TASK_ID = new.TASK_ID and AUDIT_ID = new.AUDIT_ID;)
