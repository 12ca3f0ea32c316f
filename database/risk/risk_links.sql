-- What a risk of the register bears on (AD_RISK_ASSERTS, AD_RISK_SFPITEMS and AD_RISK_ISITEMS, beside the statement
-- assessments), with the names of what the links point at, for the members who may read the engagement's root; and
-- what the links of risks and of control activities share: their views, their changes and their copies.

-- The assertions and statement lines that the links of OWNER (a risk or a control activity) in TABLE point at, with
-- their codes and names, for the members who may read the engagement's root.
@macro assertion_links_view(VIEW, TABLE, OWNER)
@rights Audits read
create view ${VIEW} as
select L.${OWNER}, L.AUDIT_ID, L.ASSERTION_ID, A.ASSERTION_CODE, A.ASSERTION_NAME
from ${TABLE} L
join AS_AUDIT_RISK_ASSERTIONS A on A.AUDIT_ID = L.AUDIT_ID and A.ASSERTION_ID = L.ASSERTION_ID
where @tb_readable(L.AUDIT_ID);
@end

@macro line_links_view(VIEW, TABLE, OWNER, COLUMN, LINES)
@rights Audits read
create view ${VIEW} as
select L.${OWNER}, L.AUDIT_ID, L.${COLUMN} as ACCOUNTITEM_ID, S.ITEM_SHIF, S.ITEM_NAME
from ${TABLE} L
join ${LINES} S on S.AUDIT_ID = L.AUDIT_ID and S.ITEM_ID = L.${COLUMN}
where @tb_readable(L.AUDIT_ID);
@end

-- A link of OWNER to COLUMN in TABLE, made where it is not there yet. A colleague's that stands already is the link;
-- one that he makes or takes away at the same moment is told to the member as a change at the same moment, to try
-- again, in place of the engine's key violation or its "cannot update erased record".
@macro link_made_once(TABLE, OWNER, COLUMN)
    begin
        update or insert into ${TABLE} (${OWNER}, AUDIT_ID, ${COLUMN}) values (:${OWNER}, :AUDIT_ID, :${COLUMN})
        matching (AUDIT_ID, ${OWNER}, ${COLUMN});
        when gdscode unique_key_violation do
        begin
        end
        when any do
            exception ERRCHANGEDBYANOTHERUSER;
    end
@end

-- The link taken away; one that another member takes away at the same moment may be lost to the delete between
-- finding and removing it, and the member is told so, to try again.
@macro link_taken_away(TABLE, OWNER, COLUMN)
    begin
        delete from ${TABLE} where AUDIT_ID = :AUDIT_ID and ${OWNER} = :${OWNER} and ${COLUMN} = :${COLUMN};
        when any do
            exception ERRCHANGEDBYANOTHERUSER;
    end
@end

-- Stores the link of OWNER to COLUMN in TABLE once when FLAG is 1, and removes it otherwise. The caller has checked
-- the caller's rights and both ends.
@macro link_toggle(TABLE, OWNER, COLUMN, FLAG)
    if (${FLAG} = 1) then
        @link_made_once(${TABLE}, ${OWNER}, ${COLUMN})
    else
        @link_taken_away(${TABLE}, ${OWNER}, ${COLUMN})
@end

-- While an engagement is copied, the copy's key for each row of a kind (OLD_<KEY>, NEW_<KEY>); the copy of another
-- kind maps its links to this one by it.
@macro copied_keys(TABLE, KEY)
@rights none
create global temporary table ${TABLE} (
    OLD_${KEY} DOM_ID primary key,
    NEW_${KEY} DOM_ID
) on commit delete rows;
@end

-- The first step of a copy under an option: the new keys of the old engagement's rows of TABLE, drawn from GENERATOR.
-- Without the option the copy ends here.
@macro copy_keys(OPTION, COPIED, KEY, GENERATOR, TABLE)
    delete from ${COPIED};
    if (HAS_COPY_OPTION(OPTIONS, '${OPTION}') = 0) then
        exit;
    insert into ${COPIED} (OLD_${KEY}, NEW_${KEY})
    select ${KEY}, next value for ${GENERATOR} from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID;
@end

-- The links in TABLE of the rows that the copy took under the keys in COPIED, as far as the copy has what they point
-- at (the rows of TARGET by TARGET_KEY).
@macro copy_links(TABLE, KEY, COPIED, COLUMN, TARGET, TARGET_KEY)
    insert into ${TABLE} (${KEY}, AUDIT_ID, ${COLUMN})
    select C.NEW_${KEY}, :NEW_AUDIT_ID, L.${COLUMN}
    from ${TABLE} L join ${COPIED} C on C.OLD_${KEY} = L.${KEY}
    where L.AUDIT_ID = :OLD_AUDIT_ID
        and exists (select 1 from ${TARGET} T where T.AUDIT_ID = :NEW_AUDIT_ID and T.${TARGET_KEY} = L.${COLUMN});
@end

@assertion_links_view(VIEW_USER_RISK_ASSERTIONS, AD_RISK_ASSERTS, RISK_ID)
@line_links_view(VIEW_USER_RD_RISK_SFPITEMS, AD_RISK_SFPITEMS, RISK_ID, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS)
@line_links_view(VIEW_USER_RD_RISK_ISITEMS, AD_RISK_ISITEMS, RISK_ID, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS)
