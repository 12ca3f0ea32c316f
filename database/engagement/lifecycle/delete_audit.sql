-- Deleting an engagement takes everything that hangs on it: its rows follow by their cascading keys, and while the
-- engagement stands in GTT_WHOLE_AUDITS no rule that guards single rows stands in the way. So the caller is asked
-- first whether the work signed off in it may go with it (CHECK_MAY_DELETE_AUDIT).

-- What DELETE_AUDIT asks of its caller before it deletes, and the list of all engagements before it offers Delete.
@rights none
create procedure CHECK_CAN_DELETE_AUDIT (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_ACT_ON_AUDIT(AUDIT_ID);
    if (USER_IS_DATABASE_ADMIN() = 0) then
    begin
        @execute_as_it_stands(CHECK_MAY_DELETE_AUDIT, AUDIT_ID)
    end
end

-- A row with the engagement's key when the caller may delete it, as DELETE_AUDIT judges him now, and none when he may
-- not. The list of all engagements asks it for the selected engagement alone, as it offers Delete: the work signed off
-- in an engagement is not read for every row of the list.
@rights Audits
create procedure GET_MAY_DELETE_AUDIT (AUDIT_ID DOM_ID)
returns (MAY_DELETE_ID DOM_ID)
as
begin
    begin
        execute procedure CHECK_CAN_DELETE_AUDIT(AUDIT_ID);
        when exception ERRNOPERMISSIONS, exception ERRNOTATEAMMEMBER, exception ERRAUDITISCOMPLETED do
            exit;
    end
    MAY_DELETE_ID = AUDIT_ID;
    suspend;
end

@rights Audits
create procedure DELETE_AUDIT (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_DELETE_AUDIT(AUDIT_ID);
    @begin_whole_audit(:AUDIT_ID)
    delete from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID;
    @end_whole_audit(:AUDIT_ID)

    @end_whole_audit_on_failure(:AUDIT_ID)
end

-- The chart of accounts goes before the statement lines: were a line deleted first, the account's mapping that its
-- deletion clears would be derived from the line again, and the deletion refused.
create trigger AUDIT_AUDITS_TAKE_LISTS for AUDIT_AUDITS before delete position 19
as
begin
    execute procedure DELETE_AUDIT_LISTS(old.AUDIT_ID);
end

-- The papers' folders hold their files; the papers' rows go by their keys afterwards. Each folder is deleted by its
-- key: a condition "FOLDER_ID in (select ...)" would be tried on every folder of the firm.
create trigger AUDIT_AUDITS_TAKE_FOLDERS for AUDIT_AUDITS before delete position 20
as
declare FOLDER_ID DOM_ID;
begin
    for select D.FOLDER_ID from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = old.AUDIT_ID and D.FOLDER_ID is not null
        into :FOLDER_ID do
        delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :FOLDER_ID;
end

-- The folder, the discussion and the firm's snapshot belong to the engagement alone.
create trigger AUDIT_AUDITS_TAKE_ALONG for AUDIT_AUDITS after delete position 20
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
    delete from DISCUSSION_THREADS where THREAD_ID = old.THREAD_ID;
    delete from ORGANISATIONS O
    where O.ORGANISATION_ID = old.ORGANISATION_ID and coalesce(O.DEFAULT_RECORD, 0) = 0
        and not exists (select 1 from AUDIT_AUDITS A where A.ORGANISATION_ID = O.ORGANISATION_ID);
end
