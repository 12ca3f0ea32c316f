-- Importing a trial balance: the program puts the rows into GTT_AD_TRIALBALANCE within its transaction and runs the
-- version's procedure in the same one, which matches each row to an account of the engagement's chart by code or by
-- name, creates the accounts that are missing, and writes the amounts. The staging rows go with the transaction.

@rights all write @stamps none @log none
create global temporary table GTT_AD_TRIALBALANCE (
    ACCOUNT_SHIF varchar(20),
    ACCOUNT_NAME varchar(150),
    @tb_amounts(),
    NOTES        DOM_MEMO
) on commit delete rows;

create exception ERRDUPLICATEACCOUNTCODE 'DuplicateAccountCode';

-- The right to create or delete accounts of the engagement's chart in an import: the right to edit its approach, or
-- leading, managing or being the partner of the engagement. A transaction that sees the database as it was when it
-- started asks in a transaction of its own, as the roles are not held.
@macro may_change_accounts(AUDIT_ID)
exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS T join AUDIT_AUDITS A on A.AUDIT_ID = T.AUDIT_ID
    where T.AUDIT_ID = ${AUDIT_ID} and (T.EDIT_METHOD = 1 or A.AUDIT_TEAM_LEADER = T.EMPLOYEE_ID
        or A.AUDIT_MANAGER = T.EMPLOYEE_ID or A.AUDIT_PARTNER = T.EMPLOYEE_ID))
@end

@rights none
create function USER_MAY_CHANGE_ACCOUNTS (AUDIT_ID DOM_ID) returns smallint
as
declare MAY smallint = 0;
begin
    @return_as_it_stands(MAY, iif(@may_change_accounts(:AUDIT_ID), 1, 0))
end

-- The staging rows that name an account, each with its code and name, whether it is matched by name (no code, or
-- USE_NAMES_ONLY), its amounts and notes. With GROUP_ACCOUNTS the rows whose codes begin with the same GROUP_LEVEL
-- characters are first one row, with the smallest of their names and the sums of their amounts, which is then matched
-- as any row is; rows without a code stay apart by their names.
@macro import_rows()
select trim(ACCOUNT_SHIF) as ROW_CODE, trim(coalesce(ACCOUNT_NAME, '')) as ROW_NAME,
    iif(coalesce(trim(ACCOUNT_SHIF), '') = '' or :USE_NAMES_ONLY = 1, 1, 0) as BY_NAME,
    coalesce(NS_DT, 0) as NS_DT, coalesce(NS_KT, 0) as NS_KT, coalesce(OB_DT, 0) as OB_DT,
    coalesce(OB_KT, 0) as OB_KT, coalesce(KS_DT, 0) as KS_DT, coalesce(KS_KT, 0) as KS_KT, NOTES
from GTT_AD_TRIALBALANCE
where :GROUP_ACCOUNTS = 0 and (coalesce(trim(ACCOUNT_SHIF), '') <> '' or coalesce(trim(ACCOUNT_NAME), '') <> '')
union all
select G.ROW_CODE, min(G.ROW_NAME), max(G.BY_NAME), sum(G.NS_DT), sum(G.NS_KT), sum(G.OB_DT), sum(G.OB_KT),
    sum(G.KS_DT), sum(G.KS_KT), list(G.NOTES, ascii_char(13) || ascii_char(10))
from (select substring(ACCOUNT_SHIF from 1 for :GROUP_LEVEL) as ROW_CODE, trim(coalesce(ACCOUNT_NAME, '')) as ROW_NAME,
        iif(coalesce(trim(ACCOUNT_SHIF), '') = '', trim(coalesce(ACCOUNT_NAME, '')), '') as NAME_KEY,
        iif(coalesce(trim(ACCOUNT_SHIF), '') = '' or :USE_NAMES_ONLY = 1, 1, 0) as BY_NAME,
        coalesce(NS_DT, 0) as NS_DT, coalesce(NS_KT, 0) as NS_KT, coalesce(OB_DT, 0) as OB_DT,
        coalesce(OB_KT, 0) as OB_KT, coalesce(KS_DT, 0) as KS_DT, coalesce(KS_KT, 0) as KS_KT, NOTES
    from GTT_AD_TRIALBALANCE
    where :GROUP_ACCOUNTS = 1 and (coalesce(trim(ACCOUNT_SHIF), '') <> '' or coalesce(trim(ACCOUNT_NAME), '') <> '')) G
