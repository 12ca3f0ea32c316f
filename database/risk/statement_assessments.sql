-- What the team has decided about the lines of the two statements, and which risks concern them.

@macro statement_assessments(LINES, LINE_ID, MATERIALITY, ASSESSMENTS, RISK_LINKS)
-- A line without a row is not material.
@rights none
create table ${MATERIALITY} (
    ${LINE_ID}              DOM_ID,
    AUDIT_ID                DOM_ID,
    IS_MATERIAL             DOM_BOOLEAN,
    IN_DISTRIBUTION         DOM_BOOLEAN,
    USED_MATERIALITY        bigint,
    CHANGING_REASON         DOM_MEMO,
    NOTE                    DOM_MEMO,
    DO_ANALYTICAL_PROCEDURE DOM_BOOLEAN,
    DO_CONTROL_TESTING      DOM_BOOLEAN,
    primary key (AUDIT_ID, ${LINE_ID}),
    foreign key (AUDIT_ID, ${LINE_ID}) references ${LINES} on delete cascade
);

@rights none
create table ${ASSESSMENTS} (
    ITEM_ID                 DOM_ID,
    ASSERTION_ID            DOM_ID,
    AUDIT_ID                DOM_ID,
    DO_ANALYTICAL_PROCEDURE DOM_BOOLEAN,
    DO_CONTROL_TESTING      DOM_BOOLEAN,
    primary key (AUDIT_ID, ITEM_ID, ASSERTION_ID),
    foreign key (AUDIT_ID, ITEM_ID) references ${LINES} on delete cascade,
    foreign key (AUDIT_ID, ASSERTION_ID) references AS_AUDIT_RISK_ASSERTIONS on delete cascade
);

@risk_link(${RISK_LINKS}, ${LINE_ID}, ${LINES})
@end

@macro risk_link(TABLE, KEY, TARGET)
@rights none
create table ${TABLE} (
    RISK_ID  DOM_ID references AUDIT_RISK_REGISTER on delete cascade,
    AUDIT_ID DOM_ID,
    ${KEY}   DOM_ID,
    primary key (AUDIT_ID, RISK_ID, ${KEY}),
    foreign key (AUDIT_ID, ${KEY}) references ${TARGET} on delete cascade
);
@end

@statement_assessments(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY, AD_AUDIT_RISK_ASSERT_SFP,
    AD_RISK_SFPITEMS)
@statement_assessments(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY, AD_AUDIT_RISK_ASSERT_IS,
    AD_RISK_ISITEMS)
@risk_link(AD_RISK_ASSERTS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS)

-- The analysis of the statements belongs to the whole engagement: read with read access at its root, changed with full
-- access there while the engagement is open.
@rights none
create procedure CHECK_CAN_CHANGE_ANALYSIS (AUDIT_ID DOM_ID)
as
begin
    @check_can_change_engagement()
end

@macro statement_analysis_views(LINES, LINE_ID, MATERIALITY, ASSESSMENTS, LIST_VIEW, EXPORT_VIEW)
-- What the team decided about each line: not material, no further work and no comment while it has no row. The work
-- planned is one code: 1 substantive procedures, 2 tests of controls, 3 both. Beside it the codes of the assertions
-- for which the line has work planned.
@rights Audits read
create view ${LIST_VIEW} as
select L.ITEM_ID, L.AUDIT_ID, L.ITEM_SHIF, L.ITEM_NAME, coalesce(M.IS_MATERIAL, 0) as IS_MATERIAL,
    M.IN_DISTRIBUTION, M.USED_MATERIALITY, M.CHANGING_REASON, M.NOTE,
    cast(coalesce(M.DO_ANALYTICAL_PROCEDURE, 0) + 2 * coalesce(M.DO_CONTROL_TESTING, 0) as smallint) as CONTROL_ACTION,
    (select list(A.ASSERTION_CODE, ', ') from ${ASSESSMENTS} F
        join AS_AUDIT_RISK_ASSERTIONS A on A.AUDIT_ID = F.AUDIT_ID and A.ASSERTION_ID = F.ASSERTION_ID
        where F.AUDIT_ID = L.AUDIT_ID and F.ITEM_ID = L.ITEM_ID
            and (F.DO_ANALYTICAL_PROCEDURE = 1 or F.DO_CONTROL_TESTING = 1)) as ASSERTIONS
from ${LINES} L
left join ${MATERIALITY} M on M.AUDIT_ID = L.AUDIT_ID and M.${LINE_ID} = L.ITEM_ID
where @tb_readable(L.AUDIT_ID);

-- The stored rows as they travel to an offline copy.
@rights Audits read
create view ${EXPORT_VIEW} as
select T.* from ${MATERIALITY} T where @tb_readable(T.AUDIT_ID);
@end

@macro statement_analysis_save(LINES, LINE_ID, MATERIALITY, SAVE)

