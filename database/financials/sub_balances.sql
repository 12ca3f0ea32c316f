-- Sub-balances: each group of the trial-balance tree holds its own initial rows, and its child type says how its
-- children make it up (0 no dependency, 1 series, 2 subset, 3 accumulative). "First" and "last" are the children with
-- the smallest and the largest number; children that share a number stand by name, then key, as the windows show them.
--
--                 opening           turnover              closing
--   series        first child's     sum of the children   last child's
--   subset        sum               sum                   sum
--   accumulative  first child's     last child's          last child's

-- An adjusting entry that a consolidation copied from a child group into its parent: the entry it came from. Such
-- copies are the consolidation's own, replaced by its next run.
alter table AD_ADJUSTMENTS add CONSOLIDATED_FROM DOM_ID;

-- Per account that has a row in the group or in one of its children: the group's amounts, the children's sums, the
-- first child's opening and the last child's turnover and closing, and the breaks in the chain of children with
-- consecutive numbers, Dr and Cr counted apart: DIFF_SERIALS, the openings that differ from the closing before them,
-- and DIFF_ACCUMULATIVE, those that differ from the opening before them.
@rights Audits read
create procedure GET_TB_SUBSETS (AUDIT_ID DOM_ID, AREPORT_ID DOM_ID)
returns (ACCOUNT_ID DOM_ID, ACCOUNT_SHIF DOM_ACCOUNT_SHIF, ACCOUNT_NAME DOM_ACCOUNT_NAME,
    ACCOUNTITEM_ID DOM_ID, ACCOUNTITEM_SHIF DOM_CODE, ACCOUNTITEM_NAME varchar(100),
    ACCOUNTISITEM_ID DOM_ID, ACCOUNTISITEM_SHIF DOM_CODE, ACCOUNTISITEM_NAME varchar(100),
    ACCOUNTFSITEM_ID DOM_ID, ACCOUNTFSITEM_CODE DOM_CODE, ACCOUNTFSITEM_NAME varchar(100),
    HAS_TB smallint, @tb_amounts(), NOTES DOM_MEMO, @six_money(SUM_), FIRST_NS_DT DOM_MONEY, FIRST_NS_KT DOM_MONEY,
    LAST_OB_DT DOM_MONEY, LAST_OB_KT DOM_MONEY, LAST_KS_DT DOM_MONEY, LAST_KS_KT DOM_MONEY,
    DIFF_SERIALS integer, DIFF_ACCUMULATIVE integer, CHILD_ROWS integer)
