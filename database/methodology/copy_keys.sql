-- The keys of an engagement's copy of its methodology. The copy keeps the methodology's keys, and the sections,
-- papers and entries that its structure and lists add draw theirs from the methodology's generators, ahead of their
-- first save, which writes the row under its key or changes the row that has it.

-- The tables of an engagement's copy whose keys GENERATOR_NAME draws, those of its methodology's tables that catch it
-- up (`@catch_up`), each read through the team's view of it (@team_copy), which a member reads: the copy's sections,
-- papers, questions, procedures and most of the lists whose rows its editors add. A list without such a view is asked
-- by AUDIT_LIST_KEY_STORED.
@macro audit_copy_tables_of(GENERATOR_NAME)
select QUOTED_NAME(V.RDB$RELATION_NAME) as TABLE_NAME, QUOTED_NAME(G.FIELD_NAME) as FIELD_NAME
from CORE_TABLE_GENERATORS G
join RDB$RELATIONS V on V.RDB$RELATION_NAME = 'TM_' || substring(G.TABLE_NAME from 4)
where G.GENERATOR_NAME = ${GENERATOR_NAME} and G.CATCH_UP_PERMISSION is null and G.TABLE_NAME starting 'AS_'
    and exists (select 1 from CORE_TABLE_GENERATORS C
        where C.GENERATOR_NAME = G.GENERATOR_NAME and C.CATCH_UP_PERMISSION is not null)
@end

-- The lists of the copy that have no team view, each written only through procedures that check their caller: the
-- trial balance's groups, the types and the sectors, which only the structure's editors change, and the plan's tasks.
-- For a caller who passes the check that the list's own procedures ask (RIGHT, as @check_whole_method_is_editable_by
-- takes it), STORED tells whether a row of the engagement's list has the key, as the caller's transaction sees them,
-- and where one has, HIGHEST is the highest key committed in that list. LISTED is 0 for a generator of none of them.
@macro audit_list_key(GENERATOR, TABLE, KEY, RIGHT)
if (GENERATOR_NAME = '${GENERATOR}') then
begin
    @check_whole_method_is_editable_by(AUDIT_ID, ${RIGHT})
    LISTED = 1;
    if (exists (select 1 from ${TABLE} where AUDIT_ID = :AUDIT_ID and ${KEY} = :KEY_VALUE)) then
    begin
        STORED = 1;
        in autonomous transaction do
            select coalesce(max(${KEY}), 0) from ${TABLE} where AUDIT_ID = :AUDIT_ID into :HIGHEST;
    end
end
@end

@rights none
create procedure AUDIT_LIST_KEY_STORED (GENERATOR_NAME DOM_OBJECT_NAME, AUDIT_ID DOM_ID, KEY_VALUE DOM_ID)
returns (LISTED DOM_BOOLEAN, STORED DOM_BOOLEAN, HIGHEST bigint)
as
begin
    LISTED = 0;
    STORED = 0;
    HIGHEST = 0;
    @audit_list_key(GEN_AUDIT_TB_REPORTS_ID, AS_AUDIT_TB_REPORTS, ITEM_ID, STRUCTURE)
    @audit_list_key(GEN_AUDIT_METHOD_SECTOR_TYPE_ID, AS_AUDIT_METHOD_SECTOR_TYPE, SECTOR_ID, STRUCTURE)
    @audit_list_key(GEN_AUDIT_METHOD_AUDIT_TYPE_ID, AS_AUDIT_METHOD_AUDIT_TYPE, TYPE_ID, STRUCTURE)
    @audit_list_key(GEN_AUDIT_SCHEDULER_TASKS_ID, AS_AUDIT_SCHEDULE_TASK, TASK_ID, METHOD)
    suspend;
end

