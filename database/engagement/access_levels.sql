-- What each member of the team may do with a section or an item.
--
-- ACCESS_LEVEL is what was set; ACTUAL_ACCESS_LEVEL is what holds, and the triggers keep it: the own level, or for an
-- inherited one the actual level of the section above (denied when there is none). A change passes down to all that
-- inherits. An insert that brings an actual level along is believed, which keeps copies quick.

-- 0 inherited, 1 denied, 2 read, 3 full, 4 controller
create domain DOM_ACCESS_LEVEL as smallint check (value between 0 and 4);

@macro access_table(TABLE, KEY, TARGET)
@rights none
create table ${TABLE} (
    ${KEY}              DOM_ID,
    AUDIT_ID            DOM_ID,
    EMPLOYEE_ID         DOM_ID references EMPLOYEE on delete cascade,
    ACCESS_LEVEL        DOM_ACCESS_LEVEL default 0,
    CAN_SAVE            DOM_BOOLEAN,
    ACTUAL_ACCESS_LEVEL DOM_ACCESS_LEVEL,
    primary key (AUDIT_ID, ${KEY}, EMPLOYEE_ID),
    foreign key (AUDIT_ID, ${KEY}) references ${TARGET} on delete cascade
);
@end

@access_table(AS_ACL_STEPS, STEP_ID, AS_AUDIT_STEPS)
@access_table(AS_ACL_STEP_ITEMS, ITEM_ID, AS_AUDIT_STEP_ITEMS)

@macro derive_actual_level(SECTION_ABOVE)
declare ABOVE_ID DOM_ID;
begin
    if (new.ACCESS_LEVEL > 0) then
        new.ACTUAL_ACCESS_LEVEL = new.ACCESS_LEVEL;
    else if (updating or coalesce(new.ACTUAL_ACCESS_LEVEL, 0) = 0) then
    begin
        ABOVE_ID = ${SECTION_ABOVE};
        new.ACTUAL_ACCESS_LEVEL = coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS
            where STEP_ID = :ABOVE_ID and AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.EMPLOYEE_ID), 1);
    end
end
@end

create trigger AS_ACL_STEPS_DERIVE for AS_ACL_STEPS before insert or update position 10
as
@derive_actual_level((select PARENT_ID from VIEW_AS_AUDIT_STEPS where STEP_ID = new.STEP_ID and AUDIT_ID = new.AUDIT_ID))

create trigger AS_ACL_STEP_ITEMS_DERIVE for AS_ACL_STEP_ITEMS before insert or update position 10
as
@derive_actual_level((select STEP_ID from AS_AUDIT_STEP_ITEMS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID))

-- A copy or a new engagement brings its rows parents first, each with the level that it holds, so that nothing below a
-- row that the copy adds has to follow it.
create trigger AS_ACL_STEPS_PASS_DOWN for AS_ACL_STEPS after insert or update
as
begin
    if (new.ACTUAL_ACCESS_LEVEL = coalesce(old.ACTUAL_ACCESS_LEVEL, 1)
        or inserting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    for select ID_FROM from AS_AUDIT_STEP_LINKS
        where ID_TO = new.STEP_ID and AUDIT_ID = new.AUDIT_ID and DISTANCE = 1 as cursor S do
        update AS_ACL_STEPS set ACTUAL_ACCESS_LEVEL = null
        where STEP_ID = :S.ID_FROM and AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.EMPLOYEE_ID
            and ACCESS_LEVEL = 0 and ACTUAL_ACCESS_LEVEL <> new.ACTUAL_ACCESS_LEVEL;
    for select ITEM_ID from AS_AUDIT_STEP_ITEMS where STEP_ID = new.STEP_ID and AUDIT_ID = new.AUDIT_ID as cursor I do
        update AS_ACL_STEP_ITEMS set ACTUAL_ACCESS_LEVEL = null
        where ITEM_ID = :I.ITEM_ID and AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.EMPLOYEE_ID
            and ACCESS_LEVEL = 0 and ACTUAL_ACCESS_LEVEL <> new.ACTUAL_ACCESS_LEVEL;
end

-- Every member without a row inherits; of a root section, the team leader is the controller.
@rights none
create procedure GRANT_NEW_STEP_TO_TEAM (AUDIT_ID DOM_ID, STEP_ID DOM_ID, PARENT_ID DOM_ID)
as
declare CONTROLLER_ID DOM_ID;
begin
    if (PARENT_ID is null) then
    begin
        select AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID into :CONTROLLER_ID;
        -- Missed as a colleague's save of the engagement is taken back, the section would have no controller.
        if (row_count = 0) then
            exception ERRCHANGEDBYANOTHERUSER;
    end
    insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE)
    select :STEP_ID, T.AUDIT_ID, T.EMPLOYEE_ID, iif(T.EMPLOYEE_ID = :CONTROLLER_ID, 4, 0), 1
    from AUDIT_TEAMS T
    where T.AUDIT_ID = :AUDIT_ID and not exists (
        select 1 from AS_ACL_STEPS where STEP_ID = :STEP_ID and AUDIT_ID = T.AUDIT_ID and EMPLOYEE_ID = T.EMPLOYEE_ID);
