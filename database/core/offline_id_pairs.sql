-- The keys that the return of an offline copy gives on the server to rows the copy made: each pair maps the copy's key
-- of an object (named by its table) to the server's. The pairs live as long as the return's transaction, which is one
-- per engagement, so that every part applied later in it translates the keys that an earlier part drew.

@rights none @stamps none @log none
create global temporary table GTT_ID_PAIRS (
    OLD_ID DOM_ID not null,
    NEW_ID DOM_ID not null,
    OBJECT DOM_OBJECT_NAME not null,
    primary key (OLD_ID, OBJECT)
) on commit delete rows;

-- Records the pair, replacing one recorded for the same old key and object, and returns the new key.
@rights all
create procedure ADD_GTT_ID_PAIR (AOLD_ID DOM_ID, ANEW_ID DOM_ID, AOBJECT DOM_OBJECT_NAME)
returns (NEW_ID DOM_ID)
as
begin
    update or insert into GTT_ID_PAIRS (OLD_ID, NEW_ID, OBJECT) values (:AOLD_ID, :ANEW_ID, :AOBJECT)
    matching (OLD_ID, OBJECT);
    NEW_ID = ANEW_ID;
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
