-- The project plan of an engagement: the practice's tasks that belong to it, each with its reviewer, its number and
-- the sections and papers that it covers, made from the engagement's copy of the methodology's plan template. The
-- team leader and the manager run the plan; granting access from it is also the partner's; in a small team every
-- member may. The tables are closed to every login, and the procedures and views below check their caller. The plan
-- belongs to the whole engagement: the team reads it with at least read access to the engagement's root section, as it
-- reads the trial balance, whatever its level on a section or a paper.

-- The condition that keeps a view to the engagements whose plan the user may read.
@macro plan_readable(AUDIT_ID)
@tb_readable(${AUDIT_ID})
@end

-- A task of the plan's template that the engagement's dates would make due before it starts; the task's title follows.
create exception ERRPLANTASKDUEBEFORESTART 'PlanTaskDueBeforeStart';

@rights none
create table AD_AUDIT_PLAN (
    AUDIT_ID        DOM_ID references AUDIT_AUDITS on delete cascade,
    PLAN_CREATED    DOM_BOOLEAN,
    PLAN_CREATED_ON timestamp,
    PLAN_CREATED_BY DOM_ID references EMPLOYEE on delete set null,
    primary key (AUDIT_ID)
);

@guard_engagement_rows(AD_AUDIT_PLAN_GUARD, AD_AUDIT_PLAN)

-- A task of the practice that is a task of this engagement's plan.
@rights none
create table AD_AUDIT_SCHEDULE_TASK (
    TASK_ID     DOM_ID references PM_TASKS on delete cascade,
    AUDIT_ID    DOM_ID references AUDIT_AUDITS on delete cascade,
    REVIEWER_ID DOM_ID references EMPLOYEE on delete set null,
    TASK_NO     integer,
    primary key (TASK_ID, AUDIT_ID)
);

@guard_engagement_rows(AD_AUDIT_SCHEDULE_TASK_GUARD, AD_AUDIT_SCHEDULE_TASK)

-- A task's own links to sections and papers of an engagement, which it keeps also outside the plan.
@engagement_link_table(PM_TASK_LINK_AUDIT_STEP, TASK_ID, PM_TASKS, STEP_ID, AS_AUDIT_STEPS, TASK_ID, STEP_ID, AUDIT_ID)

@guard_engagement_rows(PM_TASK_LINK_AUDIT_STEP_GUARD, PM_TASK_LINK_AUDIT_STEP)

@engagement_link_table(PM_TASK_LINK_AUDIT_STEPITEM, TASK_ID, PM_TASKS, ITEM_ID, AS_AUDIT_STEP_ITEMS, TASK_ID, ITEM_ID,
    AUDIT_ID)

@guard_engagement_rows(PM_TASK_LINK_AUDIT_SI_GUARD, PM_TASK_LINK_AUDIT_STEPITEM)

-- Raises ERRNOTATEAMLEADER unless the current employee leads the engagement's team or manages it; with PARTNERS = 1 its
-- partner passes too, and with SMALL_TEAMS = 1 any member of an engagement kept by a small team. ERRNOTATEAMMEMBER for
-- an engagement whose team he is not on. The database's administrator passes. A transaction that sees the database as
-- it was when it started asks in a transaction of its own, so that one who no longer leads or manages the engagement,
-- or is off its team, runs its plan no more.
@rights none
create procedure CHECK_IS_TL_OR_MANAGER_OF (AUDIT_ID DOM_ID, SMALL_TEAMS smallint = 0, PARTNERS smallint = 0)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 1) then
        exit;
    @execute_as_it_stands(CHECK_RUNS_AUDIT_PLAN, AUDIT_ID, SMALL_TEAMS, PARTNERS)
end

-- The rules of CHECK_IS_TL_OR_MANAGER_OF, read where it asks them.
@rights none
create procedure CHECK_RUNS_AUDIT_PLAN (AUDIT_ID DOM_ID, SMALL_TEAMS smallint, PARTNERS smallint)
as
declare EMPLOYEE_ID DOM_ID;
begin
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (not exists (select 1 from AUDIT_AUDITS A where A.AUDIT_ID = :AUDIT_ID
        and (A.AUDIT_TEAM_LEADER = :EMPLOYEE_ID or A.AUDIT_MANAGER = :EMPLOYEE_ID
            or :PARTNERS = 1 and A.AUDIT_PARTNER = :EMPLOYEE_ID or :SMALL_TEAMS = 1 and A.SMALL_TEAM = 1))) then
        exception ERRNOTATEAMLEADER;
end

-- Raises unless the current employee may write the engagement's plan: it is open (CHECK_IS_AUDIT_EDITABLE) and he leads
-- or manages it (CHECK_IS_TL_OR_MANAGER_OF). The plan's own view asks it of every write, and so does every list of
-- tasks that deletes a task of the plan or changes more of it than its status (CHECK_PLAN_TASK_CHANGE).
@rights none
create procedure CHECK_MAY_WRITE_PLAN (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 0, 0);
end

-- 1 when the employee is on the engagement's team; an empty employee is nobody.
@rights none
create function IS_AUDIT_TEAM_MEMBER (AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from AUDIT_TEAMS T where T.AUDIT_ID = :AUDIT_ID and T.EMPLOYEE_ID = :EMPLOYEE_ID), 1, 0);
end

-- Whether each engagement whose plan the current employee may read has its plan yet.
@rights Audits read
create view VIEW_USER_AD_AUDIT_PLAN as
select A.AUDIT_ID, coalesce(P.PLAN_CREATED, 0) as PLAN_CREATED, P.PLAN_CREATED_ON, P.PLAN_CREATED_BY
from AUDIT_AUDITS A
left join AD_AUDIT_PLAN P on P.AUDIT_ID = A.AUDIT_ID
where @plan_readable(A.AUDIT_ID);

