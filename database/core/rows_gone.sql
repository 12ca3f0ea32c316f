-- A change names a row by its key, and the row is not there: deleted by a colleague meanwhile, or no longer the
-- caller's to see. Nothing of the change is stored, and the caller is told ERRROWGONE, which no second try can mend,
-- where ERRCHANGEDBYANOTHERUSER would ask him to try again. A denied member, or one off the team, is answered so just
-- as for a key that no row has, so that the answer tells him nothing of which rows there are.
--
-- WHERE finds the row in TABLE again as the reading that missed it did, through what the caller may see, in a
-- transaction of its own that sees what is committed now. Where the row stands after all, the change is refused as one
-- at the same moment, to try again: a colleague's save of it was being taken back just as that reading came (a reader
-- of committed rows may then pass over the row), or it was made since a caller who reads the database as it was when
-- he began started.
@macro row_gone_unless_there(TABLE, WHERE)
    @missing_unless_there(${TABLE}, ${WHERE}, ERRROWGONE)
@end

-- An update that meets a colleague's delete it waited on gets the engine's own "cannot update erased record": placed
-- after the update inside its block, this refuses the change as gone unless the row in TABLE that WHERE finds, looked
-- for in a transaction of its own, stands after all, where the error stands as it came. The caller declares STANDS
-- (smallint).
@macro gone_if_erased(TABLE, WHERE)
    when gdscode random do
    begin
        in autonomous transaction do
            STANDS = iif(exists (select 1 from ${TABLE} where ${WHERE}), 1, 0);
        if (STANDS = 1) then
            exception;
        exception ERRROWGONE;
    end
@end

-- The same for a check that a row which a change names is there, such as the risk or the paper that it links, where
-- the row's absence has an answer of its own (ERROR): the row missed as a colleague's save of it is taken back is
-- refused as a change at the same moment.
@macro missing_unless_there(TABLE, WHERE, ERROR)
    begin
        in autonomous transaction do
            if (exists (select 1 from ${TABLE} where ${WHERE})) then
                exception ERRCHANGEDBYANOTHERUSER;
        exception ${ERROR};
    end
@end
