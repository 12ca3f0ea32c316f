-- An engagement's materiality: the decision of overall and performance materiality, in thousands like the statements,
-- and the percent chosen for each of the engagement's benchmarks. Like the trial balance, it belongs to the whole
-- engagement: the team reads it with read access at the root, and only a member with full access there changes it
-- while the engagement is open.

@rights none
create table AD_AUDIT_MATERIALITY (
    AUDIT_ID                   DOM_ID primary key references AUDIT_AUDITS on delete cascade,
    USED_MATERIALITY           bigint,
    CHOOSING_REASON            DOM_MEMO,
    MATERIALITY_BASED_ON       smallint, -- older column, kept and copied with the row
    PREVIOUS_MATERIALITY       bigint,
    IMPLEMENTATION_PERCENT     smallint check (IMPLEMENTATION_PERCENT between 0 and 100),
    -- Halves away from zero, as the database rounds.
    IMPLEMENTATION_MATERIALITY computed by (cast(round(USED_MATERIALITY * IMPLEMENTATION_PERCENT / 100.00, 0) as bigint)),
    BASED_ON_PERCENT           numeric(9, 1) check (BASED_ON_PERCENT between 0 and 100),
    MATERIALITY_BASE           varchar(40),
    SIGNIFFICANT_DISCLOSURES   DOM_MEMO,
    MATERIAL_MISSTATEMENTS     numeric(18, 2) default 0
);

@rights none
create table AD_AUDIT_MATERIALITY_INDICATORS (
    FORMULA_ID          DOM_ID,
    AUDIT_ID            DOM_ID,
    MATERIALITY_PERCENT DOM_INDICATOR_PERCENT,
    primary key (AUDIT_ID, FORMULA_ID),
    foreign key (AUDIT_ID, FORMULA_ID) references AS_AUDIT_MATERIALITY_INDICATORS on delete cascade
);

-- The percents of an earlier way of choosing materiality, which only the copy of an engagement carries.
@rights none
create table AD_ASSESS_MATERIALITYDETERM (
    AUDIT_ID           DOM_ID primary key references AUDIT_AUDITS on delete cascade,
    EQUITY_PERCENT     numeric(9, 2),
    ASSETS_PERCENT     numeric(9, 2),
    REVENUE_PERCENT    numeric(9, 2),
    PROFITBT_PERCENT   numeric(9, 2),
    EQUITY_COMMENT     DOM_MEMO,
    ASSETS_COMMENT     DOM_MEMO,
    REVENUE_COMMENT    DOM_MEMO,
    PROFITBT_COMMENT   DOM_MEMO,
    DISCLOSURE_COMMENT DOM_MEMO
);

-- Raised unless the current employee may change the engagement's materiality now. An engagement that is not there is
-- refused as one off the caller's team before it is told as not there.
@rights all
create procedure CHECK_CAN_CHANGE_MATERIALITY (AUDIT_ID DOM_ID)
as
begin
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)) then
    begin
        @check_team_of_missing_audit(:AUDIT_ID)
        exception ERRINCORRECTOPERATION;
    end
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

@rights Audits read
create view VIEW_AUDIT_MATERIALITY as
select M.AUDIT_ID, M.USED_MATERIALITY, M.CHOOSING_REASON, M.MATERIALITY_BASED_ON, M.PREVIOUS_MATERIALITY,
    M.IMPLEMENTATION_PERCENT, M.IMPLEMENTATION_MATERIALITY, M.BASED_ON_PERCENT, M.MATERIALITY_BASE,
    M.SIGNIFFICANT_DISCLOSURES, M.MATERIAL_MISSTATEMENTS
from AD_AUDIT_MATERIALITY M
where @tb_readable(M.AUDIT_ID);

@rights Audits read
create view VIEW_USER_AD_AUDIT_MATER_INDIC as
select P.FORMULA_ID, P.AUDIT_ID, P.MATERIALITY_PERCENT
from AD_AUDIT_MATERIALITY_INDICATORS P
where @tb_readable(P.AUDIT_ID);