-- The tasks of the plans that the current employee may read, with the names of who created,
-- does, completed and reviews each, and whether it concerns him (TASK_INVOLVED) or he oversees it (TASK_SUPERVISE).
-- A private task is for its own people only, its assignee, creator and completer, as in every task view
-- (VIEW_PM_TASKS): to any other reader of the plan its row stays, with its number, its place in the tree and its
-- reviewer, so that the plan numbers and orders its tasks as it did, but the task's own columns are withheld
-- (TASK_WITHHELD = 1). Such a row changes only for those whose task it is, as the trigger below has it. The database's
-- administrator reads every task whole.
@rights Audits
create view VIEW_USER_ENGAGEMENT_TASKS as
select X.TASK_ID, iif(X.W = 1, null, X.ASSIGNEE_ID) as ASSIGNEE_ID, iif(X.W = 1, null, X.CREATOR_ID) as CREATOR_ID,
    iif(X.W = 1, null, X.START_DATE) as START_DATE, iif(X.W = 1, null, X.DUE_DATE) as DUE_DATE,
    iif(X.W = 1, null, X.ACTUAL_START) as ACTUAL_START, iif(X.W = 1, null, X.ACTUAL_FINISH) as ACTUAL_FINISH,
    iif(X.W = 1, null, X.COMPLETED_BY) as COMPLETED_BY, iif(X.W = 1, null, X.TASK_TITLE) as TASK_TITLE,
    iif(X.W = 1, null, X.TASK_DESCRIPTION) as TASK_DESCRIPTION, iif(X.W = 1, null, X.TASK_DURATION) as TASK_DURATION,
    iif(X.W = 1, null, X.TASK_STATUS) as TASK_STATUS, X.AUDIT_ID, X.REVIEWER_ID, X.PARENT_TASK_ID, X.TASK_NO,
    iif(X.W = 1, null, X.CONTRACTOR_ID) as CONTRACTOR_ID, iif(X.W = 1, null, X.TASK_PRIORITY) as TASK_PRIORITY,
    iif(X.W = 1, null, X.FOLDER_ID) as FOLDER_ID, iif(X.W = 1, null, X.VISIBLE_FOR_CLIENT) as VISIBLE_FOR_CLIENT,
    iif(X.W = 1, null, EC.EMPLOYEE_NAME) as CREATOR_NAME, iif(X.W = 1, null, EA.EMPLOYEE_NAME) as ASSIGNEE_NAME,
    iif(X.W = 1, null, EF.EMPLOYEE_NAME) as COMPLETED_BY_NAME, ER.EMPLOYEE_NAME as REVIEWER_NAME,
    iif(X.ME in (X.ASSIGNEE_ID, X.CREATOR_ID, X.COMPLETED_BY, X.REVIEWER_ID), 1, 0) as TASK_INVOLVED,
    iif(X.ME in (X.AUDIT_TEAM_LEADER, X.AUDIT_PARTNER, X.AUDIT_MANAGER, X.REVIEWER_ID), 1, 0) as TASK_SUPERVISE,
    X.W as TASK_WITHHELD
from (select T.TASK_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH,
        T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, S.AUDIT_ID, S.REVIEWER_ID,
        T.PARENT_TASK_ID, S.TASK_NO, T.CONTRACTOR_ID, T.TASK_PRIORITY, T.FOLDER_ID, T.VISIBLE_FOR_CLIENT,
        A.AUDIT_TEAM_LEADER, A.AUDIT_PARTNER, A.AUDIT_MANAGER, CURRENT_EMPLOYEE_ID() as ME,
        iif(T.TASK_VISIBILITY = 2 and USER_IS_DATABASE_ADMIN() = 0,
            iif(CURRENT_EMPLOYEE_ID() in (T.ASSIGNEE_ID, T.CREATOR_ID, T.COMPLETED_BY), 0, 1), 0) as W
    from AD_AUDIT_SCHEDULE_TASK S
    join PM_TASKS T on T.TASK_ID = S.TASK_ID
    join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
    where @plan_readable(S.AUDIT_ID)) X
left join EMPLOYEE EC on EC.EMPLOYEE_ID = X.CREATOR_ID
left join EMPLOYEE EA on EA.EMPLOYEE_ID = X.ASSIGNEE_ID
left join EMPLOYEE EF on EF.EMPLOYEE_ID = X.COMPLETED_BY
left join EMPLOYEE ER on ER.EMPLOYEE_ID = X.REVIEWER_ID;

