-- The files of an attachment folder as the program reads and writes them. A change of a file's content keeps the
-- content before it as a version, with who had stored it; every row tells who stored its current content.

alter table AD_ATTACHMENT_FILES
    add FILE_MIME_TYPE     varchar(100),
    add FILE_SIZE          bigint,
    add LAST_UPDATED_BY    DOM_ID,
    add IS_CLIENT_EMPLOYEE DOM_BOOLEAN,
    add IS_SYSTEM          DOM_BOOLEAN;

@rights none @key @index (FILE_ID, VERSION_DATE)
create table AD_ATTACHMENT_FILES_VER (
    VERSION_ID         DOM_ID,
    FILE_ID            DOM_ID not null,
    FILE_DATA          DOM_DATA,
    VERSION_DATE       timestamp,
    UPDATED_BY         DOM_ID,
    IS_CLIENT_EMPLOYEE DOM_BOOLEAN
);

-- A file goes with its versions; the reference is by trigger so that the versions stay out of the copy's way.
create trigger AD_ATTACHMENT_FILES_VERSIONS for AD_ATTACHMENT_FILES after delete position 10
as
begin
    delete from AD_ATTACHMENT_FILES_VER where FILE_ID = old.FILE_ID;
end

-- -1 is an older client's "true".
create trigger AD_ATTACHMENT_FILES_PINNED for AD_ATTACHMENT_FILES before insert or update position 1
as
begin
    if (new.FILE_PINNED = -1) then
        new.FILE_PINNED = 1;
end

-- Every record that owns an attachment folder, with what rules its files. For a record of an engagement, AUDIT_ID and
-- the paper whose access rules its files: the engagement itself, a working paper, a checklist question and its
-- checklist, a program procedure and its program, a tickmark and the paper it was made on, a finding (live or
-- archived) and its paper.
-- ITEM_ID is null where the record has no paper; then membership of the team is enough. The engagement's own files
-- also go with the engagement's row, which whoever manages engagements edits (PERMISSION_CODE 'AuditEdit', at its write
-- level), whether he is on the team or not. For a record outside the
-- engagements, AUDIT_ID is null and PERMISSION_CODE is the permission that its own views ask: a client's files are read
-- at its read level and changed at its write level, and so are an employee's leave's, which that employee reads too
-- (EMPLOYEE_ID). A calendar event's files are its owner's and, unless the event is private, those of whoever sees
-- all events. A folder that no row names has no owner yet: its owner's first save fills it.
@rights none
create view VIEW_AD_FOLDER_OWNERS (FOLDER_ID, AUDIT_ID, ITEM_ID, PERMISSION_CODE, EMPLOYEE_ID) as
select A.FOLDER_ID, A.AUDIT_ID, cast(null as bigint), cast('AuditEdit' as varchar(30)), cast(null as bigint)
from AUDIT_AUDITS A
where A.FOLDER_ID is not null
union all
select D.FOLDER_ID, D.AUDIT_ID, D.ITEM_ID, null, null from AD_AUDIT_STEP_ITEMS D
where D.FOLDER_ID is not null
union all
select A.FOLDER_ID, A.AUDIT_ID, Q.STEPITEM_ID, null, null from AD_IT_CHECKLIST_ITEMS A
left join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = A.ITEM_ID and Q.AUDIT_ID = A.AUDIT_ID
where A.FOLDER_ID is not null
union all
select A.FOLDER_ID, A.AUDIT_ID, Q.STEPITEM_ID, null, null from AD_IT_PROGRAM_ITEMS A
left join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = A.ITEM_ID and Q.AUDIT_ID = A.AUDIT_ID
where A.FOLDER_ID is not null
union all
select T.FOLDER_ID, T.AUDIT_ID, S.ITEM_ID, null, null from AD_TICKMARKS T
left join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = T.TICKMARK_ID and S.AUDIT_ID = T.AUDIT_ID
where T.FOLDER_ID is not null
union all
select A.FOLDER_ID, A.AUDIT_ID, A.ITEM_ID, null, null from AD_DOCUMENT_ASCERTAINMENTS A
where A.FOLDER_ID is not null
union all
select A.FOLDER_ID, A.AUDIT_ID, A.ITEM_ID, null, null from AD_DOCUMENT_ASCERTAINMENTS_OLD A
where A.FOLDER_ID is not null
union all
select C.FOLDER_ID, null, null, 'Contractors', null from CRM_CONTRACTORS C
where C.FOLDER_ID is not null
union all
select Q.FOLDER_ID, null, null, 'Contractors', null from FDOCS_QUOTES Q
where Q.FOLDER_ID is not null
union all
select O.FOLDER_ID, null, null, 'Contractors', null from FDOCS_ORDERS O
where O.FOLDER_ID is not null
union all
select L.FOLDER_ID, null, null, 'HR', L.EMPLOYEE_ID from EMPLOYEE_LEAVE L
where L.FOLDER_ID is not null
union all
select E.FOLDER_ID, null, null, iif(E.EVENT_IS_PRIVATE = 1, 'Administration', 'PMEventsAll'), E.EMPLOYEE_ID
from PM_EVENTS E
where E.FOLDER_ID is not null
union all
-- A task's files are its own: they show to whoever sees the task, who is then named as its employee, and change as
-- "PMTasks" at write level allows; a private task keeps them from everybody else, whatever his permission.
select T.FOLDER_ID, null, null, 'PMTasks', iif(@task_visible(T.TASK_ID), CURRENT_EMPLOYEE_ID(), null)
from PM_TASKS T
where T.FOLDER_ID is not null;

