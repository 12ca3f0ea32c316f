-- The task views of the current employee, one for each permission code that widens what he sees. "Own" are the tasks
-- he is assigned, created or completed. A public task is seen and changed by everybody with "PMTasks"; a private one
-- only by those whose own it is, whatever else they may see.

@macro own_task(T)
    CURRENT_EMPLOYEE_ID() in (${T}.ASSIGNEE_ID, ${T}.CREATOR_ID, ${T}.COMPLETED_BY)
@end

-- ME is the current employee with his position, AP the assignee's position.
@macro task_of_department(T)
    ${T}.TASK_VISIBILITY <> 2 and (${T}.DEPARTMENT_ID = ME.DEPARTMENT_ID or AP.DEPARTMENT_ID = ME.DEPARTMENT_ID)
@end

@macro task_of_office(T)
    ${T}.TASK_VISIBILITY <> 2 and (${T}.OFFICE_ID = ME.OFFICE_ID or AP.OFFICE_ID = ME.OFFICE_ID)
@end

@macro task_of_office_department(T)
    ${T}.TASK_VISIBILITY <> 2 and (${T}.DEPARTMENT_ID = ME.DEPARTMENT_ID and ${T}.OFFICE_ID = ME.OFFICE_ID
        or AP.DEPARTMENT_ID = ME.DEPARTMENT_ID and AP.OFFICE_ID = ME.OFFICE_ID)
@end

@macro user_task_columns(T)
    @task_columns(${T}), UT_C.CONTRACTOR_NAME, UT_O.OFFICE_NAME, UT_D.DEPARTMENT_NAME,
    UT_S.CONTRACTOR_NAME as SUBCONTRACTOR_NAME, UT_S.CONTRACTOR_SHORTNAME as SUBCONTRACTOR_SHORTNAME
@end

@macro user_task_joins(T)
    @task_column_joins(${T})
    left join CRM_CONTRACTORS UT_C on UT_C.CONTRACTOR_ID = ${T}.CONTRACTOR_ID
    left join ORGANISATION_OFFICES UT_O on UT_O.OFFICE_ID = ${T}.OFFICE_ID
    left join ORGANISATION_STRUCTURE UT_D on UT_D.DEPARTMENT_ID = ${T}.DEPARTMENT_ID
    left join CRM_CONTRACTORS UT_S on UT_S.CONTRACTOR_ID = ${T}.SUBCONTRACTOR_ID
@end

-- The current employee's tasks are looked up by his key, through the indexes of the three references.
@rights PMTasks
create view VIEW_USER_TASKS as
select @user_task_columns(T)
from VIEW_CURRENT_EMPLOYEE ME
join PM_TASKS T on T.ASSIGNEE_ID = ME.EMPLOYEE_ID or T.CREATOR_ID = ME.EMPLOYEE_ID or T.COMPLETED_BY = ME.EMPLOYEE_ID
@user_task_joins(T);

@rights PMTasks
create view VIEW_USER_TASKS_P as
select @user_task_columns(T)
from PM_TASKS T
@user_task_joins(T)
where T.TASK_VISIBILITY = 1;

@rights PMTasksAll
create view VIEW_USER_TASKS_A as
select @user_task_columns(T)
from PM_TASKS T
@user_task_joins(T)
where T.TASK_VISIBILITY <> 2 or @own_task(T);

@macro user_tasks_by_position(NAME, CODE, CONDITION)
@rights ${CODE}
create view ${NAME} as
select @user_task_columns(T)
from PM_TASKS T
cross join VIEW_CURRENT_EMPLOYEE_WP ME
left join VIEW_EMPLOYEE_WITH_POSITION AP on AP.EMPLOYEE_ID = T.ASSIGNEE_ID
@user_task_joins(T)
where @own_task(T) or ${CONDITION};
@end

