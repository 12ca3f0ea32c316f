-- The views through which an engagement transfer or the installing of an offline copy writes the register back: a row
-- of an engagement whose register the user may no longer change is skipped without an error, and so is a link whose
-- risk or target the engagement lacks. A risk keeps the key it was sent with; one that another engagement holds is
-- left alone.

@rights Audits
create view VIEW_USER_RISK_REGISTER_S as
select R.RISK_ID, R.AUDIT_ID, R.RISK_CODE, R.RISK_NAME, R.RISK_DESCRIPTION, R.RISK_LIKELIHOOD, R.RISK_IMPACT,
    R.RISK_LIKELIHOOD_CAI, R.RISK_IMPACT_CAI, R.RESIDUAL_RISK_LIKELIHOOD, R.RESIDUAL_RISK_IMPACT, R.IS_SIGNIFICANT,
    R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.RISK_CATEGORY, R.RISK_TYPE
from AUDIT_RISK_REGISTER R
where @tb_readable(R.AUDIT_ID);

-- A new risk that the return of an offline copy brings has its key drawn from the generator before it is written.
@offline_key_guard(RISK_SYNC_REGISTER_KEY, VIEW_USER_RISK_REGISTER_S, RISK_ID, GEN_AUDIT_RISK_REGISTER_ID)
@merge_key_guard(RISK_SYNC_REGISTER_TAKEN, VIEW_USER_RISK_REGISTER_S, AUDIT_RISK_REGISTER, RISK_ID,
    USER_MAY_CHANGE_TB(new.AUDIT_ID))

-- A risk goes with its identification in every paper that names it, which is writing in each of them: one that a
-- paper's sign-off or the member's access keeps from him stays. A change keeps the risk's key and engagement: a key
-- changed would write another risk, or one under a key that the generator has not handed out yet. Ratings that the
-- register's own procedures refuse, empty ones among them, are skipped too, but for a copy of the whole engagement.
create trigger RISK_SYNC_REGISTER for VIEW_USER_RISK_REGISTER_S before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1 and not exists (select 1 from AD_DOCUMENT_RISK_IDENTIFIED I
            where I.RISK_ID = old.RISK_ID and I.AUDIT_ID = old.AUDIT_ID
                and USER_CAN_CHANGE_ITEM_CONTENT(I.AUDIT_ID, I.ITEM_ID) = 0)) then
            delete from AUDIT_RISK_REGISTER where RISK_ID = old.RISK_ID and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED @row_of(VIEW_USER_RISK_REGISTER_S, AUDIT_RISK_REGISTER, RISK_ID);
    end
    else if (USER_MAY_CHANGE_TB(new.AUDIT_ID) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED @row_of(VIEW_USER_RISK_REGISTER_S, AUDIT_RISK_REGISTER, RISK_ID);
    else if ((inserting or new.RISK_ID = old.RISK_ID and new.AUDIT_ID = old.AUDIT_ID)
        and not exists (select 1 from AUDIT_RISK_REGISTER O where O.RISK_ID = new.RISK_ID
            and O.AUDIT_ID <> new.AUDIT_ID)
        and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1 or RISK_RATINGS_FIT(new.RISK_LIKELIHOOD, new.RISK_IMPACT,
            new.RISK_LIKELIHOOD_CAI, new.RISK_IMPACT_CAI, new.RESIDUAL_RISK_LIKELIHOOD, new.RESIDUAL_RISK_IMPACT) = 1))
        then
        update or insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION,
            RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD,
            RESIDUAL_RISK_IMPACT, IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY,
            RISK_TYPE)
        values (new.RISK_ID, new.AUDIT_ID, new.RISK_CODE, new.RISK_NAME, new.RISK_DESCRIPTION, new.RISK_LIKELIHOOD,
            new.RISK_IMPACT, coalesce(new.RISK_LIKELIHOOD_CAI, 0), coalesce(new.RISK_IMPACT_CAI, 0),
            coalesce(new.RESIDUAL_RISK_LIKELIHOOD, 0), coalesce(new.RESIDUAL_RISK_IMPACT, 0), new.IS_SIGNIFICANT,
            coalesce(new.IS_FRAUD_RISK, 0), coalesce(new.AFFECT_STATEMENTS, 0), coalesce(new.AFFECT_MATERIALITY, 0),
            new.RISK_CATEGORY, new.RISK_TYPE)
        matching (RISK_ID);
    else
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_RISK_REGISTER_S');
end

