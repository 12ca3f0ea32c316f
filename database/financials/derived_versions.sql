-- The versions that the database derives from the stored ones and from the posted adjusting entries, and the checks
-- between versions. Each is a procedure that takes the engagement, reads that engagement's rows alone by their keys and
-- returns nothing to a user who may not read its trial balance. Missing rows and null amounts count as 0; a closing
-- balance that adjustments touched is netted to one side.
-- The derived balances take every posted entry, also those of papers that the reader is denied: the adjusted and the
-- final trial balance are the engagement's, and the statements, materiality and the checks computed from them must be
-- the same for the whole team. What they show of an entry is its amount within an account's balance (and the number of
-- lines); its lines, note and paper show only through VIEW_USER_AD_ADJUSTMENT_ENTRIES and GET_TB_POSTED_ENTRIES, to a
-- member who may read that paper.

@macro six(P)
${P}NS_DT, ${P}NS_KT, ${P}OB_DT, ${P}OB_KT, ${P}KS_DT, ${P}KS_KT
@end

@macro six_money(P)
${P}NS_DT DOM_MONEY, ${P}NS_KT DOM_MONEY, ${P}OB_DT DOM_MONEY, ${P}OB_KT DOM_MONEY, ${P}KS_DT DOM_MONEY,
${P}KS_KT DOM_MONEY
@end

@macro declare_six(P)
declare ${P}NS_DT DOM_MONEY; declare ${P}NS_KT DOM_MONEY; declare ${P}OB_DT DOM_MONEY; declare ${P}OB_KT DOM_MONEY;
declare ${P}KS_DT DOM_MONEY; declare ${P}KS_KT DOM_MONEY;
@end

@macro account_lines_out()
ACCOUNT_SHIF DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME,
ACCOUNTITEM_ID DOM_ID, ACCOUNTITEM_SHIF DOM_CODE, ACCOUNTITEM_NAME varchar(100), ACCOUNTITEM_NO integer,
ACCOUNTPARENT_ID DOM_ID,
ACCOUNTISITEM_ID DOM_ID, ACCOUNTISITEM_SHIF DOM_CODE, ACCOUNTISITEM_NAME varchar(100), ACCOUNTISITEM_NO integer,
ACCOUNTISPARENT_ID DOM_ID,
ACCOUNTFSITEM_ID DOM_ID, ACCOUNTFSITEM_CODE DOM_CODE, ACCOUNTFSITEM_NAME varchar(100), ACCOUNTFSITEM_NO integer,
ACCOUNTFSPARENT_ID DOM_ID,
ACCOUNTITEM_SIGN integer, ACCOUNTISITEM_SIGN integer
@end

@macro account_lines()
ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, ACCOUNTITEM_NO, ACCOUNTPARENT_ID,
ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTISITEM_NO, ACCOUNTISPARENT_ID,
ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME, ACCOUNTFSITEM_NO, ACCOUNTFSPARENT_ID,
ACCOUNTITEM_SIGN, ACCOUNTISITEM_SIGN
@end

-- The sums of the lines of the posted entries of one kind (0 misstatements, 1 reclassifications, 2 eliminations): the
-- six amounts and the number of lines, from @posted_entries_of.
@macro posted_entry_sums(KIND)
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_OB_DR, 0)), 0),
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_OB_CR, 0)), 0),
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_TO_DR, 0)), 0),
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_TO_CR, 0)), 0),
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_CB_DR, 0)), 0),
coalesce(sum(iif(A.ADJUSTMENT_TYPE = ${KIND}, E.ENTRY_CB_CR, 0)), 0),
count(iif(A.ADJUSTMENT_TYPE = ${KIND}, 1, null))
@end

-- The lines of the engagement's posted entries on one account that are booked against one group of the trial balance.
@macro posted_entries_of(ACCOUNT, REPORT)
from AD_ADJUSTMENT_ENTRIES E
join AD_ADJUSTMENTS A on A.ADJUSTMENT_ID = E.ADJUSTMENT_ID and A.AUDIT_ID = E.AUDIT_ID
where E.AUDIT_ID = :AUDIT_ID and E.ACCOUNT_ID = ${ACCOUNT} and A.REPORT_ID = ${REPORT} and A.ADJUSTMENT_FIXED = 1
@end

