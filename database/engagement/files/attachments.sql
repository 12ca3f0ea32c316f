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

-- The files of a working paper show only to its engagement's team.
@rights all write
create view VIEW_AD_ATTACHMENT_FILES as
select F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED, F.CREATEDBY, F.CREATEDON,
    F.MODIFIEDBY, F.MODIFIEDON, F.FILE_MIME_TYPE, F.FILE_SIZE, F.LAST_UPDATED_BY, F.IS_CLIENT_EMPLOYEE
from AD_ATTACHMENT_FILES F
where not exists (select 1 from AD_AUDIT_STEP_ITEMS D
    where D.FOLDER_ID = F.FOLDER_ID and not @is_team_member(D.AUDIT_ID));

-- A working paper's files change only while its engagement is open, and only for a member with full access to it.
-- A file stays in its folder.
create trigger VIEW_AD_ATTACHMENT_FILES_GUARD for VIEW_AD_ATTACHMENT_FILES before insert or update or delete
position 10
as
begin
    if (updating and new.FOLDER_ID is distinct from old.FOLDER_ID) then
        exception ERRINCORRECTOPERATION;
    for select D.AUDIT_ID, D.ITEM_ID from AD_AUDIT_STEP_ITEMS D
        where D.FOLDER_ID = iif(deleting, old.FOLDER_ID, new.FOLDER_ID) as cursor P do
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(P.AUDIT_ID);
        if (USER_ITEM_LEVEL(P.AUDIT_ID, P.ITEM_ID) < 3) then
            exception ERRNOPERMISSIONS;
    end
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