@user_tasks_by_position(VIEW_USER_TASKS_D, PMTasksDepartment, @task_of_department(T))
@user_tasks_by_position(VIEW_USER_TASKS_O, PMTasksOffice, @task_of_office(T))
@user_tasks_by_position(VIEW_USER_TASKS_OD, PMTasksOfficeDepart, @task_of_office_department(T))

-- 1 when the current employee sees the task in one of the views that his permissions give him. Only the views and
-- routines that name it may call it, and it answers 0 to a caller without the tasks' right (who has no employee has
-- none), so that not even the existence of a public task is told to one who may not read tasks.
@rights none
create function PM_TASK_VISIBLE (TASK_ID DOM_ID) returns smallint
as
begin
    return PM_TASK_VISIBLE_BY(TASK_ID, USER_PERMISSION('PMTasks'), USER_PERMISSION('PMTasksAll'),
        USER_PERMISSION('PMTasksDepartment'), USER_PERMISSION('PMTasksOffice'), USER_PERMISSION('PMTasksOfficeDepart'));
end

-- PM_TASK_VISIBLE with the current employee's levels of the tasks' permissions given, as a view reads them once for
-- its statement (@task_visible). No login calls it, so none gives it levels of his own choosing.
@rights none
create function PM_TASK_VISIBLE_BY (TASK_ID DOM_ID, TASKS char(1), ALL_TASKS char(1), DEPARTMENT char(1),
    OFFICE char(1), OFFICE_DEPARTMENT char(1)) returns smallint
as
begin
    if (TASKS = 'N') then
        return 0;
    return iif(exists (select 1 from PM_TASKS T where T.TASK_ID = :TASK_ID
            and (T.TASK_VISIBILITY = 1 or @own_task(T)))
        or ALL_TASKS <> 'N' and exists (select 1 from VIEW_USER_TASKS_A V where V.TASK_ID = :TASK_ID)
        or DEPARTMENT <> 'N' and exists (select 1 from VIEW_USER_TASKS_D V where V.TASK_ID = :TASK_ID)
        or OFFICE <> 'N' and exists (select 1 from VIEW_USER_TASKS_O V where V.TASK_ID = :TASK_ID)
        or OFFICE_DEPARTMENT <> 'N' and exists (select 1 from VIEW_USER_TASKS_OD V where V.TASK_ID = :TASK_ID), 1, 0);
end

-- PM_TASK_VISIBLE(TASK_ID) = 1 in a view, which reads the permissions once for the whole statement.
@macro task_visible(TASK_ID)
PM_TASK_VISIBLE_BY(${TASK_ID}, @permission_once('PMTasks'), @permission_once('PMTasksAll'),
    @permission_once('PMTasksDepartment'), @permission_once('PMTasksOffice'),
    @permission_once('PMTasksOfficeDepart')) = 1
@end

-- 1 when the current employee created the task or is assigned it, as it stands now: one whose transaction reads the
-- database as it was when it started, and who was assigned the task then but is no longer, is not its assignee. A task
-- named but not found, deleted meanwhile, is refused as gone (ERRROWGONE), and one missed as a colleague's save of it
-- is taken back as a change at the same moment: the caller is told no denial that the task's row did not give, and no
-- task gone that is still there.
@rights none
create function USER_MAY_CHANGE_PM_TASK (TASK_ID DOM_ID) returns smallint
as
declare FOUND smallint = 0;
declare CREATOR DOM_ID;
declare ASSIGNEE DOM_ID;
begin
    if (TASK_ID is null) then
        return 0;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
        select 1, T.CREATOR_ID, T.ASSIGNEE_ID from PM_TASKS T where T.TASK_ID = :TASK_ID
        into :FOUND, :CREATOR, :ASSIGNEE;
    else
        in autonomous transaction do
            select 1, T.CREATOR_ID, T.ASSIGNEE_ID from PM_TASKS T where T.TASK_ID = :TASK_ID
            into :FOUND, :CREATOR, :ASSIGNEE;
    if (FOUND = 0) then
        @row_gone_unless_there(PM_TASKS, TASK_ID = :TASK_ID)
    return iif(CURRENT_EMPLOYEE_ID() in (CREATOR, ASSIGNEE), 1, 0);
