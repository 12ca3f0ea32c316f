-- Lead schedules: the trial balance of the engagement shown under the statement lines that a lead-schedule paper
-- covers. For each line: a heading row, the blocks of its sub-lines, its accounts (each, on request, followed by its
-- breakdown over the groups below the main trial balance) and a total row with the sums of its accounts and of its
-- sub-lines' totals. Rows are numbered in the order they are shown (ITEM_NO) and carry a tree key (TREE_ITEM_ID,
-- TREE_PARENT_ID). CHILD_VALUES counts the account rows below a heading or a total row, so that a line with nothing to
-- show is left out by "CHILD_VALUES > 0". The rows are read by engagement first, and only a member who may read the
-- trial balance (read access at the engagement's root) and the paper gets them.

-- The initial version of the main trial balance with the notes on its accounts.
@rights Audits read
create view VIEW_RD_TB_START as
select S.AUDIT_ID, S.ACCOUNT_ID, S.REPORT_ID, S.NS_DT, S.NS_KT, S.OB_DT, S.OB_KT, S.KS_DT, S.KS_KT, S.NOTES
from AD_TB_START S
where S.REPORT_ID = TB_ROOT_REPORT(S.AUDIT_ID) and @tb_readable(S.AUDIT_ID);

-- Raises unless the current employee may read the paper's lead schedule: ERRNOTATEAMMEMBER off the team,
-- ERRNOPERMISSIONS when he may not read the trial balance or the paper.
@rights none
create procedure CHECK_CAN_READ_LEAD_SCHEDULE (AUDIT_ID DOM_ID, ITEM_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2 or USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRNOPERMISSIONS;
end

@macro ls_breakdown_out()
ITEM_NO integer, ITEM_LEVEL integer, TREE_ITEM_ID DOM_ID, TREE_PARENT_ID DOM_ID, TB_REPORT_ID DOM_ID,
TB_REPORT_NAME varchar(60), @kind_money(INITIAL), @kind_money(ADJUSTMENTS), @kind_money(RECLASSIFICATIONS),
@kind_money(ADJUSTED), @kind_money(FINAL), ADJUSTMENTS_COUNT integer, RECLASSIFICATIONS_COUNT integer, NEXT_NO integer
@end

@macro ls_breakdown_row()
ITEM_NO, ITEM_LEVEL, TREE_ITEM_ID, TREE_PARENT_ID, TB_REPORT_ID, TB_REPORT_NAME, @kind_cols(INITIAL),
@kind_cols(ADJUSTMENTS), @kind_cols(RECLASSIFICATIONS), @kind_cols(ADJUSTED), @kind_cols(FINAL), ADJUSTMENTS_COUNT,
RECLASSIFICATIONS_COUNT, NEXT_NO
@end

@macro ls_breakdown_into()
:ITEM_NO, :ITEM_LEVEL, :TREE_ITEM_ID, :TREE_PARENT_ID, :TB_REPORT_ID, :TB_REPORT_NAME, @kind_cols(:INITIAL),
@kind_cols(:ADJUSTMENTS), @kind_cols(:RECLASSIFICATIONS), @kind_cols(:ADJUSTED), @kind_cols(:FINAL),
:ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT, :NEXT_NO
@end

-- The adjusted values (initial and misstatements) and the final ones (adjusted and reclassifications), side by side.
@macro adjusted_and_final()
@kind_sum(ADJUSTED, INITIAL, ADJUSTMENTS) @kind_sum(FINAL, ADJUSTED, RECLASSIFICATIONS)
@end

-- The breakdown of one account over the groups below REPORT_ID (at REPORT_LEVEL in the tree of groups), DEPTH levels
-- down (-1 all of them): a row for each group in which the account has an initial row or posted entries, in the
-- groups' order, numbered after LAST_NO, with its level in the tree of groups plus 1, hanging below the row of the
-- nearest group above it that has one, else below PARENT_TREE_ID. Adjusted and final values are side by side; the
-- previous and control versions belong to the main trial balance alone.
@rights Audits read
create procedure GET_TB_REPORT_VALUES (AUDIT_ID DOM_ID, ACCOUNT_ID DOM_ID, REPORT_ID DOM_ID, LAST_NO integer,
    REPORT_LEVEL integer, DEPTH integer, PARENT_TREE_ID DOM_ID)
returns (@ls_breakdown_out())
as
declare CHILD_ID DOM_ID; declare CHILD_NAME varchar(60); declare HAS_ROW smallint; declare BELOW DOM_ID;
begin
    NEXT_NO = LAST_NO + 1;
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2 or DEPTH = 0) then
        exit;
    REPORT_LEVEL = coalesce(REPORT_LEVEL, 0);
    for select R.ITEM_ID, R.ITEM_NAME from AS_AUDIT_TB_REPORTS R
        where R.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :REPORT_ID
        order by R.ITEM_NO, R.ITEM_NAME, R.ITEM_ID
        into :CHILD_ID, :CHILD_NAME
    do
    begin
        select iif(count(*) > 0, 1, 0), coalesce(sum(S.NS_DT), 0), coalesce(sum(S.NS_KT), 0), coalesce(sum(S.OB_DT), 0),
            coalesce(sum(S.OB_KT), 0), coalesce(sum(S.KS_DT), 0), coalesce(sum(S.KS_KT), 0)
        from AD_TB_START S
        where S.AUDIT_ID = :AUDIT_ID and S.REPORT_ID = :CHILD_ID and S.ACCOUNT_ID = :ACCOUNT_ID
        into :HAS_ROW, @kind_cols(:INITIAL);
        select @posted_entry_sums(0), @posted_entry_sums(1)
        @posted_entries_of(:ACCOUNT_ID, :CHILD_ID)
        into @kind_cols(:ADJUSTMENTS), :ADJUSTMENTS_COUNT, @kind_cols(:RECLASSIFICATIONS), :RECLASSIFICATIONS_COUNT;
        BELOW = PARENT_TREE_ID;
        if (HAS_ROW = 1 or ADJUSTMENTS_COUNT + RECLASSIFICATIONS_COUNT > 0) then
        begin
            ITEM_NO = NEXT_NO;
            NEXT_NO = NEXT_NO + 1;
            ITEM_LEVEL = REPORT_LEVEL + 2;
            TREE_ITEM_ID = -ITEM_NO;
            TREE_PARENT_ID = PARENT_TREE_ID;
            TB_REPORT_ID = CHILD_ID;
            TB_REPORT_NAME = CHILD_NAME;
            @adjusted_and_final()
            BELOW = TREE_ITEM_ID;
            suspend;
        end
        if (DEPTH < 0 or DEPTH > 1) then
            for select @ls_breakdown_row()
                from GET_TB_REPORT_VALUES(:AUDIT_ID, :ACCOUNT_ID, :CHILD_ID, :NEXT_NO - 1, :REPORT_LEVEL + 1,
                    iif(:DEPTH < 0, -1, :DEPTH - 1), :BELOW)
                into @ls_breakdown_into()
            do
                if (ITEM_NO is not null) then
                    suspend;
    end
end

@macro ls_row_out()
ITEM_ID DOM_ID, ACCOUNT_ID DOM_ID, ITEM_NO integer, ITEM_LEVEL integer, IS_SUBTOTAL smallint, TREE_ITEM_ID DOM_ID,
TREE_PARENT_ID DOM_ID, CHILD_VALUES integer, ITEM_CODE varchar(20), ITEM_NAME varchar(150), INITIAL_NOTES DOM_MEMO,
TB_REPORT_NAME varchar(60), @line_values_money(), ADJUSTMENTS_COUNT integer, RECLASSIFICATIONS_COUNT integer
@end

@macro ls_row()
ITEM_ID, ACCOUNT_ID, ITEM_NO, ITEM_LEVEL, IS_SUBTOTAL, TREE_ITEM_ID, TREE_PARENT_ID, CHILD_VALUES, ITEM_CODE,
ITEM_NAME, INITIAL_NOTES, TB_REPORT_NAME, @line_value_names(), ADJUSTMENTS_COUNT, RECLASSIFICATIONS_COUNT
@end

@macro ls_row_into()
:ITEM_ID, :ACCOUNT_ID, :ITEM_NO, :ITEM_LEVEL, :IS_SUBTOTAL, :TREE_ITEM_ID, :TREE_PARENT_ID, :CHILD_VALUES, :ITEM_CODE,
:ITEM_NAME, :INITIAL_NOTES, :TB_REPORT_NAME, @line_values(:), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT
@end

-- The block of one statement line at LEVEL_NO, numbered from FIRST_NO: its heading row with the number kept for it, the
-- blocks of its sub-lines, its accounts in code order (SIX chooses those with any value of the six-column form, else of
-- the one-column form, and those with posted entries) each with its breakdown DEPTH levels down, and its total row. The
-- heading row's values are 0. For the callers, which check the user.
@rights none
create procedure LS_LINE_BLOCK (AUDIT_ID DOM_ID, LINE_ID DOM_ID, PARENT_TREE_ID DOM_ID, FIRST_NO integer,
    LEVEL_NO integer, DEPTH integer, ROOT_ID DOM_ID, SIX smallint)
returns (@ls_row_out(), NEXT_NO integer)
as
declare RESERVED integer; declare THIS_VALUES integer; declare THIS_CODE varchar(20); declare THIS_NAME varchar(150);
declare THIS_NOTE DOM_MEMO; declare SUB_ID DOM_ID; declare ROW_NO integer;
declare B_NO integer; declare B_LEVEL integer; declare B_TREE DOM_ID; declare B_PARENT DOM_ID; declare B_REPORT DOM_ID;
@declare_line_values(T_)
declare T_ADJUSTMENTS_COUNT integer; declare T_RECLASSIFICATIONS_COUNT integer;
@declare_kind(ADJUSTED) @declare_kind(FINAL)
begin
    select F.ITEM_CODE, F.ITEM_NAME, coalesce(M.NOTE, I.NOTE) from AS_AUDIT_ACCOUNT_FSITEMS F
    left join AD_ACCOUNTITEMS_MATERIALITY M on M.AUDIT_ID = F.AUDIT_ID and M.ACCOUNTITEM_ID = F.ITEM_ID
    left join AD_INCOMESTATEMENT_MATERIALITY I on I.AUDIT_ID = F.AUDIT_ID and I.ACCOUNTISITEM_ID = F.ITEM_ID
    where F.AUDIT_ID = :AUDIT_ID and F.ITEM_ID = :LINE_ID
    into :THIS_CODE, :THIS_NAME, :THIS_NOTE;
    NEXT_NO = FIRST_NO;
    if (row_count = 0) then
        exit;
    RESERVED = NEXT_NO;
    NEXT_NO = NEXT_NO + 1;
    THIS_VALUES = 0;
    @clear_totals_gathered()

    for select F.ITEM_ID from AS_AUDIT_ACCOUNT_FSITEMS F where F.AUDIT_ID = :AUDIT_ID and F.PARENT_ID = :LINE_ID
        order by F.ITEM_NO, F.ITEM_CODE, F.ITEM_NAME, F.ITEM_ID
        into :SUB_ID
    do
        for select @ls_row(), NEXT_NO
            from LS_LINE_BLOCK(:AUDIT_ID, :SUB_ID, :LINE_ID, :NEXT_NO, :LEVEL_NO + 1, :DEPTH, :ROOT_ID, :SIX)
            into @ls_row_into(), :NEXT_NO
        do
        begin
            suspend;
            if (IS_SUBTOTAL = 1 and ITEM_LEVEL = LEVEL_NO + 2) then
            begin
                THIS_VALUES = THIS_VALUES + CHILD_VALUES;
                @add_to_group_totals()
            end
        end

    ITEM_ID = LINE_ID;
    ITEM_LEVEL = LEVEL_NO + 1;
    IS_SUBTOTAL = 0;
    TB_REPORT_NAME = null;
    for select N.ACCOUNT_ID, N.ACCOUNT_SHIF, N.ACCOUNT_NAME, S.NOTES, @line_value_names(), N.ADJUSTMENTS_COUNT,
            N.RECLASSIFICATIONS_COUNT
        from TB_NOTELINE_ACCOUNTS(:AUDIT_ID, :LINE_ID, :SIX) N
        left join AD_TB_START S on S.AUDIT_ID = :AUDIT_ID and S.REPORT_ID = :ROOT_ID and S.ACCOUNT_ID = N.ACCOUNT_ID
        into :ACCOUNT_ID, :ITEM_CODE, :ITEM_NAME, :INITIAL_NOTES, @line_values(:), :ADJUSTMENTS_COUNT,
            :RECLASSIFICATIONS_COUNT
    do
    begin
        ITEM_NO = NEXT_NO;
        TREE_ITEM_ID = -NEXT_NO;
        TREE_PARENT_ID = LINE_ID;
        CHILD_VALUES = 1;
        ITEM_LEVEL = LEVEL_NO + 1;
        NEXT_NO = NEXT_NO + 1;
        THIS_VALUES = THIS_VALUES + 1;
        suspend;
        @add_to_group_totals()
        if (DEPTH <> 0) then
        begin
            ROW_NO = ITEM_NO;
            -- The breakdown keeps the account and the line, and has no previous or control values.
            PREVIOUS_OB_DR = 0; PREVIOUS_OB_CR = 0; PREVIOUS_TO_DR = 0; PREVIOUS_TO_CR = 0; PREVIOUS_CB_DR = 0;
            PREVIOUS_CB_CR = 0; CONTROL_OB_DR = 0; CONTROL_OB_CR = 0; CONTROL_TO_DR = 0; CONTROL_TO_CR = 0;
            CONTROL_CB_DR = 0; CONTROL_CB_CR = 0;
            INITIAL_NOTES = null;
            for select @ls_breakdown_row()
                from GET_TB_REPORT_VALUES(:AUDIT_ID, :ACCOUNT_ID, :ROOT_ID, :ROW_NO, 0, :DEPTH, -:ROW_NO)
                into :B_NO, :B_LEVEL, :B_TREE, :B_PARENT, :B_REPORT, :TB_REPORT_NAME, @kind_cols(:INITIAL),
                    @kind_cols(:ADJUSTMENTS), @kind_cols(:RECLASSIFICATIONS), @kind_cols(:ADJUSTED),
                    @kind_cols(:FINAL), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT, :NEXT_NO
            do
                if (B_NO is not null) then
                begin
                    ITEM_NO = B_NO;
                    ITEM_LEVEL = B_LEVEL;
                    TREE_ITEM_ID = B_TREE;
                    TREE_PARENT_ID = B_PARENT;
                    suspend;
                end
            TB_REPORT_NAME = null;
        end
    end

    ACCOUNT_ID = -LINE_ID;
    ITEM_CODE = THIS_CODE;
    ITEM_NAME = THIS_NAME;
    INITIAL_NOTES = THIS_NOTE;
    CHILD_VALUES = THIS_VALUES;
    ITEM_NO = NEXT_NO;
    TREE_ITEM_ID = -NEXT_NO;
    TREE_PARENT_ID = LINE_ID;
    ITEM_LEVEL = LEVEL_NO + 1;
    NEXT_NO = NEXT_NO + 1;
    IS_SUBTOTAL = 1;
    @take_group_totals()
    suspend;

    ITEM_NO = RESERVED;
    ITEM_LEVEL = LEVEL_NO;
    IS_SUBTOTAL = 0;
    TREE_ITEM_ID = LINE_ID;
    TREE_PARENT_ID = PARENT_TREE_ID;
    @clear_group_totals()
    suspend;
end

@macro ls_onecol_out()
ITEM_ID DOM_ID, ACCOUNT_ID DOM_ID, ITEM_NO integer, ITEM_LEVEL integer, IS_SUBTOTAL smallint, TREE_ITEM_ID DOM_ID,
TREE_PARENT_ID DOM_ID, CHILD_VALUES integer, ITEM_CODE varchar(20), ITEM_NAME varchar(150), INITIAL_NOTES DOM_MEMO,
TB_REPORT_NAME varchar(60), PREVIOUS_VALUE DOM_MONEY, INITIAL_VALUE DOM_MONEY, ADJUSTMENTS_DR DOM_MONEY,
ADJUSTMENTS_CR DOM_MONEY, ADJUSTMENTS_COUNT integer, ADJUSTED_VALUE DOM_MONEY, RECLASSIFICATIONS_DR DOM_MONEY,
RECLASSIFICATIONS_CR DOM_MONEY, RECLASSIFICATIONS_COUNT integer, RECLASSIFICATIONS_VALUE DOM_MONEY,
FINAL_VALUE DOM_MONEY, CONTROL_VALUE DOM_MONEY
@end

@macro ls_sixcol_out()
@ls_row_out(), @kind_money(ADJUSTED), @kind_money(FINAL)
@end

-- One row of a block in the one-column form: each version's closing balance, debit minus credit.
@macro ls_onecol_rows(SOURCE)
    for select ITEM_ID, ACCOUNT_ID, ITEM_NO, ITEM_LEVEL, IS_SUBTOTAL, TREE_ITEM_ID, TREE_PARENT_ID, CHILD_VALUES,
            ITEM_CODE, ITEM_NAME, INITIAL_NOTES, TB_REPORT_NAME, PREVIOUS_CB_DR - PREVIOUS_CB_CR,
            INITIAL_CB_DR - INITIAL_CB_CR, ADJUSTMENTS_CB_DR, ADJUSTMENTS_CB_CR, ADJUSTMENTS_COUNT,
            RECLASSIFICATIONS_CB_DR, RECLASSIFICATIONS_CB_CR, RECLASSIFICATIONS_COUNT, CONTROL_CB_DR - CONTROL_CB_CR,
            NEXT_NO
        from ${SOURCE}
        into :ITEM_ID, :ACCOUNT_ID, :ITEM_NO, :ITEM_LEVEL, :IS_SUBTOTAL, :TREE_ITEM_ID, :TREE_PARENT_ID, :CHILD_VALUES,
            :ITEM_CODE, :ITEM_NAME, :INITIAL_NOTES, :TB_REPORT_NAME, :PREVIOUS_VALUE, :INITIAL_VALUE, :ADJUSTMENTS_DR,
            :ADJUSTMENTS_CR, :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_DR, :RECLASSIFICATIONS_CR,
            :RECLASSIFICATIONS_COUNT, :CONTROL_VALUE, :NEXT_NO
    do
        if (TOTALS = 1 or IS_SUBTOTAL = 0) then
        begin
            ADJUSTED_VALUE = INITIAL_VALUE + ADJUSTMENTS_DR - ADJUSTMENTS_CR;
            RECLASSIFICATIONS_VALUE = RECLASSIFICATIONS_DR - RECLASSIFICATIONS_CR;
            FINAL_VALUE = ADJUSTED_VALUE + RECLASSIFICATIONS_VALUE;
            suspend;
        end
@end

@macro ls_sixcol_rows(SOURCE)
    for select @ls_row(), NEXT_NO from ${SOURCE} into @ls_row_into(), :NEXT_NO
    do
        if (TOTALS = 1 or IS_SUBTOTAL = 0) then
        begin
            @adjusted_and_final()
            suspend;
        end
@end

-- The blocks of the sub-lines of a statement line, from FIRST_NO at LEVEL_NO, one value per version or six; TOTALS 0
-- leaves the total rows out. Nothing for a user who may not read the trial balance.
@macro ls_sub_lines_arguments()
AUDIT_ID DOM_ID, FSITEM_ID DOM_ID, FIRST_NO integer, LEVEL_NO integer, TOTALS smallint, DEPTH integer,
REPORT_ID DOM_ID
@end

@macro ls_sub_lines()
as
declare LINE_ID DOM_ID; declare SUB_ID DOM_ID;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    LINE_ID = FSITEM_ID;
    NEXT_NO = coalesce(FIRST_NO, 0);
    REPORT_ID = coalesce(REPORT_ID, TB_ROOT_REPORT(AUDIT_ID));
    for select F.ITEM_ID from AS_AUDIT_ACCOUNT_FSITEMS F where F.AUDIT_ID = :AUDIT_ID and F.PARENT_ID = :LINE_ID
        order by F.ITEM_NO, F.ITEM_CODE, F.ITEM_NAME, F.ITEM_ID
        into :SUB_ID
    do
@end

@rights Audits read
create procedure GET_TB_LEADSCHEDULE_VALUES (@ls_sub_lines_arguments())
returns (@ls_onecol_out(), NEXT_NO integer)
@ls_sub_lines()
    begin
@ls_onecol_rows(LS_LINE_BLOCK(:AUDIT_ID, :SUB_ID, :LINE_ID, :NEXT_NO, :LEVEL_NO, coalesce(:DEPTH, 0), :REPORT_ID, 0))
    end
end

@rights Audits read
create procedure GET_TB_LEADSCHEDULEVALUES_6C (@ls_sub_lines_arguments())
returns (@ls_sixcol_out(), NEXT_NO integer)
@ls_sub_lines()
    begin
@ls_sixcol_rows(LS_LINE_BLOCK(:AUDIT_ID, :SUB_ID, :LINE_ID, :NEXT_NO, :LEVEL_NO, coalesce(:DEPTH, 0), :REPORT_ID, 1))
    end
end

-- 1 when a line above LINE_ID is among those that the lead schedule DOC_ID covers: its block holds LINE_ID's already,
-- with the same rows and tree keys, so that a paper that covers a line and one of its sub-lines shows the sub-line
-- once, where it stands. A chain of parents that comes round again ends the search.
@rights none
create function LS_LINE_IS_UNDER_ANOTHER (AUDIT_ID DOM_ID, DOC_ID DOM_ID, LINE_ID DOM_ID) returns smallint
as
declare ABOVE DOM_ID; declare STEPS integer = 0;
begin
    ABOVE = (select F.PARENT_ID from AS_AUDIT_ACCOUNT_FSITEMS F where F.ITEM_ID = :LINE_ID and F.AUDIT_ID = :AUDIT_ID);
    while (ABOVE is not null and STEPS < 100) do
    begin
        if (exists (select 1 from AS_IT_LEADSCHEDULE_FSITEMS L
            where L.AUDIT_ID = :AUDIT_ID and L.ITEM_ID = :DOC_ID and L.FSITEM_ID = :ABOVE)) then
            return 1;
        ABOVE = (select F.PARENT_ID from AS_AUDIT_ACCOUNT_FSITEMS F where F.ITEM_ID = :ABOVE and F.AUDIT_ID = :AUDIT_ID);
        STEPS = STEPS + 1;
    end
    return 0;
end

-- The rows of a lead-schedule paper: the block of each statement line that it covers, in the lines' order, numbered
-- from 1 on; a line whose block another covered line's holds is not repeated. TB_LEVELS is the depth of the accounts'
-- breakdown (0 none, -1 every level).
@macro ls_paper_lines()
    execute procedure CHECK_CAN_READ_LEAD_SCHEDULE(AUDIT_ID, DOC_ID);
    ROOT_ID = TB_ROOT_REPORT(AUDIT_ID);
    NEXT_NO = 1;
    for select L.FSITEM_ID from AS_IT_LEADSCHEDULE_FSITEMS L
        join AS_AUDIT_ACCOUNT_FSITEMS F on F.ITEM_ID = L.FSITEM_ID and F.AUDIT_ID = L.AUDIT_ID
        where L.AUDIT_ID = :AUDIT_ID and L.ITEM_ID = :DOC_ID
            and LS_LINE_IS_UNDER_ANOTHER(L.AUDIT_ID, L.ITEM_ID, L.FSITEM_ID) = 0
        order by F.ITEM_NO, F.ITEM_CODE, F.ITEM_NAME, F.ITEM_ID
        into :LINE_ID
@end

@rights Audits read
create procedure GET_AD_LEADSCHEDULE (AUDIT_ID DOM_ID, DOC_ID DOM_ID, TOTALS smallint, TB_LEVELS integer)
returns (@ls_onecol_out(), NEXT_NO integer)
as
declare LINE_ID DOM_ID; declare ROOT_ID DOM_ID;
begin
@ls_paper_lines()
    do
    begin
@ls_onecol_rows(LS_LINE_BLOCK(:AUDIT_ID, :LINE_ID, null, :NEXT_NO, 0, coalesce(:TB_LEVELS, 0), :ROOT_ID, 0))
    end
end

@rights Audits read
create procedure GET_AD_LEADSCHEDULE_6C (AUDIT_ID DOM_ID, DOC_ID DOM_ID, TOTALS smallint, TB_LEVELS integer)
returns (@ls_sixcol_out(), NEXT_NO integer)
as
declare LINE_ID DOM_ID; declare ROOT_ID DOM_ID;
begin
@ls_paper_lines()
    do
    begin
@ls_sixcol_rows(LS_LINE_BLOCK(:AUDIT_ID, :LINE_ID, null, :NEXT_NO, 0, coalesce(:TB_LEVELS, 0), :ROOT_ID, 1))
    end
end

-- The symbols of the tickmarks on each cell of a lead schedule (paper, account, value column), of the papers that the
-- member may read.
@rights all read
create view VIEW_USER_AD_IT_LS_TM_GRP as
select C.AUDIT_ID, C.ITEM_ID, C.ACCOUNT_ID, C.ACCOUNT_VALUE, cast(list(T.TICKMARK_SYMBOLS, ' ') as varchar(255))
    as TICKMARK_SYMBOLS
from AD_IT_LEADSCHEDULE_TICKMARKS C
join AD_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID
where @is_team_member(C.AUDIT_ID) and USER_ITEM_LEVEL(C.AUDIT_ID, C.ITEM_ID) > 1
group by C.AUDIT_ID, C.ITEM_ID, C.ACCOUNT_ID, C.ACCOUNT_VALUE;

-- A lead-schedule paper as the current employee sees it: its kind, depth and workbook, the engagement's own where it
-- has one, else the methodology's template (a paper whose methodology stored nothing of it is a workbook of the first
-- kind without a template, as the methodology's table has it), with his access. Only the members who may read the
-- paper see it; its workbook is stored through VIEW_USER_AD_IT_LS_DETAILS, which lets only those who may change the
-- paper write.
@rights all read
create view VIEW_USER_LEADSCHEDULE_DETAILS as
select I.ITEM_ID, I.AUDIT_ID, cast(coalesce(D.LS_TYPE, S.LS_TYPE, 1) as smallint) as LS_TYPE,
    coalesce(D.LS_DATA, S.LS_TEMPLATE_DATA) as LS_DATA, iif(D.LS_DATA is null, 0, 1) as IS_OWN,
    coalesce(D.LS_REPORT_LEVEL, S.LS_REPORT_LEVEL, 0) as LS_REPORT_LEVEL,
    cast(coalesce(L.ACCESS_LEVEL, 0) as smallint) as ACCESS_LEVEL,
    USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
left join AS_IT_LEADSCHEDULE_DETAILS S on S.ITEM_ID = I.ITEM_ID and S.AUDIT_ID = I.AUDIT_ID
left join AD_IT_LEADSCHEDULE_DETAILS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
where I.ITEM_TYPE = 'sitLeadSchedule' and USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;

-- With "LSDATA;" a copy takes the workbooks that the team stored; the engagement that follows a completed one only
-- those of the papers marked to go on.
@rights none
create procedure COPY_AUDIT_LEAD_SCHEDULE_DATA (@copy_step_arguments())
as
begin
    if (HAS_COPY_OPTION(OPTIONS, 'LSDATA') = 0) then
        exit;
    if (FOLLOWING = 0) then
        @copy_audit_rows(AD_IT_LEADSCHEDULE_DETAILS, ITEM_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL)
    else
        insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE)
        select D.ITEM_ID, :NEW_AUDIT_ID, D.LS_DATA, D.LS_TYPE
        from AD_IT_LEADSCHEDULE_DETAILS D
        join AS_AUDIT_STEP_ITEMS P on P.ITEM_ID = D.ITEM_ID and P.AUDIT_ID = D.AUDIT_ID
        where D.AUDIT_ID = :OLD_AUDIT_ID and P.ITEM_COPY_ON_NEXT = 1
            and exists (select 1 from AS_AUDIT_STEP_ITEMS N where N.ITEM_ID = D.ITEM_ID and N.AUDIT_ID = :NEW_AUDIT_ID);
end
