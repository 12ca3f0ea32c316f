-- The team's work on an engagement's checklists: the answers, notes, attachment folders and marks of the questions,
-- as the checklist paper reads and writes them, and the references of the questions to other papers.

-- One question's working data, for the members who may read its checklist. This is the only way the program writes
-- them. A write that the engagement's state or
-- the member's level does not allow changes nothing and raises nothing: the program compares what it wrote with what
-- is stored and tells the user. A write against the sign-off rules of the question or of its checklist
-- (engagement/working_state.sql) is refused with ERRNOPERMISSIONS: answers and notes change only while neither is
-- signed off for the writer, and marks go by the writer's role and in his name. A write that meets another member's
-- change of the same question at the same moment goes on top of it, or when it cannot, raises ERRCHANGEDBYANOTHERUSER.
@line_data_view(VIEW_USER_AD_IT_CHECKLIST_ITEMS, AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS,
    D.ITEM_VALUE, D.ITEM_NOTE)

create trigger VIEW_USER_AD_IT_CHKLIST_WRITE for VIEW_USER_AD_IT_CHECKLIST_ITEMS
before insert or update or delete position 100
as
declare STEPITEM_ID DOM_ID;
declare OPEN_AUDIT smallint = 0;
@sign_off_variables()
begin
    if (deleting) then
        exception ERRNOPERMISSIONS;
    if (updating and (new.ITEM_ID is distinct from old.ITEM_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    select STEPITEM_ID from AS_IT_CHECKLIST_ITEMS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID
    into :STEPITEM_ID;
    select 1 from AUDIT_AUDITS where AUDIT_ID = new.AUDIT_ID and AUDIT_FINISHED is null into :OPEN_AUDIT;
    if (AUDIT_COMPLETED_SINCE_START(new.AUDIT_ID) = 1) then
        OPEN_AUDIT = 0;
    LEVEL = USER_ITEM_LEVEL(new.AUDIT_ID, STEPITEM_ID);
    if (STEPITEM_ID is null or OPEN_AUDIT = 0 or LEVEL < 3) then
        exit;
    -- The sign-off rules go by the level as it stands now: one who lost the checklist, or was a controller of it, since
    -- a transaction that reads as of its start began is refused what is no longer his.
    LEVEL = USER_ITEM_LEVEL_NOW(new.AUDIT_ID, STEPITEM_ID);
    if (LEVEL < 3) then
        exception ERRNOPERMISSIONS;
    if (inserting) then
    begin
        @first_write_as_update(AD_IT_CHECKLIST_ITEMS, VIEW_USER_AD_IT_CHECKLIST_ITEMS, ITEM_ID,
            ITEM_VALUE = coalesce(new.ITEM_VALUE, ITEM_VALUE), ITEM_NOTE = coalesce(new.ITEM_NOTE, ITEM_NOTE),
            FOLDER_ID = coalesce(FOLDER_ID, new.FOLDER_ID), @given_review_marks())
    end
    @keep_folder()

    @check_sign_off(@signed_off_for_caller(old, LEVEL) or USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, STEPITEM_ID) = 0,
        new.ITEM_VALUE is distinct from old.ITEM_VALUE or new.ITEM_NOTE is distinct from old.ITEM_NOTE,
        exception ERRNOPERMISSIONS)

    @update_working_row(update AD_IT_CHECKLIST_ITEMS set ITEM_VALUE = new.ITEM_VALUE, ITEM_NOTE = new.ITEM_NOTE,
        FOLDER_ID = new.FOLDER_ID, @review_mark_assignments()
        where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID and @unchanged(ITEM_VALUE) and @unchanged(ITEM_NOTE)
            and @unchanged(FOLDER_ID) and @unchanged_review_marks())
end

-- What a procedure that lists the lines of a paper (LINES) returns of the structure that questions and procedures
-- share.
@macro line_structure_outputs(LINES)
    ITEM_SHIF type of column ${LINES}.ITEM_SHIF,
    ITEM_NAME type of column ${LINES}.ITEM_NAME,
    ITEM_DESCRIPTION type of column ${LINES}.ITEM_DESCRIPTION,
    ITEM_INFO_CAPTION smallint,
    ITEM_ORDER_TYPE type of column ${LINES}.ITEM_ORDER_TYPE,
    ITEM_NUMBERING type of column ${LINES}.ITEM_NUMBERING,
    ITEM_BULLET type of column ${LINES}.ITEM_BULLET,
    ITEM_REF_TYPE type of column ${LINES}.ITEM_REF_TYPE
@end

-- What a procedure that lists questions returns of their structure.
@macro question_structure_outputs()
    @line_structure_outputs(AS_IT_CHECKLIST_ITEMS),
    ITEM_ACTIVATION_ON type of column AS_IT_CHECKLIST_ITEMS.ITEM_ACTIVATION_ON,
    ITEM_WEIGHT_ON_Y integer, ITEM_WEIGHT_ON_N integer, ITEM_DEFAULT_VALUE smallint, ITEM_ACTIVE smallint
@end

-- What the lists of a checklist's questions and a program's procedures give of each line's marks and activation: its
-- outputs, the columns that give them from its stored working data (D) and its activation (A), and the variables
-- that they go into.
@macro line_marks_outputs()
    COMPLETED smallint, COMPLETED_ON timestamp, COMPLETED_BY DOM_ID,
    CHECKED smallint, CHECKED_ON timestamp, CHECKED_BY DOM_ID,
    CHECKED_BY_MANAGER smallint, CHECKED_BY_MANAGER_ON timestamp, CHECKED_BY_MANAGER_BY DOM_ID,
    CHECKED_BY_PARTNER smallint, CHECKED_BY_PARTNER_ON timestamp, CHECKED_BY_PARTNER_BY DOM_ID,
    ACT_IS_ACTIVE smallint, ACT_IS_VISIBLE smallint
@end

@macro line_marks_selected()
    coalesce(D.COMPLETED, 0), D.COMPLETED_ON, D.COMPLETED_BY, coalesce(D.CHECKED, 0), D.CHECKED_ON,
    D.CHECKED_BY, coalesce(D.CHECKED_BY_MANAGER, 0), D.CHECKED_BY_MANAGER_ON, D.CHECKED_BY_MANAGER_BY,
    coalesce(D.CHECKED_BY_PARTNER, 0), D.CHECKED_BY_PARTNER_ON, D.CHECKED_BY_PARTNER_BY,
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE), iif(A.AUDIT_ID is null, 1, A.IS_VISIBLE)
@end

