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
    foreign key (${KEY}, AUDIT_ID) references ${TARGET} on delete cascade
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

create trigger AS_ACL_STEPS_PASS_DOWN for AS_ACL_STEPS after insert or update
as
begin
    if (new.ACTUAL_ACCESS_LEVEL = coalesce(old.ACTUAL_ACCESS_LEVEL, 1)) then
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
        select AUDIT_TEAM_LEADER from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID into :CONTROLLER_ID;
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
