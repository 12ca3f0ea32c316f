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