-- A client's or a leave's folder is the one made for it, which no other record owns: a row that named another record's
-- folder would put that record's files under its own rules as well, and keep them from those who may read them. A
-- folder once given stays. The database's administrator passes.
@macro own_folder_guard(TRIGGER, TABLE)
create trigger ${TRIGGER} for ${TABLE} before insert or update position 7
as
begin
    if (new.FOLDER_ID is not null and (inserting or new.FOLDER_ID is distinct from old.FOLDER_ID)
        and USER_IS_DATABASE_ADMIN() = 0
        and (updating and old.FOLDER_ID is not null
            or exists (select 1 from VIEW_AD_FOLDER_OWNERS O where O.FOLDER_ID = new.FOLDER_ID))) then
        exception ERRINCORRECTOPERATION;
end
@end

@own_folder_guard(CRM_CONTRACTORS_OWN_FOLDER, CRM_CONTRACTORS)
@own_folder_guard(EMPLOYEE_LEAVE_OWN_FOLDER, EMPLOYEE_LEAVE)

-- Raises unless the current employee may change what the folder holds: for each owner, the files of a paper change as
-- what is written in it does (CHECK_CAN_CHANGE_ITEM_CONTENT: full access, and of a completed or checked paper only as
-- its sign-off allows), those of its questions and procedures also as their own sign-off allows their notes to change
-- (CHECK_CAN_CHANGE_LINE_CONTENT), those of an engagement's record without a paper by the members with full access at
-- its root while the engagement is open (the engagement's own also by whoever manages engagements), those of a
-- tickmark also as every paper it is linked to allows, and those of a record outside the engagements at the write level
-- of its permission (ERRNOPERMISSIONS).
@rights none
create procedure CHECK_CAN_CHANGE_FOLDER (FOLDER_ID DOM_ID)
as
declare AUDIT_ID DOM_ID;
declare LINE_ID DOM_ID;
begin
    for select O.AUDIT_ID, O.ITEM_ID, O.PERMISSION_CODE, O.EMPLOYEE_ID from VIEW_AD_FOLDER_OWNERS O
    where O.FOLDER_ID = :FOLDER_ID
    as cursor P do
    begin
        if (P.AUDIT_ID is null) then
        begin
            if (USER_IS_DATABASE_ADMIN() = 0 and (USER_PERMISSION(P.PERMISSION_CODE) <> 'W'
                or P.PERMISSION_CODE = 'PMTasks' and P.EMPLOYEE_ID is distinct from CURRENT_EMPLOYEE_ID())) then
                exception ERRNOPERMISSIONS;
        end
        else if (P.ITEM_ID is null and P.PERMISSION_CODE is not null
            and (USER_IS_DATABASE_ADMIN() = 1 or USER_PERMISSION(P.PERMISSION_CODE) = 'W')) then
            execute procedure CHECK_IS_AUDIT_COMPLETED(P.AUDIT_ID);
        else if (P.ITEM_ID is null) then
        begin
            execute procedure CHECK_IS_AUDIT_EDITABLE(P.AUDIT_ID);
            if (USER_AUDIT_LEVEL(P.AUDIT_ID) < 3) then
                exception ERRNOPERMISSIONS;
        end
        else
        begin
            execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(P.AUDIT_ID, P.ITEM_ID);
            -- A question's or a procedure's files are a part of it, and keep to its own sign-off as its note does.
            AUDIT_ID = P.AUDIT_ID;
            if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 0) then
            begin
                LINE_ID = (select first 1 ITEM_ID from AD_IT_CHECKLIST_ITEMS
                    where FOLDER_ID = :FOLDER_ID and AUDIT_ID = :AUDIT_ID);
                if (LINE_ID is not null) then
                    execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(AUDIT_ID, 3, LINE_ID, 0);
                LINE_ID = (select first 1 ITEM_ID from AD_IT_PROGRAM_ITEMS
                    where FOLDER_ID = :FOLDER_ID and AUDIT_ID = :AUDIT_ID);
                if (LINE_ID is not null) then
                    execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(AUDIT_ID, 4, LINE_ID, 0);
            end
        end
    end
    -- A tickmark's files are a part of it, and so of the evidence of every paper it is linked to: they change only as
    -- the tickmark's symbols and text do (CHECK_CAN_CHANGE_TICKMARK_LINKS), not while a linked paper is checked.
    for select T.TICKMARK_ID, T.AUDIT_ID from AD_TICKMARKS T where T.FOLDER_ID = :FOLDER_ID as cursor M do
        if (AUDIT_IS_COPIED_OR_DELETED(M.AUDIT_ID) = 0) then
            execute procedure CHECK_CAN_CHANGE_TICKMARK_LINKS(M.TICKMARK_ID, M.AUDIT_ID);
