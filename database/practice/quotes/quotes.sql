-- Quotes to clients. A line is priced by the server from the quote's own price list as it stood on the quote's date:
-- the latest version of that list valid on or before the date, or else its undated one.

create exception ERRPRODUCTHASNOPRICE 'ProductHasNoPrice';

create domain DOM_QUOTE_STATE as smallint default 0 not null check (value between 0 and 5);
create domain DOM_DISCOUNT as smallint default 0 not null check (value between 0 and 100);

-- The amount of a line before its discount: the quantity, or the price's minimum when that is more, at the price for
-- the quantity that the price is for (one when none is given). A product without a price in that version is refused:
-- no line is stored at an amount that nobody set.
@rights all
create function FDOCS_LINE_SUM (PRICELIST_ID DOM_ID, PRICE_DATE date, PRODUCT_ID DOM_ID, PRODUCT_QTY DOM_QUANTITY)
returns DOM_MONEY
as
declare variable VERSION_ID DOM_ID;
declare variable PRICE DOM_PRICE;
declare variable PER numeric(18, 4);
declare variable MIN_QTY DOM_QUANTITY;
begin
    select first 1 VERSION_ID from CRM_PRICELIST_VERSIONS
    where PRICELIST_ID = coalesce(:PRICELIST_ID, 0)
        and (VERSION_VALID_FROM <= coalesce(:PRICE_DATE, current_date) or VERSION_VALID_FROM is null)
    order by VERSION_VALID_FROM desc nulls last
    into :VERSION_ID;
    select PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY from CRM_PRODUCT_PRICES
    where PRODUCT_ID = :PRODUCT_ID and VERSION_ID = :VERSION_ID
    into :PRICE, :PER, :MIN_QTY;
    if (PRICE is null) then
        exception ERRPRODUCTHASNOPRICE;
    if (coalesce(PER, 0) = 0) then
        PER = 1;
    return cast(maxvalue(PRODUCT_QTY, coalesce(MIN_QTY, 0)) * PRICE / PER as DOM_MONEY);
end

-- The author is the employee who wrote the quote, and whoever sets the state "Approved" is named as its approver; the
-- server stamps both, whatever the caller sends. A quote taken back to a draft or to waiting loses its approver.
@rights none @key
create table FDOCS_QUOTES (
    QUOTE_ID       DOM_ID,
    QUOTE_DATE     date not null,
    QUOTE_VALID_TO date,
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete set null,
    EMPLOYEE_ID    DOM_ID not null references EMPLOYEE,
    QUOTE_NOTES    varchar(4096),
    QUOTE_STATE    DOM_QUOTE_STATE,
    APPROVED_BY    DOM_ID references EMPLOYEE on delete set null,
    PRICELIST_ID   DOM_ID references CRM_PRICELISTS on delete set null,
    ATTENTION_OF   DOM_ID references CRM_CONTRACTOR_EMPLOYEES on delete set null
);

create trigger FDOCS_QUOTES_STAMPS for FDOCS_QUOTES before insert or update position 1
as
begin
    if (inserting) then
        new.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    else
        new.EMPLOYEE_ID = old.EMPLOYEE_ID;
    if (new.EMPLOYEE_ID is null) then
        exception ERRNOPERMISSIONS;
    if (new.QUOTE_STATE < 2) then
        new.APPROVED_BY = null;
    else if (new.QUOTE_STATE = 2 and (inserting or old.QUOTE_STATE <> 2)) then
        new.APPROVED_BY = CURRENT_EMPLOYEE_ID();
    else if (inserting) then
        new.APPROVED_BY = null;
    else
        new.APPROVED_BY = old.APPROVED_BY;
end

-- Another price list or date prices every line again.
create trigger FDOCS_QUOTES_REPRICE for FDOCS_QUOTES after update position 1
as
begin
    if (new.PRICELIST_ID is distinct from old.PRICELIST_ID or new.QUOTE_DATE <> old.QUOTE_DATE) then
        update FDOCS_QUOTE_ITEMS set PRODUCT_SUM = null where QUOTE_ID = new.QUOTE_ID;
end

@rights none @key
create table FDOCS_QUOTE_ITEMS (
    ITEM_ID          DOM_ID,
    QUOTE_ID         DOM_ID not null references FDOCS_QUOTES on delete cascade,
    ITEM_NO          integer,
    PRODUCT_ID       DOM_ID not null references CRM_PRODUCTS,
    PRODUCT_QTY      DOM_QUANTITY default 1 not null,
    PRODUCT_DISCOUNT DOM_DISCOUNT,
    PRODUCT_SUM      DOM_MONEY, -- before the discount
    PRODUCT_NOTE     varchar(255)
);

create trigger FDOCS_QUOTE_ITEMS_PRICE for FDOCS_QUOTE_ITEMS before insert or update position 1
as
begin
    select FDOCS_LINE_SUM(PRICELIST_ID, QUOTE_DATE, new.PRODUCT_ID, new.PRODUCT_QTY) from FDOCS_QUOTES
    where QUOTE_ID = new.QUOTE_ID
    into new.PRODUCT_SUM;
end

@macro discounted(SUM, DISCOUNT)
cast(${SUM} * (100 - ${DISCOUNT}) / 100.00 as DOM_MONEY)
@end

-- The quotes with their total after the discounts; null for a quote without lines. A key is drawn by the server and
-- returned: a caller's key is refused.
@rights Contractors @writes FDOCS_QUOTES
create view VIEW_FDOCS_QUOTES as
select Q.QUOTE_ID, Q.QUOTE_DATE, Q.QUOTE_VALID_TO, Q.CONTRACTOR_ID, Q.EMPLOYEE_ID, Q.QUOTE_NOTES, Q.QUOTE_STATE,
    Q.APPROVED_BY, Q.PRICELIST_ID, Q.ATTENTION_OF,
    (select sum(@discounted(I.PRODUCT_SUM, I.PRODUCT_DISCOUNT)) from FDOCS_QUOTE_ITEMS I
     where I.QUOTE_ID = Q.QUOTE_ID) as QUOTE_TOTAL
from FDOCS_QUOTES Q;

create trigger VIEW_FDOCS_QUOTES_KEY for VIEW_FDOCS_QUOTES before insert position 10
as
begin
    if (new.QUOTE_ID >= 1) then
        exception ERRINCORRECTOPERATION;
end

@rights Contractors @writes FDOCS_QUOTE_ITEMS
create view VIEW_FDOCS_QUOTE_ITEMS as
select ITEM_ID, QUOTE_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, PRODUCT_NOTE,
    @discounted(PRODUCT_SUM, PRODUCT_DISCOUNT) as PRODUCT_TOTAL_SUM
from FDOCS_QUOTE_ITEMS;

create trigger VIEW_FDOCS_QUOTE_ITEMS_KEY for VIEW_FDOCS_QUOTE_ITEMS before insert position 10
as
begin
    if (new.ITEM_ID >= 1) then
        exception ERRINCORRECTOPERATION;
end