end

-- Raises ERRPMTASKSCANNOTCHANGEPERSTASK unless the current employee created the task or is assigned it.
@rights PMTasks read
create procedure CHECK_PM_TASK_CAN_EDIT (TASK_ID DOM_ID)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_MAY_CHANGE_PM_TASK(TASK_ID) = 0) then
        exception ERRPMTASKSCANNOTCHANGEPERSTASK;
end

@rights PMTasks
create procedure DELETE_PM_TASKS (TASK_ID DOM_ID)
as
begin
    execute procedure CHECK_PM_TASK_CAN_EDIT(TASK_ID);
    execute procedure CHECK_PLAN_TASK_CHANGE(TASK_ID, 0);
    delete from PM_TASKS where TASK_ID = :TASK_ID;
end

-- A column that an update left as the view read it keeps what is stored: a colleague may have committed a change of it
-- since the statement read the task, which the value read would put back.
@macro kept_task_column(COLUMN)
${COLUMN} = iif(new.${COLUMN} is distinct from old.${COLUMN}, new.${COLUMN}, ${COLUMN})
@end

-- The writer of each task view. The server names the creator and stamps who completed the task and when it started
-- and finished from its status: completed (3) or cancelled (6) stamps the current employee and today once, any other
-- status clears who completed it, and one beyond open (1) starts it. A status, start or finish that an update left as
-- the view read it is the stored one, with its stamps: a colleague may have completed the task since the statement
-- read it, and the status read would take the completion back. A row the view does not show is not changed; a
-- task is deleted, whatever the view, only by who created it or is assigned it. A task of an engagement's plan is
-- deleted, or changed beyond its status, only as the plan's own view allows (CHECK_PLAN_TASK_CHANGE), public or not.
-- The creator, folder and thread stay as the task got them.
@macro user_tasks_writer(VIEW)
create trigger ${VIEW}_WRITE for ${VIEW} before insert or update or delete position 100
as
declare STATUS smallint;
declare COMPLETER DOM_ID;
declare FINISHED timestamp;
declare STARTED timestamp;
declare STORED_STATUS smallint;
declare GIVEN_START timestamp;
declare GIVEN_FINISH timestamp;
begin
    if (not inserting and not exists (select 1 from ${VIEW} V where V.TASK_ID = old.TASK_ID)) then
        exception ERRPMTASKSCANNOTCHANGEPERSTASK;
    if (deleting) then
    begin
        execute procedure CHECK_PM_TASK_CAN_EDIT(old.TASK_ID);
        execute procedure CHECK_PLAN_TASK_CHANGE(old.TASK_ID, 0);
        delete from PM_TASKS where TASK_ID = old.TASK_ID;
        exit;
    end
    if (updating) then
        execute procedure CHECK_PLAN_TASK_CHANGE(old.TASK_ID,
            iif(new.TASK_TYPE is not distinct from old.TASK_TYPE and new.TASK_TITLE is not distinct from old.TASK_TITLE
                and new.TASK_DESCRIPTION is not distinct from old.TASK_DESCRIPTION
                and new.TASK_PRIORITY is not distinct from old.TASK_PRIORITY
                and new.ASSIGNEE_ID is not distinct from old.ASSIGNEE_ID
                and new.START_DATE is not distinct from old.START_DATE and new.DUE_DATE is not distinct from old.DUE_DATE
                and new.START_TIME is not distinct from old.START_TIME and new.DUE_TIME is not distinct from old.DUE_TIME
                and new.TASK_DURATION is not distinct from old.TASK_DURATION
                and new.CONTRACTOR_ID is not distinct from old.CONTRACTOR_ID
                and new.SUBCONTRACTOR_ID is not distinct from old.SUBCONTRACTOR_ID
                and new.OFFICE_ID is not distinct from old.OFFICE_ID
                and new.DEPARTMENT_ID is not distinct from old.DEPARTMENT_ID
                and new.VISIBLE_FOR_CLIENT is not distinct from old.VISIBLE_FOR_CLIENT
                and new.TASK_VISIBILITY is not distinct from old.TASK_VISIBILITY
                and new.PARENT_TASK_ID is not distinct from old.PARENT_TASK_ID
                and new.PARENT_TASK_RELATION is not distinct from old.PARENT_TASK_RELATION
                and new.PREVIOUS_TASK_RELATION is not distinct from old.PREVIOUS_TASK_RELATION
                and new.TASK_NO is not distinct from old.TASK_NO and new.IS_GROUP_TASK is not distinct from old.IS_GROUP_TASK
                and new.IS_SCHEDULED is not distinct from old.IS_SCHEDULED
                and new.WAITING_FOR_ACTIVATION is not distinct from old.WAITING_FOR_ACTIVATION, 1, 2),
            iif(new.ASSIGNEE_ID is distinct from old.ASSIGNEE_ID, new.ASSIGNEE_ID, null),
            iif(new.PARENT_TASK_ID is distinct from old.PARENT_TASK_ID, new.PARENT_TASK_ID, null));
    STATUS = new.TASK_STATUS;
    GIVEN_START = new.ACTUAL_START;
    GIVEN_FINISH = new.ACTUAL_FINISH;
    if (updating) then
    begin
        -- The row is held from here, so that no other save lands between this read and the write.
        select TASK_STATUS, COMPLETED_BY, ACTUAL_START, ACTUAL_FINISH from PM_TASKS where TASK_ID = old.TASK_ID
        with lock
        into :STORED_STATUS, :COMPLETER, :STARTED, :FINISHED;
        if (new.TASK_STATUS is not distinct from old.TASK_STATUS) then
            STATUS = STORED_STATUS;
        if (new.ACTUAL_START is not distinct from old.ACTUAL_START) then
            GIVEN_START = STARTED;
        if (new.ACTUAL_FINISH is not distinct from old.ACTUAL_FINISH) then
            GIVEN_FINISH = FINISHED;
    end
    STATUS = coalesce(STATUS, 0);
    if (STATUS in (3, 6)) then
    begin
        if (inserting or STORED_STATUS not in (3, 6) or COMPLETER is null) then
            COMPLETER = CURRENT_EMPLOYEE_ID();
        FINISHED = coalesce(FINISHED, GIVEN_FINISH, current_timestamp);
    end
    else
    begin
        COMPLETER = null;
        FINISHED = coalesce(GIVEN_FINISH, FINISHED);
    end
    if (STATUS > 1) then
        STARTED = coalesce(STARTED, GIVEN_START, current_timestamp);
    else
        STARTED = coalesce(GIVEN_START, STARTED);
    if (inserting) then
    begin
        if (new.TASK_ID is null or new.TASK_ID < 1) then
            new.TASK_ID = gen_id(GEN_PM_TASKS_TASK_ID, 1);
        insert into PM_TASKS (TASK_ID, TASK_TYPE, TASK_TITLE, TASK_DESCRIPTION, TASK_STATUS, TASK_PRIORITY, CREATOR_ID,
            ASSIGNEE_ID, COMPLETED_BY, START_DATE, DUE_DATE, START_TIME, DUE_TIME, ACTUAL_START, ACTUAL_FINISH,
            TASK_DURATION, CONTRACTOR_ID, SUBCONTRACTOR_ID, OFFICE_ID, DEPARTMENT_ID, VISIBLE_FOR_CLIENT,
            TASK_VISIBILITY, PARENT_TASK_ID, PARENT_TASK_RELATION, PREVIOUS_TASK_RELATION, TASK_NO, IS_GROUP_TASK,
            IS_SCHEDULED, WAITING_FOR_ACTIVATION)
        values (new.TASK_ID, new.TASK_TYPE, new.TASK_TITLE, new.TASK_DESCRIPTION, :STATUS, new.TASK_PRIORITY,
            CURRENT_EMPLOYEE_ID(), new.ASSIGNEE_ID, :COMPLETER, new.START_DATE, new.DUE_DATE, new.START_TIME,
            new.DUE_TIME, :STARTED, :FINISHED, new.TASK_DURATION, new.CONTRACTOR_ID, new.SUBCONTRACTOR_ID,
            new.OFFICE_ID, new.DEPARTMENT_ID, new.VISIBLE_FOR_CLIENT, new.TASK_VISIBILITY, new.PARENT_TASK_ID,
            new.PARENT_TASK_RELATION, new.PREVIOUS_TASK_RELATION, new.TASK_NO, new.IS_GROUP_TASK, new.IS_SCHEDULED,
            new.WAITING_FOR_ACTIVATION);
    end
    else
        update PM_TASKS set @kept_task_column(TASK_TYPE), @kept_task_column(TASK_TITLE),
            @kept_task_column(TASK_DESCRIPTION), TASK_STATUS = :STATUS, @kept_task_column(TASK_PRIORITY),
            @kept_task_column(ASSIGNEE_ID), COMPLETED_BY = :COMPLETER, @kept_task_column(START_DATE),
            @kept_task_column(DUE_DATE), @kept_task_column(START_TIME), @kept_task_column(DUE_TIME),
            ACTUAL_START = :STARTED, ACTUAL_FINISH = :FINISHED, @kept_task_column(TASK_DURATION),
            @kept_task_column(CONTRACTOR_ID), @kept_task_column(SUBCONTRACTOR_ID), @kept_task_column(OFFICE_ID),
            @kept_task_column(DEPARTMENT_ID), @kept_task_column(VISIBLE_FOR_CLIENT), @kept_task_column(TASK_VISIBILITY),
            @kept_task_column(PARENT_TASK_ID), @kept_task_column(PARENT_TASK_RELATION),
            @kept_task_column(PREVIOUS_TASK_RELATION), @kept_task_column(TASK_NO), @kept_task_column(IS_GROUP_TASK),
            @kept_task_column(IS_SCHEDULED), @kept_task_column(WAITING_FOR_ACTIVATION)
        where TASK_ID = old.TASK_ID;