-- A task of the plan is written by the team leader or the manager of an open engagement, and changed only by the one
-- who created it or does it. The server draws a new task's key, names its creator and gives it the engagement's
-- client; who completed it and when it started and finished follow its status: complete (3) or cancelled (6) stamps
-- the current employee and today once, any other status clears who completed it, and one beyond open (1) starts it.
-- Whoever does or reviews it is on the team, and a parent is a task of the same plan, or else gone as far as the
-- writer can tell.
create trigger ENGAGEMENT_TASKS_WRITE for VIEW_USER_ENGAGEMENT_TASKS
before insert or update or delete position 100
as
declare AUDIT_ID DOM_ID;
declare STATUS smallint;
declare COMPLETER DOM_ID;
declare FINISHED timestamp;
declare STARTED timestamp;
begin
    AUDIT_ID = iif(inserting, new.AUDIT_ID, old.AUDIT_ID);
    execute procedure CHECK_MAY_WRITE_PLAN(AUDIT_ID);
    if (deleting) then
    begin
        delete from PM_TASKS where TASK_ID = old.TASK_ID;
        exit;
    end
    if (updating and USER_IS_DATABASE_ADMIN() = 0
        and CURRENT_EMPLOYEE_ID() is distinct from old.CREATOR_ID
        and CURRENT_EMPLOYEE_ID() is distinct from old.ASSIGNEE_ID) then
        exception ERRPMTASKSCANNOTCHANGEPERSTASK;
    if (updating and new.AUDIT_ID is distinct from old.AUDIT_ID
        or new.ASSIGNEE_ID is not null and IS_AUDIT_TEAM_MEMBER(AUDIT_ID, new.ASSIGNEE_ID) = 0
        or new.REVIEWER_ID is not null and IS_AUDIT_TEAM_MEMBER(AUDIT_ID, new.REVIEWER_ID) = 0
        or inserting and new.TASK_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    -- A parent that the plan does not have is one that a colleague deleted meanwhile, as far as the writer can tell,
    -- or one missed as a colleague's save of it was taken back, which is a change at the same moment.
    if (new.PARENT_TASK_ID is not null and not exists (select 1 from AD_AUDIT_SCHEDULE_TASK P
        where P.TASK_ID = new.PARENT_TASK_ID and P.AUDIT_ID = :AUDIT_ID)) then
        @missing_unless_there(AD_AUDIT_SCHEDULE_TASK P, P.TASK_ID = new.PARENT_TASK_ID and P.AUDIT_ID = :AUDIT_ID,
            ERRREFERENCEGONE)
    STATUS = coalesce(new.TASK_STATUS, 0);
    COMPLETER = iif(updating, old.COMPLETED_BY, null);
    FINISHED = iif(updating, old.ACTUAL_FINISH, null);
    STARTED = iif(updating, old.ACTUAL_START, null);
    if (STATUS in (3, 6)) then
    begin
        if (inserting or old.TASK_STATUS is null or old.TASK_STATUS not in (3, 6)) then
            COMPLETER = CURRENT_EMPLOYEE_ID();
        FINISHED = coalesce(new.ACTUAL_FINISH, FINISHED, current_timestamp);
    end
    else
        COMPLETER = null;
    if (STATUS > 1) then
        STARTED = coalesce(new.ACTUAL_START, STARTED, current_timestamp);
    else
        STARTED = coalesce(new.ACTUAL_START, STARTED);
    if (inserting) then
    begin
        new.TASK_ID = gen_id(GEN_PM_TASKS_TASK_ID, 1);
        insert into PM_TASKS (TASK_ID, ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH,
            COMPLETED_BY, TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, PARENT_TASK_ID, CONTRACTOR_ID,
            TASK_PRIORITY, VISIBLE_FOR_CLIENT)
        values (new.TASK_ID, new.ASSIGNEE_ID, CURRENT_EMPLOYEE_ID(), new.START_DATE, new.DUE_DATE, :STARTED, :FINISHED,
            :COMPLETER, new.TASK_TITLE, new.TASK_DESCRIPTION, new.TASK_DURATION, :STATUS, new.PARENT_TASK_ID,
            (select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID), coalesce(new.TASK_PRIORITY, 0),
            coalesce(new.VISIBLE_FOR_CLIENT, 0));
        insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
        values (new.TASK_ID, :AUDIT_ID, new.REVIEWER_ID, new.TASK_NO);
    end
    else
    begin
        update PM_TASKS set ASSIGNEE_ID = new.ASSIGNEE_ID, START_DATE = new.START_DATE, DUE_DATE = new.DUE_DATE,
            ACTUAL_START = :STARTED, ACTUAL_FINISH = :FINISHED, COMPLETED_BY = :COMPLETER,
            TASK_TITLE = new.TASK_TITLE, TASK_DESCRIPTION = new.TASK_DESCRIPTION, TASK_DURATION = new.TASK_DURATION,
            TASK_STATUS = :STATUS, PARENT_TASK_ID = new.PARENT_TASK_ID,
            TASK_PRIORITY = coalesce(new.TASK_PRIORITY, 0), VISIBLE_FOR_CLIENT = coalesce(new.VISIBLE_FOR_CLIENT, 0)
        where TASK_ID = old.TASK_ID;
        update AD_AUDIT_SCHEDULE_TASK set REVIEWER_ID = new.REVIEWER_ID, TASK_NO = new.TASK_NO
        where TASK_ID = old.TASK_ID and AUDIT_ID = :AUDIT_ID;
    end
end

-- The links of the plan's tasks and the tasks' own links, for those who may read the plan.
@rights Audits read
create view VIEW_USER_AD_AUDIT_SCH_TASK_ST as
select L.STEP_ID, L.AUDIT_ID, L.TASK_ID, L.IMPACT_ON_CHILDREN from AD_AUDIT_SCHEDULE_TASK_STEP L
where @plan_readable(L.AUDIT_ID);

@rights Audits read
create view VIEW_USER_AD_AUDIT_SCH_TASK_IT as
select L.ITEM_ID, L.AUDIT_ID, L.TASK_ID from AD_AUDIT_SCHEDULE_TASK_ITEM L where @plan_readable(L.AUDIT_ID);

@rights Audits read
create view VIEW_USER_PM_TASK_LNK_AUDIT_ST as
select L.TASK_ID, L.STEP_ID, L.AUDIT_ID from PM_TASK_LINK_AUDIT_STEP L where @plan_readable(L.AUDIT_ID);

@rights Audits read
create view VIEW_USER_PM_TASK_LINK_AUDIT_SI as
select L.TASK_ID, L.ITEM_ID, L.AUDIT_ID from PM_TASK_LINK_AUDIT_STEPITEM L where @plan_readable(L.AUDIT_ID);

-- The template tasks that "Create plan" is to leave out in this transaction, each with its whole subtree.
@rights none @stamps none @log none
create global temporary table GTT_SKIPPED_PLAN_TASKS (
    AUDIT_ID DOM_ID,
    TASK_ID  DOM_ID,
    primary key (AUDIT_ID, TASK_ID)
) on commit delete rows;

-- Leaves a template task out of the plan that this transaction creates, or takes it in again. It stores nothing, but
-- it is a step of creating the plan, so it asks what CREATE_AUDIT_PLAN asks, and the task must be one of the
-- engagement's template: whoever may not create the plan is told so at his first choice, not after all of them.
@rights Audits read
create procedure SKIP_AUDIT_PLAN_TASK (AUDIT_ID DOM_ID, TASK_ID DOM_ID, SKIP smallint)
as
begin
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 0);
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (not exists (select 1 from AS_AUDIT_SCHEDULE_TASK T where T.AUDIT_ID = :AUDIT_ID and T.TASK_ID = :TASK_ID)) then
        exception ERRINCORRECTOPERATION;
    if (SKIP = 1) then
        update or insert into GTT_SKIPPED_PLAN_TASKS (AUDIT_ID, TASK_ID) values (:AUDIT_ID, :TASK_ID)
        matching (AUDIT_ID, TASK_ID);
    else
        delete from GTT_SKIPPED_PLAN_TASKS where AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID;
end

