-- The views through which an engagement transfer or the installing of an offline copy writes the control activities
-- back, with every column, their code, framework and affects flags included: a row of an engagement whose activities
-- the user may no longer change is skipped without an error, and so is a link whose activity or target the engagement
-- lacks. An activity keeps the key it was sent with; one that another engagement holds is left alone. A change keeps
-- the keys of the row it changes, an assessment's activity and every column of a link: a changed key would write
-- another activity's row, or add a link and leave the one it changes.

@rights Audits
create view VIEW_USER_AUDIT_CA_S as
select A.ACTION_ID, A.AUDIT_ID, @control_columns()
from AUDIT_CONTROL_ACTIONS A
where @ca_readable(A.AUDIT_ID);

-- A new activity that the return of an offline copy brings has its key drawn from the generator before it is written.
@offline_key_guard(CA_SYNC_ACTIONS_KEY, VIEW_USER_AUDIT_CA_S, ACTION_ID, GEN_AUDIT_CONTROL_ACTIONS_ID)
@merge_key_guard(CA_SYNC_ACTIONS_TAKEN, VIEW_USER_AUDIT_CA_S, AUDIT_CONTROL_ACTIONS, ACTION_ID,
    USER_MAY_CHANGE_TB(new.AUDIT_ID))

-- A change keeps the activity's key and engagement: a key changed would write another activity, or one under a key
-- that the generator has not handed out yet.
create trigger CA_SYNC_ACTIONS for VIEW_USER_AUDIT_CA_S before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1) then
            delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = old.ACTION_ID and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED @row_of(VIEW_USER_AUDIT_CA_S, AUDIT_CONTROL_ACTIONS, ACTION_ID);
    end
    else if (USER_MAY_CHANGE_TB(new.AUDIT_ID) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED @row_of(VIEW_USER_AUDIT_CA_S, AUDIT_CONTROL_ACTIONS, ACTION_ID);
    else if ((inserting or new.ACTION_ID = old.ACTION_ID and new.AUDIT_ID = old.AUDIT_ID)
        and not exists (select 1 from AUDIT_CONTROL_ACTIONS O where O.ACTION_ID = new.ACTION_ID
            and O.AUDIT_ID <> new.AUDIT_ID)) then
        update or insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, @control_columns())
        values (new.ACTION_ID, new.AUDIT_ID, new.ACTION_CODE, new.ACTION_NAME, new.ACTION_DESCRIPTION,
            coalesce(new.ACTION_CONTROL_COMPONENT, 0), coalesce(new.ACTION_TYPE, 0), coalesce(new.AFFECT_STATEMENTS, 0),
            coalesce(new.AFFECTS_IMPACT, 0), coalesce(new.AFFECTS_LIKELIHOOD, 0), new.ACTION_COMPONENT,
            new.ACTION_PRINCIPLE, new.ACTION_FOCUS)
        matching (ACTION_ID);
    else
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AUDIT_CA_S');
end

-- A link of an activity (to an assertion, a statement line, a paper or a risk, by KEY in TABLE) as a transfer writes
-- it back.
@macro ca_link_sync(VIEW, TRIGGER, TABLE, KEY, TARGET, TARGET_KEY)
@link_sync(${VIEW}, ${TRIGGER}, ${TABLE}, ACTION_ID, AUDIT_CONTROL_ACTIONS, ${KEY}, ${TARGET}, ${TARGET_KEY},
    RISK_LINK_ANY_TARGET, 1 = 1)
@end

@ca_link_sync(VIEW_USER_AD_CA_ASSERTS_S, CA_SYNC_ASSERTS, AD_CA_ASSERTS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS,
    ASSERTION_ID)
@ca_link_sync(VIEW_USER_AD_CA_ISITEMS_S, CA_SYNC_ISITEMS, AD_CA_ISITEMS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS,
    ITEM_ID)
@ca_link_sync(VIEW_USER_AD_CA_SFPITEMS_S, CA_SYNC_SFPITEMS, AD_CA_SFPITEMS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS,
    ITEM_ID)

-- The papers that test an activity: as the program links and unlinks them, only papers the member may read now are
-- taken or taken off; one he may not read is skipped and counted, and named, for he may be let read it again. The
-- view shows the tests of the papers he may read.
@rights Audits
create view VIEW_USER_AD_CA_SP_S as
select L.ACTION_ID, L.AUDIT_ID, L.ITEM_ID, iif(L.CREATEDBY = current_user, 1, 0) as MADE_BY_CALLER
from AD_CA_CONTROL_TESTS L
where @ca_readable(L.AUDIT_ID) and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1;