end
@end

@user_tasks_writer(VIEW_USER_TASKS)
@user_tasks_writer(VIEW_USER_TASKS_P)
@user_tasks_writer(VIEW_USER_TASKS_A)
@user_tasks_writer(VIEW_USER_TASKS_D)
@user_tasks_writer(VIEW_USER_TASKS_O)
@user_tasks_writer(VIEW_USER_TASKS_OD)

-- What the task windows offer the current employee on a task, judged as the writers above and CHECK_PLAN_TASK_CHANGE
-- will judge the change: moving its status (MAY_CHANGE_STATUS) and taking it over (MAY_TAKE_OVER), each 1 or 0, and
-- the message of the refused status (STATUS_REFUSAL): that the engagement is completed, or that he is not on its team,
-- for his own task of a plan that he may change no more, else that the task is another's. The program changes a task
-- through the first wider view that he writes (all tasks, his department's, his office's, or both), else through his
-- own, and then through the public tasks' with "PMTasks" at write; a task of an engagement's plan only as the plan
-- allows. A task that none of those views shows him gives 0 twice, as one that is not there does, so that the answer
-- tells nobody of a task he may not change.
@rights all
create procedure PM_TASK_MAY_CHANGE (TASK_ID DOM_ID)
returns (MAY_CHANGE_STATUS smallint, MAY_TAKE_OVER smallint, STATUS_REFUSAL varchar(40))
as
declare TASKS char(1);
declare SHOWN smallint = 0;
begin
    MAY_CHANGE_STATUS = 0;
    MAY_TAKE_OVER = 0;
    STATUS_REFUSAL = 'PMTasksCannonChangeAnotherPersonTask';
    TASKS = USER_PERMISSION('PMTasks');
    if (USER_PERMISSION('PMTasksAll') = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS_A V where V.TASK_ID = :TASK_ID), 1, 0);
    else if (USER_PERMISSION('PMTasksDepartment') = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS_D V where V.TASK_ID = :TASK_ID), 1, 0);
    else if (USER_PERMISSION('PMTasksOffice') = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS_O V where V.TASK_ID = :TASK_ID), 1, 0);
    else if (USER_PERMISSION('PMTasksOfficeDepart') = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS_OD V where V.TASK_ID = :TASK_ID), 1, 0);
    else if (TASKS = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS V where V.TASK_ID = :TASK_ID), 1, 0);
    if (SHOWN = 0 and TASKS = 'W') then
        SHOWN = iif(exists (select 1 from VIEW_USER_TASKS_P V where V.TASK_ID = :TASK_ID), 1, 0);
    if (SHOWN = 1) then
    begin
        MAY_CHANGE_STATUS = 1;
        STATUS_REFUSAL = null;
        begin
            execute procedure CHECK_PLAN_TASK_CHANGE(TASK_ID, 1);
            when exception ERRAUDITISCOMPLETED do
            begin
                MAY_CHANGE_STATUS = 0;
                STATUS_REFUSAL = 'AuditIsCompleted';
            end
            when exception ERRNOTATEAMMEMBER do
            begin
                MAY_CHANGE_STATUS = 0;
                STATUS_REFUSAL = 'NotATeamMember';
            end
            -- The server runs this one after a handler above that took the same error, too.
            when any do
            begin
                MAY_CHANGE_STATUS = 0;
                STATUS_REFUSAL = coalesce(STATUS_REFUSAL, 'PMTasksCannonChangeAnotherPersonTask');
            end
        end
        -- Another's task is refused as such, whatever its engagement.
        if (MAY_CHANGE_STATUS = 0 and USER_IS_DATABASE_ADMIN() = 0 and USER_MAY_CHANGE_PM_TASK(TASK_ID) = 0) then
            STATUS_REFUSAL = 'PMTasksCannonChangeAnotherPersonTask';
        MAY_TAKE_OVER = 1;
        begin
            execute procedure CHECK_PLAN_TASK_CHANGE(TASK_ID, 2, CURRENT_EMPLOYEE_ID());
            when any do
                MAY_TAKE_OVER = 0;
        end
    end
    suspend;
