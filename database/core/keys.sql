-- Sets INTO, a variable, to a new key of TABLE by its column KEY, drawn from GENERATOR, for a row that a procedure
-- adds. A server restarted without its last generator steps on disk gives out again keys that stored rows have, and a
-- row added under one would fail: such a key is passed over, and the generator moved on past the highest stored key,
-- forward only, so that the rows added after it do not meet those keys either.
@macro free_key(INTO, GENERATOR, TABLE, KEY)
${INTO} = gen_id(${GENERATOR}, 1);
if (exists (select 1 from ${TABLE} where ${KEY} = :${INTO})) then
    ${INTO} = gen_id(${GENERATOR}, (select max(${KEY}) from ${TABLE}) - :${INTO} + 1);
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
-- and were refused, or forward to its end. Here a generator of the database, named as it stands, only moves forward,
-- and only for an employee: one key at a time, or, for a generator of the methodology's tables, by a longer step for
-- whoever may write methodologies, whose store moves such a generator that lags behind the stored keys past them. A
-- step of a login's choosing would carry a generator beyond what the columns that keep its keys hold (an offline
-- package's key, which the merge keeps as an integer), or in a few hours to its end.
@rights all @generators any
create function NEXT_KEY (GENERATOR_NAME DOM_OBJECT_NAME, STEP integer = 1) returns DOM_ID
as
declare KEY_VALUE DOM_ID;
begin
    if (CURRENT_EMPLOYEE_ID() is null and USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
    if (STEP is null or STEP < 0 or not exists (select 1 from RDB$GENERATORS
        where RDB$GENERATOR_NAME = :GENERATOR_NAME and coalesce(RDB$SYSTEM_FLAG, 0) = 0)) then
        exception ERRINCORRECTOPERATION;
    -- The generators of the methodology's own tables, whose keys its store draws (TMethodStore::FreeID).
    if (STEP > 1 and USER_IS_DATABASE_ADMIN() = 0 and (USER_PERMISSION('Methods') <> 'W' or GENERATOR_NAME not in (
        'GEN_AUDIT_ACCOUNTCHART_ID', 'GEN_AUDIT_ACCOUNT_FSITEMS_ID', 'GEN_AUDIT_FINANCIAL_IND_ID',
        'GEN_AUDIT_MATERIALITY_IND_ID', 'GEN_AUDIT_METHOD_AUDIT_TYPE_ID', 'GEN_AUDIT_METHOD_SECTOR_TYPE_ID',
        'GEN_AUDIT_PARAMETERS_ID', 'GEN_AUDIT_RISK_ASSERTIONS_ID', 'GEN_AUDIT_SCHEDULER_TASKS_ID', 'GEN_AUDIT_STEPS_ID',
        'GEN_AUDIT_STEP_ITEMS_ID', 'GEN_AUDIT_TB_REPORTS_ID', 'GEN_IT_CHECKLIST_ITEMS_ID', 'GEN_IT_PROGRAM_ITEMS_ID',
        'GEN_IT_PROGTAM_TARGETS_ID', 'GEN_METHOD_CONTROL_ACTIONS_ID', 'GEN_METHOD_RISK_REGISTER_ID'))) then
        exception ERRINCORRECTOPERATION;
    execute statement 'select gen_id(' || QUOTED_NAME(GENERATOR_NAME) || ', ' || STEP || ') from RDB$DATABASE'
        with caller privileges into :KEY_VALUE;
    return KEY_VALUE;
end
