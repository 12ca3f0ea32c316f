-- Writing what a working paper records of misstatements: its errors in statement lines, in thousands like the
-- statements, and its informational error. They are what is written in the paper, so they change as its content does
-- (CHECK_CAN_CHANGE_ITEM_CONTENT); a row is found by its key, and the paper it belongs to is the stored one.

@macro line_error_arguments(LINE_ID)
ERROR_ID DOM_ID, ITEM_ID DOM_ID, ${LINE_ID} DOM_ID, AUDIT_ID DOM_ID, ERROR_FIXED smallint, ERROR_VALUE bigint,
ERROR_NOTE DOM_MEMO, ERROR_FIN_RESULT DOM_MONEY, ERROR_TAX_RESULT DOM_MONEY, EXTRAPOLATED_VALUE smallint
@end

-- The value of a column of the stored error E, or the caller's where CHANGED_COLUMNS names it or is not given.
@macro line_error_kept(COLUMN)
iif(:CHANGED_COLUMNS is null or position(',${COLUMN},' in :CHANGED_COLUMNS) > 0, :${COLUMN}, E.${COLUMN})
@end

@macro line_error_procedures(ADD, UPDATE, DELETE, TABLE, GENERATOR, LINE_ID, LINES)
-- A new error's key is drawn here and returned: a key that the caller chose could be one that the generator hands out
-- later, and another member's error would then fail, so a caller's key is refused.
@rights Audits
create procedure ${ADD} (@line_error_arguments(${LINE_ID}))
returns (NEW_ERROR_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (${LINE_ID} is not null and not exists (select 1 from ${LINES}
        where ITEM_ID = :${LINE_ID} and AUDIT_ID = :AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    if (ERROR_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    NEW_ERROR_ID = gen_id(${GENERATOR}, 1);
    insert into ${TABLE} (ERROR_ID, ITEM_ID, ${LINE_ID}, AUDIT_ID, ERROR_FIXED, ERROR_VALUE, ERROR_NOTE,
        ERROR_FIN_RESULT, ERROR_TAX_RESULT, EXTRAPOLATED_VALUE)
    values (:NEW_ERROR_ID, :ITEM_ID, :${LINE_ID}, :AUDIT_ID, coalesce(:ERROR_FIXED, 0), :ERROR_VALUE, :ERROR_NOTE,
        :ERROR_FIN_RESULT, :ERROR_TAX_RESULT, coalesce(:EXTRAPOLATED_VALUE, 0));
    suspend;
end

-- CHANGED_COLUMNS, where given, holds each column that the window changed between commas (",ERROR_NOTE,"), and only
-- those are written: the others are read from the error, held until the write, so that what a colleague stored
-- meanwhile stays. Without it every column is written. An error that is gone, deleted by a colleague meanwhile, is
-- refused as gone (ERRROWGONE). An error stays with the paper that found it: one named with another paper is refused
-- as such where the caller may read the paper it is on, and as gone where he may not, so that a member denied a paper
-- learns nothing of which errors it has.
@rights Audits
create procedure ${UPDATE} (@line_error_arguments(${LINE_ID}), CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    select @line_error_kept(${LINE_ID}), @line_error_kept(ERROR_FIXED), @line_error_kept(ERROR_VALUE),
        @line_error_kept(ERROR_NOTE), @line_error_kept(ERROR_FIN_RESULT), @line_error_kept(ERROR_TAX_RESULT),
        @line_error_kept(EXTRAPOLATED_VALUE)
    from ${TABLE} E where E.ERROR_ID = :ERROR_ID and E.AUDIT_ID = :AUDIT_ID and E.ITEM_ID = :ITEM_ID
    with lock
    into :${LINE_ID}, :ERROR_FIXED, :ERROR_VALUE, :ERROR_NOTE, :ERROR_FIN_RESULT, :ERROR_TAX_RESULT,
        :EXTRAPOLATED_VALUE;
    if (row_count = 0) then
    begin
        if (exists (select 1 from ${TABLE} E where E.ERROR_ID = :ERROR_ID and E.AUDIT_ID = :AUDIT_ID
            and E.ITEM_ID is distinct from :ITEM_ID and USER_ITEM_LEVEL_NOW(E.AUDIT_ID, E.ITEM_ID) > 1)) then
            exception ERRINCORRECTOPERATION;
        @row_gone_unless_there(${TABLE}, ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)
    end
    if (${LINE_ID} is not null and not exists (select 1 from ${LINES}
        where ITEM_ID = :${LINE_ID} and AUDIT_ID = :AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    update ${TABLE} set ${LINE_ID} = :${LINE_ID}, ERROR_FIXED = coalesce(:ERROR_FIXED, 0), ERROR_VALUE = :ERROR_VALUE,
        ERROR_NOTE = :ERROR_NOTE, ERROR_FIN_RESULT = :ERROR_FIN_RESULT, ERROR_TAX_RESULT = :ERROR_TAX_RESULT,
        EXTRAPOLATED_VALUE = coalesce(:EXTRAPOLATED_VALUE, 0)
    where ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID;
end

-- An error that is not there, deleted by a colleague meanwhile, is refused as gone, and so is one on a paper that the
-- caller may not read, so that a member denied the paper learns nothing of which errors it has. One off the open
-- engagement's team, or denied the whole engagement, is refused first, whether the key is there or not.
@rights Audits
create procedure ${DELETE} (ERROR_ID DOM_ID, AUDIT_ID DOM_ID)
as
declare STORED_ITEM DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    select ITEM_ID from ${TABLE} where ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID into :STORED_ITEM;
    if (STORED_ITEM is null or USER_ITEM_LEVEL_NOW(AUDIT_ID, STORED_ITEM) <= 1) then
        @row_gone_unless_there(${TABLE} E, E.ERROR_ID = :ERROR_ID and E.AUDIT_ID = :AUDIT_ID
            and USER_ITEM_LEVEL_NOW(E.AUDIT_ID, E.ITEM_ID) > 1)
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, STORED_ITEM);
    delete from ${TABLE} where ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(${TABLE}, ERROR_ID = :ERROR_ID and AUDIT_ID = :AUDIT_ID)
end
@end

@line_error_procedures(ADD_AD_ACCOUNTITEM_ERRORS, UPDATE_AD_ACCOUNTITEM_ERRORS, DELETE_AD_ACCOUNTITEM_ERRORS,
    AD_ACCOUNTITEM_ERRORS, GEN_AD_ACCOUNTITEM_ERRORS_ID, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS)
@line_error_procedures(ADD_AD_INCOMESTATEMENT_ERRORS, UPDATE_AD_INCOMESTATEMENT_ERR, DELETE_AD_INCOMESTATEMENT_ERR,
    AD_INCOMESTATEMENT_ERRORS, GEN_AD_INCOMESTATEMENT_ERRS_ID, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS)

-- The paper's one informational error; an empty text is stored as none.
@rights Audits
create procedure ADD_AD_DOCUMENT_INFOERRORS (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, INFOERROR DOM_MEMO,
    INFOERROR_FIXED smallint)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (char_length(INFOERROR) = 0) then
        INFOERROR = null;
    update or insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED)
    values (:ITEM_ID, :AUDIT_ID, :INFOERROR, coalesce(:INFOERROR_FIXED, 0))
    matching (ITEM_ID, AUDIT_ID);
end

-- CHANGED_COLUMNS as for the line errors: a mark or a text that a colleague stored meanwhile stays beside the other.
@rights Audits
create procedure UPDATE_AD_DOCUMENT_INFOERRORS (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, INFOERROR DOM_MEMO,
    INFOERROR_FIXED smallint, CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (CHANGED_COLUMNS is not null) then
    begin
        select @changed_or_stored(INFOERROR, E.INFOERROR),
            @changed_or_stored(INFOERROR_FIXED, E.INFOERROR_FIXED)
        from AD_DOCUMENT_INFOERRORS E where E.ITEM_ID = :ITEM_ID and E.AUDIT_ID = :AUDIT_ID
        with lock
        into :INFOERROR, :INFOERROR_FIXED;
        if (row_count = 0) then
            @row_gone_unless_there(AD_DOCUMENT_INFOERRORS, ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)
    end
    if (char_length(INFOERROR) = 0) then
        INFOERROR = null;
    update AD_DOCUMENT_INFOERRORS set INFOERROR = :INFOERROR, INFOERROR_FIXED = coalesce(:INFOERROR_FIXED, 0)
    where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID;
    -- Missed as a colleague's save of it ended: nothing is stored, and the window is told so rather than saved.
    if (row_count = 0) then
        @row_gone_unless_there(AD_DOCUMENT_INFOERRORS, ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)
end

-- The triggers stamp a mark that is inserted set; the copy then takes the original's stamp back.
@macro copy_fixed_marks(TABLE, KEY, DATE, BY)
update ${TABLE} N set ${DATE} = (select O.${DATE} from ${TABLE} O where O.${KEY} = N.${KEY}
        and O.AUDIT_ID = :OLD_AUDIT_ID),
    ${BY} = (select O.${BY} from ${TABLE} O where O.${KEY} = N.${KEY} and O.AUDIT_ID = :OLD_AUDIT_ID)
where N.AUDIT_ID = :NEW_AUDIT_ID;
@end

-- A paper's line errors under new keys, which are unique across engagements. The procedure declares NEW_ID.
@macro copy_line_errors(TABLE, LINE_ID)
for select E.ERROR_ID, E.ITEM_ID, E.${LINE_ID}, E.ERROR_FIXED, E.ERROR_FIXED_DATE, E.ERROR_FIXED_BY, E.ERROR_VALUE,
        E.ERROR_NOTE, E.ERROR_FIN_RESULT, E.ERROR_TAX_RESULT, E.EXTRAPOLATED_VALUE
    from ${TABLE} E where E.AUDIT_ID = :OLD_AUDIT_ID order by E.ERROR_ID as cursor E do
begin
    insert into ${TABLE} (ITEM_ID, ${LINE_ID}, AUDIT_ID, ERROR_FIXED, ERROR_VALUE, ERROR_NOTE, ERROR_FIN_RESULT,
        ERROR_TAX_RESULT, EXTRAPOLATED_VALUE)
    values (:E.ITEM_ID, :E.${LINE_ID}, :NEW_AUDIT_ID, :E.ERROR_FIXED, :E.ERROR_VALUE, :E.ERROR_NOTE,
        :E.ERROR_FIN_RESULT, :E.ERROR_TAX_RESULT, :E.EXTRAPOLATED_VALUE)
    returning ERROR_ID into :NEW_ID;
    update ${TABLE} set ERROR_FIXED_DATE = :E.ERROR_FIXED_DATE, ERROR_FIXED_BY = :E.ERROR_FIXED_BY
    where ERROR_ID = :NEW_ID;
end
@end

-- With "ERRORS;" a copy of the same period takes every paper's errors along, and with "ACCCHART;", which their lines
-- need, its adjusting entries, under their own keys. Who adjusted or posted them and when stays as it was.
@rights none
create procedure COPY_AUDIT_ERRORS (@copy_step_arguments())
as
declare NEW_ID DOM_ID;
begin
    if (FOLLOWING = 1 or HAS_COPY_OPTION(OPTIONS, 'ERRORS') = 0) then
        exit;
    @copy_line_errors(AD_ACCOUNTITEM_ERRORS, ACCOUNTITEM_ID)
    @copy_line_errors(AD_INCOMESTATEMENT_ERRORS, ACCOUNTISITEM_ID)
    if (HAS_COPY_OPTION(OPTIONS, 'ACCCHART') = 0) then
        exit;
    @copy_audit_rows(AD_ADJUSTMENTS, ADJUSTMENT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED, ADJUSTMENT_NOTE,
                     ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, REPORT_ID, CONSOLIDATED_FROM)
    @copy_audit_rows(AD_ADJUSTMENT_ENTRIES, ENTRY_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR, ENTRY_OB_CR,
                     ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR)
    @copy_fixed_marks(AD_ADJUSTMENTS, ADJUSTMENT_ID, ADJUSTMENT_FIXED_DATE, ADJUSTMENT_FIXED_BY)
end