@macro materiality_arguments()
AUDIT_ID DOM_ID, USED_MATERIALITY bigint, CHOOSING_REASON DOM_MEMO, MATERIALITY_BASED_ON smallint,
PREVIOUS_MATERIALITY bigint, IMPLEMENTATION_PERCENT smallint, BASED_ON_PERCENT numeric(9, 1),
MATERIALITY_BASE varchar(40), SIGNIFFICANT_DISCLOSURES DOM_MEMO, MATERIAL_MISSTATEMENTS numeric(18, 2)
@end

@macro materiality_values()
:USED_MATERIALITY, :CHOOSING_REASON, :MATERIALITY_BASED_ON, :PREVIOUS_MATERIALITY, :IMPLEMENTATION_PERCENT,
:BASED_ON_PERCENT, :MATERIALITY_BASE, :SIGNIFFICANT_DISCLOSURES, coalesce(:MATERIAL_MISSTATEMENTS, 0)
@end

-- CHANGED_COLUMNS, where given, names the columns that the window set (as UPDATE_AD_AUDIT_MATERIALITY takes them): a
-- decision that a colleague stored since the window read none takes those and keeps the others he gave, as a save over
-- a stored decision does. Without it such a decision is refused.
@rights Audits
create procedure ADD_AD_AUDIT_MATERIALITY (@materiality_arguments(), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_MATERIALITY(AUDIT_ID);
    if (CHANGED_COLUMNS is not null and exists (select 1 from AD_AUDIT_MATERIALITY M where M.AUDIT_ID = :AUDIT_ID)) then
    begin
        execute procedure UPDATE_AD_AUDIT_MATERIALITY(AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON,
            PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES,
            MATERIAL_MISSTATEMENTS, CHANGED_COLUMNS);
        exit;
    end
    insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON,
        PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES,
        MATERIAL_MISSTATEMENTS)
    values (:AUDIT_ID, @materiality_values());
    -- A colleague decided the engagement's materiality since the window read it as not decided.
    when gdscode unique_key_violation do
        exception ERRCHANGEDBYANOTHERUSER;
end

@macro materiality_kept(COLUMN)
@changed_or_stored(${COLUMN}, M.${COLUMN})
@end