-- Stores a line's decision. What the window does not show (whether it is in the distribution, the materiality used
-- and the reason for a change) keeps its stored value when none is sent.
@rights Audits
create procedure ${SAVE} (${LINE_ID} DOM_ID, AUDIT_ID DOM_ID, IS_MATERIAL smallint, IN_DISTRIBUTION smallint,
    USED_MATERIALITY bigint, CHANGING_REASON DOM_MEMO, NOTE DOM_MEMO, CONTROL_ACTION smallint,
    CHANGED_COLUMNS varchar(200) = null)
as
declare SP smallint;
declare CT smallint;
begin
    execute procedure CHECK_CAN_CHANGE_ANALYSIS(AUDIT_ID);
    -- A line gone from the engagement's statement was deleted by a colleague since the window read it; one missed as
    -- a colleague's save of it is taken back is refused as a change at the same moment.
    if (not exists (select 1 from ${LINES} where AUDIT_ID = :AUDIT_ID and ITEM_ID = :${LINE_ID})) then
        @row_gone_unless_there(${LINES}, AUDIT_ID = :AUDIT_ID and ITEM_ID = :${LINE_ID})
    if (coalesce(CONTROL_ACTION, 0) not between 0 and 3) then
        exception ERRINCORRECTOPERATION;
    -- CHANGED_COLUMNS, where given, names between commas which of the mark, the comment and the work the window changed
    -- (",NOTE,"), and only those are written: a colleague may have decided another since the window read the line, and
    -- what it read would put his back. Without it all three are written.
    if (CHANGED_COLUMNS is not null) then
        select @changed_or_stored(IS_MATERIAL, M.IS_MATERIAL), @changed_or_stored(NOTE, M.NOTE),
            @changed_or_stored(CONTROL_ACTION,
                coalesce(M.DO_ANALYTICAL_PROCEDURE, 0) + 2 * coalesce(M.DO_CONTROL_TESTING, 0))
        from ${MATERIALITY} M where M.AUDIT_ID = :AUDIT_ID and M.${LINE_ID} = :${LINE_ID}
        with lock
        into :IS_MATERIAL, :NOTE, :CONTROL_ACTION;
    SP = bin_and(coalesce(CONTROL_ACTION, 0), 1);
    CT = iif(bin_and(coalesce(CONTROL_ACTION, 0), 2) = 2, 1, 0);
    -- The line's first decision may be a colleague's too, made at the same moment or missed as a save of it is taken
    -- back: the later one is told to try again, and a row missed by the change stores nothing without a word.
    if (exists (select 1 from ${MATERIALITY} where AUDIT_ID = :AUDIT_ID and ${LINE_ID} = :${LINE_ID})) then
    begin
        update ${MATERIALITY} set IS_MATERIAL = coalesce(:IS_MATERIAL, 0),
            IN_DISTRIBUTION = coalesce(:IN_DISTRIBUTION, IN_DISTRIBUTION),
            USED_MATERIALITY = coalesce(:USED_MATERIALITY, USED_MATERIALITY),
            CHANGING_REASON = coalesce(:CHANGING_REASON, CHANGING_REASON), NOTE = :NOTE,
            DO_ANALYTICAL_PROCEDURE = :SP, DO_CONTROL_TESTING = :CT
        where AUDIT_ID = :AUDIT_ID and ${LINE_ID} = :${LINE_ID};
        if (row_count = 0) then
            @row_gone_unless_there(${MATERIALITY}, AUDIT_ID = :AUDIT_ID and ${LINE_ID} = :${LINE_ID})
    end
    else
    begin
        insert into ${MATERIALITY} (${LINE_ID}, AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY,
            CHANGING_REASON, NOTE, DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING)
        values (:${LINE_ID}, :AUDIT_ID, coalesce(:IS_MATERIAL, 0), coalesce(:IN_DISTRIBUTION, 0), :USED_MATERIALITY,
            :CHANGING_REASON, :NOTE, :SP, :CT);
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
end
@end

@macro statement_analysis_copy(LINES, LINE_ID, MATERIALITY, ASSESSMENTS, COPY)