-- Whether a row of the engagement's copy whose keys GENERATOR_NAME draws has the key, as the caller's transaction sees
-- them, read under his own rights.
@rights none
create function AUDIT_COPY_KEY_STORED (GENERATOR_NAME DOM_OBJECT_NAME, AUDIT_ID DOM_ID, KEY_VALUE DOM_ID)
returns DOM_BOOLEAN
as
declare STORED DOM_BOOLEAN = 0;
begin
    for @audit_copy_tables_of(:GENERATOR_NAME) as cursor T do
        if (STORED = 0) then
            execute statement ('select iif(exists (select 1 from ' || T.TABLE_NAME || ' where AUDIT_ID = ? and '
                || T.FIELD_NAME || ' = ?), 1, 0) from RDB$DATABASE') (AUDIT_ID, KEY_VALUE) into :STORED;
    return STORED;
end

-- A new key from GENERATOR_NAME, a generator of the methodology's tables, for a row of the engagement's copy, for a
-- member who may change the copy of the open engagement; STORED tells whether a row of the copy has it already. A
-- server restarted without its last generator steps on disk gives out again keys that stored rows have, and a paper
-- saved under one would change the stored paper rather than add itself: the generator then moves on just past the
-- highest key committed in the engagement's copy, forward only, and by at most a 32-bit integer's step, as
-- NEXT_FREE_KEY moves it past a methodology's.
@rights Audits @generators any
create procedure NEXT_FREE_AUDIT_KEY (GENERATOR_NAME DOM_OBJECT_NAME, AUDIT_ID DOM_ID)
returns (KEY_VALUE DOM_ID, STORED DOM_BOOLEAN)
as
declare HIGHEST bigint = 0;
declare TABLE_HIGHEST bigint;
declare LISTED DOM_BOOLEAN;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    @check_can_update_method(AUDIT_ID)
    if (not exists (select 1 from CORE_TABLE_GENERATORS
        where GENERATOR_NAME = :GENERATOR_NAME and CATCH_UP_PERMISSION is not null)) then
        exception ERRINCORRECTOPERATION;
    -- A list of the copy without a team view is asked only through AUDIT_LIST_KEY_STORED, which checks the caller as
    -- that list does: the key of one that it does not know is not given out unasked.
    select LISTED from AUDIT_LIST_KEY_STORED(:GENERATOR_NAME, :AUDIT_ID, null) into :LISTED;
    if (LISTED = 0 and exists (select 1 from CORE_TABLE_GENERATORS G
        where G.GENERATOR_NAME = :GENERATOR_NAME and G.CATCH_UP_PERMISSION is null and G.TABLE_NAME starting 'AS_'
        and not exists (select 1 from RDB$RELATIONS V
            where V.RDB$RELATION_NAME = 'TM_' || substring(G.TABLE_NAME from 4)))) then
        exception ERRINCORRECTOPERATION;
    execute statement 'select gen_id(' || QUOTED_NAME(GENERATOR_NAME) || ', 1) from RDB$DATABASE'
        with caller privileges into :KEY_VALUE;
    if (LISTED = 1) then
    begin
        select STORED, HIGHEST from AUDIT_LIST_KEY_STORED(:GENERATOR_NAME, :AUDIT_ID, :KEY_VALUE)
        into :STORED, :HIGHEST;
        if (STORED = 1) then
        begin
            @pass_generator_over(GENERATOR_NAME, HIGHEST, KEY_VALUE)
            select STORED from AUDIT_LIST_KEY_STORED(:GENERATOR_NAME, :AUDIT_ID, :KEY_VALUE) into :STORED;
        end
        suspend;
        exit;
    end
    STORED = AUDIT_COPY_KEY_STORED(GENERATOR_NAME, AUDIT_ID, KEY_VALUE);
    if (STORED = 1) then
    begin
        in autonomous transaction do
            for @audit_copy_tables_of(:GENERATOR_NAME) as cursor T do
            begin
                execute statement ('select max(' || T.FIELD_NAME || ') from ' || T.TABLE_NAME || ' where AUDIT_ID = ?')
                    (AUDIT_ID) into :TABLE_HIGHEST;
                HIGHEST = maxvalue(HIGHEST, coalesce(TABLE_HIGHEST, 0));
            end
        @pass_generator_over(GENERATOR_NAME, HIGHEST, KEY_VALUE)
        STORED = AUDIT_COPY_KEY_STORED(GENERATOR_NAME, AUDIT_ID, KEY_VALUE);
    end
    suspend;
end
