-- The statement of financial position and the income statement of an engagement, in whole thousands. Each is kept in
-- two versions: the initial one (RDTYPE 1), which the server computes from the initial trial balance through the
-- formulas of the engagement's statement lines, plus an addition entered per line and the entered values of the two
-- earlier periods; and the final one (RDTYPE 0), whose values are stored, typed or calculated from the final or the
-- control trial balance. The statements belong to the whole engagement, as its trial balance does: the team reads them
-- with read access to the root section, and a member with full access there changes them while it is open.

create domain DOM_RDTYPE as smallint check (value in (0, 1));

-- The calls of the statement procedures: each call keeps its lines and trial-balance rows in the work tables below
-- under a number of its own, so that two calls in one statement do not meet.
create generator GEN_RD_STATEMENT_CALLS;

-- The trial-balance rows that a call reads, with the statement line, its code and the financial-statement line of
-- each account, and the account's sign for the statement.
@rights none @stamps none @log none @index (CALL_ID, LINE_ID) @index (CALL_ID, ACCOUNT_CODE)
@index (CALL_ID, LINE_CODE) @index (CALL_ID, FS_CODE)
create global temporary table GTT_RD_TB_ROWS (
    CALL_ID      bigint not null,
    ACCOUNT_CODE DOM_ACCOUNT_SHIF,
    LINE_ID      DOM_ID,
    LINE_CODE    DOM_CODE,
    FS_CODE      DOM_CODE,
    ACCOUNT_SIGN integer,
    NS_DT DOM_MONEY, NS_KT DOM_MONEY, OB_DT DOM_MONEY, OB_KT DOM_MONEY, KS_DT DOM_MONEY, KS_KT DOM_MONEY
) on commit delete rows;

-- The lines of a call in pre-order, with what each line adds of its own (the entered addition, the trial-balance
-- amount and the entered values of other lines) and its value.
@rights none @stamps none @log none @index (CALL_ID, PARENT_ID) @index (CALL_ID, ITEM_LEVEL)
@index (CALL_ID, ITEM_SHIF)
create global temporary table GTT_RD_STATEMENT (
    CALL_ID           bigint not null,
    ITEM_ID           DOM_ID not null,
    PARENT_ID         DOM_ID,
    ITEM_NO           integer,
    ITEM_LEVEL        integer,
    ITEM_SHIF         DOM_CODE,
    CALC_TYPE         smallint,
    VALUE_FILTER      smallint,
    ENTERED           bigint,
    TB_VALUE          bigint,
    LINES_VALUE       bigint,
    CHILDREN_VALUE    bigint,
    CURRENT_VALUE     bigint,
    PREVIOUS_VALUE    bigint,
    PREPREVIOUS_VALUE bigint,
    primary key (CALL_ID, ITEM_ID)
) on commit delete rows;

-- Raises unless the current employee may read the engagement's statements: ERRNOTATEAMMEMBER off the team,
-- ERRNOPERMISSIONS for a member without read access to the root section.
@rights all
create procedure CHECK_CAN_READ_STATEMENTS (AUDIT_ID DOM_ID)
as
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) > 1) then
        exit;
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
    exception ERRNOPERMISSIONS;
end

-- The trial-balance versions as the statements read them: the initial and the control version of the main trial
-- balance, one row per account.
@macro rd_tb_items_view(VIEW, TABLE)
@rights Audits read
create view ${VIEW} as
select T.AUDIT_ID, T.ACCOUNT_ID, C.ACCOUNT_SHIF as ACCOUNT_CODE,
    C.ACCOUNTITEM_ID, SFP.ITEM_SHIF as ACCOUNTITEM_CODE, C.ACCOUNTISITEM_ID, INC.ITEM_SHIF as ACCOUNTISITEM_CODE,
    FS.ITEM_CODE as ACCOUNTFSITEM_CODE, C.ACCOUNTITEM_SIGN, C.ACCOUNTISITEM_SIGN,
    T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, T.KS_KT
from ${TABLE} T
join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID
left join AS_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
where T.REPORT_ID = TB_ROOT_REPORT(T.AUDIT_ID) and @tb_readable(T.AUDIT_ID);
@end

@rd_tb_items_view(VIEW_RD_TB_START_ITEMS, AD_TB_START)
@rd_tb_items_view(VIEW_RD_TB_CONTROL_ITEMS, AD_TB_FINISH)

-- Whether the code X matches the filter of the formula line F under its operator.
@macro rd_matches(X, F)
(${F}.OPERAND_VALUE = 0 and ${X} = ${F}.ACCOUNT_FILTER or ${F}.OPERAND_VALUE = 1 and ${X} <> ${F}.ACCOUNT_FILTER
    or ${F}.OPERAND_VALUE = 2 and ${X} like ${F}.ACCOUNT_FILTER
    or ${F}.OPERAND_VALUE = 3 and ${X} not like ${F}.ACCOUNT_FILTER)
@end

