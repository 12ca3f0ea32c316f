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
