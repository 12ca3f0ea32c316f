-- What an offline copy hands to the return of its engagements: its change log, copied into tables of the connection
-- that keep their rows across commits, so that every part of the return reads the same log on the same connection.
-- Only the copy's owner prepares a return.

-- RETURNED is 1 for a change that a return of the engagement being prepared carried already, one that the server took
-- (CORE_OFFLINE_PREPARE_AUDIT): the copy keeps its whole log, for it tells which rows it made, but a change is sent
-- once.
@rights none @stamps none @log none @index (TABLE_NAME, OPERATION)
create global temporary table GTT_OFFLINE_CHANGE_TBL (
    ID         DOM_ID not null primary key,
    DATE_TIME  timestamp,
    TABLE_NAME DOM_OBJECT_NAME,
    OPERATION  char(1), -- I, U, D
    RETURNED   smallint default 0 not null
) on commit preserve rows;

@rights none @stamps none @log none @index (ID, FIELD_NAME) @index (FIELD_NAME, FIELD_VALUE)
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
    NEW_VALUE  varchar(255),
    RETURNED   smallint default 0 not null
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

-- The copy's logged deletions, beside LOG_ID, of a row whose key, beside the engagement's, is FIELD_NAME alone with the
-- value OLD_VALUE: the row that the one logged as LOG_ID belonged to, as a finding's details belong to their finding.
@macro deleted_owner_of()
K.ID from GTT_OFFLINE_CHANGE_KEY K
    join GTT_OFFLINE_CHANGE_TBL T on T.ID = K.ID and T.OPERATION = 'D'
    where K.FIELD_NAME = :FIELD_NAME and K.FIELD_VALUE = :OLD_VALUE and K.ID <> :LOG_ID
        and not exists (select 1 from GTT_OFFLINE_CHANGE_KEY O where O.ID = K.ID
            and O.FIELD_NAME not in (:FIELD_NAME, 'AUDIT_ID'))
@end

-- 1 where the copy's logged deletion LOG_ID went with a paper or a section that the copy deleted (the old ITEM_ID or
-- STEP_ID of the deleted row names one, in the same engagement), or with a row that went so, which it named by that
-- row's own key, as a finding's details name their finding, up to DEPTH such steps. The engagement's copy of its
-- methodology does not come back, so neither does the deletion of a paper or a section: the server keeps the paper,
-- and with it what the copy deleted only because the paper went, its findings, misstatements, adjustments and links.
-- Read from the prepared log, as its owner.
@rights none
create function OFFLINE_WENT_WITH_PAPER (LOG_ID DOM_ID, DEPTH smallint = 3) returns smallint
as
declare AUDIT_ID varchar(255);
declare FIELD_NAME DOM_OBJECT_NAME;
declare OLD_VALUE varchar(255);
declare PARENT_ID DOM_ID;
begin
    select F.OLD_VALUE from IBE$LOG_FIELDS F where F.LOG_TABLES_ID = :LOG_ID and F.FIELD_NAME = 'AUDIT_ID'
    into :AUDIT_ID;
    if (AUDIT_ID is null) then
        select K.FIELD_VALUE from GTT_OFFLINE_CHANGE_KEY K where K.ID = :LOG_ID and K.FIELD_NAME = 'AUDIT_ID'
        into :AUDIT_ID;
    for select F.FIELD_NAME, F.OLD_VALUE from IBE$LOG_FIELDS F
        where F.LOG_TABLES_ID = :LOG_ID and F.OLD_VALUE is not null and F.FIELD_NAME <> 'AUDIT_ID'
        into :FIELD_NAME, :OLD_VALUE
    do
    begin
        if (FIELD_NAME in ('ITEM_ID', 'STEP_ID')) then
        begin
            if (exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                join GTT_OFFLINE_CHANGE_TBL T on T.ID = K.ID and T.OPERATION = 'D'
                    and T.TABLE_NAME = iif(:FIELD_NAME = 'ITEM_ID', 'AS_AUDIT_STEP_ITEMS', 'AS_AUDIT_STEPS')
                join GTT_OFFLINE_CHANGE_KEY A on A.ID = K.ID and A.FIELD_NAME = 'AUDIT_ID'
                    and A.FIELD_VALUE is not distinct from :AUDIT_ID
                where K.FIELD_NAME = :FIELD_NAME and K.FIELD_VALUE = :OLD_VALUE)) then
                return 1;
        end
        else if (DEPTH > 0
            and not exists (select 1 from GTT_OFFLINE_CHANGE_KEY O where O.ID = :LOG_ID and O.FIELD_NAME = :FIELD_NAME))
        then
        begin
            -- A deleted row whose key, beside the engagement's, is this column alone: the row that this one belonged to.
            for select @deleted_owner_of() into :PARENT_ID
            do
                if (OFFLINE_WENT_WITH_PAPER(PARENT_ID, DEPTH - 1) = 1) then
                    return 1;
        end
    end
    return 0;
