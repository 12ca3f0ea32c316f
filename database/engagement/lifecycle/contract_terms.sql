-- What the firm agreed with the client for an engagement: the payment, the limits, the client's premises served, the
-- products with their prices and the payment stages. They are written in the engagement dialog and copied with the
-- engagement.

-- A completed engagement keeps its terms; a copy or a deletion passes.
@macro guard_contract_rows(TRIGGER, TABLE)
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(coalesce(new.AUDIT_ID, old.AUDIT_ID)) = 0) then
        execute procedure CHECK_IS_AUDIT_COMPLETED(coalesce(new.AUDIT_ID, old.AUDIT_ID));
end
@end

-- 0 unassigned, 1 one time, 2 monthly, 3 yearly, 4 in stages; additional products: 0 unassigned, 1 immediately,
-- 2 with the next invoice, 3 at the end of the month; limit: 0 none, 1 the entire contract, 2 yearly, 3 monthly,
-- 4 weekly. TERMS_CHOSEN is 1 once the engagement's dialog has set any of them, so that "Unassigned" and "No limit"
-- chosen there stand as agreed, where the same values in a row nobody touched mean that nothing was agreed yet.
@rights AuditEdit
create table AUDIT_CONTRACT_PARAMS (
    AUDIT_ID                    DOM_ID primary key references AUDIT_AUDITS on delete cascade,
    CONTRACT_PAYMENT_TYPE       smallint default 0,
    ADDITIONAL_SERVICES_PAYMENT smallint default 0,
    INVOICE_PAYMENT_DELAY       smallint,
    PRICELIST_ID                DOM_ID references CRM_PRICELISTS on delete set null,
    PRICELIST_VERSION_ID        DOM_ID references CRM_PRICELIST_VERSIONS on delete set null,
    LIMIT_TYPE                  smallint default 0,
    LIMIT_HOURS                 integer,
    LIMIT_AMOUNT                DOM_MONEY,
    TERMS_CHOSEN                DOM_BOOLEAN
);

@rights AuditEdit @writes AUDIT_CONTRACT_PARAMS
create view VIEW_AUDIT_CONTRACT_PARAMS as
select AUDIT_ID, CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, INVOICE_PAYMENT_DELAY, PRICELIST_ID,
    PRICELIST_VERSION_ID, LIMIT_TYPE, LIMIT_HOURS, LIMIT_AMOUNT, TERMS_CHOSEN
from AUDIT_CONTRACT_PARAMS;

@rights AuditEdit
create table AUDIT_CONTRACT_CONTR_OFCS (
    AUDIT_ID             DOM_ID references AUDIT_AUDITS on delete cascade,
    CONTRACTOR_OFFICE_ID DOM_ID not null references CRM_CONTRACTOR_OFFICES on delete cascade,
    OFFICE_ID            DOM_ID not null references ORGANISATION_OFFICES,
    NOTE                 varchar(255),
    PRICELIST_ID         DOM_ID references CRM_PRICELISTS on delete set null,
    PRICELIST_VERSION_ID DOM_ID references CRM_PRICELIST_VERSIONS on delete set null,
    primary key (AUDIT_ID, CONTRACTOR_OFFICE_ID)
);

@rights AuditEdit @writes AUDIT_CONTRACT_CONTR_OFCS
create view VIEW_AUDIT_CONTRACT_CONTR_OFCS as
select AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE, PRICELIST_ID, PRICELIST_VERSION_ID
from AUDIT_CONTRACT_CONTR_OFCS;

