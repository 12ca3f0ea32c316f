-- What risks and control activities are classified by. These lists belong to the whole database.

@rights Nomenclatures, all read @key @drawn_key @view
create table RISK_CATEGORIES (
    CATEGORY_ID   DOM_ID,
    CATEGORY_CODE DOM_CODE,
    CATEGORY_NAME varchar(150) not null
);

@rights Nomenclatures, all read @key @drawn_key @view
create table RISK_CATEGORY_TYPES (
    TYPE_ID     DOM_ID,
    CATEGORY_ID DOM_ID not null references RISK_CATEGORIES on delete cascade,
    TYPE_CODE   DOM_CODE,
    TYPE_NAME   varchar(150) not null
);

@rights Nomenclatures, all read @key @drawn_key @view
create table CONTROL_COMPONENTS (
    COMPONENT_ID   DOM_ID,
    COMPONENT_CODE DOM_CODE,
    COMPONENT_NAME varchar(150) not null
);

@rights Nomenclatures, all read @key @drawn_key @view
create table CONTROL_PRINCIPLES (
    PRINCIPLE_ID   DOM_ID,
    CONTROL_ID     DOM_ID not null references CONTROL_COMPONENTS on delete cascade,
    PRINCIPLE_CODE DOM_CODE,
    PRINCIPLE_NAME varchar(150) not null
);

@rights Nomenclatures, all read @key @drawn_key @view
create table CONTROL_FOCUS (
    FOCUS_ID     DOM_ID,
    PRINCIPLE_ID DOM_ID not null references CONTROL_PRINCIPLES on delete cascade,
    FOCUS_CODE   DOM_CODE,
    FOCUS_NAME   varchar(255) not null
);

@macro find_entry(TABLE, PREFIX, IS_SIBLING)
select min(${PREFIX}_ID) from ${TABLE}
where ${IS_SIBLING} and iif(:${PREFIX}_CODE <> '', ${PREFIX}_CODE = :${PREFIX}_CODE, ${PREFIX}_NAME = :${PREFIX}_NAME)
into :ID;
@end

-- For the import of a methodology: gives the entry with the code or, when no code is given, with the name, and
-- adds it if there is none, under a key that no stored entry has (ROW names it as :ID). When neither is given, the
-- procedure ends. Two imports at once that bring the same new entry would each miss the other's and add it: the one
-- that is about to add it takes the turn of its code or name first and looks again.
@macro find_or_add_entry(TABLE, PREFIX, IS_SIBLING, ROW)
ID = null;
if (${PREFIX}_CODE <> '' or ${PREFIX}_NAME <> '') then
    @find_entry(${TABLE}, ${PREFIX}, ${IS_SIBLING})
else
    exit;
if (ID is null) then
begin
    execute procedure CORE_TAKE_TURN('${TABLE}', hash(iif(:${PREFIX}_CODE <> '', :${PREFIX}_CODE, :${PREFIX}_NAME)));
    @find_entry(${TABLE}, ${PREFIX}, ${IS_SIBLING})
end
if (ID is null) then
begin
    @free_key(ID, GEN_${TABLE}_ID, ${TABLE}, ${PREFIX}_ID)
    insert into ${TABLE} ${ROW};
end
${PREFIX}_ID = ID;
@end

@rights Methods
create procedure FIND_OR_ADD_RISK_TYPE (
    CATEGORY_CODE DOM_CODE, CATEGORY_NAME varchar(150), TYPE_CODE DOM_CODE, TYPE_NAME varchar(150))
returns (CATEGORY_ID DOM_ID, TYPE_ID DOM_ID)
as
declare ID DOM_ID;
begin
    @find_or_add_entry(RISK_CATEGORIES, CATEGORY, true,
        (CATEGORY_ID, CATEGORY_CODE, CATEGORY_NAME) values (:ID, :CATEGORY_CODE, :CATEGORY_NAME))
    @find_or_add_entry(RISK_CATEGORY_TYPES, TYPE, CATEGORY_ID = :CATEGORY_ID,
        (TYPE_ID, CATEGORY_ID, TYPE_CODE, TYPE_NAME) values (:ID, :CATEGORY_ID, :TYPE_CODE, :TYPE_NAME))
end

@rights Methods
create procedure FIND_OR_ADD_CONTROL_FOCUS (
    COMPONENT_CODE DOM_CODE, COMPONENT_NAME varchar(150), PRINCIPLE_CODE DOM_CODE, PRINCIPLE_NAME varchar(150),
    FOCUS_CODE DOM_CODE, FOCUS_NAME varchar(255))
returns (COMPONENT_ID DOM_ID, PRINCIPLE_ID DOM_ID, FOCUS_ID DOM_ID)
as
declare ID DOM_ID;
begin
    @find_or_add_entry(CONTROL_COMPONENTS, COMPONENT, true,
        (COMPONENT_ID, COMPONENT_CODE, COMPONENT_NAME) values (:ID, :COMPONENT_CODE, :COMPONENT_NAME))
    @find_or_add_entry(CONTROL_PRINCIPLES, PRINCIPLE, CONTROL_ID = :COMPONENT_ID,
        (PRINCIPLE_ID, CONTROL_ID, PRINCIPLE_CODE, PRINCIPLE_NAME) values (:ID, :COMPONENT_ID, :PRINCIPLE_CODE,
            :PRINCIPLE_NAME))
    @find_or_add_entry(CONTROL_FOCUS, FOCUS, PRINCIPLE_ID = :PRINCIPLE_ID,
        (FOCUS_ID, PRINCIPLE_ID, FOCUS_CODE, FOCUS_NAME) values (:ID, :PRINCIPLE_ID, :FOCUS_CODE, :FOCUS_NAME))
end
