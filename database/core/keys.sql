-- Where KEY, the key just drawn from the generator named in GENERATOR, is not above HIGHEST, the highest key stored,
-- moves the generator past it and sets KEY to its new value: by at most a 32-bit integer's step, since a writer stores
-- a row under the key he gives it, and one near the end of the keys would otherwise carry the generator there in one
-- call.
@macro pass_generator_over(GENERATOR, HIGHEST, KEY)
if (${HIGHEST} >= ${KEY}) then
    execute statement 'select gen_id(' || QUOTED_NAME(${GENERATOR}) || ', '
        || minvalue(${HIGHEST} - ${KEY} + 1, 2147483647) || ') from RDB$DATABASE' with caller privileges
        into :${KEY};
@end

-- Sets INTO, a variable, to a new key of TABLE by its column KEY, drawn from GENERATOR, for a row that a procedure
-- adds. A server restarted without its last generator steps on disk gives out again keys that stored rows have, and a
-- row added under one would fail: such a key is passed over, and the generator moved on past the highest stored key,
-- forward only, so that the rows added after it do not meet those keys either; by at most a 32-bit integer's step, as
-- NEXT_FREE_KEY, for a writer may store a row under a key of his choosing near the end of the keys.
@macro free_key(INTO, GENERATOR, TABLE, KEY)
${INTO} = gen_id(${GENERATOR}, 1);
if (exists (select 1 from ${TABLE} where ${KEY} = :${INTO})) then
    ${INTO} = gen_id(${GENERATOR}, minvalue((select max(${KEY}) from ${TABLE}) - :${INTO} + 1, 2147483647));
@end

-- Sets INTO to the KEY of the row of TABLE whose COLUMN, a unique key of its own, is NAME, and adds the row when there
-- is none. Where another caller has added the same name at the same moment, the key refuses the insert: his row is
-- the one found once his transaction has committed, and until then the caller is refused as a change at the same
-- moment, not with the bare violation of the key.
@macro find_or_add_named(TABLE, KEY, COLUMN, NAME, INTO)
select ${KEY} from ${TABLE} where ${COLUMN} = ${NAME} into ${INTO};
if (${INTO} is null) then
begin
    insert into ${TABLE} (${COLUMN}) values (${NAME}) returning ${KEY} into ${INTO};
    when gdscode unique_key_violation do
    begin
        select ${KEY} from ${TABLE} where ${COLUMN} = ${NAME} into ${INTO};
        -- A caller who reads the database as it was when he began cannot see it.
        if (${INTO} is null) then
            exception ERRCHANGEDBYANOTHERUSER;
    end
end
@end

