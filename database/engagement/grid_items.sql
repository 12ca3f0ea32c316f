-- The engagement as one grid: its sections and papers in one pass, depth first, each section before its subsections
-- and its papers after them; the sections that each member has opened in the grid; and the grid's in-place edits.

-- The sections that an employee has expanded in the grid, so that it opens as it was left.
@rights none
create table AD_AUDIT_STEPS_TREE_STATE (
    AUDIT_ID    DOM_ID,
    STEP_ID     DOM_ID,
    EMPLOYEE_ID DOM_ID references EMPLOYEE on delete cascade,
    EXPANDED    DOM_BOOLEAN,
    primary key (AUDIT_ID, STEP_ID, EMPLOYEE_ID),
    foreign key (AUDIT_ID, STEP_ID) references AS_AUDIT_STEPS on delete cascade
);

@rights all read
create view VIEW_USER_AUDIT_STEPS_TRSTATE as
select S.AUDIT_ID, S.STEP_ID, S.EXPANDED
from AD_AUDIT_STEPS_TREE_STATE S
join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = S.EMPLOYEE_ID
where A.EMPLOYEE_ACCOUNT = current_user and A.ACCOUNT_TYPE < 2;

-- Stores the current employee's state of one section; it touches no one else's rows.
@rights all
create procedure UPDATE_USER_AD_AUDIT_STEP_STATE (AUDIT_ID DOM_ID, STEP_ID DOM_ID, EXPANDED DOM_BOOLEAN)
as
declare EMPLOYEE_ID DOM_ID;
begin
    select first 1 EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE into :EMPLOYEE_ID;
    if (EMPLOYEE_ID is null or not @is_team_member(:AUDIT_ID)) then
        exit;
    update or insert into AD_AUDIT_STEPS_TREE_STATE (AUDIT_ID, STEP_ID, EMPLOYEE_ID, EXPANDED)
    values (:AUDIT_ID, :STEP_ID, :EMPLOYEE_ID, coalesce(:EXPANDED, 0))
    matching (AUDIT_ID, STEP_ID, EMPLOYEE_ID);
end

@macro grid_row_outputs()
    LINE integer, PARENT_ID DOM_ID, ITEM_ID DOM_ID, IS_ITEM smallint, ITEM_NO integer, ITEM_SHIF DOM_CODE,
    ITEM_NAME DOM_ITEM_NAME, ITEM_DESC DOM_DESCRIPTION, ITEM_TYPE varchar(30), ITEM_ACTIVE smallint,
    ITEM_VISIBLE smallint, COMPLETED smallint, COMPLETED_ON timestamp, COMPLETED_BY DOM_ID, CHECKED smallint,
    CHECKED_ON timestamp, CHECKED_BY DOM_ID, CHECKED_BY_MANAGER smallint, CHECKED_BY_MANAGER_ON timestamp,
    CHECKED_BY_MANAGER_BY DOM_ID, CHECKED_BY_PARTNER smallint, CHECKED_BY_PARTNER_ON timestamp,
    CHECKED_BY_PARTNER_BY DOM_ID, ACCESS_LEVEL smallint, ACTUAL_ACCESS_LEVEL smallint, CAN_SAVE smallint,
    HAS_COMMENT smallint, FOLDER_ID DOM_ID, DOCUMENT_NUMBER DOM_SHORTSTRING, NAMESPACE_ID DOM_ID, ITEM_LEVEL integer,
    INACTIVE_COUNT integer, INVISIBLE_COUNT integer, ITEM_TBD smallint, ITEM_TBC smallint, HAS_ATTACHMENTS smallint,
    ACT_IS_ACTIVE smallint
@end