end

-- The engagement of the copy's logged deletion LOG_ID, as the log holds it: the deleted row's AUDIT_ID, or else that of
-- a row deleted with it that it named by that row's own key, as a finding's details name their finding, up to DEPTH
-- such steps, or else that of the row it names so that the copy still has, as a detail deleted alone names a finding
-- that stays; null where neither tells one. A row whose key does not name its engagement comes back with its own.
-- Read from the prepared log and the copy's tables, as its owner.
@rights none
create function OFFLINE_DELETED_AUDIT (LOG_ID DOM_ID, DEPTH smallint = 3) returns varchar(255)
as
declare AUDIT_ID varchar(255);
declare FIELD_NAME DOM_OBJECT_NAME;
declare OLD_VALUE varchar(255);
declare PARENT_ID DOM_ID;
declare OWNER_TABLE DOM_OBJECT_NAME;
declare OWNER_KEY DOM_OBJECT_NAME;
begin
    select first 1 K.FIELD_VALUE from GTT_OFFLINE_CHANGE_KEY K where K.ID = :LOG_ID and K.FIELD_NAME = 'AUDIT_ID'
    into :AUDIT_ID;
    if (AUDIT_ID is null) then
        select first 1 F.OLD_VALUE from IBE$LOG_FIELDS F where F.LOG_TABLES_ID = :LOG_ID and F.FIELD_NAME = 'AUDIT_ID'
        into :AUDIT_ID;
    if (AUDIT_ID is not null or DEPTH < 1) then
        return AUDIT_ID;
    for select F.FIELD_NAME, F.OLD_VALUE from IBE$LOG_FIELDS F
        where F.LOG_TABLES_ID = :LOG_ID and F.OLD_VALUE is not null
            and not exists (select 1 from GTT_OFFLINE_CHANGE_KEY O where O.ID = :LOG_ID and O.FIELD_NAME = F.FIELD_NAME)
        into :FIELD_NAME, :OLD_VALUE
    do
        for select @deleted_owner_of() into :PARENT_ID
        do
        begin
            AUDIT_ID = OFFLINE_DELETED_AUDIT(PARENT_ID, DEPTH - 1);
            if (AUDIT_ID is not null) then
                return AUDIT_ID;
        end
    -- The rows that the deleted one referred to by a column of its own, which the copy still has and which name their
    -- engagement. The names come from the catalogue, the value is a parameter.
    for select trim(F.FIELD_NAME), F.OLD_VALUE, trim(P.RDB$RELATION_NAME), trim(PS.RDB$FIELD_NAME)
        from IBE$LOG_FIELDS F
        join GTT_OFFLINE_CHANGE_TBL T on T.ID = F.LOG_TABLES_ID
        join RDB$RELATION_CONSTRAINTS C on C.RDB$RELATION_NAME = T.TABLE_NAME and C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
        join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME and S.RDB$FIELD_NAME = F.FIELD_NAME
        join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME
        join RDB$RELATION_CONSTRAINTS P on P.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ
        join RDB$INDEX_SEGMENTS PS on PS.RDB$INDEX_NAME = P.RDB$INDEX_NAME
        where F.LOG_TABLES_ID = :LOG_ID and F.OLD_VALUE is not null
            and not exists (select 1 from RDB$INDEX_SEGMENTS S2 where S2.RDB$INDEX_NAME = C.RDB$INDEX_NAME
                and S2.RDB$FIELD_POSITION > 0)
            and exists (select 1 from RDB$RELATION_FIELDS A where A.RDB$RELATION_NAME = P.RDB$RELATION_NAME
                and A.RDB$FIELD_NAME = 'AUDIT_ID')
        into :FIELD_NAME, :OLD_VALUE, :OWNER_TABLE, :OWNER_KEY
    do
    begin
        execute statement ('select AUDIT_ID from "' || OWNER_TABLE || '" where "' || OWNER_KEY || '" = ?') (OLD_VALUE)
        into :AUDIT_ID;
        if (AUDIT_ID is not null) then
            return AUDIT_ID;
    end
    return null;