-- The template's tasks for "Create plan", with whether each is to be made (TASK_ENABLED) in this transaction.
@rights Audits read
create view VIEW_USER_AS_AUDIT_CREATE_PLAN as
select T.TASK_ID, T.AUDIT_ID, T.PARENT_TASK_ID, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_NO, T.PM_TASK_ID,
    iif(exists (select 1 from GTT_SKIPPED_PLAN_TASKS G where G.AUDIT_ID = T.AUDIT_ID and G.TASK_ID = T.TASK_ID), 0, 1)
        as TASK_ENABLED
from AS_AUDIT_SCHEDULE_TASK T
where @plan_readable(T.AUDIT_ID);

-- Makes the plan from the template: a task of the practice for each template task that has none yet and is not left
-- out, nor below one left out, with its assignee and reviewer by role (1 the team leader, 2 the manager, 3 the
-- partner), its dates from the engagement's milestones and the template's offsets in days, the template's sections,
-- papers and tags, and its parent as the template has it. With CLEAR_OLD the plan starts over: the template forgets
-- the tasks made before, which DELETE_TASKS also deletes.
@rights Audits
create procedure CREATE_AUDIT_PLAN (AUDIT_ID DOM_ID, CLEAR_OLD smallint = 0, DELETE_TASKS smallint = 0)
as
declare ADDED integer;
declare NEW_TASK DOM_ID;
declare LAST_NO integer;
declare D_START date;
declare D_FIELDWORK_START date;
declare D_FIELDWORK_END date;
declare D_PRELIMINARY date;
declare D_END date;
declare CLIENT DOM_ID;
declare LEADER DOM_ID;
declare MANAGER DOM_ID;
declare PARTNER DOM_ID;
begin
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 0);
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    select AUDIT_START_DATE, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, AUDIT_PRELIMINARY_REPORT_DATE,
        AUDIT_PLANNED_END_DATE, CONTRACTOR_ID, AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER
    from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
    into :D_START, :D_FIELDWORK_START, :D_FIELDWORK_END, :D_PRELIMINARY, :D_END, :CLIENT, :LEADER, :MANAGER, :PARTNER;
    -- Missed as a colleague's save of the engagement is taken back, the plan would be made without dates or people.
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    if (CLEAR_OLD = 1) then
    begin
        if (DELETE_TASKS = 1) then
            delete from PM_TASKS P where exists (select 1 from AS_AUDIT_SCHEDULE_TASK T
                where T.AUDIT_ID = :AUDIT_ID and T.PM_TASK_ID = P.TASK_ID);
        delete from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :AUDIT_ID;
        update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = null where AUDIT_ID = :AUDIT_ID;
    end
    -- Another who makes the plan, or runs a workflow over the engagement, at the same moment adds or locks this row too:
    -- the later one is told of the other's change.
    begin
        update or insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY)
        values (:AUDIT_ID, 1, current_timestamp, CURRENT_EMPLOYEE_ID())
        matching (AUDIT_ID);
        when gdscode unique_key_violation, gdscode deadlock, gdscode update_conflict do
            exception ERRCHANGEDBYANOTHERUSER;
    end

    -- A task left out takes its whole subtree with it.
    ADDED = 1;
    while (ADDED > 0) do
    begin
        insert into GTT_SKIPPED_PLAN_TASKS (AUDIT_ID, TASK_ID)
        select C.AUDIT_ID, C.TASK_ID from AS_AUDIT_SCHEDULE_TASK C
        where C.AUDIT_ID = :AUDIT_ID
            and exists (select 1 from GTT_SKIPPED_PLAN_TASKS G where G.AUDIT_ID = C.AUDIT_ID and G.TASK_ID = C.PARENT_TASK_ID)
            and not exists (select 1 from GTT_SKIPPED_PLAN_TASKS G where G.AUDIT_ID = C.AUDIT_ID and G.TASK_ID = C.TASK_ID);
        ADDED = row_count;
    end

    for select T.TASK_ID, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_PRIORITY, T.VISIBLE_FOR_CLIENT,
            T.TASK_NO, decode(T.SET_ASSIGNEE, 1, :LEADER, 2, :MANAGER, 3, :PARTNER) as ASSIGNEE,
            decode(T.SET_REVIEWER, 1, :LEADER, 2, :MANAGER, 3, :PARTNER) as REVIEWER,
            decode(T.SET_START_DATE_MILESTONE, 1, :D_START, 2, :D_FIELDWORK_START, 3, :D_FIELDWORK_END,
                4, :D_PRELIMINARY, 5, :D_END) + coalesce(T.START_DATE_OFFSET, 0) as START_DATE,
            decode(T.SET_DUE_DATE_MILESTONE, 1, :D_START, 2, :D_FIELDWORK_START, 3, :D_FIELDWORK_END,
                4, :D_PRELIMINARY, 5, :D_END) + coalesce(T.END_DATE_OFFSET, 0) as DUE_DATE
        from AS_AUDIT_SCHEDULE_TASK T
        where T.AUDIT_ID = :AUDIT_ID and T.PM_TASK_ID is null
            and not exists (select 1 from GTT_SKIPPED_PLAN_TASKS G where G.AUDIT_ID = T.AUDIT_ID and G.TASK_ID = T.TASK_ID)
        order by T.TASK_NO, T.TASK_ID
        as cursor T do
    begin
        -- The plan is made whole or not at all; the template's task that stops it is named, for its dates to be mended.
        if (T.DUE_DATE < T.START_DATE) then
            exception ERRPLANTASKDUEBEFORESTART using (T.TASK_TITLE);
        insert into PM_TASKS (ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, TASK_TITLE, TASK_DESCRIPTION,
            TASK_DURATION, TASK_STATUS, CONTRACTOR_ID, TASK_PRIORITY, VISIBLE_FOR_CLIENT)
        values (:T.ASSIGNEE, CURRENT_EMPLOYEE_ID(), :T.START_DATE, :T.DUE_DATE, :T.TASK_TITLE, :T.TASK_DESCRIPTION,
            :T.TASK_DURATION, 0, :CLIENT, coalesce(:T.TASK_PRIORITY, 0), coalesce(:T.VISIBLE_FOR_CLIENT, 0))
        returning TASK_ID into :NEW_TASK;
        update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = :NEW_TASK where TASK_ID = :T.TASK_ID and AUDIT_ID = :AUDIT_ID;
        insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
        values (:NEW_TASK, :AUDIT_ID, :T.REVIEWER, coalesce(:T.TASK_NO, 0));
        insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN)
        select L.STEP_ID, L.AUDIT_ID, :NEW_TASK, L.IMPACT_ON_CHILDREN from AS_AUDIT_SCHEDULE_TASK_STEP L
        where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :T.TASK_ID;
        insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID)
        select L.ITEM_ID, L.AUDIT_ID, :NEW_TASK from AS_AUDIT_SCHEDULE_TASK_ITEM L
        where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :T.TASK_ID;
        insert into PM_TASK_TAGS (TAG_ID, TASK_ID)
        select L.TAG_ID, :NEW_TASK from AS_AUDIT_SCHEDULE_TASK_TAG L where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :T.TASK_ID;
    end

    update PM_TASKS P set PARENT_TASK_ID = (select U.PM_TASK_ID from AS_AUDIT_SCHEDULE_TASK C
            join AS_AUDIT_SCHEDULE_TASK U on U.TASK_ID = C.PARENT_TASK_ID and U.AUDIT_ID = C.AUDIT_ID
            where C.AUDIT_ID = :AUDIT_ID and C.PM_TASK_ID = P.TASK_ID)
    where exists (select 1 from AS_AUDIT_SCHEDULE_TASK C
        where C.AUDIT_ID = :AUDIT_ID and C.PM_TASK_ID = P.TASK_ID and C.PARENT_TASK_ID is not null);

    -- What the plan held besides, such as the tasks of a workflow run for the engagement, follows the template's tasks
    -- in its own order: the template numbers its tasks from 1, and the printed plan numbers each task once.
    LAST_NO = coalesce((select max(S.TASK_NO) from AD_AUDIT_SCHEDULE_TASK S where S.AUDIT_ID = :AUDIT_ID
        and exists (select 1 from AS_AUDIT_SCHEDULE_TASK T where T.AUDIT_ID = S.AUDIT_ID and T.PM_TASK_ID = S.TASK_ID)), 0);
    for select S.TASK_ID from AD_AUDIT_SCHEDULE_TASK S
        where S.AUDIT_ID = :AUDIT_ID and not exists (select 1 from AS_AUDIT_SCHEDULE_TASK T
            where T.AUDIT_ID = S.AUDIT_ID and T.PM_TASK_ID = S.TASK_ID)
        order by S.TASK_NO, S.TASK_ID
        as cursor O do
    begin
        LAST_NO = LAST_NO + 1;
        update AD_AUDIT_SCHEDULE_TASK set TASK_NO = :LAST_NO
        where TASK_ID = :O.TASK_ID and AUDIT_ID = :AUDIT_ID and TASK_NO is distinct from :LAST_NO;
    end
