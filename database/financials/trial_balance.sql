-- An engagement's trial balance: per account of its chart and per group of its trial-balance tree, the opening
-- balance, the turnover and the closing balance, debit and credit, kept in three versions: the client's trial balance
-- as received (initial, with the auditor's notes on accounts), the client's final one after the audit (control) and that
-- of the previous period. The whole team reads it with at least read access to the engagement's root section; only a
-- member with full access there changes it, and only while the engagement is open.

-- The current employee's level on each engagement whose team he is on, as his row of the root section holds it:
-- 1 denied, 2 read, 3 full, 4 controller; 4 where access goes unchecked (ACCESS_UNCHECKED).
@rights none
create view VIEW_CURRENT_AUDIT_LEVELS as
select T.AUDIT_ID, T.EMPLOYEE_ID,
    cast(iif(ACCESS_UNCHECKED() = 1, 4, coalesce(L.ACTUAL_ACCESS_LEVEL, 1))
        as smallint) as ACCESS_LEVEL
from VIEW_CURRENT_EMPLOYEE_TEAMS T
join AUDIT_AUDITS A on A.AUDIT_ID = T.AUDIT_ID
left join AS_ACL_STEPS L on L.AUDIT_ID = T.AUDIT_ID and L.STEP_ID = A.AUDIT_STEP_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID;

-- The condition that keeps a view to the engagements whose trial balance the user may read.
@macro tb_readable(AUDIT_ID)
exists (select 1 from VIEW_CURRENT_AUDIT_LEVELS TB_LEVEL
    where TB_LEVEL.AUDIT_ID = ${AUDIT_ID} and TB_LEVEL.ACCESS_LEVEL > 1)
@end

-- The same as a join, for a view of many rows to an engagement: the user's level (TB_LEVEL) is read once for each of
-- his engagements, where the condition asks again for every row.
@macro tb_readable_join(AUDIT_ID)
join VIEW_CURRENT_AUDIT_LEVELS TB_LEVEL on TB_LEVEL.AUDIT_ID = ${AUDIT_ID} and TB_LEVEL.ACCESS_LEVEL > 1
@end

@rights none
create function USER_AUDIT_LEVEL (AUDIT_ID DOM_ID) returns smallint
as
begin
    return coalesce((select ACCESS_LEVEL from VIEW_CURRENT_AUDIT_LEVELS where AUDIT_ID = :AUDIT_ID), 1);
end

-- Raises unless the current employee may change the engagement's trial balance, its adjusting entries' effect aside:
-- ERRNOTATEAMMEMBER off the team, ERRAUDITISCOMPLETED on a completed engagement, ERRNOPERMISSIONS below full access to
-- its root section, ERRINCORRECTOPERATION for an engagement that does not exist. A copy or deletion of the whole
-- engagement passes.
-- The engagements whose trial balance a procedure of this transaction has checked and is writing now, so that the
-- tables' guards need not ask again for each row. Only those procedures write it, and no login may.
@rights none @stamps none @log none
create global temporary table GTT_TB_CHECKED_AUDITS (
    AUDIT_ID DOM_ID primary key
) on commit delete rows;

@rights all
create procedure CHECK_CAN_CHANGE_TB (AUDIT_ID DOM_ID)
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1
        or exists (select 1 from GTT_TB_CHECKED_AUDITS C where C.AUDIT_ID = :AUDIT_ID)) then
        exit;
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)) then
    begin
        @check_team_of_missing_audit(:AUDIT_ID)
        exception ERRINCORRECTOPERATION;
    end
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    -- A transaction that reads as of its start, as a ledger's window does, holds the member's team row and access to
    -- the root from its first write on (CHECK_IS_AUDIT_EDITABLE), so that what it reads of them stands now.
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

@macro tb_amounts()
NS_DT DOM_MONEY, NS_KT DOM_MONEY, OB_DT DOM_MONEY, OB_KT DOM_MONEY, KS_DT DOM_MONEY, KS_KT DOM_MONEY
@end