end

-- The returns that this offline copy prepared, each engagement of one with how far into the copy's change log it went
-- (LOG_ID, the newest change that the prepared log held), and whether the server took it (ACCEPTED, from the
-- receipt that the merge leaves in the package's folder once it has committed). An engagement's next return carries
-- only the changes after the newest return of it that the server took; one refused, cut off or never merged moves
-- nothing. The rows are the copy's own: a copy installed afresh has none, and takes no receipt of another's for its
-- own log.
@rights none @stamps none @log none
create table CORE_OFFLINE_PREPARED_RETURNS (
    RETURN_ID varchar(40) not null,
    AUDIT_ID  DOM_ID not null,
    LOG_ID    bigint not null,
    ACCEPTED  smallint default 0 not null,
    primary key (AUDIT_ID, RETURN_ID)
);

-- The changes of the copy's log that a return of the engagement carried and the server's merge left out, as its
-- receipt named their rows (the member could not make them then): each logged column of such a change (FIELD_NAME, ''
-- for a change that logs none, such as a deletion), kept by the return whose receipt left it (RETURN_ID). They go
-- again with the next return, and so on until a merge applies them; the change's other columns went.
@rights none @stamps none @log none @index (AUDIT_ID, LOG_ID)
create table CORE_OFFLINE_LEFT_CHANGES (
    AUDIT_ID   DOM_ID not null,
    RETURN_ID  varchar(40) not null,
    LOG_ID     bigint not null,
    FIELD_NAME DOM_OBJECT_NAME not null,
    primary key (AUDIT_ID, RETURN_ID, LOG_ID, FIELD_NAME)
);

-- Takes the server's receipt of the copy's return RETURN_ID of the engagement, in the transaction that prepared the
-- log: the return counts as taken (ACCEPTED), and of what it carried (the log after the newest return taken before
-- it, and what that one left) the changes of the rows that the merge left out, which GTT_OFFLINE_MERGE_LEFT holds from
-- the receipt, are kept in CORE_OFFLINE_LEFT_CHANGES for the next return, in place of those kept before. A receipt
-- taken already, or one of a return that this copy did not prepare, changes nothing; one of a return older than the
-- newest taken keeps what that one left.
@rights none
create procedure CORE_OFFLINE_TAKE_RECEIPT (AUDIT_ID DOM_ID, RETURN_ID varchar(40))
as
declare UNTIL bigint;
declare TAKEN_UNTIL bigint;
declare LOG_ID bigint;
declare FIELD DOM_OBJECT_NAME;
begin
    select R.LOG_ID from CORE_OFFLINE_PREPARED_RETURNS R
    where R.AUDIT_ID = :AUDIT_ID and R.RETURN_ID = :RETURN_ID and R.ACCEPTED = 0
    into :UNTIL;
    select coalesce(max(R.LOG_ID), 0) from CORE_OFFLINE_PREPARED_RETURNS R
    where R.AUDIT_ID = :AUDIT_ID and R.ACCEPTED = 1
    into :TAKEN_UNTIL;
    if (UNTIL is not null and UNTIL >= TAKEN_UNTIL) then
    begin
        for select @left_row(L)
            from GTT_OFFLINE_MERGE_LEFT L as cursor L
        do
            for select T.ID from GTT_OFFLINE_CHANGE_KEY K1
                join GTT_OFFLINE_CHANGE_TBL T on T.ID = K1.ID
                where K1.FIELD_NAME = L.KEY1 and K1.FIELD_VALUE = L.VALUE1 and T.TABLE_NAME = L.TABLE_NAME
                    and (L.KEY2 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                        where K.ID = T.ID and K.FIELD_NAME = L.KEY2 and K.FIELD_VALUE = L.VALUE2))
                    and (L.KEY3 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                        where K.ID = T.ID and K.FIELD_NAME = L.KEY3 and K.FIELD_VALUE = L.VALUE3))
                    and (T.ID > :TAKEN_UNTIL and T.ID <= :UNTIL
                        or exists (select 1 from CORE_OFFLINE_LEFT_CHANGES C
                                   where C.AUDIT_ID = :AUDIT_ID and C.LOG_ID = T.ID and C.RETURN_ID <> :RETURN_ID))
                into :LOG_ID
            do
            begin
                -- Of a change that a return before left only in part, only that part went.
                for select F.FIELD_NAME from GTT_OFFLINE_CHANGE_FLD F where F.ID = :LOG_ID
                    and (:LOG_ID > :TAKEN_UNTIL or exists (select 1 from CORE_OFFLINE_LEFT_CHANGES C
                        where C.AUDIT_ID = :AUDIT_ID and C.LOG_ID = :LOG_ID and C.FIELD_NAME = F.FIELD_NAME
                            and C.RETURN_ID <> :RETURN_ID))
                    and (L.COLUMNS is null or position(',' || trim(F.FIELD_NAME) || ',' in L.COLUMNS) > 0)
                    into :FIELD
                do
                    update or insert into CORE_OFFLINE_LEFT_CHANGES (AUDIT_ID, RETURN_ID, LOG_ID, FIELD_NAME)
                    values (:AUDIT_ID, :RETURN_ID, :LOG_ID, :FIELD)
                    matching (AUDIT_ID, RETURN_ID, LOG_ID, FIELD_NAME);
                if (not exists (select 1 from GTT_OFFLINE_CHANGE_FLD F where F.ID = :LOG_ID)) then
                    update or insert into CORE_OFFLINE_LEFT_CHANGES (AUDIT_ID, RETURN_ID, LOG_ID, FIELD_NAME)
                    values (:AUDIT_ID, :RETURN_ID, :LOG_ID, '')
                    matching (AUDIT_ID, RETURN_ID, LOG_ID, FIELD_NAME);
            end
        delete from CORE_OFFLINE_LEFT_CHANGES C where C.AUDIT_ID = :AUDIT_ID and C.RETURN_ID <> :RETURN_ID;
    end
    update CORE_OFFLINE_PREPARED_RETURNS R set R.ACCEPTED = 1
    where R.AUDIT_ID = :AUDIT_ID and R.RETURN_ID = :RETURN_ID;
    delete from GTT_OFFLINE_MERGE_LEFT;
