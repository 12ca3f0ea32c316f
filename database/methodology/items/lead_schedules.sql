-- Lead schedule items: the kind of working paper (the built-in form or a workbook of one of three formats), the
-- template workbook, the trial-balance group level of the report and the statement lines that the schedule covers.

-- LS_TYPE: 0 the built-in form, 1 Excel 97-2003, 2 Excel workbook, 3 Excel macro-enabled workbook.
@rights {method: Methods}{audit: none} @twin
create table IT_LEADSCHEDULE_DETAILS (
    ITEM_ID          DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    LS_TEMPLATE_ID   DOM_ID,
    LS_TEMPLATE_DATA DOM_DATA, -- gzip-compressed
    LS_TYPE          smallint default 1,
    LS_REPORT_LEVEL  integer default 0 -- 0 the main trial balance only, -1 all
);

@guard_paper_method_rows(AS_IT_LS_DETAILS_GUARD, AS_IT_LEADSCHEDULE_DETAILS, TM_IT_LEADSCHEDULE_DETAILS, ITEM_ID)

-- The engagement's own working paper. Its type and level stay null until set, so that those of the structure hold.
-- The program reads and writes it through its view.
@rights none
create table AD_IT_LEADSCHEDULE_DETAILS (
    ITEM_ID         DOM_ID,
    AUDIT_ID        DOM_ID,
    LS_DATA         DOM_DATA,
    LS_TYPE         smallint,
    LS_REPORT_LEVEL integer,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(AD_IT_LS_DETAILS_GUARD, AD_IT_LEADSCHEDULE_DETAILS)
@paper_rows_view(VIEW_USER_AD_IT_LS_DETAILS, AD_IT_LEADSCHEDULE_DETAILS, LS_DATA, LS_TYPE, LS_REPORT_LEVEL)

create trigger AD_IT_LS_DETAILS_WRITE for VIEW_USER_AD_IT_LS_DETAILS before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from AD_IT_LEADSCHEDULE_DETAILS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update AD_IT_LEADSCHEDULE_DETAILS set LS_DATA = new.LS_DATA, LS_TYPE = new.LS_TYPE,
            LS_REPORT_LEVEL = new.LS_REPORT_LEVEL
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged(LS_DATA) and @unchanged(LS_TYPE)
                and @unchanged(LS_REPORT_LEVEL))
    else
    begin
        @first_write_as_update(AD_IT_LEADSCHEDULE_DETAILS, VIEW_USER_AD_IT_LS_DETAILS, ITEM_ID,
            LS_DATA = coalesce(new.LS_DATA, LS_DATA), LS_TYPE = coalesce(new.LS_TYPE, LS_TYPE),
            LS_REPORT_LEVEL = coalesce(new.LS_REPORT_LEVEL, LS_REPORT_LEVEL))
    end
end

-- The statement lines that a lead schedule covers. A line that is deleted leaves the lead schedules with it.
@rights {method: Methods}{audit: none} @twin
create table IT_LEADSCHEDULE_FSITEMS (
    ITEM_ID   DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    FSITEM_ID DOM_ID references AUDIT_ACCOUNT_FSITEMS on delete cascade,
    primary key (ITEM_ID, FSITEM_ID)
);

@guard_paper_method_rows(AS_IT_LS_FSITEMS_GUARD, AS_IT_LEADSCHEDULE_FSITEMS, TM_IT_LEADSCHEDULE_FSITEMS, ITEM_ID)

@rights Methods read
create view VIEW_IT_LS_FSITEMS as
select ITEM_ID, FSITEM_ID from IT_LEADSCHEDULE_FSITEMS;

@users_list_view(VIEW_USER_AS_IT_LS_FSITEMS, AS_IT_LEADSCHEDULE_FSITEMS)