end

-- The tasks with their engagement, for the engagement-aware list: the engagement and reviewer of the plan the task is
-- in (none for a task outside every plan), the task's and the engagement's clients, and the people with their codes
-- and initials. Each view adds to the rows of its task view those of the engagements that the current employee leads,
-- manages or is partner of.
@macro engagement_task_person(ALIAS, COLUMN)
    left join EMPLOYEE ${ALIAS} on ${ALIAS}.EMPLOYEE_ID = ${COLUMN}
    left join EMPLOYEE_AUDIT ${ALIAS}A on ${ALIAS}A.EMPLOYEE_ID = ${COLUMN}
@end

@macro engagement_task_names(ALIAS, PREFIX)
    ${ALIAS}.EMPLOYEE_SHIF as ${PREFIX}_CODE, ${ALIAS}.EMPLOYEE_NAME as ${PREFIX}_NAME,
    ${ALIAS}A.SIGN_INITIALS as ${PREFIX}_INITIALS
@end

@macro engagement_task_select(FROM, CONDITION)
select T.TASK_ID, T.START_DATE, T.DUE_DATE, T.ACTUAL_START, T.ACTUAL_FINISH, T.TASK_TITLE, T.TASK_DESCRIPTION,
    T.TASK_DURATION, T.TASK_STATUS, T.TASK_NO, T.PARENT_TASK_ID, S.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME,
    A.AUDIT_IS_PROJECT, T.CONTRACTOR_ID, C.CONTRACTOR_NAME, A.AUDIT_PRELIMINARY_REPORT_DATE, A.AUDIT_PLANNED_END_DATE,
    T.ASSIGNEE_ID, @engagement_task_names(EA, ASSIGNEE), T.CREATOR_ID, @engagement_task_names(EC, CREATOR),
    T.COMPLETED_BY, @engagement_task_names(EF, COMPLETED_BY), S.REVIEWER_ID, @engagement_task_names(ER, REVIEWER),
    T.TASK_PRIORITY, A.CONTRACTOR_ID as AUDIT_CONTRACTOR_ID, AC.CONTRACTOR_NAME as AUDIT_CONTRACTOR_NAME,
    T_W.WORKFLOW_CODE, T_W.WORKFLOW_NAME, UT_O.OFFICE_NAME, UT_D.DEPARTMENT_NAME,
    UT_S.CONTRACTOR_NAME as SUBCONTRACTOR_NAME