end

-- A task of the practice joins the plan with its reviewer and number; a link of a plan task to a section (with what
-- below it, IMPACT_ON_CHILDREN) or a paper is made or changed. The team leader or the manager of an open engagement,
-- or a member of a small team, does so; a paper or section is one of this engagement. A task belongs to one plan at
-- most: one of another engagement's plan stays there, or its team would lose it to this one; and one whose own links
-- name another engagement's sections or papers is not this engagement's work.
@rights Audits
create procedure ADD_AD_AUDIT_SCHEDULE_TO_TASK (TASK_ID DOM_ID, AUDIT_ID DOM_ID, REVIEWER_ID DOM_ID, TASK_NO integer)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 0);
    if (not exists (select 1 from VIEW_PM_TASKS T where T.TASK_ID = :TASK_ID)
        or exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = :TASK_ID and S.AUDIT_ID <> :AUDIT_ID)
        or exists (select 1 from PM_TASK_LINK_AUDIT_STEPITEM L where L.TASK_ID = :TASK_ID and L.AUDIT_ID <> :AUDIT_ID)
        or exists (select 1 from PM_TASK_LINK_AUDIT_STEP L where L.TASK_ID = :TASK_ID and L.AUDIT_ID <> :AUDIT_ID)
        or REVIEWER_ID is not null and IS_AUDIT_TEAM_MEMBER(AUDIT_ID, REVIEWER_ID) = 0) then
        exception ERRINCORRECTOPERATION;
    update or insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
    values (:TASK_ID, :AUDIT_ID, :REVIEWER_ID, :TASK_NO)
    matching (TASK_ID, AUDIT_ID);
end

@macro plan_task_of(TASK_ID, AUDIT_ID)
    if (not exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = :${TASK_ID} and S.AUDIT_ID = :${AUDIT_ID})) then
        exception ERRINCORRECTOPERATION;
@end

@rights Audits
create procedure ADD_AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID DOM_ID, AUDIT_ID DOM_ID, TASK_ID DOM_ID,
    IMPACT_ON_CHILDREN smallint)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 0);
    @plan_task_of(TASK_ID, AUDIT_ID)
    if (coalesce(IMPACT_ON_CHILDREN, 0) not between 0 and 2) then
        exception ERRINCORRECTOPERATION;
    update or insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN)
    values (:STEP_ID, :AUDIT_ID, :TASK_ID, coalesce(:IMPACT_ON_CHILDREN, 0))
    matching (STEP_ID, AUDIT_ID, TASK_ID);
end

@rights Audits
create procedure ADD_AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, TASK_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 0);
    @plan_task_of(TASK_ID, AUDIT_ID)
    update or insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID)
    values (:ITEM_ID, :AUDIT_ID, :TASK_ID)
    matching (ITEM_ID, AUDIT_ID, TASK_ID);
end

-- Removing a link is the team leader's or the manager's, in a small team too.
@macro plan_link_remover(NAME, TABLE, KEY)
@rights Audits
create procedure ${NAME} (${KEY} DOM_ID, AUDIT_ID DOM_ID, TASK_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 0, 0);
    delete from ${TABLE} where ${KEY} = :${KEY} and AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID;
end
@end

@plan_link_remover(DELETE_AD_AUDIT_SCHED_TASK_STEP, AD_AUDIT_SCHEDULE_TASK_STEP, STEP_ID)
@plan_link_remover(DELETE_AD_AUDIT_SCHED_TASK_ITEM, AD_AUDIT_SCHEDULE_TASK_ITEM, ITEM_ID)

