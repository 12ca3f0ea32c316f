-- Who may run the commands on whole engagements. "Work on engagements" (Audits) at write level completes, copies and
-- deletes the engagements on whose team the employee stands, completing and deleting only those he has full access to
-- at their root; "Manage engagements" (AuditEdit) at write level creates
-- and changes engagements and reaches every one of them. A locked engagement is read only, and only those who run it
-- lock it or take the lock away. docs/database.md has the whole table; VIEW_AUDITS tells the windows what the caller may do with each engagement.

-- The database's administrator passes the checks of a member's rights, and so does every login of the embedded engine
-- on a database of one's own, which keeps no rights. On an offline copy, once its package is installed, the
-- administrator's login stands for the member who took the package (ACCESS_UNCHECKED): he passes none of them there,
-- so that he does on the copy only what the server lets him, and no work that its return would leave out. The
-- package's installation runs before that and passes.
@rights none
create function USER_IS_DATABASE_ADMIN returns smallint
as
begin
    if (rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is not null) then
        return iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN', 1, 0);
    return ACCESS_UNCHECKED();
end

-- The administrator's own login, SYSDBA or one in the role RDB$ADMIN, with the same exception of an installed offline
-- copy: for the checks that let him alone pass, and not every login of the embedded engine.
@rights none
create function USER_IS_ADMIN_LOGIN returns smallint
as
begin
    return iif((current_user = 'SYSDBA' or current_role = 'RDB$ADMIN')
        and (rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is not null or ACCESS_UNCHECKED() = 1), 1, 0);
end

-- The login that owns the database and does its maintenance, which no member's rule concerns: the server's
-- administrator, and every login of the embedded engine, an offline copy's too, whose owner keeps its files.
@rights none
create function USER_OWNS_DATABASE returns smallint
as
begin
    return iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'
        or rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is null, 1, 0);
end

-- The current employee's level for a permission code, N, R or W; N for a login without an employee. A transaction that
-- sees the database as it was when it started reads the level in a transaction of its own, so that a level the
-- administrator has taken away since, or a login unlinked from its employee, gives no more than it gives now; one that
-- sees what is committed reads it in its own.
@rights none
create function USER_PERMISSION (CODE DOM_CODE) returns char(1)
as
declare LEVEL char(1);
begin
    @return_as_it_stands(LEVEL, coalesce((select first 1 ACL_TYPE from VIEW_ACL_USERS where ACL_SHIF = :CODE), 'N'))
end

-- USER_PERMISSION(CODE) read once for a whole statement, where a view would otherwise ask it for each of its rows: a
-- subquery that names none of the statement's tables is evaluated once.
@macro permission_once(CODE)
(select USER_PERMISSION(${CODE}) from RDB$DATABASE)
@end

-- 1 when the caller may see engagements as a whole: who works on engagements or manages them, at any level. The
-- lists of all engagements are offered to both.
@rights none
create function USER_LISTS_AUDITS returns smallint
as
begin
    return iif(USER_IS_DATABASE_ADMIN() = 1 or USER_PERMISSION('Audits') <> 'N' or USER_PERMISSION('AuditEdit') <> 'N',
        1, 0);
end

-- USER_LISTS_AUDITS() = 1, asked once for a whole statement.
@macro lists_audits()
(select USER_LISTS_AUDITS() from RDB$DATABASE) = 1
@end

-- Creating and changing engagements is managing them.
@rights none
create procedure CHECK_CAN_MANAGE_AUDITS
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('AuditEdit') <> 'W') then
        exception ERRNOPERMISSIONS;
end

-- 1 when the caller stands on the engagement's team denied the whole of it: he may read none of its sections and none
-- of its papers. An engagement still without its copy of the methodology has no levels yet.
@rights none
create function USER_IS_DENIED_AUDIT (AUDIT_ID DOM_ID) returns smallint
as
declare EMPLOYEE_ID DOM_ID;
begin
    if (USER_IS_DATABASE_ADMIN() = 1 or not @is_team_member(:AUDIT_ID)) then
        return 0;
    if (not exists (select 1 from AUDIT_AUDITS A
        join AS_AUDIT_STEPS S on S.STEP_ID = A.AUDIT_STEP_ID and S.AUDIT_ID = A.AUDIT_ID
        where A.AUDIT_ID = :AUDIT_ID)) then
        return 0;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    return iif(exists (select 1 from AS_ACL_STEPS L
            where L.AUDIT_ID = :AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID and L.ACTUAL_ACCESS_LEVEL >= 2)
        or exists (select 1 from AS_ACL_STEP_ITEMS L
            where L.AUDIT_ID = :AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID and L.ACTUAL_ACCESS_LEVEL >= 2), 0, 1);
end

