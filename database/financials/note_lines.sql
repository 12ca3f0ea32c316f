-- The mapped trial balance: the main trial balance arranged under the tree of the engagement's financial-statement
-- items, each item with its sub-items, its own accounts and a total line, and last the accounts mapped to no item. Every
-- line carries the previous, initial and control versions, the posted misstatements and reclassifications, and their
-- numbers of entry lines, in currency units; the callers derive the adjusted and final values from them.

@macro kind_cols(P)
${P}_OB_DR, ${P}_OB_CR, ${P}_TO_DR, ${P}_TO_CR, ${P}_CB_DR, ${P}_CB_CR
@end

@macro kind_money(P)
${P}_OB_DR DOM_MONEY, ${P}_OB_CR DOM_MONEY, ${P}_TO_DR DOM_MONEY, ${P}_TO_CR DOM_MONEY, ${P}_CB_DR DOM_MONEY,
${P}_CB_CR DOM_MONEY
@end

-- Each of the six values of kind T becomes the sum of those of kinds A and B.
@macro kind_sum(T, A, B)
${T}_OB_DR = ${A}_OB_DR + ${B}_OB_DR; ${T}_OB_CR = ${A}_OB_CR + ${B}_OB_CR;
${T}_TO_DR = ${A}_TO_DR + ${B}_TO_DR; ${T}_TO_CR = ${A}_TO_CR + ${B}_TO_CR;
${T}_CB_DR = ${A}_CB_DR + ${B}_CB_DR; ${T}_CB_CR = ${A}_CB_CR + ${B}_CB_CR;
@end

@macro declare_kind(P)
declare ${P}_OB_DR DOM_MONEY; declare ${P}_OB_CR DOM_MONEY; declare ${P}_TO_DR DOM_MONEY; declare ${P}_TO_CR DOM_MONEY;
declare ${P}_CB_DR DOM_MONEY; declare ${P}_CB_CR DOM_MONEY;
@end

-- The five stored kinds of values, each prefix followed by the kind.
@macro line_values(P)
@kind_cols(${P}PREVIOUS), @kind_cols(${P}INITIAL), @kind_cols(${P}ADJUSTMENTS), @kind_cols(${P}RECLASSIFICATIONS),
@kind_cols(${P}CONTROL)
@end

@macro line_value_names()
@kind_cols(PREVIOUS), @kind_cols(INITIAL), @kind_cols(ADJUSTMENTS), @kind_cols(RECLASSIFICATIONS), @kind_cols(CONTROL)
@end

@macro line_values_money()
@kind_money(PREVIOUS), @kind_money(INITIAL), @kind_money(ADJUSTMENTS), @kind_money(RECLASSIFICATIONS),
@kind_money(CONTROL)
@end

@macro declare_line_values(P)
@declare_kind(${P}PREVIOUS) @declare_kind(${P}INITIAL) @declare_kind(${P}ADJUSTMENTS)
@declare_kind(${P}RECLASSIFICATIONS) @declare_kind(${P}CONTROL)
@end