-- The amount of a trial-balance row R that the formula line in the variables takes, with the account's sign.
@macro rd_tb_amount()
decode(:COLUMN_NO, 0, R.NS_DT, 1, R.NS_KT, 2, R.OB_DT, 3, R.OB_KT, 4, R.KS_DT, 5, R.KS_KT, 0)
    * coalesce(R.ACCOUNT_SIGN, 1) * :SIGN_OF
@end

-- Whether the code X matches the filter in the variables under their operator.
@macro rd_matches_value(X)
(:OPERAND = 0 and ${X} = :FILTER_TEXT or :OPERAND = 1 and ${X} <> :FILTER_TEXT
    or :OPERAND = 2 and ${X} like :FILTER_TEXT or :OPERAND = 3 and ${X} not like :FILTER_TEXT)
@end

-- A value after the value filter of its line: 1 keeps only a positive value, -1 only a negative one.
@macro rd_filtered(FILTER, V)
iif(${FILTER} = 1 and ${V} <= 0 or ${FILTER} = -1 and ${V} >= 0, 0, ${V})
@end

-- A line's place among its siblings as bytes that sort as the windows order the lines: by number (none first), code,
-- name and key, each text padded with blanks as the server compares it, and a missing one first. Two lines that share
-- a number, as two who add them at once or an import may give, so stand in one order in the statements, their editors
-- and every window beside them. UTF-8 bytes sort as their characters do. A level takes 152 bytes of the path, at most
-- 512, so the tree may be 23 levels deep at the least.
@macro rd_sibling_key(L)
cast(lpad(coalesce(${L}.ITEM_NO + 1000000001, 0), 11, '0') || iif(${L}.ITEM_SHIF is null, ' ', '!')
    || rpad(coalesce(${L}.ITEM_SHIF, ''), 20) || iif(${L}.ITEM_NAME is null, ' ', '!')
    || rpad(coalesce(${L}.ITEM_NAME, ''), 100) || lpad(${L}.ITEM_ID, 19, '0') as varchar(512) character set octets)
@end

