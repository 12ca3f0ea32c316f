-- The views through which an offline return and an engagement transfer write the trial balance, its chart of accounts
-- and its groups. A row of an engagement whose trial balance the user may no longer change is skipped without an error,
-- so that a return applies what it still may.

-- 1 when the current employee may change the engagement's trial balance now, as CHECK_CAN_CHANGE_TB would let him.
-- A transaction that reads as of its start and writes holds the member's place in the engagement first, as
-- CHECK_IS_AUDIT_EDITABLE does: one who has been taken off the team, denied the engagement or whose engagement has
-- been completed since it began may change nothing. Another's change of his place that is still open is an error,
-- not a skip, so that the return is tried again rather than applied in part.
@rights none
create function USER_MAY_CHANGE_TB (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1) then
        return 1;
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is null)
        or USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        return 0;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED'
        and rdb$get_context('SYSTEM', 'READ_ONLY') = 'FALSE') then
    begin
        execute procedure HOLD_AUDIT_MEMBERSHIP(AUDIT_ID);
        when exception ERRNOTATEAMMEMBER, exception ERRAUDITISCOMPLETED, exception ERRNOPERMISSIONS do
            return 0;
    end
    else if (AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1) then
        return 0;
    return 1;
end

-- On a view through which a return writes new rows with the keys they were given before they were written: a key that
-- GENERATOR has not handed out yet is refused, for it would make another member's next row fail; a row that would be
-- skipped anyway is skipped as before. A copy being installed keeps the keys of the engagement's own database.
@macro offline_key_guard(TRIGGER, VIEW, KEY, GENERATOR)
@offline suspended
create trigger ${TRIGGER} for ${VIEW} before insert position 10
as
begin
    if ((new.${KEY} is null or new.${KEY} > gen_id(${GENERATOR}, 0))
        and USER_MAY_CHANGE_TB(new.AUDIT_ID) = 1) then
        exception ERRINCORRECTOPERATION;
end
@end

-- The same for the engagement's chart of accounts and groups, which are its copy of the methodology.
@rights none
create function USER_MAY_CHANGE_TB_LISTS (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (USER_MAY_CHANGE_TB(AUDIT_ID) = 0) then
        return 0;
    if (USER_IS_ADMIN_LOGIN() = 1
        or exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS where AUDIT_ID = :AUDIT_ID and EDIT_METHOD = 1)) then
        return 1;
    return 0;
end

-- A view through which a return or a transfer writes rows of TABLE back, for the members who may read the
-- engagement's root: COLUMNS of the table, which is T.
@macro sync_view(VIEW, TABLE, COLUMNS)
@rights Audits
create view ${VIEW} as
select ${COLUMNS}
from ${TABLE} T
where @tb_readable(T.AUDIT_ID);
@end

-- Its writing trigger. A row of an engagement that MAY_CHANGE(AUDIT_ID) does not let the user change, the one the row
-- leaves or the one it comes to, is skipped without an error, and so is a new or changed row for which KEEPS does not
-- hold; the skip is counted under the view's name for the summary of a merge (OFFLINE_MERGE_SKIPPED), and the first,
-- which the user may be let make later, names the copy's row (SKIP, the skip's arguments, as @row_of gives them), so
-- that it goes again with the next return. DELETE removes the row by old's key; the last argument, a statement or a
-- block, stores new.
@macro sync_writer(TRIGGER, VIEW, MAY_CHANGE, SKIP, DELETE, KEEPS, COLUMNS)
create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (${MAY_CHANGE}(old.AUDIT_ID) = 1) then
        begin
            ${DELETE}
        end
        else
            execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
    end
    else if (${MAY_CHANGE}(new.AUDIT_ID) = 0 or updating and ${MAY_CHANGE}(old.AUDIT_ID) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
    else if (${KEEPS}) then
    begin
        ${COLUMNS}
    end
    else
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
end
@end

-- The arguments of OFFLINE_MERGE_SKIPPED for a row of a view (VIEW) over the copy's TABLE, named by one, two or three
-- of its key columns as the row being written or deleted has them, each as the copy's log knows it: a key that a merge
-- drew for a row that the copy made goes back to the copy's (OFFLINE_MERGE_COPY_KEY).
@macro copy_key_of(TABLE, K)
'${K}', OFFLINE_MERGE_COPY_KEY('${TABLE}', '${K}', coalesce(new.${K}, old.${K}))
@end

@macro row_of(VIEW, TABLE, K1)
('${VIEW}', '${TABLE}', @copy_key_of(${TABLE}, ${K1}))
@end

@macro row_of2(VIEW, TABLE, K1, K2)
('${VIEW}', '${TABLE}', @copy_key_of(${TABLE}, ${K1}), @copy_key_of(${TABLE}, ${K2}))
@end

@macro row_of3(VIEW, TABLE, K1, K2, K3)
('${VIEW}', '${TABLE}', @copy_key_of(${TABLE}, ${K1}), @copy_key_of(${TABLE}, ${K2}), @copy_key_of(${TABLE}, ${K3}))
@end

-- A returned row of a trial balance keeps the account, the group and the engagement it names when it is changed: a
-- changed key would write its amounts on the row it leaves. It names an account of the engagement's chart and one of
-- its groups, which the return writes first, so that a row whose account was not taken is skipped on its own rather
-- than failing the whole return; a copy of the whole engagement takes every row or none.
@macro tb_row_fits()
(inserting or new.AUDIT_ID = old.AUDIT_ID and new.REPORT_ID = old.REPORT_ID and new.ACCOUNT_ID = old.ACCOUNT_ID)
    and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1
        or exists (select 1 from AS_AUDIT_ACCOUNTCHART C where C.AUDIT_ID = new.AUDIT_ID
            and C.ACCOUNT_ID = new.ACCOUNT_ID)
        and exists (select 1 from AS_AUDIT_TB_REPORTS G where G.AUDIT_ID = new.AUDIT_ID and G.ITEM_ID = new.REPORT_ID))