@macro grid_row_targets()
    :ITEM_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :ITEM_TYPE, :ITEM_ACTIVE, :ITEM_VISIBLE,
    :COMPLETED, :COMPLETED_ON, :COMPLETED_BY, :CHECKED, :CHECKED_ON, :CHECKED_BY,
    :CHECKED_BY_MANAGER, :CHECKED_BY_MANAGER_ON, :CHECKED_BY_MANAGER_BY,
    :CHECKED_BY_PARTNER, :CHECKED_BY_PARTNER_ON, :CHECKED_BY_PARTNER_BY,
    :ACCESS_LEVEL, :ACTUAL_ACCESS_LEVEL, :CAN_SAVE, :HAS_COMMENT, :FOLDER_ID, :DOCUMENT_NUMBER, :NAMESPACE_ID,
    :INACTIVE_COUNT, :INVISIBLE_COUNT, :ITEM_TBD, :ITEM_TBC, :HAS_ATTACHMENTS, :ACT_IS_ACTIVE
@end

@macro grid_row_columns()
    LINE, PARENT_ID, ITEM_ID, IS_ITEM, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESC, ITEM_TYPE, ITEM_ACTIVE,
    ITEM_VISIBLE, COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, CHECKED_BY,
    CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_BY,
    CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY,
    ACCESS_LEVEL, ACTUAL_ACCESS_LEVEL, CAN_SAVE, HAS_COMMENT, FOLDER_ID, DOCUMENT_NUMBER, NAMESPACE_ID,
    ITEM_LEVEL, INACTIVE_COUNT, INVISIBLE_COUNT, ITEM_TBD, ITEM_TBC, HAS_ATTACHMENTS, ACT_IS_ACTIVE
@end

@macro grid_row_all_targets()
    :LINE, :PARENT_ID, :ITEM_ID, :IS_ITEM, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC, :ITEM_TYPE, :ITEM_ACTIVE,
    :ITEM_VISIBLE, :COMPLETED, :COMPLETED_ON, :COMPLETED_BY, :CHECKED, :CHECKED_ON, :CHECKED_BY,
    :CHECKED_BY_MANAGER, :CHECKED_BY_MANAGER_ON, :CHECKED_BY_MANAGER_BY,
    :CHECKED_BY_PARTNER, :CHECKED_BY_PARTNER_ON, :CHECKED_BY_PARTNER_BY,
    :ACCESS_LEVEL, :ACTUAL_ACCESS_LEVEL, :CAN_SAVE, :HAS_COMMENT, :FOLDER_ID, :DOCUMENT_NUMBER, :NAMESPACE_ID,
    :ITEM_LEVEL, :INACTIVE_COUNT, :INVISIBLE_COUNT, :ITEM_TBD, :ITEM_TBC, :HAS_ATTACHMENTS, :ACT_IS_ACTIVE
@end

-- A section's columns in the order of grid_row_targets, for the section S with its links P.
@macro grid_step_columns()
    S.STEP_ID, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, 'sitStep', S.STEP_ACTIVE, S.STEP_VISIBLE,
    @review_mark_columns(D),
    coalesce(L.ACCESS_LEVEL, 0), coalesce(L.ACTUAL_ACCESS_LEVEL, 1), coalesce(L.CAN_SAVE, 0), 0, null, null,
    S.NAMESPACE_ID,
    (select count(*) from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
            and exists (select 1 from AS_AUDIT_STEPS CS
                where CS.STEP_ID = C.ID_FROM and CS.AUDIT_ID = C.AUDIT_ID and CS.STEP_ACTIVE = 0)),
    (select count(*) from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
            and exists (select 1 from AS_AUDIT_STEPS CS
                where CS.STEP_ID = C.ID_FROM and CS.AUDIT_ID = C.AUDIT_ID and CS.STEP_VISIBLE = 0)),
    0, 0, 0, iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE)
@end

@macro grid_step_joins()
left join AD_AUDIT_STEPS D on D.STEP_ID = S.STEP_ID and D.AUDIT_ID = S.AUDIT_ID
left join AS_ACL_STEPS L on L.STEP_ID = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID
left join VIEW_ACTIVATABLE_STEPS A on A.STEP_ID = S.STEP_ID and A.AUDIT_ID = S.AUDIT_ID
@end