-- The work of the statement procedures, for their callers, which check the user. SOURCE: 0 the stored final version;
-- 1 the initial version from the initial trial balance; 2 the same from the final trial balance of REPORT_ID (the main
-- one when null); 3 from the control trial balance; 4 the stored initial values with each line's own trial-balance
-- amount alone, for the spreadsheet that shows how the values are built. Fills GTT_RD_STATEMENT under CALL_ID.
@macro rd_compute(NAME, LINES, FORMULAS, LINE_ID, REPORT, SIGN, TB_LINE_CODE)
@rights none
create procedure ${NAME} (AUDIT_ID DOM_ID, SOURCE smallint, REPORT_ID DOM_ID, CALL_ID bigint)
as
declare ACCOUNT_ID DOM_ID; declare ACCOUNT_CODE DOM_ACCOUNT_SHIF; declare LINE_ID DOM_ID; declare LINE_CODE DOM_CODE;
declare FS_CODE DOM_CODE; declare ACCOUNT_SIGN integer; declare AMOUNT numeric(18, 2); declare LINES_SUM bigint;
declare HAS_START smallint; declare START_HAS_VALUES smallint; declare M_COUNT integer; declare R_COUNT integer;
@declare_six(S_) @declare_six(M_) @declare_six(R_)
declare NS_DT DOM_MONEY; declare NS_KT DOM_MONEY; declare OB_DT DOM_MONEY; declare OB_KT DOM_MONEY;
declare KS_DT DOM_MONEY; declare KS_KT DOM_MONEY;
declare D DOM_MONEY; declare C DOM_MONEY; declare LEVEL_NO integer; declare ROOT_ID DOM_ID;
declare FILTER_TYPE smallint; declare OPERAND smallint; declare FILTER_TEXT varchar(100); declare PREFIX varchar(100);
declare COLUMN_NO smallint; declare SIGN_OF integer; declare PART numeric(18, 2); declare LAST_LINE DOM_ID;
begin
    insert into GTT_RD_STATEMENT (CALL_ID, ITEM_ID, PARENT_ID, ITEM_NO, ITEM_LEVEL, ITEM_SHIF, CALC_TYPE, VALUE_FILTER,
        ENTERED, TB_VALUE, LINES_VALUE, CHILDREN_VALUE)
    with recursive TREE as (
        select L.ITEM_ID, L.PARENT_ID, 0 as ITEM_LEVEL, L.ITEM_SHIF, L.ITEM_CALC_TYPE, L.ITEM_VALUE_FILTER,
            cast(@rd_sibling_key(L) as varchar(12000) character set octets) as PATH
        from ${LINES} L
        where L.AUDIT_ID = :AUDIT_ID and L.PARENT_ID is null
        union all
        select L.ITEM_ID, L.PARENT_ID, T.ITEM_LEVEL + 1, L.ITEM_SHIF, L.ITEM_CALC_TYPE, L.ITEM_VALUE_FILTER,
            T.PATH || @rd_sibling_key(L)
        from ${LINES} L
        join TREE T on L.PARENT_ID = T.ITEM_ID
        where L.AUDIT_ID = :AUDIT_ID)
    select :CALL_ID, ITEM_ID, PARENT_ID, row_number() over (order by PATH), ITEM_LEVEL, ITEM_SHIF,
        coalesce(ITEM_CALC_TYPE, 0), coalesce(ITEM_VALUE_FILTER, 0), 0, 0, 0, 0
    from TREE;

    if (SOURCE = 0) then
    begin
        merge into GTT_RD_STATEMENT S
        using (select ${LINE_ID} as ITEM_ID, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from ${REPORT}
            where AUDIT_ID = :AUDIT_ID and RDTYPE = 0) V
        on S.CALL_ID = :CALL_ID and S.ITEM_ID = V.ITEM_ID
        when matched then update set CURRENT_VALUE = V.CURRENT_VALUE, PREVIOUS_VALUE = V.PREVIOUS_VALUE,
            PREPREVIOUS_VALUE = V.PREPREVIOUS_VALUE;
        exit;
    end

    merge into GTT_RD_STATEMENT S
    using (select ${LINE_ID} as ITEM_ID, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from ${REPORT}
        where AUDIT_ID = :AUDIT_ID and RDTYPE = 1) V
    on S.CALL_ID = :CALL_ID and S.ITEM_ID = V.ITEM_ID
    when matched then update set ENTERED = coalesce(V.CURRENT_VALUE, 0), CURRENT_VALUE = V.CURRENT_VALUE,
        PREVIOUS_VALUE = V.PREVIOUS_VALUE, PREPREVIOUS_VALUE = V.PREPREVIOUS_VALUE;

    -- The trial-balance rows of the source.
    ROOT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (SOURCE in (1, 4)) then
        insert into GTT_RD_TB_ROWS (CALL_ID, ACCOUNT_CODE, LINE_ID, LINE_CODE, FS_CODE, ACCOUNT_SIGN, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        select :CALL_ID, C.ACCOUNT_SHIF, C.${LINE_ID}, L.ITEM_SHIF, FS.ITEM_CODE, C.${SIGN}, T.NS_DT, T.NS_KT, T.OB_DT,
            T.OB_KT, T.KS_DT, T.KS_KT
        from AD_TB_START T
        join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID
        left join ${LINES} L on L.ITEM_ID = C.${LINE_ID} and L.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :ROOT_ID;
    else if (SOURCE = 3) then
        insert into GTT_RD_TB_ROWS (CALL_ID, ACCOUNT_CODE, LINE_ID, LINE_CODE, FS_CODE, ACCOUNT_SIGN, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        select :CALL_ID, C.ACCOUNT_SHIF, C.${LINE_ID}, L.ITEM_SHIF, FS.ITEM_CODE, C.${SIGN}, T.NS_DT, T.NS_KT, T.OB_DT,
            T.OB_KT, T.KS_DT, T.KS_KT
        from AD_TB_FINISH T
        join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = T.ACCOUNT_ID and C.AUDIT_ID = T.AUDIT_ID
        left join ${LINES} L on L.ITEM_ID = C.${LINE_ID} and L.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and T.REPORT_ID = :ROOT_ID;
    else
        for select ACCOUNT_SHIF, ${LINE_ID}, ${TB_LINE_CODE},
                ACCOUNTFSITEM_CODE, ${SIGN}, HAS_START, @six(S_), @six(M_), M_COUNT, @six(R_), R_COUNT
            from TB_NODE_SUMS(:AUDIT_ID, coalesce(:REPORT_ID, :ROOT_ID))
            into :ACCOUNT_CODE, :LINE_ID, :LINE_CODE, :FS_CODE, :ACCOUNT_SIGN, :HAS_START, @six(:S_), @six(:M_), :M_COUNT,
                @six(:R_), :R_COUNT
        do
            if (HAS_START = 1 or M_COUNT > 0 or R_COUNT > 0) then
            begin
                @final_from_parts()
                insert into GTT_RD_TB_ROWS (CALL_ID, ACCOUNT_CODE, LINE_ID, LINE_CODE, FS_CODE, ACCOUNT_SIGN, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
                values (:CALL_ID, :ACCOUNT_CODE, :LINE_ID, :LINE_CODE, :FS_CODE, :ACCOUNT_SIGN, @six(:));
            end

    -- Each line's trial-balance amount: its formula lines over the rows that they select, in thousands. Each formula
    -- reads its rows by an index where its filter allows: by the line, by an equal code or by a prefix.
    for select F.${LINE_ID}, F.FILTER_TYPE, F.OPERAND_VALUE, F.ACCOUNT_FILTER, F.ACCOUNT_VALUE, F.OPERATION_SIGN
        from ${FORMULAS} F
        join GTT_RD_STATEMENT S on S.CALL_ID = :CALL_ID and S.ITEM_ID = F.${LINE_ID} and S.CALC_TYPE in (2, 3)
        where F.AUDIT_ID = :AUDIT_ID and F.FILTER_TYPE between 0 and 3
        order by F.${LINE_ID}
        into :LINE_ID, :FILTER_TYPE, :OPERAND, :FILTER_TEXT, :COLUMN_NO, :SIGN_OF
    do
    begin
        PREFIX = null;
        if (OPERAND = 2 and position('_' in FILTER_TEXT) = 0 and position('%' in FILTER_TEXT) = char_length(FILTER_TEXT)) then
            PREFIX = left(FILTER_TEXT, char_length(FILTER_TEXT) - 1);
        PART = null;
        if (FILTER_TYPE = 0) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R where R.CALL_ID = :CALL_ID and R.LINE_ID = :LINE_ID
            into :PART;
        else if (FILTER_TYPE = 1 and OPERAND = 0) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R where R.CALL_ID = :CALL_ID and R.ACCOUNT_CODE = :FILTER_TEXT
            into :PART;
        else if (FILTER_TYPE = 2 and OPERAND = 0) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R where R.CALL_ID = :CALL_ID and R.LINE_CODE = :FILTER_TEXT
            into :PART;
        else if (FILTER_TYPE = 3 and OPERAND = 0) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R where R.CALL_ID = :CALL_ID and R.FS_CODE = :FILTER_TEXT
            into :PART;
        else if (FILTER_TYPE = 1 and PREFIX is not null) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R
            where R.CALL_ID = :CALL_ID and R.ACCOUNT_CODE starting with :PREFIX
            into :PART;
        else if (FILTER_TYPE = 2 and PREFIX is not null) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R
            where R.CALL_ID = :CALL_ID and R.LINE_CODE starting with :PREFIX
            into :PART;
        else if (FILTER_TYPE = 3 and PREFIX is not null) then
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R
            where R.CALL_ID = :CALL_ID and R.FS_CODE starting with :PREFIX
            into :PART;
        else
            select sum(@rd_tb_amount()) from GTT_RD_TB_ROWS R
            where R.CALL_ID = :CALL_ID and @rd_matches_value(decode(:FILTER_TYPE, 1, R.ACCOUNT_CODE, 2, R.LINE_CODE,
                R.FS_CODE))
            into :PART;
        if (LINE_ID is distinct from LAST_LINE) then
        begin
            if (LAST_LINE is not null) then
                update GTT_RD_STATEMENT set TB_VALUE = cast(round(:AMOUNT / 1000.000, 0) as bigint)
                where CALL_ID = :CALL_ID and ITEM_ID = :LAST_LINE;
            LAST_LINE = LINE_ID;
            AMOUNT = 0;
        end
        AMOUNT = AMOUNT + coalesce(PART, 0);
    end
    if (LAST_LINE is not null) then
        update GTT_RD_STATEMENT set TB_VALUE = cast(round(:AMOUNT / 1000.000, 0) as bigint)
        where CALL_ID = :CALL_ID and ITEM_ID = :LAST_LINE;

    if (SOURCE = 4) then
        exit;

    -- The entered additions of the lines of the same statement that formulas of the fifth kind select.
    LAST_LINE = null;
    for select F.${LINE_ID}, F.OPERAND_VALUE, F.ACCOUNT_FILTER, F.OPERATION_SIGN
        from ${FORMULAS} F
        join GTT_RD_STATEMENT S on S.CALL_ID = :CALL_ID and S.ITEM_ID = F.${LINE_ID} and S.CALC_TYPE in (2, 3)
        where F.AUDIT_ID = :AUDIT_ID and F.FILTER_TYPE = 4
        order by F.${LINE_ID}
        into :LINE_ID, :OPERAND, :FILTER_TEXT, :SIGN_OF
    do
    begin
        PREFIX = null;
        if (OPERAND = 2 and position('_' in FILTER_TEXT) = 0
            and position('%' in FILTER_TEXT) = char_length(FILTER_TEXT)) then
            PREFIX = left(FILTER_TEXT, char_length(FILTER_TEXT) - 1);
        if (OPERAND = 0) then
            select sum(O.ENTERED) from GTT_RD_STATEMENT O where O.CALL_ID = :CALL_ID and O.ITEM_SHIF = :FILTER_TEXT
            into :LINES_SUM;
        else if (PREFIX is not null) then
            select sum(O.ENTERED) from GTT_RD_STATEMENT O
            where O.CALL_ID = :CALL_ID and O.ITEM_SHIF starting with :PREFIX
            into :LINES_SUM;
        else
            select sum(O.ENTERED) from GTT_RD_STATEMENT O where O.CALL_ID = :CALL_ID and @rd_matches_value(O.ITEM_SHIF)
            into :LINES_SUM;
        update GTT_RD_STATEMENT set LINES_VALUE = LINES_VALUE + coalesce(:LINES_SUM, 0) * :SIGN_OF
        where CALL_ID = :CALL_ID and ITEM_ID = :LINE_ID;
    end

    -- The values, the deepest lines first: each level is computed whole, then hands its values to the parents that
    -- add their children, so that a parent adds the filtered values of its children.
    select max(ITEM_LEVEL) from GTT_RD_STATEMENT where CALL_ID = :CALL_ID into :LEVEL_NO;
    while (LEVEL_NO >= 0) do
    begin
        update GTT_RD_STATEMENT S set CURRENT_VALUE = @rd_filtered(S.VALUE_FILTER, (S.ENTERED
                + iif(S.CALC_TYPE in (2, 3), S.TB_VALUE + S.LINES_VALUE, 0)
                + iif(S.CALC_TYPE in (1, 3), S.CHILDREN_VALUE, 0))),
            PREVIOUS_VALUE = coalesce(S.PREVIOUS_VALUE, 0), PREPREVIOUS_VALUE = coalesce(S.PREPREVIOUS_VALUE, 0)
        where S.CALL_ID = :CALL_ID and S.ITEM_LEVEL = :LEVEL_NO;
        for select PARENT_ID, sum(CURRENT_VALUE) from GTT_RD_STATEMENT
            where CALL_ID = :CALL_ID and ITEM_LEVEL = :LEVEL_NO and PARENT_ID is not null
            group by PARENT_ID
            into :LINE_ID, :LINES_SUM
        do
            update GTT_RD_STATEMENT set CHILDREN_VALUE = :LINES_SUM where CALL_ID = :CALL_ID and ITEM_ID = :LINE_ID;
        LEVEL_NO = LEVEL_NO - 1;
    end
end
@end

@macro rd_lines_out()
ITEM_ID DOM_ID, PARENT_ID DOM_ID, ITEM_NO integer, CURRENT_VALUE bigint, PREVIOUS_VALUE bigint,
PREPREVIOUS_VALUE bigint, ITEM_LEVEL integer
@end

-- The body of a procedure that answers the lines of one computation, for a reader of the engagement's statements.
@macro rd_computed_lines(COMPUTE, MODE, REPORT_ID)
    execute procedure CHECK_CAN_READ_STATEMENTS(AUDIT_ID);
    CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
    execute procedure ${COMPUTE}(AUDIT_ID, ${MODE}, ${REPORT_ID}, CALL_ID);
    for select ITEM_ID, PARENT_ID, ITEM_NO, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE, ITEM_LEVEL
        from GTT_RD_STATEMENT where CALL_ID = :CALL_ID order by ITEM_NO
        into :ITEM_ID, :PARENT_ID, :ITEM_NO, :CURRENT_VALUE, :PREVIOUS_VALUE, :PREPREVIOUS_VALUE, :ITEM_LEVEL
    do
        suspend;
@end

-- Writes the current values of a call into a version: the stored current values of the version are emptied first,
-- and lines without a value stay empty. Period -1 and period -2 stay.
@macro rd_write_current(REPORT, LINE_ID)
    update ${REPORT} set CURRENT_VALUE = null where AUDIT_ID = :AUDIT_ID and RDTYPE = :RDTYPE;
    merge into ${REPORT} T
    using (select ITEM_ID, CURRENT_VALUE from GTT_RD_STATEMENT where CALL_ID = :CALL_ID and CURRENT_VALUE <> 0) V
    on T.AUDIT_ID = :AUDIT_ID and T.${LINE_ID} = V.ITEM_ID and T.RDTYPE = :RDTYPE
    when matched then update set CURRENT_VALUE = V.CURRENT_VALUE
    when not matched then insert (${LINE_ID}, AUDIT_ID, RDTYPE, CURRENT_VALUE)
        values (V.ITEM_ID, :AUDIT_ID, :RDTYPE, V.CURRENT_VALUE);
@end

@macro statement(SHORT, LONG, LINES, FORMULAS, LINE_ID, REPORT, SIGN, TB_LINE_CODE, NOTES, ENTERED_VIEW, RAW_VIEW)
-- The stored values of the statement's lines, per version, in thousands. In the initial version CURRENT_VALUE is the
-- addition entered to the calculated value.
@rights none
create table ${REPORT} (
    ${LINE_ID}        DOM_ID not null,
    AUDIT_ID          DOM_ID not null,
    RDTYPE            DOM_RDTYPE not null,
    CURRENT_VALUE     bigint,
    PREVIOUS_VALUE    bigint,
    PREPREVIOUS_VALUE bigint,
    primary key (AUDIT_ID, ${LINE_ID}, RDTYPE),
    foreign key (AUDIT_ID, ${LINE_ID}) references ${LINES} on delete cascade
);

@rd_compute(RD_${SHORT}_COMPUTE, ${LINES}, ${FORMULAS}, ${LINE_ID}, ${REPORT}, ${SIGN}, ${TB_LINE_CODE})

-- The lines of the statement in pre-order, with their level and values: version 0 the stored final values (empty where
-- none are stored), version 1 the initial statement computed from the initial trial balance.
@rights Audits read
create procedure GET_RD_${SHORT} (AUDIT_ID DOM_ID, RDTYPE smallint)
returns (@rd_lines_out())
as
declare CALL_ID bigint;
begin
    @rd_computed_lines(RD_${SHORT}_COMPUTE, iif(RDTYPE = 0, 0, 1), null)
end

-- The initial statement computed from the final trial balance of a group (the main trial balance when REPORT_ID is
-- null), and from the control trial balance; the additions and the entered values are the initial version's.
@rights Audits read
create procedure GET_RD_${SHORT}_FINALTB (AUDIT_ID DOM_ID, REPORT_ID DOM_ID)
returns (@rd_lines_out())
as
declare CALL_ID bigint;
begin
    @rd_computed_lines(RD_${SHORT}_COMPUTE, 2, REPORT_ID)
end

@rights Audits read
create procedure GET_RD_${SHORT}_CONTROLTB (AUDIT_ID DOM_ID)
returns (@rd_lines_out())
as
declare CALL_ID bigint;
begin
    @rd_computed_lines(RD_${SHORT}_COMPUTE, 3, null)
end

-- For the spreadsheet of the initial version: each line's stored values and its own trial-balance amount (TB_VALUE, 0
-- for a line that adds no formula), which the sheet combines with the children and the entered values itself. Another
-- version gives its stored values.
@rights Audits read
create procedure GET_RD_${SHORT}_TB (AUDIT_ID DOM_ID, RDTYPE smallint)
returns (@rd_lines_out(), TB_VALUE bigint, RDTYPE_STORED smallint, NOTE DOM_MEMO)
as
declare CALL_ID bigint;
begin
    execute procedure CHECK_CAN_READ_STATEMENTS(AUDIT_ID);
    CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
    execute procedure RD_${SHORT}_COMPUTE(AUDIT_ID, iif(RDTYPE = 1, 4, 0), null, CALL_ID);
    for select S.ITEM_ID, S.PARENT_ID, S.ITEM_NO, S.CURRENT_VALUE, S.PREVIOUS_VALUE, S.PREPREVIOUS_VALUE, S.ITEM_LEVEL,
            S.TB_VALUE, R.RDTYPE, N.NOTE
        from GTT_RD_STATEMENT S
        left join ${REPORT} R on R.AUDIT_ID = :AUDIT_ID and R.${LINE_ID} = S.ITEM_ID and R.RDTYPE = :RDTYPE
        left join ${NOTES} N on N.AUDIT_ID = :AUDIT_ID and N.${LINE_ID} = S.ITEM_ID
        where S.CALL_ID = :CALL_ID order by S.ITEM_NO
        into :ITEM_ID, :PARENT_ID, :ITEM_NO, :CURRENT_VALUE, :PREVIOUS_VALUE, :PREPREVIOUS_VALUE, :ITEM_LEVEL, :TB_VALUE,
            :RDTYPE_STORED, :NOTE
    do
        suspend;
end

-- The current values of a version calculated from the final trial balance of the main trial balance, and those of
-- the final version from the control trial balance.
@rights Audits
create procedure CALC_RD_${LONG}_TB (AUDIT_ID DOM_ID, RDTYPE smallint)
as
declare CALL_ID bigint;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    -- Only the final version is calculated from the final trial balance; the initial one is read from the initial
    -- trial balance whenever it is shown, and a value stored in its place would stand for it.
    if (RDTYPE is distinct from 0) then
        exception ERRINCORRECTOPERATION;
    CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
    execute procedure RD_${SHORT}_COMPUTE(AUDIT_ID, 2, null, CALL_ID);
    @rd_write_current(${REPORT}, ${LINE_ID})
end

@rights Audits
create procedure CALC_RD_${LONG}_CTB (AUDIT_ID DOM_ID)
as
declare CALL_ID bigint;
declare RDTYPE smallint = 0;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
    execute procedure RD_${SHORT}_COMPUTE(AUDIT_ID, 3, null, CALL_ID);
    @rd_write_current(${REPORT}, ${LINE_ID})
end

-- The initial version into the final one: with COPY_CURRENT its computed current values, with COPY_PRECURRENT its
-- stored values of the two earlier periods. What is not copied stays.
@rights Audits
create procedure COPY_RD_${LONG}_INITIAL (AUDIT_ID DOM_ID, RDTYPE smallint, COPY_CURRENT smallint,
    COPY_PRECURRENT smallint)
as
declare CALL_ID bigint;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    if (RDTYPE is distinct from 0) then
        exception ERRINCORRECTOPERATION;
    if (COPY_CURRENT = 1) then
    begin
        CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
        execute procedure RD_${SHORT}_COMPUTE(AUDIT_ID, 1, null, CALL_ID);
        merge into ${REPORT} T
        using (select ITEM_ID, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE from GTT_RD_STATEMENT
            where CALL_ID = :CALL_ID) V
        on T.AUDIT_ID = :AUDIT_ID and T.${LINE_ID} = V.ITEM_ID and T.RDTYPE = :RDTYPE
        when matched then update set CURRENT_VALUE = V.CURRENT_VALUE,
            PREVIOUS_VALUE = iif(:COPY_PRECURRENT = 1, V.PREVIOUS_VALUE, T.PREVIOUS_VALUE),
            PREPREVIOUS_VALUE = iif(:COPY_PRECURRENT = 1, V.PREPREVIOUS_VALUE, T.PREPREVIOUS_VALUE)
        when not matched then insert (${LINE_ID}, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
            values (V.ITEM_ID, :AUDIT_ID, :RDTYPE, V.CURRENT_VALUE, iif(:COPY_PRECURRENT = 1, V.PREVIOUS_VALUE, null),
                iif(:COPY_PRECURRENT = 1, V.PREPREVIOUS_VALUE, null));
    end
    else if (COPY_PRECURRENT = 1) then
        merge into ${REPORT} T
        using (select L.ITEM_ID, I.PREVIOUS_VALUE, I.PREPREVIOUS_VALUE from ${LINES} L
            left join ${REPORT} I on I.AUDIT_ID = L.AUDIT_ID and I.${LINE_ID} = L.ITEM_ID and I.RDTYPE = 1
            where L.AUDIT_ID = :AUDIT_ID) V
        on T.AUDIT_ID = :AUDIT_ID and T.${LINE_ID} = V.ITEM_ID and T.RDTYPE = :RDTYPE
        when matched then update set PREVIOUS_VALUE = V.PREVIOUS_VALUE, PREPREVIOUS_VALUE = V.PREPREVIOUS_VALUE
        when not matched then insert (${LINE_ID}, AUDIT_ID, RDTYPE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
            values (V.ITEM_ID, :AUDIT_ID, :RDTYPE, V.PREVIOUS_VALUE, V.PREPREVIOUS_VALUE);
end

-- A line's stored values in a version, as an editor posts them. CHANGED_COLUMNS, where given, holds each period that
-- the editor changed between commas (",CURRENT_VALUE,"), and only those are written over a stored row: the others are
-- read from it, held until the write, so that a period that a colleague typed meanwhile stays. A line without a row
-- takes every value given. Without it every value is written.
@rights Audits
create procedure UPDATE_RD_${SHORT}_ROW (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, RDTYPE smallint, CURRENT_VALUE bigint,
    PREVIOUS_VALUE bigint, PREPREVIOUS_VALUE bigint, CHANGED_COLUMNS varchar(100) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
        select @changed_or_stored(CURRENT_VALUE, R.CURRENT_VALUE),
            @changed_or_stored(PREVIOUS_VALUE, R.PREVIOUS_VALUE),
            @changed_or_stored(PREPREVIOUS_VALUE, R.PREPREVIOUS_VALUE)
        from ${REPORT} R where R.AUDIT_ID = :AUDIT_ID and R.${LINE_ID} = :ITEM_ID and R.RDTYPE = :RDTYPE
        with lock
        into :CURRENT_VALUE, :PREVIOUS_VALUE, :PREPREVIOUS_VALUE;
    update or insert into ${REPORT} (${LINE_ID}, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
    values (:ITEM_ID, :AUDIT_ID, :RDTYPE, :CURRENT_VALUE, :PREVIOUS_VALUE, :PREPREVIOUS_VALUE)
    matching (AUDIT_ID, ${LINE_ID}, RDTYPE);
end

-- The note on a line, which the assessment of the line shows as its comment. Only the note is written, so that the
-- assessment's other columns stay as they are.
@rights Audits
create procedure UPDATE_RD_${SHORT}_NOTE (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, NOTE DOM_MEMO)
as
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    update or insert into ${NOTES} (${LINE_ID}, AUDIT_ID, NOTE) values (:ITEM_ID, :AUDIT_ID, :NOTE)
    matching (AUDIT_ID, ${LINE_ID});
end

-- The entered additions of the lines, with their codes, which formulas of the fifth kind add.
@rights Audits read
create view ${ENTERED_VIEW} as
select L.AUDIT_ID, L.ITEM_ID, L.ITEM_SHIF, R.CURRENT_VALUE
from ${LINES} L
join ${REPORT} R on R.AUDIT_ID = L.AUDIT_ID and R.${LINE_ID} = L.ITEM_ID and R.RDTYPE = 1
where @tb_readable(L.AUDIT_ID);

-- The stored rows of both versions, for an engagement transfer, and the view that applies them to another database:
-- a row of an engagement whose statements the user may no longer change, of a line or a version that the engagement
-- lacks, or a change of the line, the version or the engagement that a row names, is skipped without an error and
-- counted, as the other writers of a return do (@sync_writer).
@rights Audits read
create view ${RAW_VIEW} as
select R.${LINE_ID}, R.AUDIT_ID, R.RDTYPE, R.CURRENT_VALUE, R.PREVIOUS_VALUE, R.PREPREVIOUS_VALUE
from ${REPORT} R
where @tb_readable(R.AUDIT_ID);

@rights Audits
create view VIEW_USER_RD_${SHORT}_S as
select R.${LINE_ID}, R.AUDIT_ID, R.RDTYPE, R.CURRENT_VALUE, R.PREVIOUS_VALUE, R.PREPREVIOUS_VALUE
from ${REPORT} R
where @tb_readable(R.AUDIT_ID);

@sync_writer(VIEW_USER_RD_${SHORT}_S_W, VIEW_USER_RD_${SHORT}_S, USER_MAY_CHANGE_TB,
    @row_of3(VIEW_USER_RD_${SHORT}_S, ${REPORT}, ${LINE_ID}, AUDIT_ID, RDTYPE),
    delete from ${REPORT} where AUDIT_ID = old.AUDIT_ID and ${LINE_ID} = old.${LINE_ID} and RDTYPE = old.RDTYPE;,
    (inserting or new.AUDIT_ID = old.AUDIT_ID and new.${LINE_ID} = old.${LINE_ID} and new.RDTYPE = old.RDTYPE)
        and new.RDTYPE in (0, 1)
        and exists (select 1 from ${LINES} L where L.AUDIT_ID = new.AUDIT_ID and L.ITEM_ID = new.${LINE_ID}),
    update or insert into ${REPORT} (${LINE_ID}, AUDIT_ID, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
    values (new.${LINE_ID}, new.AUDIT_ID, new.RDTYPE, new.CURRENT_VALUE, new.PREVIOUS_VALUE, new.PREPREVIOUS_VALUE)
    matching (AUDIT_ID, ${LINE_ID}, RDTYPE);)
@end

@statement(SFP, STATEMENTFP, AS_AUDIT_ACCOUNT_ITEMS, AS_AUDIT_ACCOUNT_ITEMS_FORMULAS, ACCOUNTITEM_ID,
    AD_ACCOUNTITEMS_REPORT, ACCOUNTITEM_SIGN, ACCOUNTITEM_SHIF, AD_ACCOUNTITEMS_MATERIALITY, VIEW_AD_STATEMENTFP_ENT_VALUES,
    VIEW_USE_AD_ACCOUNTITEMS_REPORT)
@statement(IS, INCOMESTATEMENT, AS_AUDIT_ACCOUNT_ISITEMS, AS_AUDIT_ACCOUNT_ISITEMS_FORML, ACCOUNTISITEM_ID,
    AD_INCOMESTATEMENT_REPORT, ACCOUNTISITEM_SIGN, ACCOUNTISITEM_SHIF, AD_INCOMESTATEMENT_MATERIALITY, VIEW_AD_INCOMESTMT_ENT_VALUES,
    VIEW_USER_AD_INCOMESTATEMENT_RP)

-- The statements of a copied engagement, with "RDSFP;" and "RDIS;": a copy takes every stored row of both versions; the
-- engagement that follows a completed one takes, of each version's lines whose current or period -1 value is not 0,
-- the current value as its period -1 and the period -1 value as its period -2.
@macro copy_statement(OPTION, SHORT, REPORT, LINES, LINE_ID)
    if (HAS_COPY_OPTION(OPTIONS, '${OPTION}') = 1) then
    begin
        if (FOLLOWING = 0) then
            insert into ${REPORT} (AUDIT_ID, ${LINE_ID}, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
            select :NEW_AUDIT_ID, R.${LINE_ID}, R.RDTYPE, R.CURRENT_VALUE, R.PREVIOUS_VALUE, R.PREPREVIOUS_VALUE
            from ${REPORT} R
            where R.AUDIT_ID = :OLD_AUDIT_ID and exists (select 1 from ${LINES} L
                where L.AUDIT_ID = :NEW_AUDIT_ID and L.ITEM_ID = R.${LINE_ID});
        else
        begin
            RDTYPE = 0;
            while (RDTYPE <= 1) do
            begin
                CALL_ID = gen_id(GEN_RD_STATEMENT_CALLS, 1);
                execute procedure RD_${SHORT}_COMPUTE(OLD_AUDIT_ID, RDTYPE, null, CALL_ID);
                insert into ${REPORT} (AUDIT_ID, ${LINE_ID}, RDTYPE, CURRENT_VALUE, PREVIOUS_VALUE, PREPREVIOUS_VALUE)
                select :NEW_AUDIT_ID, S.ITEM_ID, :RDTYPE, null, S.CURRENT_VALUE, S.PREVIOUS_VALUE
                from GTT_RD_STATEMENT S
                where S.CALL_ID = :CALL_ID
                    and (coalesce(S.CURRENT_VALUE, 0) <> 0 or coalesce(S.PREVIOUS_VALUE, 0) <> 0)
                    and exists (select 1 from ${LINES} L where L.AUDIT_ID = :NEW_AUDIT_ID and L.ITEM_ID = S.ITEM_ID);
                RDTYPE = RDTYPE + 1;
            end
        end
    end
@end

@rights none
create procedure COPY_AUDIT_STATEMENTS (@copy_step_arguments())
as
declare CALL_ID bigint;
declare RDTYPE smallint;
begin
    @copy_statement(RDSFP, SFP, AD_ACCOUNTITEMS_REPORT, AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID)
    @copy_statement(RDIS, IS, AD_INCOMESTATEMENT_REPORT, AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID)
end