end

-- The items of a copy get their rows all at once afterwards.
create trigger AS_AUDIT_STEP_ITEMS_INHERIT for AS_AUDIT_STEP_ITEMS after insert or update
as
begin
    if (new.STEP_ID = old.STEP_ID or AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    if (inserting) then
        insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, CAN_SAVE)
        select new.ITEM_ID, AUDIT_ID, EMPLOYEE_ID, 1 from AUDIT_TEAMS where AUDIT_ID = new.AUDIT_ID;
    else
        update AS_ACL_STEP_ITEMS set ACTUAL_ACCESS_LEVEL = null
        where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID and ACCESS_LEVEL = 0;
end

-- The items of a copied methodology, for the whole team at once: each inherits from its section.
@rights none
create procedure GRANT_AUDIT_ITEMS_TO_TEAM (AUDIT_ID DOM_ID)
as
begin
    insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
    select I.ITEM_ID, I.AUDIT_ID, T.EMPLOYEE_ID, 0, 1, coalesce(S.ACTUAL_ACCESS_LEVEL, 1)
    from AS_AUDIT_STEP_ITEMS I
    join AUDIT_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
    left join AS_ACL_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID and S.EMPLOYEE_ID = T.EMPLOYEE_ID
    where I.AUDIT_ID = :AUDIT_ID and not exists (select 1 from AS_ACL_STEP_ITEMS L
        where L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID);
end

-- A new member inherits everywhere, the leader controls the root; one who leaves takes their rows along.
create trigger AUDIT_TEAMS_GRANT for AUDIT_TEAMS after insert or delete
as
declare ROOT_ID DOM_ID;
declare LEADER_ID DOM_ID;
begin
    if (deleting) then
    begin
        delete from AS_ACL_STEP_ITEMS where AUDIT_ID = old.AUDIT_ID and EMPLOYEE_ID = old.EMPLOYEE_ID;
        delete from AS_ACL_STEPS where AUDIT_ID = old.AUDIT_ID and EMPLOYEE_ID = old.EMPLOYEE_ID;
        exit;
    end
    if (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    -- One taken on starts with nothing: rows that he still holds here from before go first. A paper added while his
    -- removal was not yet committed gave him a row that the removal never saw, with the level he then had, and a level
    -- set for him then may have been written on it.
    delete from AS_ACL_STEP_ITEMS where AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.EMPLOYEE_ID;
    delete from AS_ACL_STEPS where AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.EMPLOYEE_ID;
    select AUDIT_STEP_ID, AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = new.AUDIT_ID into :ROOT_ID, :LEADER_ID;
    -- Missed as a colleague's save of the engagement is taken back, the member would be added without his sections.
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    for select L.ID_FROM, L.DISTANCE from AS_AUDIT_STEP_LINKS L
        where L.AUDIT_ID = new.AUDIT_ID and L.ID_TO = :ROOT_ID
            and not exists (select 1 from AS_ACL_STEPS A
                where A.STEP_ID = L.ID_FROM and A.AUDIT_ID = L.AUDIT_ID and A.EMPLOYEE_ID = new.EMPLOYEE_ID)
        order by L.DISTANCE as cursor S do
        insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE)
        values (:S.ID_FROM, new.AUDIT_ID, new.EMPLOYEE_ID, iif(:S.DISTANCE = 0 and new.EMPLOYEE_ID = :LEADER_ID, 4, 0), 1);
    insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE)
    select I.ITEM_ID, I.AUDIT_ID, new.EMPLOYEE_ID, 0, 1
    from AS_AUDIT_STEP_ITEMS I
    where I.AUDIT_ID = new.AUDIT_ID and not exists (select 1 from AS_ACL_STEP_ITEMS A
        where A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID and A.EMPLOYEE_ID = new.EMPLOYEE_ID);
