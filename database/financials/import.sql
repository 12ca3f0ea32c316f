-- Importing a trial balance: the program puts the rows into GTT_AD_TRIALBALANCE within its transaction and runs the
-- version's procedure in the same one, which matches each row to an account of the engagement's chart by code or by
-- name, creates the accounts that are missing, and writes the amounts. The staging rows go with the transaction.

@rights all write @stamps none @log none
create global temporary table GTT_AD_TRIALBALANCE (
    ACCOUNT_SHIF varchar(20),
    ACCOUNT_NAME varchar(150),
    @tb_amounts(),
    NOTES        DOM_MEMO,
    ROW_CODE     varchar(20)
) on commit delete rows;

create exception ERRDUPLICATEACCOUNTCODE 'DuplicateAccountCode';

-- The right to create or delete accounts of the engagement's chart in an import: the right to edit its approach, or
-- leading, managing or being the partner of the engagement.
@rights none
create function USER_MAY_CHANGE_ACCOUNTS (AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS T join AUDIT_AUDITS A on A.AUDIT_ID = T.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and (T.EDIT_METHOD = 1 or A.AUDIT_TEAM_LEADER = T.EMPLOYEE_ID
            or A.AUDIT_MANAGER = T.EMPLOYEE_ID or A.AUDIT_PARTNER = T.EMPLOYEE_ID)), 1, 0);
end

-- Writes one row's amounts into a version (0 initial, 1 control, 2 previous): added to the stored ones or in their
-- place. Only the initial version keeps notes.
@rights none
create procedure TB_STORE_IMPORTED (VERSION smallint, AUDIT_ID DOM_ID, REPORT_ID DOM_ID, ACCOUNT_ID DOM_ID,
    ADD_TO_EXISTING DOM_BOOLEAN, @tb_amounts(), NOTES DOM_MEMO)
as
declare OLD_NOTES DOM_MEMO;
begin
    if (VERSION = 0) then
    begin
        if (ADD_TO_EXISTING = 1 and exists (select 1 from AD_TB_START
            where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and ACCOUNT_ID = :ACCOUNT_ID)) then
        begin
            select NOTES from AD_TB_START where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID
                and ACCOUNT_ID = :ACCOUNT_ID
            into :OLD_NOTES;
            if (OLD_NOTES is not null and char_length(OLD_NOTES) > 0) then
                NOTES = iif(NOTES is null or char_length(NOTES) = 0, OLD_NOTES,
                    OLD_NOTES || ascii_char(13) || ascii_char(10) || NOTES);
            update AD_TB_START set @add_amounts(), NOTES = :NOTES
            where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and ACCOUNT_ID = :ACCOUNT_ID;
        end
        else
            update or insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT,
                NOTES)
            values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT, :NOTES)
            matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
    end
    else if (VERSION = 1) then
    begin
        if (ADD_TO_EXISTING = 1) then
            update AD_TB_FINISH set @add_amounts()
            where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and ACCOUNT_ID = :ACCOUNT_ID;
        if (ADD_TO_EXISTING = 0 or row_count = 0) then
            update or insert into AD_TB_FINISH (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)
            matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
    end
    else
    begin
        if (ADD_TO_EXISTING = 1) then
            update AD_TB_PREVIOUS set @add_amounts()
            where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and ACCOUNT_ID = :ACCOUNT_ID;
        if (ADD_TO_EXISTING = 0 or row_count = 0) then
            update or insert into AD_TB_PREVIOUS (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT,
                KS_KT)
            values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT)
            matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
    end
end

@macro add_amounts()
NS_DT = coalesce(NS_DT, 0) + :NS_DT, NS_KT = coalesce(NS_KT, 0) + :NS_KT, OB_DT = coalesce(OB_DT, 0) + :OB_DT,
OB_KT = coalesce(OB_KT, 0) + :OB_KT, KS_DT = coalesce(KS_DT, 0) + :KS_DT, KS_KT = coalesce(KS_KT, 0) + :KS_KT
@end

-- The import of the staging rows into a version (0 initial, 1 control, 2 previous) of a group (the main trial balance
-- when REPORT_ID is -1 or null). Rows without code and name are dropped; with GROUP_ACCOUNTS the rows are summed by
-- the first GROUP_LEVEL characters of their codes. A row is matched by its code, or by its name when it has no code or
-- USE_NAMES_ONLY is set; with UPDATE_ACCOUNTS a row that matches nothing creates its account. A row whose amounts are
-- all zero leaves the stored ones. CLEAR_ACCOUNTS first deletes the whole chart with every trial-balance row.
@rights none
create procedure TB_IMPORT (VERSION smallint, AUDIT_ID DOM_ID, REPORT_ID DOM_ID, UPDATE_ACCOUNTS DOM_BOOLEAN,
    ADD_TO_EXISTING DOM_BOOLEAN, CLEAR_ACCOUNTS DOM_BOOLEAN, GROUP_ACCOUNTS DOM_BOOLEAN, USE_NAMES_ONLY DOM_BOOLEAN,
    GROUP_LEVEL integer)
