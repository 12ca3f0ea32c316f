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
    IS_REGULAR             DOM_BOOLEAN default 1,
    @folder_and_thread()
);

@fdocs_folder_and_thread(FDOCS_ORDERS, 'Order')

create trigger FDOCS_ORDERS_ENGAGEMENT for FDOCS_ORDERS before insert or update position 1
as
begin
    -- A merge of duplicate clients moves the order's engagement along with it, before or after it, and may do so for
    -- one who does not list engagements.
    if (new.ENGAGEMENT_ID is not null and (inserting or new.ENGAGEMENT_ID is distinct from old.ENGAGEMENT_ID
        or new.CONTRACTOR_ID <> old.CONTRACTOR_ID
        and MERGE_IS_MOVING('CRM_CONTRACTORS', old.CONTRACTOR_ID, new.CONTRACTOR_ID) = 0)) then
        if (not exists (select 1 from VIEW_CRM_CONTRACTOR_ENGAGEMENTS E
                        where E.AUDIT_ID = new.ENGAGEMENT_ID and E.CONTRACTOR_ID = new.CONTRACTOR_ID)) then
            exception ERRORDERENGAGEMENTOFCLIENT;
end

-- The author of an order stays with it.
create trigger EMPLOYEE_KEEP_ORDERS for EMPLOYEE before delete position 56
as
begin
    if (exists (select 1 from FDOCS_ORDERS where EMPLOYEE_ID = old.EMPLOYEE_ID)) then
        exception ERRRECORDINUSE;
end

-- A client's orders stay with it: the client is not deleted while one names it.
create trigger CRM_CONTRACTORS_KEEP_ORDERS for CRM_CONTRACTORS before delete position 14
as
begin
    if (exists (select 1 from FDOCS_ORDERS where CONTRACTOR_ID = old.CONTRACTOR_ID)) then
        exception ERRRECORDINUSE;
end

@fdocs_lines(FDOCS_ORDERS, FDOCS_ORDER_ITEMS, ORDER_ID, ORDER_DATE)

-- A key is drawn by the server and returned: a caller's key is refused.
@rights Contractors @writes FDOCS_ORDERS
create view VIEW_FDOCS_ORDERS as
select O.ORDER_ID, O.ORDER_DATE, O.ORDER_NO, O.CONTRACTOR_ID, O.CONTRACTOR_EMPLOYEE_ID, O.EMPLOYEE_ID, O.ORDER_TITLE,
    O.ORDER_NOTE, O.ENGAGEMENT_ID, O.PRICELIST_ID, O.QUOTE_ID, O.ORDER_STAGE, O.IS_BILLABLE, O.IS_REGULAR,
    O.FOLDER_ID, O.THREAD_ID,
    (select sum(@discounted(I.PRODUCT_SUM, I.PRODUCT_DISCOUNT)) from FDOCS_ORDER_ITEMS I
     where I.ORDER_ID = O.ORDER_ID) as ORDER_TOTAL
from FDOCS_ORDERS O;

@fdocs_key_guard(VIEW_FDOCS_ORDERS, ORDER_ID)

-- Merged clients leave their orders to the client that remains.
@merge_clients_in('FDOCS_ORDERS', 'CONTRACTOR_ID')