@sync_writer(CA_SYNC_TESTS, VIEW_USER_AD_CA_SP_S, USER_MAY_CHANGE_TB,
    @row_of3(VIEW_USER_AD_CA_SP_S, AD_CA_CONTROL_TESTS, ACTION_ID, ITEM_ID, AUDIT_ID),
    if (USER_ITEM_LEVEL_NOW(old.AUDIT_ID, old.ITEM_ID) >= 2) then
        delete from AD_CA_CONTROL_TESTS where AUDIT_ID = old.AUDIT_ID and ACTION_ID = old.ACTION_ID
            and ITEM_ID = old.ITEM_ID;
    else
        execute procedure OFFLINE_MERGE_SKIPPED @row_of3(VIEW_USER_AD_CA_SP_S, AD_CA_CONTROL_TESTS, ACTION_ID, ITEM_ID,
            AUDIT_ID);,
    (inserting or new.ACTION_ID = old.ACTION_ID and new.AUDIT_ID = old.AUDIT_ID and new.ITEM_ID = old.ITEM_ID)
        and exists (select 1 from AUDIT_CONTROL_ACTIONS A where A.ACTION_ID = new.ACTION_ID
            and A.AUDIT_ID = new.AUDIT_ID)
        and exists (select 1 from AS_AUDIT_STEP_ITEMS T where T.AUDIT_ID = new.AUDIT_ID and T.ITEM_ID = new.ITEM_ID),
    if (USER_ITEM_LEVEL_NOW(new.AUDIT_ID, new.ITEM_ID) >= 2) then
        update or insert into AD_CA_CONTROL_TESTS (ACTION_ID, AUDIT_ID, ITEM_ID)
        values (new.ACTION_ID, new.AUDIT_ID, new.ITEM_ID)
        matching (ACTION_ID, AUDIT_ID, ITEM_ID);
    else
        execute procedure OFFLINE_MERGE_SKIPPED @row_of3(VIEW_USER_AD_CA_SP_S, AD_CA_CONTROL_TESTS, ACTION_ID, ITEM_ID,
            AUDIT_ID);)

-- The papers an activity was identified in: what a paper found is its content, which its sign-off rules govern.
@link_sync(VIEW_USER_AD_DOCUMENT_CA_IDEN_S, CA_SYNC_IDENTIFIED, AD_DOCUMENT_CA_IDENTIFIED, ACTION_ID,
    AUDIT_CONTROL_ACTIONS, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID, USER_CAN_CHANGE_ITEM_CONTENT,
    USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1)

@ca_link_sync(VIEW_USER_AD_RISK_CA_S, CA_SYNC_RISKS, AD_RISK_CONTROL_ACTIONS, RISK_ID, AUDIT_RISK_REGISTER, RISK_ID)

-- The assessment of an activity as a transfer writes it back, its answers by design included.
@rights Audits
create view VIEW_USER_AUDIT_CA_ASSESS_S as
select S.ACTION_ID, S.AUDIT_ID, @control_answers(), S.IS_APPROPRIATELY_PLANNED_BD, S.IS_PERSON_SUITABLE_BD,
    S.IS_EMBEDDED_BD, S.IS_PERFORMED_IN_SERIES_BD, S.IS_EFFECTIVE_BD, S.TEST_CONTROL
from AUDIT_CONTROL_ACTIONS_ASSESS S
where @ca_readable(S.AUDIT_ID);

@sync_writer(CA_SYNC_ASSESSMENT, VIEW_USER_AUDIT_CA_ASSESS_S, USER_MAY_CHANGE_TB,
    @row_of2(VIEW_USER_AUDIT_CA_ASSESS_S, AUDIT_CONTROL_ACTIONS_ASSESS, ACTION_ID, AUDIT_ID),
    delete from AUDIT_CONTROL_ACTIONS_ASSESS where ACTION_ID = old.ACTION_ID and AUDIT_ID = old.AUDIT_ID;,
    (inserting or new.ACTION_ID = old.ACTION_ID and new.AUDIT_ID = old.AUDIT_ID)
        and exists (select 1 from AUDIT_CONTROL_ACTIONS A where A.ACTION_ID = new.ACTION_ID
            and A.AUDIT_ID = new.AUDIT_ID),
    update or insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, @control_answers(),
        IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD,
        IS_EFFECTIVE_BD, TEST_CONTROL)
    values (new.ACTION_ID, new.AUDIT_ID, coalesce(new.IS_APPROPRIATELY_PLANNED, 0),
        coalesce(new.IS_PERSON_SUITABLE, 0), coalesce(new.IS_EMBEDDED, 0), coalesce(new.IS_PERFORMED_IN_SERIES, 0),
        coalesce(new.IS_EFFECTIVE, 0), coalesce(new.IS_APPROPRIATELY_PLANNED_BD, 0),
        coalesce(new.IS_PERSON_SUITABLE_BD, 0), coalesce(new.IS_EMBEDDED_BD, 0),
        coalesce(new.IS_PERFORMED_IN_SERIES_BD, 0), coalesce(new.IS_EFFECTIVE_BD, 0), coalesce(new.TEST_CONTROL, 0))
    matching (ACTION_ID, AUDIT_ID);)
