-- Sets INTO, a variable, to a new key of TABLE by its column KEY, drawn from GENERATOR, for a row that a procedure
-- adds. A server restarted without its last generator steps on disk gives out again keys that stored rows have, and a
-- row added under one would fail: such a key is passed over, and the generator moved on past the highest stored key,
-- forward only, so that the rows added after it do not meet those keys either.
@macro free_key(INTO, GENERATOR, TABLE, KEY)
${INTO} = gen_id(${GENERATOR}, 1);
if (exists (select 1 from ${TABLE} where ${KEY} = :${INTO})) then
    ${INTO} = gen_id(${GENERATOR}, (select max(${KEY}) from ${TABLE}) - :${INTO} + 1);
@end