-- A write of a task of an engagement's plan through a list of tasks, DELETE_PM_TASKS or an activity, judged as the plan's
-- own view judges it (ENGAGEMENT_TASKS_WRITE): the plan row is the plan's, whatever view the task is seen in. CHANGE 0
-- deletes the task, 1 moves only its status (with its actual start and finish), 2 changes more of it. Deleting it or
-- changing more is for whoever may write the plan (CHECK_MAY_WRITE_PLAN); its status is moved also by its creator or
-- its assignee while he is on the team of the open engagement (CHECK_IS_AUDIT_EDITABLE). A change is made only by its
-- creator or assignee (CHECK_PM_TASK_CAN_EDIT); a new assignee (NEW_ASSIGNEE) must be on the team, and a new parent
-- (NEW_PARENT) a task of the same plan (ERRINCORRECTOPERATION). A task of no plan passes, public or not.
@rights none
create procedure CHECK_PLAN_TASK_CHANGE (TASK_ID DOM_ID, CHANGE smallint, NEW_ASSIGNEE DOM_ID = null,
    NEW_PARENT DOM_ID = null)
as
declare AUDIT_ID DOM_ID;
begin
    for select S.AUDIT_ID from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = :TASK_ID into :AUDIT_ID do
    begin
        if (CHANGE = 1) then
            execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
        else
            execute procedure CHECK_MAY_WRITE_PLAN(AUDIT_ID);
        if (CHANGE > 0) then
            execute procedure CHECK_PM_TASK_CAN_EDIT(TASK_ID);
        if (NEW_ASSIGNEE is not null and IS_AUDIT_TEAM_MEMBER(AUDIT_ID, NEW_ASSIGNEE) = 0
            or NEW_PARENT is not null and not exists (select 1 from AD_AUDIT_SCHEDULE_TASK P
                where P.TASK_ID = :NEW_PARENT and P.AUDIT_ID = :AUDIT_ID)) then
            exception ERRINCORRECTOPERATION;
    end
end

-- A task's own links to a section or a paper of an engagement: by one who may change the task (its creator or its
-- assignee) and is on the team of the open engagement, or by its team leader or manager. Another member is refused a
-- task that is not there as he is refused one that is not his, so that the answer tells him nothing of which tasks
-- there are; the leader and the manager are told that it is gone, or to try again where a colleague's save of it hid it.
-- A task of an engagement's plan is that engagement's work, and links only to its sections and papers
-- (ERRINCORRECTOPERATION).
@macro task_link_check(TASK_ID, AUDIT_ID)
    execute procedure CHECK_IS_AUDIT_EDITABLE(${AUDIT_ID});
    execute procedure CHECK_IS_TEAM_MEMBER_OF(${AUDIT_ID});
    if (USER_IS_DATABASE_ADMIN() = 0) then
    begin
        if (USER_MAY_CHANGE_PM_TASK(${TASK_ID}) = 0) then
            execute procedure CHECK_IS_TL_OR_MANAGER_OF(${AUDIT_ID}, 0, 0);
        when exception ERRROWGONE, exception ERRCHANGEDBYANOTHERUSER do
        begin
            execute procedure CHECK_IS_TL_OR_MANAGER_OF(${AUDIT_ID}, 0, 0);
            exception;
        end
    end
    if (exists (select 1 from AD_AUDIT_SCHEDULE_TASK S where S.TASK_ID = :${TASK_ID} and S.AUDIT_ID <> :${AUDIT_ID})) then
        exception ERRINCORRECTOPERATION;
@end

@rights Audits
create procedure LINK_PM_TASK_TO_AUDIT_STEP (TASK_ID DOM_ID, STEP_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    @task_link_check(TASK_ID, AUDIT_ID)
    update or insert into PM_TASK_LINK_AUDIT_STEP (TASK_ID, STEP_ID, AUDIT_ID) values (:TASK_ID, :STEP_ID, :AUDIT_ID)
    matching (TASK_ID, STEP_ID, AUDIT_ID);
end

@rights Audits
create procedure LINK_PM_TASK_TO_AUDIT_ITEM (TASK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    @task_link_check(TASK_ID, AUDIT_ID)
    -- Only to a paper the caller may read: one he is denied is answered as one that is not there.
    if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRROWGONE;
    update or insert into PM_TASK_LINK_AUDIT_STEPITEM (TASK_ID, ITEM_ID, AUDIT_ID) values (:TASK_ID, :ITEM_ID, :AUDIT_ID)
    matching (TASK_ID, ITEM_ID, AUDIT_ID);
end

-- The papers that a plan task covers: those linked to it, the own papers of a section linked with them (1) and every
-- paper below a section linked with its subtree (2).
@rights none
create procedure GET_AUDIT_PLAN_TASK_PAPERS (AUDIT_ID DOM_ID, TASK_ID DOM_ID)
returns (ITEM_ID DOM_ID)
as
begin
    for select L.ITEM_ID from AD_AUDIT_SCHEDULE_TASK_ITEM L where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID
        union
        select I.ITEM_ID from AD_AUDIT_SCHEDULE_TASK_STEP L
        join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = L.AUDIT_ID and I.STEP_ID = L.STEP_ID
        where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID and L.IMPACT_ON_CHILDREN = 1
        union
        select I.ITEM_ID from AD_AUDIT_SCHEDULE_TASK_STEP L
        join AS_AUDIT_STEP_LINKS S on S.AUDIT_ID = L.AUDIT_ID and S.ID_TO = L.STEP_ID
        join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = S.AUDIT_ID and I.STEP_ID = S.ID_FROM
        where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID and L.IMPACT_ON_CHILDREN = 2
        into :ITEM_ID
    do
        suspend;
end

-- Raises the level of one member on a section (and, with SUBTREE, makes everything below it inherit that) or on a
-- paper, when it is below LEVEL there.
@rights none
create procedure RAISE_PLAN_ACCESS (AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID, STEP_ID DOM_ID, ITEM_ID DOM_ID,
    LEVEL smallint, SUBTREE smallint)
as
begin
    if (EMPLOYEE_ID is null or IS_AUDIT_TEAM_MEMBER(AUDIT_ID, EMPLOYEE_ID) = 0) then
        exit;
    if (ITEM_ID is not null) then
    begin
        if (coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
            and EMPLOYEE_ID = :EMPLOYEE_ID), 0) < LEVEL) then
            update or insert into VIEW_UPD_AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
                ACTUAL_ACCESS_LEVEL)
            values (:ITEM_ID, :AUDIT_ID, :EMPLOYEE_ID, :LEVEL, 1, :LEVEL)
            matching (ITEM_ID, AUDIT_ID, EMPLOYEE_ID);
        exit;
    end
    if (coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID
        and EMPLOYEE_ID = :EMPLOYEE_ID), 0) >= LEVEL and SUBTREE = 0) then
        exit;
    if (SUBTREE = 1) then
    begin
        -- Below the section everything inherits, so that the whole subtree takes the section's level.
        for select ID_FROM from AS_AUDIT_STEP_LINKS where ID_TO = :STEP_ID and AUDIT_ID = :AUDIT_ID and DISTANCE > 0
            order by DISTANCE as cursor S do
        begin
            update AS_ACL_STEPS set ACCESS_LEVEL = 0
            where STEP_ID = :S.ID_FROM and AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID and ACCESS_LEVEL < :LEVEL;
        end
        update AS_ACL_STEP_ITEMS A set ACCESS_LEVEL = 0
        where A.AUDIT_ID = :AUDIT_ID and A.EMPLOYEE_ID = :EMPLOYEE_ID and A.ACCESS_LEVEL < :LEVEL
            and exists (select 1 from AS_AUDIT_STEP_ITEMS I join AS_AUDIT_STEP_LINKS S
                on S.AUDIT_ID = I.AUDIT_ID and S.ID_FROM = I.STEP_ID and S.ID_TO = :STEP_ID
                where I.AUDIT_ID = A.AUDIT_ID and I.ITEM_ID = A.ITEM_ID);
    end
    update or insert into VIEW_UPD_AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
        ACTUAL_ACCESS_LEVEL)
    values (:STEP_ID, :AUDIT_ID, :EMPLOYEE_ID, maxvalue(:LEVEL, coalesce((select ACCESS_LEVEL from AS_ACL_STEPS
        where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID), 0)), 1, null)
    matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID);
