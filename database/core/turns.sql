-- What callers do one at a time: adding what a lookup missed, where two callers at once would each miss what the
-- other is adding and both add it. A turn is a row named by what is added (a table) and by a key: the engagement
-- whose rows are added, or the hash of the name that is, so that callers who add other names do not wait on each
-- other. Nothing else reads or writes these rows.
@rights none @log none
create table CORE_TURNS (
    TURN_NAME DOM_OBJECT_NAME not null,
    TURN_KEY  bigint not null,
    primary key (TURN_NAME, TURN_KEY)
);

-- Takes the turn, which the caller keeps until his transaction ends. A caller who meets another's turn is refused as a
-- change at the same moment: at once, as the program's transactions do not wait for rows that others change, and the
-- user tries again. A transaction that waits takes the turn once the other's has ended (a try that the engine refuses
-- at the other's commit is made again), and its statements then see what the other added. One that reads the
-- database as it was when it began cannot take a turn that another has had since, and is refused.
@rights none
create procedure CORE_TAKE_TURN (TURN_NAME DOM_OBJECT_NAME, TURN_KEY bigint)
as
declare TRIES smallint = 0;
begin
    while (TRIES < 3) do
    begin
        TRIES = TRIES + 1;
        update or insert into CORE_TURNS (TURN_NAME, TURN_KEY) values (:TURN_NAME, :TURN_KEY)
        matching (TURN_NAME, TURN_KEY);
        TRIES = 3;
        when gdscode deadlock, gdscode update_conflict, gdscode unique_key_violation do
            if (TRIES >= 3) then
                exception ERRCHANGEDBYANOTHERUSER;
    end
end
