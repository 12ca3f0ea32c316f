-- Quotes to clients. A line is priced by the server from the quote's own price list as it stood on the quote's date:
-- the latest version of that list valid on or before the date, or else its undated one.

create exception ERRPRODUCTHASNOPRICE 'ProductHasNoPrice';

create domain DOM_QUOTE_STATE as smallint default 0 not null check (value between 0 and 5);
create domain DOM_DISCOUNT as smallint default 0 not null check (value between 0 and 100);

-- The amount of a line before its discount: the quantity, or the price's minimum when that is more, at the price for
-- the quantity that the price is for (one when none is given). A product without a price in that version is refused:
-- no line is stored at an amount that nobody set. The price lists are every employee's to read, and nobody else's: a
-- function open to all is open to every login, so one that is no employee's is refused.
-- A reader of committed rows may miss the newest version at the moment that another user's change of it is taken back,
-- and find an older one: the version is looked up twice, and where the two looks differ the line is refused as a
-- change at the same moment. Once taken back, the version is there to the second look.
@macro newest_price_version(INTO)
    select first 1 VERSION_ID from CRM_PRICELIST_VERSIONS
    where PRICELIST_ID = coalesce(:PRICELIST_ID, 0)
        and (VERSION_VALID_FROM <= coalesce(:PRICE_DATE, current_date) or VERSION_VALID_FROM is null)
    order by VERSION_VALID_FROM desc nulls last
    into ${INTO};
@end

@rights all
create function FDOCS_LINE_SUM (PRICELIST_ID DOM_ID, PRICE_DATE date, PRODUCT_ID DOM_ID, PRODUCT_QTY DOM_QUANTITY)
returns DOM_MONEY
as
declare variable VERSION_ID DOM_ID;
declare variable SEEN_AGAIN DOM_ID;
declare variable PRICE DOM_PRICE;
declare variable PER numeric(18, 4);
declare variable MIN_QTY DOM_QUANTITY;
begin
    if (CURRENT_EMPLOYEE_ID() is null and USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
    @newest_price_version(:VERSION_ID)
    @newest_price_version(:SEEN_AGAIN)
    if (SEEN_AGAIN is distinct from VERSION_ID) then
        exception ERRCHANGEDBYANOTHERUSER;
    select PRODUCT_PRICE, PRODUCT_QTY, PRODUCT_MIN_QTY from CRM_PRODUCT_PRICES
    where PRODUCT_ID = :PRODUCT_ID and VERSION_ID = :VERSION_ID
    into :PRICE, :PER, :MIN_QTY;
    if (PRICE is null) then
        exception ERRPRODUCTHASNOPRICE;
    if (coalesce(PER, 0) = 0) then
        PER = 1;
    return cast(maxvalue(PRODUCT_QTY, coalesce(MIN_QTY, 0)) * PRICE / PER as DOM_MONEY);
end

@macro discounted(SUM, DISCOUNT)
cast(${SUM} * (100 - ${DISCOUNT}) / 100.00 as DOM_MONEY)
@end

-- A view that draws its rows' keys at the server refuses a key that the caller chose, for a new row and as a change:
-- a key moved ahead of the generator would be the one it hands out to a colleague's next row, whose save would fail.
@macro fdocs_key_guard(VIEW, KEY)
create trigger ${VIEW}_KEY for ${VIEW} before insert or update position 10
as
begin
    if (inserting and new.${KEY} >= 1 or updating and new.${KEY} is distinct from old.${KEY}) then
        exception ERRINCORRECTOPERATION;
end
@end

-- A quote or an order has its own attachment folder and discussion, made with it, kept by every change and deleted
-- with it: whatever a caller sends for them, no row names another record's folder.
@macro fdocs_folder_and_thread(TABLE, OBJECT_TYPE)
create trigger ${TABLE}_FOLDER for ${TABLE} before insert or update position 5
as
begin
    if (updating) then
    begin
        new.FOLDER_ID = old.FOLDER_ID;
        new.THREAD_ID = old.THREAD_ID;
    end
    else
    begin
        new.FOLDER_ID = null;
        new.THREAD_ID = null;
        @create_folder_and_thread(${OBJECT_TYPE})
    end
end

create trigger ${TABLE}_FOLDER_ALONG for ${TABLE} after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
    delete from DISCUSSION_THREADS where THREAD_ID = old.THREAD_ID;
end
@end

-- The lines of a quote or an order DOCS, keyed by KEY and priced on its day DATE: each line is priced by the server
-- whenever it is written, and another price list or date prices every line again. The view shows each line's sum
-- after its discount.
@macro fdocs_lines(DOCS, ITEMS, KEY, DATE)
create trigger ${DOCS}_REPRICE for ${DOCS} after update position 1
as
begin
    if (new.PRICELIST_ID is distinct from old.PRICELIST_ID or new.${DATE} <> old.${DATE}) then
        update ${ITEMS} set PRODUCT_SUM = null where ${KEY} = new.${KEY};
end

@rights none @key
create table ${ITEMS} (
    ITEM_ID          DOM_ID,
    ${KEY}         DOM_ID not null references ${DOCS} on delete cascade,
    ITEM_NO          integer,
    PRODUCT_ID       DOM_ID not null references CRM_PRODUCTS,
    PRODUCT_QTY      DOM_QUANTITY default 1 not null,
    PRODUCT_DISCOUNT DOM_DISCOUNT,
    PRODUCT_SUM      DOM_MONEY, -- before the discount
    PRODUCT_NOTE     varchar(255)
);

-- A reader of committed rows may miss the document's row at the moment that another user's change of it is taken
-- back: the line is then refused as a change at the same moment, never stored without its amount or at the one sent.
create trigger ${ITEMS}_PRICE for ${ITEMS} before insert or update position 1
as
begin
    select FDOCS_LINE_SUM(PRICELIST_ID, ${DATE}, new.PRODUCT_ID, new.PRODUCT_QTY) from ${DOCS}
    where ${KEY} = new.${KEY}
    into new.PRODUCT_SUM;
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
end

@rights Contractors @writes ${ITEMS}
create view VIEW_${ITEMS} as
select ITEM_ID, ${KEY}, ITEM_NO, PRODUCT_ID, PRODUCT_QTY, PRODUCT_DISCOUNT, PRODUCT_SUM, PRODUCT_NOTE,
    @discounted(PRODUCT_SUM, PRODUCT_DISCOUNT) as PRODUCT_TOTAL_SUM
from ${ITEMS};

@fdocs_key_guard(VIEW_${ITEMS}, ITEM_ID)
@end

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
    ATTENTION_OF   DOM_ID references CRM_CONTRACTOR_EMPLOYEES on delete set null,
    @folder_and_thread()
);