end

-- Marks in the prepared log the changes that a return of the engagement that the server took carried already
-- (RETURNED), before the engagement's part of a return is written; the others are its return. A change that a merge
-- left out (CORE_OFFLINE_LEFT_CHANGES) is its return again, in the columns left out: its others are marked.
@rights none
create procedure CORE_OFFLINE_PREPARE_AUDIT (AUDIT_ID DOM_ID)
as
declare RETURNED_UNTIL bigint;
declare LOG_ID bigint;
begin
    select coalesce(max(R.LOG_ID), 0) from CORE_OFFLINE_PREPARED_RETURNS R
    where R.AUDIT_ID = :AUDIT_ID and R.ACCEPTED = 1
    into :RETURNED_UNTIL;
    update GTT_OFFLINE_CHANGE_TBL set RETURNED = iif(ID <= :RETURNED_UNTIL, 1, 0)
    where RETURNED is distinct from iif(ID <= :RETURNED_UNTIL, 1, 0);
    for select distinct C.LOG_ID from CORE_OFFLINE_LEFT_CHANGES C into :LOG_ID do
        update GTT_OFFLINE_CHANGE_FLD F set F.RETURNED = 0 where F.ID = :LOG_ID and F.RETURNED = 1;
    for select distinct C.LOG_ID from CORE_OFFLINE_LEFT_CHANGES C
        where C.AUDIT_ID = :AUDIT_ID and C.LOG_ID <= :RETURNED_UNTIL
        into :LOG_ID
    do
    begin
        update GTT_OFFLINE_CHANGE_TBL T set T.RETURNED = 0 where T.ID = :LOG_ID;
        update GTT_OFFLINE_CHANGE_FLD F set F.RETURNED = 1 where F.ID = :LOG_ID and F.FIELD_NAME <> 'IBE$BLOBS'
            and not exists (select 1 from CORE_OFFLINE_LEFT_CHANGES C where C.AUDIT_ID = :AUDIT_ID
                            and C.LOG_ID = :LOG_ID and C.FIELD_NAME = F.FIELD_NAME);
    end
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
-- for each mark and its date, the newest logged value, where one was logged at all (the *_FOUND flags), since the last
-- return that the server took (RETURNED). A mark set and cleared again offline so comes back as cleared, and the
-- server's mark stays as it is; one that an earlier return brought does not come again over a colleague's since.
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
        where T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'U') and T.RETURNED = 0
            and KA.FIELD_VALUE = :AUDIT_TEXT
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
        for select F.FIELD_NAME, F.NEW_VALUE from GTT_OFFLINE_CHANGE_FLD F where F.ID = C.ID and F.RETURNED = 0
            as cursor F
        do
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