@macro tb_has_values()
HAS_VALUES smallint computed by (iif(coalesce(NS_DT, 0) <> 0 or coalesce(NS_KT, 0) <> 0 or coalesce(OB_DT, 0) <> 0
    or coalesce(OB_KT, 0) <> 0 or coalesce(KS_DT, 0) <> 0 or coalesce(KS_KT, 0) <> 0, 1, 0))
@end

@macro tb_keys()
primary key (AUDIT_ID, REPORT_ID, ACCOUNT_ID),
foreign key (AUDIT_ID, ACCOUNT_ID) references AS_AUDIT_ACCOUNTCHART on delete cascade,
foreign key (AUDIT_ID, REPORT_ID) references AS_AUDIT_TB_REPORTS on delete cascade
@end

-- The initial version, per group of the tree: the main trial balance and its sub-balances.
@rights none
create table AD_TB_START (
    ACCOUNT_ID DOM_ID not null,
    AUDIT_ID   DOM_ID not null,
    REPORT_ID  DOM_ID not null,
    @tb_amounts(),
    NOTES      DOM_MEMO,
    @tb_has_values(),
    @tb_keys()
);

-- The control version, of the main trial balance.
@rights none
create table AD_TB_FINISH (
    ACCOUNT_ID DOM_ID not null,
    AUDIT_ID   DOM_ID not null,
    REPORT_ID  DOM_ID not null,
    @tb_amounts(),
    @tb_has_values(),
    @tb_keys()
);

-- The previous period's version, of the main trial balance.
@rights none
create table AD_TB_PREVIOUS (
    ACCOUNT_ID DOM_ID not null,
    AUDIT_ID   DOM_ID not null,
    REPORT_ID  DOM_ID not null,
    @tb_amounts(),
    @tb_has_values(),
    @tb_keys()
);

@macro guard_tb_rows(TRIGGER, TABLE)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    -- The engagement that a procedure has checked already is let through here, without a call for each row.
    if (not inserting and not exists (select 1 from GTT_TB_CHECKED_AUDITS C where C.AUDIT_ID = old.AUDIT_ID)) then
        execute procedure CHECK_CAN_CHANGE_TB(old.AUDIT_ID);
    if (not deleting and new.AUDIT_ID is distinct from old.AUDIT_ID
        and not exists (select 1 from GTT_TB_CHECKED_AUDITS C where C.AUDIT_ID = new.AUDIT_ID)) then
        execute procedure CHECK_CAN_CHANGE_TB(new.AUDIT_ID);
end
@end

@guard_tb_rows(AD_TB_START_GUARD, AD_TB_START)
@guard_tb_rows(AD_TB_FINISH_GUARD, AD_TB_FINISH)
@guard_tb_rows(AD_TB_PREVIOUS_GUARD, AD_TB_PREVIOUS)

-- An account that adjusting entries use stays, and so does one that a lead schedule's cell bears a tickmark on, and a
-- group that entries are booked against, unless the whole engagement is deleted: the entries would lose their lines
-- or their trial balance, and the tickmark its cell, without anyone asking.
create trigger AS_AUDIT_ACCOUNTCHART_ENTRIES for AS_AUDIT_ACCOUNTCHART before delete position 6
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 1) then
        exit;
    if (exists (select 1 from AD_ADJUSTMENT_ENTRIES E
        where E.ACCOUNT_ID = old.ACCOUNT_ID and E.AUDIT_ID = old.AUDIT_ID)) then
        exception ERRACCOUNTHASIDENTIFIEDERRORS;
    if (exists (select 1 from AD_IT_LEADSCHEDULE_TICKMARKS C
        where C.ACCOUNT_ID = old.ACCOUNT_ID and C.AUDIT_ID = old.AUDIT_ID)) then
        exception ERRACCOUNTHASTICKMARKINLS;
end

create exception ERRTBREPORTHASADJUSTMENTS 'TBReportHasAdjustments';

