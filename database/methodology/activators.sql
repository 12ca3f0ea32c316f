-- The rules that say when a section (OBJECT_TYPE 1), an item (2), a checklist line (3) or a program line (4) is active
-- and visible in an engagement. They belong to the methodology's root section, or to the engagement.

@macro activated_object()
    OBJECT_ID   DOM_ID,
    OBJECT_TYPE smallint,
    STEP_ID     DOM_ID references AUDIT_STEPS on delete cascade
@end

@macro rule_root()
{method: STEP_ID}{audit: AUDIT_ID}
@end

@macro rule_columns()
ACTIVE_IN_PROJECT, ACTIVE_IN_AUDIT, ACTIVE_IN_ORDER_TYPE, ACTIVATED_ON_TEST, ACTIVATED_ON_SP, ACTIVATED_ON_RISK,
    ACTIVATED_ON_AUDIT_TYPE, ON_AUDIT_TYPE_DEFAULT_VISIBLE, ON_AUDIT_TYPE_DEFAULT_ACTIVE,
    ACTIVATED_ON_SECTOR_TYPE, ON_SECTOR_TYPE_DEFAULT_VISIBLE, ON_SECTOR_TYPE_DEFAULT_ACTIVE
@end

@rights {method: Methods read}{audit: none} @twin replacing STEP_ID
create table AUDIT_ACTIVATOR_OBJECTS (
    @activated_object(),
    ACTIVE_IN_PROJECT              DOM_BOOLEAN default 1,
    ACTIVE_IN_AUDIT                DOM_BOOLEAN default 1,
    ACTIVE_IN_ORDER_TYPE           integer default 31, -- a bit for each AUDIT_TYPE
    ACTIVATED_ON_TEST              DOM_BOOLEAN,
    ACTIVATED_ON_SP                DOM_BOOLEAN,
    ACTIVATED_ON_RISK              DOM_BOOLEAN,
    ACTIVATED_ON_AUDIT_TYPE        DOM_BOOLEAN,
    ON_AUDIT_TYPE_DEFAULT_VISIBLE  DOM_BOOLEAN,
    ON_AUDIT_TYPE_DEFAULT_ACTIVE   DOM_BOOLEAN,
    ACTIVATED_ON_SECTOR_TYPE       DOM_BOOLEAN,
    ON_SECTOR_TYPE_DEFAULT_VISIBLE DOM_BOOLEAN,
    ON_SECTOR_TYPE_DEFAULT_ACTIVE  DOM_BOOLEAN,
    {audit: IS_ACTIVE DOM_BOOLEAN default 1, IS_VISIBLE DOM_BOOLEAN default 1,}
    primary key (OBJECT_ID, OBJECT_TYPE, STEP_ID)
);

@rights {method: Methods read}{audit: Audits read} @twin VIEW_AS_AUDIT_ACTIVATOR_OBJ
create view VIEW_AUDIT_ACTIVATOR_OBJECTS as
select OBJECT_ID, OBJECT_TYPE, @rule_root(), @rule_columns()
from AUDIT_ACTIVATOR_OBJECTS R
{audit: where @is_team_member(R.AUDIT_ID)};

@macro rule_arguments()
OBJECT_ID DOM_ID, OBJECT_TYPE smallint, ROOT_ID DOM_ID,
    ACTIVE_IN_PROJECT DOM_BOOLEAN, ACTIVE_IN_AUDIT DOM_BOOLEAN, ACTIVE_IN_ORDER_TYPE integer,
    ACTIVATED_ON_TEST DOM_BOOLEAN, ACTIVATED_ON_SP DOM_BOOLEAN, ACTIVATED_ON_RISK DOM_BOOLEAN,
    ACTIVATED_ON_AUDIT_TYPE DOM_BOOLEAN, ON_AUDIT_TYPE_DEFAULT_VISIBLE DOM_BOOLEAN, ON_AUDIT_TYPE_DEFAULT_ACTIVE DOM_BOOLEAN,
    ACTIVATED_ON_SECTOR_TYPE DOM_BOOLEAN, ON_SECTOR_TYPE_DEFAULT_VISIBLE DOM_BOOLEAN, ON_SECTOR_TYPE_DEFAULT_ACTIVE DOM_BOOLEAN
