-- What the items of all kinds share. Each kind keeps its content in tables of its own that hang from this one.

@rights {method: Methods}{audit: none} @key @catch_up @twin
create table AUDIT_STEP_ITEMS (
    ITEM_ID                DOM_ID,
    STEP_ID                DOM_ID not null references AUDIT_STEPS on delete cascade,
    ITEM_NO                integer,
    ITEM_TYPE              varchar(30) not null,
    ITEM_SHIF              DOM_CODE,
    ITEM_NAME              DOM_ITEM_NAME not null,
    ITEM_DESC              DOM_DESCRIPTION,
    ITEM_VISIBLE           DOM_BOOLEAN default 1,
    ITEM_ACTIVE            DOM_BOOLEAN default 1,
    ITEM_EXPECTED_DURATION numeric(18, 4) default 0,
    ITEM_COPY_ON_NEXT      DOM_BOOLEAN,
    ITEM_TBD               DOM_BOOLEAN, -- to be completed
    ITEM_TBC               DOM_BOOLEAN, -- to be checked
    ITEM_HIDE_PARAMS       bigint default 0, -- a bit for each hidden page of its window
    VISIBLE_FOR_CLIENT     DOM_BOOLEAN,
    NAMESPACE_ID           DOM_ID references AUDIT_NAMESPACES on delete set null,
    ITEM_UID               bigint,
    ITEM_REV               integer
);

@team_copy(TM_AUDIT_STEP_ITEMS, AS_AUDIT_STEP_ITEMS)

-- Whether the engagement's paper ITEM_ID, or a question or a procedure of it, is signed off for the caller at his
-- LEVEL on the paper: a review mark, or another member's completion below a controller.
@macro paper_has_signed_lines(AUDIT_ID, ITEM_ID, LEVEL)
exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = ${AUDIT_ID} and D.ITEM_ID = ${ITEM_ID}
        and @signed_off_for_caller(D, ${LEVEL}))
    or exists (select 1 from AS_IT_CHECKLIST_ITEMS L join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = L.ITEM_ID
        and D.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = ${AUDIT_ID} and L.STEPITEM_ID = ${ITEM_ID}
        and @signed_off_for_caller(D, ${LEVEL}))
    or exists (select 1 from AS_IT_PROGRAM_ITEMS L join AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = L.ITEM_ID
        and D.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = ${AUDIT_ID} and L.STEPITEM_ID = ${ITEM_ID}
        and @signed_off_for_caller(D, ${LEVEL}))
@end

-- A paper of an engagement's copy changes for a member who may change its structure (@check_can_update_structure) and
-- has full access to its section and, once it is there, to the paper itself: renaming, moving or deleting it, also with
-- its section, needs both. Its place among the section's papers is the section's, so that one who arranges, deletes or
-- takes away the papers he may change also numbers anew those he only reads. A paper that comes into a section, new or
-- moved, needs what CHECK_CAN_ADD_TO_STEP asks of it. The team leader also sets whether it is visible and active and
-- whether it must be completed and checked.
@offline suspended
create trigger AS_AUDIT_STEP_ITEMS_GUARD for AS_AUDIT_STEP_ITEMS before insert or update or delete position 5
as
declare SIGNED_SINCE smallint = 0;
declare LEVEL smallint;
begin
    @structure_guard_head(new.AUDIT_ID is distinct from old.AUDIT_ID)
    if (updating and USER_LEADS_AUDIT(new.AUDIT_ID) = 1
        and new.ITEM_ID = old.ITEM_ID and new.STEP_ID = old.STEP_ID and new.ITEM_NO is not distinct from old.ITEM_NO
        and new.ITEM_TYPE = old.ITEM_TYPE and new.ITEM_SHIF is not distinct from old.ITEM_SHIF
        and new.ITEM_NAME = old.ITEM_NAME and new.ITEM_DESC is not distinct from old.ITEM_DESC
        and new.ITEM_EXPECTED_DURATION is not distinct from old.ITEM_EXPECTED_DURATION
        and new.ITEM_COPY_ON_NEXT is not distinct from old.ITEM_COPY_ON_NEXT
        and new.ITEM_HIDE_PARAMS is not distinct from old.ITEM_HIDE_PARAMS
        and new.VISIBLE_FOR_CLIENT is not distinct from old.VISIBLE_FOR_CLIENT
        and new.NAMESPACE_ID is not distinct from old.NAMESPACE_ID and new.ITEM_UID is not distinct from old.ITEM_UID
        and new.ITEM_REV is not distinct from old.ITEM_REV) then
        exit;
    @check_can_update_structure(iif(deleting, old.AUDIT_ID, new.AUDIT_ID))
    if (not inserting and USER_STEP_LEVEL_NOW(old.AUDIT_ID, old.STEP_ID) < 3
        and exists (select 1 from AS_AUDIT_STEPS where STEP_ID = old.STEP_ID and AUDIT_ID = old.AUDIT_ID)
        or not deleting and USER_STEP_LEVEL_NOW(new.AUDIT_ID, new.STEP_ID) < 3) then
        exception ERRNOPERMISSIONS;
    if (inserting or updating and new.STEP_ID is distinct from old.STEP_ID) then
        execute procedure CHECK_CAN_ADD_TO_STEP(new.AUDIT_ID, new.STEP_ID);
    if (updating and new.ITEM_NO is distinct from old.ITEM_NO and new.ITEM_NO is distinct from -1
        and new.ITEM_ID = old.ITEM_ID and new.STEP_ID = old.STEP_ID and new.ITEM_TYPE = old.ITEM_TYPE
        and new.ITEM_SHIF is not distinct from old.ITEM_SHIF and new.ITEM_NAME = old.ITEM_NAME
        and new.ITEM_DESC is not distinct from old.ITEM_DESC and new.ITEM_VISIBLE is not distinct from old.ITEM_VISIBLE
        and new.ITEM_ACTIVE is not distinct from old.ITEM_ACTIVE
        and new.ITEM_EXPECTED_DURATION is not distinct from old.ITEM_EXPECTED_DURATION
        and new.ITEM_COPY_ON_NEXT is not distinct from old.ITEM_COPY_ON_NEXT
        and new.ITEM_TBD is not distinct from old.ITEM_TBD and new.ITEM_TBC is not distinct from old.ITEM_TBC
        and new.ITEM_HIDE_PARAMS is not distinct from old.ITEM_HIDE_PARAMS
        and new.VISIBLE_FOR_CLIENT is not distinct from old.VISIBLE_FOR_CLIENT
        and new.NAMESPACE_ID is not distinct from old.NAMESPACE_ID and new.ITEM_UID is not distinct from old.ITEM_UID
        and new.ITEM_REV is not distinct from old.ITEM_REV and new.CREATEDBY is not distinct from old.CREATEDBY
        and new.CREATEDON is not distinct from old.CREATEDON) then
        exit;
    if (not inserting) then
        execute procedure CHECK_CAN_CHANGE_PAPER_METHOD(old.AUDIT_ID, old.ITEM_ID);
    -- A paper that is signed off for the member, or holds a question or procedure that is, is not deleted: the signed
    -- answers and marks, and the work that another prepared, would go with it. Nor does it change its kind, which says
    -- where that work is kept: another kind would show none of it; nor is it set inactive below the team leader, or
    -- moved into an inactive section, which would take that work out of the engagement's. The leader sets it active
    -- or not whatever else the same change holds, as he does alone. A review mark keeps it for everybody; another
    -- member's completion for all but the paper's controllers, as its windows keep that work. A transaction that sees
    -- the database as it was when it started also finds the marks that others have committed since.
    if ((deleting or updating and (new.ITEM_TYPE is distinct from old.ITEM_TYPE
        or (new.ITEM_ACTIVE is distinct from old.ITEM_ACTIVE
            or new.STEP_ID is distinct from old.STEP_ID and @section_is_inactive(new.AUDIT_ID, new.STEP_ID)
            and not @section_is_inactive(old.AUDIT_ID, old.STEP_ID))
        and USER_LEADS_AUDIT(old.AUDIT_ID) = 0))
        and USER_IS_ADMIN_LOGIN() = 0) then
    begin
        LEVEL = USER_ITEM_LEVEL_NOW(old.AUDIT_ID, old.ITEM_ID);
        if (@paper_has_signed_lines(old.AUDIT_ID, old.ITEM_ID, :LEVEL)) then
            exception ERRNOPERMISSIONS;
        if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
            in autonomous transaction do
                if (@paper_has_signed_lines(old.AUDIT_ID, old.ITEM_ID, :LEVEL)) then
                    SIGNED_SINCE = 1;
        if (SIGNED_SINCE = 1) then
            exception ERRNOPERMISSIONS;
    end