create trigger AS_AUDIT_TB_REPORTS_ENTRIES for AS_AUDIT_TB_REPORTS before delete position 6
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0 and exists (select 1 from AD_ADJUSTMENTS A
        where A.REPORT_ID = old.ITEM_ID and A.AUDIT_ID = old.AUDIT_ID)) then
        exception ERRTBREPORTHASADJUSTMENTS;
end

-- The rows of a version with their group, account and mapped statement lines.
@macro tb_version_view(VIEW, TABLE, NOTES)
@rights Audits read
create view ${VIEW} as
select T.ACCOUNT_ID, T.AUDIT_ID, T.REPORT_ID, R.PARENT_ID as PARENT_REPORT_ID, R.ITEM_NO as REPORT_NO,
    R.ITEM_NAME as REPORT_NAME, R.CHILD_TYPE, C.ACCOUNT_SHIF, C.ACCOUNT_NAME,
    C.ACCOUNTITEM_ID, SFP.ITEM_SHIF as ACCOUNTITEM_SHIF, SFP.ITEM_NAME as ACCOUNTITEM_NAME,
    C.ACCOUNTISITEM_ID, INC.ITEM_SHIF as ACCOUNTISITEM_SHIF, INC.ITEM_NAME as ACCOUNTISITEM_NAME,
    C.ACCOUNTFSITEM_ID, FS.ITEM_CODE as ACCOUNTFSITEM_CODE, FS.ITEM_NAME as ACCOUNTFSITEM_NAME,
    T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, T.KS_KT, ${NOTES} as NOTES, T.HAS_VALUES
from ${TABLE} T
@tb_readable_join(T.AUDIT_ID)
join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = T.REPORT_ID and R.AUDIT_ID = T.AUDIT_ID
join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID
left join AS_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID;
@end

@tb_version_view(VIEW_AD_TB_START, AD_TB_START, T.NOTES)
@tb_version_view(VIEW_AD_TB_FINISH, AD_TB_FINISH, cast(null as blob sub_type text))
@tb_version_view(VIEW_AD_TB_PREVIOUS, AD_TB_PREVIOUS, cast(null as blob sub_type text))

-- The group of the engagement's main trial balance: the first root of its tree, made with this name when there is
-- none, which needs the right to change the trial balance.
@rights Audits
create procedure REPORTDATA_GET_REPORT_ID (AUDIT_ID DOM_ID, REPORT_NAME varchar(30))
returns (REPORT_ID DOM_ID)
as
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exception ERRNOTATEAMMEMBER;
    select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :AUDIT_ID and PARENT_ID is null order by ITEM_NO,
        ITEM_ID
    into :REPORT_ID;
    -- Two members who open the trial balance at once would each add a root group, and the amounts that one of them
    -- stores would stand in a group that no window after them reads: the one who is about to add it takes the turn
    -- first and looks again.
    if (REPORT_ID is null) then
    begin
        execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
        execute procedure CORE_TAKE_TURN('AS_AUDIT_TB_REPORTS', AUDIT_ID);
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    end
    if (REPORT_ID is null) then
    begin
        REPORT_ID = gen_id(GEN_AUDIT_TB_REPORTS_ID, 1);
        insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
        values (:REPORT_ID, :AUDIT_ID, null, 0, coalesce(:REPORT_NAME, ''), 0);
    end
end

-- The root group of an engagement, or null.
@rights none
create function TB_ROOT_REPORT (AUDIT_ID DOM_ID) returns DOM_ID
as
begin
    return (select first 1 ITEM_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :AUDIT_ID and PARENT_ID is null
        order by ITEM_NO, ITEM_ID);
end

-- An amount that the editor left as it read it is taken as stored now, or as none where the row is gone.
@macro tb_amount_kept(COLUMN)
${COLUMN} = iif(position(',${COLUMN},' in CHANGED_COLUMNS) > 0, ${COLUMN}, STORED_${COLUMN});
@end

