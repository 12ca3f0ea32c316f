-- The adjusting entries of a working paper (the tables are kept with the paper's misstatements): what the program
-- reads and the procedures through which it writes. An entry and its lines are what is written in its paper, so they
-- change as that paper's content does (CHECK_CAN_CHANGE_ITEM_CONTENT); a member sees the entries of the papers that he
-- may read.

@macro adjustment_readable(A)
exists (select 1 from AS_ACL_STEP_ITEMS ITEM_ACL where ITEM_ACL.ITEM_ID = ${A}.ITEM_ID and ITEM_ACL.AUDIT_ID = ${A}.AUDIT_ID
    and ITEM_ACL.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and (ITEM_ACL.ACTUAL_ACCESS_LEVEL > 1
        or ACCESS_UNCHECKED() = 1))
@end

@rights Audits read
create view VIEW_USER_AD_ADJUSTMENTS as
select A.ADJUSTMENT_ID, A.AUDIT_ID, A.ITEM_ID, A.ADJUSTMENT_TYPE, A.ADJUSTMENT_FIXED, A.ADJUSTMENT_FIXED_BY,
    A.ADJUSTMENT_FIXED_DATE, A.ADJUSTMENT_NOTE, A.ADJUSTMENT_FIN_RESULT, A.ADJUSTMENT_TAX_RESULT, A.EXTRAPOLATED_VALUES,
    A.REPORT_ID, I.ITEM_SHIF, I.ITEM_NAME, R.ITEM_NAME as REPORT_NAME, F.EMPLOYEE_NAME as ADJUSTMENT_FIXED_BY_NAME
from AD_ADJUSTMENTS A
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID
left join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = A.REPORT_ID and R.AUDIT_ID = A.AUDIT_ID
left join EMPLOYEE F on F.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY
where @is_team_member(A.AUDIT_ID) and @adjustment_readable(A);

-- The lines of the entries of the papers that the member may read; the derived trial balances count all posted lines,
-- but show none of them.
@rights Audits read
create view VIEW_USER_AD_ADJUSTMENT_ENTRIES as
select E.ENTRY_ID, E.AUDIT_ID, E.ADJUSTMENT_ID, E.ACCOUNT_ID, E.ENTRY_NO, C.ACCOUNT_SHIF, C.ACCOUNT_NAME,
    E.ENTRY_OB_DR, E.ENTRY_OB_CR, E.ENTRY_TO_DR, E.ENTRY_TO_CR, E.ENTRY_CB_DR, E.ENTRY_CB_CR
from AD_ADJUSTMENT_ENTRIES E
join AD_ADJUSTMENTS A on A.ADJUSTMENT_ID = E.ADJUSTMENT_ID and A.AUDIT_ID = E.AUDIT_ID
left join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID
where @is_team_member(E.AUDIT_ID) and @adjustment_readable(A);

-- The lines of the posted entries of one group of the trial balance (the main one when AREPORT_ID is null) with their
-- entry and paper, of the entries that have a line on the account AACCOUNT_ID, or with AFSITEM_ID on an account mapped
-- to that financial-statement item (every entry when both are null), in the order kind, paper, entry, line. For the
-- lists beside the trial balances.
@rights Audits read
create procedure GET_TB_POSTED_ENTRIES (AUDIT_ID DOM_ID, AREPORT_ID DOM_ID, AACCOUNT_ID DOM_ID, AFSITEM_ID DOM_ID)
returns (ADJUSTMENT_ID DOM_ID, ENTRY_ID DOM_ID, ITEM_ID DOM_ID, ITEM_NAME varchar(400), ADJUSTED_DATE timestamp,
    ACCOUNT_ID DOM_ID, ACCOUNT_SHIF DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME, ENTRY_NO integer,
    ENTRY_OB_DR DOM_MONEY, ENTRY_OB_CR DOM_MONEY, ENTRY_TO_DR DOM_MONEY, ENTRY_TO_CR DOM_MONEY,
    ENTRY_CB_DR DOM_MONEY, ENTRY_CB_CR DOM_MONEY, ADJUSTMENT_VALUE DOM_MONEY, ADJUSTMENT_NOTE varchar(4096),
    FINANCIAL_RESULT DOM_MONEY, TAX_RESULT DOM_MONEY, EXTRAPOLATED_VALUES smallint, ADJUSTMENT_TYPE smallint)
as
declare REPORT_ID DOM_ID;
begin
    -- A key below 1 is no account's: a heading or a total of a statement line has no entries.
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2 or AACCOUNT_ID < 1) then
        exit;
    REPORT_ID = coalesce(AREPORT_ID, TB_ROOT_REPORT(AUDIT_ID));
    for select A.ADJUSTMENT_ID, E.ENTRY_ID, A.ITEM_ID, trim(coalesce(I.ITEM_SHIF, '') || ' ' || coalesce(I.ITEM_NAME, '')),
            A.ADJUSTMENT_FIXED_DATE, E.ACCOUNT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME, E.ENTRY_NO,
            E.ENTRY_OB_DR, E.ENTRY_OB_CR, E.ENTRY_TO_DR, E.ENTRY_TO_CR, E.ENTRY_CB_DR, E.ENTRY_CB_CR,
            coalesce(E.ENTRY_CB_DR, 0) - coalesce(E.ENTRY_CB_CR, 0), A.ADJUSTMENT_NOTE, A.ADJUSTMENT_FIN_RESULT,
            A.ADJUSTMENT_TAX_RESULT, A.EXTRAPOLATED_VALUES, A.ADJUSTMENT_TYPE
        from AD_ADJUSTMENTS A
        join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID
        join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID
        left join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID
        where A.AUDIT_ID = :AUDIT_ID and A.REPORT_ID = :REPORT_ID and A.ADJUSTMENT_FIXED = 1
            and (:AACCOUNT_ID is null or exists (select 1 from AD_ADJUSTMENT_ENTRIES O
                where O.ADJUSTMENT_ID = A.ADJUSTMENT_ID and O.AUDIT_ID = A.AUDIT_ID and O.ACCOUNT_ID = :AACCOUNT_ID))
            and (:AFSITEM_ID is null or exists (select 1 from AD_ADJUSTMENT_ENTRIES O
                join AS_AUDIT_ACCOUNTCHART M on M.ACCOUNT_ID = O.ACCOUNT_ID and M.AUDIT_ID = O.AUDIT_ID
                where O.ADJUSTMENT_ID = A.ADJUSTMENT_ID and O.AUDIT_ID = A.AUDIT_ID and M.ACCOUNTFSITEM_ID = :AFSITEM_ID))
            and @adjustment_readable(A)
        order by A.ADJUSTMENT_TYPE, I.ITEM_SHIF, I.ITEM_NAME, A.ADJUSTMENT_ID, E.ENTRY_NO
        into :ADJUSTMENT_ID, :ENTRY_ID, :ITEM_ID, :ITEM_NAME, :ADJUSTED_DATE, :ACCOUNT_ID, :ACCOUNT_SHIF, :ACCOUNT_NAME,
            :ENTRY_NO, :ENTRY_OB_DR, :ENTRY_OB_CR, :ENTRY_TO_DR, :ENTRY_TO_CR, :ENTRY_CB_DR, :ENTRY_CB_CR,
            :ADJUSTMENT_VALUE, :ADJUSTMENT_NOTE, :FINANCIAL_RESULT, :TAX_RESULT, :EXTRAPOLATED_VALUES, :ADJUSTMENT_TYPE
    do
        suspend;
