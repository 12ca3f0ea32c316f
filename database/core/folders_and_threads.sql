-- A record's attached files and its discussion hang from these rows.

@rights none @key @drawn_key
create table AD_ATTACHMENT_FOLDERS (
    FOLDER_ID   DOM_ID,
    OBJECT_TYPE varchar(30)
);

@rights none @key
create table DISCUSSION_THREADS (
    THREAD_ID   DOM_ID,
    OBJECT_TYPE varchar(30)
);

@macro folder_and_thread()
    FOLDER_ID DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    THREAD_ID DOM_ID references DISCUSSION_THREADS on delete set null
@end

-- For the before-insert trigger of a table with these two columns.
@macro create_folder_and_thread(OBJECT_TYPE)
    if (new.FOLDER_ID is null) then
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values (${OBJECT_TYPE}) returning FOLDER_ID into new.FOLDER_ID;
    if (new.THREAD_ID is null) then
        insert into DISCUSSION_THREADS (OBJECT_TYPE) values (${OBJECT_TYPE}) returning THREAD_ID into new.THREAD_ID;
@end
