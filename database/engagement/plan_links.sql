-- The sections and working papers that the tasks of an engagement's project plan are linked to, and the grid of one
-- task's links. The tasks themselves belong to the practice's work management.

-- A section of a plan task. IMPACT_ON_CHILDREN: 0 the section alone, 1 with its own papers, 2 with all its
-- subsections and their papers.
@rights none
create table AD_AUDIT_SCHEDULE_TASK_STEP (
    STEP_ID            DOM_ID,
    AUDIT_ID           DOM_ID,
    TASK_ID            DOM_ID,
    IMPACT_ON_CHILDREN smallint default 0,
    primary key (STEP_ID, AUDIT_ID, TASK_ID),
    foreign key (AUDIT_ID, STEP_ID) references AS_AUDIT_STEPS on delete cascade
);

@guard_engagement_rows(AD_AUDIT_SCHED_TASK_STEP_GUARD, AD_AUDIT_SCHEDULE_TASK_STEP)

-- A working paper of a plan task.
@rights none
create table AD_AUDIT_SCHEDULE_TASK_ITEM (
    ITEM_ID  DOM_ID,
    AUDIT_ID DOM_ID,
    TASK_ID  DOM_ID,
    primary key (ITEM_ID, AUDIT_ID, TASK_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_engagement_rows(AD_AUDIT_SCHED_TASK_ITEM_GUARD, AD_AUDIT_SCHEDULE_TASK_ITEM)

@macro plan_row_outputs()
    LINE integer, PARENT_ID DOM_ID, ITEM_ID DOM_ID, IS_ITEM smallint, ITEM_NO integer, ITEM_SHIF DOM_CODE,
    ITEM_NAME DOM_ITEM_NAME, ITEM_DESC DOM_DESCRIPTION, ITEM_TYPE varchar(30), COMPLETED smallint,
    COMPLETED_ON timestamp, COMPLETED_BY DOM_ID, CHECKED smallint, CHECKED_ON timestamp, CHECKED_BY DOM_ID,
    CHECKED_BY_MANAGER smallint, CHECKED_BY_MANAGER_ON timestamp, CHECKED_BY_MANAGER_BY DOM_ID,
    CHECKED_BY_PARTNER smallint, CHECKED_BY_PARTNER_ON timestamp, CHECKED_BY_PARTNER_BY DOM_ID,
    ACCESS_LEVEL smallint, ACTUAL_ACCESS_LEVEL smallint, CAN_SAVE smallint, HAS_COMMENT smallint, FOLDER_ID DOM_ID,
    DOCUMENT_NUMBER DOM_SHORTSTRING, NAMESPACE_ID DOM_ID, ITEM_LEVEL integer, HAS_ATTACHMENTS smallint,
    ACT_IS_ACTIVE smallint, VISIBLE_FOR_CLIENT smallint
@end

@macro plan_row_columns()
    LINE, PARENT_ID, ITEM_ID, IS_ITEM, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE,
    COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, CHECKED_BY,
    CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY,
    CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY,
    ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL, CAN_SAVE, HAS_COMMENT, FOLDER_ID, DOCUMENT_NUMBER, NAMESPACE_ID,
    ITEM_LEVEL, HAS_ATTACHMENTS, ACT_IS_ACTIVE, VISIBLE_FOR_CLIENT
@end

@macro plan_row_all_targets()
    :LINE, :PARENT_ID, :ITEM_ID, :IS_ITEM, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :ITEM_TYPE,
    :COMPLETED, :COMPLETED_ON, :COMPLETED_BY, :CHECKED, :CHECKED_ON, :CHECKED_BY,
    :CHECKED_BY_MANAGER, :CHECKED_BY_MANAGER_ON, :CHECKED_BY_MANAGER_BY,
    :CHECKED_BY_PARTNER, :CHECKED_BY_PARTNER_ON, :CHECKED_BY_PARTNER_BY,
    :ACCESS_LEVEL, :ACTUAL_ACCESS_LEVEL, :CAN_SAVE, :HAS_COMMENT, :FOLDER_ID, :DOCUMENT_NUMBER, :NAMESPACE_ID,
    :ITEM_LEVEL, :HAS_ATTACHMENTS, :ACT_IS_ACTIVE, :VISIBLE_FOR_CLIENT
@end

-- The active papers of a section, below the row PARENT_ID, numbered on from LINE.
@macro plan_section_papers(SECTION)
    for select @grid_item_columns(), I.VISIBLE_FOR_CLIENT
        from AS_AUDIT_STEP_ITEMS I
        @grid_item_joins()
        where I.STEP_ID = :${SECTION} and I.AUDIT_ID = :AUDIT_ID and I.ITEM_ACTIVE = 1
        order by I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_ID
        into @grid_row_targets(), :VISIBLE_FOR_CLIENT
    do
    begin
        @grid_paper_row(${SECTION}, SECTION_LEVEL + 1)
    end
@end

-- The rows of one plan task: at the top (PAR null) the active sections linked to the task and its linked papers; below
-- a section its active subsections, when RECURSE is 1 or the link takes in all of them (2), and its active papers, when
-- RECURSE is 1 or the link takes in its papers (1 or 2). As in the engagement's grid, a member sees no paper and nothing
-- inside a section that is denied to them, but where access goes unchecked (ACCESS_UNCHECKED). The rows are the plan's:
-- a member who may not read the plan, one denied the engagement, gets none.
@rights Audits read
create procedure GET_USER_AUDIT_GRID_PLAN_ITEMS (TASK_ID DOM_ID, AUDIT_ID DOM_ID, INLINE integer,
    PAR DOM_ID = null, RECURSE smallint = 0)
returns (@plan_row_outputs())
as
declare EMPLOYEE_ID DOM_ID;
declare SECTION_ID DOM_ID;
declare SECTION_LEVEL integer;
declare IMPACT smallint;
declare CHECKED_ACCESS smallint;
declare SUB_LINE integer;
declare ITEM_ACTIVE smallint;
declare ITEM_VISIBLE smallint;
declare INACTIVE_COUNT integer;
declare INVISIBLE_COUNT integer;
declare ITEM_TBD smallint;
declare ITEM_TBC smallint;
begin
    if (not @plan_readable(:AUDIT_ID)) then
        exit;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    CHECKED_ACCESS = iif(ACCESS_UNCHECKED() = 1, 0, 1);
    LINE = coalesce(INLINE, 0);
    SECTION_LEVEL = iif(PAR is null, 0, 1);
    for select @grid_step_columns(), iif(:PAR is null, T.IMPACT_ON_CHILDREN, 2)
        from AS_AUDIT_STEPS S
        left join AD_AUDIT_SCHEDULE_TASK_STEP T
            on T.STEP_ID = S.STEP_ID and T.AUDIT_ID = S.AUDIT_ID and T.TASK_ID = :TASK_ID
        @grid_step_joins()
        where S.AUDIT_ID = :AUDIT_ID and S.STEP_ACTIVE = 1
            and ((:PAR is null and T.TASK_ID is not null)
                or exists (select 1 from AS_AUDIT_STEP_LINKS P where P.AUDIT_ID = S.AUDIT_ID
                    and P.ID_FROM = S.STEP_ID and P.ID_TO = :PAR and P.DISTANCE = 1))
        order by S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_ID
        into @grid_row_targets(), :IMPACT
    do
    begin
        SECTION_ID = ITEM_ID;
        if (CHECKED_ACCESS = 0) then
            ACTUAL_ACCESS_LEVEL = 4;
        LINE = LINE + 1;
        PARENT_ID = PAR;
        IS_ITEM = 0;
        ITEM_LEVEL = SECTION_LEVEL;
        VISIBLE_FOR_CLIENT = 0;
        suspend;
        if (ACTUAL_ACCESS_LEVEL > 1) then
        begin
            if (RECURSE = 1 or (PAR is null and IMPACT = 2)) then
            begin
                SUB_LINE = LINE;
                for select @plan_row_columns()
                    from GET_USER_AUDIT_GRID_PLAN_ITEMS(:TASK_ID, :AUDIT_ID, :SUB_LINE, :SECTION_ID, 1)
                    into @plan_row_all_targets()
                do
                    suspend;
            end
            if (RECURSE = 1 or (PAR is null and IMPACT > 0)) then
            begin
                @plan_section_papers(SECTION_ID)
            end
        end
    end
    if (PAR is null) then
    begin
        -- The papers linked to the task on their own.
        for select @grid_item_columns(), I.VISIBLE_FOR_CLIENT
            from AD_AUDIT_SCHEDULE_TASK_ITEM T
            join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID
            @grid_item_joins()
            where T.AUDIT_ID = :AUDIT_ID and T.TASK_ID = :TASK_ID and I.ITEM_ACTIVE = 1
            order by I.ITEM_SHIF, I.ITEM_NAME
            into @grid_row_targets(), :VISIBLE_FOR_CLIENT
        do
        begin
            @grid_paper_row(null, 0)
        end
    end
end
