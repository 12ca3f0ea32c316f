-- A price list has dated versions, and a version has the prices.

create domain DOM_PRICE as numeric(18, 4);
create domain DOM_QUANTITY as numeric(18, 2);

create generator GEN_CRM_PRICELISTS_ID;

@rights Contractors, all read @drawn_key GEN_CRM_PRICELISTS_ID @view
create table CRM_PRICELISTS (
    PRICELIST_ID       DOM_ID primary key,
    PRICELIST_CODE     DOM_CODE,
    PRICELIST_NAME     DOM_SHORTSTRING not null,
    PRICELIST_CURRENCY DOM_CURRENCY references NOM_CURRENCY
);

-- Price list 0 serves wherever none is named.
insert into CRM_PRICELISTS (PRICELIST_ID, PRICELIST_NAME) values (0, 'default');

create trigger CRM_PRICELISTS_KEYS for CRM_PRICELISTS before insert or delete position 1
as
begin
    if (deleting and old.PRICELIST_ID = 0) then
        exception ERRNOPERMISSIONS;
    if (inserting and coalesce(new.PRICELIST_ID, -1) < 0) then
        new.PRICELIST_ID = next value for GEN_CRM_PRICELISTS_ID;
end

@rights Contractors, all read @key @drawn_key @view
create table CRM_PRICELIST_VERSIONS (
    VERSION_ID         DOM_ID,
    PRICELIST_ID       DOM_ID not null references CRM_PRICELISTS on delete cascade,
    VERSION_CODE       DOM_CODE,
    VERSION_NAME       DOM_SHORTSTRING not null,
    VERSION_VALID_FROM date
);

create unique index UNQ_CRM_PRICELIST_VERSIONS_DT on CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_VALID_FROM);

@rights Contractors, all read
create table CRM_PRODUCT_PRICES (
    PRODUCT_ID         DOM_ID references CRM_PRODUCTS on delete cascade,
    VERSION_ID         DOM_ID references CRM_PRICELIST_VERSIONS on delete cascade,
    PRODUCT_PRICE      DOM_PRICE,
    PRODUCT_QTY        DOM_QUANTITY default 1 not null, -- what the price is for
    PRODUCT_MIN_QTY    DOM_QUANTITY,
    PRODUCT_ROUND_TO   DOM_QUANTITY,
    PRODUCT_PRICE_CALC smallint default 0 check (PRODUCT_PRICE_CALC between 0 and 2), -- none, by quantity, fixed
    primary key (PRODUCT_ID, VERSION_ID)
);

@rights Contractors, all read
create table CRM_PRODUCT_PRICES_OPTIONS (
    PRODUCT_ID   DOM_ID references CRM_PRODUCTS on delete cascade,
    VERSION_ID   DOM_ID references CRM_PRICELIST_VERSIONS on delete cascade,
    OPTION_ID    DOM_ID references CRM_PRODUCT_OPTIONS on delete cascade,
    OPTION_PRICE DOM_PRICE,
    primary key (PRODUCT_ID, VERSION_ID, OPTION_ID)
);

-- Every option in every version, priced or not.
@rights Contractors, all read
create view VIEW_CRM_PRODUCT_PRICES_OPTS as
select O.PRODUCT_ID, V.VERSION_ID, O.OPTION_ID, P.OPTION_PRICE, O.OPTION_CODE, O.OPTION_NAME
from CRM_PRODUCT_OPTIONS O
cross join CRM_PRICELIST_VERSIONS V
left join CRM_PRODUCT_PRICES_OPTIONS P
    on P.PRODUCT_ID = O.PRODUCT_ID and P.VERSION_ID = V.VERSION_ID and P.OPTION_ID = O.OPTION_ID;