@macro tb_node_sums_loop(ACCOUNTS)
    for select C.ACCOUNT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME,
            C.ACCOUNTITEM_ID, SFP.ITEM_SHIF, SFP.ITEM_NAME, SFP.ITEM_NO, SFP.PARENT_ID,
            C.ACCOUNTISITEM_ID, INC.ITEM_SHIF, INC.ITEM_NAME, INC.ITEM_NO, INC.PARENT_ID,
            C.ACCOUNTFSITEM_ID, FS.ITEM_CODE, FS.ITEM_NAME, FS.ITEM_NO, FS.PARENT_ID,
            C.ACCOUNTITEM_SIGN, C.ACCOUNTISITEM_SIGN,
            iif(S.ACCOUNT_ID is null, 0, 1), coalesce(S.HAS_VALUES, 0),
            coalesce(S.NS_DT, 0), coalesce(S.NS_KT, 0), coalesce(S.OB_DT, 0), coalesce(S.OB_KT, 0),
            coalesce(S.KS_DT, 0), coalesce(S.KS_KT, 0), S.NOTES,
            iif(F.ACCOUNT_ID is null, 0, 1),
            coalesce(F.NS_DT, 0), coalesce(F.NS_KT, 0), coalesce(F.OB_DT, 0), coalesce(F.OB_KT, 0),
            coalesce(F.KS_DT, 0), coalesce(F.KS_KT, 0),
            iif(P.ACCOUNT_ID is null, 0, 1),
            coalesce(P.NS_DT, 0), coalesce(P.NS_KT, 0), coalesce(P.OB_DT, 0), coalesce(P.OB_KT, 0),
            coalesce(P.KS_DT, 0), coalesce(P.KS_KT, 0)
        from AS_AUDIT_ACCOUNTCHART C
        left join AS_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
        left join AD_TB_START S on S.AUDIT_ID = C.AUDIT_ID and S.REPORT_ID = :REPORT_ID and S.ACCOUNT_ID = C.ACCOUNT_ID
        left join AD_TB_FINISH F on :IS_ROOT = 1 and F.AUDIT_ID = C.AUDIT_ID and F.REPORT_ID = :REPORT_ID
            and F.ACCOUNT_ID = C.ACCOUNT_ID
        left join AD_TB_PREVIOUS P on :IS_ROOT = 1 and P.AUDIT_ID = C.AUDIT_ID and P.REPORT_ID = :REPORT_ID
            and P.ACCOUNT_ID = C.ACCOUNT_ID
        where C.AUDIT_ID = :AUDIT_ID ${ACCOUNTS}
        into :ACCOUNT_ID, @account_lines(), :HAS_START, :START_HAS_VALUES, @six(:S_), :NOTES,
            :HAS_CONTROL, @six(:C_), :HAS_PREVIOUS, @six(:P_)
    do
    begin
        M_NS_DT = 0; M_NS_KT = 0; M_OB_DT = 0; M_OB_KT = 0; M_KS_DT = 0; M_KS_KT = 0; M_COUNT = 0;
        R_NS_DT = 0; R_NS_KT = 0; R_OB_DT = 0; R_OB_KT = 0; R_KS_DT = 0; R_KS_KT = 0; R_COUNT = 0;
        E_NS_DT = 0; E_NS_KT = 0; E_OB_DT = 0; E_OB_KT = 0; E_KS_DT = 0; E_KS_KT = 0; E_COUNT = 0;
        if (HAS_ENTRIES = 1) then
            select @posted_entry_sums(0), @posted_entry_sums(1), @posted_entry_sums(2)
            @posted_entries_of(:ACCOUNT_ID, :REPORT_ID)
            into @six(:M_), :M_COUNT, @six(:R_), :R_COUNT, @six(:E_), :E_COUNT;
        suspend;
    end
@end