-- PRODUCT_PAYMENT_TYPE: 0 pricing, 1 monthly subscription, 2 yearly subscription, 3 monthly limit, 4 yearly limit,
-- 5 contract limit. An empty contracted price means the price list's.
@rights AuditEdit @key @drawn_key
create table AUDIT_CONTRACT_PRODUCTS (
    ITEM_ID              DOM_ID,
    AUDIT_ID             DOM_ID not null references AUDIT_AUDITS on delete cascade,
    PRODUCT_ID           DOM_ID not null references CRM_PRODUCTS,
    CONTRACTED_PRICE     DOM_PRICE,
    INCLUDED_QTY         DOM_QUANTITY,
    CONTRACTOR_OFFICE_ID DOM_ID references CRM_CONTRACTOR_OFFICES on delete set null,
    OFFICE_ID            DOM_ID references ORGANISATION_OFFICES on delete set null,
    NOTE                 varchar(255),
    HIDE_IN_REPORT       DOM_BOOLEAN,
    PRODUCT_PAYMENT_TYPE smallint default 0
);

@rights AuditEdit @writes AUDIT_CONTRACT_PRODUCTS
create view VIEW_AUDIT_CONTRACT_PRODUCTS as
select ITEM_ID, AUDIT_ID, PRODUCT_ID, CONTRACTED_PRICE, INCLUDED_QTY, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE,
    HIDE_IN_REPORT, PRODUCT_PAYMENT_TYPE
from AUDIT_CONTRACT_PRODUCTS;

@rights AuditEdit @key @drawn_key
create table AUDIT_CONTRACT_STAGES (
    STAGE_ID              DOM_ID,
    AUDIT_ID              DOM_ID not null references AUDIT_AUDITS on delete cascade,
    STAGE_CODE            DOM_CODE,
    STAGE_NAME            varchar(60),
    STAGE_DEADLINE        date,
    STAGE_PAYMENT_VALUE   DOM_MONEY,
    STAGE_ADVANCE_PAYMENT DOM_MONEY
);

@rights AuditEdit @writes AUDIT_CONTRACT_STAGES
create view VIEW_AUDIT_CONTRACT_STAGES as
select STAGE_ID, AUDIT_ID, STAGE_CODE, STAGE_NAME, STAGE_DEADLINE, STAGE_PAYMENT_VALUE, STAGE_ADVANCE_PAYMENT
from AUDIT_CONTRACT_STAGES;

-- A client's premise that a contract serves, or at which a contracted product is delivered, stays with the contract:
-- the deletion of a premise would take it out of the terms agreed without a word. So does one at which time was
-- recorded, while the client does: a deleted client takes its premises along.
create trigger CRM_CONTR_OFFICES_KEEP_TERMS for CRM_CONTRACTOR_OFFICES before delete position 10
as
begin
    if (exists (select 1 from AUDIT_CONTRACT_CONTR_OFCS where CONTRACTOR_OFFICE_ID = old.OFFICE_ID)
        or exists (select 1 from AUDIT_CONTRACT_PRODUCTS where CONTRACTOR_OFFICE_ID = old.OFFICE_ID)
        or (exists (select 1 from TIMESHEET_WORKRECORDS where CLIENT_PREMISE_ID = old.OFFICE_ID)
            and exists (select 1 from CRM_CONTRACTORS where CONTRACTOR_ID = old.CONTRACTOR_ID))) then
        exception ERRRECORDINUSE;
end

@guard_contract_rows(AUDIT_CONTRACT_PARAMS_GUARD, AUDIT_CONTRACT_PARAMS)
@guard_contract_rows(AUDIT_CONTRACT_CONTR_OFCS_GUARD, AUDIT_CONTRACT_CONTR_OFCS)
@guard_contract_rows(AUDIT_CONTRACT_PRODUCTS_GUARD, AUDIT_CONTRACT_PRODUCTS)
@guard_contract_rows(AUDIT_CONTRACT_STAGES_GUARD, AUDIT_CONTRACT_STAGES)