@macro grid_item_columns()
    I.ITEM_ID, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.ITEM_ACTIVE, I.ITEM_VISIBLE,
    @review_mark_columns(D),
    coalesce(L.ACCESS_LEVEL, 0), coalesce(L.ACTUAL_ACCESS_LEVEL, 1), coalesce(L.CAN_SAVE, 0),
    iif(D.COMMENT is null, 0, 1), D.FOLDER_ID, D.DOCUMENT_NUMBER, I.NAMESPACE_ID, 0, 0, I.ITEM_TBD, I.ITEM_TBC,
    iif(exists (select 1 from AD_ATTACHMENT_FILES F where F.FOLDER_ID = D.FOLDER_ID), 1, 0),
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE)
@end

@macro grid_item_joins()
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID
left join VIEW_ACTIVATABLE_STEP_ITEMS A on A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID
@end

-- The body of a loop over papers read into grid_row_targets: a paper is a row of the grid, below PARENT at LEVEL,
-- unless it is denied to the user. Where access goes unchecked (ACCESS_UNCHECKED) every paper is shown.
@macro grid_paper_row(PARENT, LEVEL)
    if (CHECKED_ACCESS = 0) then
        ACTUAL_ACCESS_LEVEL = 4;
    if (ACTUAL_ACCESS_LEVEL > 1) then
    begin
        LINE = LINE + 1;
        PARENT_ID = ${PARENT};
        IS_ITEM = 1;
        ITEM_LEVEL = ${LEVEL};
        suspend;
    end
@end

-- The rows of PAR's subtree, or with PAR null of the whole engagement, numbered on from INLINE; only for the team.
-- A member sees no paper and nothing inside a section that is denied to them. Where access goes unchecked
-- (ACCESS_UNCHECKED) every member is a controller, as everywhere else.
@rights Audits read
create procedure GET_USER_AUDIT_GRID_ITEMS (PAR DOM_ID, AUDIT_ID DOM_ID, INLINE integer, ONLY_VISIBLE smallint,
    ONLY_ACTIVE smallint)
returns (@grid_row_outputs())
as
declare EMPLOYEE_ID DOM_ID;
declare ROOT_ID DOM_ID;
declare SECTION_ID DOM_ID;
declare ABOVE_ID DOM_ID;
declare DISTANCE integer;
declare SECTION_LEVEL integer;
declare CHECKED_ACCESS smallint;
declare SUB_LINE integer;
begin
    if (not @is_team_member(:AUDIT_ID)) then
        exit;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    CHECKED_ACCESS = iif(ACCESS_UNCHECKED() = 1, 0, 1);
    LINE = coalesce(INLINE, 0);
    select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID into :ROOT_ID;
    -- The root is the section at distance 0 from itself; any other's rows are the children of PAR.
    ABOVE_ID = coalesce(PAR, ROOT_ID);
    DISTANCE = iif(PAR is null, 0, 1);
    if (PAR is null) then
        SECTION_LEVEL = 0;
    else
        select DISTANCE + 1 from AS_AUDIT_STEP_LINKS where ID_FROM = :PAR and ID_TO = :ROOT_ID and AUDIT_ID = :AUDIT_ID
        into :SECTION_LEVEL;
    for select @grid_step_columns()
        from AS_AUDIT_STEP_LINKS P
        join AS_AUDIT_STEPS S on S.STEP_ID = P.ID_FROM + 0 and S.AUDIT_ID = P.AUDIT_ID + 0
        @grid_step_joins()
        where P.AUDIT_ID = :AUDIT_ID and P.ID_TO = :ABOVE_ID and P.DISTANCE = :DISTANCE
            and (coalesce(:ONLY_VISIBLE, 0) = 0 or S.STEP_VISIBLE = 1)
            and (coalesce(:ONLY_ACTIVE, 0) = 0 or S.STEP_ACTIVE = 1)
        order by S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_ID
        into @grid_row_targets()
    do
    begin
        SECTION_ID = ITEM_ID;
        if (CHECKED_ACCESS = 0) then
            ACTUAL_ACCESS_LEVEL = 4;
        LINE = LINE + 1;
        PARENT_ID = PAR;
        IS_ITEM = 0;
        ITEM_LEVEL = SECTION_LEVEL;
        suspend;
        if (ACTUAL_ACCESS_LEVEL > 1) then
        begin
            SUB_LINE = LINE;
            for select @grid_row_columns()
                from GET_USER_AUDIT_GRID_ITEMS(:SECTION_ID, :AUDIT_ID, :SUB_LINE, :ONLY_VISIBLE, :ONLY_ACTIVE)
                into @grid_row_all_targets()
            do
                suspend;
            for select @grid_item_columns()
                from AS_AUDIT_STEP_ITEMS I
                @grid_item_joins()
                where I.STEP_ID = :SECTION_ID and I.AUDIT_ID = :AUDIT_ID
                    and (coalesce(:ONLY_VISIBLE, 0) = 0 or I.ITEM_VISIBLE = 1)
                    and (coalesce(:ONLY_ACTIVE, 0) = 0 or I.ITEM_ACTIVE = 1)
                order by I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_ID
                into @grid_row_targets()
            do
            begin
                @grid_paper_row(SECTION_ID, SECTION_LEVEL + 1)
            end
        end
    end