@end

@macro rule_row()
AUDIT_ACTIVATOR_OBJECTS (OBJECT_ID, OBJECT_TYPE, @rule_root(), @rule_columns())
    values (:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID,
        :ACTIVE_IN_PROJECT, :ACTIVE_IN_AUDIT, :ACTIVE_IN_ORDER_TYPE, :ACTIVATED_ON_TEST, :ACTIVATED_ON_SP, :ACTIVATED_ON_RISK,
        :ACTIVATED_ON_AUDIT_TYPE, :ON_AUDIT_TYPE_DEFAULT_VISIBLE, :ON_AUDIT_TYPE_DEFAULT_ACTIVE,
        :ACTIVATED_ON_SECTOR_TYPE, :ON_SECTOR_TYPE_DEFAULT_VISIBLE, :ON_SECTOR_TYPE_DEFAULT_ACTIVE)
@end

@macro is_this_object()
OBJECT_ID = :OBJECT_ID and OBJECT_TYPE = :OBJECT_TYPE and @rule_root() = :ROOT_ID
@end

-- An engagement's rule of an object changes while the engagement is open, for a member who may change its structure
-- and has full access to the object, as the object itself does: the rules are edited only on the dependencies pages of
-- the structure editor's section dialog and of the papers' editors, which the engagement's windows open only for a
-- member whose login may edit approaches.
@macro check_can_change_object_rule()
{audit: execute procedure CHECK_IS_AUDIT_EDITABLE(ROOT_ID);
    @check_can_update_structure(ROOT_ID)
    execute procedure CHECK_CAN_CHANGE_OBJECT_METHOD(ROOT_ID, OBJECT_ID, OBJECT_TYPE, 1);}
@end

-- A methodology's rule is replaced; an engagement's rule that is there already makes it fail.
@rights {method: Methods}{audit: AuditMethods} @twin ADD_AS_AUDIT_ACT_OBJECTS
create procedure ADD_AUDIT_ACTIVATOR_OBJECTS (@rule_arguments())
as
begin
    @check_can_change_object_rule()
    {method: update or} insert into @rule_row();
end

@rights {method: Methods}{audit: AuditMethods} @twin UPDATE_AS_AUDIT_ACT_OBJECTS
create procedure UPDATE_AUDIT_ACTIVATOR_OBJECTS (@rule_arguments())
as
begin
    @check_can_change_object_rule()
    if (exists (select 1 from AUDIT_ACTIVATOR_OBJECTS where @is_this_object())) then
        update or insert into @rule_row();
    {audit: execute procedure UPDATE_AUDIT_OBJECT_ACTIVATION(OBJECT_ID, OBJECT_TYPE, ROOT_ID);}
end

-- What one engagement type, or one sector, makes of the object.
@macro choice_rules(SUFFIX, VIEW_SUFFIX, KEY, LIST)
@rights {method: Methods read}{audit: none} @twin replacing STEP_ID
create table AUDIT_ACTIVATOR_OBJ_${SUFFIX} (
    @activated_object(),
    ${KEY}      DOM_ID references ${LIST},
    SET_VISIBLE DOM_BOOLEAN,
    SET_ACTIVE  DOM_BOOLEAN,
    primary key (OBJECT_ID, OBJECT_TYPE, ${KEY}, STEP_ID)
);

@rights {method: Methods read}{audit: Audits read} @twin
create view VIEW_AUDIT_ACT_OBJ_${VIEW_SUFFIX} as
select OBJECT_ID, OBJECT_TYPE, @rule_root(), ${KEY}, SET_VISIBLE, SET_ACTIVE
from AUDIT_ACTIVATOR_OBJ_${SUFFIX} R
{audit: where @is_team_member(R.AUDIT_ID)};

@rights {method: Methods}{audit: AuditMethods} @twin UPDATE_AS_AUDIT_ACT_OBJ_${SUFFIX}
create procedure UPDATE_AUDIT_ACT_OBJ_${SUFFIX} (OBJECT_ID DOM_ID, OBJECT_TYPE smallint, ROOT_ID DOM_ID, ${KEY} DOM_ID,
    SET_VISIBLE DOM_BOOLEAN, SET_ACTIVE DOM_BOOLEAN, OPTION_AVAILABLE DOM_BOOLEAN)
