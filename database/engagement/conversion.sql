-- The database owner's maintenance of the documents that file items store: their conversion to the older Office
-- formats and the blanking of the merge data in them. It works on the methodologies' documents and on every
-- engagement's copies alike, whatever the engagement's state and team, and so only the database's administrator may
-- run it; no login is granted it.

-- Stores a file item's document: the methodology's when AUDIT_ID is null, else that engagement's copy. A null name or
-- type keeps the stored one.
@rights none
create procedure SERVICE_STORE_FILE_DOCUMENT (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, FILE_NAME DOM_FILENAME,
    FILE_TYPE varchar(15), FILE_DATA DOM_DATA)
as
declare variable STORED integer;
begin
    if (USER_OWNS_DATABASE() = 0) then
        exception ERRNOPERMISSIONS;
    if (FILE_DATA is null or FILE_NAME = '') then
        exception ERRINCORRECTOPERATION;
    if (AUDIT_ID is null) then
    begin
        update IT_FILE_DETAILS set FILE_DATA = :FILE_DATA, FILE_NAME = coalesce(:FILE_NAME, FILE_NAME),
            FILE_TYPE = coalesce(:FILE_TYPE, FILE_TYPE)
        where ITEM_ID = :ITEM_ID;
        STORED = row_count;
    end
    else
    begin
        -- The document is maintained as a whole engagement's copy is: no rule for a member's work on it applies.
        @begin_whole_audit(:AUDIT_ID)
        update AS_IT_FILE_DETAILS set FILE_DATA = :FILE_DATA, FILE_NAME = coalesce(:FILE_NAME, FILE_NAME),
            FILE_TYPE = coalesce(:FILE_TYPE, FILE_TYPE)
        where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID;
        STORED = row_count;
        @end_whole_audit(:AUDIT_ID)
    end
    if (STORED = 0) then
        exception ERRNODATA;
end