-- The accounts of one financial-statement item (0 for those of none) that the mapping lists, in code order: with SIX
-- those with any amount of the six-column form, else those with any value of the one-column form; and those with posted
-- entries in either.
-- A group's outputs take the totals gathered for it (T_...), and are cleared for the next group.
@macro take_group_totals()
PREVIOUS_OB_DR = T_PREVIOUS_OB_DR; PREVIOUS_OB_CR = T_PREVIOUS_OB_CR;
PREVIOUS_TO_DR = T_PREVIOUS_TO_DR; PREVIOUS_TO_CR = T_PREVIOUS_TO_CR;
PREVIOUS_CB_DR = T_PREVIOUS_CB_DR; PREVIOUS_CB_CR = T_PREVIOUS_CB_CR; INITIAL_OB_DR = T_INITIAL_OB_DR;
INITIAL_OB_CR = T_INITIAL_OB_CR; INITIAL_TO_DR = T_INITIAL_TO_DR; INITIAL_TO_CR = T_INITIAL_TO_CR;
INITIAL_CB_DR = T_INITIAL_CB_DR; INITIAL_CB_CR = T_INITIAL_CB_CR;
ADJUSTMENTS_OB_DR = T_ADJUSTMENTS_OB_DR; ADJUSTMENTS_OB_CR = T_ADJUSTMENTS_OB_CR;
ADJUSTMENTS_TO_DR = T_ADJUSTMENTS_TO_DR; ADJUSTMENTS_TO_CR = T_ADJUSTMENTS_TO_CR;
ADJUSTMENTS_CB_DR = T_ADJUSTMENTS_CB_DR; ADJUSTMENTS_CB_CR = T_ADJUSTMENTS_CB_CR;
RECLASSIFICATIONS_OB_DR = T_RECLASSIFICATIONS_OB_DR;
RECLASSIFICATIONS_OB_CR = T_RECLASSIFICATIONS_OB_CR;
RECLASSIFICATIONS_TO_DR = T_RECLASSIFICATIONS_TO_DR;
RECLASSIFICATIONS_TO_CR = T_RECLASSIFICATIONS_TO_CR;
RECLASSIFICATIONS_CB_DR = T_RECLASSIFICATIONS_CB_DR;
RECLASSIFICATIONS_CB_CR = T_RECLASSIFICATIONS_CB_CR; CONTROL_OB_DR = T_CONTROL_OB_DR;
CONTROL_OB_CR = T_CONTROL_OB_CR; CONTROL_TO_DR = T_CONTROL_TO_DR; CONTROL_TO_CR = T_CONTROL_TO_CR;
CONTROL_CB_DR = T_CONTROL_CB_DR; CONTROL_CB_CR = T_CONTROL_CB_CR;
ADJUSTMENTS_COUNT = T_ADJUSTMENTS_COUNT; RECLASSIFICATIONS_COUNT = T_RECLASSIFICATIONS_COUNT;
@end

@macro clear_group_totals()
PREVIOUS_OB_DR = 0; PREVIOUS_OB_CR = 0; PREVIOUS_TO_DR = 0; PREVIOUS_TO_CR = 0; PREVIOUS_CB_DR = 0;
PREVIOUS_CB_CR = 0; INITIAL_OB_DR = 0; INITIAL_OB_CR = 0; INITIAL_TO_DR = 0; INITIAL_TO_CR = 0;
INITIAL_CB_DR = 0; INITIAL_CB_CR = 0; ADJUSTMENTS_OB_DR = 0; ADJUSTMENTS_OB_CR = 0;
ADJUSTMENTS_TO_DR = 0; ADJUSTMENTS_TO_CR = 0; ADJUSTMENTS_CB_DR = 0; ADJUSTMENTS_CB_CR = 0;
RECLASSIFICATIONS_OB_DR = 0; RECLASSIFICATIONS_OB_CR = 0; RECLASSIFICATIONS_TO_DR = 0;
RECLASSIFICATIONS_TO_CR = 0; RECLASSIFICATIONS_CB_DR = 0; RECLASSIFICATIONS_CB_CR = 0;
CONTROL_OB_DR = 0; CONTROL_OB_CR = 0; CONTROL_TO_DR = 0; CONTROL_TO_CR = 0; CONTROL_CB_DR = 0;
CONTROL_CB_CR = 0; ADJUSTMENTS_COUNT = 0; RECLASSIFICATIONS_COUNT = 0;
@end