end

-- One row of the grid read again: the same columns for one section or paper, as the team sees them.
@rights Audits read
create view VIEW_USER_AUDIT_GRID_ITEMS as
select S.AUDIT_ID, S.PARENT_ID, S.STEP_ID as ITEM_ID, 0 as IS_ITEM, S.STEP_NO as ITEM_NO, S.STEP_SHIF as ITEM_SHIF,
    S.STEP_NAME as ITEM_NAME, S.STEP_DESC as ITEM_DESC, cast('sitStep' as varchar(30)) as ITEM_TYPE,
    S.STEP_ACTIVE as ITEM_ACTIVE, S.STEP_VISIBLE as ITEM_VISIBLE,
    S.COMPLETED, S.COMPLETED_ON, S.COMPLETED_BY, S.CHECKED, S.CHECKED_ON, S.CHECKED_BY,
    S.CHECKED_BY_MANAGER, S.CHECKED_BY_MANAGER_ON, S.CHECKED_BY_MANAGER_BY,
    S.CHECKED_BY_PARTNER, S.CHECKED_BY_PARTNER_ON, S.CHECKED_BY_PARTNER_BY,
    S.ACCESS_LEVEL, S.ACTUAL_ACCESS_LEVEL, S.CAN_SAVE, 0 as HAS_COMMENT, cast(null as bigint) as FOLDER_ID,
    cast(null as varchar(60)) as DOCUMENT_NUMBER, S.NAMESPACE_ID,
    (select count(*) from AS_AUDIT_STEPS CS join AS_AUDIT_STEP_LINKS C on C.ID_FROM = CS.STEP_ID + 0
        and C.AUDIT_ID = CS.AUDIT_ID where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
        and CS.STEP_ACTIVE = 0) as INACTIVE_COUNT,
    (select count(*) from AS_AUDIT_STEPS CS join AS_AUDIT_STEP_LINKS C on C.ID_FROM = CS.STEP_ID + 0
        and C.AUDIT_ID = CS.AUDIT_ID where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
        and CS.STEP_VISIBLE = 0) as INVISIBLE_COUNT,
    0 as ITEM_TBD, 0 as ITEM_TBC, 0 as HAS_ATTACHMENTS, S.ACT_IS_ACTIVE