as
declare CODE varchar(20);
declare NAME varchar(150);
@declare_six(IN_)
declare IN_NOTES DOM_MEMO;
declare ACCOUNT_ID DOM_ID;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    update or insert into GTT_TB_CHECKED_AUDITS (AUDIT_ID) values (:AUDIT_ID) matching (AUDIT_ID);
    UPDATE_ACCOUNTS = coalesce(UPDATE_ACCOUNTS, 0);
    ADD_TO_EXISTING = coalesce(ADD_TO_EXISTING, 0);
    CLEAR_ACCOUNTS = coalesce(CLEAR_ACCOUNTS, 0);
    GROUP_ACCOUNTS = coalesce(GROUP_ACCOUNTS, 0);
    USE_NAMES_ONLY = coalesce(USE_NAMES_ONLY, 0);
    if ((UPDATE_ACCOUNTS = 1 or CLEAR_ACCOUNTS = 1) and USER_MAY_CHANGE_ACCOUNTS(AUDIT_ID) = 0) then
        exception ERRNOPERMISSIONS;
    if (REPORT_ID is null or REPORT_ID < 1) then
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (not exists (select 1 from AS_AUDIT_TB_REPORTS where ITEM_ID = :REPORT_ID and AUDIT_ID = :AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    GROUP_LEVEL = coalesce(GROUP_LEVEL, 3);
    if (GROUP_LEVEL < 1 or GROUP_LEVEL > 20) then
        exception ERRINCORRECTOPERATION;

    delete from GTT_AD_TRIALBALANCE
    where coalesce(trim(ACCOUNT_SHIF), '') = '' and coalesce(trim(ACCOUNT_NAME), '') = '';
    if (GROUP_ACCOUNTS = 1) then
        update GTT_AD_TRIALBALANCE set ROW_CODE = substring(ACCOUNT_SHIF from 1 for :GROUP_LEVEL);
    else
        update GTT_AD_TRIALBALANCE set ROW_CODE = trim(ACCOUNT_SHIF);
    -- Two rows for one account would keep the last one's amounts and drop the first's without a word.
    if (GROUP_ACCOUNTS = 0 and USE_NAMES_ONLY = 0 and exists (select 1 from GTT_AD_TRIALBALANCE
        where coalesce(ROW_CODE, '') <> '' group by ROW_CODE having count(*) > 1)) then
        exception ERRDUPLICATEACCOUNTCODE;

    if (CLEAR_ACCOUNTS = 1) then
        delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID;

    for select ROW_CODE, min(coalesce(ACCOUNT_NAME, '')), sum(coalesce(NS_DT, 0)), sum(coalesce(NS_KT, 0)),
            sum(coalesce(OB_DT, 0)), sum(coalesce(OB_KT, 0)), sum(coalesce(KS_DT, 0)), sum(coalesce(KS_KT, 0)),
            list(NOTES)
        from GTT_AD_TRIALBALANCE
        where :GROUP_ACCOUNTS = 1
        group by ROW_CODE
        union all
        select ROW_CODE, trim(coalesce(ACCOUNT_NAME, '')), coalesce(NS_DT, 0), coalesce(NS_KT, 0), coalesce(OB_DT, 0),
            coalesce(OB_KT, 0), coalesce(KS_DT, 0), coalesce(KS_KT, 0), NOTES
        from GTT_AD_TRIALBALANCE
        where :GROUP_ACCOUNTS = 0
        into :CODE, :NAME, @six(:IN_), :IN_NOTES
    do
    begin
        ACCOUNT_ID = null;
        if (CLEAR_ACCOUNTS = 0) then
        begin
            if (coalesce(CODE, '') = '' or USE_NAMES_ONLY = 1) then
                select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID and ACCOUNT_NAME = :NAME
                into :ACCOUNT_ID;
            else
                select first 1 ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID and ACCOUNT_SHIF = :CODE
                into :ACCOUNT_ID;
        end
        if (ACCOUNT_ID is null and UPDATE_ACCOUNTS = 1) then
        begin
            ACCOUNT_ID = gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1);
            insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME)
            values (:ACCOUNT_ID, :AUDIT_ID, coalesce(:CODE, ''), :NAME);
        end
        if (ACCOUNT_ID is not null and (IN_NS_DT <> 0 or IN_NS_KT <> 0 or IN_OB_DT <> 0 or IN_OB_KT <> 0
            or IN_KS_DT <> 0 or IN_KS_KT <> 0)) then
            execute procedure TB_STORE_IMPORTED(VERSION, AUDIT_ID, REPORT_ID, ACCOUNT_ID, ADD_TO_EXISTING, IN_NS_DT,
                IN_NS_KT, IN_OB_DT, IN_OB_KT, IN_KS_DT, IN_KS_KT, IN_NOTES);
    end
    delete from GTT_TB_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;

    when any do
    begin
        delete from GTT_TB_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;
        exception;
    end
end

@macro import_tb(NAME, VERSION)
@rights Audits
create procedure ${NAME} (AUDIT_ID DOM_ID, REPORT_ID DOM_ID, UPDATE_ACCOUNTS DOM_BOOLEAN, ADD_TO_EXISTING DOM_BOOLEAN,
    CLEAR_ACCOUNTS DOM_BOOLEAN, GROUP_ACCOUNTS DOM_BOOLEAN, USE_NAMES_ONLY DOM_BOOLEAN, GROUP_LEVEL integer)
as
begin
    execute procedure TB_IMPORT(${VERSION}, AUDIT_ID, REPORT_ID, UPDATE_ACCOUNTS, ADD_TO_EXISTING, CLEAR_ACCOUNTS,
        GROUP_ACCOUNTS, USE_NAMES_ONLY, GROUP_LEVEL);
end
@end

@import_tb(IMPORT_TB_DATA_START, 0)
@import_tb(IMPORT_TB_DATA_FINISH, 1)
@import_tb(IMPORT_TB_DATA_PREVIOUS, 2)