@macro line_marks_into()
            :COMPLETED, :COMPLETED_ON, :COMPLETED_BY, :CHECKED, :CHECKED_ON, :CHECKED_BY,
            :CHECKED_BY_MANAGER, :CHECKED_BY_MANAGER_ON, :CHECKED_BY_MANAGER_BY,
            :CHECKED_BY_PARTNER, :CHECKED_BY_PARTNER_ON, :CHECKED_BY_PARTNER_BY, :ACT_IS_ACTIVE, :ACT_IS_VISIBLE
@end

-- The lines of one paper (STEPITEM_ID) of the engagement in the table of its lines, each with its depth (ITEM_LEVEL),
-- the roots at 0.
@macro line_tree(TABLE)
with recursive TREE as (
        select R.ITEM_ID, 0 as ITEM_LEVEL from ${TABLE} R
        where R.AUDIT_ID = :AUDIT_ID and R.STEPITEM_ID = :STEPITEM_ID and R.PARENT_ID is null
        union all
        select C.ITEM_ID, P.ITEM_LEVEL + 1 from ${TABLE} C
        join TREE P on C.PARENT_ID = P.ITEM_ID and C.AUDIT_ID = :AUDIT_ID)
@end

-- The working data of a paper's lines (DATA, a question's or a procedure's) as the line's own columns (COLUMNS), its
-- folder and its marks, for the members who may read the paper that the line belongs to in LINES. The view's writing
-- trigger is the paper kind's own.
@macro line_data_view(VIEW, DATA, LINES, COLUMNS)
@rights all write
create view ${VIEW} as
select D.ITEM_ID, D.AUDIT_ID, ${COLUMNS}, D.FOLDER_ID, @review_mark_values(D)
from ${DATA} D
where USER_ITEM_LEVEL(D.AUDIT_ID, (select Q.STEPITEM_ID from ${LINES} Q
    where Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID)) > 1;
@end

-- The current employee's access to each paper of his engagements, with the columns (COLUMNS) of the paper kind's
-- details (DETAILS, as ALIAS). Without rights on the embedded engine everyone may save.
@macro paper_access_view(VIEW, DETAILS, ALIAS, COLUMNS)
@rights Audits read
create view ${VIEW} as
select I.ITEM_ID, I.AUDIT_ID, ${COLUMNS},
    USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
left join ${DETAILS} ${ALIAS} on ${ALIAS}.ITEM_ID = I.ITEM_ID and ${ALIAS}.AUDIT_ID = I.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID;
@end