-- The totals gathered for a group (T_...): cleared before it, and each of its lines added in turn.
@macro clear_totals_gathered()
T_PREVIOUS_OB_DR = 0; T_PREVIOUS_OB_CR = 0; T_PREVIOUS_TO_DR = 0; T_PREVIOUS_TO_CR = 0;
T_PREVIOUS_CB_DR = 0; T_PREVIOUS_CB_CR = 0; T_INITIAL_OB_DR = 0; T_INITIAL_OB_CR = 0; T_INITIAL_TO_DR = 0;
T_INITIAL_TO_CR = 0; T_INITIAL_CB_DR = 0; T_INITIAL_CB_CR = 0; T_ADJUSTMENTS_OB_DR = 0;
T_ADJUSTMENTS_OB_CR = 0; T_ADJUSTMENTS_TO_DR = 0; T_ADJUSTMENTS_TO_CR = 0; T_ADJUSTMENTS_CB_DR = 0;
T_ADJUSTMENTS_CB_CR = 0; T_RECLASSIFICATIONS_OB_DR = 0; T_RECLASSIFICATIONS_OB_CR = 0;
T_RECLASSIFICATIONS_TO_DR = 0; T_RECLASSIFICATIONS_TO_CR = 0; T_RECLASSIFICATIONS_CB_DR = 0;
T_RECLASSIFICATIONS_CB_CR = 0; T_CONTROL_OB_DR = 0; T_CONTROL_OB_CR = 0; T_CONTROL_TO_DR = 0;
T_CONTROL_TO_CR = 0; T_CONTROL_CB_DR = 0; T_CONTROL_CB_CR = 0; T_ADJUSTMENTS_COUNT = 0;
T_RECLASSIFICATIONS_COUNT = 0;
@end

@macro add_to_group_totals()
@kind_sum(T_PREVIOUS, T_PREVIOUS, PREVIOUS) @kind_sum(T_INITIAL, T_INITIAL, INITIAL)
@kind_sum(T_ADJUSTMENTS, T_ADJUSTMENTS, ADJUSTMENTS)
@kind_sum(T_RECLASSIFICATIONS, T_RECLASSIFICATIONS, RECLASSIFICATIONS) @kind_sum(T_CONTROL, T_CONTROL, CONTROL)
T_ADJUSTMENTS_COUNT = T_ADJUSTMENTS_COUNT + ADJUSTMENTS_COUNT;
T_RECLASSIFICATIONS_COUNT = T_RECLASSIFICATIONS_COUNT + RECLASSIFICATIONS_COUNT;
@end

@rights none
create procedure TB_NOTELINE_ACCOUNTS (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, SIX smallint)
returns (ACCOUNT_ID DOM_ID, ACCOUNT_SHIF DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME, @line_values_money(),
    ADJUSTMENTS_COUNT integer, RECLASSIFICATIONS_COUNT integer)
as
begin
    for select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME,
            P_NS_DT, P_NS_KT, P_OB_DT, P_OB_KT, P_KS_DT, P_KS_KT,
            S_NS_DT, S_NS_KT, S_OB_DT, S_OB_KT, S_KS_DT, S_KS_KT,
            M_NS_DT, M_NS_KT, M_OB_DT, M_OB_KT, M_KS_DT, M_KS_KT,
            R_NS_DT, R_NS_KT, R_OB_DT, R_OB_KT, R_KS_DT, R_KS_KT,
            C_NS_DT, C_NS_KT, C_OB_DT, C_OB_KT, C_KS_DT, C_KS_KT,
            M_COUNT, R_COUNT
        from TB_NODE_SUMS(:AUDIT_ID, null, :ITEM_ID)
        where M_COUNT > 0 or R_COUNT > 0
            or :SIX = 0 and (P_KS_DT <> P_KS_KT or S_KS_DT <> S_KS_KT or C_KS_DT <> C_KS_KT)
            or :SIX = 1 and (P_NS_DT <> 0 or P_NS_KT <> 0 or P_OB_DT <> 0 or P_OB_KT <> 0 or P_KS_DT <> 0 or P_KS_KT <> 0 or
                S_NS_DT <> 0 or S_NS_KT <> 0 or S_OB_DT <> 0 or S_OB_KT <> 0 or S_KS_DT <> 0 or S_KS_KT <> 0 or
                M_NS_DT <> 0 or M_NS_KT <> 0 or M_OB_DT <> 0 or M_OB_KT <> 0 or M_KS_DT <> 0 or M_KS_KT <> 0 or
                R_NS_DT <> 0 or R_NS_KT <> 0 or R_OB_DT <> 0 or R_OB_KT <> 0 or R_KS_DT <> 0 or R_KS_KT <> 0 or
                C_NS_DT <> 0 or C_NS_KT <> 0 or C_OB_DT <> 0 or C_OB_KT <> 0 or C_KS_DT <> 0 or C_KS_KT <> 0)
        order by ACCOUNT_SHIF, ACCOUNT_NAME
        into :ACCOUNT_ID, :ACCOUNT_SHIF, :ACCOUNT_NAME, @line_values(:), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT
    do
        suspend;