from ${FROM}
left join AD_AUDIT_SCHEDULE_TASK S on S.TASK_ID = T.TASK_ID
left join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = T.CONTRACTOR_ID
left join CRM_CONTRACTORS AC on AC.CONTRACTOR_ID = A.CONTRACTOR_ID
@engagement_task_person(EA, T.ASSIGNEE_ID)
@engagement_task_person(EC, T.CREATOR_ID)
@engagement_task_person(EF, T.COMPLETED_BY)
@engagement_task_person(ER, S.REVIEWER_ID)
left join PM_TASK_LINK_WORKFLOW T_LW on T_LW.TASK_ID = T.TASK_ID
left join PM_WORKFLOWS T_W on T_W.WORKFLOW_ID = T_LW.WORKFLOW_ID
left join ORGANISATION_OFFICES UT_O on UT_O.OFFICE_ID = T.OFFICE_ID
left join ORGANISATION_STRUCTURE UT_D on UT_D.DEPARTMENT_ID = T.DEPARTMENT_ID
left join CRM_CONTRACTORS UT_S on UT_S.CONTRACTOR_ID = T.SUBCONTRACTOR_ID
where ${CONDITION}
@end

@macro engagement_tasks_view(NAME, CODE, FROM, CONDITION)
@rights ${CODE}
create view ${NAME} as
@engagement_task_select(${FROM}, ${CONDITION});
@end

