-- A working paper's informational error: a difference in what the statements disclose, with its "adjusted" mark.

@rights none
create table AD_DOCUMENT_INFOERRORS (
    ITEM_ID            DOM_ID,
    AUDIT_ID           DOM_ID,
    INFOERROR          DOM_MEMO,
    INFOERROR_FIXED    DOM_BOOLEAN,
    INFOERROR_FIXED_ON timestamp,
    INFOERROR_FIXED_BY DOM_ID,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (ITEM_ID, AUDIT_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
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

-- The informational errors that say something, for the engagements on whose team the current employee is.
@rights Audits read
create view VIEW_REP_ALL_INFOERRORS as
select E.ITEM_ID, E.AUDIT_ID, E.INFOERROR, E.INFOERROR_FIXED, E.INFOERROR_FIXED_ON, E.INFOERROR_FIXED_BY,
    F.EMPLOYEE_NAME as INFOERROR_FIXED_BY_NAME
from AD_DOCUMENT_INFOERRORS E
left join EMPLOYEE F on F.EMPLOYEE_ID = E.INFOERROR_FIXED_BY
where trim(coalesce(E.INFOERROR, '')) <> '' and @is_team_member(E.AUDIT_ID);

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
    foreign key (ITEM_ID, AUDIT_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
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

-- The errors with their line, who adjusted them and the paper they were found in, for the engagements on whose team
-- the current employee is.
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
where @is_team_member(E.AUDIT_ID);
@end

@line_errors_view(VIEW_REP_ALL_AIERRORS, AD_ACCOUNTITEM_ERRORS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM)
@line_errors_view(VIEW_REP_ALL_ISERRORS, AD_INCOMESTATEMENT_ERRORS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS,
    ACCOUNTISITEM)