end

@macro noteline_row_out()
ITEM_ID DOM_ID, ACCOUNT_ID DOM_ID, ITEM_NO integer, ITEM_LEVEL integer, IS_SUBTOTAL smallint, TREE_ITEM_ID DOM_ID,
TREE_PARENT_ID DOM_ID, CHILD_VALUES integer, ITEM_CODE varchar(20), ITEM_NAME varchar(150), @line_values_money(),
ADJUSTMENTS_COUNT integer, RECLASSIFICATIONS_COUNT integer
@end

@macro noteline_row()
ITEM_ID, ACCOUNT_ID, ITEM_NO, ITEM_LEVEL, IS_SUBTOTAL, TREE_ITEM_ID, TREE_PARENT_ID, CHILD_VALUES, ITEM_CODE,
ITEM_NAME, @line_value_names(), ADJUSTMENTS_COUNT, RECLASSIFICATIONS_COUNT
@end

@macro noteline_row_into()
:ITEM_ID, :ACCOUNT_ID, :ITEM_NO, :ITEM_LEVEL, :IS_SUBTOTAL, :TREE_ITEM_ID, :TREE_PARENT_ID, :CHILD_VALUES, :ITEM_CODE,
:ITEM_NAME, @line_values(:), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT
@end

-- The blocks of the items under PARENT_ID (the top items when it is null; with TOP_STEP_ID, in place of the top items,
-- those that the lead schedules in that section and below it cover), numbered from FIRST_NO at the level given: each
-- item's sub-items, its accounts in code order, with SUBTOTALS its total line, and its own line with the number kept
-- for it before them. The item's own line carries its totals only without total lines. SIX chooses which accounts are
-- listed: those with any value of the six-column form, or of the one-column form.
@rights none
create procedure TB_NOTELINE_BLOCK (PARENT_ID DOM_ID, FIRST_NO integer, LEVEL_NO integer, SUBTOTALS smallint,
    SIX smallint, TOP_STEP_ID DOM_ID, AUDIT_ID DOM_ID)
