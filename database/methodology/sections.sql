-- The tree of sections. A section without a parent is a methodology.

create domain DOM_ITEM_NAME as varchar(255);
create domain DOM_DESCRIPTION as varchar(4096);

-- In the text of a twin: the condition that only the engagement's side has.
@macro and_audit(AUDIT_ID)
{audit: and AUDIT_ID = ${AUDIT_ID}}
@end

@rights {method: Methods}{audit: none} @key @catch_up @twin
create table AUDIT_STEPS (
    STEP_ID            DOM_ID,
    STEP_NO            integer,
    STEP_SHIF          DOM_CODE,
    STEP_NAME          DOM_ITEM_NAME not null,
    STEP_DESC          DOM_DESCRIPTION,
    STEP_VISIBLE       DOM_BOOLEAN default 1,
    STEP_ACTIVE        DOM_BOOLEAN default 1,
    NAMESPACE_ID       DOM_ID references AUDIT_NAMESPACES on delete set null,
    STEP_UID           bigint,
    STEP_REV           integer,
    METHOD_DESCRIPTION DOM_MEMO -- of a root: its long description, as HTML
);

@team_copy(TM_AUDIT_STEPS, AS_AUDIT_STEPS)

-- The engagements in which ADD_AS_STEP is adding a section under a parent whose level it has checked. Only that
-- procedure writes this table, and no login may.
@rights none @stamps none @log none
create global temporary table GTT_PLACED_STEPS (
    AUDIT_ID DOM_ID primary key
) on commit delete rows;

-- A section of an engagement's copy, or a section below it, bears a mark signed off for the caller, or one of their
-- papers keeps such work in it.
@macro section_has_signed_work(AUDIT_ID, STEP_ID)
(exists (select 1 from AS_AUDIT_STEP_LINKS K join AD_AUDIT_STEPS D on D.STEP_ID = K.ID_FROM and D.AUDIT_ID = K.AUDIT_ID
        where K.AUDIT_ID = ${AUDIT_ID} and K.ID_TO = ${STEP_ID}
        and @signed_off_for_caller(D, USER_STEP_LEVEL(D.AUDIT_ID, D.STEP_ID)))
    or exists (select 1 from AS_AUDIT_STEP_LINKS K join AS_AUDIT_STEP_ITEMS I on I.STEP_ID = K.ID_FROM
        and I.AUDIT_ID = K.AUDIT_ID where K.AUDIT_ID = ${AUDIT_ID} and K.ID_TO = ${STEP_ID}
        and (@paper_has_signed_lines(I.AUDIT_ID, I.ITEM_ID, USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID)))))
@end

-- A section of an engagement's copy, or a section above it, is inactive: what stands in it is out of the engagement's
-- work.
@macro section_is_inactive(AUDIT_ID, STEP_ID)
exists (select 1 from AS_AUDIT_STEP_LINKS K join AS_AUDIT_STEPS S on S.STEP_ID = K.ID_TO and S.AUDIT_ID = K.AUDIT_ID
        where K.AUDIT_ID = ${AUDIT_ID} and K.ID_FROM = ${STEP_ID} and S.STEP_ACTIVE = 0)
@end

