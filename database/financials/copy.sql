-- The trial balance of a copied engagement, with "RDTB;" and the chart of accounts ("ACCCHART;"), which it needs: a copy
-- takes all three versions as they are; the engagement that follows a completed one takes only its previous version,
-- which is the completed one's control version when it kept one, else its final trial balance.
@rights none
create procedure COPY_AUDIT_TRIAL_BALANCE (@copy_step_arguments())
as
declare USES_CONTROL smallint;
declare TB_ROOT DOM_ID;
declare ACCOUNT_ID DOM_ID;
declare HAS_START smallint; declare M_COUNT integer; declare R_COUNT integer;
@declare_six(S_) @declare_six(M_) @declare_six(R_)
declare D DOM_MONEY; declare C DOM_MONEY; declare KD DOM_MONEY; declare KC DOM_MONEY;
begin
    if (HAS_COPY_OPTION(OPTIONS, 'RDTB') = 0 or HAS_COPY_OPTION(OPTIONS, 'ACCCHART') = 0) then
        exit;
    if (FOLLOWING = 0) then
    begin
        @copy_audit_rows(AD_TB_START, ACCOUNT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT, NOTES)
        @copy_audit_rows(AD_TB_FINISH, ACCOUNT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        @copy_audit_rows(AD_TB_PREVIOUS, ACCOUNT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        exit;
    end

    TB_ROOT = TB_ROOT_REPORT(OLD_AUDIT_ID);
    if (TB_ROOT is null or not exists (select 1 from AS_AUDIT_TB_REPORTS
        where ITEM_ID = :TB_ROOT and AUDIT_ID = :NEW_AUDIT_ID)) then
        exit;
    select coalesce(AUDIT_ACC_USE_CONTROLTB, 0) from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID into :USES_CONTROL;
    if (USES_CONTROL = 1) then
    begin
        insert into AD_TB_PREVIOUS (AUDIT_ID, ACCOUNT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
        select :NEW_AUDIT_ID, F.ACCOUNT_ID, F.REPORT_ID, F.NS_DT, F.NS_KT, F.OB_DT, F.OB_KT, F.KS_DT, F.KS_KT
        from AD_TB_FINISH F
        where F.AUDIT_ID = :OLD_AUDIT_ID and F.REPORT_ID = :TB_ROOT and exists (select 1 from AS_AUDIT_ACCOUNTCHART N
            where N.ACCOUNT_ID = F.ACCOUNT_ID and N.AUDIT_ID = :NEW_AUDIT_ID);
        exit;
    end
    for select ACCOUNT_ID, HAS_START, @six(S_), @six(M_), M_COUNT, @six(R_), R_COUNT
        from TB_NODE_SUMS(:OLD_AUDIT_ID, :TB_ROOT) T
        where exists (select 1 from AS_AUDIT_ACCOUNTCHART N where N.ACCOUNT_ID = T.ACCOUNT_ID
            and N.AUDIT_ID = :NEW_AUDIT_ID)
        into :ACCOUNT_ID, :HAS_START, @six(:S_), @six(:M_), :M_COUNT, @six(:R_), :R_COUNT
    do
        if (HAS_START = 1 or M_COUNT > 0 or R_COUNT > 0) then
        begin
            KD = S_KS_DT;
            KC = S_KS_KT;
            if (M_COUNT + R_COUNT > 0) then
            begin
                D = S_KS_DT + M_KS_DT + R_KS_DT;
                C = S_KS_KT + M_KS_KT + R_KS_KT;
                KD = iif(D > C, D - C, 0);
                KC = iif(C > D, C - D, 0);
            end
            insert into AD_TB_PREVIOUS (AUDIT_ID, ACCOUNT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (:NEW_AUDIT_ID, :ACCOUNT_ID, :TB_ROOT, :S_NS_DT + :M_NS_DT + :R_NS_DT, :S_NS_KT + :M_NS_KT + :R_NS_KT,
                :S_OB_DT + :M_OB_DT + :R_OB_DT, :S_OB_KT + :M_OB_KT + :R_OB_KT, :KD, :KC);
        end
end