-- Selects (1) or deselects (0) one line for a lead schedule. In an engagement, one off its team, or denied all of it,
-- is refused before a line is looked for, so that a deselection that finds none does not tell him which lines a paper
-- has. A selection for a paper that a colleague deleted meanwhile from the engagement's copy is told as what it refers
-- to being gone, as the methodology's foreign key tells it, rather than taken by the paper's guard for one the caller
-- may not change.
@rights {method: Methods}{audit: Audits} @twin UPDATE_AS_IT_LS_FSITEMS
create procedure UPDATE_IT_LS_FSITEMS (ITEM_ID DOM_ID, {audit: AUDIT_ID DOM_ID,} FSITEM_ID DOM_ID, IS_SELECTED smallint)
as
begin
    {audit: execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    if (IS_SELECTED = 1
        and not exists (select 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
    begin
        -- Told only to one who may change the copy's structure, as the guard would ask of a paper that is there.
        @check_can_update_structure(AUDIT_ID)
        exception ERRREFERENCEGONE;
    end}
    if (IS_SELECTED = 1) then
        update or insert into IT_LEADSCHEDULE_FSITEMS ({audit: AUDIT_ID,} ITEM_ID, FSITEM_ID)
        values ({audit: :AUDIT_ID,} :ITEM_ID, :FSITEM_ID)
        matching ({audit: AUDIT_ID,} ITEM_ID, FSITEM_ID);
    else
        delete from IT_LEADSCHEDULE_FSITEMS
        where ITEM_ID = :ITEM_ID and FSITEM_ID = :FSITEM_ID @and_audit(:AUDIT_ID);
end

-- Selects the lines of the methodology, or of the engagement, that have the code.
@rights {method: Methods}{audit: Audits} @twin ADD_AS_IT_LS_FSITEMS_BY_CODE
create procedure ADD_IT_LS_FSITEMS_BY_CODE (ITEM_ID DOM_ID, ID DOM_ID, FSITEM_CODE DOM_CODE)
as
begin
    insert into IT_LEADSCHEDULE_FSITEMS ({audit: AUDIT_ID,} ITEM_ID, FSITEM_ID)
    select {audit: :ID,} :ITEM_ID, F.ITEM_ID from AUDIT_ACCOUNT_FSITEMS F
    where F.@list_owner() = :ID and F.ITEM_CODE = :FSITEM_CODE
        and not exists (select 1 from IT_LEADSCHEDULE_FSITEMS S
            where S.ITEM_ID = :ITEM_ID and S.FSITEM_ID = F.ITEM_ID @and_audit(:ID));
end

@rights none
create procedure COPY_METHOD_LEAD_SCHEDULES (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_LEADSCHEDULE_DETAILS (AUDIT_ID, ITEM_ID, LS_TEMPLATE_ID, LS_TEMPLATE_DATA, LS_TYPE,
        LS_REPORT_LEVEL)
    select :AAUDIT_ID, D.ITEM_ID, D.LS_TEMPLATE_ID, D.LS_TEMPLATE_DATA, D.LS_TYPE, D.LS_REPORT_LEVEL
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_LEADSCHEDULE_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    -- The lines come with the copy of the method's statements, before the items.
    insert into AS_IT_LEADSCHEDULE_FSITEMS (AUDIT_ID, ITEM_ID, FSITEM_ID)
    select :AAUDIT_ID, S.ITEM_ID, S.FSITEM_ID
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_LEADSCHEDULE_FSITEMS S on S.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID
        and exists (select 1 from AS_AUDIT_ACCOUNT_FSITEMS F where F.ITEM_ID = S.FSITEM_ID and F.AUDIT_ID = :AAUDIT_ID);
end

-- The structure of the lead schedules, whose lines the copy of the statements brought before.
@rights none
create procedure COPY_AUDIT_LEAD_SCHEDULES (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_IT_LEADSCHEDULE_DETAILS, ITEM_ID, LS_TEMPLATE_ID, LS_TEMPLATE_DATA, LS_TYPE, LS_REPORT_LEVEL)
    @copy_audit_rows(AS_IT_LEADSCHEDULE_FSITEMS, ITEM_ID, FSITEM_ID)
    execute procedure COPY_AUDIT_LEAD_SCHEDULE_DATA(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
end
