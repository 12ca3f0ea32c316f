-- What a working paper records of misstatements: its informational error (a difference in what the statements
-- disclose), its errors in statement lines and the adjusting entries raised from it.

@rights none
create table AD_DOCUMENT_INFOERRORS (
    ITEM_ID            DOM_ID,
    AUDIT_ID           DOM_ID,
    INFOERROR          DOM_MEMO,
    INFOERROR_FIXED    DOM_BOOLEAN,
    INFOERROR_FIXED_ON timestamp,
    INFOERROR_FIXED_BY DOM_ID,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- A changed text is no longer adjusted; every save as adjusted says who and when.
create trigger AD_DOCUMENT_INFOERRORS_FIXED for AD_DOCUMENT_INFOERRORS before insert or update position 10
as
begin
    if (updating and new.INFOERROR is distinct from old.INFOERROR) then
        new.INFOERROR_FIXED = 0;
    if (new.INFOERROR_FIXED = 1) then
    begin
        new.INFOERROR_FIXED_ON = current_timestamp;
        new.INFOERROR_FIXED_BY = CURRENT_EMPLOYEE_ID();
    end
end

-- The informational errors that say something, of the papers that the current employee may read.
@rights Audits read
create view VIEW_REP_ALL_INFOERRORS as
select E.ITEM_ID, E.AUDIT_ID, E.INFOERROR, E.INFOERROR_FIXED, E.INFOERROR_FIXED_ON, E.INFOERROR_FIXED_BY,
    F.EMPLOYEE_NAME as INFOERROR_FIXED_BY_NAME
from AD_DOCUMENT_INFOERRORS E
left join EMPLOYEE F on F.EMPLOYEE_ID = E.INFOERROR_FIXED_BY
where trim(coalesce(E.INFOERROR, '')) <> '' and @is_team_member(E.AUDIT_ID)
    and USER_ITEM_LEVEL(E.AUDIT_ID, E.ITEM_ID) > 1;

-- A paper's errors in lines of the statement of financial position and of the income statement, in whole units of
-- currency, with their effect on the result and on tax.
@macro line_errors(TABLE, GENERATOR, LINE_ID)
@rights none @key ${GENERATOR}
create table ${TABLE} (
    ERROR_ID           DOM_ID,
    ITEM_ID            DOM_ID not null,
    ${LINE_ID}         DOM_ID,
    AUDIT_ID           DOM_ID not null,
    ERROR_FIXED        DOM_BOOLEAN,
    ERROR_FIXED_DATE   timestamp,
    ERROR_FIXED_BY     DOM_ID,
    ERROR_VALUE        bigint,
    ERROR_NOTE         DOM_MEMO,
    ERROR_FIN_RESULT   DOM_MONEY,
    ERROR_TAX_RESULT   DOM_MONEY,
    EXTRAPOLATED_VALUE DOM_BOOLEAN,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);
@end

@line_errors(AD_ACCOUNTITEM_ERRORS, GEN_AD_ACCOUNTITEM_ERRORS_ID, ACCOUNTITEM_ID)
@line_errors(AD_INCOMESTATEMENT_ERRORS, GEN_AD_INCOMESTATEMENT_ERRS_ID, ACCOUNTISITEM_ID)

-- Marking an error adjusted says who and when; a new value of an adjusted error is no longer adjusted. For the
-- statement of financial position any change of the value counts, for the income statement only one between two
-- values.
@macro line_errors_rules(TRIGGER, TABLE, VALUE_CHANGED)
create trigger ${TRIGGER} for ${TABLE} before insert or update position 10
as
begin
    if (updating and old.ERROR_FIXED = 1 and (${VALUE_CHANGED})) then
        new.ERROR_FIXED = 0;
    if (new.ERROR_FIXED = 1 and (inserting or old.ERROR_FIXED = 0)) then
    begin
        new.ERROR_FIXED_DATE = current_timestamp;
        new.ERROR_FIXED_BY = CURRENT_EMPLOYEE_ID();
    end
end
@end

@line_errors_rules(AD_ACCOUNTITEM_ERRORS_FIXED, AD_ACCOUNTITEM_ERRORS,
    new.ERROR_VALUE is distinct from old.ERROR_VALUE)
@line_errors_rules(AD_INCOMESTATEMENT_ERRS_FIXED, AD_INCOMESTATEMENT_ERRORS,
    new.ERROR_VALUE <> old.ERROR_VALUE)

-- The errors with their line, who adjusted them and the paper they were found in, of the papers that the current
-- employee may read.
@macro line_errors_view(VIEW, TABLE, LINE_ID, LINES, PREFIX)
@rights Audits read
create view ${VIEW} as
select E.ERROR_ID, E.ITEM_ID, E.${LINE_ID}, E.AUDIT_ID, E.ERROR_FIXED, E.ERROR_FIXED_DATE, E.ERROR_FIXED_BY,
    E.ERROR_VALUE, E.ERROR_NOTE, E.ERROR_FIN_RESULT, E.ERROR_TAX_RESULT, E.EXTRAPOLATED_VALUE,
    L.ITEM_SHIF as ${PREFIX}_SHIF, L.ITEM_NAME as ${PREFIX}_NAME, F.EMPLOYEE_NAME as ERROR_FIXED_BY_NAME,
    I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE, I.STEP_ID, D.FILE_NAME
from ${TABLE} E
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = E.ITEM_ID and I.AUDIT_ID = E.AUDIT_ID
left join ${LINES} L on L.ITEM_ID = E.${LINE_ID} and L.AUDIT_ID = E.AUDIT_ID
left join EMPLOYEE F on F.EMPLOYEE_ID = E.ERROR_FIXED_BY
left join AS_IT_FILE_DETAILS D on D.ITEM_ID = E.ITEM_ID and D.AUDIT_ID = E.AUDIT_ID
where @is_team_member(E.AUDIT_ID) and USER_ITEM_LEVEL(E.AUDIT_ID, E.ITEM_ID) > 1;
@end

@line_errors_view(VIEW_REP_ALL_AIERRORS, AD_ACCOUNTITEM_ERRORS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM)
@line_errors_view(VIEW_REP_ALL_ISERRORS, AD_INCOMESTATEMENT_ERRORS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS,
    ACCOUNTISITEM)

-- Adjusting entries raised from a paper against one of the engagement's trial balances, with their lines on the
-- engagement's accounts. Posting dates an entry and names who posted it; unposting keeps both.
@rights none @key GEN_AD_ADJUSTMENTS_ID
create table AD_ADJUSTMENTS (
    ADJUSTMENT_ID         DOM_ID,
    AUDIT_ID              DOM_ID,
    ITEM_ID               DOM_ID not null,
    ADJUSTMENT_TYPE       smallint default 0, -- misstatement, reclassification, elimination
    ADJUSTMENT_FIXED      DOM_BOOLEAN,
    ADJUSTMENT_FIXED_DATE timestamp,
    ADJUSTMENT_FIXED_BY   DOM_ID references EMPLOYEE on delete set null,
    ADJUSTMENT_NOTE       varchar(4096),
    ADJUSTMENT_FIN_RESULT DOM_MONEY,
    ADJUSTMENT_TAX_RESULT DOM_MONEY,
    EXTRAPOLATED_VALUES   DOM_BOOLEAN,
    REPORT_ID             DOM_ID,
    primary key (ADJUSTMENT_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade,
    foreign key (AUDIT_ID, REPORT_ID) references AS_AUDIT_TB_REPORTS on delete cascade
);

create exception ERRADJUSTMENTTYPEUNKNOWN 'AdjustmentTypeUnknown';

-- An entry is a misstatement (0), a reclassification (1) or an elimination (2): the reports and the derived versions
-- of the trial balance know no other kind, and an entry of another would drop out of them. A stored kind is not judged
-- again when the entry's other columns change.
create trigger AD_ADJUSTMENTS_TYPE for AD_ADJUSTMENTS before insert or update position 5
as
begin
    if ((inserting or new.ADJUSTMENT_TYPE is distinct from old.ADJUSTMENT_TYPE)
        and new.ADJUSTMENT_TYPE not between 0 and 2) then
        exception ERRADJUSTMENTTYPEUNKNOWN;
end

create trigger AD_ADJUSTMENTS_POSTED for AD_ADJUSTMENTS before insert or update position 10
as
begin
    if (new.ADJUSTMENT_FIXED = 1 and (inserting or old.ADJUSTMENT_FIXED = 0)) then
    begin
        new.ADJUSTMENT_FIXED_DATE = current_timestamp;
        new.ADJUSTMENT_FIXED_BY = CURRENT_EMPLOYEE_ID();
    end
end

@rights none @key GEN_AD_ADJUSTMENT_ENTRIES_ID
create table AD_ADJUSTMENT_ENTRIES (
    ENTRY_ID      DOM_ID,
    AUDIT_ID      DOM_ID,
    ADJUSTMENT_ID DOM_ID not null,
    ACCOUNT_ID    DOM_ID not null,
    ENTRY_NO      integer default 0,
    ENTRY_OB_DR   DOM_MONEY,
    ENTRY_OB_CR   DOM_MONEY,
    ENTRY_TO_DR   DOM_MONEY,
    ENTRY_TO_CR   DOM_MONEY,
    ENTRY_CB_DR   DOM_MONEY,
    ENTRY_CB_CR   DOM_MONEY,
    primary key (ENTRY_ID, AUDIT_ID),
    foreign key (ADJUSTMENT_ID, AUDIT_ID) references AD_ADJUSTMENTS on delete cascade,
    foreign key (AUDIT_ID, ACCOUNT_ID) references AS_AUDIT_ACCOUNTCHART on delete cascade
);

-- The entries with their trial balance and who posted them, and the largest of the six totals of their lines'
-- absolute amounts, of the papers that the current employee may read; the lines go with their entry.
@rights Audits read
create view VIEW_REP_ALL_TB_ADJUSTMENTS as
select A.ADJUSTMENT_ID, A.AUDIT_ID, A.ITEM_ID, A.ADJUSTMENT_TYPE, A.ADJUSTMENT_FIXED, A.ADJUSTMENT_FIXED_DATE,
    A.ADJUSTMENT_FIXED_BY, F.EMPLOYEE_NAME as ADJUSTMENT_FIXED_BY_NAME, A.ADJUSTMENT_NOTE, A.EXTRAPOLATED_VALUES,
    A.ADJUSTMENT_FIN_RESULT, A.ADJUSTMENT_TAX_RESULT, A.REPORT_ID, R.ITEM_NAME as REPORT_NAME,
    coalesce((select maxvalue(sum(abs(coalesce(E.ENTRY_OB_DR, 0))), sum(abs(coalesce(E.ENTRY_OB_CR, 0))),
        sum(abs(coalesce(E.ENTRY_TO_DR, 0))), sum(abs(coalesce(E.ENTRY_TO_CR, 0))),
        sum(abs(coalesce(E.ENTRY_CB_DR, 0))), sum(abs(coalesce(E.ENTRY_CB_CR, 0))))
        from AD_ADJUSTMENT_ENTRIES E where E.ADJUSTMENT_ID = A.ADJUSTMENT_ID and E.AUDIT_ID = A.AUDIT_ID), 0)
        as ABS_MAX_ADJUSTMENT_VALUE
from AD_ADJUSTMENTS A
left join EMPLOYEE F on F.EMPLOYEE_ID = A.ADJUSTMENT_FIXED_BY
left join AS_AUDIT_TB_REPORTS R on R.ITEM_ID = A.REPORT_ID and R.AUDIT_ID = A.AUDIT_ID
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

@rights Audits read
create view VIEW_REP_ALL_TB_ADJ_ENTRIES as
select E.ENTRY_ID, E.AUDIT_ID, E.ADJUSTMENT_ID, E.ACCOUNT_ID, C.ACCOUNT_SHIF, C.ACCOUNT_NAME, E.ENTRY_NO,
    E.ENTRY_OB_DR, E.ENTRY_OB_CR, E.ENTRY_TO_DR, E.ENTRY_TO_CR, E.ENTRY_CB_DR, E.ENTRY_CB_CR,
    C.ACCOUNTITEM_ID, SFP.ITEM_SHIF as ACCOUNTITEM_SHIF, SFP.ITEM_NAME as ACCOUNTITEM_NAME,
    C.ACCOUNTISITEM_ID, INC.ITEM_SHIF as ACCOUNTISITEM_SHIF, INC.ITEM_NAME as ACCOUNTISITEM_NAME,
    C.ACCOUNTFSITEM_ID, FS.ITEM_CODE as ACCOUNTFSITEM_CODE, FS.ITEM_NAME as ACCOUNTFSITEM_NAME
from AD_ADJUSTMENT_ENTRIES E
left join AS_AUDIT_ACCOUNTCHART C on C.ACCOUNT_ID = E.ACCOUNT_ID and C.AUDIT_ID = E.AUDIT_ID
-- The account's lines of the two statements and of the financial statements, as the engagement's chart maps it.
left join AS_AUDIT_ACCOUNT_ITEMS SFP on SFP.ITEM_ID = C.ACCOUNTITEM_ID and SFP.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_ISITEMS INC on INC.ITEM_ID = C.ACCOUNTISITEM_ID and INC.AUDIT_ID = C.AUDIT_ID
left join AS_AUDIT_ACCOUNT_FSITEMS FS on FS.ITEM_ID = C.ACCOUNTFSITEM_ID and FS.AUDIT_ID = C.AUDIT_ID
where @is_team_member(E.AUDIT_ID) and exists (select 1 from AD_ADJUSTMENTS A
    where A.ADJUSTMENT_ID = E.ADJUSTMENT_ID and A.AUDIT_ID = E.AUDIT_ID and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1);
