@checked_list_rights() @key @catch_up @twin replacing STEP_ID
create table AUDIT_RISK_ASSERTIONS (
    ASSERTION_ID   DOM_ID,
    @list_section(),
    ASSERTION_CODE DOM_CODE,
    ASSERTION_NAME DOM_SHORTSTRING
);

-- Only the structure editor writes an engagement's assertions, as it does its structure.
@guard_structure_rows(AS_AUDIT_RISK_ASSERTIONS_GUARD, AS_AUDIT_RISK_ASSERTIONS, TM_AUDIT_RISK_ASSERTIONS)

@rights none
create procedure COPY_METHOD_RISK_TABLES (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    @copy_list(AUDIT_RISK_ASSERTIONS, AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME)
    @copy_list(METHOD_CONTROL_ACTIONS_AS_WEI, AUDIT_CONTROL_ACTIONS_AS_WEI, @each_weight())
end
