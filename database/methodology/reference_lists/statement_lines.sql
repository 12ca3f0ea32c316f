-- The lines of the statement of financial position and of the income statement. Their keys come from one generator,
-- so AUDIT_ACCOUNT_FSITEMS can mirror both as one list; only the triggers below write that table.

@checked_list_rights() @key @twin replacing STEP_ID
create table AUDIT_ACCOUNT_FSITEMS (
    ITEM_ID   DOM_ID,
    @list_section(),
    PARENT_ID DOM_ID,
    ITEM_NO   integer,
    ITEM_CODE DOM_CODE,
    ITEM_NAME varchar(100)
);

@rights Methods read
create view VIEW_AUDIT_ACCOUNT_FSITEMS as
select ITEM_ID, STEP_ID, PARENT_ID, ITEM_NO, ITEM_CODE, ITEM_NAME from AUDIT_ACCOUNT_FSITEMS;

@users_list_view(VIEW_USER_AUDIT_FS_ITEMS, AS_AUDIT_ACCOUNT_FSITEMS)
@users_list_view(TM_AUDIT_ACCOUNT_FSITEMS, AS_AUDIT_ACCOUNT_FSITEMS)

-- The highest number of the statement of financial position, after which the mirror numbers the income statement.
@rights none @twin
create function LAST_SFP_ITEM_NO (OWNER_ID DOM_ID) returns integer
as
begin
    return (select coalesce(max(ITEM_NO), 0) from AUDIT_ACCOUNT_ITEMS where @list_owner() = :OWNER_ID);
end

@macro statement_line_columns()
ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_GROUP, ITEM_CALC_TYPE, ITEM_VALUE_FILTER
@end

@macro statement_formula_columns()
ITEM_NO, ACCOUNT_VALUE, SUBSTRACT_VALUE, ACCOUNT_FILTER, FILTER_TYPE, OPERAND_VALUE
@end

@macro statement_lines(TABLE, LINE_ID, TWIN_FORMULAS, TEAM_FORMULAS, SHORT_NAME, NUMBERED_AFTER)
@checked_list_rights() @key GEN_AUDIT_ACCOUNT_FSITEMS_ID @catch_up @twin replacing STEP_ID
create table ${TABLE} (
    ITEM_ID           DOM_ID,
    @list_section(),
    PARENT_ID         DOM_ID references ${TABLE} on delete cascade,
    ITEM_NO           integer default 0,
    ITEM_SHIF         DOM_CODE,
    ITEM_NAME         varchar(100),
    ITEM_GROUP        smallint default 0,
    ITEM_CALC_TYPE    smallint default 0, -- nothing, the child lines, the formula, both
    ITEM_VALUE_FILTER smallint default 0  -- -1 only negative values, 1 only positive ones
);

@checked_list_rights() @twin ${TWIN_FORMULAS} replacing STEP_ID
create table ${TABLE}_FORMULAS (
    ${LINE_ID}      DOM_ID references ${TABLE} on delete cascade,
    ITEM_NO         integer,
    @list_section(),
    ACCOUNT_VALUE   smallint default 4, -- opening balance, turnover, closing balance; each debit, then credit
    SUBSTRACT_VALUE DOM_BOOLEAN,
    OPERATION_SIGN  integer computed by (1 - 2 * SUBSTRACT_VALUE),
    ACCOUNT_FILTER  varchar(100),
    FILTER_TYPE     smallint default 0,
    OPERAND_VALUE   smallint default 0,
    primary key (${LINE_ID}, ITEM_NO)
);

@twin
create trigger ${TABLE}_COPY for ${TABLE} after insert or update or delete
as
begin
    if (deleting) then
        delete from AUDIT_ACCOUNT_FSITEMS where ITEM_ID = old.ITEM_ID @and_audit(old.AUDIT_ID);
    else
        update or insert into AUDIT_ACCOUNT_FSITEMS (ITEM_ID, @list_owner(), PARENT_ID, ITEM_NO, ITEM_CODE, ITEM_NAME)
        values (new.ITEM_ID, new.@list_owner(), new.PARENT_ID, new.ITEM_NO + ${NUMBERED_AFTER}, new.ITEM_SHIF,
                new.ITEM_NAME);
end

-- An engagement's lines and formulas change as its structure does: only the structure editor and the lines' own editor
-- write them, which the engagement's windows open only for a member who may change it.
@guard_structure_rows(AS_AUDIT_${SHORT_NAME}_ITEMS_GUARD, AS_${TABLE}, TM_${TABLE})
@guard_structure_rows(AS_AUDIT_${SHORT_NAME}_FORMULAS_GUARD, ${TWIN_FORMULAS}, ${TEAM_FORMULAS})
@users_list_view(VIEW_USER_AUDIT_${SHORT_NAME}_ITEMS, AS_${TABLE})
@end

@statement_lines(AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS_FORMULAS, TM_AUDIT_ACCOUNT_ITEMS_FORMULAS,
                 SFP, 0)
@statement_lines(AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS_FORML, TM_AUDIT_ACCOUNT_ISITEMS_FORML, IS,
                 LAST_SFP_ITEM_NO(new.@list_owner()))

-- Keeps the income statement behind a statement of financial position that has grown or shrunk.
@list_rights() @twin RENUMBER_AS_AUDIT_FSITEMS
create procedure RENUMBER_AUDIT_FSITEMS (OWNER_ID DOM_ID)
as
declare LAST_NO integer;
begin
    {audit: execute procedure CHECK_IS_AUDIT_EDITABLE(OWNER_ID);}
    LAST_NO = LAST_SFP_ITEM_NO(OWNER_ID);
    merge into AUDIT_ACCOUNT_FSITEMS F
    using (select ITEM_ID, ITEM_NO + :LAST_NO as ITEM_NO from AUDIT_ACCOUNT_ISITEMS where @list_owner() = :OWNER_ID) L
    on F.ITEM_ID = L.ITEM_ID {audit: and F.AUDIT_ID = :OWNER_ID}
    when matched and F.ITEM_NO is distinct from L.ITEM_NO then update set ITEM_NO = L.ITEM_NO;
end
