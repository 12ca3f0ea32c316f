-- The views through which an engagement transfer, the installing of an offline copy and its return write back what the
-- papers record of misstatements: the adjusting entries with their lines, the errors in statement lines and the
-- informational errors. Each of them is written in its paper, so a row is written, changed or deleted only where the
-- member may change that paper's content (USER_CAN_CHANGE_ITEM_CONTENT), and otherwise skipped without an error, as is
-- a row whose paper, trial balance, adjustment, account or statement line the engagement lacks. A row never moves to
-- another paper, adjustment or engagement.

-- A new row that a return brings has its key drawn from GENERATOR before it is written: a key that the generator has not
-- handed out yet is refused, for it would make another member's next row fail. A row that would be skipped, as one
-- that MAY_CHANGE does not let the member write, is skipped as before. A copy being installed keeps the keys of the
-- engagement's own database.
@macro paper_key_guard(TRIGGER, VIEW, KEY, GENERATOR, MAY_CHANGE)
@offline suspended
create trigger ${TRIGGER} for ${VIEW} before insert position 10
as
begin
    if ((new.${KEY} is null or new.${KEY} > gen_id(${GENERATOR}, 0)) and ${MAY_CHANGE} = 1) then
        exception ERRINCORRECTOPERATION;
end
@end