end

-- "Update permissions": the assignee of a task gets full access (3) and its reviewer control (4) over the task's
-- papers and sections, where they have less. The team leader, the manager or the partner grants it, or a member of a
-- small team.
@rights Audits
create procedure UPDATE_AUDIT_SCHEDULE_TASK_ACL (TASK_ID DOM_ID, AUDIT_ID DOM_ID, RECURSIVE_ACL smallint = 1)
as
declare ASSIGNEE DOM_ID;
declare REVIEWER DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 1);
    select T.ASSIGNEE_ID, S.REVIEWER_ID from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID
    where S.TASK_ID = :TASK_ID and S.AUDIT_ID = :AUDIT_ID
    into :ASSIGNEE, :REVIEWER;
    if (row_count = 0) then
        exception ERRINCORRECTOPERATION;
    for select ITEM_ID from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :AUDIT_ID and TASK_ID = :TASK_ID
        as cursor I do
    begin
        execute procedure RAISE_PLAN_ACCESS(AUDIT_ID, ASSIGNEE, null, I.ITEM_ID, 3, 0);
        execute procedure RAISE_PLAN_ACCESS(AUDIT_ID, REVIEWER, null, I.ITEM_ID, 4, 0);
    end
    for select L.STEP_ID, L.IMPACT_ON_CHILDREN from AD_AUDIT_SCHEDULE_TASK_STEP L
        where L.AUDIT_ID = :AUDIT_ID and L.TASK_ID = :TASK_ID
        as cursor S do
    begin
        execute procedure RAISE_PLAN_ACCESS(AUDIT_ID, ASSIGNEE, S.STEP_ID, null, 3, iif(:RECURSIVE_ACL = 1, 1, 0));
        execute procedure RAISE_PLAN_ACCESS(AUDIT_ID, REVIEWER, S.STEP_ID, null, 4, iif(:RECURSIVE_ACL = 1, 1, 0));
    end
end

@rights Audits
create procedure UPDATE_AUDIT_PLAN_ACL (AUDIT_ID DOM_ID, RECURSIVE_ACL smallint = 1)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_IS_TL_OR_MANAGER_OF(AUDIT_ID, 1, 1);
    for select TASK_ID from AD_AUDIT_SCHEDULE_TASK where AUDIT_ID = :AUDIT_ID order by TASK_NO, TASK_ID as cursor T do
        execute procedure UPDATE_AUDIT_SCHEDULE_TASK_ACL(T.TASK_ID, AUDIT_ID, RECURSIVE_ACL);
end