end

-- Raises unless the entry may be changed: it exists, and its paper's content may be changed by the current employee.
-- An entry that is not there, deleted by a colleague meanwhile, is refused as gone, and so is one on a paper that the
-- caller may not read, so that the answer tells a member denied the paper nothing of which entries it has. The team is
-- judged first, and the member's access to the whole engagement, so that one off the team, or denied all of it, is
-- refused alike whether the key is there or not.
@rights none
create procedure CHECK_CAN_CHANGE_ADJUSTMENT (ADJUSTMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
declare ITEM_ID DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    select ITEM_ID from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID into :ITEM_ID;
    if (ITEM_ID is null or USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) <= 1) then
        @row_gone_unless_there(AD_ADJUSTMENTS A, A.ADJUSTMENT_ID = :ADJUSTMENT_ID and A.AUDIT_ID = :AUDIT_ID
            and USER_ITEM_LEVEL_NOW(A.AUDIT_ID, A.ITEM_ID) > 1)
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
end

@macro adjustment_arguments()
ADJUSTMENT_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ID DOM_ID, ADJUSTMENT_TYPE smallint, ADJUSTMENT_FIXED DOM_BOOLEAN,
ADJUSTMENT_NOTE varchar(4096), ADJUSTMENT_FIN_RESULT DOM_MONEY, ADJUSTMENT_TAX_RESULT DOM_MONEY,
EXTRAPOLATED_VALUES DOM_BOOLEAN, REPORT_ID DOM_ID
@end