-- 1 when the caller may change the engagement as a whole, as its root section is the whole engagement: full access
-- there, as for its trial balance and its register. A member who may only read the root, or is denied it, views the
-- engagement and changes nothing of it as a whole. An engagement still without its copy of the methodology has no
-- levels yet, and the database's administrator passes.
@rights none
create function USER_MAY_CHANGE_AUDIT_ROOT (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (USER_IS_DATABASE_ADMIN() = 1 or not exists (select 1 from AUDIT_AUDITS A
        join AS_AUDIT_STEPS S on S.STEP_ID = A.AUDIT_STEP_ID and S.AUDIT_ID = A.AUDIT_ID
        where A.AUDIT_ID = :AUDIT_ID)) then
        return 1;
    return iif(USER_AUDIT_LEVEL(AUDIT_ID) >= 3, 1, 0);
end

-- Completing, copying, unlocking and deleting an engagement: work on engagements at write level, and a place on its
-- team unless the caller manages every engagement. Only unlocking and copying go on with a locked one; they have rules
-- of their own besides. Completing and deleting change the whole engagement, which a member does only with full access
-- at its root (USER_MAY_CHANGE_AUDIT_ROOT): one who may only read it there, or is denied it, does neither.
@rights none
create procedure CHECK_MAY_ACT_ON_AUDIT (AUDIT_ID DOM_ID, LOCKED_TOO smallint)
as
begin
    if (USER_PERMISSION('Audits') <> 'W') then
        exception ERRNOPERMISSIONS;
    if (USER_PERMISSION('AuditEdit') <> 'W' and not @is_team_member(:AUDIT_ID)) then
        exception ERRNOTATEAMMEMBER;
    if (coalesce(LOCKED_TOO, 0) = 0 and USER_PERMISSION('AuditEdit') <> 'W'
        and USER_MAY_CHANGE_AUDIT_ROOT(AUDIT_ID) = 0) then
        exception ERRNOPERMISSIONS;
end

-- Deleting an engagement takes along all the work in it. One who neither runs it (its team leader, manager or partner)
-- nor manages engagements deletes it only while it holds no work that is signed off for him, as he could delete none of
-- that work paper by paper: a section, paper, question or procedure that bears a review mark, or that another member
-- completed where he is below its controller; nor a section or paper that he may not change, as he only reads it or is
-- denied it.
@rights none
create procedure CHECK_MAY_DELETE_AUDIT (AUDIT_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    if (USER_PERMISSION('AuditEdit') = 'W') then
        exit;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (exists (select 1 from AUDIT_AUDITS A where A.AUDIT_ID = :AUDIT_ID
        and :EMPLOYEE_ID in (A.AUDIT_TEAM_LEADER, A.AUDIT_MANAGER, A.AUDIT_PARTNER))) then
        exit;
    if (ACCESS_UNCHECKED() = 0 and (exists (select 1 from AS_AUDIT_STEPS S
            left join AS_ACL_STEPS L on L.STEP_ID = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = :EMPLOYEE_ID
            where S.AUDIT_ID = :AUDIT_ID and coalesce(L.ACTUAL_ACCESS_LEVEL, 1) < 3)
        or exists (select 1 from AS_AUDIT_STEP_ITEMS I
            left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID
                and L.EMPLOYEE_ID = :EMPLOYEE_ID
            where I.AUDIT_ID = :AUDIT_ID and coalesce(L.ACTUAL_ACCESS_LEVEL, 1) < 3))) then
        exception ERRNOPERMISSIONS;
    if (exists (select 1 from AD_AUDIT_STEPS D where D.AUDIT_ID = :AUDIT_ID
            and @signed_off_for_caller(D, USER_STEP_LEVEL(D.AUDIT_ID, D.STEP_ID)))
        or exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = :AUDIT_ID
            and @signed_off_for_caller(D, USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID)))
        or exists (select 1 from AS_IT_CHECKLIST_ITEMS L join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = L.ITEM_ID
            and D.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :AUDIT_ID
            and @signed_off_for_caller(D, USER_ITEM_LEVEL(L.AUDIT_ID, L.STEPITEM_ID)))
        or exists (select 1 from AS_IT_PROGRAM_ITEMS L join AD_IT_PROGRAM_ITEMS D on D.ITEM_ID = L.ITEM_ID
            and D.AUDIT_ID = L.AUDIT_ID where L.AUDIT_ID = :AUDIT_ID
            and @signed_off_for_caller(D, USER_ITEM_LEVEL(L.AUDIT_ID, L.STEPITEM_ID)))) then
        exception ERRNOPERMISSIONS;
end

