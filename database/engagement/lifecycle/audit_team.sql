-- The team of an engagement as its dialog edits it: every employee, a member or not, and the roles turned into team
-- rows and access levels when the dialog saves.

-- An employee is released who holds no position today, as the employees' list tells who is employed.
@macro employee_released(E)
iif(exists (select 1 from EMPLOYEE_POSITIONS P where P.EMPLOYEE_ID = ${E}.EMPLOYEE_ID
        and (P.APPOINTED is null or P.APPOINTED <= current_date)
        and (P.RELEASED is null or P.RELEASED > current_date)), 0, 1)
@end

-- The position appointed last on or before today; one without a date counts as the oldest.
@macro employee_position(E)
(select first 1 P.POSITION_ID from EMPLOYEE_POSITIONS P
 where P.EMPLOYEE_ID = ${E}.EMPLOYEE_ID and (P.APPOINTED is null or P.APPOINTED <= current_date)
 order by P.APPOINTED desc nulls last, P.EMPPOSITION_ID desc)
@end

@rights AuditEdit
create procedure GET_AUDIT_TEAM (AUDIT_ID DOM_ID)
returns (EMPLOYEE_ID DOM_ID, EMPLOYEE_CODE DOM_CODE, EMPLOYEE_NAME varchar(92), SIGN_INITIALS DOM_CODE,
    TEAM_LEADER smallint, MANAGER smallint, PARTNER smallint, TEAM_MEMBER smallint, EDIT_METHOD smallint,
    POSITION_ID DOM_ID, EMPLOYEE_RELEASED smallint)
as
declare LEADER_ID DOM_ID;
declare MANAGER_ID DOM_ID;
declare PARTNER_ID DOM_ID;
begin
    select AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
    into :LEADER_ID, :MANAGER_ID, :PARTNER_ID;
    for select E.EMPLOYEE_ID, E.EMPLOYEE_SHIF, E.EMPLOYEE_NAME, D.SIGN_INITIALS,
            iif(T.EMPLOYEE_ID is null, 0, 1), coalesce(T.EDIT_METHOD, 0), @employee_position(E),
            @employee_released(E)
        from EMPLOYEE E
        left join EMPLOYEE_AUDIT D on D.EMPLOYEE_ID = E.EMPLOYEE_ID
        left join AUDIT_TEAMS T on T.AUDIT_ID = :AUDIT_ID and T.EMPLOYEE_ID = E.EMPLOYEE_ID
        order by E.EMPLOYEE_NAME
        into :EMPLOYEE_ID, :EMPLOYEE_CODE, :EMPLOYEE_NAME, :SIGN_INITIALS, :TEAM_MEMBER, :EDIT_METHOD, :POSITION_ID,
            :EMPLOYEE_RELEASED do
    begin
        TEAM_LEADER = iif(EMPLOYEE_ID = LEADER_ID, 1, 0);
        MANAGER = iif(EMPLOYEE_ID = MANAGER_ID, 1, 0);
        PARTNER = iif(EMPLOYEE_ID = PARTNER_ID, 1, 0);
        suspend;
    end
end

-- CHANGED_COLUMNS, where given, names between commas what the dialog changed of the member (",IS_MEMBER," or
-- ",EDIT_METHOD,"; blank for neither), and the other is taken as stored: a colleague may have added or removed him, or
-- changed his leave to edit the approach, since the dialog read the team, and the value it read would put that back. A
-- change of the leave of one whom a colleague took off the team meanwhile is refused as gone (ERRROWGONE),
-- rather than putting him back. Without it both are written.
@rights AuditEdit
create procedure UPDATE_AUDIT_TEAMMEMBER (AUDIT_ID DOM_ID, EMPLOYEE_ID DOM_ID, IS_MEMBER DOM_BOOLEAN,
    EDIT_METHOD DOM_BOOLEAN, CHANGED_COLUMNS varchar(100) = null)
as
declare STORED_EDIT_METHOD DOM_BOOLEAN;
declare STORED integer;
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
    begin
        select EDIT_METHOD from AUDIT_TEAMS where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID
        with lock
        into :STORED_EDIT_METHOD;
        STORED = row_count;
        if (position(',IS_MEMBER,' in CHANGED_COLUMNS) = 0) then
        begin
            if (STORED = 0 and position(',EDIT_METHOD,' in CHANGED_COLUMNS) > 0) then
                @row_gone_unless_there(AUDIT_TEAMS, AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID)
            IS_MEMBER = STORED;
        end
        if (position(',EDIT_METHOD,' in CHANGED_COLUMNS) = 0) then
            EDIT_METHOD = STORED_EDIT_METHOD;
    end
    if (coalesce(IS_MEMBER, 0) = 0) then
        delete from AUDIT_TEAMS where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID;
    else
        update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD)
        values (:AUDIT_ID, :EMPLOYEE_ID, coalesce(:EDIT_METHOD, 0))
        matching (AUDIT_ID, EMPLOYEE_ID);
end

-- The place for a firm's own additions to the team.
@rights none
create procedure UPDATE_TEAM_CUSTOM_PROC (AUDIT_ID DOM_ID)
as
begin
end

