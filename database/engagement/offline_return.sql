-- What an offline copy hands to the return of its engagements: its change log, copied into tables of the connection
-- that keep their rows across commits, so that every part of the return reads the same log on the same connection.
-- Only the copy's owner prepares a return.

@rights none @stamps none @log none @index (TABLE_NAME, OPERATION)
create global temporary table GTT_OFFLINE_CHANGE_TBL (
    ID         DOM_ID not null primary key,
    DATE_TIME  timestamp,
    TABLE_NAME DOM_OBJECT_NAME,
    OPERATION  char(1) -- I, U, D
) on commit preserve rows;

@rights none @stamps none @log none @index (ID, FIELD_NAME)
create global temporary table GTT_OFFLINE_CHANGE_KEY (
    ID          DOM_ID not null,
    FIELD_NAME  DOM_OBJECT_NAME,
    FIELD_VALUE varchar(255)
) on commit preserve rows;

@rights none @stamps none @log none @index (ID, FIELD_NAME)
create global temporary table GTT_OFFLINE_CHANGE_FLD (
    ID         DOM_ID not null,
    FIELD_NAME DOM_OBJECT_NAME,
    OLD_VALUE  varchar(255),
    NEW_VALUE  varchar(255)
) on commit preserve rows;

@rights none @stamps none @log none @index (ID, FIELD_NAME)
create global temporary table GTT_OFFLINE_CHANGE_BLB (
    ID             DOM_ID not null,
    FIELD_NAME     DOM_OBJECT_NAME,
    OLD_BLOB_VALUE DOM_DATA,
    NEW_BLOB_VALUE DOM_DATA
) on commit preserve rows;

@rights none
create procedure CORE_OFFLINE_CLEAR_PREPARED
as
begin
    delete from GTT_OFFLINE_CHANGE_BLB;
    delete from GTT_OFFLINE_CHANGE_FLD;
    delete from GTT_OFFLINE_CHANGE_KEY;
    delete from GTT_OFFLINE_CHANGE_TBL;
end

-- The log as it stands; the old values and the blobs are not carried.
@rights none
create procedure CORE_OFFLINE_PREPARE_DEL_DATA
as
begin
    execute procedure CORE_OFFLINE_CLEAR_PREPARED;
    insert into GTT_OFFLINE_CHANGE_TBL (ID, DATE_TIME, TABLE_NAME, OPERATION)
    select ID, DATE_TIME, TABLE_NAME, OPERATION from IBE$LOG_TABLES;
    insert into GTT_OFFLINE_CHANGE_KEY (ID, FIELD_NAME, FIELD_VALUE)
    select LOG_TABLES_ID, KEY_FIELD, KEY_VALUE from IBE$LOG_KEYS;
    insert into GTT_OFFLINE_CHANGE_FLD (ID, FIELD_NAME, NEW_VALUE)
    select LOG_TABLES_ID, FIELD_NAME, NEW_VALUE from IBE$LOG_FIELDS;
end

-- The logged value of a mark or its date (FIELD, also the output's name, of TYPE) in the change being read (cursor F),
-- unless a newer change gave one already (FOUND).
@macro newest_logged_mark(FIELD, FOUND, TYPE)
    if (F.FIELD_NAME = '${FIELD}' and ${FOUND} = 0) then
    begin
        ${FIELD} = cast(F.NEW_VALUE as ${TYPE});
        ${FOUND} = 1;
    end
@end

-- The paper's row of OFFLINE_CHANGED_MARKS, when a mark or a date of it was logged at all; a date found counts as its
-- mark found.
@macro suspend_logged_marks()
    if (ITEM_ID is not null and (COMPLETED_FOUND + COMPLETED_ON_FOUND + CHECKED_FOUND + CHECKED_ON_FOUND
        + CHECKED_BY_MANAGER_FOUND + MANAGER_ON_FOUND + CHECKED_BY_PARTNER_FOUND + PARTNER_ON_FOUND > 0)) then
    begin
        COMPLETED_FOUND = maxvalue(COMPLETED_FOUND, COMPLETED_ON_FOUND);
        CHECKED_FOUND = maxvalue(CHECKED_FOUND, CHECKED_ON_FOUND);
        CHECKED_BY_MANAGER_FOUND = maxvalue(CHECKED_BY_MANAGER_FOUND, MANAGER_ON_FOUND);
        CHECKED_BY_PARTNER_FOUND = maxvalue(CHECKED_BY_PARTNER_FOUND, PARTNER_ON_FOUND);
        suspend;
    end
@end

-- The completion and review marks that the copy set or cleared on the engagement's papers, or on its questions or
-- procedures (TABLE_NAME, the working table keyed by ITEM_ID and AUDIT_ID whose log is read), from its prepared log:
-- for each mark and its date, the newest logged value, where one was logged at all (the *_FOUND flags). A mark set and
-- cleared again offline so comes back as cleared, and the server's mark stays as it is.
@rights none
create procedure OFFLINE_CHANGED_MARKS (AUDIT_ID DOM_ID, TABLE_NAME DOM_OBJECT_NAME)
returns (ITEM_ID DOM_ID, COMPLETED smallint, COMPLETED_ON timestamp, COMPLETED_FOUND smallint,
    CHECKED smallint, CHECKED_ON timestamp, CHECKED_FOUND smallint,
    CHECKED_BY_MANAGER smallint, CHECKED_BY_MANAGER_ON timestamp, CHECKED_BY_MANAGER_FOUND smallint,
    CHECKED_BY_PARTNER smallint, CHECKED_BY_PARTNER_ON timestamp, CHECKED_BY_PARTNER_FOUND smallint)
as
declare AUDIT_TEXT varchar(30);
declare COMPLETED_ON_FOUND smallint;
declare CHECKED_ON_FOUND smallint;
declare MANAGER_ON_FOUND smallint;
declare PARTNER_ON_FOUND smallint;
begin
    AUDIT_TEXT = cast(AUDIT_ID as varchar(30));
    ITEM_ID = null;
    for select cast(KI.FIELD_VALUE as bigint) as ITEM_ID, T.ID
        from GTT_OFFLINE_CHANGE_TBL T
        join GTT_OFFLINE_CHANGE_KEY KA on KA.ID = T.ID and KA.FIELD_NAME = 'AUDIT_ID'
        join GTT_OFFLINE_CHANGE_KEY KI on KI.ID = T.ID and KI.FIELD_NAME = 'ITEM_ID'
        where T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'U') and KA.FIELD_VALUE = :AUDIT_TEXT
        order by 1, T.ID desc
        as cursor C
    do
    begin
        if (C.ITEM_ID is distinct from ITEM_ID) then
        begin
            @suspend_logged_marks()
            ITEM_ID = C.ITEM_ID;
            COMPLETED = null; COMPLETED_ON = null; COMPLETED_FOUND = 0; COMPLETED_ON_FOUND = 0;
            CHECKED = null; CHECKED_ON = null; CHECKED_FOUND = 0; CHECKED_ON_FOUND = 0;
            CHECKED_BY_MANAGER = null; CHECKED_BY_MANAGER_ON = null; CHECKED_BY_MANAGER_FOUND = 0; MANAGER_ON_FOUND = 0;
            CHECKED_BY_PARTNER = null; CHECKED_BY_PARTNER_ON = null; CHECKED_BY_PARTNER_FOUND = 0; PARTNER_ON_FOUND = 0;
        end
        for select F.FIELD_NAME, F.NEW_VALUE from GTT_OFFLINE_CHANGE_FLD F where F.ID = C.ID as cursor F do
        begin
            @newest_logged_mark(COMPLETED, COMPLETED_FOUND, smallint)
            @newest_logged_mark(COMPLETED_ON, COMPLETED_ON_FOUND, timestamp)
            @newest_logged_mark(CHECKED, CHECKED_FOUND, smallint)
            @newest_logged_mark(CHECKED_ON, CHECKED_ON_FOUND, timestamp)
            @newest_logged_mark(CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_FOUND, smallint)
            @newest_logged_mark(CHECKED_BY_MANAGER_ON, MANAGER_ON_FOUND, timestamp)
            @newest_logged_mark(CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_FOUND, smallint)
            @newest_logged_mark(CHECKED_BY_PARTNER_ON, PARTNER_ON_FOUND, timestamp)
        end
    end
    @suspend_logged_marks()
