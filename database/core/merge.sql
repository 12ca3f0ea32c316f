-- Merging duplicate records of a list into one of them.

-- Keys that a transaction hands to a procedure or a view.
@rights all write @stamps none @log none
create global temporary table GTT_ID (
    ID     DOM_ID,
    OBJECT varchar(63),
    primary key (ID, OBJECT)
) on commit delete rows;

@rights none
create table MERGE_NOM_FIELDS (
    NOM_NAME     DOM_OBJECT_NAME,
    TABLE_NAME   DOM_OBJECT_NAME,
    FIELD_NAME   DOM_OBJECT_NAME,
    MASTER_FIELD DOM_BOOLEAN,     -- the list's own key rather than a reference to it
    LINKED_FIELD DOM_OBJECT_NAME, -- of a table of links: those that the remaining record has already are not moved
    MERGE_ORDER  integer default 0,
    primary key (NOM_NAME, TABLE_NAME, FIELD_NAME)
);

-- The records that a merge of this transaction is moving over to the one that remains, entered by MERGE_NOM_FIELDS_ID
-- once it has checked its caller and taken out when it is done, so that a rule that keeps a reference where it is may
-- let the merge move it. No login has a right on this table: GTT_ID, which names the duplicates to the merge, is open to
-- every login, and would let anyone claim to be merging.
@rights none @stamps none @log none
create global temporary table GTT_MERGING (
    NOM_NAME    DOM_OBJECT_NAME,
    MERGED_ID   DOM_ID,
    MERGE_TO_ID DOM_ID,
    primary key (NOM_NAME, MERGED_ID)
) on commit delete rows;

-- 1 while a merge of this transaction moves the references to MERGED_ID, a record of the list NOM_NAME, over to
-- MERGE_TO_ID.
@rights none
create function MERGE_IS_MOVING (NOM_NAME DOM_OBJECT_NAME, MERGED_ID DOM_ID, MERGE_TO_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from GTT_MERGING M where M.NOM_NAME = :NOM_NAME and M.MERGED_ID = :MERGED_ID
        and M.MERGE_TO_ID = :MERGE_TO_ID), 1, 0);
end

create exception ERRMERGETARGETMISSING 'MergeTargetIsMissing';
create exception ERRMERGELINKEDTWICE 'MergeWouldLinkTwice';

-- Moves every reference to the records that GTT_ID holds under NOM_NAME over to MERGE_TO_ID, and deletes them. Who
-- merges the records of a list changes and deletes them, so he also writes the list: the clients at "Contractors".
-- The record that remains must be one of the list: references moved to a key that names none would point at nothing
-- where no foreign key stops them, as a finding's subsidiary.
@rights NomenclaturesMerge
create procedure MERGE_NOM_FIELDS_ID (NOM_NAME DOM_OBJECT_NAME, MERGE_TO_ID DOM_ID)
as
declare OWN_TABLE DOM_OBJECT_NAME;
declare OWN_KEY DOM_OBJECT_NAME;
declare MOVE varchar(4096);
declare TARGETS integer;
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and (NOM_NAME is distinct from 'CRM_CONTRACTORS'
        or USER_PERMISSION('Contractors') is distinct from 'W')) then
        exception ERRNOPERMISSIONS;
    select first 1 TABLE_NAME, FIELD_NAME from MERGE_NOM_FIELDS where NOM_NAME = :NOM_NAME and MASTER_FIELD = 1
    into :OWN_TABLE, :OWN_KEY;
    if (OWN_TABLE is not null and exists (select 1 from GTT_ID where OBJECT = :NOM_NAME and ID <> :MERGE_TO_ID)) then
    begin
        execute statement ('select count(*) from ' || QUOTED_NAME(OWN_TABLE) || ' where ' || QUOTED_NAME(OWN_KEY)
            || ' = ?') (MERGE_TO_ID) with caller privileges into :TARGETS;
        if (TARGETS = 0) then
            exception ERRMERGETARGETMISSING;
    end
    -- A failure takes these rows back with the rest of the merge.
    insert into GTT_MERGING (NOM_NAME, MERGED_ID, MERGE_TO_ID)
    select distinct :NOM_NAME, ID, :MERGE_TO_ID from GTT_ID where OBJECT = :NOM_NAME and ID <> :MERGE_TO_ID;

    for select TABLE_NAME, QUOTED_NAME(FIELD_NAME) as FIELD, QUOTED_NAME(LINKED_FIELD) as LINKED from MERGE_NOM_FIELDS
        where NOM_NAME = :NOM_NAME and MASTER_FIELD = 0 order by MERGE_ORDER
        as cursor RULE
    do
    begin
        MOVE = 'update ' || QUOTED_NAME(RULE.TABLE_NAME) || ' T set ' || RULE.FIELD || ' = :TARGET where '
            || RULE.FIELD || ' = :SOURCE';
        -- The remaining record must not come to refer to itself.
        if (RULE.TABLE_NAME = OWN_TABLE) then
            MOVE = MOVE || ' and ' || QUOTED_NAME(OWN_KEY) || ' <> :TARGET';
        if (RULE.LINKED is not null) then
            MOVE = MOVE || ' and not exists (select 1 from ' || QUOTED_NAME(RULE.TABLE_NAME) || ' K where K.'
                || RULE.FIELD || ' = :TARGET and K.' || RULE.LINKED || ' = T.' || RULE.LINKED || ')';
        for select ID from GTT_ID where OBJECT = :NOM_NAME and ID <> :MERGE_TO_ID as cursor MERGED do
        begin
            execute statement (MOVE) (TARGET := MERGE_TO_ID, SOURCE := MERGED.ID) with caller privileges;
            -- A table that holds a link once, as a client's products, would hold it twice for the record that
            -- remains: the merge is refused as a whole, in words of its own.
            when gdscode unique_key_violation do
                exception ERRMERGELINKEDTWICE;
        end
    end

    if (OWN_TABLE is not null) then
        for select ID from GTT_ID where OBJECT = :NOM_NAME and ID <> :MERGE_TO_ID as cursor DUPLICATE do
            execute statement ('delete from ' || QUOTED_NAME(OWN_TABLE) || ' where ' || QUOTED_NAME(OWN_KEY) || ' = ?')
                (DUPLICATE.ID) with caller privileges;
    delete from GTT_MERGING where NOM_NAME = :NOM_NAME;
end

-- The merge names its tables only at run time, so its privileges follow the rules.
@rights none
create procedure CORE_UPDATE_MERGE_PERMISSIONS
as
begin
    for select distinct TABLE_NAME, MASTER_FIELD from MERGE_NOM_FIELDS as cursor RULE do
        execute statement 'grant select, ' || iif(RULE.MASTER_FIELD = 1, 'delete', 'update') || ' on '
            || QUOTED_NAME(RULE.TABLE_NAME) || ' to procedure MERGE_NOM_FIELDS_ID';
end

create trigger MERGE_NOM_FIELDS_GRANT for MERGE_NOM_FIELDS after insert or update
as
begin
    execute procedure CORE_UPDATE_MERGE_PERMISSIONS;
end