-- The references (REFS, as R) of the lines of a paper (LINES), each with the reference's own columns (COLUMNS) and the
-- paper that it names as the member sees that paper, for the members who may read the paper of the line, and only where
-- they may read the paper named too.
@macro line_refs_view(VIEW, REFS, LINES, COLUMNS)
@rights Audits read
create view ${VIEW} as
select R.ITEM_ID, R.AUDIT_ID, R.STEPITEM_ID, ${COLUMNS},
    @referenced_paper_columns(S)
from ${REFS} R
join VIEW_USER_AUDIT_STEP_ITEMS_NC S on S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = R.AUDIT_ID
join ${LINES} Q on Q.ITEM_ID = R.ITEM_ID and Q.AUDIT_ID = R.AUDIT_ID
where USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1 and USER_ITEM_LEVEL(R.AUDIT_ID, R.STEPITEM_ID) > 1;
@end

-- The checks before a change of the references of a line (ITEM_ID) of LINES: the engagement is open, the member may
-- change its structure and has full access to the line's paper, which bears no review mark. A line that does not exist
-- is refused as one he may not change.
@macro check_can_change_line_references(LINES)
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    execute procedure CHECK_CAN_UPDATE_STRUCTURE_OF(AUDIT_ID);
    execute procedure CHECK_CAN_CHANGE_PAPER_CONTENT(AUDIT_ID, coalesce((select L.STEPITEM_ID from ${LINES} L
        where L.ITEM_ID = :ITEM_ID and L.AUDIT_ID = :AUDIT_ID), -1));
@end

-- A reference shows what the paper it names holds, so a line refers only to a paper that the member may read now; one
-- he may not read is answered as one that is not there.
@macro check_reads_referenced_paper()
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_ITEM_LEVEL_NOW(AUDIT_ID, STEPITEM_ID) < 2) then
        exception ERRREFERENCEGONE;
@end

-- Takes a line's (LINES) reference to a paper (REFS) away, for whoever may change the engagement's approach while it
-- is open, and its paper.
@macro line_reference_remover(PROCEDURE, REFS, LINES)
@rights AuditMethods
create procedure ${PROCEDURE} (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, STEPITEM_ID DOM_ID)
as
begin
    @check_can_change_line_references(${LINES})
    delete from ${REFS} where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and STEPITEM_ID = :STEPITEM_ID;
end
@end

-- The questions of one checklist as a member of the team reads them, parents before children. HAS_NOTE stands for
-- the note, which is read one question at a time. A member who may not read the checklist gets none: its questions
-- are a part of the paper, and a paper he may not read does not open for him.
@rights Audits read
create procedure GET_USER_IT_CHECKLIST_ITEMS (AUDIT_ID DOM_ID, STEPITEM_ID DOM_ID)
returns (ITEM_ID DOM_ID, PARENT_ID DOM_ID, ITEM_LEVEL integer, ITEM_NO integer,
    @question_structure_outputs(),
    ITEM_VALUE smallint, HAS_NOTE smallint, FOLDER_ID DOM_ID,
    @line_marks_outputs())
as
begin
    if (not @is_team_member(:AUDIT_ID) or USER_ITEM_LEVEL(AUDIT_ID, STEPITEM_ID) < 2) then
        exit;
    for @line_tree(AS_IT_CHECKLIST_ITEMS)
        select Q.ITEM_ID, Q.PARENT_ID, T.ITEM_LEVEL, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION,
            Q.ITEM_INFO_CAPTION, Q.ITEM_ORDER_TYPE, Q.ITEM_NUMBERING, Q.ITEM_BULLET, Q.ITEM_REF_TYPE,
            Q.ITEM_ACTIVATION_ON, Q.ITEM_WEIGHT_ON_Y, Q.ITEM_WEIGHT_ON_N, Q.ITEM_DEFAULT_VALUE, Q.ITEM_ACTIVE,
            D.ITEM_VALUE, iif(D.ITEM_NOTE is null or D.ITEM_NOTE = '', 0, 1), D.FOLDER_ID,
            @line_marks_selected()
        from TREE T
        join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = T.ITEM_ID and Q.AUDIT_ID = :AUDIT_ID
        left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
        left join VIEW_ACTIVATABLE_CHCKLIST_ITEMS A on A.ITEM_ID = Q.ITEM_ID and A.AUDIT_ID = Q.AUDIT_ID
        order by T.ITEM_LEVEL, Q.ITEM_NO, Q.ITEM_ID
        into :ITEM_ID, :PARENT_ID, :ITEM_LEVEL, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION,
            :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE,
            :ITEM_ACTIVATION_ON, :ITEM_WEIGHT_ON_Y, :ITEM_WEIGHT_ON_N, :ITEM_DEFAULT_VALUE, :ITEM_ACTIVE,
            :ITEM_VALUE, :HAS_NOTE, :FOLDER_ID,
            @line_marks_into()
    do
        suspend;