-- A plan task whose template says so is complete once every paper it covers is: the one who completes the last paper
-- completes the task.
create trigger AD_AUDIT_STEP_ITEMS_PLAN_TASKS for AD_AUDIT_STEP_ITEMS after insert or update position 50
as
declare TASK_ID DOM_ID;
begin
    if (new.COMPLETED is distinct from 1 or updating and old.COMPLETED = 1
        or AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    for select distinct S.TASK_ID from AD_AUDIT_SCHEDULE_TASK S
        join AS_AUDIT_SCHEDULE_TASK T on T.AUDIT_ID = S.AUDIT_ID and T.PM_TASK_ID = S.TASK_ID
        join PM_TASKS P on P.TASK_ID = S.TASK_ID
        where S.AUDIT_ID = new.AUDIT_ID and T.COMPLETE_ON_WP_COMPLETED = 1 and P.TASK_STATUS not in (3, 6)
            and exists (select 1 from GET_AUDIT_PLAN_TASK_PAPERS(S.AUDIT_ID, S.TASK_ID) C where C.ITEM_ID = new.ITEM_ID)
        into :TASK_ID
    do
        if (not exists (select 1 from GET_AUDIT_PLAN_TASK_PAPERS(new.AUDIT_ID, :TASK_ID) C
            join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = C.ITEM_ID and I.AUDIT_ID = new.AUDIT_ID and I.ITEM_ACTIVE = 1
            left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = C.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID
            where coalesce(D.COMPLETED, 0) = 0)) then
            update PM_TASKS set TASK_STATUS = 3, COMPLETED_BY = CURRENT_EMPLOYEE_ID(),
                ACTUAL_FINISH = coalesce(ACTUAL_FINISH, current_timestamp),
                ACTUAL_START = coalesce(ACTUAL_START, current_timestamp)
            where TASK_ID = :TASK_ID;
end

-- With "PMTASKS;" a copy of the same period takes the plan along: each task becomes a new task of the practice for
-- the new engagement's client, with its plan row and links, and the template's tasks point to the new ones. The new
-- keys are drawn in the plan's order, by number and then key, so that tasks sharing a number stand in the copy as in
-- the old plan.
@rights none
create procedure COPY_AUDIT_PLAN_TASKS (OLD_AUDIT_ID DOM_ID, NEW_AUDIT_ID DOM_ID, FOLLOWING smallint,
    OPTIONS DOM_OPTIONS_STRING)
as
declare NEW_TASK DOM_ID;
declare CLIENT DOM_ID;
begin
    if (FOLLOWING = 1 or HAS_COPY_OPTION(OPTIONS, 'PMTASKS') = 0) then
        exit;
    select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :NEW_AUDIT_ID into :CLIENT;
    for select T.TASK_ID, T.ASSIGNEE_ID, T.CREATOR_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH,
            T.COMPLETED_BY, T.TASK_TITLE, T.TASK_DESCRIPTION, T.TASK_DURATION, T.TASK_STATUS, T.TASK_PRIORITY,
            T.VISIBLE_FOR_CLIENT, S.REVIEWER_ID, S.TASK_NO
        from AD_AUDIT_SCHEDULE_TASK S join PM_TASKS T on T.TASK_ID = S.TASK_ID
        where S.AUDIT_ID = :OLD_AUDIT_ID
        order by S.TASK_NO, S.TASK_ID
        as cursor T do
    begin
        insert into PM_TASKS (ASSIGNEE_ID, CREATOR_ID, START_DATE, DUE_DATE, ACTUAL_START, ACTUAL_FINISH, COMPLETED_BY,
            TASK_TITLE, TASK_DESCRIPTION, TASK_DURATION, TASK_STATUS, CONTRACTOR_ID, TASK_PRIORITY, VISIBLE_FOR_CLIENT)
        values (:T.ASSIGNEE_ID, :T.CREATOR_ID, :T.START_DATE, :T.DUE_DATE, :T.ACTUAL_START, :T.ACTUAL_FINISH,
            :T.COMPLETED_BY, :T.TASK_TITLE, :T.TASK_DESCRIPTION, :T.TASK_DURATION, :T.TASK_STATUS, :CLIENT,
            :T.TASK_PRIORITY, :T.VISIBLE_FOR_CLIENT)
        returning TASK_ID into :NEW_TASK;
        insert into AD_AUDIT_SCHEDULE_TASK (TASK_ID, AUDIT_ID, REVIEWER_ID, TASK_NO)
        values (:NEW_TASK, :NEW_AUDIT_ID, :T.REVIEWER_ID, :T.TASK_NO);
        insert into AD_AUDIT_SCHEDULE_TASK_STEP (STEP_ID, AUDIT_ID, TASK_ID, IMPACT_ON_CHILDREN)
        select L.STEP_ID, :NEW_AUDIT_ID, :NEW_TASK, L.IMPACT_ON_CHILDREN from AD_AUDIT_SCHEDULE_TASK_STEP L
        where L.AUDIT_ID = :OLD_AUDIT_ID and L.TASK_ID = :T.TASK_ID;
        insert into AD_AUDIT_SCHEDULE_TASK_ITEM (ITEM_ID, AUDIT_ID, TASK_ID)
        select L.ITEM_ID, :NEW_AUDIT_ID, :NEW_TASK from AD_AUDIT_SCHEDULE_TASK_ITEM L
        where L.AUDIT_ID = :OLD_AUDIT_ID and L.TASK_ID = :T.TASK_ID;
        update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = :NEW_TASK
        where AUDIT_ID = :NEW_AUDIT_ID and TASK_ID = (select first 1 O.TASK_ID from AS_AUDIT_SCHEDULE_TASK O
            where O.AUDIT_ID = :OLD_AUDIT_ID and O.PM_TASK_ID = :T.TASK_ID);
    end
    -- The new tasks' parents as the template has them.
    update PM_TASKS P set PARENT_TASK_ID = (select U.PM_TASK_ID from AS_AUDIT_SCHEDULE_TASK C
            join AS_AUDIT_SCHEDULE_TASK U on U.TASK_ID = C.PARENT_TASK_ID and U.AUDIT_ID = C.AUDIT_ID
            where C.AUDIT_ID = :NEW_AUDIT_ID and C.PM_TASK_ID = P.TASK_ID)
    where exists (select 1 from AS_AUDIT_SCHEDULE_TASK C
        where C.AUDIT_ID = :NEW_AUDIT_ID and C.PM_TASK_ID = P.TASK_ID and C.PARENT_TASK_ID is not null);
    insert into AD_AUDIT_PLAN (AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY)
    select :NEW_AUDIT_ID, PLAN_CREATED, PLAN_CREATED_ON, PLAN_CREATED_BY from AD_AUDIT_PLAN where AUDIT_ID = :OLD_AUDIT_ID;
end

-- The plan's links go with their task, and the template task that made it has none again, so that creating the plan
-- once more makes it anew.
create trigger PM_TASKS_PLAN_LINKS for PM_TASKS before delete position 10
as
declare AUDIT_ID DOM_ID;
begin
    for select AUDIT_ID from AD_AUDIT_SCHEDULE_TASK where TASK_ID = old.TASK_ID into :AUDIT_ID do
    begin
        delete from AD_AUDIT_SCHEDULE_TASK_STEP where AUDIT_ID = :AUDIT_ID and TASK_ID = old.TASK_ID;
        delete from AD_AUDIT_SCHEDULE_TASK_ITEM where AUDIT_ID = :AUDIT_ID and TASK_ID = old.TASK_ID;
        update AS_AUDIT_SCHEDULE_TASK set PM_TASK_ID = null where AUDIT_ID = :AUDIT_ID and PM_TASK_ID = old.TASK_ID;
    end
end