from VIEW_USER_AUDIT_STEPS S
union all
select I.AUDIT_ID, I.STEP_ID, I.ITEM_ID, 1, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE,
    I.ITEM_ACTIVE, I.ITEM_VISIBLE,
    I.COMPLETED, I.COMPLETED_ON, I.COMPLETED_BY, I.CHECKED, I.CHECKED_ON, I.CHECKED_BY,
    I.CHECKED_BY_MANAGER, I.CHECKED_BY_MANAGER_ON, I.CHECKED_BY_MANAGER_BY,
    I.CHECKED_BY_PARTNER, I.CHECKED_BY_PARTNER_ON, I.CHECKED_BY_PARTNER_BY,
    I.ACCESS_LEVEL, I.ACTUAL_ACCESS_LEVEL, I.CAN_SAVE, I.HAS_COMMENT, I.FOLDER_ID, I.DOCUMENT_NUMBER, I.NAMESPACE_ID,
    0, 0, I.ITEM_TBD, I.ITEM_TBC, iif(I.ATTACHMENTS_COUNT > 0, 1, 0), I.ACT_IS_ACTIVE
from VIEW_USER_AUDIT_STEP_ITEMS_NC I;

-- A row of the grid whose paper or section is gone, deleted by a colleague meanwhile, takes nothing and is refused as
-- gone; one made since the caller's transaction began, as a change at the same moment: the update found no row and
-- said nothing, and the grid showed the row as saved. It follows CHECK_IS_AUDIT_EDITABLE, and only a member who may
-- change some section or paper learns so that a key is not there (@element_not_there). A null key or kind names none.
@macro grid_row_is_there(AUDIT_ID, ITEM_ID, IS_ITEM)
if (${ITEM_ID} is not null and ${IS_ITEM} = 1
    and not exists (select 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = ${AUDIT_ID} and ITEM_ID = ${ITEM_ID})) then
    @paper_not_there(${AUDIT_ID}, ${ITEM_ID}, ERRROWGONE)
if (${ITEM_ID} is not null and ${IS_ITEM} = 0
    and not exists (select 1 from AS_AUDIT_STEPS where AUDIT_ID = ${AUDIT_ID} and STEP_ID = ${ITEM_ID})) then
    @element_not_there(${AUDIT_ID}, AS_AUDIT_STEPS, AUDIT_ID = ${AUDIT_ID} and STEP_ID = ${ITEM_ID}, ERRROWGONE)
@end

-- The grid's in-place edit of a code, name, description or, of a paper, its document number. The engagement must be
-- open to changes and the user on its team; the number is working state, under the rules of the papers' view. The grid
-- posts the whole row, so a code, name and description that it brings back unchanged are not written: they are the
-- method's, and would need the right to edit it. CHANGED_COLUMNS, where given, holds each column that the grid changed
-- between commas (",ITEM_NAME,"; blank for none); the others are taken as stored, so that a colleague's change of
-- them since the grid read the row stays, where the values it read would put that back. Without it the row is taken
-- as the grid sends it. The row is read without a lock: a write that changes nothing is no write, and a member who may
-- not change the structure would otherwise hold the row against those who may.
@macro grid_kept(COLUMN, STORED)
@changed_or_stored(${COLUMN}, ${STORED})
@end