-- A link of a risk or a control activity (OWNER, a row of OWNERS) to an assertion, a statement line, a paper or a risk
-- (by KEY in TABLE) as a transfer writes it back. PAPER_RULE(AUDIT_ID, KEY) is 1 where the member may write the link
-- for its target: that a paper names a risk or an activity is written in the paper, and changes as its content does.
-- Every column of a link is its key, so a change keeps them all: one that moved the link would add a second and leave
-- the first. MADE_BY_CALLER, read only, is 1 for a link that the caller's login made, which is how a return tells its
-- own from a colleague's of the same name. SHOWN, a condition on the link L, keeps a link to a paper to the members
-- who may read the paper, as a paper's own lists do: that a paper names a risk or an activity is written in it.
@macro link_sync(VIEW, TRIGGER, TABLE, OWNER, OWNERS, KEY, TARGET, TARGET_KEY, PAPER_RULE, SHOWN)
@rights Audits
create view ${VIEW} as
select L.${OWNER}, L.AUDIT_ID, L.${KEY}, iif(L.CREATEDBY = current_user, 1, 0) as MADE_BY_CALLER
from ${TABLE} L
where @tb_readable(L.AUDIT_ID) and ${SHOWN};

create trigger ${TRIGGER} for ${VIEW} before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1 and ${PAPER_RULE}(old.AUDIT_ID, old.${KEY}) = 1) then
            delete from ${TABLE} where AUDIT_ID = old.AUDIT_ID and ${OWNER} = old.${OWNER} and ${KEY} = old.${KEY};
        else
            execute procedure OFFLINE_MERGE_SKIPPED @row_of3(${VIEW}, ${TABLE}, ${OWNER}, AUDIT_ID, ${KEY});
    end
    else if (USER_MAY_CHANGE_TB(new.AUDIT_ID) = 0 or ${PAPER_RULE}(new.AUDIT_ID, new.${KEY}) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED @row_of3(${VIEW}, ${TABLE}, ${OWNER}, AUDIT_ID, ${KEY});
    else if ((inserting or new.${OWNER} = old.${OWNER} and new.AUDIT_ID = old.AUDIT_ID and new.${KEY} = old.${KEY})
        and exists (select 1 from ${OWNERS} O where O.${OWNER} = new.${OWNER} and O.AUDIT_ID = new.AUDIT_ID)
        and exists (select 1 from ${TARGET} T where T.AUDIT_ID = new.AUDIT_ID and T.${TARGET_KEY} = new.${KEY})) then
        update or insert into ${TABLE} (${OWNER}, AUDIT_ID, ${KEY}) values (new.${OWNER}, new.AUDIT_ID, new.${KEY})
        matching (${OWNER}, AUDIT_ID, ${KEY});
    else
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
end
@end

@macro risk_link_sync(VIEW, TRIGGER, TABLE, KEY, TARGET, TARGET_KEY, PAPER_RULE, SHOWN)
@link_sync(${VIEW}, ${TRIGGER}, ${TABLE}, RISK_ID, AUDIT_RISK_REGISTER, ${KEY}, ${TARGET}, ${TARGET_KEY}, ${PAPER_RULE},
    ${SHOWN})
@end

-- 1 whatever the target: a link to it changes as the register or the control activities do.
@rights none
create function RISK_LINK_ANY_TARGET (AUDIT_ID DOM_ID, TARGET_ID DOM_ID) returns smallint
as
begin
    return 1;
end

-- 1 when the member may read the paper as it stands now, which is what makes it a risk's substantive procedure.
@rights none
create function RISK_LINK_READABLE_PAPER (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns smallint
as
begin
    return iif(USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) > 1, 1, 0);
end

@risk_link_sync(VIEW_USER_AD_RISK_ASSERTS_S, RISK_SYNC_ASSERTS, AD_RISK_ASSERTS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID, RISK_LINK_ANY_TARGET, 1 = 1)
@risk_link_sync(VIEW_USER_AD_RISK_ISITEMS_S, RISK_SYNC_ISITEMS, AD_RISK_ISITEMS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS, ITEM_ID, RISK_LINK_ANY_TARGET, 1 = 1)
@risk_link_sync(VIEW_USER_AD_RISK_SFPITEMS_S, RISK_SYNC_SFPITEMS, AD_RISK_SFPITEMS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ITEM_ID, RISK_LINK_ANY_TARGET, 1 = 1)
@risk_link_sync(VIEW_USER_AD_RISK_SP_S, RISK_SYNC_PROCEDURES, AD_RISK_SUBSTANTIVE_PROCEDURES, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID, RISK_LINK_READABLE_PAPER,
    USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1)
@risk_link_sync(VIEW_USER_AD_DOCT_RISK_IDENT_S, RISK_SYNC_IDENTIFIED, AD_DOCUMENT_RISK_IDENTIFIED, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID, USER_CAN_CHANGE_ITEM_CONTENT,
    USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1)
