-- What the rules make of an engagement. The part that follows from the engagement's own row is computed by the
-- procedures and stored with the rule; the views add, on every read, the part that follows from materiality and risks.

@macro evaluate_rules(CONDITION)
declare IS_PROJECT DOM_BOOLEAN;
declare AUDIT_TYPE smallint;
declare TYPE_ID DOM_ID;
declare SECTOR_ID DOM_ID;
begin
    select AUDIT_IS_PROJECT, AUDIT_TYPE, AUDIT_TYPE_ID, SECTOR_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
    into :IS_PROJECT, :AUDIT_TYPE, :TYPE_ID, :SECTOR_ID;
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
end
@end

@rights AuditMethods
create procedure UPDATE_AUDIT_OBJECT_ACTIVATION (OBJECT_ID DOM_ID, OBJECT_TYPE smallint, AUDIT_ID DOM_ID)
as
@evaluate_rules(O.OBJECT_ID = :OBJECT_ID and O.OBJECT_TYPE = :OBJECT_TYPE and O.AUDIT_ID = :AUDIT_ID)

@rights AuditMethods
create procedure UPDATE_AUDIT_ITEMS_ACTIVATION (AUDIT_ID DOM_ID)
as
@evaluate_rules(O.AUDIT_ID = :AUDIT_ID)

-- An object without a row in these views is active and visible.

@rights none
create view VIEW_ACTIVATABLE_OBJECTS as
select O.OBJECT_ID, O.OBJECT_TYPE, O.AUDIT_ID, O.IS_VISIBLE, O.IS_ACTIVE
from AS_AUDIT_ACTIVATOR_OBJECTS O;

@macro activatable(VIEW, KEY, OBJECT_TYPE)
@rights none
create view ${VIEW} as
select O.OBJECT_ID as ${KEY}, O.AUDIT_ID, O.IS_VISIBLE, O.IS_ACTIVE
from AS_AUDIT_ACTIVATOR_OBJECTS O
where O.OBJECT_TYPE = ${OBJECT_TYPE};
@end

@activatable(VIEW_ACTIVATABLE_STEPS, STEP_ID, 1)
@activatable(VIEW_ACTIVATABLE_STEP_ITEMS, ITEM_ID, 2)
@activatable(VIEW_ACTIVATABLE_CHCKLIST_ITEMS, ITEM_ID, 3)
@activatable(VIEW_ACTIVATABLE_PROGRAM_ITEMS, ITEM_ID, 4)