end

-- The folders, and the files in them, of an engagement's records show only to the members of its team who may read its
-- root, and those of a paper only to the members who may at least read it; the engagement's own also to whoever may
-- edit the engagement. Those of a record outside the engagements show to whoever its permission lets read it, and to
-- the employee whose record it is.
-- USER_PERMISSION(CODE) for the permission code that a folder's owner gives: each of those codes read once for the
-- statement, as a list of folders would otherwise ask for each of its rows.
@macro owner_permission(CODE)
case ${CODE}
    when 'AuditEdit' then @permission_once('AuditEdit')
    when 'Contractors' then @permission_once('Contractors')
    when 'HR' then @permission_once('HR')
    when 'PMTasks' then @permission_once('PMTasks')
    when 'Administration' then @permission_once('Administration')
    when 'PMEventsAll' then @permission_once('PMEventsAll')
    else USER_PERMISSION(${CODE})
end
@end

@macro folder_is_visible(FOLDER_ID)
not exists (select 1 from VIEW_AD_FOLDER_OWNERS O where O.FOLDER_ID = ${FOLDER_ID}
    and (O.AUDIT_ID is not null
            and ((not @is_team_member(O.AUDIT_ID) or O.ITEM_ID is null and USER_AUDIT_LEVEL(O.AUDIT_ID) < 2)
                    and (O.PERMISSION_CODE is null
                        or USER_IS_DATABASE_ADMIN() = 0 and @owner_permission(O.PERMISSION_CODE) <> 'W')
                or O.ITEM_ID is not null and USER_ITEM_LEVEL(O.AUDIT_ID, O.ITEM_ID) < 2)
        or O.AUDIT_ID is null and USER_IS_DATABASE_ADMIN() = 0
            and (@owner_permission(O.PERMISSION_CODE) = 'N' or O.PERMISSION_CODE = 'PMTasks')
            and O.EMPLOYEE_ID is distinct from CURRENT_EMPLOYEE_ID()))
@end

@rights all write @writes AD_ATTACHMENT_FOLDERS
create view VIEW_AD_ATTACHMENT_FOLDERS as
select D.FOLDER_ID, D.OBJECT_TYPE, D.CREATEDBY, D.CREATEDON, D.MODIFIEDBY, D.MODIFIEDON
from AD_ATTACHMENT_FOLDERS D
where @folder_is_visible(D.FOLDER_ID);

