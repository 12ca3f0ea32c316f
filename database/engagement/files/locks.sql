-- Advisory locks on stored documents while one user edits them outside the program. The keys are built alike by
-- every client of the database; a lock not renewed for three hours counts as abandoned and may be taken over.
-- LOCK_UPDATED is always the server's time.

create domain DOM_OBJECT_ID as varchar(73);

@rights all read @stamps none @log none
create table CORE_LOCKED_OBJECTS (
    OBJECT_ID          DOM_OBJECT_ID primary key,
    LOCK_UPDATED       timestamp default current_timestamp not null,
    LOCKED_BY          DOM_ID,
    IS_CLIENT_EMPLOYEE DOM_BOOLEAN -- the holder is a client's employee, whose IDs are not the firm's
);

@rights all read
create view VIEW_CORE_LOCKED_OBJECTS as
select OBJECT_ID, LOCK_UPDATED, LOCKED_BY, IS_CLIENT_EMPLOYEE from CORE_LOCKED_OBJECTS;

-- A lock is taken to change what it guards, so the key of a paper's document or of an attached file is locked only by
-- one who may change that paper or that file: otherwise anybody could keep everybody else from a document for hours.
-- Other keys are everybody's.
@rights none
create procedure CHECK_CAN_LOCK_OBJECT (OBJECT_ID DOM_OBJECT_ID)
as
declare PAPER varchar(73);
declare ITEM_ID DOM_ID;
declare AUDIT_ID DOM_ID;
declare FILE_ID DOM_ID;
declare FOLDER_ID DOM_ID;
begin
    -- A key that no client builds guards nothing.
    begin
        if (OBJECT_ID starting with 'AD_FILE-%d' or OBJECT_ID starting with 'AD_LEADSCHEDULE-%d') then
        begin
            PAPER = substring(OBJECT_ID from position('%d' in OBJECT_ID) + 2);
            ITEM_ID = cast(substring(PAPER from 1 for position('-' in PAPER) - 1) as bigint);
            AUDIT_ID = cast(substring(PAPER from position('-' in PAPER) + 1) as bigint);
        end
        else if (OBJECT_ID starting with 'AD_ATTACHMENT_FILES-') then
            FILE_ID = cast(substring(OBJECT_ID from 21) as bigint);
        when any do
            exit;
    end
    -- A paper that is not there has no document to guard; one that this transaction deleted is passed by the content
    -- check only so that its own rows can follow it, and its key could come back with the paper. One that it misses but
    -- that stands, the member may change, and so edit its document, is a change at the same moment, as the content
    -- check answers it (@refuse_missed_paper). One off the engagement's team is refused as such first, so that he
    -- learns nothing of which papers or engagements there are, and a completed engagement as such, as the content check
    -- answers.
    if (AUDIT_ID is not null and not exists (select 1 from AS_AUDIT_STEP_ITEMS S
        where S.ITEM_ID = :ITEM_ID and S.AUDIT_ID = :AUDIT_ID)) then
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
        if (exists (select 1 from GTT_DELETED_PAPERS D where D.AUDIT_ID = :AUDIT_ID and D.ITEM_ID = :ITEM_ID)) then
            exception ERRNOPERMISSIONS;
        @refuse_missed_paper(:AUDIT_ID, :ITEM_ID)
    end
    if (AUDIT_ID is not null) then
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    -- An attached file that is not there, deleted meanwhile, or whose folder is not the caller's to see, is refused
    -- alike as gone, so that the answer tells nobody which files there are; a lock on the key of a file not made yet
    -- would stand in the way of the colleague whose new file takes it. One missed as a colleague's save of it is
    -- taken back is a change at the same moment.
    if (FILE_ID is not null) then
    begin
        select F.FOLDER_ID from AD_ATTACHMENT_FILES F where F.FILE_ID = :FILE_ID and @folder_is_visible(F.FOLDER_ID)
        into :FOLDER_ID;
        if (FOLDER_ID is null) then
            @row_gone_unless_there(AD_ATTACHMENT_FILES F, F.FILE_ID = :FILE_ID and @folder_is_visible(F.FOLDER_ID))
        execute procedure CHECK_CAN_CHANGE_FOLDER(FOLDER_ID);
    end
end

-- A second taker of a free object fails on the key. The holder is the login's employee as its account names him, read
-- without his employee's record: a colleague's save of that record, taken back as the lock is taken, would otherwise
-- hide him, and the lock would stand for nobody, and not be renewed or released by him.
@rights all
create procedure CORE_LOCK_OBJECT (OBJECT_ID DOM_OBJECT_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    execute procedure CHECK_CAN_LOCK_OBJECT(OBJECT_ID);
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    insert into CORE_LOCKED_OBJECTS (OBJECT_ID, LOCK_UPDATED, LOCKED_BY, IS_CLIENT_EMPLOYEE)
    values (:OBJECT_ID, current_timestamp, :EMPLOYEE_ID, 0);
end

-- Renews one's own lock, or takes over one that is 180 minutes old or older; leaves any other as it is.
@rights all
create procedure CORE_UPDATE_LOCK_OBJECT (OBJECT_ID DOM_OBJECT_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    execute procedure CHECK_CAN_LOCK_OBJECT(OBJECT_ID);
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    update CORE_LOCKED_OBJECTS set LOCK_UPDATED = current_timestamp, LOCKED_BY = :EMPLOYEE_ID, IS_CLIENT_EMPLOYEE = 0
    where OBJECT_ID = :OBJECT_ID
        and (LOCKED_BY = :EMPLOYEE_ID and IS_CLIENT_EMPLOYEE = 0
            or datediff(minute from LOCK_UPDATED to current_timestamp) >= 180);
end

@rights all
create procedure CORE_UNLOCK_OBJECT (OBJECT_ID DOM_OBJECT_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    delete from CORE_LOCKED_OBJECTS
    where OBJECT_ID = :OBJECT_ID and LOCKED_BY = :EMPLOYEE_ID and IS_CLIENT_EMPLOYEE = 0;
end