as
declare CHILD_TYPE smallint;
declare CHILD_NO integer; declare PREVIOUS_NO integer; declare FIRST_DONE smallint;
declare HAS_ROW smallint;
@declare_six(CH_)
declare PREV_NS_DT DOM_MONEY; declare PREV_NS_KT DOM_MONEY; declare PREV_KS_DT DOM_MONEY; declare PREV_KS_KT DOM_MONEY;
begin
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        exit;
    select CHILD_TYPE from AS_AUDIT_TB_REPORTS where ITEM_ID = :AREPORT_ID and AUDIT_ID = :AUDIT_ID into :CHILD_TYPE;
    if (row_count = 0) then
        exit;
    for select C.ACCOUNT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME, C.ACCOUNTITEM_ID, SFP.ITEM_SHIF, SFP.ITEM_NAME,
            C.ACCOUNTISITEM_ID, INC.ITEM_SHIF, INC.ITEM_NAME, C.ACCOUNTFSITEM_ID, FS.ITEM_CODE, FS.ITEM_NAME,
            iif(S.ACCOUNT_ID is null, 0, 1), coalesce(S.NS_DT, 0), coalesce(S.NS_KT, 0), coalesce(S.OB_DT, 0),
            coalesce(S.OB_KT, 0), coalesce(S.KS_DT, 0), coalesce(S.KS_KT, 0), S.NOTES
        from AS_AUDIT_ACCOUNTCHART C
        left join AS_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = C.AUDIT_ID
        left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
        left join AD_TB_START S on S.AUDIT_ID = C.AUDIT_ID and S.REPORT_ID = :AREPORT_ID and S.ACCOUNT_ID = C.ACCOUNT_ID
        where C.AUDIT_ID = :AUDIT_ID
        order by C.ACCOUNT_SHIF, C.ACCOUNT_NAME
        into :ACCOUNT_ID, :ACCOUNT_SHIF, :ACCOUNT_NAME, :ACCOUNTITEM_ID, :ACCOUNTITEM_SHIF, :ACCOUNTITEM_NAME,
            :ACCOUNTISITEM_ID, :ACCOUNTISITEM_SHIF, :ACCOUNTISITEM_NAME, :ACCOUNTFSITEM_ID, :ACCOUNTFSITEM_CODE,
            :ACCOUNTFSITEM_NAME, :HAS_TB, :NS_DT, :NS_KT, :OB_DT, :OB_KT, :KS_DT, :KS_KT, :NOTES
    do
    begin
        SUM_NS_DT = 0; SUM_NS_KT = 0; SUM_OB_DT = 0; SUM_OB_KT = 0; SUM_KS_DT = 0; SUM_KS_KT = 0;
        FIRST_NS_DT = 0; FIRST_NS_KT = 0; LAST_OB_DT = 0; LAST_OB_KT = 0; LAST_KS_DT = 0; LAST_KS_KT = 0;
        DIFF_SERIALS = 0; DIFF_ACCUMULATIVE = 0; CHILD_ROWS = 0; FIRST_DONE = 0; PREVIOUS_NO = null;
        for select R.ITEM_NO, iif(S.ACCOUNT_ID is null, 0, 1), coalesce(S.NS_DT, 0), coalesce(S.NS_KT, 0),
                coalesce(S.OB_DT, 0), coalesce(S.OB_KT, 0), coalesce(S.KS_DT, 0), coalesce(S.KS_KT, 0)
            from AS_AUDIT_TB_REPORTS R
            left join AD_TB_START S on S.AUDIT_ID = R.AUDIT_ID and S.REPORT_ID = R.ITEM_ID and S.ACCOUNT_ID = :ACCOUNT_ID
            where R.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :AREPORT_ID
            order by R.ITEM_NO, R.ITEM_NAME, R.ITEM_ID
            into :CHILD_NO, :HAS_ROW, @six(:CH_)
        do
        begin
            CHILD_ROWS = CHILD_ROWS + HAS_ROW;
            SUM_NS_DT = SUM_NS_DT + CH_NS_DT; SUM_NS_KT = SUM_NS_KT + CH_NS_KT;
            SUM_OB_DT = SUM_OB_DT + CH_OB_DT; SUM_OB_KT = SUM_OB_KT + CH_OB_KT;
            SUM_KS_DT = SUM_KS_DT + CH_KS_DT; SUM_KS_KT = SUM_KS_KT + CH_KS_KT;
            if (FIRST_DONE = 0) then
            begin
                FIRST_NS_DT = CH_NS_DT; FIRST_NS_KT = CH_NS_KT; FIRST_DONE = 1;
            end
            LAST_OB_DT = CH_OB_DT; LAST_OB_KT = CH_OB_KT; LAST_KS_DT = CH_KS_DT; LAST_KS_KT = CH_KS_KT;
            if (PREVIOUS_NO is not null and CHILD_NO = PREVIOUS_NO + 1) then
            begin
                if (CHILD_TYPE = 1) then
                    DIFF_SERIALS = DIFF_SERIALS + iif(CH_NS_DT <> PREV_KS_DT, 1, 0) + iif(CH_NS_KT <> PREV_KS_KT, 1, 0);
                if (CHILD_TYPE = 3) then
                    DIFF_ACCUMULATIVE = DIFF_ACCUMULATIVE + iif(CH_NS_DT <> PREV_NS_DT, 1, 0)
                        + iif(CH_NS_KT <> PREV_NS_KT, 1, 0);
            end
            PREVIOUS_NO = CHILD_NO;
            PREV_NS_DT = CH_NS_DT; PREV_NS_KT = CH_NS_KT; PREV_KS_DT = CH_KS_DT; PREV_KS_KT = CH_KS_KT;
        end
        if (HAS_TB = 1 or CHILD_ROWS > 0) then
            suspend;
    end
end