-- A new folder has no owner yet; an owned one changes or goes only as its files may, and goes only once it is empty:
-- its files go one by one, or with the record that owns the folder.
create trigger VIEW_AD_ATT_FOLDERS_GUARD for VIEW_AD_ATTACHMENT_FOLDERS before insert or update or delete
position 10
as
begin
    if (updating and new.FOLDER_ID is distinct from old.FOLDER_ID) then
        exception ERRINCORRECTOPERATION;
    if (not inserting) then
        execute procedure CHECK_CAN_CHANGE_FOLDER(old.FOLDER_ID);
    if (deleting and exists (select 1 from AD_ATTACHMENT_FILES where FOLDER_ID = old.FOLDER_ID)) then
        exception ERRTHEREAREFILESATTACHED;
end

@rights all write
create view VIEW_AD_ATTACHMENT_FILES as
select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, F.CREATEDBY, F.CREATEDON,
    F.MODIFIEDBY, F.MODIFIEDON, F.FILE_MIME_TYPE, F.FILE_SIZE, F.LAST_UPDATED_BY, F.IS_CLIENT_EMPLOYEE
from AD_ATTACHMENT_FILES F
where @folder_is_visible(F.FOLDER_ID);

-- The files of an owned folder change only as CHECK_CAN_CHANGE_FOLDER allows (an engagement's only while it is open).
-- A file stays in its folder.
create trigger VIEW_AD_ATTACHMENT_FILES_GUARD for VIEW_AD_ATTACHMENT_FILES before insert or update or delete
position 10
as
begin
    if (updating and new.FOLDER_ID is distinct from old.FOLDER_ID) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_CAN_CHANGE_FOLDER(iif(deleting, old.FOLDER_ID, new.FOLDER_ID));
end

create trigger VIEW_AD_ATTACHMENT_FILES_WRITE for VIEW_AD_ATTACHMENT_FILES before insert or update or delete
position 100
as
declare EMPLOYEE_ID DOM_ID;
begin
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (inserting) then
        insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED,
            FILE_MIME_TYPE, FILE_SIZE, LAST_UPDATED_BY, IS_CLIENT_EMPLOYEE)
        values (new.FILE_ID, new.FOLDER_ID, new.FILE_NAME, new.FILE_DESCRIPTION, new.FILE_DATA, new.FILE_PINNED,
            new.FILE_MIME_TYPE, new.FILE_SIZE, :EMPLOYEE_ID, 0)
        returning FILE_ID into new.FILE_ID;
    else if (deleting) then
        delete from AD_ATTACHMENT_FILES where FILE_ID = old.FILE_ID;
    else if (new.FILE_DATA is distinct from old.FILE_DATA) then
    begin
        if (old.FILE_DATA is not null) then
            insert into AD_ATTACHMENT_FILES_VER (FILE_ID, FILE_DATA, VERSION_DATE, UPDATED_BY, IS_CLIENT_EMPLOYEE)
            values (old.FILE_ID, old.FILE_DATA, current_timestamp, old.LAST_UPDATED_BY, old.IS_CLIENT_EMPLOYEE);
        update AD_ATTACHMENT_FILES set FILE_NAME = new.FILE_NAME, FILE_DESCRIPTION = new.FILE_DESCRIPTION,
            FILE_DATA = new.FILE_DATA, FILE_PINNED = new.FILE_PINNED, FILE_MIME_TYPE = new.FILE_MIME_TYPE,
            FILE_SIZE = new.FILE_SIZE, LAST_UPDATED_BY = :EMPLOYEE_ID, IS_CLIENT_EMPLOYEE = 0
        where FILE_ID = old.FILE_ID;
    end
    else
        update AD_ATTACHMENT_FILES set FILE_NAME = new.FILE_NAME, FILE_DESCRIPTION = new.FILE_DESCRIPTION,
            FILE_PINNED = new.FILE_PINNED, FILE_MIME_TYPE = new.FILE_MIME_TYPE, FILE_SIZE = new.FILE_SIZE
        where FILE_ID = old.FILE_ID;
end