@fdocs_folder_and_thread(FDOCS_QUOTES, 'Quote')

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
    -- The approver's delete clears him, as his key says.
    else if (new.APPROVED_BY is null and not exists (select 1 from EMPLOYEE where EMPLOYEE_ID = old.APPROVED_BY)) then
        new.APPROVED_BY = null;
    else
        new.APPROVED_BY = old.APPROVED_BY;
end

-- The author of a quote stays with it.
create trigger EMPLOYEE_KEEP_QUOTES for EMPLOYEE before delete position 55
as
begin
    if (exists (select 1 from FDOCS_QUOTES where EMPLOYEE_ID = old.EMPLOYEE_ID)) then
        exception ERRRECORDINUSE;
end

@fdocs_lines(FDOCS_QUOTES, FDOCS_QUOTE_ITEMS, QUOTE_ID, QUOTE_DATE)

-- The quotes with their total after the discounts; null for a quote without lines. A key is drawn by the server and
-- returned: a caller's key is refused.
@rights Contractors @writes FDOCS_QUOTES
create view VIEW_FDOCS_QUOTES as
select Q.QUOTE_ID, Q.QUOTE_DATE, Q.QUOTE_VALID_TO, Q.CONTRACTOR_ID, Q.EMPLOYEE_ID, Q.QUOTE_NOTES, Q.QUOTE_STATE,
    Q.APPROVED_BY, Q.PRICELIST_ID, Q.ATTENTION_OF,
    (select sum(@discounted(I.PRODUCT_SUM, I.PRODUCT_DISCOUNT)) from FDOCS_QUOTE_ITEMS I
     where I.QUOTE_ID = Q.QUOTE_ID) as QUOTE_TOTAL
from FDOCS_QUOTES Q;

@fdocs_key_guard(VIEW_FDOCS_QUOTES, QUOTE_ID)

-- Merged clients leave their quotes to the client that remains.
@merge_clients_in('FDOCS_QUOTES', 'CONTRACTOR_ID')