-- The entry of a paper, booked against the main trial balance when no group is named. Its key is drawn here and
-- returned: a key that the caller chose could be one that the generator hands out later, and another member's entry
-- in that engagement would then fail, so a caller's key is refused. The posting's date and employee are the server's.
@rights Audits
create procedure ADD_AD_ADJUSTMENTS (@adjustment_arguments())
returns (NEW_ADJUSTMENT_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    if (not exists (select 1 from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)) then
        @paper_not_there(:AUDIT_ID, :ITEM_ID, ERRINCORRECTOPERATION)
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (ADJUSTMENT_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    if (REPORT_ID is null) then
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    ADJUSTMENT_ID = gen_id(GEN_AD_ADJUSTMENTS_ID, 1);
    insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_NOTE,
        ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, REPORT_ID)
    values (:ADJUSTMENT_ID, :AUDIT_ID, :ITEM_ID, coalesce(:ADJUSTMENT_TYPE, 0), coalesce(:ADJUSTMENT_FIXED, 0),
        :ADJUSTMENT_NOTE, :ADJUSTMENT_FIN_RESULT, :ADJUSTMENT_TAX_RESULT, coalesce(:EXTRAPOLATED_VALUES, 0), :REPORT_ID);
    NEW_ADJUSTMENT_ID = ADJUSTMENT_ID;
end

@macro adjustment_kept(COLUMN)
@changed_or_stored(${COLUMN}, A.${COLUMN})
@end

-- The entry's fields; it stays with its paper, and a posting that is kept keeps its date and employee.
-- CHANGED_COLUMNS, where given, holds each field that the window changed between commas (",ADJUSTMENT_NOTE,"), and
-- only those are written: the others are read from the entry, held until the write, so that a posting or a note that a
-- colleague stored meanwhile stays. An entry deleted meanwhile is then refused as gone (ERRROWGONE). Without
-- it every field is written.
@rights Audits
create procedure UPDATE_AD_ADJUSTMENTS (@adjustment_arguments(), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
    if (exists (select 1 from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID
        and ITEM_ID is distinct from :ITEM_ID)) then
        exception ERRINCORRECTOPERATION;
    if (CHANGED_COLUMNS is not null) then
    begin
        select @adjustment_kept(ADJUSTMENT_TYPE), @adjustment_kept(ADJUSTMENT_FIXED), @adjustment_kept(ADJUSTMENT_NOTE),
            @adjustment_kept(ADJUSTMENT_FIN_RESULT), @adjustment_kept(ADJUSTMENT_TAX_RESULT),
            @adjustment_kept(EXTRAPOLATED_VALUES), @adjustment_kept(REPORT_ID)
        from AD_ADJUSTMENTS A where A.ADJUSTMENT_ID = :ADJUSTMENT_ID and A.AUDIT_ID = :AUDIT_ID
        with lock
        into :ADJUSTMENT_TYPE, :ADJUSTMENT_FIXED, :ADJUSTMENT_NOTE, :ADJUSTMENT_FIN_RESULT, :ADJUSTMENT_TAX_RESULT,
            :EXTRAPOLATED_VALUES, :REPORT_ID;
        if (row_count = 0) then
            @row_gone_unless_there(AD_ADJUSTMENTS, ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID)
    end
    update AD_ADJUSTMENTS set ADJUSTMENT_TYPE = coalesce(:ADJUSTMENT_TYPE, 0),
        ADJUSTMENT_FIXED = coalesce(:ADJUSTMENT_FIXED, 0), ADJUSTMENT_NOTE = :ADJUSTMENT_NOTE,
        ADJUSTMENT_FIN_RESULT = :ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT = :ADJUSTMENT_TAX_RESULT,
        EXTRAPOLATED_VALUES = coalesce(:EXTRAPOLATED_VALUES, 0),
        REPORT_ID = coalesce(:REPORT_ID, TB_ROOT_REPORT(:AUDIT_ID))
    where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID;
end

@rights Audits
create procedure DELETE_AD_ADJUSTMENTS (ADJUSTMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
    delete from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AD_ADJUSTMENTS, ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID)
end

-- Posts the entry; one posted already keeps its first posting's date and employee.
@rights Audits
create procedure SET_AD_ADJUSTMENT_ADJUSTED (ADJUSTMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
    update AD_ADJUSTMENTS set ADJUSTMENT_FIXED = 1
    where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID and ADJUSTMENT_FIXED = 0;
end

@macro entry_arguments()
ENTRY_ID DOM_ID, AUDIT_ID DOM_ID, ADJUSTMENT_ID DOM_ID, ACCOUNT_ID DOM_ID, ENTRY_NO integer, ENTRY_OB_DR DOM_MONEY,
ENTRY_OB_CR DOM_MONEY, ENTRY_TO_DR DOM_MONEY, ENTRY_TO_CR DOM_MONEY, ENTRY_CB_DR DOM_MONEY, ENTRY_CB_CR DOM_MONEY
@end

-- A line of an entry; its key, as an entry's, is drawn here and returned, and a caller's key is refused.
@rights Audits
create procedure ADD_AD_ADJUSTMENT_ENTRIES (@entry_arguments())
returns (NEW_ENTRY_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
    if (ENTRY_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    ENTRY_ID = gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1);
    insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, ENTRY_OB_CR,
        ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR)
    values (:ENTRY_ID, :AUDIT_ID, :ADJUSTMENT_ID, :ACCOUNT_ID, coalesce(:ENTRY_NO, 0), :ENTRY_OB_DR, :ENTRY_OB_CR,
        :ENTRY_TO_DR, :ENTRY_TO_CR, :ENTRY_CB_DR, :ENTRY_CB_CR);
    NEW_ENTRY_ID = ENTRY_ID;
end

-- A line stays with its entry. A line named but not found, deleted by a colleague meanwhile, is refused as gone
-- (@row_gone_unless_there) to one who may change the entry he names, as is a write
-- that finds no row: the window would otherwise say that it saved what nobody stored. CHANGED_COLUMNS, where given,
-- holds each column the window changed between commas (",ENTRY_CB_DR,"; blank for none), and only those are written:
-- a colleague may have changed another amount or the account since the window read the line, and the value it read
-- would put that back. Without it every column is written.
@macro entry_kept(COLUMN)
@changed_or_stored(${COLUMN}, E.${COLUMN})
@end

@rights Audits
create procedure UPDATE_AD_ADJUSTMENT_ENTRIES (@entry_arguments(), CHANGED_COLUMNS varchar(200) = null)
as
declare OLD_ADJUSTMENT_ID DOM_ID;
begin
    select ADJUSTMENT_ID from AD_ADJUSTMENT_ENTRIES where ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID
    into :OLD_ADJUSTMENT_ID;
    if (row_count = 0) then
    begin
        execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
        @row_gone_unless_there(AD_ADJUSTMENT_ENTRIES, ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID)
    end
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(OLD_ADJUSTMENT_ID, AUDIT_ID);
    if (OLD_ADJUSTMENT_ID is distinct from ADJUSTMENT_ID) then
        exception ERRINCORRECTOPERATION;
    -- The line is held from here, so that what a colleague stored is read.
    if (CHANGED_COLUMNS is not null) then
    begin
        select @entry_kept(ACCOUNT_ID), @entry_kept(ENTRY_NO), @entry_kept(ENTRY_OB_DR), @entry_kept(ENTRY_OB_CR),
            @entry_kept(ENTRY_TO_DR), @entry_kept(ENTRY_TO_CR), @entry_kept(ENTRY_CB_DR), @entry_kept(ENTRY_CB_CR)
        from AD_ADJUSTMENT_ENTRIES E where E.ENTRY_ID = :ENTRY_ID and E.AUDIT_ID = :AUDIT_ID
        with lock
        into :ACCOUNT_ID, :ENTRY_NO, :ENTRY_OB_DR, :ENTRY_OB_CR, :ENTRY_TO_DR, :ENTRY_TO_CR, :ENTRY_CB_DR, :ENTRY_CB_CR;
        if (row_count = 0) then
            @row_gone_unless_there(AD_ADJUSTMENT_ENTRIES, ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID)
    end
    update AD_ADJUSTMENT_ENTRIES set ACCOUNT_ID = :ACCOUNT_ID, ENTRY_NO = coalesce(:ENTRY_NO, 0),
        ENTRY_OB_DR = :ENTRY_OB_DR, ENTRY_OB_CR = :ENTRY_OB_CR, ENTRY_TO_DR = :ENTRY_TO_DR, ENTRY_TO_CR = :ENTRY_TO_CR,
        ENTRY_CB_DR = :ENTRY_CB_DR, ENTRY_CB_CR = :ENTRY_CB_CR
    where ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AD_ADJUSTMENT_ENTRIES, ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID)
end

-- A line that is not there, deleted by a colleague meanwhile, is refused as gone, and so is one of an entry on a paper
-- that the caller may not read, so that a member denied the paper learns nothing of which lines it has. One off the
-- team, or denied the whole engagement, is refused first, whether the key is there or not; a completed engagement
-- refuses even a line that is gone already.
@rights Audits
create procedure DELETE_AD_ADJUSTMENT_ENTRIES (ENTRY_ID DOM_ID, AUDIT_ID DOM_ID)
as
declare ADJUSTMENT_ID DOM_ID;
declare ITEM_ID DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    select E.ADJUSTMENT_ID, A.ITEM_ID from AD_ADJUSTMENT_ENTRIES E
    join AD_ADJUSTMENTS A on A.ADJUSTMENT_ID = E.ADJUSTMENT_ID and A.AUDIT_ID = E.AUDIT_ID
    where E.ENTRY_ID = :ENTRY_ID and E.AUDIT_ID = :AUDIT_ID
    into :ADJUSTMENT_ID, :ITEM_ID;
    if (ITEM_ID is null or USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) <= 1) then
        @row_gone_unless_there(AD_ADJUSTMENT_ENTRIES E, E.ENTRY_ID = :ENTRY_ID and E.AUDIT_ID = :AUDIT_ID
            and exists (select 1 from AD_ADJUSTMENTS A where A.ADJUSTMENT_ID = E.ADJUSTMENT_ID
                and A.AUDIT_ID = E.AUDIT_ID and USER_ITEM_LEVEL_NOW(A.AUDIT_ID, A.ITEM_ID) > 1))
    execute procedure CHECK_CAN_CHANGE_ADJUSTMENT(ADJUSTMENT_ID, AUDIT_ID);
    delete from AD_ADJUSTMENT_ENTRIES where ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AD_ADJUSTMENT_ENTRIES, ENTRY_ID = :ENTRY_ID and AUDIT_ID = :AUDIT_ID)
end