-- A group's initial trial balance computed from its children's, by its child type, with the amounts of the
-- children's posted entries of the kinds that USE_DATA takes:
--   0 the initial rows alone;                 1 the same, and every posted entry of the children copied to the group;
--   2 with misstatements;                     3 the same, and the children's reclassifications copied;
--   4 with misstatements and reclassifications; 5 with every kind, eliminations too.
-- The group's earlier amounts and the copies that an earlier run made go first; the notes on its accounts stay, each
-- with its row. Every account of the chart gets a row when the group has children; a group without a child type keeps
-- only the rows of its notes.
@rights Audits
create procedure REPORTDATA_CONSOLIDATE_TB (AUDIT_ID DOM_ID, REPORT_ID DOM_ID, USE_DATA smallint)
as
declare CHILD_TYPE smallint;
declare ACCOUNT_ID DOM_ID;
declare FIRST_DONE smallint;
@declare_six(CH_)
@declare_six(V_)
@declare_six(J_)
declare FIRST_NS_DT DOM_MONEY; declare FIRST_NS_KT DOM_MONEY;
declare LAST_OB_DT DOM_MONEY; declare LAST_OB_KT DOM_MONEY; declare LAST_KS_DT DOM_MONEY; declare LAST_KS_KT DOM_MONEY;
declare SOURCE_ID DOM_ID; declare NEW_ID DOM_ID; declare CHILD_NAME DOM_SHORTSTRING;
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
    USE_DATA = coalesce(USE_DATA, 0);
    if (USE_DATA < 0 or USE_DATA > 5) then
        exception ERRINCORRECTOPERATION;
    select CHILD_TYPE from AS_AUDIT_TB_REPORTS where ITEM_ID = :REPORT_ID and AUDIT_ID = :AUDIT_ID into :CHILD_TYPE;
    if (row_count = 0) then
        exception ERRINCORRECTOPERATION;

    delete from AD_TB_START where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID
        and (NOTES is null or char_length(NOTES) = 0);
    update AD_TB_START set NS_DT = null, NS_KT = null, OB_DT = null, OB_KT = null, KS_DT = null, KS_KT = null
    where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID;
    delete from AD_ADJUSTMENTS where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and CONSOLIDATED_FROM is not null;
    if (coalesce(CHILD_TYPE, 0) = 0 or not exists (select 1 from AS_AUDIT_TB_REPORTS
        where AUDIT_ID = :AUDIT_ID and PARENT_ID = :REPORT_ID)) then
        exit;

    for select ACCOUNT_ID from AS_AUDIT_ACCOUNTCHART where AUDIT_ID = :AUDIT_ID into :ACCOUNT_ID do
    begin
        V_NS_DT = 0; V_NS_KT = 0; V_OB_DT = 0; V_OB_KT = 0; V_KS_DT = 0; V_KS_KT = 0; FIRST_DONE = 0;
        for select coalesce(S.NS_DT, 0), coalesce(S.NS_KT, 0), coalesce(S.OB_DT, 0), coalesce(S.OB_KT, 0),
                coalesce(S.KS_DT, 0), coalesce(S.KS_KT, 0)
            from AS_AUDIT_TB_REPORTS R
            left join AD_TB_START S on S.AUDIT_ID = R.AUDIT_ID and S.REPORT_ID = R.ITEM_ID and S.ACCOUNT_ID = :ACCOUNT_ID
            where R.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :REPORT_ID
            order by R.ITEM_NO, R.ITEM_NAME, R.ITEM_ID
            into @six(:CH_)
        do
        begin
            V_NS_DT = V_NS_DT + CH_NS_DT; V_NS_KT = V_NS_KT + CH_NS_KT; V_OB_DT = V_OB_DT + CH_OB_DT;
            V_OB_KT = V_OB_KT + CH_OB_KT; V_KS_DT = V_KS_DT + CH_KS_DT; V_KS_KT = V_KS_KT + CH_KS_KT;
            if (FIRST_DONE = 0) then
            begin
                FIRST_NS_DT = CH_NS_DT; FIRST_NS_KT = CH_NS_KT; FIRST_DONE = 1;
            end
            LAST_OB_DT = CH_OB_DT; LAST_OB_KT = CH_OB_KT; LAST_KS_DT = CH_KS_DT; LAST_KS_KT = CH_KS_KT;
        end
        if (CHILD_TYPE in (1, 3)) then
        begin
            V_NS_DT = FIRST_NS_DT; V_NS_KT = FIRST_NS_KT; V_KS_DT = LAST_KS_DT; V_KS_KT = LAST_KS_KT;
        end
        if (CHILD_TYPE = 3) then
        begin
            V_OB_DT = LAST_OB_DT; V_OB_KT = LAST_OB_KT;
        end
        update or insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        values (:ACCOUNT_ID, :AUDIT_ID, :REPORT_ID, @six(:V_))
        matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
    end

    -- The children's posted entries, summed per account in one pass from the children down. As in the adjusted and
    -- final versions, a closing balance that entries move is netted to one side, so that the group's statements, whose
    -- lines take an account's closing balance on its own side, show them.
    if (USE_DATA >= 2) then
        for select E.ACCOUNT_ID, coalesce(sum(E.ENTRY_OB_DR), 0), coalesce(sum(E.ENTRY_OB_CR), 0),
                coalesce(sum(E.ENTRY_TO_DR), 0), coalesce(sum(E.ENTRY_TO_CR), 0), coalesce(sum(E.ENTRY_CB_DR), 0),
                coalesce(sum(E.ENTRY_CB_CR), 0)
            from AS_AUDIT_TB_REPORTS R
            join AD_ADJUSTMENTS A on A.REPORT_ID = R.ITEM_ID and A.AUDIT_ID = R.AUDIT_ID
            join AD_ADJUSTMENT_ENTRIES E on E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID
            where R.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :REPORT_ID and A.ADJUSTMENT_FIXED = 1
                and (A.ADJUSTMENT_TYPE = 0 or A.ADJUSTMENT_TYPE = 1 and :USE_DATA >= 4 or :USE_DATA = 5)
            group by E.ACCOUNT_ID
            into :ACCOUNT_ID, @six(:J_)
        do
            update AD_TB_START set NS_DT = NS_DT + :J_NS_DT, NS_KT = NS_KT + :J_NS_KT, OB_DT = OB_DT + :J_OB_DT,
                OB_KT = OB_KT + :J_OB_KT, KS_DT = maxvalue(KS_DT + :J_KS_DT - KS_KT - :J_KS_KT, 0),
                KS_KT = maxvalue(KS_KT + :J_KS_KT - KS_DT - :J_KS_DT, 0)
            where AUDIT_ID = :AUDIT_ID and REPORT_ID = :REPORT_ID and ACCOUNT_ID = :ACCOUNT_ID;

    if (USE_DATA in (1, 3)) then
        for select A.ADJUSTMENT_ID, R.ITEM_NAME
            from AD_ADJUSTMENTS A
            join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = A.REPORT_ID and R.AUDIT_ID = A.AUDIT_ID
            where A.AUDIT_ID = :AUDIT_ID and R.PARENT_ID = :REPORT_ID and A.ADJUSTMENT_FIXED = 1
                and (:USE_DATA = 1 or A.ADJUSTMENT_TYPE = 1)
            order by R.ITEM_NO, R.ITEM_NAME, R.ITEM_ID, A.ADJUSTMENT_ID
            into :SOURCE_ID, :CHILD_NAME
        do
        begin
            NEW_ID = gen_id(GEN_AD_ADJUSTMENTS_ID, 1);
            insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED,
                ADJUSTMENT_NOTE, ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, REPORT_ID,
                CONSOLIDATED_FROM)
            select :NEW_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED,
                cast(substring(coalesce(:CHILD_NAME, '') || ' >> ' || coalesce(ADJUSTMENT_NOTE, '') from 1 for 4096)
                    as varchar(4096)),
                ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, :REPORT_ID, ADJUSTMENT_ID
            from AD_ADJUSTMENTS where ADJUSTMENT_ID = :SOURCE_ID and AUDIT_ID = :AUDIT_ID;
            insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR,
                ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR)
            select gen_id(GEN_AD_ADJUSTMENT_ENTRIES_ID, 1), AUDIT_ID, :NEW_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR,
                ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR
            from AD_ADJUSTMENT_ENTRIES where ADJUSTMENT_ID = :SOURCE_ID and AUDIT_ID = :AUDIT_ID
            order by ENTRY_NO;
        end
end