returns (@noteline_row_out(), NEXT_NO integer)
as
declare THIS_ID DOM_ID; declare THIS_CODE varchar(20); declare THIS_NAME varchar(150); declare RESERVED integer;
declare THIS_VALUES integer;
@declare_line_values(T_)
declare T_ADJUSTMENTS_COUNT integer; declare T_RECLASSIFICATIONS_COUNT integer;
begin
    NEXT_NO = FIRST_NO;
    for select F.ITEM_ID, F.ITEM_CODE, F.ITEM_NAME from AS_AUDIT_ACCOUNT_FSITEMS F
        where F.AUDIT_ID = :AUDIT_ID
            and (:TOP_STEP_ID is null and (F.PARENT_ID = :PARENT_ID or :PARENT_ID is null and F.PARENT_ID is null)
                or :TOP_STEP_ID is not null and exists (select 1 from AS_IT_LEADSCHEDULE_FSITEMS L
                    join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID
                    where L.FSITEM_ID = F.ITEM_ID and L.AUDIT_ID = F.AUDIT_ID
                        and (I.STEP_ID = :TOP_STEP_ID or exists (select 1 from AS_AUDIT_STEP_LINKS SL
                            where SL.ID_FROM = I.STEP_ID and SL.ID_TO = :TOP_STEP_ID and SL.AUDIT_ID = I.AUDIT_ID))))
        order by F.ITEM_NO, F.ITEM_CODE, F.ITEM_NAME, F.ITEM_ID
        into :THIS_ID, :THIS_CODE, :THIS_NAME
    do
    begin
        RESERVED = NEXT_NO;
        NEXT_NO = NEXT_NO + 1;
        THIS_VALUES = 0;
        @clear_totals_gathered()
        for select @noteline_row(), NEXT_NO
            from TB_NOTELINE_BLOCK(:THIS_ID, :NEXT_NO, :LEVEL_NO + 1, :SUBTOTALS, :SIX, null, :AUDIT_ID)
            into @noteline_row_into(), :NEXT_NO
        do
        begin
            suspend;
            -- A sub-item's totals stand on its total line, or without those on its own line.
            if (SUBTOTALS = 1 and IS_SUBTOTAL = 1 and ITEM_LEVEL = LEVEL_NO + 2
                or SUBTOTALS = 0 and ACCOUNT_ID < 0 and ITEM_LEVEL = LEVEL_NO + 1) then
            begin
                THIS_VALUES = THIS_VALUES + CHILD_VALUES;
                @add_to_group_totals()
            end
        end

        ITEM_ID = THIS_ID;
        ITEM_LEVEL = LEVEL_NO + 1;
        IS_SUBTOTAL = 0;
        TREE_PARENT_ID = THIS_ID;
        CHILD_VALUES = 1;
        for select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, @line_value_names(), ADJUSTMENTS_COUNT, RECLASSIFICATIONS_COUNT
            from TB_NOTELINE_ACCOUNTS(:AUDIT_ID, :THIS_ID, :SIX)
            into :ACCOUNT_ID, :ITEM_CODE, :ITEM_NAME, @line_values(:), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT
        do
        begin
            ITEM_NO = NEXT_NO;
            TREE_ITEM_ID = -NEXT_NO;
            NEXT_NO = NEXT_NO + 1;
            THIS_VALUES = THIS_VALUES + 1;
            suspend;
            @add_to_group_totals()
        end

        ACCOUNT_ID = -THIS_ID;
        ITEM_CODE = THIS_CODE;
        ITEM_NAME = THIS_NAME;
        CHILD_VALUES = THIS_VALUES;
        if (SUBTOTALS = 1) then
        begin
            ITEM_NO = NEXT_NO;
            TREE_ITEM_ID = -NEXT_NO;
            NEXT_NO = NEXT_NO + 1;
            IS_SUBTOTAL = 1;
            @take_group_totals()
            suspend;
            @clear_group_totals()
        end
        else
        begin
            @take_group_totals()
        end
        ITEM_NO = RESERVED;
        ITEM_LEVEL = LEVEL_NO;
        IS_SUBTOTAL = 0;
        TREE_ITEM_ID = THIS_ID;
        TREE_PARENT_ID = iif(TOP_STEP_ID is null, PARENT_ID, null);
        suspend;
    end
end

-- The whole tree, and for the whole engagement (STEP_ID null) the accounts mapped to no item under item 0 last.
@rights none
create procedure TB_NOTELINES (AUDIT_ID DOM_ID, STEP_ID DOM_ID, SUBTOTALS smallint, SIX smallint)
returns (@noteline_row_out())
as
declare NEXT_NO integer;
declare RESERVED integer;
declare THIS_VALUES integer;
@declare_line_values(T_)
declare T_ADJUSTMENTS_COUNT integer; declare T_RECLASSIFICATIONS_COUNT integer;
begin
    SUBTOTALS = coalesce(SUBTOTALS, 1);
    SIX = coalesce(SIX, 0);
    NEXT_NO = 0;
    for select @noteline_row(), NEXT_NO from TB_NOTELINE_BLOCK(null, 0, 0, :SUBTOTALS, :SIX, :STEP_ID, :AUDIT_ID)
        into @noteline_row_into(), :NEXT_NO
    do
        suspend;
    if (STEP_ID is not null) then
        exit;

    RESERVED = NEXT_NO;
    NEXT_NO = NEXT_NO + 1;
    THIS_VALUES = 0;
    @clear_totals_gathered()
    ITEM_ID = 0;
    ITEM_LEVEL = 1;
    IS_SUBTOTAL = 0;
    TREE_PARENT_ID = 0;
    CHILD_VALUES = 1;
    for select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, @line_value_names(), ADJUSTMENTS_COUNT, RECLASSIFICATIONS_COUNT
        from TB_NOTELINE_ACCOUNTS(:AUDIT_ID, 0, :SIX)
        into :ACCOUNT_ID, :ITEM_CODE, :ITEM_NAME, @line_values(:), :ADJUSTMENTS_COUNT, :RECLASSIFICATIONS_COUNT
    do
    begin
        ITEM_NO = NEXT_NO;
        TREE_ITEM_ID = -NEXT_NO;
        NEXT_NO = NEXT_NO + 1;
        THIS_VALUES = THIS_VALUES + 1;
        suspend;
        @add_to_group_totals()
    end
    ACCOUNT_ID = 0;
    ITEM_CODE = null;
    ITEM_NAME = null;
    CHILD_VALUES = THIS_VALUES;
    if (SUBTOTALS = 1) then
    begin
        ITEM_NO = NEXT_NO;
        TREE_ITEM_ID = -NEXT_NO;
        IS_SUBTOTAL = 1;
        @take_group_totals()
        suspend;
        @clear_group_totals()
    end
    else
    begin
        @take_group_totals()
    end
    ITEM_NO = RESERVED;
    ITEM_LEVEL = 0;
    IS_SUBTOTAL = 0;
    TREE_ITEM_ID = 0;
    TREE_PARENT_ID = null;
    suspend;