@macro leads_engagement(A)
    T.TASK_VISIBILITY <> 2 and CURRENT_EMPLOYEE_ID() in (${A}.AUDIT_TEAM_LEADER, ${A}.AUDIT_MANAGER, ${A}.AUDIT_PARTNER)
@end

@macro by_position()
    cross join VIEW_CURRENT_EMPLOYEE_WP ME
    left join VIEW_EMPLOYEE_WITH_POSITION AP on AP.EMPLOYEE_ID = T.ASSIGNEE_ID
@end

-- The user's own tasks are found by his key through the indexes of the task's people, and those of the engagements he
-- leads through the engagements' people, but for his own, which the first part has. No sort: a task's row is wide.
@rights PMTasks
create view VIEW_USER_TASKS_ENGAGEMENT as
@engagement_task_select(VIEW_CURRENT_EMPLOYEE ME join PM_TASKS T on T.ASSIGNEE_ID = ME.EMPLOYEE_ID
    or T.CREATOR_ID = ME.EMPLOYEE_ID or T.COMPLETED_BY = ME.EMPLOYEE_ID, 1 = 1)
union all
@engagement_task_select(VIEW_CURRENT_EMPLOYEE ME join AUDIT_AUDITS LA on LA.AUDIT_TEAM_LEADER = ME.EMPLOYEE_ID
    or LA.AUDIT_MANAGER = ME.EMPLOYEE_ID or LA.AUDIT_PARTNER = ME.EMPLOYEE_ID
    join AD_AUDIT_SCHEDULE_TASK LS on LS.AUDIT_ID = LA.AUDIT_ID join PM_TASKS T on T.TASK_ID = LS.TASK_ID,
    T.TASK_VISIBILITY <> 2 and ME.EMPLOYEE_ID is distinct from T.ASSIGNEE_ID
    and ME.EMPLOYEE_ID is distinct from T.CREATOR_ID and ME.EMPLOYEE_ID is distinct from T.COMPLETED_BY);
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_P, PMTasks, PM_TASKS T,
    T.TASK_VISIBILITY = 1 and (@own_task(T) or @leads_engagement(A)))
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_ALL, PMTasksAll, PM_TASKS T, T.TASK_VISIBILITY <> 2 or @own_task(T))
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_D, PMTasksDepartment, PM_TASKS T @by_position(),
    @own_task(T) or @leads_engagement(A) or @task_of_department(T))
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_O, PMTasksOffice, PM_TASKS T @by_position(),
    @own_task(T) or @leads_engagement(A) or @task_of_office(T))
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_OD, PMTasksOfficeDepart, PM_TASKS T @by_position(),
    @own_task(T) or @leads_engagement(A) or @task_of_office_department(T))
