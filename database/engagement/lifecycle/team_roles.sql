-- The engagement's roles as team rows and levels: the team leader, the manager and the partner control everything.

-- ROLE: 0 controller without a team row, 1 partner, 2 manager, 3 team leader, 4 a member who sees nothing. With a
-- section, every row of the employee below it inherits the level that the section gets.
@rights none
create procedure UPDATE_AUDIT_MANAGER (AUDIT_ID DOM_ID, STEP_ID DOM_ID, EMPLOYEE_ID DOM_ID, ROLE smallint)
as
declare LEVEL smallint;
begin
    if (EMPLOYEE_ID is null or ROLE is null or ROLE not between 0 and 4) then
        exit;
    LEVEL = iif(ROLE = 4, 1, 4);
    if (ROLE > 0) then
        update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD)
        values (:AUDIT_ID, :EMPLOYEE_ID, iif(:ROLE = 4, 0, 1))
        matching (AUDIT_ID, EMPLOYEE_ID);
    if (STEP_ID is null) then
        exit;

    update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
    values (:STEP_ID, :AUDIT_ID, :EMPLOYEE_ID, :LEVEL, 1, :LEVEL)
    matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID);
    update AS_ACL_STEPS set ACCESS_LEVEL = 0, CAN_SAVE = 1, ACTUAL_ACCESS_LEVEL = :LEVEL
    where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID and STEP_ID <> :STEP_ID;
    update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 0, CAN_SAVE = 1, ACTUAL_ACCESS_LEVEL = :LEVEL
    where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID;
    insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
    select S.STEP_ID, S.AUDIT_ID, :EMPLOYEE_ID, 0, 1, :LEVEL
    from AS_AUDIT_STEPS S
    where S.AUDIT_ID = :AUDIT_ID and not exists (select 1 from AS_ACL_STEPS A
        where A.STEP_ID = S.STEP_ID and A.AUDIT_ID = S.AUDIT_ID and A.EMPLOYEE_ID = :EMPLOYEE_ID);
    insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
    select I.ITEM_ID, I.AUDIT_ID, :EMPLOYEE_ID, 0, 1, :LEVEL
    from AS_AUDIT_STEP_ITEMS I
    where I.AUDIT_ID = :AUDIT_ID and not exists (select 1 from AS_ACL_STEP_ITEMS A
        where A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID and A.EMPLOYEE_ID = :EMPLOYEE_ID);
end

-- The root section is empty while the engagement is planned: then only the team rows are made.
@rights none
create procedure UPDATE_AUDIT_MANAGEMENT (AUDIT_ID DOM_ID)
as
declare ROOT_ID DOM_ID;
declare LEADER_ID DOM_ID;
declare MANAGER_ID DOM_ID;
declare PARTNER_ID DOM_ID;
begin
    select iif(AUDIT_IS_PLANNED = 1, null, AUDIT_STEP_ID), AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER
    from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
    into :ROOT_ID, :LEADER_ID, :MANAGER_ID, :PARTNER_ID;
    -- Missed as a colleague's save of the engagement is taken back, the roles' rights would be given to nobody.
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    execute procedure UPDATE_AUDIT_MANAGER(AUDIT_ID, ROOT_ID, LEADER_ID, 3);
    if (MANAGER_ID is distinct from LEADER_ID) then
        execute procedure UPDATE_AUDIT_MANAGER(AUDIT_ID, ROOT_ID, MANAGER_ID, 2);
    if (PARTNER_ID is distinct from LEADER_ID and PARTNER_ID is distinct from MANAGER_ID) then
        execute procedure UPDATE_AUDIT_MANAGER(AUDIT_ID, ROOT_ID, PARTNER_ID, 1);
end
