-- What the rules make of an engagement. The part that follows from the engagement's own row is computed by the
-- procedures and stored with the rule; the views add, on every read, the part that follows from materiality and risks.

@macro rule_variables()
declare IS_PROJECT DOM_BOOLEAN;
declare AUDIT_TYPE smallint;
declare TYPE_ID DOM_ID;
declare SECTOR_ID DOM_ID;
@end

@macro evaluate_rules(CONDITION)
    select AUDIT_IS_PROJECT, AUDIT_TYPE, AUDIT_TYPE_ID, SECTOR_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
    into :IS_PROJECT, :AUDIT_TYPE, :TYPE_ID, :SECTOR_ID;
    -- Missed as a colleague's save of the engagement is taken back, the rules would be judged on nothing, and what
    -- they make active stored so. An engagement deleted whole has no row left to judge by.
    if (row_count = 0 and AUDIT_IS_COPIED_OR_DELETED(:AUDIT_ID) = 0) then
        @row_gone_unless_there(AUDIT_AUDITS, AUDIT_ID = :AUDIT_ID)
    for select O.OBJECT_ID, O.OBJECT_TYPE, O.IS_ACTIVE as WAS_ACTIVE, O.IS_VISIBLE as WAS_VISIBLE,
            iif(iif(:IS_PROJECT = 1, O.ACTIVE_IN_PROJECT, O.ACTIVE_IN_AUDIT) = 0
                or bin_and(O.ACTIVE_IN_ORDER_TYPE, bin_shl(1, :AUDIT_TYPE)) = 0
                or O.ACTIVATED_ON_AUDIT_TYPE = 1 and coalesce(T.SET_ACTIVE, O.ON_AUDIT_TYPE_DEFAULT_ACTIVE) = 0
                or O.ACTIVATED_ON_SECTOR_TYPE = 1 and coalesce(S.SET_ACTIVE, O.ON_SECTOR_TYPE_DEFAULT_ACTIVE) = 0,
                0, 1) as IS_ACTIVE,
            iif(O.ACTIVATED_ON_AUDIT_TYPE = 1 and coalesce(T.SET_VISIBLE, O.ON_AUDIT_TYPE_DEFAULT_VISIBLE) = 0
                or O.ACTIVATED_ON_SECTOR_TYPE = 1 and coalesce(S.SET_VISIBLE, O.ON_SECTOR_TYPE_DEFAULT_VISIBLE) = 0,
                0, 1) as IS_VISIBLE
        from AS_AUDIT_ACTIVATOR_OBJECTS O
        left join AS_AUDIT_ACTIVATOR_OBJ_ENG_TYP T
            on T.OBJECT_ID = O.OBJECT_ID and T.OBJECT_TYPE = O.OBJECT_TYPE and T.AUDIT_ID = O.AUDIT_ID and T.TYPE_ID = :TYPE_ID
        left join AS_AUDIT_ACTIVATOR_OBJ_SECTORS S
            on S.OBJECT_ID = O.OBJECT_ID and S.OBJECT_TYPE = O.OBJECT_TYPE and S.AUDIT_ID = O.AUDIT_ID and S.SECTOR_ID = :SECTOR_ID
        where ${CONDITION}
        as cursor R
    do
        if (R.IS_ACTIVE <> R.WAS_ACTIVE or R.IS_VISIBLE <> R.WAS_VISIBLE) then
            update AS_AUDIT_ACTIVATOR_OBJECTS set IS_ACTIVE = :R.IS_ACTIVE, IS_VISIBLE = :R.IS_VISIBLE
            where OBJECT_ID = :R.OBJECT_ID and OBJECT_TYPE = :R.OBJECT_TYPE and AUDIT_ID = :AUDIT_ID;
@end

-- One object is evaluated again after its rule changed, which a member of the team may do while the engagement is open.
-- A copy or deletion of the whole engagement passes.
@rights AuditMethods
create procedure UPDATE_AUDIT_OBJECT_ACTIVATION (OBJECT_ID DOM_ID, OBJECT_TYPE smallint, AUDIT_ID DOM_ID)
as
@rule_variables()
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 0) then
        execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @evaluate_rules(O.OBJECT_ID = :OBJECT_ID and O.OBJECT_TYPE = :OBJECT_TYPE and O.AUDIT_ID = :AUDIT_ID)
end

-- The whole engagement evaluated again: by UPDATE_AUDIT when its type or sector changes and by COPY_METHOD when it
-- takes its copy of the methodology, which check their callers first, and by UPDATE_AUDIT_ITEMS_ACTIVATION.
@rights none
create procedure EVALUATE_AUDIT_ACTIVATION (AUDIT_ID DOM_ID)
as
@rule_variables()
begin
    @evaluate_rules(O.AUDIT_ID = :AUDIT_ID)
end

-- The whole engagement evaluated again after its lists of types and sectors changed, which a member of the team does
-- while the engagement is open, if his team row lets him edit the method. Managing engagements gives no way round it:
-- the commands of that right go through their own procedures. The database's administrator passes the rules of team
-- and method; a locked engagement is refused to everyone, but a copy or deletion of the whole engagement passes.
@rights AuditMethods
create procedure UPDATE_AUDIT_ITEMS_ACTIVATION (AUDIT_ID DOM_ID)
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 0) then
    begin
        execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
        if (USER_IS_DATABASE_ADMIN() = 0) then
        begin
            execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
            execute procedure CHECK_CAN_UPDATE_METHOD_OF(AUDIT_ID);
        end
    end
    execute procedure EVALUATE_AUDIT_ACTIVATION(AUDIT_ID);
end