-- With "RISKAN;", and unless the copy follows the engagement as its next one: each line's materiality and, per
-- assertion, the work planned for it; the comment and the line's own work are not copied.
@rights none
create procedure ${COPY} (@copy_step_arguments())
as
begin
    if (HAS_COPY_OPTION(OPTIONS, 'RISKAN') = 0 or FOLLOWING = 1) then
        exit;
    insert into ${MATERIALITY} (${LINE_ID}, AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY, CHANGING_REASON)
    select M.${LINE_ID}, :NEW_AUDIT_ID, M.IS_MATERIAL, M.IN_DISTRIBUTION, M.USED_MATERIALITY, M.CHANGING_REASON
    from ${MATERIALITY} M
    where M.AUDIT_ID = :OLD_AUDIT_ID
        and exists (select 1 from ${LINES} L where L.AUDIT_ID = :NEW_AUDIT_ID and L.ITEM_ID = M.${LINE_ID});
    insert into ${ASSESSMENTS} (ITEM_ID, ASSERTION_ID, AUDIT_ID, DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING)
    select F.ITEM_ID, F.ASSERTION_ID, :NEW_AUDIT_ID, F.DO_ANALYTICAL_PROCEDURE, F.DO_CONTROL_TESTING
    from ${ASSESSMENTS} F
    where F.AUDIT_ID = :OLD_AUDIT_ID
        and exists (select 1 from ${LINES} L where L.AUDIT_ID = :NEW_AUDIT_ID and L.ITEM_ID = F.ITEM_ID)
        and exists (select 1 from AS_AUDIT_RISK_ASSERTIONS A
            where A.AUDIT_ID = :NEW_AUDIT_ID and A.ASSERTION_ID = F.ASSERTION_ID);
end
@end

@statement_analysis_views(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY, AD_AUDIT_RISK_ASSERT_SFP,
    VIEW_USER_RD_SFP_ASSESSMENT, VIEW_USER_AD_SFP_MATERIALITY)
@statement_analysis_views(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY,
    AD_AUDIT_RISK_ASSERT_IS, VIEW_USER_RD_IS_ASSESSMENT, VIEW_USER_AD_IS_MATERIALITY)
@statement_analysis_save(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY,
    UPDATE_AD_ACCOUNTITEMS_MAT)
@statement_analysis_save(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY,
    UPDATE_AD_INCOMESTATEMENT_MAT)
@statement_analysis_copy(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY, AD_AUDIT_RISK_ASSERT_SFP,
    COPY_AUDIT_RD_SFP)
@statement_analysis_copy(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY,
    AD_AUDIT_RISK_ASSERT_IS, COPY_AUDIT_RD_IS)

-- The view through which an engagement transfer or an offline copy writes a statement's lines back: a row of an
-- engagement whose analysis the user may no longer change, of a line that the engagement lacks, with a mark other than
-- 0 or 1 (which would fail the whole return on the column's domain), or a change of the line or the engagement that a
-- row names, is skipped without an error and counted (@sync_writer); a line that has its row already takes the one
-- sent.
@macro statement_analysis_sync(LINES, LINE_ID, MATERIALITY, VIEW)
@rights Audits
create view ${VIEW} as
select T.${LINE_ID}, T.AUDIT_ID, T.IS_MATERIAL, T.IN_DISTRIBUTION, T.USED_MATERIALITY, T.CHANGING_REASON, T.NOTE,
    T.DO_ANALYTICAL_PROCEDURE, T.DO_CONTROL_TESTING
from ${MATERIALITY} T
where @tb_readable(T.AUDIT_ID);

@sync_writer(${VIEW}_W, ${VIEW}, USER_MAY_CHANGE_TB, @row_of2(${VIEW}, ${MATERIALITY}, ${LINE_ID}, AUDIT_ID),
    delete from ${MATERIALITY} where AUDIT_ID = old.AUDIT_ID and ${LINE_ID} = old.${LINE_ID};,
    (inserting or new.AUDIT_ID = old.AUDIT_ID and new.${LINE_ID} = old.${LINE_ID})
        and coalesce(new.IS_MATERIAL, 0) in (0, 1) and coalesce(new.IN_DISTRIBUTION, 0) in (0, 1)
        and coalesce(new.DO_ANALYTICAL_PROCEDURE, 0) in (0, 1) and coalesce(new.DO_CONTROL_TESTING, 0) in (0, 1)
        and exists (select 1 from ${LINES} L where L.AUDIT_ID = new.AUDIT_ID and L.ITEM_ID = new.${LINE_ID}),
    update or insert into ${MATERIALITY} (${LINE_ID}, AUDIT_ID, IS_MATERIAL, IN_DISTRIBUTION, USED_MATERIALITY,
        CHANGING_REASON, NOTE, DO_ANALYTICAL_PROCEDURE, DO_CONTROL_TESTING)
    values (new.${LINE_ID}, new.AUDIT_ID, coalesce(new.IS_MATERIAL, 0), coalesce(new.IN_DISTRIBUTION, 0),
        new.USED_MATERIALITY, new.CHANGING_REASON, new.NOTE, coalesce(new.DO_ANALYTICAL_PROCEDURE, 0),
        coalesce(new.DO_CONTROL_TESTING, 0))
    matching (AUDIT_ID, ${LINE_ID});)
@end

@statement_analysis_sync(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY,
    VIEW_USER_AD_SFP_MATERIAL_S)
@statement_analysis_sync(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY,
    VIEW_USER_AD_IS_MATERIAL_S)