create trigger VIEW_CRM_PRODUCT_PRICES_OPTS_BU for VIEW_CRM_PRODUCT_PRICES_OPTS before update
as
begin
    if (new.OPTION_PRICE is null) then
        delete from CRM_PRODUCT_PRICES_OPTIONS
        where PRODUCT_ID = old.PRODUCT_ID and VERSION_ID = old.VERSION_ID and OPTION_ID = old.OPTION_ID;
    else
        update or insert into CRM_PRODUCT_PRICES_OPTIONS (PRODUCT_ID, VERSION_ID, OPTION_ID, OPTION_PRICE)
        values (old.PRODUCT_ID, old.VERSION_ID, old.OPTION_ID, new.OPTION_PRICE);
end

@macro price_columns()
PRODUCT_PRICE DOM_PRICE, PRODUCT_QTY DOM_QUANTITY, PRODUCT_MIN_QTY DOM_QUANTITY, PRODUCT_ROUND_TO DOM_QUANTITY,
PRODUCT_PRICE_CALC smallint
@end

@macro each_price_column()
PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY, PRODUCT_ROUND_TO, PRODUCT_PRICE_CALC
@end

@macro product_with_price(SOURCE, COLUMNS)
select T.PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, PARENT_ID, DEPARTMENT_ID, UNIT_ID, ${COLUMNS}
from ${SOURCE} T left join CRM_PRODUCT_PRICES P on P.PRODUCT_ID = T.PRODUCT_ID and P.VERSION_ID = :AVERSION_ID
@end

-- The catalogue's tree with the prices of a version. When none is given, it is the price list's latest that is valid
-- on the date, or else its undated one.
@rights all
create procedure GET_CRM_PRODUCT_PRICES (
    APRICELIST_ID DOM_ID = null, AVERSION_ID DOM_ID = null, APRICES_FOR_DATE date = null, AROOT DOM_ID = null,
    APREFIX varchar(255) = '', AROW_NO integer = 0, ALEVEL integer = 0)
returns (@product_tree_columns(), @price_columns(), PREFIX varchar(255), ROW_NO integer, ITEM_LEVEL integer)
as
begin
    if (AVERSION_ID is null) then
        select first 1 VERSION_ID from CRM_PRICELIST_VERSIONS
        where PRICELIST_ID = coalesce(:APRICELIST_ID, 0)
            and (VERSION_VALID_FROM <= coalesce(:APRICES_FOR_DATE, current_date) or VERSION_VALID_FROM is null)
        order by VERSION_VALID_FROM desc nulls last
        into :AVERSION_ID;

    ROW_NO = AROW_NO;
    for @product_with_price(CRM_PRODUCT_TREE(:AROOT, :APREFIX, :ALEVEL, null), @each_price_column(), PREFIX, ITEM_LEVEL)
        into @each_product_tree_column(), @each_price_column(), PREFIX, ITEM_LEVEL
    do
    begin
        ROW_NO = ROW_NO + 1;
        suspend;
    end
end

-- The products of a group, or with -1 of all groups, with the prices of a version.
@rights all
create procedure GET_CRM_ALL_PRODUCT_PRICES (AGROUP_ID DOM_ID, AVERSION_ID DOM_ID)
returns (@product_tree_columns(), @price_columns())
as
begin
    for @product_with_price(VIEW_CRM_PRODUCTS, @each_price_column())
        where :AGROUP_ID = -1 or PARENT_ID is not distinct from :AGROUP_ID
        into @each_product_tree_column(), @each_price_column()
    do
        suspend;
end

-- A price that says nothing is not stored. CHANGED_COLUMNS, where given, holds each column that the window changed
-- between commas (",PRODUCT_PRICE,"; blank for none), and only those are written: a colleague may have changed another
-- since the window read the price, and the value it read would put that back. A price he cleared meanwhile is taken
-- as one that says nothing. Without it every column is written.
@macro price_kept(COLUMN, STORED)
@changed_or_stored(${COLUMN}, ${STORED})
@end