group by G.ROW_CODE, G.NAME_KEY
@end

-- The engagement's account that a row of import_rows meets.
@macro row_account(R)
iif(${R}.BY_NAME = 0,
    (select first 1 C.ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART C
        where C.AUDIT_ID = :AUDIT_ID and C.ACCOUNT_SHIF = ${R}.ROW_CODE),
    (select first 1 C.ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART C
        where C.AUDIT_ID = :AUDIT_ID and C.ACCOUNT_NAME = ${R}.ROW_NAME))
@end

-- The rows that carry an amount, one per account they meet: rows that meet the same account add up.
@macro imported_amounts()
select ACCOUNT_ID, sum(NS_DT) as NS_DT, sum(NS_KT) as NS_KT, sum(OB_DT) as OB_DT, sum(OB_KT) as OB_KT,
    sum(KS_DT) as KS_DT, sum(KS_KT) as KS_KT, list(NOTES, ascii_char(13) || ascii_char(10)) as NOTES
from (select @row_account(R) as ACCOUNT_ID, R.NS_DT, R.NS_KT, R.OB_DT, R.OB_KT, R.KS_DT, R.KS_KT, R.NOTES
    from (@import_rows()) R
    where R.NS_DT <> 0 or R.NS_KT <> 0 or R.OB_DT <> 0 or R.OB_KT <> 0 or R.KS_DT <> 0 or R.KS_KT <> 0)
where ACCOUNT_ID is not null
group by ACCOUNT_ID
@end

@macro add_or_set(COLUMN)
${COLUMN} = iif(:ADD_TO_EXISTING = 1, coalesce(T.${COLUMN}, 0), 0) + S.${COLUMN}
@end

-- Whether a stored row's amounts differ from those imported in their place: a row that the import leaves as it was is
-- not written again, so that a repeated import keeps who changed each row last.
@macro amounts_differ()
(T.NS_DT is distinct from S.NS_DT or T.NS_KT is distinct from S.NS_KT or T.OB_DT is distinct from S.OB_DT
    or T.OB_KT is distinct from S.OB_KT or T.KS_DT is distinct from S.KS_DT or T.KS_KT is distinct from S.KS_KT)
@end

@macro add_or_set_amounts()
@add_or_set(NS_DT), @add_or_set(NS_KT), @add_or_set(OB_DT), @add_or_set(OB_KT), @add_or_set(KS_DT), @add_or_set(KS_KT)
@end

-- Writes the imported amounts into the control or the previous version: added to the stored ones or in their place.
@macro store_imported(TABLE)
merge into ${TABLE} T
using (@imported_amounts()) S
on T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :REPORT_ID and T.ACCOUNT_ID = S.ACCOUNT_ID
when matched and (:ADD_TO_EXISTING = 1 or @amounts_differ()) then
    update set @add_or_set_amounts()