-- Stores the six amounts of an account in a group, or, all six being null, removes them: the row goes, unless it is
-- an initial row that still carries notes, which keep their row. CHANGED_COLUMNS, where given, names the amounts that
-- the editor changed (",KS_DT,KS_KT,"): the others are written as the row holds them when it is written, so that an
-- amount a colleague stored meanwhile in another column of the account stays. Without it all six are written.
@macro tb_store_procedure(NAME, TABLE, KEEPS_NOTES)
@rights Audits
create procedure ${NAME} (ACCOUNT_ID DOM_ID, AUDIT_ID DOM_ID, REPORT_ID DOM_ID, @tb_amounts(),
    CHANGED_COLUMNS varchar(100) = null)
as
declare STORED_NS_DT DOM_MONEY;
declare STORED_NS_KT DOM_MONEY;
declare STORED_OB_DT DOM_MONEY;
declare STORED_OB_KT DOM_MONEY;
declare STORED_KS_DT DOM_MONEY;
declare STORED_KS_KT DOM_MONEY;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    if (REPORT_ID is null or REPORT_ID < 1) then
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
    begin
        select T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, T.KS_KT
        from ${TABLE} T where T.ACCOUNT_ID = :ACCOUNT_ID and T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :REPORT_ID
        with lock
        into :STORED_NS_DT, :STORED_NS_KT, :STORED_OB_DT, :STORED_OB_KT, :STORED_KS_DT, :STORED_KS_KT;
        @tb_amount_kept(NS_DT)
        @tb_amount_kept(NS_KT)
        @tb_amount_kept(OB_DT)
        @tb_amount_kept(OB_KT)
        @tb_amount_kept(KS_DT)
        @tb_amount_kept(KS_KT)
    end
    if (NS_DT is null and NS_KT is null and OB_DT is null and OB_KT is null and KS_DT is null and KS_KT is null) then
    begin
        delete from ${TABLE} T where T.ACCOUNT_ID = :ACCOUNT_ID and T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :REPORT_ID
            and not (${KEEPS_NOTES});
        update ${TABLE} set NS_DT = null, NS_KT = null, OB_DT = null, OB_KT = null, KS_DT = null, KS_KT = null
        where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID;
    end
    else
    begin
        update or insert into ${TABLE} (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)
        matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
        -- Two who enter the account's first amounts at the same moment both add its row; the later one is told.
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
end
@end

@tb_store_procedure(UPDATE_AD_TB_START, AD_TB_START, T.NOTES is not null and char_length(T.NOTES) > 0)
@tb_store_procedure(UPDATE_AD_TB_FINISH, AD_TB_FINISH, 1 = 0)
@tb_store_procedure(UPDATE_AD_TB_PREVIOUS, AD_TB_PREVIOUS, 1 = 0)

-- The note on an account in a group of the initial version; an empty note on a row without amounts takes the row away.
@rights Audits
create procedure UPDATE_AD_TB_NOTES (ACCOUNT_ID DOM_ID, AUDIT_ID DOM_ID, REPORT_ID DOM_ID, NOTES DOM_MEMO)
as
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    if (REPORT_ID is null or REPORT_ID < 1) then
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (NOTES is not null and char_length(NOTES) = 0) then
        NOTES = null;
    update or insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NOTES)
    values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NOTES)
    matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
    delete from AD_TB_START where ACCOUNT_ID = :ACCOUNT_ID and AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID
        and NOTES is null and HAS_VALUES = 0 and NS_DT is null and NS_KT is null and OB_DT is null and OB_KT is null
        and KS_DT is null and KS_KT is null;
end

-- The current employee's level on the trial balances of the engagements he is on, for the windows to offer only what
-- the server lets him do.
@rights Audits read
create view VIEW_USER_TB_ACCESS as
select AUDIT_ID, ACCESS_LEVEL from VIEW_CURRENT_AUDIT_LEVELS;
