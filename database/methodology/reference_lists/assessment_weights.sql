-- The points that a yes and a no earn for each of the five questions by which a control activity is assessed.

create domain DOM_ASSESSMENT_WEIGHT as smallint default 0 not null;

@macro each_weight()
IS_APPROPRIATELY_PLANNED_Y, IS_APPROPRIATELY_PLANNED_N,
IS_PERSON_SUITABLE_Y, IS_PERSON_SUITABLE_N,
IS_EMBEDDED_Y, IS_EMBEDDED_N,
IS_PERFORMED_IN_SERIES_Y, IS_PERFORMED_IN_SERIES_N,
IS_EFFECTIVE_Y, IS_EFFECTIVE_N
@end

@checked_list_rights() @twin AUDIT_CONTROL_ACTIONS_AS_WEI replacing STEP_ID
create table METHOD_CONTROL_ACTIONS_AS_WEI (
    @list_section(),
    IS_APPROPRIATELY_PLANNED_Y DOM_ASSESSMENT_WEIGHT,
    IS_APPROPRIATELY_PLANNED_N DOM_ASSESSMENT_WEIGHT,
    IS_PERSON_SUITABLE_Y       DOM_ASSESSMENT_WEIGHT,
    IS_PERSON_SUITABLE_N       DOM_ASSESSMENT_WEIGHT,
    IS_EMBEDDED_Y              DOM_ASSESSMENT_WEIGHT,
    IS_EMBEDDED_N              DOM_ASSESSMENT_WEIGHT,
    IS_PERFORMED_IN_SERIES_Y   DOM_ASSESSMENT_WEIGHT,
    IS_PERFORMED_IN_SERIES_N   DOM_ASSESSMENT_WEIGHT,
    IS_EFFECTIVE_Y             DOM_ASSESSMENT_WEIGHT,
    IS_EFFECTIVE_N             DOM_ASSESSMENT_WEIGHT,
    primary key (STEP_ID)
);

-- One row for every owner, with zeros until its weights are first saved.
@list_rights() @twin VIEW_AUDIT_CONTROL_ACTION_AS_W
create view VIEW_METHOD_CONTROL_ACTION_AS_W as
select O.@list_owner(),
    coalesce(W.IS_APPROPRIATELY_PLANNED_Y, 0) as WIS_APPROPRIATELY_PLANNED_Y,
    coalesce(W.IS_APPROPRIATELY_PLANNED_N, 0) as WIS_APPROPRIATELY_PLANNED_N,
    coalesce(W.IS_PERSON_SUITABLE_Y, 0) as WIS_PERSON_SUITABLE_Y,
    coalesce(W.IS_PERSON_SUITABLE_N, 0) as WIS_PERSON_SUITABLE_N,
    coalesce(W.IS_EMBEDDED_Y, 0) as WIS_EMBEDDED_Y,
    coalesce(W.IS_EMBEDDED_N, 0) as WIS_EMBEDDED_N,
    coalesce(W.IS_PERFORMED_IN_SERIES_Y, 0) as WIS_PERFORMED_IN_SERIES_Y,
    coalesce(W.IS_PERFORMED_IN_SERIES_N, 0) as WIS_PERFORMED_IN_SERIES_N,
    coalesce(W.IS_EFFECTIVE_Y, 0) as WIS_EFFECTIVE_Y,
    coalesce(W.IS_EFFECTIVE_N, 0) as WIS_EFFECTIVE_N
from {method: AUDIT_STEPS}{audit: VIEW_CURRENT_EMPLOYEE_TEAMS} O
left join METHOD_CONTROL_ACTIONS_AS_WEI W on W.@list_owner() = O.@list_owner();

-- An engagement's weights change only in their own editor, which the engagement's structure editor opens only for a
-- member whose login may edit approaches.
@twin AUDIT_CONTROL_ACTION_AS_W_SET
create trigger METHOD_CONTROL_ACTION_AS_W_SET for VIEW_METHOD_CONTROL_ACTION_AS_W before update
as
begin
    {audit: @check_whole_method_is_editable_by(old.AUDIT_ID, STRUCTURE)}
    update or insert into METHOD_CONTROL_ACTIONS_AS_WEI (@list_owner(), @each_weight())
    values (old.@list_owner(),
            new.WIS_APPROPRIATELY_PLANNED_Y, new.WIS_APPROPRIATELY_PLANNED_N,
            new.WIS_PERSON_SUITABLE_Y, new.WIS_PERSON_SUITABLE_N,
            new.WIS_EMBEDDED_Y, new.WIS_EMBEDDED_N,
            new.WIS_PERFORMED_IN_SERIES_Y, new.WIS_PERFORMED_IN_SERIES_N,
            new.WIS_EFFECTIVE_Y, new.WIS_EFFECTIVE_N);
end