-- The rule tables' keys lead with the engagement, then the object: the rows of one object are read by that key.
@macro is_rule_row()
R.AUDIT_ID = :AUDIT_ID and R.OBJECT_ID = :OBJECT_ID and R.OBJECT_TYPE = :OBJECT_TYPE
@end

@macro plans_asked_work(ROW)
(${ROW}.DO_ANALYTICAL_PROCEDURE = 1 and :ON_SP = 1 or ${ROW}.DO_CONTROL_TESTING = 1 and :ON_TEST = 1)
@end

-- Work of the kind that the rule asks for is planned for a material line or, of another line, for an assertion.
@macro work_is_planned(LINES, MATERIALITY, LINE_ID, ASSESSMENTS)
(exists (select 1 from AS_AUDIT_ACTIVATOR_${LINES} R
        left join ${MATERIALITY} M on M.${LINE_ID} = R.ITEM_ID and M.AUDIT_ID = R.AUDIT_ID
        where @is_rule_row() and R.IS_MATERIAL = 1 and M.IS_MATERIAL = 1 and @plans_asked_work(M))
    or exists (select 1 from AS_AUDIT_ACTIVATOR_${LINES}_ATS R
        left join ${MATERIALITY} M on M.${LINE_ID} = R.ITEM_ID and M.AUDIT_ID = R.AUDIT_ID
        left join ${ASSESSMENTS} A on A.ITEM_ID = R.ITEM_ID and A.ASSERTION_ID = R.ASSERTION_ID and A.AUDIT_ID = R.AUDIT_ID
        where @is_rule_row() and R.IS_MATERIAL = 1 and coalesce(M.IS_MATERIAL, 0) = 0 and @plans_asked_work(A)))
@end

-- A risk concerns a line of the rule, or both a line and its assertion.
@macro risk_is_linked(LINES, LINE_ID, RISK_COUNTS)
(exists (select 1 from AS_AUDIT_ACTIVATOR_${LINES} R
        left join AD_RISK_${LINES} L on L.${LINE_ID} = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
        left join AUDIT_RISK_REGISTER K on K.RISK_ID = L.RISK_ID
        where @is_rule_row() and R.IS_RISK_SIGNIFICANT = 1 and K.RISK_ID is not null and (${RISK_COUNTS}))
    or exists (select 1 from AS_AUDIT_ACTIVATOR_${LINES}_ATS R
        left join AD_RISK_${LINES} L on L.${LINE_ID} = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
        left join AD_RISK_ASSERTS A on A.RISK_ID = L.RISK_ID and A.ASSERTION_ID = R.ASSERTION_ID and A.AUDIT_ID = R.AUDIT_ID
        where @is_rule_row() and R.IS_RISK_SIGNIFICANT = 1 and A.RISK_ID is not null))
@end

-- A function, so that the many statements that join the views below stay small. With ONLY_SIGNIFICANT, a line of the
-- statement of financial position needs a significant risk.
@rights none
create function STATEMENTS_ACTIVATE_OBJECT (OBJECT_ID DOM_ID, OBJECT_TYPE smallint, AUDIT_ID DOM_ID, ON_TEST smallint,
    ON_SP smallint, ON_RISK smallint, ONLY_SIGNIFICANT smallint)
returns smallint
as
begin
    if (ON_TEST = 1 or ON_SP = 1) then
        if (@work_is_planned(SFPITEMS, AD_ACCOUNTITEMS_MATERIALITY, ACCOUNTITEM_ID, AD_AUDIT_RISK_ASSERT_SFP)
            or @work_is_planned(ISITEMS, AD_INCOMESTATEMENT_MATERIALITY, ACCOUNTISITEM_ID, AD_AUDIT_RISK_ASSERT_IS)) then
            return 1;
    if (ON_RISK = 1) then
        if (@risk_is_linked(SFPITEMS, ACCOUNTITEM_ID, :ONLY_SIGNIFICANT = 0 or K.IS_SIGNIFICANT = 1)
            or @risk_is_linked(ISITEMS, ACCOUNTISITEM_ID, true)) then
            return 1;
    return 0;
end

@macro activation_columns(ONLY_SIGNIFICANT)
AUDIT_ID, IS_VISIBLE,
    iif(IS_ACTIVE = 0 or ACTIVATED_ON_TEST + ACTIVATED_ON_SP + ACTIVATED_ON_RISK = 0, IS_ACTIVE,
        STATEMENTS_ACTIVATE_OBJECT(OBJECT_ID, OBJECT_TYPE, AUDIT_ID, ACTIVATED_ON_TEST, ACTIVATED_ON_SP, ACTIVATED_ON_RISK,
            ${ONLY_SIGNIFICANT})) as IS_ACTIVE
@end

-- An object without a row in these views is active and visible.

@rights none
create view VIEW_ACTIVATABLE_OBJECTS as
select OBJECT_ID, OBJECT_TYPE, @activation_columns(0) from AS_AUDIT_ACTIVATOR_OBJECTS;

@macro activatable(VIEW, KEY, OBJECT_TYPE, ONLY_SIGNIFICANT)
@rights none
create view ${VIEW} as
select OBJECT_ID as ${KEY}, @activation_columns(${ONLY_SIGNIFICANT})
from AS_AUDIT_ACTIVATOR_OBJECTS
where OBJECT_TYPE = ${OBJECT_TYPE};
@end

@activatable(VIEW_ACTIVATABLE_STEPS, STEP_ID, 1, 0)
@activatable(VIEW_ACTIVATABLE_STEP_ITEMS, ITEM_ID, 2, 1)
@activatable(VIEW_ACTIVATABLE_CHCKLIST_ITEMS, ITEM_ID, 3, 0)
@activatable(VIEW_ACTIVATABLE_PROGRAM_ITEMS, ITEM_ID, 4, 0)