-- A section of an engagement's copy changes for a member who may change its structure (@check_can_update_structure)
-- and has full access to the section. Its place among its siblings is its parent's (PLACE_HOLDER_ID), to which he
-- needs full access instead. Its team leader also sets whether it is visible and active. A new section under a parent
-- is checked where it is linked to it (ADD_AS_STEP, as CHECK_CAN_ADD_TO_STEP asks); one that stands alone belongs to
-- the whole engagement.
@offline suspended
create trigger AS_AUDIT_STEPS_GUARD for AS_AUDIT_STEPS before insert or update or delete position 5
as
declare PLACE_HOLDER_ID DOM_ID;
declare SIGNED_SINCE smallint = 0;
begin
    @structure_guard_head(new.AUDIT_ID is distinct from old.AUDIT_ID)
    if (updating and USER_LEADS_AUDIT(new.AUDIT_ID) = 1
        and new.STEP_ID = old.STEP_ID and new.STEP_NO is not distinct from old.STEP_NO
        and new.STEP_SHIF is not distinct from old.STEP_SHIF and new.STEP_NAME = old.STEP_NAME
        and new.STEP_DESC is not distinct from old.STEP_DESC and new.NAMESPACE_ID is not distinct from old.NAMESPACE_ID
        and new.STEP_UID is not distinct from old.STEP_UID and new.STEP_REV is not distinct from old.STEP_REV
        and new.METHOD_DESCRIPTION is not distinct from old.METHOD_DESCRIPTION) then
        exit;
    @check_can_update_structure(iif(deleting, old.AUDIT_ID, new.AUDIT_ID))
    if (updating and new.STEP_NO is distinct from old.STEP_NO and new.STEP_NO is distinct from -1
        and new.STEP_ID = old.STEP_ID and new.STEP_SHIF is not distinct from old.STEP_SHIF
        and new.STEP_NAME = old.STEP_NAME and new.STEP_DESC is not distinct from old.STEP_DESC
        and new.STEP_VISIBLE is not distinct from old.STEP_VISIBLE and new.STEP_ACTIVE is not distinct from old.STEP_ACTIVE
        and new.NAMESPACE_ID is not distinct from old.NAMESPACE_ID and new.STEP_UID is not distinct from old.STEP_UID
        and new.STEP_REV is not distinct from old.STEP_REV
        and new.METHOD_DESCRIPTION is not distinct from old.METHOD_DESCRIPTION
        and new.CREATEDBY is not distinct from old.CREATEDBY and new.CREATEDON is not distinct from old.CREATEDON) then
        PLACE_HOLDER_ID = (select ID_TO from AS_AUDIT_STEP_LINKS
            where ID_FROM = old.STEP_ID and AUDIT_ID = old.AUDIT_ID and DISTANCE = 1);
    if (not inserting and USER_STEP_LEVEL_NOW(old.AUDIT_ID, coalesce(PLACE_HOLDER_ID, old.STEP_ID)) < 3) then
        exception ERRNOPERMISSIONS;
    -- A section that keeps work signed off for the member, its own marks, a section's below it or one of their papers,
    -- is not deleted: the review, or the work that another prepared, would go with it, as with such a paper. Below the
    -- team leader it also stays active: setting it inactive would take that work out of the engagement's, as setting
    -- such a paper inactive would. A transaction that sees the database as it was when it started also finds the marks
    -- that others have committed since.
    if ((deleting or updating and new.STEP_ACTIVE is distinct from old.STEP_ACTIVE
        and USER_LEADS_AUDIT(old.AUDIT_ID) = 0) and USER_IS_ADMIN_LOGIN() = 0) then
    begin
        if (@section_has_signed_work(old.AUDIT_ID, old.STEP_ID)) then
            exception ERRNOPERMISSIONS;
        if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
            in autonomous transaction do
                if (@section_has_signed_work(old.AUDIT_ID, old.STEP_ID)) then
                    SIGNED_SINCE = 1;
        if (SIGNED_SINCE = 1) then
            exception ERRNOPERMISSIONS;
    end
    if (inserting and not exists (select 1 from GTT_PLACED_STEPS P where P.AUDIT_ID = new.AUDIT_ID)) then
        execute procedure CHECK_CAN_CHANGE_AUDIT_METHOD(new.AUDIT_ID);
end

-- The level of the current employee in a row L of his access to a section or a paper, as USER_STEP_LEVEL and
-- USER_ITEM_LEVEL read it for a member, UNCHECKED being ACCESS_UNCHECKED().
@macro member_level(L, UNCHECKED)
iif(${UNCHECKED} = 1, 4, coalesce(${L}.ACTUAL_ACCESS_LEVEL, 1))
@end

-- In a procedure of the engagement AUDIT_ID that reads for the current employee: sets EMPLOYEE_ID to his employee on
-- its team, and UNCHECKED to whether access goes unchecked, or ends the procedure with nothing when he is not on it.
@macro team_member_or_exit()
EMPLOYEE_ID = (select T.EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE_TEAMS T where T.AUDIT_ID = :AUDIT_ID);
if (EMPLOYEE_ID is null) then
    exit;
UNCHECKED = ACCESS_UNCHECKED();
@end