-- Per account of the chart, for one group of the tree (the main trial balance when REPORT_ID is null): its stored
-- rows (the control and previous versions only for the main one) and the sums and numbers of lines of the entries
-- posted against that group, by kind: M misstatements, R reclassifications, E eliminations. With FSITEM_ID, only the
-- accounts mapped to that financial-statement item, or with 0 those mapped to none. For the callers, which check the
-- user.
-- A line of the final version from its starting values (S_), misstatements (M_) and reclassifications (R_): the
-- openings and turnovers add up, and a closing balance that entries moved is netted to one side.
@macro final_into(OUT_NS_DT, OUT_NS_KT, OUT_OB_DT, OUT_OB_KT, OUT_KS_DT, OUT_KS_KT)
${OUT_NS_DT} = S_NS_DT + M_NS_DT + R_NS_DT;
${OUT_NS_KT} = S_NS_KT + M_NS_KT + R_NS_KT;
${OUT_OB_DT} = S_OB_DT + M_OB_DT + R_OB_DT;
${OUT_OB_KT} = S_OB_KT + M_OB_KT + R_OB_KT;
if (M_COUNT + R_COUNT = 0) then
begin
    ${OUT_KS_DT} = S_KS_DT;
    ${OUT_KS_KT} = S_KS_KT;
end
else
begin
    D = S_KS_DT + M_KS_DT + R_KS_DT;
    C = S_KS_KT + M_KS_KT + R_KS_KT;
    ${OUT_KS_DT} = iif(D > C, D - C, 0);
    ${OUT_KS_KT} = iif(C > D, C - D, 0);
end
@end