when not matched then
    insert (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
    values (S.ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, S.NS_DT, S.NS_KT, S.OB_DT, S.OB_KT, S.KS_DT, S.KS_KT);
@end

-- The import of the staging rows into a version (0 initial, 1 control, 2 previous) of a group (the main trial balance
-- when REPORT_ID is -1 or null). Rows without code and name are dropped; with GROUP_ACCOUNTS the rows are summed by
-- the first GROUP_LEVEL characters of their codes before they are matched. A row is matched by its code, or by its name
-- when it has no code or USE_NAMES_ONLY is set; with UPDATE_ACCOUNTS a row that matches nothing creates its account, one per code or name.
-- Rows that meet one account add up. A row whose amounts are all zero leaves the stored ones. CLEAR_ACCOUNTS first
-- deletes the whole chart with every trial-balance row. Only the initial version keeps notes: a row's notes replace the
-- stored ones, or follow them on a new line with ADD_TO_EXISTING; a row without notes leaves them.
-- Each step is one statement over all rows: a ledger of tens of thousands of accounts is matched and stored without a
-- loop in the procedure.
@rights none
create procedure TB_IMPORT (VERSION smallint, AUDIT_ID DOM_ID, REPORT_ID DOM_ID, UPDATE_ACCOUNTS DOM_BOOLEAN,
    ADD_TO_EXISTING DOM_BOOLEAN, CLEAR_ACCOUNTS DOM_BOOLEAN, GROUP_ACCOUNTS DOM_BOOLEAN, USE_NAMES_ONLY DOM_BOOLEAN,
    GROUP_LEVEL integer)
as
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
    -- Checked once here, the chart's guard lets through the accounts that this import creates or deletes.
    if (UPDATE_ACCOUNTS = 1 or CLEAR_ACCOUNTS = 1) then
        update or insert into GTT_CHART_CHECKED_AUDITS (AUDIT_ID) values (:AUDIT_ID) matching (AUDIT_ID);
    if (REPORT_ID is null or REPORT_ID < 1) then
        REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (not exists (select 1 from AS_AUDIT_TB_REPORTS where ITEM_ID = :REPORT_ID and AUDIT_ID = :AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    GROUP_LEVEL = coalesce(GROUP_LEVEL, 3);
    if (GROUP_LEVEL < 1 or GROUP_LEVEL > 20) then
        exception ERRINCORRECTOPERATION;

    -- Two rows for one account would keep the last one's amounts and drop the first's without a word.
    if (GROUP_ACCOUNTS = 0 and USE_NAMES_ONLY = 0 and exists (select 1 from GTT_AD_TRIALBALANCE
        where coalesce(trim(ACCOUNT_SHIF), '') <> '' group by trim(ACCOUNT_SHIF) having count(*) > 1)) then
        exception ERRDUPLICATEACCOUNTCODE;

    -- Two imports at once that create the same new accounts would each miss the other's, and the chart would hold
    -- the account twice, each import's amounts on its own copy. An import that creates or clears the accounts takes
    -- the engagement's turn first, and then finds those that another has created.
    if (UPDATE_ACCOUNTS = 1 or CLEAR_ACCOUNTS = 1) then
        execute procedure CORE_TAKE_TURN('AS_AUDIT_ACCOUNTCHART', AUDIT_ID);
    if (CLEAR_ACCOUNTS = 1) then
        delete from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID;

    if (UPDATE_ACCOUNTS = 1) then
        insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME)
        select gen_id(GEN_AUDIT_ACCOUNTCHART_ID, 1), :AUDIT_ID, CODE, NAME
        from (select R.ROW_CODE as CODE, min(R.ROW_NAME) as NAME from (@import_rows()) R
                where R.BY_NAME = 0 and @row_account(R) is null
                group by R.ROW_CODE
            union all
            select min(coalesce(R.ROW_CODE, '')), R.ROW_NAME from (@import_rows()) R
                where R.BY_NAME = 1 and @row_account(R) is null
                group by R.ROW_NAME);

    if (VERSION = 0) then
        merge into AD_TB_START T
        using (@imported_amounts()) S
        on T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :REPORT_ID and T.ACCOUNT_ID = S.ACCOUNT_ID
        -- Rows without notes keep the account's: the client's corrected trial balance, imported in place of the
        -- first, does not take away what the auditor noted on its accounts.
        when matched and (:ADD_TO_EXISTING = 1 or @amounts_differ()
            or S.NOTES is not null and char_length(S.NOTES) > 0 and T.NOTES is distinct from S.NOTES) then
            update set @add_or_set_amounts(),
                NOTES = iif(S.NOTES is null or char_length(S.NOTES) = 0, T.NOTES,
                    iif(:ADD_TO_EXISTING = 1 and T.NOTES is not null and char_length(T.NOTES) > 0,
                        T.NOTES || ascii_char(13) || ascii_char(10) || S.NOTES, S.NOTES))
        when not matched then
            insert (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES)
            values (S.ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, S.NS_DT, S.NS_KT, S.OB_DT, S.OB_KT, S.KS_DT, S.KS_KT, S.NOTES);
    else if (VERSION = 1) then
        @store_imported(AD_TB_FINISH)
    else
        @store_imported(AD_TB_PREVIOUS)
    delete from GTT_TB_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;
    delete from GTT_CHART_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;

    when any do
    begin
        delete from GTT_TB_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;
        delete from GTT_CHART_CHECKED_AUDITS where AUDIT_ID = :AUDIT_ID;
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

-- The staging rows of an import that carry an amount and meet no account of the engagement's chart, as TB_IMPORT
-- matches them with the same options, in the order of their codes: without UPDATE_ACCOUNTS the import leaves them out,
-- and with CLEAR_ACCOUNTS every such row is one, as the chart is emptied first. Rows whose amounts are all zero write
-- nothing in any case and are not named. IMPORTED_ROWS, on each row, counts the rows with an amount that do meet an
-- account. For one who may import into the engagement: "Work on engagements" at write, as the import's own grant
-- asks, and CHECK_CAN_CHANGE_TB. It reads only the caller's own staging rows and the chart that he may read, and
-- changes nothing.
@rights Audits
create procedure IMPORT_TB_DATA_UNMATCHED (AUDIT_ID DOM_ID, CLEAR_ACCOUNTS DOM_BOOLEAN, GROUP_ACCOUNTS DOM_BOOLEAN,
    USE_NAMES_ONLY DOM_BOOLEAN, GROUP_LEVEL integer)
returns (ACCOUNT_SHIF varchar(20), ACCOUNT_NAME varchar(150), IMPORTED_ROWS integer)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('Audits') <> 'W') then
        exception ERRNOPERMISSIONS;
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    CLEAR_ACCOUNTS = coalesce(CLEAR_ACCOUNTS, 0);
    GROUP_ACCOUNTS = coalesce(GROUP_ACCOUNTS, 0);
    USE_NAMES_ONLY = coalesce(USE_NAMES_ONLY, 0);
    GROUP_LEVEL = coalesce(GROUP_LEVEL, 3);
    if (GROUP_LEVEL < 1 or GROUP_LEVEL > 20) then
        exception ERRINCORRECTOPERATION;
    IMPORTED_ROWS = 0;
    if (CLEAR_ACCOUNTS = 0) then
        select count(*) from (@import_rows()) R
        where (R.NS_DT <> 0 or R.NS_KT <> 0 or R.OB_DT <> 0 or R.OB_KT <> 0 or R.KS_DT <> 0 or R.KS_KT <> 0)
            and @row_account(R) is not null
        into :IMPORTED_ROWS;
    for select R.ROW_CODE, R.ROW_NAME from (@import_rows()) R
        where (R.NS_DT <> 0 or R.NS_KT <> 0 or R.OB_DT <> 0 or R.OB_KT <> 0 or R.KS_DT <> 0 or R.KS_KT <> 0)
            and (:CLEAR_ACCOUNTS = 1 or @row_account(R) is null)
        order by 1, 2
        into :ACCOUNT_SHIF, :ACCOUNT_NAME
    do
        suspend;
end

@import_tb(IMPORT_TB_DATA_START, 0)
@import_tb(IMPORT_TB_DATA_FINISH, 1)
@import_tb(IMPORT_TB_DATA_PREVIOUS, 2)