end

-- The stored working data of single questions, the note among them, for a member who may read the checklist.
@rights Audits read
create view VIEW_USER_IT_CHECKLIST_ITEMS as
select Q.ITEM_ID, Q.AUDIT_ID, Q.STEPITEM_ID, Q.PARENT_ID, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME,
    D.ITEM_VALUE, D.ITEM_NOTE, D.FOLDER_ID, @review_mark_columns(D)
from AS_IT_CHECKLIST_ITEMS Q
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = Q.AUDIT_ID
left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
where USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1;

-- The current employee's access to a checklist paper. Without rights on the embedded engine everyone may save.
@paper_access_view(VIEW_USER_CHECKLIST_DETAILS, AS_IT_CHECKLIST_DETAILS, C, C.CHECKLIST_ITEM, C.IS_HTML)

-- The references of the questions, each with the paper that it names as the member sees that paper, for the members
-- who may read the checklist. A reference to a paper that the member may not read is not his to see, as in the sections'
-- tree and the printed checklist: it does not name the paper to him.
@line_refs_view(VIEW_USER_IT_CHECKLIST_REFS_NC, AS_IT_CHKLIST_REF_ITEMS, AS_IT_CHECKLIST_ITEMS,
    R.ITEM_NO, R.ITEM_ACTIVATION_ON as ITEM_ACTIVATED_ON, R.ITEM_READONLY)

-- The same for all the questions of one checklist paper (CHECKLIST_ID) at once. The questions lead and each referenced
-- paper is looked up by its key, so that reading one checklist does not go through every paper of the engagement.
@rights Audits read
create view VIEW_USER_CHECKLIST_PAPER_REFS as
select Q.STEPITEM_ID as CHECKLIST_ID, R.ITEM_ID, R.AUDIT_ID, R.STEPITEM_ID, R.ITEM_NO,
    R.ITEM_ACTIVATION_ON as ITEM_ACTIVATED_ON, R.ITEM_READONLY,
    @referenced_paper_columns(S)
from AS_IT_CHECKLIST_ITEMS Q
join AS_IT_CHKLIST_REF_ITEMS R on R.ITEM_ID = Q.ITEM_ID and R.AUDIT_ID = Q.AUDIT_ID
left join VIEW_USER_AUDIT_STEP_ITEMS_NC S on S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = R.AUDIT_ID
where S.ITEM_ID is not null and USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1
    and USER_ITEM_LEVEL(R.AUDIT_ID, R.STEPITEM_ID) > 1;

-- A question's attachment folder, made under a lock of its working row when it has none.
@rights all
create procedure GET_FOLDER_ID_CHECKLIST_ITEM (ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
@element_folder(AS_IT_CHECKLIST_ITEMS, AD_IT_CHECKLIST_ITEMS, VIEW_USER_AD_IT_CHECKLIST_ITEMS, 'ChecklistQuestion')

-- A question refers to a paper once; a new reference comes last.
@rights AuditMethods
create procedure ADD_AS_IT_CHECKLIST_REFERENCE (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, STEPITEM_ID DOM_ID,
    ITEM_ACTIVATED_ON type of column AS_IT_CHKLIST_REF_ITEMS.ITEM_ACTIVATION_ON)
as
begin
    @check_can_change_line_references(AS_IT_CHECKLIST_ITEMS)
    @check_reads_referenced_paper()
    if (not exists (select 1 from AS_IT_CHKLIST_REF_ITEMS
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and STEPITEM_ID = :STEPITEM_ID)) then
        insert into AS_IT_CHKLIST_REF_ITEMS (ITEM_ID, AUDIT_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY, ITEM_ACTIVATION_ON)
        values (:ITEM_ID, :AUDIT_ID, :STEPITEM_ID,
            coalesce((select max(ITEM_NO) + 1 from AS_IT_CHKLIST_REF_ITEMS
                where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID), 0),
            0, :ITEM_ACTIVATED_ON);
end

@line_reference_remover(REMOVE_AS_IT_CHECKLIST_REF, AS_IT_CHKLIST_REF_ITEMS, AS_IT_CHECKLIST_ITEMS)