@macro final_from_parts()
@final_into(NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
@end

@rights none
create procedure TB_NODE_SUMS (AUDIT_ID DOM_ID, REPORT_ID DOM_ID, FSITEM_ID DOM_ID = null)
returns (
    ACCOUNT_ID DOM_ID, @account_lines_out(), IS_ROOT smallint,
    HAS_START smallint, START_HAS_VALUES smallint, @six_money(S_), NOTES DOM_MEMO,
    HAS_CONTROL smallint, @six_money(C_), HAS_PREVIOUS smallint, @six_money(P_),
    @six_money(M_), M_COUNT integer, @six_money(R_), R_COUNT integer, @six_money(E_), E_COUNT integer)
as
declare ROOT_ID DOM_ID;
declare HAS_ENTRIES smallint;
begin
    ROOT_ID = TB_ROOT_REPORT(AUDIT_ID);
    if (REPORT_ID is null) then
        REPORT_ID = ROOT_ID;
    IS_ROOT = iif(REPORT_ID = ROOT_ID, 1, 0);
    HAS_ENTRIES = iif(exists (select 1 from AD_ADJUSTMENTS A where A.AUDIT_ID = :AUDIT_ID and A.REPORT_ID = :REPORT_ID
        and A.ADJUSTMENT_FIXED = 1), 1, 0);
    if (FSITEM_ID is null) then
    begin
@tb_node_sums_loop(and 1 = 1)
    end
    else if (FSITEM_ID = 0) then
    begin
@tb_node_sums_loop(and (C.ACCOUNTFSITEM_ID is null or FS.ITEM_ID is null))
    end
    else
    begin
@tb_node_sums_loop(and C.ACCOUNTFSITEM_ID = :FSITEM_ID)
    end
end

@macro tb_out()
ACCOUNT_ID DOM_ID, REPORT_ID DOM_ID, @account_lines_out(), @tb_amounts(), HAS_VALUES smallint
@end

-- The adjusted trial balance (misstatements only) or the final one (with reclassifications too) of the main trial
-- balance: accounts with an initial row or a posted entry of those kinds.
@macro adjusted_version(NAME, WITH_RECLASSIFICATIONS)
@rights Audits read
create procedure ${NAME} (AUDIT_ID DOM_ID)
returns (@tb_out())
as
declare HAS_START smallint; declare START_HAS_VALUES smallint;
@declare_six(S_) @declare_six(M_) declare M_COUNT integer; @declare_six(R_) declare R_COUNT integer;
declare D DOM_MONEY; declare C DOM_MONEY; declare R smallint;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    REPORT_ID = TB_ROOT_REPORT(AUDIT_ID);
    R = ${WITH_RECLASSIFICATIONS};
    for select ACCOUNT_ID, @account_lines(), HAS_START, START_HAS_VALUES, @six(S_), @six(M_), M_COUNT, @six(R_),
            R_COUNT
        from TB_NODE_SUMS(:AUDIT_ID, :REPORT_ID)
        into :ACCOUNT_ID, @account_lines(), :HAS_START, :START_HAS_VALUES, @six(:S_), @six(:M_), :M_COUNT, @six(:R_),
            :R_COUNT
    do
    begin
        if (R = 0) then
        begin
            R_NS_DT = 0; R_NS_KT = 0; R_OB_DT = 0; R_OB_KT = 0; R_KS_DT = 0; R_KS_KT = 0; R_COUNT = 0;
        end
        if (HAS_START = 1 or M_COUNT > 0 or R_COUNT > 0) then
        begin
            @final_from_parts()
            HAS_VALUES = iif(START_HAS_VALUES = 1 or M_NS_DT <> 0 or M_NS_KT <> 0 or M_OB_DT <> 0 or M_OB_KT <> 0
                or M_KS_DT <> 0 or M_KS_KT <> 0 or R_NS_DT <> 0 or R_NS_KT <> 0 or R_OB_DT <> 0 or R_OB_KT <> 0
                or R_KS_DT <> 0 or R_KS_KT <> 0, 1, 0);
            suspend;
        end
    end
end
@end

@adjusted_version(GET_AD_TB_FIXED, 0)
@adjusted_version(GET_AD_TB_FINAL, 1)

-- The final trial balance of every group of the tree: per group, the accounts with an initial row or a posted
-- misstatement or reclassification booked against that group.
@rights Audits read
create procedure GET_RD_TB_FINAL_ITEMS (AUDIT_ID DOM_ID)
returns (ACCOUNT_ID DOM_ID, ACCOUNT_CODE DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME,
    ACCOUNTITEM_ID DOM_ID, ACCOUNTITEM_CODE DOM_CODE, ACCOUNTITEM_NAME varchar(100),
    ACCOUNTISITEM_ID DOM_ID, ACCOUNTISITEM_CODE DOM_CODE, ACCOUNTISITEM_NAME varchar(100),
    ACCOUNTFSITEM_ID DOM_ID, ACCOUNTFSITEM_CODE DOM_CODE, ACCOUNTFSITEM_NAME varchar(100),
    ACCOUNTITEM_SIGN integer, ACCOUNTISITEM_SIGN integer, REPORT_ID DOM_ID, PARENT_REPORT_ID DOM_ID,
    @tb_amounts(), HAS_VALUES smallint)
as
declare HAS_START smallint; declare START_HAS_VALUES smallint;
@declare_six(S_) @declare_six(M_) declare M_COUNT integer; @declare_six(R_) declare R_COUNT integer;
declare D DOM_MONEY; declare C DOM_MONEY;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    for select ITEM_ID, PARENT_ID from AS_AUDIT_TB_REPORTS where AUDIT_ID = :AUDIT_ID
        into :REPORT_ID, :PARENT_REPORT_ID
    do
        for select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME,
                ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE,
                ACCOUNTFSITEM_NAME, ACCOUNTITEM_SIGN, ACCOUNTISITEM_SIGN,
                HAS_START, START_HAS_VALUES, @six(S_), @six(M_), M_COUNT, @six(R_), R_COUNT
            from TB_NODE_SUMS(:AUDIT_ID, :REPORT_ID)
            into :ACCOUNT_ID, :ACCOUNT_CODE, :ACCOUNT_NAME, :ACCOUNTITEM_ID, :ACCOUNTITEM_CODE, :ACCOUNTITEM_NAME,
                :ACCOUNTISITEM_ID, :ACCOUNTISITEM_CODE, :ACCOUNTISITEM_NAME, :ACCOUNTFSITEM_ID, :ACCOUNTFSITEM_CODE,
                :ACCOUNTFSITEM_NAME, :ACCOUNTITEM_SIGN, :ACCOUNTISITEM_SIGN,
                :HAS_START, :START_HAS_VALUES, @six(:S_), @six(:M_), :M_COUNT, @six(:R_), :R_COUNT
        do
            if (HAS_START = 1 or M_COUNT > 0 or R_COUNT > 0) then
            begin
                @final_from_parts()
                HAS_VALUES = iif(START_HAS_VALUES = 1 or NS_DT <> S_NS_DT or NS_KT <> S_NS_KT or OB_DT <> S_OB_DT
                    or OB_KT <> S_OB_KT or M_KS_DT <> 0 or M_KS_KT <> 0 or R_KS_DT <> 0 or R_KS_KT <> 0, 1, 0);
                suspend;
            end
end

-- The final trial balance against the control version: accounts in either, with the absolute differences.
@rights Audits read
create procedure GET_AD_TB_CHECK_FINAL (AUDIT_ID DOM_ID)
returns (ACCOUNT_ID DOM_ID, @account_lines_out(), @six_money(FX_), @six_money(FI_), @six_money(DIFF_))
as
declare HAS_START smallint; declare HAS_CONTROL smallint;
@declare_six(S_) @declare_six(M_) declare M_COUNT integer; @declare_six(R_) declare R_COUNT integer;
declare D DOM_MONEY; declare C DOM_MONEY;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    for select ACCOUNT_ID, @account_lines(), HAS_START, @six(S_), @six(M_), M_COUNT, @six(R_), R_COUNT,
            HAS_CONTROL, @six(C_)
        from TB_NODE_SUMS(:AUDIT_ID, null)
        into :ACCOUNT_ID, @account_lines(), :HAS_START, @six(:S_), @six(:M_), :M_COUNT, @six(:R_), :R_COUNT,
            :HAS_CONTROL, @six(:FI_)
    do
        if (HAS_START = 1 or M_COUNT > 0 or R_COUNT > 0 or HAS_CONTROL = 1) then
        begin
            @final_into(FX_NS_DT, FX_NS_KT, FX_OB_DT, FX_OB_KT, FX_KS_DT, FX_KS_KT)
            DIFF_NS_DT = abs(FX_NS_DT - FI_NS_DT); DIFF_NS_KT = abs(FX_NS_KT - FI_NS_KT);
            DIFF_OB_DT = abs(FX_OB_DT - FI_OB_DT); DIFF_OB_KT = abs(FX_OB_KT - FI_OB_KT);
            DIFF_KS_DT = abs(FX_KS_DT - FI_KS_DT); DIFF_KS_KT = abs(FX_KS_KT - FI_KS_KT);
            suspend;
        end
end

-- The previous period's closing balance against this period's opening: the initial one with the misstatements'
-- opening amounts, and the control one.
@rights Audits read
create procedure GET_AD_TB_CHECK_PREVIOUS (AUDIT_ID DOM_ID)
returns (ACCOUNT_ID DOM_ID, @account_lines_out(), PY_KS_DT DOM_MONEY, PY_KS_KT DOM_MONEY,
    FX_NS_DT DOM_MONEY, FX_NS_KT DOM_MONEY, FX_DIFF_DT DOM_MONEY, FX_DIFF_KT DOM_MONEY,
    FI_NS_DT DOM_MONEY, FI_NS_KT DOM_MONEY, FI_DIFF_DT DOM_MONEY, FI_DIFF_KT DOM_MONEY, NOTES DOM_MEMO,
    HAS_VALUES smallint)
as
declare HAS_START smallint; declare HAS_CONTROL smallint; declare HAS_PREVIOUS smallint; declare M_COUNT integer;
declare START_HAS_VALUES smallint; declare S_NS_DT DOM_MONEY; declare S_NS_KT DOM_MONEY;
declare M_NS_DT DOM_MONEY; declare M_NS_KT DOM_MONEY;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    for select ACCOUNT_ID, @account_lines(), HAS_START, START_HAS_VALUES, HAS_CONTROL, HAS_PREVIOUS, M_COUNT,
            P_KS_DT, P_KS_KT, S_NS_DT, S_NS_KT, M_NS_DT, M_NS_KT, C_NS_DT, C_NS_KT, NOTES
        from TB_NODE_SUMS(:AUDIT_ID, null)
        into :ACCOUNT_ID, @account_lines(), :HAS_START, :START_HAS_VALUES, :HAS_CONTROL, :HAS_PREVIOUS, :M_COUNT,
            :PY_KS_DT, :PY_KS_KT, :S_NS_DT, :S_NS_KT, :M_NS_DT, :M_NS_KT, :FI_NS_DT, :FI_NS_KT, :NOTES
    do
        if (HAS_START = 1 or HAS_CONTROL = 1 or HAS_PREVIOUS = 1 or M_COUNT > 0) then
        begin
            FX_NS_DT = S_NS_DT + M_NS_DT;
            FX_NS_KT = S_NS_KT + M_NS_KT;
            FX_DIFF_DT = abs(PY_KS_DT - FX_NS_DT);
            FX_DIFF_KT = abs(PY_KS_KT - FX_NS_KT);
            FI_DIFF_DT = abs(PY_KS_DT - FI_NS_DT);
            FI_DIFF_KT = abs(PY_KS_KT - FI_NS_KT);
            HAS_VALUES = iif(PY_KS_DT <> 0 or PY_KS_KT <> 0 or FX_NS_DT <> 0 or FX_NS_KT <> 0 or FI_NS_DT <> 0
                or FI_NS_KT <> 0, 1, 0);
            suspend;
        end
end

-- The one-column trial balance of one group (the main one when REPORT_ID is null): per account, one signed balance
-- (closing debit minus credit) of each version, the posted misstatements and reclassifications and what they lead to.
-- HAS_VALUE marks the accounts that the windows list.
@rights Audits read
create procedure GET_AD_TB_ONECOL (AUDIT_ID DOM_ID, AREPORT_ID DOM_ID)
returns (ACCOUNT_ID DOM_ID, ACCOUNT_CODE DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME,
    ACCOUNTITEM_ID DOM_ID, ACCOUNTITEM_CODE DOM_CODE, ACCOUNTITEM_NAME varchar(100), ACCOUNTITEM_NO integer,
    ACCOUNTPARENT_ID DOM_ID,
    ACCOUNTISITEM_ID DOM_ID, ACCOUNTISITEM_CODE DOM_CODE, ACCOUNTISITEM_NAME varchar(100), ACCOUNTISITEM_NO integer,
    ACCOUNTISPARENT_ID DOM_ID,
    ACCOUNTFSITEM_ID DOM_ID, ACCOUNTFSITEM_CODE DOM_CODE, ACCOUNTFSITEM_NAME varchar(100), ACCOUNTFSITEM_NO integer,
    ACCOUNTFSPARENT_ID DOM_ID,
    REPORT_ID DOM_ID, PARENT_REPORT_ID DOM_ID, REPORT_NO integer, REPORT_NAME DOM_SHORTSTRING,
    INITIAL_VALUE DOM_MONEY, INITIAL_NOTES DOM_MEMO, PREVIOUS_VALUE DOM_MONEY, CONTROL_VALUE DOM_MONEY,
    ADJUSTMENTS_DR DOM_MONEY, ADJUSTMENTS_CR DOM_MONEY, ADJUSTMENTS_COUNT integer, ADJUSTED_VALUE DOM_MONEY,
    RECLASSIFICATIONS_DR DOM_MONEY, RECLASSIFICATIONS_CR DOM_MONEY, RECLASSIFICATIONS_COUNT integer,
    RECLASSIFICATIONS_VALUE DOM_MONEY, FINAL_VALUE DOM_MONEY, HAS_VALUE smallint)
as
declare IS_ROOT smallint; declare HAS_START smallint; declare START_HAS_VALUES smallint;
declare HAS_CONTROL smallint; declare HAS_PREVIOUS smallint; declare M_COUNT integer;
declare S_KS_DT DOM_MONEY; declare S_KS_KT DOM_MONEY; declare C_KS_DT DOM_MONEY; declare C_KS_KT DOM_MONEY;
declare P_KS_DT DOM_MONEY; declare P_KS_KT DOM_MONEY;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    REPORT_ID = coalesce(AREPORT_ID, TB_ROOT_REPORT(AUDIT_ID));
    select PARENT_ID, ITEM_NO, ITEM_NAME from AS_AUDIT_TB_REPORTS where ITEM_ID = :REPORT_ID and AUDIT_ID = :AUDIT_ID
    into :PARENT_REPORT_ID, :REPORT_NO, :REPORT_NAME;
    for select ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME,
            ACCOUNTITEM_ID, ACCOUNTITEM_SHIF, ACCOUNTITEM_NAME, ACCOUNTITEM_NO, ACCOUNTPARENT_ID,
            ACCOUNTISITEM_ID, ACCOUNTISITEM_SHIF, ACCOUNTISITEM_NAME, ACCOUNTISITEM_NO, ACCOUNTISPARENT_ID,
            ACCOUNTFSITEM_ID, ACCOUNTFSITEM_CODE, ACCOUNTFSITEM_NAME, ACCOUNTFSITEM_NO, ACCOUNTFSPARENT_ID,
            IS_ROOT, HAS_START, START_HAS_VALUES, S_KS_DT, S_KS_KT, NOTES, HAS_CONTROL, C_KS_DT, C_KS_KT,
            HAS_PREVIOUS, P_KS_DT, P_KS_KT, M_KS_DT, M_KS_KT, M_COUNT, R_KS_DT, R_KS_KT, R_COUNT
        from TB_NODE_SUMS(:AUDIT_ID, :REPORT_ID)
        into :ACCOUNT_ID, :ACCOUNT_CODE, :ACCOUNT_NAME,
            :ACCOUNTITEM_ID, :ACCOUNTITEM_CODE, :ACCOUNTITEM_NAME, :ACCOUNTITEM_NO, :ACCOUNTPARENT_ID,
            :ACCOUNTISITEM_ID, :ACCOUNTISITEM_CODE, :ACCOUNTISITEM_NAME, :ACCOUNTISITEM_NO, :ACCOUNTISPARENT_ID,
            :ACCOUNTFSITEM_ID, :ACCOUNTFSITEM_CODE, :ACCOUNTFSITEM_NAME, :ACCOUNTFSITEM_NO, :ACCOUNTFSPARENT_ID,
            :IS_ROOT, :HAS_START, :START_HAS_VALUES, :S_KS_DT, :S_KS_KT, :INITIAL_NOTES, :HAS_CONTROL, :C_KS_DT,
            :C_KS_KT, :HAS_PREVIOUS, :P_KS_DT, :P_KS_KT, :ADJUSTMENTS_DR, :ADJUSTMENTS_CR, :ADJUSTMENTS_COUNT,
            :RECLASSIFICATIONS_DR, :RECLASSIFICATIONS_CR, :RECLASSIFICATIONS_COUNT
    do
    begin
        INITIAL_VALUE = S_KS_DT - S_KS_KT;
        PREVIOUS_VALUE = P_KS_DT - P_KS_KT;
        CONTROL_VALUE = C_KS_DT - C_KS_KT;
        ADJUSTED_VALUE = INITIAL_VALUE + ADJUSTMENTS_DR - ADJUSTMENTS_CR;
        RECLASSIFICATIONS_VALUE = RECLASSIFICATIONS_DR - RECLASSIFICATIONS_CR;
        FINAL_VALUE = ADJUSTED_VALUE + RECLASSIFICATIONS_VALUE;
        HAS_VALUE = iif(START_HAS_VALUES = 1 and INITIAL_VALUE <> 0
            or INITIAL_NOTES is not null and char_length(INITIAL_NOTES) > 0
            or HAS_PREVIOUS = 1 and PREVIOUS_VALUE <> 0 or HAS_CONTROL = 1 and CONTROL_VALUE <> 0
            or ADJUSTMENTS_COUNT > 0 or RECLASSIFICATIONS_COUNT > 0, 1, 0);
        suspend;
    end
end