end

-- A new team leader controls the root unless a level was set for them there.
create trigger AUDIT_AUDITS_LEADER_CONTROLS for AUDIT_AUDITS after update
as
begin
    if (new.AUDIT_TEAM_LEADER is not distinct from old.AUDIT_TEAM_LEADER) then
        exit;
    update AS_ACL_STEPS set ACCESS_LEVEL = 4
    where STEP_ID = new.AUDIT_STEP_ID and AUDIT_ID = new.AUDIT_ID and EMPLOYEE_ID = new.AUDIT_TEAM_LEADER
        and ACCESS_LEVEL = 0;
end

@rights none @writes AS_ACL_STEPS
create view VIEW_UPD_AS_ACL_STEPS as
select STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS;

@rights none @writes AS_ACL_STEP_ITEMS
create view VIEW_UPD_AS_ACL_STEP_ITEMS as
select ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS;

-- Levels are set by the team leader, or by a controller of the element.
@macro may_set_acl(AUDIT_ID, LEVEL)
(@is_team_member(:${AUDIT_ID}) and (${LEVEL} >= 4 or exists (select 1 from AUDIT_AUDITS
    where AUDIT_ID = :${AUDIT_ID} and AUDIT_TEAM_LEADER = CURRENT_EMPLOYEE_ID())))
@end

-- A transaction that sees the database as it was when it started asks again in a transaction of its own, so that one
-- who no longer leads the team, no longer controls the element or is off the team sets nothing more.
@macro check_may_set_acl(AUDIT_ID, LEVEL)
    if (not @may_set_acl(${AUDIT_ID}, ${LEVEL})) then
        exception ERRNOTALOWEDTOSETACLS;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
        in autonomous transaction do
            if (not @may_set_acl(${AUDIT_ID}, ${LEVEL})) then
                exception ERRNOTALOWEDTOSETACLS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(${AUDIT_ID});
@end

-- Levels are those of the team's members: a level set for one not on the team would stand when he is taken on, who
-- would then start with more than the nothing that a new member starts with. A setting that meets his removal not yet
-- committed may still write his row of a paper added meanwhile, which the removal never saw: such a row does nothing
-- while he is off the team, and goes when he is taken on again (AUDIT_TEAMS_GRANT).
@macro check_is_on_the_team(AUDIT_ID, EMPLOYEE_ID)
    if (not exists (select 1 from AUDIT_TEAMS where AUDIT_ID = :${AUDIT_ID} and EMPLOYEE_ID = :${EMPLOYEE_ID})) then
        exception ERRNOTALOWEDTOSETACLS;
@end

@rights all
create procedure SET_ACL_STEP_ITEM (ID DOM_ID, AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID, ACCESS_LEVEL smallint,
    CAN_SAVE DOM_BOOLEAN = 0, SET_RECURSIVE smallint = 0)
as
begin
    @check_may_set_acl(AUDIT_ID, USER_ITEM_LEVEL(:AUDIT_ID, :ID))
    @check_is_on_the_team(AUDIT_ID, EMPLOYEE_ID)
    if (ACCESS_LEVEL is null or ACCESS_LEVEL not between 0 and 4) then
        ACCESS_LEVEL = 0;
    update or insert into VIEW_UPD_AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
        ACTUAL_ACCESS_LEVEL)
    values (:ID, :AUDIT_ID, :EMPLOYEE_ID, :ACCESS_LEVEL, coalesce(:CAN_SAVE, 0), nullif(:ACCESS_LEVEL, 0))
    matching (ITEM_ID, AUDIT_ID, EMPLOYEE_ID);
end

-- A reviewer who is not the team leader sets levels below a section only where he reviews everything: a subsection or
-- a paper that the leader kept from him is not his to open, to himself or to anyone else.
@macro reviews_all_below(AUDIT_ID, STEP_ID)
(exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :${AUDIT_ID} and AUDIT_TEAM_LEADER = CURRENT_EMPLOYEE_ID())
    or not exists (select 1 from AS_AUDIT_STEP_LINKS L
        where L.ID_TO = :${STEP_ID} and L.AUDIT_ID = :${AUDIT_ID} and (L.DISTANCE > 0
            and USER_STEP_LEVEL(L.AUDIT_ID, L.ID_FROM) < 4 or exists (select 1 from AS_AUDIT_STEP_ITEMS I
                where I.STEP_ID = L.ID_FROM and I.AUDIT_ID = L.AUDIT_ID and USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) < 4))))
