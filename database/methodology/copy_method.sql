-- Gives an engagement its own copy of a methodology. Every row keeps its ID, so no reference needs translating.

@rights AuditEdit
create procedure COPY_METHOD (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(AAUDIT_ID);
    -- An engagement takes one copy, of the methodology that it names.
    if (exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = :AAUDIT_ID)
        or not exists (select 1 from AUDIT_AUDITS A where A.AUDIT_ID = :AAUDIT_ID and A.AUDIT_STEP_ID = :ASTEP_ID)) then
        exception ERRINCORRECTOPERATION;
    @begin_whole_audit(:AAUDIT_ID)

    execute procedure COPY_METHOD_AUDITEES(AAUDIT_ID);
    execute procedure COPY_METHOD_OPTIONS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_STEPS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_ACCOUNT_TABLES(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_STEP_ITEMS(ASTEP_ID, AAUDIT_ID);
    execute procedure GRANT_AUDIT_ITEMS_TO_TEAM(AAUDIT_ID);
    execute procedure COPY_METHOD_PARAMETERS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_RISK_TABLES(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_ACTIVATORS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_MATERIALITY(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_RISKS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_PLAN(ASTEP_ID, AAUDIT_ID);

    @end_whole_audit(:AAUDIT_ID)
    execute procedure EVALUATE_AUDIT_ACTIVATION(AAUDIT_ID);

    @end_whole_audit_on_failure(:AAUDIT_ID)
end

@rights none
create procedure COPY_METHOD_STEPS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    for select ID_FROM from AUDIT_STEP_LINKS where ID_TO = :ASTEP_ID order by DISTANCE as cursor L do
        for select * from VIEW_AUDIT_STEPS where STEP_ID = :L.ID_FROM as cursor S do
            execute procedure ADD_AS_STEP(AAUDIT_ID, S.STEP_ID, S.STEP_SHIF, S.STEP_NAME, S.STEP_NO, S.PARENT_ID,
                S.STEP_VISIBLE, S.STEP_ACTIVE, S.STEP_DESC, S.NAMESPACE_ID, S.STEP_UID, S.STEP_REV);
    update AS_AUDIT_STEPS set METHOD_DESCRIPTION = (select METHOD_DESCRIPTION from AUDIT_STEPS where STEP_ID = :ASTEP_ID)
    where STEP_ID = :ASTEP_ID and AUDIT_ID = :AAUDIT_ID;
end

@rights none
create procedure COPY_METHOD_STEP_ITEMS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME, ITEM_DESC,
        ITEM_VISIBLE, ITEM_ACTIVE, ITEM_EXPECTED_DURATION, ITEM_COPY_ON_NEXT, ITEM_TBD, ITEM_TBC, ITEM_HIDE_PARAMS,
        VISIBLE_FOR_CLIENT, NAMESPACE_ID, ITEM_UID, ITEM_REV)
    select :AAUDIT_ID, @item_columns() from VIEW_AUDIT_STEP_ITEMS_MT I where I.METHOD_ID = :ASTEP_ID;
    execute procedure COPY_METHOD_CHECKLISTS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_PROGRAMS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_LEAD_SCHEDULES(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_FILE_ITEMS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_LINKS(ASTEP_ID, AAUDIT_ID);
    execute procedure COPY_METHOD_STEP_ITEMS_QNAIRE(ASTEP_ID, AAUDIT_ID);
end

@rights none
create procedure COPY_METHOD_PARAMETERS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_AUDIT_PARAMETERS (AUDIT_ID, PARAMETER_ID, STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE,
        PARAMETER_VARIABLE)
    select :AAUDIT_ID, P.PARAMETER_ID, P.STEP_ID, P.PARAMETER_NAME, P.PARAMETER_TYPE, P.PARAMETER_VALUE, P.PARAMETER_VARIABLE
    from AUDIT_STEP_LINKS L
    join AUDIT_PARAMETERS P on P.STEP_ID = L.ID_FROM
    where L.ID_TO = :ASTEP_ID;
end

-- A section imported from another methodology can name entries of that one's lists, which the copy does not have.
@macro copy_rule_rows(TABLE, LIST, KEY, FIRST_FLAG, SECOND_FLAG)
    insert into AS_AUDIT_ACTIVATOR_${TABLE} (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ${KEY}, ${FIRST_FLAG}, ${SECOND_FLAG})
    select :AAUDIT_ID, OBJECT_ID, OBJECT_TYPE, ${KEY}, ${FIRST_FLAG}, ${SECOND_FLAG}
    from AUDIT_ACTIVATOR_${TABLE} R
    where STEP_ID = :ASTEP_ID and exists (select 1 from ${LIST} where ${KEY} = R.${KEY} and AUDIT_ID = :AAUDIT_ID);
@end

@macro copy_statement_rules(LINES, LIST)
    @copy_rule_rows(${LINES}, ${LIST}, ITEM_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT)
    insert into AS_AUDIT_ACTIVATOR_${LINES}_ATS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, ITEM_ID, ASSERTION_ID, IS_MATERIAL,
        IS_RISK_SIGNIFICANT)
    select :AAUDIT_ID, OBJECT_ID, OBJECT_TYPE, ITEM_ID, ASSERTION_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT
    from AUDIT_ACTIVATOR_${LINES}_ATS R
    where STEP_ID = :ASTEP_ID and exists (select 1 from ${LIST} where ITEM_ID = R.ITEM_ID and AUDIT_ID = :AAUDIT_ID);
@end

@rights none
create procedure COPY_METHOD_ACTIVATORS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_AUDIT_ACTIVATOR_OBJECTS (AUDIT_ID, OBJECT_ID, OBJECT_TYPE, @rule_columns())
    select :AAUDIT_ID, OBJECT_ID, OBJECT_TYPE, @rule_columns() from AUDIT_ACTIVATOR_OBJECTS where STEP_ID = :ASTEP_ID;
    @copy_rule_rows(OBJ_ENG_TYP, AS_AUDIT_METHOD_AUDIT_TYPE, TYPE_ID, SET_VISIBLE, SET_ACTIVE)
    @copy_rule_rows(OBJ_SECTORS, AS_AUDIT_METHOD_SECTOR_TYPE, SECTOR_ID, SET_VISIBLE, SET_ACTIVE)
    @copy_statement_rules(SFPITEMS, AS_AUDIT_ACCOUNT_ITEMS)
    @copy_statement_rules(ISITEMS, AS_AUDIT_ACCOUNT_ISITEMS)
end