-- The terms go with a copy and to the engagement that follows a completed one. A planned engagement that takes them
-- keeps what its own dialog agreed: its parameters once it sets any of them or its dialog chose them, "Unassigned"
-- and "No limit" included (the dialog gives every engagement a row, at first all unset), its premises, and its products and its stages as whole lists, since the old list beside the
-- new would bill the fee and the payment stages twice over; what it leaves empty comes from the old engagement. The
-- client's premises stay behind when the engagement goes to another client.
@rights none
create procedure COPY_AUDIT_CONTRACT (@copy_step_arguments())
as
declare SAME_CLIENT smallint;
declare HAS_PRODUCTS smallint;
declare HAS_STAGES smallint;
begin
    select iif(N.CONTRACTOR_ID is not distinct from O.CONTRACTOR_ID, 1, 0),
        iif(exists (select 1 from AUDIT_CONTRACT_PRODUCTS P where P.AUDIT_ID = N.AUDIT_ID), 1, 0),
        iif(exists (select 1 from AUDIT_CONTRACT_STAGES S where S.AUDIT_ID = N.AUDIT_ID), 1, 0)
    from AUDIT_AUDITS O, AUDIT_AUDITS N
    where O.AUDIT_ID = :OLD_AUDIT_ID and N.AUDIT_ID = :NEW_AUDIT_ID
    into :SAME_CLIENT, :HAS_PRODUCTS, :HAS_STAGES;

    merge into AUDIT_CONTRACT_PARAMS T
    using (select * from AUDIT_CONTRACT_PARAMS where AUDIT_ID = :OLD_AUDIT_ID) S
    on T.AUDIT_ID = :NEW_AUDIT_ID
    when matched and coalesce(T.TERMS_CHOSEN, 0) = 0 and coalesce(T.CONTRACT_PAYMENT_TYPE, 0) = 0
        and coalesce(T.ADDITIONAL_SERVICES_PAYMENT, 0) = 0 and T.INVOICE_PAYMENT_DELAY is null
        and T.PRICELIST_ID is null and T.PRICELIST_VERSION_ID is null and coalesce(T.LIMIT_TYPE, 0) = 0
        and T.LIMIT_HOURS is null and T.LIMIT_AMOUNT is null then
        update set CONTRACT_PAYMENT_TYPE = S.CONTRACT_PAYMENT_TYPE,
        ADDITIONAL_SERVICES_PAYMENT = S.ADDITIONAL_SERVICES_PAYMENT, INVOICE_PAYMENT_DELAY = S.INVOICE_PAYMENT_DELAY,
        PRICELIST_ID = S.PRICELIST_ID, PRICELIST_VERSION_ID = S.PRICELIST_VERSION_ID, LIMIT_TYPE = S.LIMIT_TYPE,
        LIMIT_HOURS = S.LIMIT_HOURS, LIMIT_AMOUNT = S.LIMIT_AMOUNT, TERMS_CHOSEN = S.TERMS_CHOSEN
    when not matched then insert (AUDIT_ID, CONTRACT_PAYMENT_TYPE, ADDITIONAL_SERVICES_PAYMENT, INVOICE_PAYMENT_DELAY,
        PRICELIST_ID, PRICELIST_VERSION_ID, LIMIT_TYPE, LIMIT_HOURS, LIMIT_AMOUNT, TERMS_CHOSEN)
        values (:NEW_AUDIT_ID, S.CONTRACT_PAYMENT_TYPE, S.ADDITIONAL_SERVICES_PAYMENT, S.INVOICE_PAYMENT_DELAY,
            S.PRICELIST_ID, S.PRICELIST_VERSION_ID, S.LIMIT_TYPE, S.LIMIT_HOURS, S.LIMIT_AMOUNT, S.TERMS_CHOSEN);

    if (SAME_CLIENT = 1) then
        merge into AUDIT_CONTRACT_CONTR_OFCS T
        using (select * from AUDIT_CONTRACT_CONTR_OFCS where AUDIT_ID = :OLD_AUDIT_ID) S
        on T.AUDIT_ID = :NEW_AUDIT_ID and T.CONTRACTOR_OFFICE_ID = S.CONTRACTOR_OFFICE_ID
        when not matched then insert (AUDIT_ID, CONTRACTOR_OFFICE_ID, OFFICE_ID, NOTE, PRICELIST_ID,
            PRICELIST_VERSION_ID)
            values (:NEW_AUDIT_ID, S.CONTRACTOR_OFFICE_ID, S.OFFICE_ID, S.NOTE, S.PRICELIST_ID,
                S.PRICELIST_VERSION_ID);

    insert into AUDIT_CONTRACT_PRODUCTS (AUDIT_ID, PRODUCT_ID, CONTRACTED_PRICE, INCLUDED_QTY, CONTRACTOR_OFFICE_ID,
        OFFICE_ID, NOTE, HIDE_IN_REPORT, PRODUCT_PAYMENT_TYPE)
    select :NEW_AUDIT_ID, PRODUCT_ID, CONTRACTED_PRICE, INCLUDED_QTY, iif(:SAME_CLIENT = 1, CONTRACTOR_OFFICE_ID, null),
        OFFICE_ID, NOTE, HIDE_IN_REPORT, PRODUCT_PAYMENT_TYPE
    from AUDIT_CONTRACT_PRODUCTS where AUDIT_ID = :OLD_AUDIT_ID and :HAS_PRODUCTS = 0
    order by ITEM_ID;

    insert into AUDIT_CONTRACT_STAGES (AUDIT_ID, STAGE_CODE, STAGE_NAME, STAGE_DEADLINE, STAGE_PAYMENT_VALUE,
        STAGE_ADVANCE_PAYMENT)
    select :NEW_AUDIT_ID, STAGE_CODE, STAGE_NAME, STAGE_DEADLINE, STAGE_PAYMENT_VALUE, STAGE_ADVANCE_PAYMENT
    from AUDIT_CONTRACT_STAGES where AUDIT_ID = :OLD_AUDIT_ID and :HAS_STAGES = 0
    order by STAGE_ID;

    insert into AUDIT_CONTRACT_WORKFLOWS (AUDIT_ID, WORKFLOW_ID)
    select :NEW_AUDIT_ID, WORKFLOW_ID from AUDIT_CONTRACT_WORKFLOWS O
    where O.AUDIT_ID = :OLD_AUDIT_ID
        and not exists (select 1 from AUDIT_CONTRACT_WORKFLOWS N where N.AUDIT_ID = :NEW_AUDIT_ID
            and N.WORKFLOW_ID = O.WORKFLOW_ID);
