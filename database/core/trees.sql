-- For a tree by PARENT_ID. Rows in a ring would be reached from no root, and so drop out of every list.
@macro refuses_ring(TABLE, KEY)
create trigger ${TABLE}_NO_RING for ${TABLE} before update position 1
as
    declare variable ABOVE DOM_ID;
begin
    if (new.PARENT_ID is distinct from old.PARENT_ID) then
        ABOVE = new.PARENT_ID;
    while (ABOVE is not null) do
    begin
        if (ABOVE = old.${KEY}) then
            exception ERRINCORRECTOPERATION;
        ABOVE = (select PARENT_ID from ${TABLE} where ${KEY} = :ABOVE);
    end
end
@end

-- Writes a ticked list: a view of every row of one list beside every row of another, whose FLAG is 1 where LINK holds
-- their pair. Only FLAG is written: 1 stores the pair, 0 removes it.
@macro ticked_pairs(TRIGGER, VIEW, LINK, FIRST, SECOND, FLAG)
create trigger ${TRIGGER} for ${VIEW} before update
as
begin
    if (new.${FLAG} = 1) then
        update or insert into ${LINK} (${FIRST}, ${SECOND}) values (old.${FIRST}, old.${SECOND})
        matching (${FIRST}, ${SECOND});
    else
        delete from ${LINK} where ${FIRST} = old.${FIRST} and ${SECOND} = old.${SECOND};
end
@end
