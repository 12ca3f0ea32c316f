-- An engagement's risks. Their keys are unique across engagements.

@rights none @key
create table AUDIT_RISK_REGISTER (
    RISK_ID                  DOM_ID,
    AUDIT_ID                 DOM_ID not null references AUDIT_AUDITS on delete cascade,
    @risk_definitions(),
    RESIDUAL_RISK_LIKELIHOOD DOM_RISK_RATING,
    RESIDUAL_RISK_IMPACT     DOM_RISK_RATING,
    RESIDUAL_RISK_SCORE      bigint computed by (RESIDUAL_RISK_LIKELIHOOD * RESIDUAL_RISK_IMPACT)
);

-- The register as the planning's views name it, for the members who may read the engagement's root: the register is
-- the whole engagement's.
@rights Audits read
create view VIEW_RISK_REGISTER as
select R.* from AUDIT_RISK_REGISTER R where @tb_readable(R.AUDIT_ID);

-- The papers that are a risk's substantive procedures.
@rights none
create table AD_RISK_SUBSTANTIVE_PROCEDURES (
    RISK_ID  DOM_ID references AUDIT_RISK_REGISTER on delete cascade,
    ITEM_ID  DOM_ID,
    AUDIT_ID DOM_ID references AUDIT_AUDITS on delete cascade,
    primary key (RISK_ID, ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

create exception ERRRISKRATINGOUTOFRANGE 'RiskRatingOutOfRange';
create exception ERRRISKLINKTARGETMISSING 'RiskLinkTargetMissing';

-- The register with the level of each risk's score, for the members who may read the engagement's root. The join is
-- inner: the level table has a row for every product of two ratings.
@rights Audits read
create view VIEW_USER_RISK_REGISTER as
select R.*, T.RISK_LEVEL
from AUDIT_RISK_REGISTER R
join AUDIT_RISK_SCORE_TABLE T on T.RISK_SCORE = R.RISK_SCORE
where @tb_readable(R.AUDIT_ID);

-- Raised unless the engagement is there and open, and the current employee has full access at its root: what belongs
-- to the whole engagement (its register, control activities and statement analyses) is changed so.
@macro check_can_change_engagement()
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)) then
    begin
        @check_team_of_missing_audit(:AUDIT_ID)
        exception ERRINCORRECTOPERATION;
    end
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
@end

-- The register is the whole engagement's: a member changes it with full access to the engagement, while it is open.
@rights none
create procedure CHECK_CAN_CHANGE_RISKS (AUDIT_ID DOM_ID)
as
begin
    @check_can_change_engagement()
end

-- Each pair is rated from 1 to 5, or 0 while it is not rated yet; the inherent pair is always given. 1 when the
-- ratings fit, else 0.
@rights none
create function RISK_RATINGS_FIT (RISK_LIKELIHOOD smallint, RISK_IMPACT smallint, RISK_LIKELIHOOD_CAI smallint,
    RISK_IMPACT_CAI smallint, RESIDUAL_RISK_LIKELIHOOD smallint, RESIDUAL_RISK_IMPACT smallint) returns smallint
as
begin
    return iif(RISK_LIKELIHOOD between 0 and 5 and RISK_IMPACT between 0 and 5
        and coalesce(RISK_LIKELIHOOD_CAI, 0) between 0 and 5 and coalesce(RISK_IMPACT_CAI, 0) between 0 and 5
        and coalesce(RESIDUAL_RISK_LIKELIHOOD, 0) between 0 and 5
        and coalesce(RESIDUAL_RISK_IMPACT, 0) between 0 and 5, 1, 0);
end

@rights none
create procedure CHECK_RISK_RATINGS (RISK_LIKELIHOOD smallint, RISK_IMPACT smallint, RISK_LIKELIHOOD_CAI smallint,
    RISK_IMPACT_CAI smallint, RESIDUAL_RISK_LIKELIHOOD smallint, RESIDUAL_RISK_IMPACT smallint)
