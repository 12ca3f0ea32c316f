-- The catalogue: groups and products in one tree.

@rights Contractors, all read @key @drawn_key @view
create table CRM_PRODUCT_UNITS (
    UNIT_ID   DOM_ID,
    UNIT_NAME varchar(20) not null
);

@rights Contractors, all read @key @drawn_key
create table CRM_PRODUCTS (
    PRODUCT_ID          DOM_ID,
    PRODUCT_CODE        DOM_CODE,
    PRODUCT_NAME        varchar(150) not null,
    PRODUCT_TYPE        smallint default 1 check (PRODUCT_TYPE between 0 and 2), -- group, service, product
    PARENT_ID           DOM_ID references CRM_PRODUCTS on delete set null,
    DEPARTMENT_ID       DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    UNIT_ID             DOM_ID references CRM_PRODUCT_UNITS,
    INCLUDE_ALL_OPTIONS DOM_BOOLEAN
);

@refuses_ring(CRM_PRODUCTS, PRODUCT_ID)

create trigger CRM_PRODUCTS_TOP_LEVEL for CRM_PRODUCTS before insert or update position 10
as
begin
    new.PARENT_ID = nullif(new.PARENT_ID, 0);
end

@rights Contractors, all read @writes CRM_PRODUCTS
create view VIEW_CRM_PRODUCTS as
select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID, UNIT_ID, INCLUDE_ALL_OPTIONS
from CRM_PRODUCTS where PRODUCT_TYPE > 0;

@rights Contractors, all read @writes CRM_PRODUCTS
create view VIEW_CRM_PRODUCT_GROUPS as
select PRODUCT_ID as GROUP_ID, PRODUCT_CODE as GROUP_CODE, PRODUCT_NAME as GROUP_NAME, PARENT_ID, DEPARTMENT_ID,
    PRODUCT_TYPE
from CRM_PRODUCTS where PRODUCT_TYPE = 0;

create trigger VIEW_CRM_PRODUCT_GROUPS_TYPE for VIEW_CRM_PRODUCT_GROUPS before insert or update position 10
as
begin
    new.PRODUCT_TYPE = 0;
end

@rights Contractors, all read @key @drawn_key @view
create table CRM_PRODUCT_OPTIONS (
    OPTION_ID          DOM_ID,
    PRODUCT_ID         DOM_ID not null references CRM_PRODUCTS on delete cascade,
    OPTION_CODE        DOM_CODE,
    OPTION_NAME        DOM_SHORTSTRING not null,
    OPTION_DESCRIPTION varchar(255)
);

@macro product_tree_columns()
PRODUCT_ID DOM_ID, PRODUCT_CODE DOM_CODE, PRODUCT_NAME varchar(150), PRODUCT_TYPE smallint, PARENT_ID DOM_ID,
DEPARTMENT_ID DOM_ID, UNIT_ID DOM_ID
@end

@macro each_product_tree_column()
PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID, UNIT_ID
@end

-- All that lies under AROOT, depth first: groups before products, each by name. A row without a department takes that
-- of the nearest group above it.
@rights none
create procedure CRM_PRODUCT_TREE (AROOT DOM_ID, APREFIX varchar(255), ALEVEL integer, ADEPARTMENT_ID DOM_ID)
returns (@product_tree_columns(), PREFIX varchar(255), ITEM_LEVEL integer)
as
begin
    for select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, coalesce(DEPARTMENT_ID, :ADEPARTMENT_ID),
            UNIT_ID, :APREFIX || '  ', :ALEVEL
        from CRM_PRODUCTS where PARENT_ID is not distinct from :AROOT order by sign(PRODUCT_TYPE), PRODUCT_NAME
        into @each_product_tree_column(), PREFIX, ITEM_LEVEL
    do
    begin
        suspend;
        if (PRODUCT_TYPE = 0) then
            for select * from CRM_PRODUCT_TREE(:PRODUCT_ID, :PREFIX, :ALEVEL + 1, :DEPARTMENT_ID)
                into @each_product_tree_column(), PREFIX, ITEM_LEVEL
            do
                suspend;
    end
end

-- The catalogue to choose from. Without a root, a row that stands for "no group" comes first.
@rights all
create procedure GET_CRM_PRODUCTS (AROOT DOM_ID, APREFIX varchar(255), ANO_GROUP_TEXT varchar(150))
returns (@product_tree_columns(), PREFIX varchar(255), ITEM_LEVEL integer)
as
begin
    if (AROOT is null) then
    begin
        PRODUCT_NAME = ANO_GROUP_TEXT;
        PRODUCT_TYPE = 0;
        PREFIX = APREFIX;
        ITEM_LEVEL = 0;
        suspend;
    end
    for select * from CRM_PRODUCT_TREE(:AROOT, :APREFIX, 0, null) into @each_product_tree_column(), PREFIX, ITEM_LEVEL
    do
        suspend;
end

-- With its characteristics and options, but without its prices.
@rights Contractors
create procedure COPY_CRM_PRODUCT (OLD_PRODUCT_ID DOM_ID, NEW_PRODUCT_NAME varchar(150) = null)
returns (PRODUCT_ID DOM_ID)
as
declare OPTION_ID DOM_ID;
begin
    insert into CRM_PRODUCTS
        (PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID, UNIT_ID, INCLUDE_ALL_OPTIONS)
    select PRODUCT_CODE, coalesce(:NEW_PRODUCT_NAME, left('Copy of ' || PRODUCT_NAME, 60)), PRODUCT_TYPE, PARENT_ID,
        DEPARTMENT_ID, UNIT_ID, INCLUDE_ALL_OPTIONS
    from CRM_PRODUCTS where PRODUCT_ID = :OLD_PRODUCT_ID
    returning PRODUCT_ID into :PRODUCT_ID;
    if (PRODUCT_ID is null) then
        exception ERRNODATA;

    insert into CRM_PRODUCT_CHARACTERISTIC (PRODUCT_ID, CHARACTERISTIC_ID)
    select :PRODUCT_ID, CHARACTERISTIC_ID from CRM_PRODUCT_CHARACTERISTIC where PRODUCT_ID = :OLD_PRODUCT_ID;
    insert into CRM_PRODUCT_CHARACTERISTICS (PRODUCT_ID, CHARACTERISTICS_ID)
    select :PRODUCT_ID, CHARACTERISTICS_ID from CRM_PRODUCT_CHARACTERISTICS where PRODUCT_ID = :OLD_PRODUCT_ID;

    for select * from CRM_PRODUCT_OPTIONS where PRODUCT_ID = :OLD_PRODUCT_ID order by OPTION_ID as cursor ORIGINAL do
    begin
        insert into CRM_PRODUCT_OPTIONS (PRODUCT_ID, OPTION_CODE, OPTION_NAME, OPTION_DESCRIPTION)
        values (:PRODUCT_ID, :ORIGINAL.OPTION_CODE, :ORIGINAL.OPTION_NAME, :ORIGINAL.OPTION_DESCRIPTION)
        returning OPTION_ID into :OPTION_ID;
        insert into CRM_PRODUCT_OPTION_CHARACTS (OPTION_ID, CHARACTERISTIC_ID)
        select :OPTION_ID, CHARACTERISTIC_ID from CRM_PRODUCT_OPTION_CHARACTS where OPTION_ID = :ORIGINAL.OPTION_ID;
    end
    suspend;
end
