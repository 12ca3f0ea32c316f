-- What a control activity bears on, who wrote it and where it was found, and how the team changes it. A member with
-- read access at the engagement's root reads its activities; only one with full access there changes them, while it
-- is open.

create exception ERRCONTROLACTIONNOTFOUND 'ControlActionNotFound';

@rights none
create table AD_CA_ASSERTS (
    ACTION_ID    DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID     DOM_ID,
    ASSERTION_ID DOM_ID,
    primary key (AUDIT_ID, ACTION_ID, ASSERTION_ID),
    foreign key (AUDIT_ID, ASSERTION_ID) references AS_AUDIT_RISK_ASSERTIONS on delete cascade
);

@rights none
create table AD_CA_SFPITEMS (
    ACTION_ID      DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID       DOM_ID,
    ACCOUNTITEM_ID DOM_ID,
    primary key (AUDIT_ID, ACTION_ID, ACCOUNTITEM_ID),
    foreign key (AUDIT_ID, ACCOUNTITEM_ID) references AS_AUDIT_ACCOUNT_ITEMS on delete cascade
);

@rights none
create table AD_CA_ISITEMS (
    ACTION_ID        DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID         DOM_ID,
    ACCOUNTISITEM_ID DOM_ID,
    primary key (AUDIT_ID, ACTION_ID, ACCOUNTISITEM_ID),
    foreign key (AUDIT_ID, ACCOUNTISITEM_ID) references AS_AUDIT_ACCOUNT_ISITEMS on delete cascade
);

-- The working papers in which an activity was identified.
@engagement_link_table(AD_DOCUMENT_CA_IDENTIFIED, ACTION_ID, AUDIT_CONTROL_ACTIONS, ITEM_ID, AS_AUDIT_STEP_ITEMS, AUDIT_ID,
    ACTION_ID, ITEM_ID)

@ca_list_view(VIEW_USER_AD_CA_ASSERTS, AD_CA_ASSERTS)
@ca_list_view(VIEW_USER_AD_CA_SFPITEMS, AD_CA_SFPITEMS)
@ca_list_view(VIEW_USER_AD_CA_ISITEMS, AD_CA_ISITEMS)