as
begin
    @check_can_change_object_rule()
    if (OPTION_AVAILABLE = 1) then
        update or insert into AUDIT_ACTIVATOR_OBJ_${SUFFIX} (OBJECT_ID, OBJECT_TYPE, @rule_root(), ${KEY}, SET_VISIBLE, SET_ACTIVE)
        values (:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :${KEY}, :SET_VISIBLE, :SET_ACTIVE);
    else
        delete from AUDIT_ACTIVATOR_OBJ_${SUFFIX} where @is_this_object() and ${KEY} = :${KEY};
end
@end

@choice_rules(ENG_TYP, ENG_TYPE, TYPE_ID, AUDIT_METHOD_AUDIT_TYPE)
@choice_rules(SECTORS, SECT_TYPE, SECTOR_ID, AUDIT_METHOD_SECTOR_TYPE)

-- These rows keep their types and sectors from being deleted, so they must go before the engagement takes those along.
create trigger AUDIT_AUDITS_TAKE_RULES for AUDIT_AUDITS before delete position 20
as
begin
    delete from AS_AUDIT_ACTIVATOR_OBJ_ENG_TYP where AUDIT_ID = old.AUDIT_ID;
    delete from AS_AUDIT_ACTIVATOR_OBJ_SECTORS where AUDIT_ID = old.AUDIT_ID;
end

@macro check_can_change_rules()
{audit: execute procedure CHECK_IS_AUDIT_EDITABLE(ROOT_ID);
    @check_can_update_structure(ROOT_ID)}
@end

-- The lines of one statement, and their assertions, that activate the object. A row exists while a flag is set. The
-- engagement's rows change by the rule of its objects' rules (@check_can_change_object_rule), through the team's views
-- or the procedures below.
@macro statement_rules(LINES, LIST, ASSERTIONS_TWIN)
@rights {method: Methods}{audit: none} @twin replacing STEP_ID
create table AUDIT_ACTIVATOR_${LINES} (
    @activated_object(),
    ITEM_ID             DOM_ID references ${LIST} on delete cascade,
    IS_MATERIAL         DOM_BOOLEAN,
    IS_RISK_SIGNIFICANT DOM_BOOLEAN,
    primary key (OBJECT_ID, OBJECT_TYPE, ITEM_ID, STEP_ID)
);

@rights {method: Methods}{audit: none} @twin replacing STEP_ID
create table AUDIT_ACTIVATOR_${LINES}_ATS (
    @activated_object(),
    ITEM_ID             DOM_ID references ${LIST} on delete cascade,
    ASSERTION_ID        DOM_ID references AUDIT_RISK_ASSERTIONS on delete cascade,
    IS_MATERIAL         DOM_BOOLEAN,
    IS_RISK_SIGNIFICANT DOM_BOOLEAN,
    primary key (OBJECT_ID, OBJECT_TYPE, ITEM_ID, ASSERTION_ID, STEP_ID)
);

-- A rule is its object's, and changes with it; one whose line or assertion is deleted goes with them.
@guard_object_method_rows(AS_ACT_${LINES}_GUARD, AS_AUDIT_ACTIVATOR_${LINES}, TM_AUDIT_ACTIVATOR_${LINES},
    not exists (select 1 from AS_${LIST} L where L.ITEM_ID = old.ITEM_ID and L.AUDIT_ID = old.AUDIT_ID))
@guard_object_method_rows(AS_ACT_${LINES}_ATS_GUARD, AS_AUDIT_ACTIVATOR_${LINES}_ATS, TM_AUDIT_ACTIVATOR_${LINES}_ATS,
    not exists (select 1 from AS_${LIST} L where L.ITEM_ID = old.ITEM_ID and L.AUDIT_ID = old.AUDIT_ID)
    or not exists (select 1 from AS_AUDIT_RISK_ASSERTIONS R where R.ASSERTION_ID = old.ASSERTION_ID
        and R.AUDIT_ID = old.AUDIT_ID))