-- A new key from the generator GENERATOR_NAME, or, with STEP 0, the last one it handed out, for the program's
-- windows, which draw a row's key before its first save. No login holds a right on the generators themselves: with
-- it, any login could set one back by a step of his choosing, so that every colleague's next rows met stored keys
-- and were refused, or forward past what the columns that keep its keys hold, or in a few hours to its end. Here a
-- generator of the database, named as it stands, only moves forward, one key at a time, and only for an employee;
-- the database's administrator, who may use the generators himself, by any step. How far a generator that lags behind
-- the stored keys moves is the server's to say (NEXT_FREE_KEY).
@rights all @generators any
create function NEXT_KEY (GENERATOR_NAME DOM_OBJECT_NAME, STEP integer = 1) returns DOM_ID
as
declare KEY_VALUE DOM_ID;
begin
    if (CURRENT_EMPLOYEE_ID() is null and USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
    if (STEP is null or STEP < 0 or (STEP > 1 and USER_IS_DATABASE_ADMIN() = 0) or not exists (
        select 1 from RDB$GENERATORS where RDB$GENERATOR_NAME = :GENERATOR_NAME and coalesce(RDB$SYSTEM_FLAG, 0) = 0))
    then
        exception ERRINCORRECTOPERATION;
    execute statement 'select gen_id(' || QUOTED_NAME(GENERATOR_NAME) || ', ' || STEP || ') from RDB$DATABASE'
        with caller privileges into :KEY_VALUE;
    return KEY_VALUE;
end

-- Whether a row of the tables whose keys GENERATOR_NAME draws and that catch it up (`@catch_up`) has the key, as the
-- caller's transaction sees them: his own rows not yet committed too. Read under the caller's own rights.
@rights none
create function CATCH_UP_KEY_STORED (GENERATOR_NAME DOM_OBJECT_NAME, KEY_VALUE DOM_ID) returns DOM_BOOLEAN
as
declare STORED DOM_BOOLEAN = 0;
begin
    for select QUOTED_NAME(TABLE_NAME) as TABLE_NAME, QUOTED_NAME(FIELD_NAME) as FIELD_NAME
        from CORE_TABLE_GENERATORS where GENERATOR_NAME = :GENERATOR_NAME and CATCH_UP_PERMISSION is not null
        as cursor T do
        if (STORED = 0) then
            execute statement ('select iif(exists (select 1 from ' || T.TABLE_NAME || ' where ' || T.FIELD_NAME
                || ' = ?), 1, 0) from RDB$DATABASE') (KEY_VALUE) into :STORED;
    return STORED;
end

-- A new key from GENERATOR_NAME for a row of the tables that declare it `@catch_up`, such as a methodology's, whose
-- store draws its rows' keys before it writes them, for whoever may read those tables; STORED tells whether a row of
-- them that the caller sees has it already. A server restarted without its last generator steps on disk gives out
-- again keys that stored rows have: for whoever holds their permission at write, the generator then moves on just
-- past the highest key committed in those tables, forward only, and by at most a 32-bit integer's step. No caller
-- chooses how far: a row of his own that he has not committed, and may take back, is not counted (the keys are read
-- in a transaction of their own).
@rights all @generators any
create procedure NEXT_FREE_KEY (GENERATOR_NAME DOM_OBJECT_NAME) returns (KEY_VALUE DOM_ID, STORED DOM_BOOLEAN)
as
declare PERMISSION DOM_CODE;
declare HIGHEST bigint = 0;
declare TABLE_HIGHEST bigint;
begin
    -- Who may read none of them is refused whatever he names.
    if (USER_IS_DATABASE_ADMIN() = 0 and (CURRENT_EMPLOYEE_ID() is null or not exists (select 1
        from CORE_TABLE_GENERATORS where CATCH_UP_PERMISSION is not null
        and USER_PERMISSION(CATCH_UP_PERMISSION) in ('R', 'W')))) then
        exception ERRNOPERMISSIONS;
    select max(CATCH_UP_PERMISSION) from CORE_TABLE_GENERATORS where GENERATOR_NAME = :GENERATOR_NAME
        into :PERMISSION;
    if (PERMISSION is null) then
        exception ERRINCORRECTOPERATION;
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION(PERMISSION) not in ('R', 'W')) then
        exception ERRNOPERMISSIONS;
    execute statement 'select gen_id(' || QUOTED_NAME(GENERATOR_NAME) || ', 1) from RDB$DATABASE'
        with caller privileges into :KEY_VALUE;
    STORED = CATCH_UP_KEY_STORED(GENERATOR_NAME, KEY_VALUE);
    if (STORED = 1 and (USER_IS_DATABASE_ADMIN() = 1 or USER_PERMISSION(PERMISSION) = 'W')) then
    begin
        in autonomous transaction do
            for select QUOTED_NAME(TABLE_NAME) as TABLE_NAME, QUOTED_NAME(FIELD_NAME) as FIELD_NAME
                from CORE_TABLE_GENERATORS where GENERATOR_NAME = :GENERATOR_NAME and CATCH_UP_PERMISSION is not null
                as cursor T do
            begin
                execute statement 'select max(' || T.FIELD_NAME || ') from ' || T.TABLE_NAME into :TABLE_HIGHEST;
                HIGHEST = maxvalue(HIGHEST, coalesce(TABLE_HIGHEST, 0));
            end
        @pass_generator_over(GENERATOR_NAME, HIGHEST, KEY_VALUE)
        STORED = CATCH_UP_KEY_STORED(GENERATOR_NAME, KEY_VALUE);
    end
    suspend;
end