as
begin
    if (RISK_RATINGS_FIT(RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD,
        RESIDUAL_RISK_IMPACT) = 0) then
        exception ERRRISKRATINGOUTOFRANGE;
end

@macro risk_arguments()
RISK_ID DOM_ID, AUDIT_ID DOM_ID, RISK_CODE varchar(20), RISK_NAME varchar(1024), RISK_DESCRIPTION varchar(4096),
    RISK_LIKELIHOOD smallint, RISK_IMPACT smallint, RISK_LIKELIHOOD_CAI smallint, RISK_IMPACT_CAI smallint,
    RESIDUAL_RISK_LIKELIHOOD smallint, RESIDUAL_RISK_IMPACT smallint, IS_SIGNIFICANT smallint, IS_FRAUD_RISK smallint,
    AFFECT_STATEMENTS smallint, AFFECT_MATERIALITY smallint, RISK_CATEGORY DOM_ID, RISK_TYPE DOM_ID
@end

-- A risk whose significance nobody set is significant when its inherent score ranks high or very high. The key is
-- drawn here and returned: a key that the caller chose could be one that the generator hands out later, and another
-- member's risk would then fail, so a caller's key is refused.
@rights Audits
create procedure ADD_AUDIT_RISK_REGISTER (@risk_arguments())
returns (NEW_RISK_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_RISKS(AUDIT_ID);
    execute procedure CHECK_RISK_RATINGS(RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI,
        RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT);
    if (RISK_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    if (IS_SIGNIFICANT is null) then
        IS_SIGNIFICANT = iif(coalesce((select RISK_LEVEL from AUDIT_RISK_SCORE_TABLE
            where RISK_SCORE = :RISK_LIKELIHOOD * :RISK_IMPACT), 0) > 2, 1, 0);
    RISK_ID = gen_id(GEN_AUDIT_RISK_REGISTER_ID, 1);
    insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD,
        RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT,
        IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE)
    values (:RISK_ID, :AUDIT_ID, :RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT,
        coalesce(:RISK_LIKELIHOOD_CAI, 0), coalesce(:RISK_IMPACT_CAI, 0), coalesce(:RESIDUAL_RISK_LIKELIHOOD, 0),
        coalesce(:RESIDUAL_RISK_IMPACT, 0), :IS_SIGNIFICANT, coalesce(:IS_FRAUD_RISK, 0),
        coalesce(:AFFECT_STATEMENTS, 0), coalesce(:AFFECT_MATERIALITY, 0), :RISK_CATEGORY, :RISK_TYPE);
    NEW_RISK_ID = RISK_ID;
    suspend;
end

-- The risk's own engagement is checked, whatever AUDIT_ID the caller gives. A risk named but not found, deleted
-- meanwhile, is refused as gone (@row_gone_unless_there) to one who may change the risks of the engagement he names,
-- as is a write that finds no row: the caller's window would
-- otherwise say that it saved what nobody stored. CHANGED_COLUMNS, where given, holds each column the editor changed
-- between commas (",RISK_NAME,"; blank for none), and only those are written: a colleague may have changed another
-- since the editor read the risk, and the value it read would put that back. Without it every column is written.
@macro risk_kept(COLUMN)
@changed_or_stored(${COLUMN}, R.${COLUMN})
@end

@rights Audits
create procedure UPDATE_AUDIT_RISK_REGISTER (@risk_arguments(), CHANGED_COLUMNS varchar(1000) = null)
as
declare OWNER_ID DOM_ID;
begin
    if (RISK_ID is null) then
        exit;
    select AUDIT_ID from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID into :OWNER_ID;
    if (USER_REACHES_AUDIT_ROW(OWNER_ID) = 0) then
    begin
        execute procedure CHECK_CAN_CHANGE_RISKS(AUDIT_ID);
        @row_gone_unless_there(AUDIT_RISK_REGISTER R,
            R.RISK_ID = :RISK_ID and USER_REACHES_AUDIT_ROW(R.AUDIT_ID) = 1)
    end
    execute procedure CHECK_CAN_CHANGE_RISKS(OWNER_ID);
    -- The row is held from here, so that what a colleague stored is read, and its ratings checked with the rest.
    if (CHANGED_COLUMNS is not null) then
    begin
        select @risk_kept(RISK_CODE), @risk_kept(RISK_NAME), @risk_kept(RISK_DESCRIPTION), @risk_kept(RISK_LIKELIHOOD),
            @risk_kept(RISK_IMPACT), @risk_kept(RISK_LIKELIHOOD_CAI), @risk_kept(RISK_IMPACT_CAI),
            @risk_kept(RESIDUAL_RISK_LIKELIHOOD), @risk_kept(RESIDUAL_RISK_IMPACT), @risk_kept(IS_SIGNIFICANT),
            @risk_kept(IS_FRAUD_RISK), @risk_kept(AFFECT_STATEMENTS), @risk_kept(AFFECT_MATERIALITY),
            @risk_kept(RISK_CATEGORY), @risk_kept(RISK_TYPE)
        from AUDIT_RISK_REGISTER R where R.RISK_ID = :RISK_ID
        with lock
        into :RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_LIKELIHOOD_CAI,
            :RISK_IMPACT_CAI, :RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, :IS_SIGNIFICANT, :IS_FRAUD_RISK,
            :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_CATEGORY, :RISK_TYPE;
        if (row_count = 0) then
            @row_gone_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID)
    end
    execute procedure CHECK_RISK_RATINGS(RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI,
        RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT);
    update AUDIT_RISK_REGISTER set RISK_CODE = :RISK_CODE, RISK_NAME = :RISK_NAME,
        RISK_DESCRIPTION = :RISK_DESCRIPTION, RISK_LIKELIHOOD = :RISK_LIKELIHOOD, RISK_IMPACT = :RISK_IMPACT,
        RISK_LIKELIHOOD_CAI = coalesce(:RISK_LIKELIHOOD_CAI, 0), RISK_IMPACT_CAI = coalesce(:RISK_IMPACT_CAI, 0),
        RESIDUAL_RISK_LIKELIHOOD = coalesce(:RESIDUAL_RISK_LIKELIHOOD, 0),
        RESIDUAL_RISK_IMPACT = coalesce(:RESIDUAL_RISK_IMPACT, 0), IS_SIGNIFICANT = coalesce(:IS_SIGNIFICANT, 0),
        IS_FRAUD_RISK = coalesce(:IS_FRAUD_RISK, 0), AFFECT_STATEMENTS = coalesce(:AFFECT_STATEMENTS, 0),
        AFFECT_MATERIALITY = coalesce(:AFFECT_MATERIALITY, 0), RISK_CATEGORY = :RISK_CATEGORY, RISK_TYPE = :RISK_TYPE
    where RISK_ID = :RISK_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID)
