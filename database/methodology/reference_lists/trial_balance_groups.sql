-- The tree of groups by which an engagement loads and consolidates its trial balances.

-- How a group follows from its children: not at all, as a series, as a subset, accumulated.
create domain DOM_TB_CHILD_TYPE as smallint default 0 check (value between 0 and 3);

@checked_list_rights() @key @catch_up @twin replacing STEP_ID
create table AUDIT_TB_REPORTS (
    ITEM_ID    DOM_ID,
    PARENT_ID  DOM_ID references AUDIT_TB_REPORTS on delete cascade,
    @list_section(),
    ITEM_NO    integer not null,
    ITEM_NAME  DOM_SHORTSTRING not null,
    CHILD_TYPE DOM_TB_CHILD_TYPE not null
);

@twin
create trigger AUDIT_TB_REPORTS_ONE_ROOT for AUDIT_TB_REPORTS after insert or update
as
begin
    {audit:
    if (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    }
    -- Another's new root is seen only once he has committed: two roots added at the same moment take turns first.
    if (new.PARENT_ID is null and (inserting or old.PARENT_ID is not null)) then
        execute procedure CORE_TAKE_TURN({method: 'AUDIT_TB_REPORTS'}{audit: 'AS_AUDIT_TB_REPORTS'}, new.@list_owner());
    if (new.PARENT_ID is null and exists (
        select 1 from AUDIT_TB_REPORTS
        where @list_owner() = new.@list_owner() and PARENT_ID is null and ITEM_ID <> new.ITEM_ID)) then
        exception ERRROOTTBREPORTALREADYEXISTS;
end

@rights {method: Methods}{audit: Audits} read @twin VIEW_USER_AS_AUDIT_TB_REPORTS
create view VIEW_AUDIT_TB_REPORTS as
select T.ITEM_ID, T.@list_owner(), T.PARENT_ID, T.ITEM_NO, T.ITEM_NAME, T.CHILD_TYPE
from AUDIT_TB_REPORTS T {audit: where @is_team_member(T.AUDIT_ID)};

-- Adds the group or changes it. Without a number it comes after its siblings. An engagement's groups change only in
-- their own editor, which the trial balance's windows open only for a member whose login may edit approaches
-- (@check_structure_list_is_editable); an offline return brings them back by the team row's right, as it does the
-- chart of accounts.
@list_rights() @twin UPDATE_AS_AUDIT_TB_REPORTS
create procedure UPDATE_AUDIT_TB_REPORTS (
    ITEM_ID DOM_ID, PARENT_ID DOM_ID, @list_owner() DOM_ID, ITEM_NO integer, ITEM_NAME DOM_SHORTSTRING,
    CHILD_TYPE smallint)
as
begin
    @check_structure_list_is_editable()
    if (PARENT_ID is null) then
        ITEM_NO = 0;
    else if (coalesce(ITEM_NO, -1) = -1) then
        select coalesce(max(ITEM_NO) + 1, 0) from AUDIT_TB_REPORTS
        where PARENT_ID = :PARENT_ID @and_audit(:AUDIT_ID)
        into :ITEM_NO;

    update or insert into AUDIT_TB_REPORTS (ITEM_ID, PARENT_ID, @list_owner(), ITEM_NO, ITEM_NAME, CHILD_TYPE)
    values (:ITEM_ID, :PARENT_ID, {method: :STEP_ID}{audit: :AUDIT_ID}, :ITEM_NO, :ITEM_NAME, :CHILD_TYPE);
end

@list_rights() @twin DELETE_AS_AUDIT_TB_REPORTS
create procedure DELETE_AUDIT_TB_REPORTS (ITEM_ID DOM_ID {audit: , AUDIT_ID DOM_ID})
as
begin
    @check_structure_list_is_editable()
    delete from AUDIT_TB_REPORTS where ITEM_ID = :ITEM_ID @and_audit(:AUDIT_ID);
end