-- The team leader, the manager and the partner control everything. In a small team every member does; otherwise a
-- member sees nothing until access is granted, and what was granted below the root stays.
@rights AuditEdit
create procedure UPDATE_AUDIT_TEAM (AUDIT_ID DOM_ID)
as
declare ROOT_ID DOM_ID;
declare LEADER_ID DOM_ID;
declare MANAGER_ID DOM_ID;
declare PARTNER_ID DOM_ID;
declare SMALL_TEAM DOM_BOOLEAN;
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
    select iif(A.AUDIT_IS_PLANNED = 1, null, A.AUDIT_STEP_ID), A.AUDIT_TEAM_LEADER, A.AUDIT_MANAGER, A.AUDIT_PARTNER,
        A.SMALL_TEAM
    from AUDIT_AUDITS A where A.AUDIT_ID = :AUDIT_ID
    into :ROOT_ID, :LEADER_ID, :MANAGER_ID, :PARTNER_ID, :SMALL_TEAM;
    -- Missed as a colleague's save of the engagement is taken back, the team's rights would be set from nobody's roles.
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_AUDITS, AUDIT_ID = :AUDIT_ID)
    if (not exists (select 1 from AS_AUDIT_STEPS S where S.STEP_ID = :ROOT_ID and S.AUDIT_ID = :AUDIT_ID)) then
        ROOT_ID = null;

    if (SMALL_TEAM = 1) then
    begin
        for select EMPLOYEE_ID from (
                select :LEADER_ID as EMPLOYEE_ID from RDB$DATABASE
                union select :MANAGER_ID from RDB$DATABASE
                union select :PARTNER_ID from RDB$DATABASE) R
            where R.EMPLOYEE_ID is not null as cursor R do
            update or insert into AUDIT_TEAMS (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD)
            values (:AUDIT_ID, :R.EMPLOYEE_ID, 1)
            matching (AUDIT_ID, EMPLOYEE_ID);
        if (ROOT_ID is not null) then
            for select EMPLOYEE_ID from AUDIT_TEAMS where AUDIT_ID = :AUDIT_ID as cursor T do
                execute procedure UPDATE_AUDIT_MANAGER(AUDIT_ID, ROOT_ID, T.EMPLOYEE_ID, 0);
    end
    else
    begin
        execute procedure UPDATE_AUDIT_MANAGEMENT(AUDIT_ID);
        if (ROOT_ID is not null) then
            for select T.EMPLOYEE_ID from AUDIT_TEAMS T
                where T.AUDIT_ID = :AUDIT_ID and T.EMPLOYEE_ID is distinct from :LEADER_ID
                    and T.EMPLOYEE_ID is distinct from :MANAGER_ID and T.EMPLOYEE_ID is distinct from :PARTNER_ID
                as cursor T do
            begin
                -- Sections nearest the root first, so that an inherited level finds the one above.
                for select L.ID_FROM from AS_AUDIT_STEP_LINKS L
                    where L.AUDIT_ID = :AUDIT_ID and L.ID_TO = :ROOT_ID and L.DISTANCE > 0
                        and not exists (select 1 from AS_ACL_STEPS A
                            where A.STEP_ID = L.ID_FROM and A.AUDIT_ID = L.AUDIT_ID and A.EMPLOYEE_ID = :T.EMPLOYEE_ID)
                    order by L.DISTANCE as cursor S do
                    insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE)
                    values (:S.ID_FROM, :AUDIT_ID, :T.EMPLOYEE_ID, 0, 1);
                update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE,
                    ACTUAL_ACCESS_LEVEL)
                values (:ROOT_ID, :AUDIT_ID, :T.EMPLOYEE_ID, 1, 1, 1)
                matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID);
                insert into AS_ACL_STEP_ITEMS (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE)
                select I.ITEM_ID, I.AUDIT_ID, :T.EMPLOYEE_ID, 0, 1
                from AS_AUDIT_STEP_ITEMS I
                where I.AUDIT_ID = :AUDIT_ID and not exists (select 1 from AS_ACL_STEP_ITEMS A
                    where A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID and A.EMPLOYEE_ID = :T.EMPLOYEE_ID);
            end
    end

    execute procedure UPDATE_TEAM_CUSTOM_PROC(AUDIT_ID);
end

-- The team of any engagement, for the lists of all engagements and so for the same callers.
@rights all read
create view VIEW_AUDIT_TEAM as
select T.AUDIT_ID, T.EMPLOYEE_ID, E.EMPLOYEE_NAME, E.POSITION_NAME, D.SIGN_INITIALS, E.EMPLOYEE_CODE,
    iif(A.AUDIT_TEAM_LEADER = T.EMPLOYEE_ID, 1, 0) as TEAM_LEADER, T.EDIT_METHOD
from AUDIT_TEAMS T
join AUDIT_AUDITS A on A.AUDIT_ID = T.AUDIT_ID
join VIEW_EMPLOYEE_WITH_POSITION E on E.EMPLOYEE_ID = T.EMPLOYEE_ID
left join EMPLOYEE_AUDIT D on D.EMPLOYEE_ID = T.EMPLOYEE_ID
where @lists_audits();
