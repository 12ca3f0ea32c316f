-- Figures that an engagement computes from its statements by a formula.

create domain DOM_INDICATOR_PERCENT as numeric(9, 1) check (value between 0 and 100);

@macro indicator_definitions()
    FORMULA_ID          DOM_ID,
    @list_section(),
    FORMULA_CODE        DOM_CODE,
    FORMULA_NAME        varchar(255),
    FORMULA_DESCRIPTION varchar(1024),
    FORMULA_TYPE        varchar(20), -- the script language
    FORMULA_EXPRESSION  DOM_BOOLEAN default 1, -- the source is an expression, not a function
    FORMULA_SOURCE      varchar(4096)
@end

@macro indicator_columns()
FORMULA_ID, FORMULA_CODE, FORMULA_NAME, FORMULA_DESCRIPTION, FORMULA_TYPE, FORMULA_EXPRESSION, FORMULA_SOURCE
@end

@checked_list_rights() @key GEN_AUDIT_FINANCIAL_IND_ID @catch_up @twin replacing STEP_ID
create table AUDIT_FINANCIAL_INDICATORS (
    @indicator_definitions(),
    FORMULA_ALL_PERIODS DOM_BOOLEAN,
    ALERT_VALUE         numeric(18, 2) default 0,
    ALERT_WHEN_ABOVE    DOM_BOOLEAN default 1,
    ALERT_MESSAGE       varchar(1024)
);

@checked_list_rights() @key GEN_AUDIT_MATERIALITY_IND_ID @catch_up @twin replacing STEP_ID
create table AUDIT_MATERIALITY_INDICATORS (
    @indicator_definitions(),
    FORMULA_RANGE_MINP DOM_INDICATOR_PERCENT default 1,
    FORMULA_RANGE_MAXP DOM_INDICATOR_PERCENT default 5
);

-- Only the structure editor writes an engagement's indicators, as it does its structure; the windows of materiality and
-- of the indicators read them.
@guard_structure_rows(AS_AUDIT_FIN_INDICATORS_GUARD, AS_AUDIT_FINANCIAL_INDICATORS, TM_AUDIT_FINANCIAL_INDICATORS)
@guard_structure_rows(AS_AUDIT_MAT_INDICATORS_GUARD, AS_AUDIT_MATERIALITY_INDICATORS, TM_AUDIT_MATERIALITY_INDICATORS)

@rights none
create procedure COPY_METHOD_MATERIALITY (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    @copy_list(AUDIT_MATERIALITY_INDICATORS, AS_AUDIT_MATERIALITY_INDICATORS, @indicator_columns(),
               FORMULA_RANGE_MINP, FORMULA_RANGE_MAXP)
end