end

@macro onecol_noteline_out()
ITEM_ID DOM_ID, ACCOUNT_ID DOM_ID, ITEM_NO integer, ITEM_LEVEL integer, IS_SUBTOTAL smallint, TREE_ITEM_ID DOM_ID,
TREE_PARENT_ID DOM_ID, CHILD_VALUES integer, ITEM_CODE varchar(20), ITEM_NAME varchar(150),
PREVIOUS_VALUE DOM_MONEY, INITIAL_VALUE DOM_MONEY, ADJUSTMENTS_DR DOM_MONEY, ADJUSTMENTS_CR DOM_MONEY,
ADJUSTMENTS_COUNT integer, ADJUSTED_VALUE DOM_MONEY, RECLASSIFICATIONS_DR DOM_MONEY, RECLASSIFICATIONS_CR DOM_MONEY,
RECLASSIFICATIONS_COUNT integer, RECLASSIFICATIONS_VALUE DOM_MONEY, FINAL_VALUE DOM_MONEY, CONTROL_VALUE DOM_MONEY
@end

@macro onecol_noteline(AUDIT_ID, STEP_ID, SUBTOTALS)
    if (USER_AUDIT_LEVEL(${AUDIT_ID}) < 2) then
        exit;
    for select ITEM_ID, ACCOUNT_ID, ITEM_NO, ITEM_LEVEL, IS_SUBTOTAL, TREE_ITEM_ID, TREE_PARENT_ID, CHILD_VALUES,
            ITEM_CODE, ITEM_NAME, PREVIOUS_CB_DR - PREVIOUS_CB_CR, INITIAL_CB_DR - INITIAL_CB_CR, ADJUSTMENTS_CB_DR,
            ADJUSTMENTS_CB_CR, ADJUSTMENTS_COUNT, RECLASSIFICATIONS_CB_DR, RECLASSIFICATIONS_CB_CR,
            RECLASSIFICATIONS_COUNT, CONTROL_CB_DR - CONTROL_CB_CR
        from TB_NOTELINES(${AUDIT_ID}, ${STEP_ID}, ${SUBTOTALS}, 0)
        into :ITEM_ID, :ACCOUNT_ID, :ITEM_NO, :ITEM_LEVEL, :IS_SUBTOTAL, :TREE_ITEM_ID, :TREE_PARENT_ID, :CHILD_VALUES,
            :ITEM_CODE, :ITEM_NAME, :PREVIOUS_VALUE, :INITIAL_VALUE, :ADJUSTMENTS_DR, :ADJUSTMENTS_CR, :ADJUSTMENTS_COUNT,
            :RECLASSIFICATIONS_DR, :RECLASSIFICATIONS_CR, :RECLASSIFICATIONS_COUNT, :CONTROL_VALUE
    do
    begin
        ADJUSTED_VALUE = INITIAL_VALUE + ADJUSTMENTS_DR - ADJUSTMENTS_CR;
        RECLASSIFICATIONS_VALUE = RECLASSIFICATIONS_DR - RECLASSIFICATIONS_CR;
        FINAL_VALUE = ADJUSTED_VALUE + RECLASSIFICATIONS_VALUE;
        suspend;
    end
