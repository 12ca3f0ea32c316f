-- The views through which an offline return and an engagement transfer write the trial balance, its chart of accounts
-- and its groups. A row of an engagement whose trial balance the user may no longer change is skipped without an error,
-- so that a return applies what it still may.

-- 1 when the current employee may change the engagement's trial balance now, as CHECK_CAN_CHANGE_TB would let him.
@rights none
create function USER_MAY_CHANGE_TB (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1) then
        return 1;
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is null)
        or AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1) then
        return 0;
    return iif(USER_AUDIT_LEVEL(AUDIT_ID) >= 3, 1, 0);
end

-- The same for the engagement's chart of accounts and groups, which are its copy of the methodology.
@rights none
create function USER_MAY_CHANGE_TB_LISTS (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (USER_MAY_CHANGE_TB(AUDIT_ID) = 0) then
        return 0;
    if (current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'
        or exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS where AUDIT_ID = :AUDIT_ID and EDIT_METHOD = 1)) then
        return 1;
    return 0;
end

@rights Audits
create view VIEW_USER_AD_TB_INITIAL_S as
select T.ACCOUNT_ID, T.AUDIT_ID, T.REPORT_ID, T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, T.KS_KT, T.NOTES
from AD_TB_START T
where @tb_readable(T.AUDIT_ID);

create trigger VIEW_USER_AD_TB_INITIAL_S_W for VIEW_USER_AD_TB_INITIAL_S before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1) then
            delete from AD_TB_START
            where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;
    end
    else if (USER_MAY_CHANGE_TB(new.AUDIT_ID) = 1 and (inserting or USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1)) then
    begin
        if (inserting) then
            update or insert into AD_TB_START (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT,
                NOTES)
            values (new.ACCOUNT_ID, new.AUDIT_ID, new.REPORT_ID, new.NS_DT, new.NS_KT, new.OB_DT, new.OB_KT, new.KS_DT,
                new.KS_KT, new.NOTES)
            matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
        else
            update AD_TB_START set NS_DT = new.NS_DT, NS_KT = new.NS_KT, OB_DT = new.OB_DT, OB_KT = new.OB_KT,
                KS_DT = new.KS_DT, KS_KT = new.KS_KT, NOTES = new.NOTES
            where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;
    end
end

@macro tb_sync_view(VIEW, TRIGGER, TABLE)
@rights Audits
create view ${VIEW} as
select T.ACCOUNT_ID, T.AUDIT_ID, T.REPORT_ID, T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT, T.KS_KT
from ${TABLE} T
where @tb_readable(T.AUDIT_ID);

create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1) then
            delete from ${TABLE}
            where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;
    end
    else if (USER_MAY_CHANGE_TB(new.AUDIT_ID) = 1 and (inserting or USER_MAY_CHANGE_TB(old.AUDIT_ID) = 1)) then
    begin
        if (inserting) then
            update or insert into ${TABLE} (ACCOUNT_ID, AUDIT_ID, REPORT_ID, NS_DT, NS_KT, OB_DT, OB_KT, KS_DT, KS_KT)
            values (new.ACCOUNT_ID, new.AUDIT_ID, new.REPORT_ID, new.NS_DT, new.NS_KT, new.OB_DT, new.OB_KT, new.KS_DT,
                new.KS_KT)
            matching (AUDIT_ID, REPORT_ID, ACCOUNT_ID);
        else
            update ${TABLE} set NS_DT = new.NS_DT, NS_KT = new.NS_KT, OB_DT = new.OB_DT, OB_KT = new.OB_KT,
                KS_DT = new.KS_DT, KS_KT = new.KS_KT
            where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;
    end
end
@end

@tb_sync_view(VIEW_USER_AD_TB_CONTROL_S, VIEW_USER_AD_TB_CONTROL_S_W, AD_TB_FINISH)
@tb_sync_view(VIEW_USER_AD_TB_PREVIOUS_S, VIEW_USER_AD_TB_PREVIOUS_S_W, AD_TB_PREVIOUS)