-- The writing trigger of a row that belongs to a PARENT of its engagement (the paper, or the paper's adjustment): a row
-- that MAY_CHANGE(AUDIT_ID, PARENT) does not let the member write, the stored one or the new, is skipped, as is one
-- that would move to another parent or engagement, or whose REFERENCE names no TARGET_TABLE row (by TARGET_KEY) of the
-- engagement. The last argument, a statement, stores new.
@macro paper_row_writer(TRIGGER, VIEW, TABLE, KEY, PARENT, MAY_CHANGE, REFERENCE, TARGET_TABLE, TARGET_KEY, COLUMNS)
create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (${MAY_CHANGE}(old.AUDIT_ID, old.${PARENT}) = 1) then
            delete from ${TABLE} where ${KEY} = old.${KEY} and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED @row_of(${VIEW}, ${TABLE}, ${KEY});
    end
    else if (${MAY_CHANGE}(new.AUDIT_ID, new.${PARENT}) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED @row_of(${VIEW}, ${TABLE}, ${KEY});
    else if ((inserting and not exists (select 1 from ${TABLE} O where O.${KEY} = new.${KEY}
                and O.AUDIT_ID = new.AUDIT_ID and O.${PARENT} <> new.${PARENT})
            or updating and new.${KEY} = old.${KEY} and new.AUDIT_ID = old.AUDIT_ID
                and new.${PARENT} = old.${PARENT})
        and exists (select 1 from ${TARGET_TABLE} R where R.${TARGET_KEY} = new.${REFERENCE}
            and R.AUDIT_ID = new.AUDIT_ID)) then
        ${COLUMNS}
    else
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
end
@end

-- 1 when the member may change the paper of the engagement's adjustment; 0 for an adjustment that is not there.
@rights none
create function USER_CAN_CHANGE_ADJUSTMENT (AUDIT_ID DOM_ID, ADJUSTMENT_ID DOM_ID) returns smallint
as
declare ITEM_ID DOM_ID;
begin
    select ITEM_ID from AD_ADJUSTMENTS where ADJUSTMENT_ID = :ADJUSTMENT_ID and AUDIT_ID = :AUDIT_ID into :ITEM_ID;
    if (ITEM_ID is null) then
        return 0;
    return USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
end

@rights Audits
create view VIEW_USER_AD_ADJUSTMENTS_S as
select T.ADJUSTMENT_ID, T.AUDIT_ID, T.ITEM_ID, T.ADJUSTMENT_TYPE, T.ADJUSTMENT_FIXED, T.ADJUSTMENT_NOTE,
    T.ADJUSTMENT_FIN_RESULT, T.ADJUSTMENT_TAX_RESULT, T.EXTRAPOLATED_VALUES, T.REPORT_ID
from AD_ADJUSTMENTS T
where @tb_readable(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_key_guard(AD_ADJUSTMENTS_SYNC_KEY, VIEW_USER_AD_ADJUSTMENTS_S, ADJUSTMENT_ID, GEN_AD_ADJUSTMENTS_ID,
    USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID))
@merge_key_guard(AD_ADJUSTMENTS_SYNC_TAKEN, VIEW_USER_AD_ADJUSTMENTS_S, AD_ADJUSTMENTS, ADJUSTMENT_ID,
    USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID))

-- Who posted an entry and when is the server's: the table's trigger stamps a posting as it is written.
@paper_row_writer(AD_ADJUSTMENTS_SYNC, VIEW_USER_AD_ADJUSTMENTS_S, AD_ADJUSTMENTS, ADJUSTMENT_ID, ITEM_ID,
    USER_CAN_CHANGE_ITEM_CONTENT, REPORT_ID, AS_AUDIT_TB_REPORTS, ITEM_ID,
    update or insert into AD_ADJUSTMENTS (ADJUSTMENT_ID, AUDIT_ID, ITEM_ID, ADJUSTMENT_TYPE, ADJUSTMENT_FIXED,
        ADJUSTMENT_NOTE, ADJUSTMENT_FIN_RESULT, ADJUSTMENT_TAX_RESULT, EXTRAPOLATED_VALUES, REPORT_ID)
    values (new.ADJUSTMENT_ID, new.AUDIT_ID, new.ITEM_ID, coalesce(new.ADJUSTMENT_TYPE, 0),
        coalesce(new.ADJUSTMENT_FIXED, 0), new.ADJUSTMENT_NOTE, new.ADJUSTMENT_FIN_RESULT, new.ADJUSTMENT_TAX_RESULT,
        coalesce(new.EXTRAPOLATED_VALUES, 0), new.REPORT_ID)
    matching (ADJUSTMENT_ID, AUDIT_ID);)

@rights Audits
create view VIEW_USER_AD_ADJUSTMENT_ENTR_S as
select T.ENTRY_ID, T.AUDIT_ID, T.ADJUSTMENT_ID, T.ACCOUNT_ID, T.ENTRY_NO, T.ENTRY_OB_DR, T.ENTRY_OB_CR, T.ENTRY_TO_DR,
    T.ENTRY_TO_CR, T.ENTRY_CB_DR, T.ENTRY_CB_CR
from AD_ADJUSTMENT_ENTRIES T
where @tb_readable(T.AUDIT_ID) and exists (select 1 from AD_ADJUSTMENTS A where A.ADJUSTMENT_ID = T.ADJUSTMENT_ID
    and A.AUDIT_ID = T.AUDIT_ID and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1);

@paper_key_guard(AD_ADJ_ENTRIES_SYNC_KEY, VIEW_USER_AD_ADJUSTMENT_ENTR_S, ENTRY_ID, GEN_AD_ADJUSTMENT_ENTRIES_ID,
    USER_CAN_CHANGE_ADJUSTMENT(new.AUDIT_ID, new.ADJUSTMENT_ID))
@merge_key_guard(AD_ADJ_ENTRIES_SYNC_TAKEN, VIEW_USER_AD_ADJUSTMENT_ENTR_S, AD_ADJUSTMENT_ENTRIES, ENTRY_ID,
    USER_CAN_CHANGE_ADJUSTMENT(new.AUDIT_ID, new.ADJUSTMENT_ID))

@paper_row_writer(AD_ADJ_ENTRIES_SYNC, VIEW_USER_AD_ADJUSTMENT_ENTR_S, AD_ADJUSTMENT_ENTRIES, ENTRY_ID, ADJUSTMENT_ID,
    USER_CAN_CHANGE_ADJUSTMENT, ACCOUNT_ID, AS_AUDIT_ACCOUNTCHART, ACCOUNT_ID,
    update or insert into AD_ADJUSTMENT_ENTRIES (ENTRY_ID, AUDIT_ID, ADJUSTMENT_ID, ACCOUNT_ID, ENTRY_NO, ENTRY_OB_DR,
        ENTRY_OB_CR, ENTRY_TO_DR, ENTRY_TO_CR, ENTRY_CB_DR, ENTRY_CB_CR)
    values (new.ENTRY_ID, new.AUDIT_ID, new.ADJUSTMENT_ID, new.ACCOUNT_ID, coalesce(new.ENTRY_NO, 0), new.ENTRY_OB_DR,
        new.ENTRY_OB_CR, new.ENTRY_TO_DR, new.ENTRY_TO_CR, new.ENTRY_CB_DR, new.ENTRY_CB_CR)
    matching (ENTRY_ID, AUDIT_ID);)

-- The errors' keys are unique across engagements: one that another engagement holds is left alone.
@macro line_errors_sync(VIEW, KEY_GUARD, WRITER, TABLE, GENERATOR, LINE_ID, LINES)
@rights Audits
create view ${VIEW} as
select T.ERROR_ID, T.ITEM_ID, T.${LINE_ID}, T.AUDIT_ID, T.ERROR_FIXED, T.ERROR_VALUE, T.ERROR_NOTE, T.ERROR_FIN_RESULT,
    T.ERROR_TAX_RESULT, T.EXTRAPOLATED_VALUE
from ${TABLE} T
where @tb_readable(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_key_guard(${KEY_GUARD}, ${VIEW}, ERROR_ID, ${GENERATOR}, USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID))
@merge_key_guard(${KEY_GUARD}_TAKEN, ${VIEW}, ${TABLE}, ERROR_ID,
    USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID))

