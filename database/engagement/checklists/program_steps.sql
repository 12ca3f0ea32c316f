-- The team's work on an engagement's audit programs: the notes, attachment folders and marks of the procedures, as
-- the program paper reads and writes them, the references of the procedures to other papers, and what the program's
-- report prints.

-- One procedure's working data, for the members who may read its program. This is the only way the program writes
-- them. Unlike the checklist's answers, a
-- write that the engagement's state or the member's level does not allow is refused with the server's error. The
-- sign-off rules of the procedure and of its program (engagement/working_state.sql) hold as for the checklist's
-- questions, and so does the rule of its folder.
@line_data_view(VIEW_USER_AD_IT_PROGRAM_ITEMS, AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS, D.ITEM_NOTE)

create trigger VIEW_USER_AD_IT_PRG_WRITE for VIEW_USER_AD_IT_PROGRAM_ITEMS before insert or update or delete position 100
as
declare STEPITEM_ID DOM_ID;
@sign_off_variables()
begin
    if (deleting) then
        exception ERRNOPERMISSIONS;
    if (updating and (new.ITEM_ID is distinct from old.ITEM_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_IS_AUDIT_EDITABLE(new.AUDIT_ID);
    select STEPITEM_ID from AS_IT_PROGRAM_ITEMS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID
    into :STEPITEM_ID;
    LEVEL = USER_ITEM_LEVEL_NOW(new.AUDIT_ID, STEPITEM_ID);
    if (STEPITEM_ID is null or LEVEL < 3) then
        exception ERRNOPERMISSIONS;
    if (inserting) then
    begin
        @first_write_as_update(AD_IT_PROGRAM_ITEMS, VIEW_USER_AD_IT_PROGRAM_ITEMS, ITEM_ID,
            ITEM_NOTE = coalesce(new.ITEM_NOTE, ITEM_NOTE), FOLDER_ID = coalesce(FOLDER_ID, new.FOLDER_ID),
            @given_review_marks())
    end
    @keep_folder()

    @check_sign_off(@signed_off_for_caller(old, LEVEL) or USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, STEPITEM_ID) = 0,
        new.ITEM_NOTE is distinct from old.ITEM_NOTE, exception ERRNOPERMISSIONS)

    @update_working_row(update AD_IT_PROGRAM_ITEMS set ITEM_NOTE = new.ITEM_NOTE, FOLDER_ID = new.FOLDER_ID,
        @review_mark_assignments()
        where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID and @unchanged(ITEM_NOTE) and @unchanged(FOLDER_ID)
            and @unchanged_review_marks())
end

-- What a procedure that lists a program's procedures returns of their structure.
@macro procedure_structure_outputs()
    @line_structure_outputs(AS_IT_PROGRAM_ITEMS), ITEM_ACTIVE smallint
@end

-- The procedures of one program as a member of the team reads them, parents before children. HAS_NOTE stands for
-- the note, which is read one procedure at a time. A member who may not read the program gets none: its procedures
-- are a part of the paper, and a paper he may not read does not open for him.
@rights Audits read
create procedure GET_USER_IT_PROGRAM_ITEMS (AUDIT_ID DOM_ID, STEPITEM_ID DOM_ID)
returns (ITEM_ID DOM_ID, PARENT_ID DOM_ID, ITEM_LEVEL integer, ITEM_NO integer,
    @procedure_structure_outputs(), HAS_NOTE smallint, FOLDER_ID DOM_ID,
    @line_marks_outputs())
as
begin
    if (not @is_team_member(:AUDIT_ID) or USER_ITEM_LEVEL(AUDIT_ID, STEPITEM_ID) < 2) then
        exit;
    for @line_tree(AS_IT_PROGRAM_ITEMS)
        select Q.ITEM_ID, Q.PARENT_ID, T.ITEM_LEVEL, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION,
            Q.ITEM_INFO_CAPTION, Q.ITEM_ORDER_TYPE, Q.ITEM_NUMBERING, Q.ITEM_BULLET, Q.ITEM_REF_TYPE, Q.ITEM_ACTIVE,
            iif(D.ITEM_NOTE is null or D.ITEM_NOTE = '', 0, 1), D.FOLDER_ID,
            @line_marks_selected()
        from TREE T
        join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = T.ITEM_ID and Q.AUDIT_ID = :AUDIT_ID
        left join AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
        left join VIEW_ACTIVATABLE_PROGRAM_ITEMS A on A.ITEM_ID = Q.ITEM_ID and A.AUDIT_ID = Q.AUDIT_ID
        order by T.ITEM_LEVEL, Q.ITEM_NO, Q.ITEM_ID
        into :ITEM_ID, :PARENT_ID, :ITEM_LEVEL, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION,
            :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE, :ITEM_ACTIVE,
            :HAS_NOTE, :FOLDER_ID,
            @line_marks_into()
    do
        suspend;
end

-- Single procedures with their stored working data, the note among them, for a member who may read the program.
@rights Audits read
create view VIEW_USER_IT_PROGRAM_ITEMS as
select Q.ITEM_ID, Q.AUDIT_ID, Q.STEPITEM_ID, Q.PARENT_ID, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION,
    Q.ITEM_INFO_CAPTION, Q.ITEM_ORDER_TYPE, Q.ITEM_NUMBERING, Q.ITEM_BULLET, Q.ITEM_REF_TYPE, Q.ITEM_ACTIVE,
    D.ITEM_NOTE, D.FOLDER_ID, @review_mark_columns(D)
from AS_IT_PROGRAM_ITEMS Q
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = Q.AUDIT_ID
left join AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
where USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1;

-- The current employee's access to a program paper. Without rights on the embedded engine everyone may save.
@paper_access_view(VIEW_USER_PROGRAM_DETAILS, AS_IT_PROGRAM_DETAILS, P, P.PROGRAM_ITEM)

-- The references of the procedures, each with the paper that it names as the member sees that paper, for the members
-- who may read the program.
@line_refs_view(VIEW_USER_IT_PROGRAM_REFS_NC, AS_IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_ITEMS, R.ITEM_NO, R.ITEM_READONLY)

-- A procedure's attachment folder, made under a lock of its working row when it has none.
@rights all
create procedure GET_FOLDER_ID_PROGRAM_ITEM (ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
@element_folder(AS_IT_PROGRAM_ITEMS, AD_IT_PROGRAM_ITEMS, VIEW_USER_AD_IT_PROGRAM_ITEMS, 'ProgramStep')

-- A procedure refers to a paper once; a new reference comes last.
@rights AuditMethods
create procedure ADD_AS_IT_PROGRAM_REFERENCE (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, STEPITEM_ID DOM_ID)
as
begin
    @check_can_change_line_references(AS_IT_PROGRAM_ITEMS)
    @check_reads_referenced_paper()
    if (not exists (select 1 from AS_IT_PROGRAM_REF_ITEMS
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and STEPITEM_ID = :STEPITEM_ID)) then
        insert into AS_IT_PROGRAM_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY)
        values (:ITEM_ID, :AUDIT_ID, :STEPITEM_ID,
            coalesce((select max(ITEM_NO) + 1 from AS_IT_PROGRAM_REF_ITEMS
                where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID), 0),
            0);
end

@line_reference_remover(REMOVE_AS_IT_PROGRAM_REFERENCE, AS_IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_ITEMS)

-- What the program's report prints: the paper with its root procedure, the procedures depth-first and the papers
-- they refer to, each with who completed and checked it. All of it only for the members who may read the program,
-- and a reference only when they may read the paper it names; an inactive program or paper is there too.
@rights Audits read
create view VIEW_REP_PROGRAM_DETAILS as
select I.AUDIT_ID, I.ITEM_ID, P.PROGRAM_ITEM, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_VISIBLE,
    I.ITEM_EXPECTED_DURATION, I.ITEM_ACTIVE,
    coalesce(D.COMPLETED, 0) as COMPLETED, D.COMPLETED_ON, D.COMPLETED_BY, @signer(COMPLETED_BY, EC),
    coalesce(D.CHECKED, 0) as CHECKED, D.CHECKED_ON, D.CHECKED_BY, @signer(CHECKED_BY, EK),
    D.COMMENT, D.FOLDER_ID
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
left join AS_IT_PROGRAM_DETAILS P on P.ITEM_ID = I.ITEM_ID and P.AUDIT_ID = I.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
@signer_join(COMPLETED_BY, EC)
@signer_join(CHECKED_BY, EK)
where USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;

-- Every reference of the procedures. IS_ACTIVE tells whether the paper referred to is effective: active by its own
-- flag, and by the activation rules unless the engagement sets them aside; the window and the engagement file show
-- only those.
@rights Audits read
create view VIEW_REP_PROGRAM_REFS as
select F.ITEM_ID, F.AUDIT_ID, F.STEPITEM_ID, F.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_VISIBLE,
    I.ITEM_EXPECTED_DURATION, I.ITEM_ACTIVE,
    coalesce(D.COMPLETED, 0) as COMPLETED, D.COMPLETED_ON, D.COMPLETED_BY, @signer(COMPLETED_BY, EC),
    coalesce(D.CHECKED, 0) as CHECKED, D.CHECKED_ON, D.CHECKED_BY, @signer(CHECKED_BY, EK),
    D.COMMENT,
    iif(I.ITEM_ACTIVE = 1 and (A.AUDIT_ID is null or A.IS_ACTIVE = 1 or exists (select 1 from AUDIT_AUDITS_OPTIONS X
        where X.AUDIT_ID = F.AUDIT_ID and X.DISABLE_DEPENDENCIES = 1)), 1, 0) as IS_ACTIVE
from AS_IT_PROGRAM_REF_ITEMS F
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = F.AUDIT_ID
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = F.STEPITEM_ID and I.AUDIT_ID = F.AUDIT_ID
join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = F.ITEM_ID and Q.AUDIT_ID = F.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
@signer_join(COMPLETED_BY, EC)
@signer_join(CHECKED_BY, EK)
left join VIEW_ACTIVATABLE_STEP_ITEMS A on A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID
where USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1 and USER_ITEM_LEVEL(F.AUDIT_ID, F.STEPITEM_ID) > 1;

-- One procedure and, with ADISTANCE 0, everything below it, every procedure: each child by ITEM_NO, followed at once
-- by its own procedures, DISTANCE giving the depth. IS_ACTIVE tells whether the procedure is effective, as the
-- paper's window and its page show it: not when its own flag is cleared, nor when the activation rules switch it off
-- (unless the engagement sets those rules aside), nor when one above it, below the root, is not effective. AIS_ACTIVE
-- is 0 when APROGRAM_ITEM lies below such a procedure. Only for a member who may read the program.
@rights Audits read
create procedure REPORT_GET_AS_PROGRAM_ITEMS (AAUDIT_ID DOM_ID, APROGRAM_ITEM DOM_ID, ADISTANCE integer,
    AIS_ACTIVE smallint = 1)
returns (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, ITEM_NO integer,
    @procedure_structure_outputs(), DISTANCE integer, IS_ACTIVE smallint)
as
declare RULES_OFF smallint;
declare ABOVE_ON smallint;
declare CHILD_ID DOM_ID;
declare CHILD_ON smallint;
begin
    if (not exists (select 1 from AS_IT_PROGRAM_ITEMS P where P.AUDIT_ID = :AAUDIT_ID and P.ITEM_ID = :APROGRAM_ITEM
        and USER_ITEM_LEVEL(P.AUDIT_ID, P.STEPITEM_ID) > 1)) then
        exit;
    RULES_OFF = coalesce((select DISABLE_DEPENDENCIES from AUDIT_AUDITS_OPTIONS where AUDIT_ID = :AAUDIT_ID), 0);
    ABOVE_ON = coalesce(AIS_ACTIVE, 1);
    if (ADISTANCE = 0) then
    begin
        -- The root answers to no activation rule; its own flag does not switch off what lies below it.
        for select AUDIT_ID, ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,
                ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVE, 0,
                iif(:ABOVE_ON = 1 and coalesce(ITEM_ACTIVE, 1) = 1, 1, 0)
            from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :AAUDIT_ID and ITEM_ID = :APROGRAM_ITEM
            into :AUDIT_ID, :ITEM_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION,
                :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE, :ITEM_ACTIVE, :DISTANCE, :IS_ACTIVE
        do
            suspend;
    end
    for select C.ITEM_ID,
            iif(:ABOVE_ON = 1 and C.ITEM_ACTIVE = 1 and (:RULES_OFF = 1 or A.AUDIT_ID is null or A.IS_ACTIVE = 1),
                1, 0)
        from AS_IT_PROGRAM_ITEMS C
        left join VIEW_ACTIVATABLE_PROGRAM_ITEMS A on A.ITEM_ID = C.ITEM_ID and A.AUDIT_ID = C.AUDIT_ID
        where C.AUDIT_ID = :AAUDIT_ID and C.PARENT_ID = :APROGRAM_ITEM
        order by C.ITEM_NO, C.ITEM_ID
        into :CHILD_ID, :CHILD_ON
    do
    begin
        select AUDIT_ID, ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE,
            ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVE
        from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :AAUDIT_ID and ITEM_ID = :CHILD_ID
        into :AUDIT_ID, :ITEM_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION,
            :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE, :ITEM_ACTIVE;
        DISTANCE = ADISTANCE + 1;
        IS_ACTIVE = CHILD_ON;
        suspend;
        for select AUDIT_ID, ITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,
                ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVE, DISTANCE, IS_ACTIVE
            from REPORT_GET_AS_PROGRAM_ITEMS(:AAUDIT_ID, :CHILD_ID, :ADISTANCE + 1, :CHILD_ON)
            into :AUDIT_ID, :ITEM_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION,
                :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE, :ITEM_ACTIVE, :DISTANCE, :IS_ACTIVE
        do
            suspend;
    end
end
