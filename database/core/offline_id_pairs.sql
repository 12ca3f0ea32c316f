-- The keys that the return of an offline copy gives on the server to rows the copy made: each pair maps the copy's key
-- of an object (named by its table) to the server's. The pairs live as long as the return's transaction, which is one
-- per engagement, so that every part applied later in it translates the keys that an earlier part drew.

@rights none @stamps none @log none @index (NEW_ID, OBJECT)
create global temporary table GTT_ID_PAIRS (
    OLD_ID DOM_ID not null,
    NEW_ID DOM_ID not null,
    OBJECT DOM_OBJECT_NAME not null,
    primary key (OLD_ID, OBJECT)
) on commit delete rows;

-- The server's keys that the return's own code drew or found in this transaction for the rows of a copy, and those
-- that the package's earlier returns gave: the only keys whose pairs the return keeps for the package's next return.
-- No login writes here, so a pair that points a copy's key at a row of someone's choosing is never kept.
@rights none @stamps none @log none
create global temporary table GTT_OFFLINE_MERGE_KEYS (
    OBJECT DOM_OBJECT_NAME not null,
    NEW_ID DOM_ID not null,
    primary key (OBJECT, NEW_ID)
) on commit delete rows;

-- The merges that this transaction opened with OFFLINE_MERGE_START, by engagement and return, with the package
-- whose return it is. The helpers that a merge calls, open to all, do their work only in such a transaction; since the
-- rows vanish with it, no other transaction, not even a later one that the server numbers the same after a restore,
-- passes for the merge. No login writes here.
@rights none @stamps none @log none
create global temporary table GTT_OFFLINE_MERGES (
    AUDIT_ID   DOM_ID not null,
    RETURN_ID  varchar(40) not null,
    PACKAGE_ID DOM_ID,
    primary key (AUDIT_ID, RETURN_ID)
) on commit delete rows;

-- Refuses a caller whose transaction merges no return into the engagement (AUDIT_ID), or none at all when AUDIT_ID is
-- null.
@rights none
create procedure OFFLINE_MERGE_CHECK_OPEN (AUDIT_ID DOM_ID)
as
begin
    if (not exists (select 1 from GTT_OFFLINE_MERGES M where M.AUDIT_ID = :AUDIT_ID or :AUDIT_ID is null)) then
        exception ERRNOPERMISSIONS;
end

-- Records the pair, replacing one recorded for the same old key and object, and returns the new key. Only the return's
-- procedures call it, each with a key that it drew itself or found as the server's own row of the copy's.
@rights none
create procedure ADD_GTT_ID_PAIR (AOLD_ID DOM_ID, ANEW_ID DOM_ID, AOBJECT DOM_OBJECT_NAME)
returns (NEW_ID DOM_ID)
as
begin
    update or insert into GTT_ID_PAIRS (OLD_ID, NEW_ID, OBJECT) values (:AOLD_ID, :ANEW_ID, :AOBJECT)
    matching (OLD_ID, OBJECT);
    update or insert into GTT_OFFLINE_MERGE_KEYS (OBJECT, NEW_ID) values (:AOBJECT, :ANEW_ID) matching (OBJECT, NEW_ID);
    NEW_ID = ANEW_ID;
    suspend;
end

-- The server's key of a row that the copy made under OLD_ID in the table OBJECT: the one recorded for it in this
-- transaction, which the package's earlier returns gave (KNOWN = 1), else a new one from the table's own generator,
-- recorded as its pair. The key is always one that the server drew for the copy's row, never one that names a row
-- there already. Only a transaction that merges a return draws keys.
@rights all @generators any
create procedure OFFLINE_MERGE_NEW_KEY (OLD_ID DOM_ID, OBJECT DOM_OBJECT_NAME)
returns (NEW_ID DOM_ID, KNOWN smallint)
as
declare GENERATOR DOM_OBJECT_NAME;
begin
    execute procedure OFFLINE_MERGE_CHECK_OPEN(null);
    if (OLD_ID is null) then
        exit;
    NEW_ID = null;
    select P.NEW_ID from GTT_ID_PAIRS P where P.OLD_ID = :OLD_ID and P.OBJECT = :OBJECT into :NEW_ID;
    KNOWN = iif(NEW_ID is null, 0, 1);
    if (KNOWN = 0) then
    begin
        select G.GENERATOR_NAME from CORE_TABLE_GENERATORS G where G.TABLE_NAME = :OBJECT into :GENERATOR;
        if (GENERATOR is null) then
            exit;
        execute statement 'select gen_id(' || QUOTED_NAME(GENERATOR) || ', 1) from RDB$DATABASE' with caller privileges
            into :NEW_ID;
        select P.NEW_ID from ADD_GTT_ID_PAIR(:OLD_ID, :NEW_ID, :OBJECT) P into :NEW_ID;
    end
    suspend;
end

-- The new key recorded for the old one, or DEF_ID when none is: a row that was there before keeps its key.
@rights all
create procedure GET_GTT_ID_PAIR_DEF (OLD_ID DOM_ID, OBJECT DOM_OBJECT_NAME, DEF_ID DOM_ID)
returns (NEW_ID DOM_ID)
as
begin
    NEW_ID = null;
    select P.NEW_ID from GTT_ID_PAIRS P where P.OLD_ID = :OLD_ID and P.OBJECT = :OBJECT into :NEW_ID;
    NEW_ID = coalesce(NEW_ID, DEF_ID);
    suspend;
end