end

-- Its links go with it. That takes it out of every paper it was identified in, which is writing in each of them: a
-- paper that the caller may not change, by its sign-off or his access, keeps the risk in the register. A risk named but
-- not found, or of an engagement whose team the caller is not on, or not deleted, is refused as gone, as in
-- UPDATE_AUDIT_RISK_REGISTER.
@rights Audits
create procedure DELETE_AUDIT_RISK_REGISTER (RISK_ID DOM_ID)
as
declare OWNER_ID DOM_ID;
declare PAPER_ID DOM_ID;
begin
    if (RISK_ID is null) then
        exit;
    select AUDIT_ID from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID into :OWNER_ID;
    if (USER_REACHES_AUDIT_ROW(OWNER_ID) = 0) then
        @row_gone_unless_there(AUDIT_RISK_REGISTER R,
            R.RISK_ID = :RISK_ID and USER_REACHES_AUDIT_ROW(R.AUDIT_ID) = 1)
    execute procedure CHECK_CAN_CHANGE_RISKS(OWNER_ID);
    for select ITEM_ID from AD_DOCUMENT_RISK_IDENTIFIED where RISK_ID = :RISK_ID and AUDIT_ID = :OWNER_ID
        into :PAPER_ID
    do
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(OWNER_ID, PAPER_ID);
    delete from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID)