-- The mark that an update of a table with blobs logs beside its columns: its log names each blob that it changed.
-- An update logged without it, by the triggers of a copy made before the log named blobs, may have changed any blob.
-- The columns that the copy changed on one row of TABLE_NAME, named by up to three of its key columns (KEY2 and KEY3
-- null where the key has fewer) and their values as the log holds them, from its prepared log, as ",NAME,NAME,".
-- Null where the log cannot tell: no update of the row was logged, or one logged no column (it wrote nothing new);
-- such a row comes back whole. A row that the copy made (its insertion is logged) and did not change since names
-- none, ",": every return brings it again, and a later one, which changes the row that an earlier one made, writes
-- only what the copy changed, and nothing of a row it left alone, over a colleague's work; the first makes it whole.
-- Only the changes that no return taken by the server carried count (RETURNED): a row whose every logged change went
-- back already names none either, so that a column changed before an earlier return does not come again over a
-- colleague's change of it since.
-- An update without the blobs' mark names every blob of the table besides its columns, so that a text that an older
-- copy changed beside a mark still comes back.
@rights none
create procedure OFFLINE_ROW_CHANGED_COLUMNS (TABLE_NAME DOM_OBJECT_NAME, KEY1 DOM_OBJECT_NAME, VALUE1 varchar(255),
    KEY2 DOM_OBJECT_NAME = null, VALUE2 varchar(255) = null, KEY3 DOM_OBJECT_NAME = null, VALUE3 varchar(255) = null)