end

-- The columns that the copy changed on each row of TABLE_NAME (a working table keyed by ITEM_ID and AUDIT_ID) that it
-- changed, from its prepared log, as ",NAME,NAME,". Null where a change logged no column: one made before the log
-- named blobs, or one that wrote nothing new; such a row comes back whole.
@rights none
create procedure OFFLINE_CHANGED_COLUMNS (AUDIT_ID DOM_ID, TABLE_NAME DOM_OBJECT_NAME)
returns (ITEM_ID DOM_ID, CHANGED_COLUMNS varchar(4000))
as
declare AUDIT_TEXT varchar(30);
declare ITEM_TEXT varchar(255);
begin
    AUDIT_TEXT = cast(AUDIT_ID as varchar(30));
    for select distinct KI.FIELD_VALUE
        from GTT_OFFLINE_CHANGE_TBL T
        join GTT_OFFLINE_CHANGE_KEY KA on KA.ID = T.ID and KA.FIELD_NAME = 'AUDIT_ID'
        join GTT_OFFLINE_CHANGE_KEY KI on KI.ID = T.ID and KI.FIELD_NAME = 'ITEM_ID'
        where T.TABLE_NAME = :TABLE_NAME and T.OPERATION = 'U' and KA.FIELD_VALUE = :AUDIT_TEXT
        into :ITEM_TEXT
    do
    begin
        ITEM_ID = cast(ITEM_TEXT as bigint);
        CHANGED_COLUMNS = null;
        if (not exists (select 1 from GTT_OFFLINE_CHANGE_TBL T
                        join GTT_OFFLINE_CHANGE_KEY KA on KA.ID = T.ID and KA.FIELD_NAME = 'AUDIT_ID'
                        join GTT_OFFLINE_CHANGE_KEY KI on KI.ID = T.ID and KI.FIELD_NAME = 'ITEM_ID'
                        where T.TABLE_NAME = :TABLE_NAME and T.OPERATION = 'U' and KA.FIELD_VALUE = :AUDIT_TEXT
                            and KI.FIELD_VALUE = :ITEM_TEXT
                            and not exists (select 1 from GTT_OFFLINE_CHANGE_FLD F where F.ID = T.ID))) then
            select ',' || list(distinct F.FIELD_NAME, ',') || ',' from GTT_OFFLINE_CHANGE_TBL T
            join GTT_OFFLINE_CHANGE_KEY KA on KA.ID = T.ID and KA.FIELD_NAME = 'AUDIT_ID'
            join GTT_OFFLINE_CHANGE_KEY KI on KI.ID = T.ID and KI.FIELD_NAME = 'ITEM_ID'
            join GTT_OFFLINE_CHANGE_FLD F on F.ID = T.ID
            where T.TABLE_NAME = :TABLE_NAME and T.OPERATION = 'U' and KA.FIELD_VALUE = :AUDIT_TEXT
                and KI.FIELD_VALUE = :ITEM_TEXT
            into :CHANGED_COLUMNS;
        suspend;
    end
end