@end

@macro sixcol_noteline_out()
ITEM_ID DOM_ID, ACCOUNT_ID DOM_ID, ITEM_NO integer, ITEM_LEVEL integer, IS_SUBTOTAL smallint, TREE_ITEM_ID DOM_ID,
TREE_PARENT_ID DOM_ID, CHILD_VALUES integer, ITEM_CODE varchar(20), ITEM_NAME varchar(150), @line_values_money(),
@kind_money(ADJUSTED), @kind_money(FINAL), ADJUSTMENTS_COUNT integer, RECLASSIFICATIONS_COUNT integer
@end

@macro sixcol_noteline(AUDIT_ID, STEP_ID, SUBTOTALS)
    if (USER_AUDIT_LEVEL(${AUDIT_ID}) < 2) then
        exit;
    for select @noteline_row() from TB_NOTELINES(${AUDIT_ID}, ${STEP_ID}, ${SUBTOTALS}, 1) into @noteline_row_into()
    do
    begin
        ADJUSTED_OB_DR = INITIAL_OB_DR + ADJUSTMENTS_OB_DR; ADJUSTED_OB_CR = INITIAL_OB_CR + ADJUSTMENTS_OB_CR;
        ADJUSTED_TO_DR = INITIAL_TO_DR + ADJUSTMENTS_TO_DR; ADJUSTED_TO_CR = INITIAL_TO_CR + ADJUSTMENTS_TO_CR;
        ADJUSTED_CB_DR = INITIAL_CB_DR + ADJUSTMENTS_CB_DR; ADJUSTED_CB_CR = INITIAL_CB_CR + ADJUSTMENTS_CB_CR;
        FINAL_OB_DR = ADJUSTED_OB_DR + RECLASSIFICATIONS_OB_DR; FINAL_OB_CR = ADJUSTED_OB_CR + RECLASSIFICATIONS_OB_CR;
        FINAL_TO_DR = ADJUSTED_TO_DR + RECLASSIFICATIONS_TO_DR; FINAL_TO_CR = ADJUSTED_TO_CR + RECLASSIFICATIONS_TO_CR;
        FINAL_CB_DR = ADJUSTED_CB_DR + RECLASSIFICATIONS_CB_DR; FINAL_CB_CR = ADJUSTED_CB_CR + RECLASSIFICATIONS_CB_CR;
        suspend;
    end
@end

-- The one-column mapped trial balance of the engagement: SUBTOTALS 1 with total lines, 0 with the items' totals on
-- their own lines.
@rights Audits read
create procedure GET_TB_NOTELINE (AUDIT_ID DOM_ID, SUBTOTALS smallint)
returns (@onecol_noteline_out())
as
begin
@onecol_noteline(:AUDIT_ID, null, :SUBTOTALS)
end

-- The same for a section: only the items that its lead schedules cover, and no accounts without an item.
@rights Audits read
create procedure GET_TB_NOTELINE_STEP (AUDIT_ID DOM_ID, STEP_ID DOM_ID, SUBTOTALS smallint)
returns (@onecol_noteline_out())
as
begin
@onecol_noteline(:AUDIT_ID, :STEP_ID, :SUBTOTALS)
end

@rights Audits read
create procedure GET_TB_NOTELINE_6C (AUDIT_ID DOM_ID, SUBTOTALS smallint)
returns (@sixcol_noteline_out())
as
begin
@sixcol_noteline(:AUDIT_ID, null, :SUBTOTALS)
end

@rights Audits read
create procedure GET_TB_NOTELINE_STEP_6C (AUDIT_ID DOM_ID, STEP_ID DOM_ID, SUBTOTALS smallint)
returns (@sixcol_noteline_out())
as
begin
@sixcol_noteline(:AUDIT_ID, :STEP_ID, :SUBTOTALS)
end