@end

-- Recursively, the section and everything below it take the same setting, nearest first.
@rights all
create procedure SET_ACL_STEP (ID DOM_ID, AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID, ACCESS_LEVEL smallint,
    CAN_SAVE DOM_BOOLEAN = 0, SET_RECURSIVE smallint = 0)
as
begin
    @check_may_set_acl(AUDIT_ID, USER_STEP_LEVEL(:AUDIT_ID, :ID))
    @check_is_on_the_team(AUDIT_ID, EMPLOYEE_ID)
    if (SET_RECURSIVE = 1) then
    begin
        if (not @reviews_all_below(AUDIT_ID, ID)) then
            exception ERRNOTALOWEDTOSETACLS;
        if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
            in autonomous transaction do
                if (not @reviews_all_below(AUDIT_ID, ID)) then
                    exception ERRNOTALOWEDTOSETACLS;
    end
    if (ACCESS_LEVEL is null or ACCESS_LEVEL not between 0 and 4) then
        ACCESS_LEVEL = 0;
    CAN_SAVE = coalesce(CAN_SAVE, 0);
    for select ID_FROM from AS_AUDIT_STEP_LINKS
        where ID_TO = :ID and AUDIT_ID = :AUDIT_ID and (DISTANCE = 0 or :SET_RECURSIVE = 1)
        order by DISTANCE as cursor S do
    begin
        update or insert into VIEW_UPD_AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
            ACTUAL_ACCESS_LEVEL)
        values (:S.ID_FROM, :AUDIT_ID, :EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, nullif(:ACCESS_LEVEL, 0))
        matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID);
        if (SET_RECURSIVE = 1) then
            for select ITEM_ID from AS_AUDIT_STEP_ITEMS where STEP_ID = :S.ID_FROM and AUDIT_ID = :AUDIT_ID as cursor I do
                update or insert into VIEW_UPD_AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
                    ACTUAL_ACCESS_LEVEL)
                values (:I.ITEM_ID, :AUDIT_ID, :EMPLOYEE_ID, :ACCESS_LEVEL, :CAN_SAVE, nullif(:ACCESS_LEVEL, 0))
                matching (ITEM_ID, AUDIT_ID, EMPLOYEE_ID);
    end
end

-- Every member of the team with their level on one element, for the team's own eyes.
@macro acl_members_view(NAME, TABLE, KEY)
@rights Audits read
create view ${NAME} as
select A.${KEY} as ID, A.AUDIT_ID, T.EMPLOYEE_ID,
    trim(coalesce(E.EMPLOYEE_FIRSTNAME, '') || iif(coalesce(E.EMPLOYEE_MIDDLENAME, '') = '', '', ' ' || E.EMPLOYEE_MIDDLENAME)
        || iif(coalesce(E.EMPLOYEE_LASTNAME, '') = '', '', ' ' || E.EMPLOYEE_LASTNAME)) as EMPLOYEE_FULLNAME,
    coalesce(A.ACCESS_LEVEL, 0) as ACCESS_LEVEL, coalesce(A.ACTUAL_ACCESS_LEVEL, 1) as ACTUAL_ACCESS_LEVEL,
    coalesce(A.CAN_SAVE, 0) as CAN_SAVE, iif(U.AUDIT_TEAM_LEADER = T.EMPLOYEE_ID, 1, 0) as TEAM_LEADER, T.EDIT_METHOD
from AUDIT_TEAMS T
join AUDIT_AUDITS U on U.AUDIT_ID = T.AUDIT_ID
join EMPLOYEE E on E.EMPLOYEE_ID = T.EMPLOYEE_ID
join ${TABLE} A on A.AUDIT_ID = T.AUDIT_ID and A.EMPLOYEE_ID = T.EMPLOYEE_ID
where @is_team_member(T.AUDIT_ID);
@end

@acl_members_view(VIEW_ACL_STEPS, AS_ACL_STEPS, STEP_ID)
@acl_members_view(VIEW_ACL_STEP_ITEMS, AS_ACL_STEP_ITEMS, ITEM_ID)

-- A checklist question or a program procedure that refers to a paper lends the paper's settings: what is shown for
-- the reference is the paper's own team levels and flags. Levels are set on the paper alone, so that who may open a
-- paper does not change with the references made to it; setting one for a reference is checked as setting it on the
-- paper is, and changes nothing. The flags set for a reference are the paper's.