@rights AuditMethods
create procedure UPDATE_AS_AUDIT_GRID_ITEMS (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, IS_ITEM smallint, ITEM_SHIF DOM_CODE,
    ITEM_NAME DOM_ITEM_NAME, ITEM_DESC DOM_DESCRIPTION, DOCUMENT_NUMBER DOM_SHORTSTRING,
    CHANGED_COLUMNS varchar(200) = null)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @grid_row_is_there(:AUDIT_ID, :ITEM_ID, :IS_ITEM)
    if (IS_ITEM = 1) then
    begin
        if (CHANGED_COLUMNS is not null) then
        begin
            select @grid_kept(ITEM_SHIF, I.ITEM_SHIF), @grid_kept(ITEM_NAME, I.ITEM_NAME),
                @grid_kept(ITEM_DESC, I.ITEM_DESC)
            from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = :ITEM_ID and I.AUDIT_ID = :AUDIT_ID
            into :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC;
            DOCUMENT_NUMBER = @grid_kept(DOCUMENT_NUMBER, (select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS
                where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID));
        end
        update AS_AUDIT_STEP_ITEMS set ITEM_SHIF = :ITEM_SHIF, ITEM_NAME = :ITEM_NAME, ITEM_DESC = :ITEM_DESC
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
            and (ITEM_SHIF is distinct from :ITEM_SHIF or ITEM_NAME is distinct from :ITEM_NAME
                or ITEM_DESC is distinct from :ITEM_DESC);
        if (DOCUMENT_NUMBER is distinct from (select DOCUMENT_NUMBER from AD_AUDIT_STEP_ITEMS
                where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)) then
            update or insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, DOCUMENT_NUMBER)
            values (:ITEM_ID, :AUDIT_ID, :DOCUMENT_NUMBER) matching (ITEM_ID, AUDIT_ID);
    end
    else
    begin
        if (CHANGED_COLUMNS is not null) then
            select @grid_kept(ITEM_SHIF, S.STEP_SHIF), @grid_kept(ITEM_NAME, S.STEP_NAME),
                @grid_kept(ITEM_DESC, S.STEP_DESC)
            from AS_AUDIT_STEPS S where S.STEP_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID
            into :ITEM_SHIF, :ITEM_NAME, :ITEM_DESC;
        update AS_AUDIT_STEPS set STEP_SHIF = :ITEM_SHIF, STEP_NAME = :ITEM_NAME, STEP_DESC = :ITEM_DESC
        where STEP_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
            and (STEP_SHIF is distinct from :ITEM_SHIF or STEP_NAME is distinct from :ITEM_NAME
                or STEP_DESC is distinct from :ITEM_DESC);
    end
end

-- The flags that the team leader sets in the grid's properties mode; a section has no TBD and TBC. CHANGED_COLUMNS
-- names the flags that the grid changed, as for its edits: a colleague's change of the others stays.
@rights AuditMethods
create procedure UPDATE_AS_AUDIT_GRID_ITEM_PROPS (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, IS_ITEM smallint,
    ITEM_VISIBLE DOM_BOOLEAN, ITEM_ACTIVE DOM_BOOLEAN, ITEM_TBD DOM_BOOLEAN, ITEM_TBC DOM_BOOLEAN,
    CHANGED_COLUMNS varchar(200) = null)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @grid_row_is_there(:AUDIT_ID, :ITEM_ID, :IS_ITEM)
    if (IS_ITEM = 1) then
    begin
        if (CHANGED_COLUMNS is not null) then
            select @grid_kept(ITEM_VISIBLE, I.ITEM_VISIBLE), @grid_kept(ITEM_ACTIVE, I.ITEM_ACTIVE),
                @grid_kept(ITEM_TBD, I.ITEM_TBD), @grid_kept(ITEM_TBC, I.ITEM_TBC)
            from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = :ITEM_ID and I.AUDIT_ID = :AUDIT_ID
            with lock
            into :ITEM_VISIBLE, :ITEM_ACTIVE, :ITEM_TBD, :ITEM_TBC;
        update AS_AUDIT_STEP_ITEMS set ITEM_VISIBLE = :ITEM_VISIBLE, ITEM_ACTIVE = :ITEM_ACTIVE, ITEM_TBD = :ITEM_TBD,
            ITEM_TBC = :ITEM_TBC
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID;
    end
    else
    begin
        if (CHANGED_COLUMNS is not null) then
            select @grid_kept(ITEM_VISIBLE, S.STEP_VISIBLE), @grid_kept(ITEM_ACTIVE, S.STEP_ACTIVE)
            from AS_AUDIT_STEPS S where S.STEP_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID
            with lock
            into :ITEM_VISIBLE, :ITEM_ACTIVE;
        update AS_AUDIT_STEPS set STEP_VISIBLE = :ITEM_VISIBLE, STEP_ACTIVE = :ITEM_ACTIVE
        where STEP_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID;
    end
end
