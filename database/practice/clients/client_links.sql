-- What a client is linked to: tags, products, markets and messages.

@rights Contractors
create table CRM_CONTRACTOR_TAGS (
    CONTRACTOR_ID DOM_ID references CRM_CONTRACTORS on delete cascade,
    TAG_ID        DOM_ID references NOM_TAGS on delete cascade,
    primary key (CONTRACTOR_ID, TAG_ID)
);

@rights Contractors @writes CRM_CONTRACTOR_TAGS
create view VIEW_CRM_CONTRACTOR_TAGS as
select L.CONTRACTOR_ID, L.TAG_ID, T.TAG_NAME
from CRM_CONTRACTOR_TAGS L
left join NOM_TAGS T on T.TAG_ID = L.TAG_ID;

@rights Contractors @view
create table CRM_CONTRACTOR_PRODUCTS (
    CONTRACTOR_ID DOM_ID references CRM_CONTRACTORS on delete cascade,
    PRODUCT_ID    DOM_ID references CRM_PRODUCTS on delete cascade,
    PRODUCT_NOTE  varchar(255),
    primary key (CONTRACTOR_ID, PRODUCT_ID)
);

create trigger CRM_PRODUCTS_KEEP_LINKED for CRM_PRODUCTS before delete position 10
as
begin
    if (exists (select 1 from CRM_CONTRACTOR_PRODUCTS where PRODUCT_ID = old.PRODUCT_ID)
        or exists (select 1 from AUDIT_CONTRACT_PRODUCTS where PRODUCT_ID = old.PRODUCT_ID)
        or exists (select 1 from FDOCS_QUOTE_ITEMS where PRODUCT_ID = old.PRODUCT_ID)
        or exists (select 1 from FDOCS_ORDER_ITEMS where PRODUCT_ID = old.PRODUCT_ID)) then
        exception ERRRECORDINUSE;
end

@rights Contractors @view
create table CRM_CONTRACTORS_MARKETS (
    CONTRACTOR_ID DOM_ID references CRM_CONTRACTORS on delete cascade,
    MARKET_ID     DOM_ID references CRM_MARKET_TYPE on delete cascade,
    primary key (CONTRACTOR_ID, MARKET_ID)
);

-- A message keeps its key when it moves from the queue to the log of those sent, so the key refers to neither.
@rights none
create table CRM_CONTRACTORS_MESSAGES (
    EMAIL_ID      DOM_ID,
    CONTRACTOR_ID DOM_ID references CRM_CONTRACTORS on delete cascade,
    primary key (EMAIL_ID, CONTRACTOR_ID)
);

@rights Contractors read
create procedure ADD_CRM_CONTR_MESSAGE_EMAIL_QE (
    EMAIL_SUBJECT varchar(255), EMAIL_TO DOM_EMAIL, EMAIL_CC varchar(1024), EMAIL_BCC varchar(1024),
    EMAIL_BODY DOM_MEMO, EMAIL_ERROR varchar(1024), CONTRACTOR_ID DOM_ID, TEMPLATE_CLASS DOM_TEMPLATE_CLASS, ACCOUNT_ID DOM_ID,
    EMAIL_IS_HTML smallint = 1, EMAIL_SCHEDULED smallint = 0, EMAIL_SCHEDULED_FOR timestamp = null)
returns (EMAIL_ID DOM_ID)
as
begin
    execute procedure ADD_MESSAGE_EMAIL_TO_QUEUE(EMAIL_SUBJECT, EMAIL_TO, EMAIL_CC, EMAIL_BCC, EMAIL_BODY, EMAIL_ERROR,
        TEMPLATE_CLASS, ACCOUNT_ID, EMAIL_IS_HTML, EMAIL_SCHEDULED, EMAIL_SCHEDULED_FOR) returning_values EMAIL_ID;
    insert into CRM_CONTRACTORS_MESSAGES (EMAIL_ID, CONTRACTOR_ID) values (:EMAIL_ID, :CONTRACTOR_ID);
    suspend;
end
