@rights Contractors @key @drawn_key
create table CRM_CONTRACTOR_OFFICES (
    OFFICE_ID     DOM_ID,
    CONTRACTOR_ID DOM_ID not null references CRM_CONTRACTORS on delete cascade,
    OFFICE_NAME   DOM_SHORTSTRING,
    TYPE_ID       DOM_ID references CRM_CONTRACTOR_OFFICE_TYPES on delete set null,
    @address_columns(),
    ADDRESS_PHONE DOM_PHONE,
    ADDRESS_EMAIL DOM_EMAIL
);

@rights Contractors @writes CRM_CONTRACTOR_OFFICES
create view VIEW_CRM_CONTRACTOR_OFFICES as
select O.OFFICE_ID, O.CONTRACTOR_ID, O.OFFICE_NAME, O.TYPE_ID as OFFICE_TYPE_ID, T.TYPE_NAME as OFFICE_TYPE,
    @address_view_columns(O), O.ADDRESS_PHONE, O.ADDRESS_EMAIL
from CRM_CONTRACTOR_OFFICES O
left join CRM_CONTRACTOR_OFFICE_TYPES T on T.TYPE_ID = O.TYPE_ID
@address_joins(O);