@rights Contractors
create procedure UPDATE_CRM_PRODUCT_PRICES (PRODUCT_ID DOM_ID, VERSION_ID DOM_ID, @price_columns(),
    CHANGED_COLUMNS varchar(200) = null)
as
begin
    -- The price is held from here, so that what a colleague stored is read.
    if (CHANGED_COLUMNS is not null) then
    begin
        select @price_kept(PRODUCT_PRICE, P.PRODUCT_PRICE), @price_kept(PRODUCT_QTY, P.PRODUCT_QTY),
            @price_kept(PRODUCT_MIN_QTY, P.PRODUCT_MIN_QTY), @price_kept(PRODUCT_ROUND_TO, P.PRODUCT_ROUND_TO),
            @price_kept(PRODUCT_PRICE_CALC, P.PRODUCT_PRICE_CALC)
        from CRM_PRODUCT_PRICES P where P.PRODUCT_ID = :PRODUCT_ID and P.VERSION_ID = :VERSION_ID
        with lock
        into :PRODUCT_PRICE, :PRODUCT_QTY, :PRODUCT_MIN_QTY, :PRODUCT_ROUND_TO, :PRODUCT_PRICE_CALC;
        -- A first price starts from the defaults that the window shows and does not name as changed.
        if (row_count = 0) then
        begin
            PRODUCT_PRICE = @price_kept(PRODUCT_PRICE, null);
            PRODUCT_QTY = @price_kept(PRODUCT_QTY, 1);
            PRODUCT_MIN_QTY = @price_kept(PRODUCT_MIN_QTY, null);
            PRODUCT_ROUND_TO = @price_kept(PRODUCT_ROUND_TO, null);
            PRODUCT_PRICE_CALC = @price_kept(PRODUCT_PRICE_CALC, 1);
        end
    end
    if (coalesce(PRODUCT_PRICE, PRODUCT_MIN_QTY, PRODUCT_ROUND_TO) is null and coalesce(PRODUCT_QTY, 1) = 1
        and coalesce(PRODUCT_PRICE_CALC, 0) = 0) then
        delete from CRM_PRODUCT_PRICES where PRODUCT_ID = :PRODUCT_ID and VERSION_ID = :VERSION_ID;
    else
        update or insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, @each_price_column())
        values (:PRODUCT_ID, :VERSION_ID, :PRODUCT_PRICE, :PRODUCT_QTY, :PRODUCT_MIN_QTY, :PRODUCT_ROUND_TO,
                :PRODUCT_PRICE_CALC);
end

-- The copy is valid from today.
@rights Contractors
create procedure COPY_PRICELIST_VERSION (VERSION_ID DOM_ID, NEW_NAME DOM_SHORTSTRING)
returns (NEW_VERSION_ID DOM_ID)
as
begin
    insert into CRM_PRICELIST_VERSIONS (PRICELIST_ID, VERSION_CODE, VERSION_NAME, VERSION_VALID_FROM)
    select PRICELIST_ID, VERSION_CODE, :NEW_NAME, current_date from CRM_PRICELIST_VERSIONS where VERSION_ID = :VERSION_ID
    returning VERSION_ID into :NEW_VERSION_ID;
    if (NEW_VERSION_ID is null) then
        exception ERRNODATA;

    insert into CRM_PRODUCT_PRICES (PRODUCT_ID, VERSION_ID, @each_price_column())
    select PRODUCT_ID, :NEW_VERSION_ID, @each_price_column() from CRM_PRODUCT_PRICES where VERSION_ID = :VERSION_ID;
    insert into CRM_PRODUCT_PRICES_OPTIONS (PRODUCT_ID, VERSION_ID, OPTION_ID, OPTION_PRICE)
    select PRODUCT_ID, :NEW_VERSION_ID, OPTION_ID, OPTION_PRICE
    from CRM_PRODUCT_PRICES_OPTIONS where VERSION_ID = :VERSION_ID;
    suspend;
end