@end

@sync_view(VIEW_USER_AD_TB_INITIAL_S, AD_TB_START, T.ACCOUNT_ID, T.AUDIT_ID, T.REPORT_ID, T.NS_DT, T.NS_KT, T.OB_DT,
    T.OB_KT, T.KS_DT, T.KS_KT, T.NOTES)

@sync_writer(VIEW_USER_AD_TB_INITIAL_S_W, VIEW_USER_AD_TB_INITIAL_S, USER_MAY_CHANGE_TB,
    @row_of3(VIEW_USER_AD_TB_INITIAL_S, AD_TB_START, ACCOUNT_ID, AUDIT_ID, REPORT_ID),
    delete from AD_TB_START where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;,
    (@tb_row_fits()),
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
    end)

-- The control and the previous period's trial balance: the amounts of each account in each group.
@macro tb_sync_view(VIEW, TRIGGER, TABLE)
@sync_view(${VIEW}, ${TABLE}, T.ACCOUNT_ID, T.AUDIT_ID, T.REPORT_ID, T.NS_DT, T.NS_KT, T.OB_DT, T.OB_KT, T.KS_DT,
    T.KS_KT)

@sync_writer(${TRIGGER}, ${VIEW}, USER_MAY_CHANGE_TB, @row_of3(${VIEW}, ${TABLE}, ACCOUNT_ID, AUDIT_ID, REPORT_ID),
    delete from ${TABLE} where AUDIT_ID = old.AUDIT_ID and REPORT_ID = old.REPORT_ID and ACCOUNT_ID = old.ACCOUNT_ID;,
    (@tb_row_fits()),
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
    end)
@end

@tb_sync_view(VIEW_USER_AD_TB_CONTROL_S, VIEW_USER_AD_TB_CONTROL_S_W, AD_TB_FINISH)
@tb_sync_view(VIEW_USER_AD_TB_PREVIOUS_S, VIEW_USER_AD_TB_PREVIOUS_S_W, AD_TB_PREVIOUS)

-- The chart of accounts and the groups are the engagement's copy of the methodology: a row keeps its engagement and
-- key, and a change of either is skipped. An account names statement lines of the engagement and a group its parent
-- among the engagement's groups: a row naming one that the engagement lacks (a line or a group a colleague deleted
-- meanwhile) is skipped on its own rather than failing the whole return; a copy of the whole engagement takes every
-- row or none.
@macro chart_line_fits(TABLE, LINE)
(${LINE} is null or exists (select 1 from ${TABLE} L where L.AUDIT_ID = new.AUDIT_ID and L.ITEM_ID = ${LINE}))
@end

@sync_view(VIEW_USER_AS_AUDIT_ACCCHART_S, AS_AUDIT_ACCOUNTCHART, T.ACCOUNT_ID, T.AUDIT_ID, T.ACCOUNT_SHIF,
    T.ACCOUNT_NAME, T.ACCOUNTITEM_ID, T.ACCOUNTISITEM_ID, T.ACCOUNTFSITEM_ID, T.ACCOUNTITEM_SIGN_CHANGE,
    T.ACCOUNTISITEM_SIGN_CHANGE)

