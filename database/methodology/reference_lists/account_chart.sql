create domain DOM_ACCOUNT_SHIF as varchar(20);
create domain DOM_ACCOUNT_NAME as varchar(150);

-- An import matches its rows to the accounts by code, or by name (rows without a code, or "Match by name"): both are
-- looked up through an index, or a ledger matched by name would read the whole chart once for each of its rows.
@checked_list_rights() @key @catch_up @twin replacing STEP_ID @index (STEP_ID, ACCOUNT_SHIF) @index (STEP_ID, ACCOUNT_NAME)
create table AUDIT_ACCOUNTCHART (
    ACCOUNT_ID                DOM_ID,
    @list_section(),
    ACCOUNT_SHIF              DOM_ACCOUNT_SHIF,
    ACCOUNT_NAME              DOM_ACCOUNT_NAME,
    ACCOUNTITEM_ID            DOM_ID references AUDIT_ACCOUNT_ITEMS on delete set null,
    ACCOUNTISITEM_ID          DOM_ID references AUDIT_ACCOUNT_ISITEMS on delete set null,
    ACCOUNTFSITEM_ID          DOM_ID references AUDIT_ACCOUNT_FSITEMS on delete set null,
    ACCOUNTITEM_SIGN_CHANGE   DOM_BOOLEAN,
    ACCOUNTISITEM_SIGN_CHANGE DOM_BOOLEAN,
    ACCOUNTITEM_SIGN          integer computed by (1 - 2 * ACCOUNTITEM_SIGN_CHANGE),
    ACCOUNTISITEM_SIGN        integer computed by (1 - 2 * ACCOUNTISITEM_SIGN_CHANGE)
);

@offline suspended @twin
create trigger AUDIT_ACCOUNTCHART_BIU10 for AUDIT_ACCOUNTCHART before insert or update position 10
as
begin
    new.ACCOUNTFSITEM_ID = coalesce(new.ACCOUNTITEM_ID, new.ACCOUNTISITEM_ID);
end

-- The engagements whose chart of accounts a procedure of this transaction has checked its caller's right to change and
-- is writing now, so that the guard need not ask again for each of the thousands of accounts of an imported ledger. Only
-- those procedures write it, and no login may.
@rights none @stamps none @log none
create global temporary table GTT_CHART_CHECKED_AUDITS (
    AUDIT_ID DOM_ID primary key
) on commit delete rows;

-- The engagement's chart holds the client's accounts, which its trial balance imports: it is read as the trial balance
-- is, by the members with at least read access to the engagement's root, and not by the rest of the team as the other
-- copies of the methodology's lists are.
@rights Audits @writes AS_AUDIT_ACCOUNTCHART
create view TM_AUDIT_ACCOUNTCHART as select C.* from AS_AUDIT_ACCOUNTCHART C where @tb_readable(C.AUDIT_ID);

@rights Audits read
create view VIEW_AS_AUDIT_ACCOUNTCHART as select C.* from AS_AUDIT_ACCOUNTCHART C where @tb_readable(C.AUDIT_ID);

-- The guard of the engagement's copies of its methodology (@guard_method_rows), which also lets pass the engagements of
-- GTT_CHART_CHECKED_AUDITS.

@offline suspended
create trigger AS_AUDIT_ACCOUNTCHART_GUARD for AS_AUDIT_ACCOUNTCHART before insert or update or delete position 5
as
begin
    if (not inserting and not exists (select 1 from GTT_CHART_CHECKED_AUDITS G where G.AUDIT_ID = old.AUDIT_ID)
        and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
        @check_whole_method_is_editable(old.AUDIT_ID)
    if (not deleting and new.AUDIT_ID is distinct from old.AUDIT_ID
        and not exists (select 1 from GTT_CHART_CHECKED_AUDITS G where G.AUDIT_ID = new.AUDIT_ID)
        and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
        @check_whole_method_is_editable(new.AUDIT_ID)
end

@rights none
create procedure COPY_METHOD_ACCOUNT_TABLES (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    @copy_list_tree(AUDIT_ACCOUNT_ITEMS, ITEM_ID, PARENT_ID, @statement_line_columns())
    @copy_list_tree(AUDIT_ACCOUNT_ISITEMS, ITEM_ID, PARENT_ID, @statement_line_columns())
    @copy_list(AUDIT_ACCOUNTCHART, AS_AUDIT_ACCOUNTCHART, ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID,
               ACCOUNTISITEM_ID, ACCOUNTFSITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE)
    @copy_list(AUDIT_ACCOUNT_ITEMS_FORMULAS, AS_AUDIT_ACCOUNT_ITEMS_FORMULAS,
               ACCOUNTITEM_ID, @statement_formula_columns())
    @copy_list(AUDIT_ACCOUNT_ISITEMS_FORMULAS, AS_AUDIT_ACCOUNT_ISITEMS_FORML,
               ACCOUNTISITEM_ID, @statement_formula_columns())
    @copy_list_tree(AUDIT_TB_REPORTS, ITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
    @copy_list(AUDIT_FINANCIAL_INDICATORS, AS_AUDIT_FINANCIAL_INDICATORS, @indicator_columns(),
               FORMULA_ALL_PERIODS, ALERT_VALUE, ALERT_WHEN_ABOVE, ALERT_MESSAGE)
end