end

-- The workflows that the engagement's work may use.
@rights AuditEdit
create table AUDIT_CONTRACT_WORKFLOWS (
    AUDIT_ID    DOM_ID not null references AUDIT_AUDITS on delete cascade,
    WORKFLOW_ID DOM_ID not null references PM_WORKFLOWS on delete cascade,
    primary key (AUDIT_ID, WORKFLOW_ID)
);

@guard_contract_rows(AUDIT_CONTRACT_WORKFLOWS_GUARD, AUDIT_CONTRACT_WORKFLOWS)

-- Every workflow beside every engagement, available where the engagement has its row. Only AVAILABLE is written:
-- 1 stores the row, 0 removes it.
@rights AuditEdit
create view VIEW_AUDIT_CONTRACT_WF as
select A.AUDIT_ID, W.WORKFLOW_ID, W.WORKFLOW_CODE, W.WORKFLOW_NAME, W.GROUP_ID,
    iif(exists (select 1 from AUDIT_CONTRACT_WORKFLOWS C where C.AUDIT_ID = A.AUDIT_ID and C.WORKFLOW_ID = W.WORKFLOW_ID),
        1, 0) as AVAILABLE
from AUDIT_AUDITS A
cross join PM_WORKFLOWS W;

@ticked_pairs(VIEW_AUDIT_CONTRACT_WF_BU, VIEW_AUDIT_CONTRACT_WF, AUDIT_CONTRACT_WORKFLOWS, AUDIT_ID, WORKFLOW_ID,
    AVAILABLE)
