-- Orders of clients, written alone or from a quote, with lines priced as a quote's are: from the order's own price
-- list on the order's date.

create exception ERRORDERENGAGEMENTOFCLIENT 'OrderEngagementOfClient';

-- The engagement of an order is one of the order's client that the caller may see; a new client leaves none.
@rights none @key
create table FDOCS_ORDERS (
    ORDER_ID               DOM_ID,
    ORDER_DATE             date not null,
    ORDER_NO               bigint,
    CONTRACTOR_ID          DOM_ID not null references CRM_CONTRACTORS,
    CONTRACTOR_EMPLOYEE_ID DOM_ID references CRM_CONTRACTOR_EMPLOYEES on delete set null,
    EMPLOYEE_ID            DOM_ID not null references EMPLOYEE,
    ORDER_TITLE            varchar(255),
    ORDER_NOTE             varchar(4096),
    ENGAGEMENT_ID          DOM_ID references AUDIT_AUDITS on delete set null,
    PRICELIST_ID           DOM_ID references CRM_PRICELISTS on delete set null,
    QUOTE_ID               DOM_ID references FDOCS_QUOTES on delete set null,
    ORDER_STAGE            smallint default 0 not null check (ORDER_STAGE between 0 and 2),
    IS_BILLABLE            DOM_BOOLEAN default 1,
    IS_REGULAR             DOM_BOOLEAN default 1
);

create trigger FDOCS_ORDERS_ENGAGEMENT for FDOCS_ORDERS before insert or update position 1
as
begin
    if (new.ENGAGEMENT_ID is not null and (inserting or new.ENGAGEMENT_ID is distinct from old.ENGAGEMENT_ID
        or new.CONTRACTOR_ID <> old.CONTRACTOR_ID)) then
        if (not exists (select 1 from VIEW_CRM_CONTRACTOR_ENGAGEMENTS E
                        where E.AUDIT_ID = new.ENGAGEMENT_ID and E.CONTRACTOR_ID = new.CONTRACTOR_ID)) then
            exception ERRORDERENGAGEMENTOFCLIENT;
end

create trigger FDOCS_ORDERS_REPRICE for FDOCS_ORDERS after update position 1
as
begin
    if (new.PRICELIST_ID is distinct from old.PRICELIST_ID or new.ORDER_DATE <> old.ORDER_DATE) then
        update FDOCS_ORDER_ITEMS set PRODUCT_SUM = null where ORDER_ID = new.ORDER_ID;
end

@rights none @key
create table FDOCS_ORDER_ITEMS (
    ITEM_ID          DOM_ID,
    ORDER_ID         DOM_ID not null references FDOCS_ORDERS on delete cascade,
    ITEM_NO          integer,
    PRODUCT_ID       DOM_ID not null references CRM_PRODUCTS,
    PRODUCT_QTY      DOM_QUANTITY default 1 not null,
    PRODUCT_DISCOUNT DOM_DISCOUNT,
    PRODUCT_SUM      DOM_MONEY,
    PRODUCT_NOTE     varchar(255)
);

create trigger FDOCS_ORDER_ITEMS_PRICE for FDOCS_ORDER_ITEMS before insert or update position 1
as
begin
    select FDOCS_LINE_SUM(PRICELIST_ID, ORDER_DATE, new.PRODUCT_ID, new.PRODUCT_QTY) from FDOCS_ORDERS
    where ORDER_ID = new.ORDER_ID
    into new.PRODUCT_SUM;
end

-- A key is drawn by the server and returned: a caller's key is refused.
@rights Contractors @writes FDOCS_ORDERS
create view VIEW_FDOCS_ORDERS as
select O.ORDER_ID, O.ORDER_DATE, O.ORDER_NO, O.CONTRACTOR_ID, O.CONTRACTOR_EMPLOYEE_ID, O.EMPLOYEE_ID, O.ORDER_TITLE,
    O.ORDER_NOTE, O.ENGAGEMENT_ID, O.PRICELIST_ID, O.QUOTE_ID, O.ORDER_STAGE, O.IS_BILLABLE, O.IS_REGULAR,
    (select sum(@discounted(I.PRODUCT_SUM, I.PRODUCT_DISCOUNT)) from FDOCS_ORDER_ITEMS I
     where I.ORDER_ID = O.ORDER_ID) as ORDER_TOTAL
from FDOCS_ORDERS O;

create trigger VIEW_FDOCS_ORDERS_KEY for VIEW_FDOCS_ORDERS before insert position 10
as
begin
    if (new.ORDER_ID >= 1) then
        exception ERRINCORRECTOPERATION;
end

@rights Contractors @writes FDOCS_ORDER_ITEMS
create view VIEW_FDOCS_ORDER_ITEMS as
select ITEM_ID, ORDER_ID, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, PRODUCT_NOTE,
    @discounted(PRODUCT_SUM, PRODUCT_DISCOUNT) as PRODUCT_TOTAL_SUM
from FDOCS_ORDER_ITEMS;

create trigger VIEW_FDOCS_ORDER_ITEMS_KEY for VIEW_FDOCS_ORDER_ITEMS before insert position 10
as
begin
    if (new.ITEM_ID >= 1) then
        exception ERRINCORRECTOPERATION;
end