-- CHECK_MAY_ACT_ON_AUDIT, and the engagement open unless LOCKED_TOO. A transaction that sees the database as it was
-- when it started asks in a transaction of its own, so that one whose right, place on the team or access was taken
-- away since neither completes, copies nor deletes the engagement.
@rights none
create procedure CHECK_CAN_ACT_ON_AUDIT (AUDIT_ID DOM_ID, LOCKED_TOO smallint = 0)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0) then
    begin
        @execute_as_it_stands(CHECK_MAY_ACT_ON_AUDIT, AUDIT_ID, LOCKED_TOO)
    end
    if (coalesce(LOCKED_TOO, 0) = 0) then
        execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
end

-- The caller may read every paper of the engagement, PERMISSION being his level of "AuditEdit".
@macro reads_whole_audit_by(AUDIT_ID, PERMISSION)
(USER_IS_DATABASE_ADMIN() = 1 or ${PERMISSION} = 'W'
    or @is_team_member(${AUDIT_ID}) and not exists (select 1 from AS_AUDIT_STEP_ITEMS I
        left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID
            and L.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()
        where I.AUDIT_ID = ${AUDIT_ID} and coalesce(L.ACTUAL_ACCESS_LEVEL, 1) < 2))
@end

@macro reads_whole_audit(AUDIT_ID)
@reads_whole_audit_by(${AUDIT_ID}, USER_PERMISSION('AuditEdit'))
@end

-- As a list of engagements shows it for each row, in the list's own transaction: what its rows say of the team and
-- the papers is what that transaction reads.
@macro reads_whole_audit_as_read(AUDIT_ID)
@reads_whole_audit_by(${AUDIT_ID}, @permission_once('AuditEdit'))
@end

-- 1 when the caller may read every paper of the engagement, which a copy carries with its notes and answers into an
-- engagement where others control it. A transaction that sees the database as it was when it started asks in a
-- transaction of its own, so that one denied a paper or taken off the team since copies none of it.
@rights none
create function USER_READS_WHOLE_AUDIT (AUDIT_ID DOM_ID) returns smallint
as
declare READS smallint = 0;
begin
    @return_as_it_stands(READS, iif(@reads_whole_audit(:AUDIT_ID), 1, 0))
end

-- Nothing of a locked engagement's row changes but the lock, and it is not deleted, whatever the statement; copying
-- and deleting the whole engagement pass, and the database's administrator, who repairs. A merge of duplicate clients
-- moves it, as every other record of theirs, to the client that remains (MERGE_IS_MOVING), which sets nothing else.
create trigger AUDIT_AUDITS_KEEP_LOCKED for AUDIT_AUDITS before update or delete position 15
as
begin
    if (old.AUDIT_FINISHED is not null and (deleting or new.AUDIT_FINISHED is not null)
        and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0 and USER_IS_DATABASE_ADMIN() = 0
        and (deleting or new.CONTRACTOR_ID is not distinct from old.CONTRACTOR_ID
            or MERGE_IS_MOVING('CRM_CONTRACTORS', old.CONTRACTOR_ID, new.CONTRACTOR_ID) = 0)) then
        exception ERRAUDITISCOMPLETED;
end

-- Nor do its team and its options, which its dialog writes, though managing engagements lets a login write their
-- tables: a member put on or taken off would see it or lose it, and options set would change which of its papers are
-- active. Copying and deleting the whole engagement pass, and the database's administrator. A row moved to another
-- engagement is judged on both.
@macro keep_rows_of_locked_audit(TRIGGER, TABLE)
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0) then
    begin
        if (not deleting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
            execute procedure CHECK_IS_AUDIT_COMPLETED(new.AUDIT_ID);
        if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
            execute procedure CHECK_IS_AUDIT_COMPLETED(old.AUDIT_ID);
    end
end
@end

@keep_rows_of_locked_audit(AUDIT_TEAMS_KEEP_LOCKED, AUDIT_TEAMS)
@keep_rows_of_locked_audit(AUDIT_OPTIONS_KEEP_LOCKED, AUDIT_AUDITS_OPTIONS)

-- An engagement goes only through DELETE_AUDIT, which asks what deleting it takes, though managing engagements lets a
-- login write their table.
create trigger AUDIT_AUDITS_DELETED_WHOLE for AUDIT_AUDITS before delete position 16
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0 and USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
end

-- The engagement's own folder is the one made for it, which no other record owns: the team reads its files, and
-- deleting the engagement takes them along. A folder that another record owns is refused, and a folder once given
-- stays.
create trigger AUDIT_AUDITS_OWN_FOLDER for AUDIT_AUDITS before insert or update position 7
as
begin
    if (new.FOLDER_ID is not null and (inserting or new.FOLDER_ID is distinct from old.FOLDER_ID)
        and USER_IS_DATABASE_ADMIN() = 0
        and (updating and old.FOLDER_ID is not null
            or exists (select 1 from VIEW_AD_FOLDER_OWNERS O where O.FOLDER_ID = new.FOLDER_ID))) then
        exception ERRINCORRECTOPERATION;
end