-- Both are shown to a member who may read the paper that refers and the paper referred to.
@macro readable_reference(REFERENCE, LINE)
USER_ITEM_LEVEL(${REFERENCE}.AUDIT_ID, ${LINE}.STEPITEM_ID) > 1 and USER_ITEM_LEVEL(${REFERENCE}.AUDIT_ID,
    ${REFERENCE}.STEPITEM_ID) > 1
@end

@macro reference_settings(REFERENCES, LINES, MEMBERS_VIEW, FLAGS_VIEW, SET_ACL, SET_ACTIVE)
@rights Audits read
create view ${MEMBERS_VIEW} as
select R.ITEM_ID as ID, R.AUDIT_ID, R.STEPITEM_ID, M.EMPLOYEE_ID, M.EMPLOYEE_FULLNAME, M.ACCESS_LEVEL,
    M.ACTUAL_ACCESS_LEVEL, M.CAN_SAVE, M.TEAM_LEADER, M.EDIT_METHOD
from ${REFERENCES} R
join ${LINES} Q on Q.ITEM_ID = R.ITEM_ID and Q.AUDIT_ID = R.AUDIT_ID
join VIEW_ACL_STEP_ITEMS M on M.ID = R.STEPITEM_ID and M.AUDIT_ID = R.AUDIT_ID
where @readable_reference(R, Q);

@rights Audits read
create view ${FLAGS_VIEW} as
select R.ITEM_ID, R.STEPITEM_ID, R.AUDIT_ID, I.ITEM_ACTIVE, I.ITEM_VISIBLE, I.ITEM_TBD, I.ITEM_TBC
from ${REFERENCES} R
join ${LINES} Q on Q.ITEM_ID = R.ITEM_ID and Q.AUDIT_ID = R.AUDIT_ID
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = R.STEPITEM_ID and I.AUDIT_ID = R.AUDIT_ID
where @readable_reference(R, Q);

@rights all
create procedure ${SET_ACL} (STEPITEM_ID DOM_ID, AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID, ACCESS_LEVEL smallint,
    CAN_SAVE DOM_BOOLEAN = 0, SET_RECURSIVE smallint = 0)
as
begin
    @check_may_set_acl(AUDIT_ID, USER_ITEM_LEVEL(:AUDIT_ID, :STEPITEM_ID))
end

-- Only a paper that the engagement refers to this way; the paper's own guard lets its team leader set the flags.
@rights all
create procedure ${SET_ACTIVE} (STEPITEM_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ACTIVE DOM_BOOLEAN,
    ITEM_VISIBLE DOM_BOOLEAN, ITEM_TBD DOM_BOOLEAN, ITEM_TBC DOM_BOOLEAN)
as
begin
    @check_may_set_acl(AUDIT_ID, USER_ITEM_LEVEL(:AUDIT_ID, :STEPITEM_ID))
    update AS_AUDIT_STEP_ITEMS I set I.ITEM_ACTIVE = coalesce(:ITEM_ACTIVE, I.ITEM_ACTIVE),
        I.ITEM_VISIBLE = coalesce(:ITEM_VISIBLE, I.ITEM_VISIBLE), I.ITEM_TBD = coalesce(:ITEM_TBD, I.ITEM_TBD),
        I.ITEM_TBC = coalesce(:ITEM_TBC, I.ITEM_TBC)
    where I.ITEM_ID = :STEPITEM_ID and I.AUDIT_ID = :AUDIT_ID
        and exists (select 1 from ${REFERENCES} R where R.STEPITEM_ID = :STEPITEM_ID and R.AUDIT_ID = :AUDIT_ID);
end
@end

@reference_settings(AS_IT_CHKLIST_REF_ITEMS, AS_IT_CHECKLIST_ITEMS, VIEW_ACL_IT_CHECKLIST_REF_ITEMS, VIEW_USER_AS_IT_CHK_REF_IT_SET,
    SET_ACL_IT_CHECKLIST_REF_ITEM, SET_AS_CHECKLIST_REF_ACTIVE)
@reference_settings(AS_IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_ITEMS, VIEW_ACL_IT_PROGRAM_REF_ITEMS, VIEW_USER_AS_IT_PRG_REF_IT_SET,
    SET_ACL_IT_PROGRAM_REF_ITEM, SET_AS_PROGRAM_REF_ACTIVE)