-- The sections or papers (WORK, with the caller's access rows in ACL, both keyed by KEY) that bear a mark signed off
-- for the caller at his level on each, as AS_AUDIT_STEPS_GUARD and AS_AUDIT_STEP_ITEMS_GUARD judge them; their keys
-- under the name AS.
@macro holders_with_signed_work(WORK, ACL, KEY, AS)
select D.${KEY} as ${AS}
from ${WORK} D
left join ${ACL} L on L.${KEY} = D.${KEY} and L.AUDIT_ID = D.AUDIT_ID
    and L.EMPLOYEE_ID = :EMPLOYEE_ID
where D.AUDIT_ID = :AUDIT_ID and @signed_off_for(D, @member_level(L, :UNCHECKED), :EMPLOYEE_ID)
@end

-- The papers of the engagement AUDIT_ID that keep lines of one kind signed off for EMPLOYEE_ID, WORK the lines' work
-- and LINES their places in the papers; his level on each paper is @member_level's.
@macro papers_with_signed_lines(WORK, LINES)
select Q.STEPITEM_ID
from ${WORK} D
join ${LINES} Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = Q.STEPITEM_ID and L.AUDIT_ID = Q.AUDIT_ID
    and L.EMPLOYEE_ID = :EMPLOYEE_ID
where D.AUDIT_ID = :AUDIT_ID and @signed_off_for(D, @member_level(L, :UNCHECKED), :EMPLOYEE_ID)
@end

-- The sections of an engagement's copy that hold work signed off for the current employee, as AS_AUDIT_STEPS_GUARD
-- judges it before it lets one go or, below the team leader, be set inactive (@section_has_signed_work): the section or
-- one below it bears such a mark, or one of their papers keeps such work in it or in its questions and procedures. The
-- structure editor greys by it what the guard would refuse. Nothing for one who is not on the team, and only the
-- sections to which he has full access, as he changes no other. His access is joined once by section and by paper
-- rather than asked row by row: an engagement may hold 20,000 questions.
@rights Audits read
create procedure GET_USER_SIGNED_SECTIONS (AUDIT_ID DOM_ID)
returns (STEP_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
declare UNCHECKED smallint;
begin
    @team_member_or_exit()
    for select distinct K.ID_TO
        from (@holders_with_signed_work(AD_AUDIT_STEPS, AS_ACL_STEPS, STEP_ID, HOLDER_ID)
              union
              select I.STEP_ID
              from (@holders_with_signed_work(AD_AUDIT_STEP_ITEMS, AS_ACL_STEP_ITEMS, ITEM_ID, PAPER_ID)
                    union
                    @papers_with_signed_lines(AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS)
                    union
                    @papers_with_signed_lines(AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS)) P
              join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = P.PAPER_ID and I.AUDIT_ID = :AUDIT_ID) H
        join AS_AUDIT_STEP_LINKS K on K.ID_FROM = H.HOLDER_ID and K.AUDIT_ID = :AUDIT_ID
        left join AS_ACL_STEPS S on S.STEP_ID = K.ID_TO and S.AUDIT_ID = K.AUDIT_ID and S.EMPLOYEE_ID = :EMPLOYEE_ID
        where @member_level(S, :UNCHECKED) >= 3
        into :STEP_ID do
        suspend;
end

-- Every section with itself and with each of its ancestors. Only the link to the parent is ever inserted from outside.
@rights {method: Methods read}{audit: none} @index (ID_TO, DISTANCE) @stamps none @twin
create table AUDIT_STEP_LINKS (
    ID_FROM  DOM_ID references AUDIT_STEPS on delete cascade,
    ID_TO    DOM_ID references AUDIT_STEPS on delete cascade,
    DISTANCE integer not null,
    primary key (ID_FROM, ID_TO)
);

@users_list_view(TM_AUDIT_STEP_LINKS, AS_AUDIT_STEP_LINKS)

@twin
create trigger AUDIT_STEPS_LINK_SELF for AUDIT_STEPS after insert
as
begin
    insert into AUDIT_STEP_LINKS (ID_FROM, ID_TO, DISTANCE {audit: , AUDIT_ID})
    values (new.STEP_ID, new.STEP_ID, 0 {audit: , new.AUDIT_ID});
end

@twin
create trigger AUDIT_STEPS_TAKE_CHILDREN for AUDIT_STEPS before delete position 10
as
begin
    for select ID_FROM from AUDIT_STEP_LINKS where ID_TO = old.STEP_ID and DISTANCE = 1 @and_audit(old.AUDIT_ID) as cursor C do
        delete from AUDIT_STEPS where STEP_ID = :C.ID_FROM @and_audit(old.AUDIT_ID);
    execute procedure DELETE_OBJECT_ACTIVATOR(old.STEP_ID, 1 {audit: , old.AUDIT_ID});
end

@twin
create trigger AUDIT_STEP_LINKS_CLOSE for AUDIT_STEP_LINKS after insert or update or delete
as
begin
    if (updating) then
        exception ERRINCORRECTOPERATION;
    if (deleting and old.DISTANCE = 0) then
        delete from AUDIT_STEPS where STEP_ID = old.ID_FROM @and_audit(old.AUDIT_ID);
    if (inserting and new.DISTANCE = 1) then
        for select ID_FROM, DISTANCE from AUDIT_STEP_LINKS where ID_TO = new.ID_FROM @and_audit(new.AUDIT_ID) as cursor BELOW do
            insert into AUDIT_STEP_LINKS (ID_FROM, ID_TO, DISTANCE {audit: , AUDIT_ID})
            select :BELOW.ID_FROM, ID_TO, :BELOW.DISTANCE + DISTANCE + 1 {audit: , AUDIT_ID}
            from AUDIT_STEP_LINKS
            where ID_FROM = new.ID_TO and :BELOW.DISTANCE + DISTANCE > 0 @and_audit(new.AUDIT_ID);
end

@macro step_columns()
S.STEP_ID, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, S.STEP_VISIBLE, S.STEP_ACTIVE, S.NAMESPACE_ID, S.STEP_UID,
    S.STEP_REV
@end

-- For the children of a section, start from its links: a condition on PARENT_ID alone reads every section.
@rights {method: Methods read}{audit: none} @twin
create view VIEW_AUDIT_STEPS as
select @step_columns(), {audit: S.AUDIT_ID,}
    (select ID_TO from AUDIT_STEP_LINKS where ID_FROM = S.STEP_ID and DISTANCE + 0 = 1 @and_audit(S.AUDIT_ID)) as PARENT_ID
from AUDIT_STEPS S;

@rights Methods read
create view AUDIT_STRUCTURES as
select STEP_ID as STRUCTURE_ID, STEP_SHIF as STRUCTURE_SHIF, STEP_NAME as STRUCTURE_NAME, STEP_DESC as STRUCTURE_DESC
from VIEW_AUDIT_STEPS
where PARENT_ID is null;

@rights all read
create view VIEW_AUDIT_METHODS as
select STEP_ID, STEP_SHIF, STEP_NAME, NAMESPACE_ID from VIEW_AUDIT_STEPS where PARENT_ID is null;

-- Each section once for every section above it, itself included; the root is the one to ask for.
@rights Methods read
create view VIEW_AUDIT_STEPS_MT as
select @step_columns(), S.PARENT_ID, L.ID_TO as METHOD_ID, L.DISTANCE
from AUDIT_STEP_LINKS L
left join VIEW_AUDIT_STEPS S on S.STEP_ID = L.ID_FROM;

@rights Methods read
create view VIEW_AUDIT_STEPS_MT_NS as
select S.*, N.NAMESPACE from VIEW_AUDIT_STEPS_MT S left join AUDIT_NAMESPACES N on N.NAMESPACE_ID = S.NAMESPACE_ID;

@rights Audits read
create view VIEW_USER_AS_AUDIT_STEPS as
select S.* from VIEW_AS_AUDIT_STEPS S where @is_team_member(S.AUDIT_ID);

@rights Audits read
create view VIEW_USER_AS_AUDIT_STEPS_NS as
select S.*, N.NAMESPACE from VIEW_USER_AS_AUDIT_STEPS S left join AUDIT_NAMESPACES N on N.NAMESPACE_ID = S.NAMESPACE_ID;

@macro step_arguments()
{audit: AUDIT_ID DOM_ID,} STEP_ID DOM_ID, STEP_SHIF DOM_CODE, STEP_NAME DOM_ITEM_NAME, STEP_NO integer, PARENT_ID DOM_ID,
    STEP_VISIBLE DOM_BOOLEAN, STEP_ACTIVE DOM_BOOLEAN, STEP_DESC DOM_DESCRIPTION, NAMESPACE_ID DOM_ID = null,
    STEP_UID bigint = null, STEP_REV integer = null
@end

-- The number -1 puts the section after its siblings.
@rights {method: Methods}{audit: AuditMethods} @twin ADD_AS_STEP
create procedure ADD_STEP (@step_arguments())
as
begin
    {audit: if (PARENT_ID is not null) then
    begin
        execute procedure CHECK_CAN_ADD_TO_STEP(AUDIT_ID, PARENT_ID);
        update or insert into GTT_PLACED_STEPS (AUDIT_ID) values (:AUDIT_ID) matching (AUDIT_ID);
    end}
    if (STEP_NO = -1) then
        select coalesce(max(S.STEP_NO), 0) + 1
        from AUDIT_STEP_LINKS L
        left join AUDIT_STEPS S on S.STEP_ID = L.ID_FROM {audit: and S.AUDIT_ID = L.AUDIT_ID}
        where L.ID_TO = :PARENT_ID and L.DISTANCE = 1 {audit: and L.AUDIT_ID = :AUDIT_ID}
        into :STEP_NO;
    insert into AUDIT_STEPS ({audit: AUDIT_ID,} STEP_ID, STEP_SHIF, STEP_NAME, STEP_NO, STEP_VISIBLE, STEP_ACTIVE,
        STEP_DESC, NAMESPACE_ID, STEP_UID, STEP_REV)
    values ({audit: :AUDIT_ID,} :STEP_ID, :STEP_SHIF, :STEP_NAME, :STEP_NO, :STEP_VISIBLE, :STEP_ACTIVE,
        :STEP_DESC, :NAMESPACE_ID, :STEP_UID, :STEP_REV)
    returning STEP_ID into :STEP_ID;
    {audit: delete from GTT_PLACED_STEPS where AUDIT_ID = :AUDIT_ID;}
    if (PARENT_ID is not null) then
        insert into AUDIT_STEP_LINKS ({audit: AUDIT_ID,} ID_FROM, ID_TO, DISTANCE)
        values ({audit: :AUDIT_ID,} :STEP_ID, :PARENT_ID, 1);
    {audit: execute procedure GRANT_NEW_STEP_TO_TEAM(AUDIT_ID, STEP_ID, PARENT_ID);}
end

-- In a methodology no section becomes a root and no root a section.
@rights {method: Methods}{audit: AuditMethods} @twin UPDATE_AS_STEP_PARENT
create procedure UPDATE_STEP_PARENT ({audit: AUDIT_ID DOM_ID,} STEP_ID DOM_ID, PARENT_ID DOM_ID)
as
declare OLD_PARENT_ID DOM_ID;
declare FOUND integer;
begin
    -- One off the engagement's team is refused before the section is looked for, so that the answer does not tell him
    -- whether the engagement has it.
    {audit: execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);}
    select PARENT_ID from VIEW_AUDIT_STEPS where STEP_ID = :STEP_ID @and_audit(:AUDIT_ID) into :OLD_PARENT_ID;
    FOUND = row_count;
    -- A section that a colleague deleted meanwhile is refused as gone: passing over it would tell the editor that it
    -- moved, and show it where nothing is stored. In an engagement's copy only one who may change it learns so.
    {method: if (FOUND = 0) then
        exception ERRROWGONE;}
    if (OLD_PARENT_ID is not distinct from PARENT_ID {method: or OLD_PARENT_ID is null or PARENT_ID is null}) then
        exit;
    {audit: execute procedure CHECK_CAN_UPDATE_STRUCTURE_OF(AUDIT_ID);
    if (FOUND = 0) then
        exception ERRROWGONE;
    if (USER_STEP_LEVEL_NOW(AUDIT_ID, STEP_ID) < 3 or USER_STEP_LEVEL_NOW(AUDIT_ID, OLD_PARENT_ID) < 3) then
        exception ERRNOPERMISSIONS;
    execute procedure CHECK_CAN_ADD_TO_STEP(AUDIT_ID, PARENT_ID);
    -- Below the team leader a section that keeps work signed off for the member goes under no inactive section, which
    -- would take that work out of the engagement's as setting it inactive would.
    if (USER_LEADS_AUDIT(AUDIT_ID) = 0 and USER_IS_ADMIN_LOGIN() = 0 and @section_is_inactive(:AUDIT_ID, :PARENT_ID)
        and not @section_is_inactive(:AUDIT_ID, :STEP_ID) and @section_has_signed_work(:AUDIT_ID, :STEP_ID)) then
        exception ERRNOPERMISSIONS;}
    if (exists (select 1 from AUDIT_STEP_LINKS where ID_FROM = :PARENT_ID and ID_TO = :STEP_ID @and_audit(:AUDIT_ID))) then
        exception ERRINCORRECTOPERATION;

    for select ID_FROM, DISTANCE from AUDIT_STEP_LINKS where ID_TO = :STEP_ID @and_audit(:AUDIT_ID) as cursor BELOW do
        delete from AUDIT_STEP_LINKS where ID_FROM = :BELOW.ID_FROM and DISTANCE > :BELOW.DISTANCE @and_audit(:AUDIT_ID);
    if (PARENT_ID is not null) then
        insert into AUDIT_STEP_LINKS ({audit: AUDIT_ID,} ID_FROM, ID_TO, DISTANCE)
        values ({audit: :AUDIT_ID,} :STEP_ID, :PARENT_ID, 1);
    {audit: update AS_ACL_STEPS set ACTUAL_ACCESS_LEVEL = null
    where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and ACCESS_LEVEL = 0;}
end

-- Adds the section when it has no row. CHANGED_COLUMNS names what a stored row takes of the arguments, so that an
-- editor that changes one of them leaves what a colleague stored meanwhile in the others: 1 the code, 2 the name, 4 the
-- description, 8 visible, 16 active, 32 the namespace, UID and revision; null takes them all. STORED = 1 says that the
-- caller read the section from the database or stored it before: when it has no row, a colleague deleted it meanwhile
-- and the save is refused as gone (@row_gone_unless_there) rather than adding the section again, empty, under its
-- old key.
@rights {method: Methods}{audit: AuditMethods} @twin UPDATE_AS_STEP_MD
create procedure UPDATE_STEP_MD (@step_arguments(), CHANGED_COLUMNS integer = null, STORED DOM_BOOLEAN = 0)
as
declare TAKE integer;
begin
    TAKE = coalesce(CHANGED_COLUMNS, 63);
    -- One off the engagement's team, or on it while it is completed, is refused before the key is looked for, so that
    -- the answer does not tell him whether the engagement has the section.
    {audit: execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);}
    -- A section under the ID of a methodology's root would take the root's place. Only a generator value that a
    -- restarted server gives out again leads here, and then the save fails whole.
    {method: if (PARENT_ID is not null and exists (select 1 from AUDIT_STRUCTURES where STRUCTURE_ID = :STEP_ID)) then
        exception ERRINCORRECTOPERATION;}
    update AUDIT_STEPS
    set STEP_SHIF = iif(bin_and(:TAKE, 1) = 0, STEP_SHIF, :STEP_SHIF),
        STEP_NAME = iif(bin_and(:TAKE, 2) = 0, STEP_NAME, :STEP_NAME),
        STEP_NO = iif(:STEP_NO = -1, STEP_NO, :STEP_NO),
        STEP_DESC = iif(bin_and(:TAKE, 4) = 0, STEP_DESC, :STEP_DESC),
        STEP_VISIBLE = iif(bin_and(:TAKE, 8) = 0, STEP_VISIBLE, :STEP_VISIBLE),
        STEP_ACTIVE = iif(bin_and(:TAKE, 16) = 0, STEP_ACTIVE, :STEP_ACTIVE),
        NAMESPACE_ID = iif(bin_and(:TAKE, 32) = 0, NAMESPACE_ID, :NAMESPACE_ID),
        STEP_UID = iif(bin_and(:TAKE, 32) = 0, STEP_UID, :STEP_UID),
        STEP_REV = iif(bin_and(:TAKE, 32) = 0, STEP_REV, :STEP_REV)
    where STEP_ID = :STEP_ID @and_audit(:AUDIT_ID);
    if (row_count = 0) then
    begin
        if (STORED = 1) then
        begin
            -- Judged first as a change of the engagement's copy, so that none but who may make it learns of the key.
            {audit: execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
            @check_can_update_structure(AUDIT_ID)}
            @row_gone_unless_there(AUDIT_STEPS, STEP_ID = :STEP_ID @and_audit(:AUDIT_ID))
        end
        execute procedure ADD_STEP({audit: AUDIT_ID,} STEP_ID, STEP_SHIF, STEP_NAME, STEP_NO, PARENT_ID, STEP_VISIBLE,
            STEP_ACTIVE, STEP_DESC, NAMESPACE_ID, STEP_UID, STEP_REV);
        -- The section is there under its key after all: the update missed it as a colleague's save of it was taken
        -- back, and the save is refused as a change at the same moment rather than as a value that is not unique.
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
    else
        execute procedure UPDATE_STEP_PARENT({audit: AUDIT_ID,} STEP_ID, PARENT_ID);
end

-- The rules go first, because they keep the entries of the reference lists from being deleted.
@rights Methods
create procedure DELETE_METHOD (ID DOM_ID)
as
begin
    @delete_activator_rows(STEP_ID = :ID)
    execute procedure DELETE_METHOD_LISTS(ID);
    delete from AUDIT_STEPS where STEP_ID = :ID;
end