@rights {method: Methods}{audit: AuditMethods} @twin UPDATE_AS_AUDIT_ACT_${LINES}
create procedure UPDATE_AUDIT_ACT_${LINES} (ITEM_ID DOM_ID, ROOT_ID DOM_ID, OBJECT_ID DOM_ID, OBJECT_TYPE smallint,
    IS_MATERIAL DOM_BOOLEAN, IS_RISK_SIGNIFICANT DOM_BOOLEAN)
as
begin
    @check_can_change_rules()
    if (IS_MATERIAL = 1 or IS_RISK_SIGNIFICANT = 1) then
        update or insert into AUDIT_ACTIVATOR_${LINES} (OBJECT_ID, OBJECT_TYPE, @rule_root(), ITEM_ID, IS_MATERIAL,
            IS_RISK_SIGNIFICANT)
        values (:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ITEM_ID, :IS_MATERIAL, :IS_RISK_SIGNIFICANT);
    else
        delete from AUDIT_ACTIVATOR_${LINES} where @is_this_object() and ITEM_ID = :ITEM_ID;
end

@rights {method: Methods}{audit: AuditMethods} @twin ${ASSERTIONS_TWIN}
create procedure UPDATE_AUDIT_ACT_${LINES}_ATS (ITEM_ID DOM_ID, OBJECT_ID DOM_ID, OBJECT_TYPE smallint, ROOT_ID DOM_ID,
    ASSERTION_ID DOM_ID, IS_MATERIAL DOM_BOOLEAN, IS_RISK_SIGNIFICANT DOM_BOOLEAN)
as
begin
    @check_can_change_rules()
    if (IS_MATERIAL = 1 or IS_RISK_SIGNIFICANT = 1) then
        update or insert into AUDIT_ACTIVATOR_${LINES}_ATS (OBJECT_ID, OBJECT_TYPE, @rule_root(), ITEM_ID, ASSERTION_ID,
            IS_MATERIAL, IS_RISK_SIGNIFICANT)
        values (:OBJECT_ID, :OBJECT_TYPE, :ROOT_ID, :ITEM_ID, :ASSERTION_ID, :IS_MATERIAL, :IS_RISK_SIGNIFICANT);
    else
        delete from AUDIT_ACTIVATOR_${LINES}_ATS where @is_this_object() and ITEM_ID = :ITEM_ID and ASSERTION_ID = :ASSERTION_ID;
end
@end

@statement_rules(SFPITEMS, AUDIT_ACCOUNT_ITEMS, UPDATE_AS_AUDIT_ACT_SFPITEMS_AT)
@statement_rules(ISITEMS, AUDIT_ACCOUNT_ISITEMS, UPDATE_AS_AUDIT_ACT_ISITEMS_ATS)

@macro delete_activator_rows(CONDITION)
    delete from AUDIT_ACTIVATOR_OBJECTS where ${CONDITION};
    delete from AUDIT_ACTIVATOR_OBJ_ENG_TYP where ${CONDITION};
    delete from AUDIT_ACTIVATOR_OBJ_SECTORS where ${CONDITION};
    delete from AUDIT_ACTIVATOR_SFPITEMS where ${CONDITION};
    delete from AUDIT_ACTIVATOR_SFPITEMS_ATS where ${CONDITION};
    delete from AUDIT_ACTIVATOR_ISITEMS where ${CONDITION};
    delete from AUDIT_ACTIVATOR_ISITEMS_ATS where ${CONDITION};
@end

-- For the delete trigger of whatever can have a rule. An engagement's rule tables lead their keys with the engagement:
-- compared as it stands, it lets the server find the object's rows by the key, where each object deleted would
-- otherwise read the rules of every engagement of the firm.
@rights none @twin DELETE_AS_OBJECT_ACTIVATOR
create procedure DELETE_OBJECT_ACTIVATOR (OBJECT_ID DOM_ID, OBJECT_TYPE smallint {audit: , AUDIT_ID DOM_ID})
as
begin
    @delete_activator_rows(OBJECT_ID = :OBJECT_ID and OBJECT_TYPE = :OBJECT_TYPE {audit: and AUDIT_ID = :AUDIT_ID})
end