-- The papers an activity was identified in, of those the member may read: what a paper found is its content.
@rights Audits read
create view VIEW_USER_AD_DOCUMENT_CA_IDENT as
select T.* from AD_DOCUMENT_CA_IDENTIFIED T
where @ca_readable(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@assertion_links_view(VIEW_USER_CA_ASSERTIONS, AD_CA_ASSERTS, ACTION_ID)
@line_links_view(VIEW_USER_RD_CA_SFPITEMS, AD_CA_SFPITEMS, ACTION_ID, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS)
@line_links_view(VIEW_USER_RD_CA_ISITEMS, AD_CA_ISITEMS, ACTION_ID, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS)

-- The risks an activity mitigates, with a level for their score: one not rated yet (0) is listed as undefined, one
-- whose score is empty is not.
@rights Audits read
create view VIEW_USER_CONTROL_ACTION_RISKS as
select L.ACTION_ID, L.AUDIT_ID, R.RISK_ID, R.RISK_NAME, R.RISK_LIKELIHOOD, R.RISK_IMPACT, R.RISK_DESCRIPTION,
    R.RISK_SCORE, R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.IS_SIGNIFICANT
from AD_RISK_CONTROL_ACTIONS L
join AUDIT_RISK_REGISTER R on R.RISK_ID = L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID
join AUDIT_RISK_SCORE_TABLE T on T.RISK_SCORE = R.RISK_SCORE
where @ca_readable(L.AUDIT_ID);

-- The papers in which each activity was identified, with what the lists show of them.
@rights Audits read
create view VIEW_USER_AUDIT_STEP_ITEMS_CA as
select L.ACTION_ID, L.AUDIT_ID, I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE,
    I.DOCUMENT_NUMBER, I.ITEM_ACTIVE, I.ACT_IS_ACTIVE
from AD_DOCUMENT_CA_IDENTIFIED L
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID
where I.ACTUAL_ACCESS_LEVEL > 1 and @ca_readable(L.AUDIT_ID);

-- The activities identified in a paper, with the paper's ID, for the members who may read both the activities and
-- the paper: what a paper found is its content.
@rights Audits read
create view VIEW_USER_AUDIT_STEPITEM_CA as
select L.ITEM_ID, A.*
from AD_DOCUMENT_CA_IDENTIFIED L
join AUDIT_CONTROL_ACTIONS A on A.ACTION_ID = L.ACTION_ID and A.AUDIT_ID = L.AUDIT_ID
where @ca_readable(L.AUDIT_ID) and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1;

-- Each activity once that was identified in a paper of the section or of a section below it, among the papers the
-- member may read.
@rights Audits read
create procedure GET_USER_STEP_CONTROL_ACTIONS (STEP_ID DOM_ID, AUDIT_ID DOM_ID)
returns (ACTION_ID DOM_ID, AUDIT_ID_OUT DOM_ID, ACTION_NAME varchar(1024), ACTION_DESCRIPTION varchar(4096),
    ACTION_CONTROL_COMPONENT smallint, ACTION_TYPE smallint, AFFECT_STATEMENTS smallint, AFFECTS_IMPACT smallint,
    AFFECTS_LIKELIHOOD smallint)
as
begin
    if (not @ca_readable(:AUDIT_ID)) then
        exit;
    for select A.ACTION_ID, A.AUDIT_ID, A.ACTION_NAME, A.ACTION_DESCRIPTION, A.ACTION_CONTROL_COMPONENT, A.ACTION_TYPE,
            A.AFFECT_STATEMENTS, A.AFFECTS_IMPACT, A.AFFECTS_LIKELIHOOD
        from AUDIT_CONTROL_ACTIONS A
        where A.AUDIT_ID = :AUDIT_ID and exists (select 1 from AD_DOCUMENT_CA_IDENTIFIED L
            join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID
            join AS_AUDIT_STEP_LINKS S on S.AUDIT_ID = I.AUDIT_ID and S.ID_FROM = I.STEP_ID
            where L.AUDIT_ID = A.AUDIT_ID and L.ACTION_ID = A.ACTION_ID and S.ID_TO = :STEP_ID
                and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1)
        order by A.ACTION_NAME
        into :ACTION_ID, :AUDIT_ID_OUT, :ACTION_NAME, :ACTION_DESCRIPTION, :ACTION_CONTROL_COMPONENT, :ACTION_TYPE,
            :AFFECT_STATEMENTS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD do
        suspend;
end

-- Raised unless the current employee may change the engagement's control activities now.
@rights all
create procedure CHECK_CAN_CHANGE_CONTROLS (AUDIT_ID DOM_ID)
as
begin
    @check_can_change_engagement()
end

-- Raised unless the activity is one of the engagement's; a link to one that was deleted meanwhile is refused by name,
-- and one missed as a colleague's save of it is taken back as a change at the same moment.
@rights none
create procedure CHECK_CONTROL_OF_AUDIT (ACTION_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    if (not exists (select 1 from AUDIT_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID)) then
        @missing_unless_there(AUDIT_CONTROL_ACTIONS, ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID,
            ERRCONTROLACTIONNOTFOUND)
end

@macro control_arguments()
ACTION_NAME varchar(1024), ACTION_DESCRIPTION varchar(4096) = null, ACTION_CONTROL_COMPONENT smallint = 0,
ACTION_TYPE smallint = 0, AFFECT_STATEMENTS smallint = 0, ACTION_CODE DOM_CODE = null, ACTION_COMPONENT DOM_ID = null,
ACTION_PRINCIPLE DOM_ID = null, ACTION_FOCUS DOM_ID = null, AFFECTS_IMPACT smallint = 0, AFFECTS_LIKELIHOOD smallint = 0
@end

@macro control_values()
:ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, coalesce(:ACTION_CONTROL_COMPONENT, 0), coalesce(:ACTION_TYPE, 0),
coalesce(:AFFECT_STATEMENTS, 0), coalesce(:AFFECTS_IMPACT, 0), coalesce(:AFFECTS_LIKELIHOOD, 0), :ACTION_COMPONENT,
:ACTION_PRINCIPLE, :ACTION_FOCUS
@end

-- The key is drawn here and returned: a key that the caller chose could be one that the generator hands out later,
-- and another member's activity would then fail, so a caller's key is refused.
@rights Audits
create procedure ADD_AUDIT_CONTROL_ACTION (ACTION_ID DOM_ID, AUDIT_ID DOM_ID, @control_arguments())
returns (NEW_ACTION_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    if (ACTION_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, @control_columns())
    values (gen_id(GEN_AUDIT_CONTROL_ACTIONS_ID, 1), :AUDIT_ID, @control_values())
    returning ACTION_ID into :NEW_ACTION_ID;
    suspend;
end

-- An activity named but not found, deleted meanwhile, is refused as gone (@row_gone_unless_there), as is a write that
-- finds no row: the editor would otherwise say that it saved what nobody stored. CHANGED_COLUMNS, where given, holds
-- each column the editor changed between commas (",ACTION_NAME,"; blank for none), and only those are written: a
-- colleague may have changed another since the editor read the activity, and the value it read would put that back.
-- Without it every column is written.
@macro control_kept(COLUMN)
@changed_or_stored(${COLUMN}, C.${COLUMN})
@end

@rights Audits
create procedure UPDATE_AUDIT_CONTROL_ACTION (ACTION_ID DOM_ID, @control_arguments(),
    CHANGED_COLUMNS varchar(1000) = null)
as
declare AUDIT_ID DOM_ID;
begin
    if (ACTION_ID is null) then
        exit;
    select AUDIT_ID from AUDIT_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID into :AUDIT_ID;
    if (USER_REACHES_AUDIT_ROW(AUDIT_ID) = 0) then
        @row_gone_unless_there(AUDIT_CONTROL_ACTIONS C,
            C.ACTION_ID = :ACTION_ID and USER_REACHES_AUDIT_ROW(C.AUDIT_ID) = 1)
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    -- The row is held from here, so that what a colleague stored is read and no other save lands before this one.
    if (CHANGED_COLUMNS is not null) then
    begin
        select @control_kept(ACTION_CODE), @control_kept(ACTION_NAME), @control_kept(ACTION_DESCRIPTION),
            @control_kept(ACTION_CONTROL_COMPONENT), @control_kept(ACTION_TYPE), @control_kept(AFFECT_STATEMENTS),
            @control_kept(AFFECTS_IMPACT), @control_kept(AFFECTS_LIKELIHOOD), @control_kept(ACTION_COMPONENT),
            @control_kept(ACTION_PRINCIPLE), @control_kept(ACTION_FOCUS)
        from AUDIT_CONTROL_ACTIONS C where C.ACTION_ID = :ACTION_ID
        with lock
        into :ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, :ACTION_CONTROL_COMPONENT, :ACTION_TYPE,
            :AFFECT_STATEMENTS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD, :ACTION_COMPONENT, :ACTION_PRINCIPLE,
            :ACTION_FOCUS;
        if (row_count = 0) then
            @row_gone_unless_there(AUDIT_CONTROL_ACTIONS, ACTION_ID = :ACTION_ID)
    end
    update AUDIT_CONTROL_ACTIONS set ACTION_CODE = :ACTION_CODE, ACTION_NAME = :ACTION_NAME,
        ACTION_DESCRIPTION = :ACTION_DESCRIPTION,
        ACTION_CONTROL_COMPONENT = coalesce(:ACTION_CONTROL_COMPONENT, 0), ACTION_TYPE = coalesce(:ACTION_TYPE, 0),
        AFFECT_STATEMENTS = coalesce(:AFFECT_STATEMENTS, 0), AFFECTS_IMPACT = coalesce(:AFFECTS_IMPACT, 0),
        AFFECTS_LIKELIHOOD = coalesce(:AFFECTS_LIKELIHOOD, 0), ACTION_COMPONENT = :ACTION_COMPONENT,
        ACTION_PRINCIPLE = :ACTION_PRINCIPLE, ACTION_FOCUS = :ACTION_FOCUS
    where ACTION_ID = :ACTION_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_CONTROL_ACTIONS, ACTION_ID = :ACTION_ID)
end

-- An activity found in a paper: it is stored with everything entered for it, its code and framework included, and
-- with the paper that found it, which the member must be allowed to change.
@rights Audits
create procedure ADD_AD_STEPITEM_CA_IDENTIFY (ACTION_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ID DOM_ID, @control_arguments())
returns (NEW_ACTION_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (ACTION_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, @control_columns())
    values (gen_id(GEN_AUDIT_CONTROL_ACTIONS_ID, 1), :AUDIT_ID, @control_values())
    returning ACTION_ID into :NEW_ACTION_ID;
    insert into AD_DOCUMENT_CA_IDENTIFIED (ACTION_ID, ITEM_ID, AUDIT_ID) values (:NEW_ACTION_ID, :ITEM_ID, :AUDIT_ID);
    suspend;
end

-- Its links, assessment, tests and identifications go with it. An unknown key, and one of an engagement whose team
-- the caller is not on or that he is denied, is refused as gone (ERRROWGONE): the list would otherwise take it off as
-- deleted. That takes it out of every paper it was identified in, which is writing
-- in each of them: a paper that the caller may not change, by its sign-off or his access, keeps the activity.
@rights Audits
create procedure DELETE_AUDIT_CONTROL_ACTION (ACTION_ID DOM_ID)
as
declare AUDIT_ID DOM_ID;
declare PAPER_ID DOM_ID;
begin
    if (ACTION_ID is null) then
        exit;
    select AUDIT_ID from AUDIT_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID into :AUDIT_ID;
    if (USER_REACHES_AUDIT_ROW(AUDIT_ID) = 0) then
        @row_gone_unless_there(AUDIT_CONTROL_ACTIONS C,
            C.ACTION_ID = :ACTION_ID and USER_REACHES_AUDIT_ROW(C.AUDIT_ID) = 1)
    for select AUDIT_ID from AUDIT_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID into :AUDIT_ID do
    begin
        execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
        for select ITEM_ID from AD_DOCUMENT_CA_IDENTIFIED where ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID
            into :PAPER_ID
        do
            execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, PAPER_ID);
        delete from AUDIT_CONTROL_ACTIONS where ACTION_ID = :ACTION_ID;
    end
end

-- A ticked link is stored once; an unticked one is removed.
@macro ca_link_update(RIGHTS, NAME, TABLE, COLUMN, FIRST, SECOND, FLAG)
@rights ${RIGHTS}
create procedure ${NAME} (${FIRST} DOM_ID, ${SECOND} DOM_ID, ${COLUMN} DOM_ID, ${FLAG} smallint)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    execute procedure CHECK_CONTROL_OF_AUDIT(ACTION_ID, AUDIT_ID);
    @link_toggle(${TABLE}, ACTION_ID, ${COLUMN}, ${FLAG})
end
@end

@ca_link_update(Audits, UPDATE_AD_CA_ASSERTS, AD_CA_ASSERTS, ASSERTION_ID, ACTION_ID, AUDIT_ID, ASSERTION_SELECTED)
@ca_link_update(none, UPDATE_AD_CA_SFPITEM_LINK, AD_CA_SFPITEMS, ACCOUNTITEM_ID, AUDIT_ID, ACTION_ID, ITEM_SELECTED)
@ca_link_update(none, UPDATE_AD_CA_ISITEM_LINK, AD_CA_ISITEMS, ACCOUNTISITEM_ID, AUDIT_ID, ACTION_ID, ITEM_SELECTED)

-- The statement lines by the names the editor sends them with.
@rights Audits
create procedure UPDATE_AD_CA_SFPITEM (AUDIT_ID DOM_ID, ACTION_ID DOM_ID, ITEM_ID DOM_ID, ITEM_SELECTED smallint)
as
begin
    execute procedure UPDATE_AD_CA_SFPITEM_LINK(AUDIT_ID, ACTION_ID, ITEM_ID, ITEM_SELECTED);
end

@rights Audits
create procedure UPDATE_AD_CA_ISITEM (AUDIT_ID DOM_ID, ACTION_ID DOM_ID, ITEM_ID DOM_ID, ITEM_SELECTED smallint)
as
begin
    execute procedure UPDATE_AD_CA_ISITEM_LINK(AUDIT_ID, ACTION_ID, ITEM_ID, ITEM_SELECTED);
end

-- Raised unless both ends of a risk's link to an activity are of the engagement. A risk that is not there, as one
-- that a colleague deleted while an activity's editor still offered it, is told as what the change refers to being
-- gone, which is also the answer for a risk of another engagement.
@rights none
create procedure CHECK_RISK_CONTROL_LINK (RISK_ID DOM_ID, ACTION_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    execute procedure CHECK_CONTROL_OF_AUDIT(ACTION_ID, AUDIT_ID);
    if (not exists (select 1 from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID)) then
        @missing_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID, ERRREFERENCEGONE)
end

-- Two members who link a risk to an activity at the same moment make the same link: the second finds the first's.
-- A link, risk or activity that another member takes away meanwhile leaves nothing to link: he is told so, to try
-- again, and never that the link stands.
@rights Audits
create procedure ADD_AD_RISK_CONTROL_ACTIONS (RISK_ID DOM_ID, ACTION_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_RISK_CONTROL_LINK(RISK_ID, ACTION_ID, AUDIT_ID);
    @link_made_once(AD_RISK_CONTROL_ACTIONS, RISK_ID, ACTION_ID)
end

-- A link that another member takes away at the same moment may be lost to the delete between finding and removing
-- it: both changed the same data at once, and the member is told so, to try again.
@rights Audits
create procedure DELETE_AD_RISK_CONTROL_ACTIONS (RISK_ID DOM_ID, ACTION_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    begin
        delete from AD_RISK_CONTROL_ACTIONS where RISK_ID = :RISK_ID and ACTION_ID = :ACTION_ID and AUDIT_ID = :AUDIT_ID;
        when any do
            exception ERRCHANGEDBYANOTHERUSER;
    end
end

-- A link whose risk or activity was changed: the link that it was is replaced by the one it is now. One that another
-- member takes away or makes at the same moment is told as their change, as when a link is added.
@rights Audits
create procedure UPDATE_AD_RISK_CONTROL_ACTIONS (RISK_ID DOM_ID, ACTION_ID DOM_ID, AUDIT_ID DOM_ID,
    OLD_RISK_ID DOM_ID = null, OLD_ACTION_ID DOM_ID = null)
as
begin
    execute procedure CHECK_RISK_CONTROL_LINK(RISK_ID, ACTION_ID, AUDIT_ID);
    if (OLD_RISK_ID is not null or OLD_ACTION_ID is not null) then
    begin
        delete from AD_RISK_CONTROL_ACTIONS where AUDIT_ID = :AUDIT_ID
            and RISK_ID = coalesce(:OLD_RISK_ID, :RISK_ID) and ACTION_ID = coalesce(:OLD_ACTION_ID, :ACTION_ID);
        when any do
            exception ERRCHANGEDBYANOTHERUSER;
    end
    execute procedure ADD_AD_RISK_CONTROL_ACTIONS(RISK_ID, ACTION_ID, AUDIT_ID);
end

-- While an engagement is copied, the copy's key for each of its activities. The risk register's copy runs before and
-- fills GTT_COPIED_AUDIT_RISKS; the links follow when both were copied.
@copied_keys(GTT_COPIED_CONTROLS, ACTION_ID)

-- With "RACA;" every control activity with what it bears on, its assessment and tests; its papers, lines and
-- assertions as far as the copy has them; its responsible persons when the copy is for the same client; with "RARR;"
-- too, its links to the copied risks.
@rights none
create procedure COPY_AUDIT_CONTROL_ACTIONS (@copy_step_arguments())
as
begin
    @copy_keys(RACA, GTT_COPIED_CONTROLS, ACTION_ID, GEN_AUDIT_CONTROL_ACTIONS_ID, AUDIT_CONTROL_ACTIONS)

    insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, @control_columns())
    select C.NEW_ACTION_ID, :NEW_AUDIT_ID, @control_columns()
    from GTT_COPIED_CONTROLS C join AUDIT_CONTROL_ACTIONS on ACTION_ID = C.OLD_ACTION_ID;

    insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, @control_answers(), IS_APPROPRIATELY_PLANNED_BD,
        IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, IS_EFFECTIVE_BD, TEST_CONTROL)
    select C.NEW_ACTION_ID, :NEW_AUDIT_ID, @control_answers(), IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD,
        IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, IS_EFFECTIVE_BD, TEST_CONTROL
    from GTT_COPIED_CONTROLS C join AUDIT_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = C.OLD_ACTION_ID
    where S.AUDIT_ID = :OLD_AUDIT_ID;

    @copy_links(AD_CA_ASSERTS, ACTION_ID, GTT_COPIED_CONTROLS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID)
    @copy_links(AD_CA_SFPITEMS, ACTION_ID, GTT_COPIED_CONTROLS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ITEM_ID)
    @copy_links(AD_CA_ISITEMS, ACTION_ID, GTT_COPIED_CONTROLS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS, ITEM_ID)
    @copy_links(AD_DOCUMENT_CA_IDENTIFIED, ACTION_ID, GTT_COPIED_CONTROLS, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID)
    @copy_links(AD_CA_CONTROL_TESTS, ACTION_ID, GTT_COPIED_CONTROLS, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID)

    if ((select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID)
        = (select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :NEW_AUDIT_ID)) then
        insert into AD_CA_RESPONSIBLE_PERSONS (ACTION_ID, AUDIT_ID, EMPLOYEE_ID)
        select C.NEW_ACTION_ID, :NEW_AUDIT_ID, P.EMPLOYEE_ID
        from AD_CA_RESPONSIBLE_PERSONS P join GTT_COPIED_CONTROLS C on C.OLD_ACTION_ID = P.ACTION_ID
        where P.AUDIT_ID = :OLD_AUDIT_ID;

    if (HAS_COPY_OPTION(OPTIONS, 'RARR') = 1) then
        insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID)
        select R.NEW_RISK_ID, C.NEW_ACTION_ID, :NEW_AUDIT_ID
        from AD_RISK_CONTROL_ACTIONS L
        join GTT_COPIED_CONTROLS C on C.OLD_ACTION_ID = L.ACTION_ID
        join GTT_COPIED_AUDIT_RISKS R on R.OLD_RISK_ID = L.RISK_ID
        where L.AUDIT_ID = :OLD_AUDIT_ID;
end