@sync_writer(VIEW_USER_AS_AUDIT_ACCCHART_S_W, VIEW_USER_AS_AUDIT_ACCCHART_S, USER_MAY_CHANGE_TB_LISTS,
    @row_of2(VIEW_USER_AS_AUDIT_ACCCHART_S, AS_AUDIT_ACCOUNTCHART, ACCOUNT_ID, AUDIT_ID),
    delete from AS_AUDIT_ACCOUNTCHART where ACCOUNT_ID = old.ACCOUNT_ID and AUDIT_ID = old.AUDIT_ID;,
    (inserting or old.AUDIT_ID = new.AUDIT_ID and old.ACCOUNT_ID = new.ACCOUNT_ID)
        and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1
            or @chart_line_fits(AS_AUDIT_ACCOUNT_ITEMS, new.ACCOUNTITEM_ID)
            and @chart_line_fits(AS_AUDIT_ACCOUNT_ISITEMS, new.ACCOUNTISITEM_ID)
            and @chart_line_fits(AS_AUDIT_ACCOUNT_FSITEMS, coalesce(new.ACCOUNTITEM_ID, new.ACCOUNTISITEM_ID))),
    begin
        if (inserting) then
            insert into AS_AUDIT_ACCOUNTCHART (ACCOUNT_ID, AUDIT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID,
                ACCOUNTISITEM_ID, ACCOUNTFSITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE)
            values (new.ACCOUNT_ID, new.AUDIT_ID, new.ACCOUNT_SHIF, new.ACCOUNT_NAME, new.ACCOUNTITEM_ID,
                new.ACCOUNTISITEM_ID, new.ACCOUNTFSITEM_ID, coalesce(new.ACCOUNTITEM_SIGN_CHANGE, 0),
                coalesce(new.ACCOUNTISITEM_SIGN_CHANGE, 0));
        else
            update AS_AUDIT_ACCOUNTCHART set ACCOUNT_SHIF = new.ACCOUNT_SHIF, ACCOUNT_NAME = new.ACCOUNT_NAME,
                ACCOUNTITEM_ID = new.ACCOUNTITEM_ID, ACCOUNTISITEM_ID = new.ACCOUNTISITEM_ID,
                ACCOUNTITEM_SIGN_CHANGE = coalesce(new.ACCOUNTITEM_SIGN_CHANGE, 0),
                ACCOUNTISITEM_SIGN_CHANGE = coalesce(new.ACCOUNTISITEM_SIGN_CHANGE, 0)
            where ACCOUNT_ID = old.ACCOUNT_ID and AUDIT_ID = old.AUDIT_ID;
    end)

@sync_view(VIEW_USER_AS_AUDIT_TB_REP_S, AS_AUDIT_TB_REPORTS, T.ITEM_ID, T.AUDIT_ID, T.PARENT_ID, T.ITEM_NO,
    T.ITEM_NAME, T.CHILD_TYPE)

@sync_writer(VIEW_USER_AS_AUDIT_TB_REP_S_W, VIEW_USER_AS_AUDIT_TB_REP_S, USER_MAY_CHANGE_TB_LISTS,
    @row_of2(VIEW_USER_AS_AUDIT_TB_REP_S, AS_AUDIT_TB_REPORTS, ITEM_ID, AUDIT_ID),
    delete from AS_AUDIT_TB_REPORTS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;,
    (inserting or old.AUDIT_ID = new.AUDIT_ID and old.ITEM_ID = new.ITEM_ID)
        and (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1 or @chart_line_fits(AS_AUDIT_TB_REPORTS, new.PARENT_ID)),
    begin
        if (inserting) then
            insert into AS_AUDIT_TB_REPORTS (ITEM_ID, AUDIT_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
            values (new.ITEM_ID, new.AUDIT_ID, new.PARENT_ID, coalesce(new.ITEM_NO, 0), new.ITEM_NAME,
                coalesce(new.CHILD_TYPE, 0));
        else
            update AS_AUDIT_TB_REPORTS set PARENT_ID = new.PARENT_ID, ITEM_NO = coalesce(new.ITEM_NO, 0),
                ITEM_NAME = new.ITEM_NAME, CHILD_TYPE = coalesce(new.CHILD_TYPE, 0)
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    end)