create trigger ${WRITER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (USER_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID) = 1) then
            delete from ${TABLE} where ERROR_ID = old.ERROR_ID and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED @row_of(${VIEW}, ${TABLE}, ERROR_ID);
    end
    else if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED @row_of(${VIEW}, ${TABLE}, ERROR_ID);
    else if ((inserting and not exists (select 1 from ${TABLE} O where O.ERROR_ID = new.ERROR_ID
                and (O.AUDIT_ID <> new.AUDIT_ID or O.ITEM_ID <> new.ITEM_ID))
            or updating and new.ERROR_ID = old.ERROR_ID and new.AUDIT_ID = old.AUDIT_ID and new.ITEM_ID = old.ITEM_ID)
        and (new.${LINE_ID} is null or exists (select 1 from ${LINES} L where L.ITEM_ID = new.${LINE_ID}
            and L.AUDIT_ID = new.AUDIT_ID))) then
        update or insert into ${TABLE} (ERROR_ID, ITEM_ID, ${LINE_ID}, AUDIT_ID, ERROR_FIXED, ERROR_VALUE, ERROR_NOTE,
            ERROR_FIN_RESULT, ERROR_TAX_RESULT, EXTRAPOLATED_VALUE)
        values (new.ERROR_ID, new.ITEM_ID, new.${LINE_ID}, new.AUDIT_ID, coalesce(new.ERROR_FIXED, 0), new.ERROR_VALUE,
            new.ERROR_NOTE, new.ERROR_FIN_RESULT, new.ERROR_TAX_RESULT, coalesce(new.EXTRAPOLATED_VALUE, 0))
        matching (ERROR_ID);
    else
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
end
@end

@line_errors_sync(VIEW_USER_AD_SFP_ERRORS_S, AD_SFP_ERRORS_SYNC_KEY, AD_SFP_ERRORS_SYNC, AD_ACCOUNTITEM_ERRORS,
    GEN_AD_ACCOUNTITEM_ERRORS_ID, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS)
@line_errors_sync(VIEW_USER_AD_IS_ERRORS_S, AD_IS_ERRORS_SYNC_KEY, AD_IS_ERRORS_SYNC, AD_INCOMESTATEMENT_ERRORS,
    GEN_AD_INCOMESTATEMENT_ERRS_ID, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS)

-- A paper's one informational error; an empty text is none. Who adjusted it and when is the server's.
@rights Audits
create view VIEW_USER_AD_DOC_INFOERRORS_S as
select T.ITEM_ID, T.AUDIT_ID, T.INFOERROR, T.INFOERROR_FIXED
from AD_DOCUMENT_INFOERRORS T
where @tb_readable(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

create trigger AD_DOC_INFOERRORS_SYNC for VIEW_USER_AD_DOC_INFOERRORS_S before insert or update or delete
position 100
as
begin
    if (deleting) then
    begin
        if (USER_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID) = 1) then
            delete from AD_DOCUMENT_INFOERRORS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED
                @row_of2(VIEW_USER_AD_DOC_INFOERRORS_S, AD_DOCUMENT_INFOERRORS, ITEM_ID, AUDIT_ID);
    end
    else if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 0) then
        execute procedure OFFLINE_MERGE_SKIPPED
            @row_of2(VIEW_USER_AD_DOC_INFOERRORS_S, AD_DOCUMENT_INFOERRORS, ITEM_ID, AUDIT_ID);
    else if (inserting or new.ITEM_ID = old.ITEM_ID and new.AUDIT_ID = old.AUDIT_ID) then
        update or insert into AD_DOCUMENT_INFOERRORS (ITEM_ID, AUDIT_ID, INFOERROR, INFOERROR_FIXED)
        values (new.ITEM_ID, new.AUDIT_ID, iif(char_length(new.INFOERROR) = 0, null, new.INFOERROR),
            coalesce(new.INFOERROR_FIXED, 0))
        matching (ITEM_ID, AUDIT_ID);
    else
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_INFOERRORS_S');
end