end

-- A link of a risk to an assertion or a statement line: SELECTED 1 makes it, 0 removes it. The risk and the target
-- must be of the engagement named; either missed as a colleague's save of it is taken back is refused as a change at
-- the same moment.
@macro risk_link_update(PROCEDURE, TABLE, KEY, TARGET, TARGET_KEY)
@rights Audits
create procedure ${PROCEDURE} (RISK_ID DOM_ID, AUDIT_ID DOM_ID, ${KEY} DOM_ID, SELECTED smallint)
as
begin
    execute procedure CHECK_CAN_CHANGE_RISKS(AUDIT_ID);
    if (not exists (select 1 from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID)) then
        @missing_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID, ERRINCORRECTOPERATION)
    if (SELECTED = 1
        and not exists (select 1 from ${TARGET} where AUDIT_ID = :AUDIT_ID and ${TARGET_KEY} = :${KEY})) then
        @missing_unless_there(${TARGET}, AUDIT_ID = :AUDIT_ID and ${TARGET_KEY} = :${KEY}, ERRRISKLINKTARGETMISSING)
    @link_toggle(${TABLE}, RISK_ID, ${KEY}, SELECTED)
end
@end

@risk_link_update(UPDATE_AD_RISK_ASSERTS, AD_RISK_ASSERTS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID)
@risk_link_update(UPDATE_AD_RISK_SFPITEM, AD_RISK_SFPITEMS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ITEM_ID)
@risk_link_update(UPDATE_AD_RISK_ISITEM, AD_RISK_ISITEMS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS, ITEM_ID)

-- While an engagement is copied, the copy's key for each of its risks, by which the copy of the control activities
-- maps their links.
@copied_keys(GTT_COPIED_AUDIT_RISKS, RISK_ID)

-- With "RARR;" the risks travel under new keys with every column, and with them what they were identified in, their
-- assertions, statement lines and substantive procedures. It runs once the papers and lines of the copy are there.
@rights none
create procedure COPY_AUDIT_RISKS (@copy_step_arguments())
as
begin
    @copy_keys(RARR, GTT_COPIED_AUDIT_RISKS, RISK_ID, GEN_AUDIT_RISK_REGISTER_ID, AUDIT_RISK_REGISTER)

    insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, @risk_columns(), RESIDUAL_RISK_LIKELIHOOD,
        RESIDUAL_RISK_IMPACT)
    select C.NEW_RISK_ID, :NEW_AUDIT_ID, @risk_columns(), RESIDUAL_RISK_LIKELIHOOD, RESIDUAL_RISK_IMPACT
    from GTT_COPIED_AUDIT_RISKS C
    join AUDIT_RISK_REGISTER on RISK_ID = C.OLD_RISK_ID;

    @copy_links(AD_RISK_ASSERTS, RISK_ID, GTT_COPIED_AUDIT_RISKS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID)
    @copy_links(AD_RISK_SFPITEMS, RISK_ID, GTT_COPIED_AUDIT_RISKS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ITEM_ID)
    @copy_links(AD_RISK_ISITEMS, RISK_ID, GTT_COPIED_AUDIT_RISKS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS, ITEM_ID)
    @copy_links(AD_RISK_SUBSTANTIVE_PROCEDURES, RISK_ID, GTT_COPIED_AUDIT_RISKS, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID)
    @copy_links(AD_DOCUMENT_RISK_IDENTIFIED, RISK_ID, GTT_COPIED_AUDIT_RISKS, ITEM_ID, AS_AUDIT_STEP_ITEMS, ITEM_ID)
end