@rights Audits
create view VIEW_USER_AS_AUDIT_ACCCHART_S as
select C.ACCOUNT_ID, C.AUDIT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME, C.ACCOUNTITEM_ID, C.ACCOUNTISITEM_ID,
    C.ACCOUNTFSITEM_ID, C.ACCOUNTITEM_SIGN_CHANGE, C.ACCOUNTISITEM_SIGN_CHANGE
from AS_AUDIT_ACCOUNTCHART C
where @tb_readable(C.AUDIT_ID);

create trigger VIEW_USER_AS_AUDIT_ACCCHART_S_W for VIEW_USER_AS_AUDIT_ACCCHART_S before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB_LISTS(old.AUDIT_ID) = 1) then
            delete from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = old.ACCOUNT_ID and AUDIT_ID = old.AUDIT_ID;
    end
    else if (USER_MAY_CHANGE_TB_LISTS(new.AUDIT_ID) = 1) then
    begin
        if (inserting) then
            insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID,
                ACCOUNTISITEM_ID, ACCOUNTFSITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE)
            values (new.ACCOUNT_ID, new.AUDIT_ID, new.ACCOUNT_SHIF, new.ACCOUNT_NAME, new.ACCOUNTITEM_ID,
                new.ACCOUNTISITEM_ID, new.ACCOUNTFSITEM_ID, coalesce(new.ACCOUNTITEM_SIGN_CHANGE, 0),
                coalesce(new.ACCOUNTISITEM_SIGN_CHANGE, 0));
        else if (old.AUDIT_ID = new.AUDIT_ID and old.ACCOUNT_ID = new.ACCOUNT_ID) then
            update AS_AUDIT_ACCOUNTCHART set ACCOUNT_SHIF = new.ACCOUNT_SHIF, ACCOUNT_NAME = new.ACCOUNT_NAME,
                ACCOUNTITEM_ID = new.ACCOUNTITEM_ID, ACCOUNTISITEM_ID = new.ACCOUNTISITEM_ID,
                ACCOUNTITEM_SIGN_CHANGE = coalesce(new.ACCOUNTITEM_SIGN_CHANGE, 0),
                ACCOUNTISITEM_SIGN_CHANGE = coalesce(new.ACCOUNTISITEM_SIGN_CHANGE, 0)
            where ACCOUNT_ID = old.ACCOUNT_ID and AUDIT_ID = old.AUDIT_ID;
    end
end

@rights Audits
create view VIEW_USER_AS_AUDIT_TB_REP_S as
select R.ITEM_ID, R.AUDIT_ID, R.PARENT_ID, R.ITEM_NO, R.ITEM_NAME, R.CHILD_TYPE
from AS_AUDIT_TB_REPORTS R
where @tb_readable(R.AUDIT_ID);

create trigger VIEW_USER_AS_AUDIT_TB_REP_S_W for VIEW_USER_AS_AUDIT_TB_REP_S before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_MAY_CHANGE_TB_LISTS(old.AUDIT_ID) = 1) then
            delete from AS_AUDIT_TB_REPORTS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    end
    else if (USER_MAY_CHANGE_TB_LISTS(new.AUDIT_ID) = 1) then
    begin
        if (inserting) then
            insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
            values (new.ITEM_ID, new.AUDIT_ID, new.PARENT_ID, coalesce(new.ITEM_NO, 0), new.ITEM_NAME,
                coalesce(new.CHILD_TYPE, 0));
        else if (old.AUDIT_ID = new.AUDIT_ID and old.ITEM_ID = new.ITEM_ID) then
            update AS_AUDIT_TB_REPORTS set PARENT_ID = new.PARENT_ID, ITEM_NO = coalesce(new.ITEM_NO, 0),
                ITEM_NAME = new.ITEM_NAME, CHILD_TYPE = coalesce(new.CHILD_TYPE, 0)
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    end
end