-- CHANGED_COLUMNS, where given, holds each column that the window changed between commas (",CHOOSING_REASON,"; blank
-- for none), and only those are written: a colleague may have changed another since the window read the decision, and
-- the value it read would put that back. The row is held from the read to the write, so that a colleague's save that
-- lands in between is not written over. Without it every column is written.
@rights Audits
create procedure UPDATE_AD_AUDIT_MATERIALITY (@materiality_arguments(), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_MATERIALITY(AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
    begin
        select @materiality_kept(USED_MATERIALITY), @materiality_kept(CHOOSING_REASON),
            @materiality_kept(MATERIALITY_BASED_ON), @materiality_kept(PREVIOUS_MATERIALITY),
            @materiality_kept(IMPLEMENTATION_PERCENT), @materiality_kept(BASED_ON_PERCENT),
            @materiality_kept(MATERIALITY_BASE), @materiality_kept(SIGNIFFICANT_DISCLOSURES),
            @materiality_kept(MATERIAL_MISSTATEMENTS)
        from AD_AUDIT_MATERIALITY M where M.AUDIT_ID = :AUDIT_ID
        with lock
        into :USED_MATERIALITY, :CHOOSING_REASON, :MATERIALITY_BASED_ON, :PREVIOUS_MATERIALITY,
            :IMPLEMENTATION_PERCENT, :BASED_ON_PERCENT, :MATERIALITY_BASE, :SIGNIFFICANT_DISCLOSURES,
            :MATERIAL_MISSTATEMENTS;
        if (row_count = 0) then
            @row_gone_unless_there(AD_AUDIT_MATERIALITY, AUDIT_ID = :AUDIT_ID)
    end
    update AD_AUDIT_MATERIALITY set USED_MATERIALITY = :USED_MATERIALITY, CHOOSING_REASON = :CHOOSING_REASON,
        MATERIALITY_BASED_ON = :MATERIALITY_BASED_ON, PREVIOUS_MATERIALITY = :PREVIOUS_MATERIALITY,
        IMPLEMENTATION_PERCENT = :IMPLEMENTATION_PERCENT, BASED_ON_PERCENT = :BASED_ON_PERCENT,
        MATERIALITY_BASE = :MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES = :SIGNIFFICANT_DISCLOSURES,
        MATERIAL_MISSTATEMENTS = coalesce(:MATERIAL_MISSTATEMENTS, 0)
    where AUDIT_ID = :AUDIT_ID;
    -- Deleted by a colleague meanwhile, or missed as his save of it ended: nothing is stored, and the window is told so
    -- rather than closing as saved.
    if (row_count = 0) then
        @row_gone_unless_there(AD_AUDIT_MATERIALITY, AUDIT_ID = :AUDIT_ID)
end

@rights Audits
create procedure DELETE_AD_AUDIT_MATERIALITY (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_MATERIALITY(AUDIT_ID);
    delete from AD_AUDIT_MATERIALITY where AUDIT_ID = :AUDIT_ID;
end

-- The percent chosen for one of the engagement's benchmarks.
@rights Audits
create procedure SET_AD_AUDIT_MATER_IND_PERCENT (FORMULA_ID DOM_ID, AUDIT_ID DOM_ID, MATERIALITY_PERCENT numeric(9, 1))
as
begin
    execute procedure CHECK_CAN_CHANGE_MATERIALITY(AUDIT_ID);
    if (not exists (select 1 from AS_AUDIT_MATERIALITY_INDICATORS
        where AUDIT_ID = :AUDIT_ID and FORMULA_ID = :FORMULA_ID)) then
        exception ERRINCORRECTOPERATION;
    update or insert into AD_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT)
    values (:FORMULA_ID, :AUDIT_ID, :MATERIALITY_PERCENT)
    matching (AUDIT_ID, FORMULA_ID);
end

-- The views through which an engagement transfer or an offline copy writes the decision and the percents: a row of an
-- engagement whose materiality the user may no longer change, or of a benchmark it lacks, is skipped without an error,
-- and so is a change of a row's engagement or benchmark, which would write a second row and leave the first.
@sync_view(VIEW_USER_AD_MATERIALITY_S, AD_AUDIT_MATERIALITY, T.AUDIT_ID, T.USED_MATERIALITY, T.CHOOSING_REASON,
    T.MATERIALITY_BASED_ON, T.PREVIOUS_MATERIALITY, T.IMPLEMENTATION_PERCENT, T.BASED_ON_PERCENT, T.MATERIALITY_BASE,
    T.SIGNIFFICANT_DISCLOSURES, T.MATERIAL_MISSTATEMENTS)

@sync_writer(VIEW_USER_AD_MATERIALITY_S_W, VIEW_USER_AD_MATERIALITY_S, USER_MAY_CHANGE_TB,
    @row_of(VIEW_USER_AD_MATERIALITY_S, AD_AUDIT_MATERIALITY, AUDIT_ID),
    delete from AD_AUDIT_MATERIALITY where AUDIT_ID = old.AUDIT_ID;,
    (inserting or new.AUDIT_ID = old.AUDIT_ID),
    update or insert into AD_AUDIT_MATERIALITY (AUDIT_ID, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON,
        PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE, SIGNIFFICANT_DISCLOSURES,
        MATERIAL_MISSTATEMENTS)
    values (new.AUDIT_ID, new.USED_MATERIALITY, new.CHOOSING_REASON, new.MATERIALITY_BASED_ON, new.PREVIOUS_MATERIALITY,
        new.IMPLEMENTATION_PERCENT, new.BASED_ON_PERCENT, new.MATERIALITY_BASE, new.SIGNIFFICANT_DISCLOSURES,
        coalesce(new.MATERIAL_MISSTATEMENTS, 0))
    matching (AUDIT_ID);)

@sync_view(VIEW_USER_AD_MATER_INDIC_S, AD_AUDIT_MATERIALITY_INDICATORS, T.FORMULA_ID, T.AUDIT_ID,
    T.MATERIALITY_PERCENT)

@sync_writer(VIEW_USER_AD_MATER_INDIC_S_W, VIEW_USER_AD_MATER_INDIC_S, USER_MAY_CHANGE_TB,
    @row_of2(VIEW_USER_AD_MATER_INDIC_S, AD_AUDIT_MATERIALITY_INDICATORS, AUDIT_ID, FORMULA_ID),
    delete from AD_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = old.AUDIT_ID and FORMULA_ID = old.FORMULA_ID;,
    exists (select 1 from AS_AUDIT_MATERIALITY_INDICATORS I
        where I.AUDIT_ID = new.AUDIT_ID and I.FORMULA_ID = new.FORMULA_ID)
        and (inserting or new.AUDIT_ID = old.AUDIT_ID and new.FORMULA_ID = old.FORMULA_ID),
    update or insert into AD_AUDIT_MATERIALITY_INDICATORS (FORMULA_ID, AUDIT_ID, MATERIALITY_PERCENT)
    values (new.FORMULA_ID, new.AUDIT_ID, new.MATERIALITY_PERCENT)
    matching (AUDIT_ID, FORMULA_ID);)

-- The benchmarks always go with a copy. With "PARMAT;" the chosen percents go too; a copy of the same period takes
-- the whole decision along, and the engagement that follows a completed one starts with the earlier overall
-- materiality as its previous period's.
@rights none
create procedure COPY_AUDIT_MATERIALITY (@copy_step_arguments())
as
begin
    insert into AS_AUDIT_MATERIALITY_INDICATORS (AUDIT_ID, @indicator_columns(), FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP)
    select :NEW_AUDIT_ID, @indicator_columns(), FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP
    from AS_AUDIT_MATERIALITY_INDICATORS where AUDIT_ID = :OLD_AUDIT_ID;
    if (HAS_COPY_OPTION(OPTIONS, 'PARMAT') = 0) then
        exit;

    @copy_audit_rows(AD_AUDIT_MATERIALITY_INDICATORS, FORMULA_ID, MATERIALITY_PERCENT)
    if (FOLLOWING = 0) then
    begin
        @copy_audit_rows(AD_AUDIT_MATERIALITY, USED_MATERIALITY, CHOOSING_REASON, MATERIALITY_BASED_ON,
                         PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT, BASED_ON_PERCENT, MATERIALITY_BASE,
                         SIGNIFFICANT_DISCLOSURES, MATERIAL_MISSTATEMENTS)
        @copy_audit_rows(AD_ASSESS_MATERIALITYDETERM, EQUITY_PERCENT, ASSETS_PERCENT, REVENUE_PERCENT,
                         PROFITBT_PERCENT, EQUITY_COMMENT, ASSETS_COMMENT, REVENUE_COMMENT, PROFITBT_COMMENT,
                         DISCLOSURE_COMMENT)
    end
    else
        -- The following engagement's decision is a new one: it starts, like a row made in the window, with a
        -- performance materiality of 85 % of the overall materiality still to be chosen.
        insert into AD_AUDIT_MATERIALITY (AUDIT_ID, PREVIOUS_MATERIALITY, IMPLEMENTATION_PERCENT)
        select :NEW_AUDIT_ID, USED_MATERIALITY, 85 from AD_AUDIT_MATERIALITY
        where AUDIT_ID = :OLD_AUDIT_ID and USED_MATERIALITY is not null;
end