returns (CHANGED_COLUMNS varchar(4000))
as
declare LOG_ID bigint;
declare OPERATION char(1);
declare MADE smallint;
declare RETURNED smallint;
declare RETURNED_BEFORE smallint;
declare FIELD DOM_OBJECT_NAME;
declare BLOBS_NAMED smallint;
begin
    CHANGED_COLUMNS = null;
    MADE = 0;
    RETURNED_BEFORE = 0;
    -- By the first key's value, so that a row costs its own changes only.
    for select T.ID, T.OPERATION, T.RETURNED from GTT_OFFLINE_CHANGE_KEY K1
        join GTT_OFFLINE_CHANGE_TBL T on T.ID = K1.ID
        where K1.FIELD_NAME = :KEY1 and K1.FIELD_VALUE = :VALUE1
            and T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'U')
            and (:KEY2 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                                          where K.ID = T.ID and K.FIELD_NAME = :KEY2 and K.FIELD_VALUE = :VALUE2))
            and (:KEY3 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                                          where K.ID = T.ID and K.FIELD_NAME = :KEY3 and K.FIELD_VALUE = :VALUE3))
        into :LOG_ID, :OPERATION, :RETURNED
    do
    if (OPERATION = 'I') then
        MADE = 1;
    else if (RETURNED = 1) then
        RETURNED_BEFORE = 1;
    else
    begin
        if (not exists (select 1 from GTT_OFFLINE_CHANGE_FLD F
                        where F.ID = :LOG_ID and F.FIELD_NAME <> 'IBE$BLOBS')) then
        begin
            CHANGED_COLUMNS = null;
            suspend;
            exit;
        end
        CHANGED_COLUMNS = coalesce(CHANGED_COLUMNS, ',');
        BLOBS_NAMED = 0;
        for select F.FIELD_NAME from GTT_OFFLINE_CHANGE_FLD F where F.ID = :LOG_ID and F.RETURNED = 0 into :FIELD do
        begin
            if (FIELD = 'IBE$BLOBS') then
                BLOBS_NAMED = 1;
            else if (position(',' || trim(FIELD) || ',' in CHANGED_COLUMNS) = 0) then
                CHANGED_COLUMNS = CHANGED_COLUMNS || trim(FIELD) || ',';
        end
        if (BLOBS_NAMED = 0) then
            for select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF
                join RDB$FIELDS B on B.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
                where RF.RDB$RELATION_NAME = :TABLE_NAME and B.RDB$FIELD_TYPE = 261
                into :FIELD
            do
                if (position(',' || FIELD || ',' in CHANGED_COLUMNS) = 0) then
                    CHANGED_COLUMNS = CHANGED_COLUMNS || FIELD || ',';
    end
    if (CHANGED_COLUMNS is null and (MADE = 1 or RETURNED_BEFORE = 1)) then
        CHANGED_COLUMNS = ',';
    suspend;
end

-- The columns that the copy changed on each row of TABLE_NAME (a working table keyed by ITEM_ID and AUDIT_ID) that it
-- changed, as OFFLINE_ROW_CHANGED_COLUMNS names them: "," for one whose every change went back already.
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
        select CHANGED_COLUMNS
        from OFFLINE_ROW_CHANGED_COLUMNS(:TABLE_NAME, 'ITEM_ID', :ITEM_TEXT, 'AUDIT_ID', :AUDIT_TEXT)
        into :CHANGED_COLUMNS;
        suspend;
    end
end

-- The revision of the way a copy's objects are brought up (TOfflineCopySchema::kRevision): a copy of an earlier one is
-- brought up to the build's own objects when it is opened, and one of a later revision is refused. Which build's
-- objects a copy holds is OFFLINE_SCHEMA_BUILD, which the schema tool adds.
insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)
values ('SYSTEM', 'OFFLINE_SCHEMA', 'Offline copy schema', '2');