end

-- The number -1 puts a new item last and leaves a stored one where it is.
@twin
create trigger AUDIT_STEP_ITEMS_PLACE for AUDIT_STEP_ITEMS before insert or update position 10
as
begin
    if (new.ITEM_NO = -1 and updating) then
        new.ITEM_NO = old.ITEM_NO;
    else if (new.ITEM_NO = -1) then
        select coalesce(max(ITEM_NO), -1) + 1 from AUDIT_STEP_ITEMS where STEP_ID = new.STEP_ID @and_audit(new.AUDIT_ID)
        into new.ITEM_NO;
end

@twin
create trigger AUDIT_STEP_ITEMS_TAKE_RULE for AUDIT_STEP_ITEMS after delete
as
begin
    execute procedure DELETE_OBJECT_ACTIVATOR(old.ITEM_ID, 2 {audit: , old.AUDIT_ID});
end

@macro item_columns()
I.ITEM_ID, I.STEP_ID, I.ITEM_NO, I.ITEM_TYPE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_VISIBLE, I.ITEM_ACTIVE,
    I.ITEM_EXPECTED_DURATION, I.ITEM_COPY_ON_NEXT, I.ITEM_TBD, I.ITEM_TBC, I.ITEM_HIDE_PARAMS, I.VISIBLE_FOR_CLIENT,
    I.NAMESPACE_ID, I.ITEM_UID, I.ITEM_REV
@end

-- Each item once for every section above it; the root is the one to ask for. The outer join makes the server start
-- from the links.
@rights Methods read
create view VIEW_AUDIT_STEP_ITEMS_MT as
select @item_columns(), L.ID_TO as METHOD_ID
from AUDIT_STEP_LINKS L
left join AUDIT_STEP_ITEMS I on I.STEP_ID = L.ID_FROM
where I.ITEM_ID is not null;

@rights Methods read
create view VIEW_AUDIT_STEP_ITEMS_MT_NS as
select I.*, N.NAMESPACE from VIEW_AUDIT_STEP_ITEMS_MT I left join AUDIT_NAMESPACES N on N.NAMESPACE_ID = I.NAMESPACE_ID;

@rights Audits read
create view VIEW_USER_AUDIT_STEP_ITEMS_NS as
select @item_columns(), I.AUDIT_ID, N.NAMESPACE
from AS_AUDIT_STEP_ITEMS I
left join AUDIT_NAMESPACES N on N.NAMESPACE_ID = I.NAMESPACE_ID
where @is_team_member(I.AUDIT_ID);