-- Every task of the plans that the current employee may read, whoever does it: a member denied the engagement is on
-- its team but reads nothing of its plan, as the plan's own view keeps it from him.
@engagement_tasks_view(VIEW_USER_TASKS_ENGAGEMENT_MEM, Audits, PM_TASKS T,
    S.AUDIT_ID is not null and (T.TASK_VISIBILITY <> 2 or @own_task(T)) and @plan_readable(S.AUDIT_ID))

-- The address book of a task: its client with the representative, the client's contact persons and its premises,
-- each that has an e-mail address or a phone, for whoever sees the task.
@rights PMTasks read
create view VIEW_PM_TASK_ADDRESS_BOOK (TASK_ID, CONTACT_TYPE, CONTACT_NAME, CONTACT_EMAIL, CONTACT_PHONE,
    CONTACT_MOBILE) as
select T.TASK_ID, 2, coalesce(nullif(C.CONTRACTOR_REPRESENTATIVE, ''), C.CONTRACTOR_NAME), C.CONTRACTOR_EMAIL,
    C.CONTRACTOR_TEL, cast(null as varchar(30))
from PM_TASKS T join CRM_CONTRACTORS C on C.CONTRACTOR_ID = T.CONTRACTOR_ID
where (C.CONTRACTOR_EMAIL <> '' or C.CONTRACTOR_TEL <> '') and @task_visible(T.TASK_ID)
union all
select T.TASK_ID, 3, E.EMPLOYEE_NAME, E.EMPLOYEE_EMAIL, E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE
from PM_TASKS T join CRM_CONTRACTOR_EMPLOYEES E on E.CONTRACTOR_ID = T.CONTRACTOR_ID
where (E.EMPLOYEE_EMAIL <> '' or E.EMPLOYEE_PHONE <> '' or E.EMPLOYEE_MOBILE <> '') and @task_visible(T.TASK_ID)
union all
select T.TASK_ID, 4, O.OFFICE_NAME, O.ADDRESS_EMAIL, O.ADDRESS_PHONE, cast(null as varchar(30))
from PM_TASKS T join CRM_CONTRACTOR_OFFICES O on O.CONTRACTOR_ID = T.CONTRACTOR_ID
where (O.ADDRESS_EMAIL <> '' or O.ADDRESS_PHONE <> '') and @task_visible(T.TASK_ID);
