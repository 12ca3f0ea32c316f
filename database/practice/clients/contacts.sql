-- The client's contact persons.
@rights Contractors @key GEN_CRM_CONTRACTOR_EMPLOYEE_ID @drawn_key @view
create table CRM_CONTRACTOR_EMPLOYEES (
    EMPLOYEE_ID       DOM_ID,
    CONTRACTOR_ID     DOM_ID not null references CRM_CONTRACTORS on delete cascade,
    OFFICE_ID         DOM_ID references CRM_CONTRACTOR_OFFICES on delete set null,
    EMPLOYEE_NAME     varchar(92),
    EMPLOYEE_POSITION DOM_SHORTSTRING,
    EMPLOYEE_EMAIL    DOM_EMAIL,
    EMPLOYEE_PHONE    DOM_PHONE,
    EMPLOYEE_MOBILE   DOM_PHONE,
    EMPLOYEE_DESC     varchar(4096),
    EMPLOYEE_PERSONAL DOM_SHORTSTRING
);

-- A contact person whom a quote is for, an order names, a time record was for or an engagement's control activity makes
-- responsible stays while the client does: deleting the person would take the name out of those records without a
-- word. A deleted client takes its people along, and the quotes keep their rows without them, as without the client.
create trigger CRM_CONTRACTOR_EMPLOYEES_IN_USE for CRM_CONTRACTOR_EMPLOYEES before delete position 10
as
begin
    if (exists (select 1 from CRM_CONTRACTORS where CONTRACTOR_ID = old.CONTRACTOR_ID)
        and (exists (select 1 from FDOCS_QUOTES where ATTENTION_OF = old.EMPLOYEE_ID)
            or exists (select 1 from FDOCS_ORDERS where CONTRACTOR_EMPLOYEE_ID = old.EMPLOYEE_ID)
            or exists (select 1 from TIMESHEET_WORKRECORDS where CLIENT_EMPLOYEE_ID = old.EMPLOYEE_ID)
            or exists (select 1 from AD_CA_RESPONSIBLE_PERSONS where EMPLOYEE_ID = old.EMPLOYEE_ID))) then
        exception ERRRECORDINUSE;
end

-- The web application keeps these rows; the program only shows who has one.
@rights none
create table WEB_CONTRACTOR_ACCOUNTS (
    ACCOUNT_NAME varchar(255) primary key,
    EMPLOYEE_ID  DOM_ID not null references CRM_CONTRACTOR_EMPLOYEES on delete cascade
);

@rights Contractors read
create view VIEW_CRM_CONTRACTOR_EMPLOYE_WEB as
select E.EMPLOYEE_ID, E.CONTRACTOR_ID, E.OFFICE_ID, E.EMPLOYEE_NAME, E.EMPLOYEE_POSITION, E.EMPLOYEE_EMAIL,
    E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE, E.EMPLOYEE_DESC, E.EMPLOYEE_PERSONAL,
    iif(exists (select 1 from WEB_CONTRACTOR_ACCOUNTS A where A.EMPLOYEE_ID = E.EMPLOYEE_ID), 1, 0) as HAS_WEB_ACCESS
from CRM_CONTRACTOR_EMPLOYEES E;

@macro office_phones(PHONE)
select 0, O.OFFICE_CONTACT_PERSON, O.${PHONE}, O.OFFICE_ID, F.ORGANISATION_NAME || coalesce(' ' || O.OFFICE_NAME, '')
from ORGANISATION_OFFICES O left join ORGANISATIONS F on F.DEFAULT_RECORD = 1 where O.${PHONE} <> ''
@end

@macro employee_phones(PHONE)
select 1, E.EMPLOYEE_NAME, E.${PHONE}, E.EMPLOYEE_ID, F.ORGANISATION_NAME
from EMPLOYEE E left join ORGANISATIONS F on F.DEFAULT_RECORD = 1 where E.${PHONE} <> ''
@end

@macro contact_phones(PHONE)
select 3, E.EMPLOYEE_NAME, E.${PHONE}, E.EMPLOYEE_ID, C.CONTRACTOR_NAME
from CRM_CONTRACTOR_EMPLOYEES E join CRM_CONTRACTORS C on C.CONTRACTOR_ID = E.CONTRACTOR_ID where E.${PHONE} <> ''
@end

-- Every telephone number that the database knows, one to a row.
@rights Contractors read
create view VIEW_CONTACT_PHONES (CONTACT_TYPE, CONTACT_NAME, CONTACT_PHONE, CONTACT_ID, COMPANY_NAME) as
@office_phones(ADDRESS_PHONE)
union all @office_phones(OFFICE_PHONE2)
union all @employee_phones(EMPLOYEE_PHONE)
union all @employee_phones(EMPLOYEE_MOBILE)
union all
select 2, CONTRACTOR_REPRESENTATIVE, CONTRACTOR_TEL, CONTRACTOR_ID, CONTRACTOR_NAME
from CRM_CONTRACTORS where CONTRACTOR_TEL <> ''
union all @contact_phones(EMPLOYEE_PHONE)
union all @contact_phones(EMPLOYEE_MOBILE)
union all
select 4, O.OFFICE_NAME, O.ADDRESS_PHONE, O.OFFICE_ID, C.CONTRACTOR_NAME
from CRM_CONTRACTOR_OFFICES O join CRM_CONTRACTORS C on C.CONTRACTOR_ID = O.CONTRACTOR_ID where O.ADDRESS_PHONE <> '';

@macro reads_clients()
(USER_IS_DATABASE_ADMIN() = 1 or @permission_once('Contractors') <> 'N')
@end

-- Every e-mail address that the database knows, one to a row, to write to: the firm's offices and employees for every
-- employee, and the clients, their contact persons and their premises for those who may read clients.
@rights all read
create view VIEW_CONTACTS (CONTACT_TYPE, CONTACT_NAME, CONTACT_EMAIL, CONTACT_PHONE, CONTACT_MOBILE, CONTACT_ID,
    COMPANY_NAME) as
select 0, O.OFFICE_CONTACT_PERSON, O.ADDRESS_EMAIL, O.ADDRESS_PHONE, O.OFFICE_PHONE2, O.OFFICE_ID,
    F.ORGANISATION_NAME || coalesce(' ' || O.OFFICE_NAME, '')
from ORGANISATION_OFFICES O left join ORGANISATIONS F on F.DEFAULT_RECORD = 1 where O.ADDRESS_EMAIL <> ''
union all
select 1, E.EMPLOYEE_NAME, E.EMPLOYEE_EMAIL, E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE, E.EMPLOYEE_ID, F.ORGANISATION_NAME
from EMPLOYEE E left join ORGANISATIONS F on F.DEFAULT_RECORD = 1 where E.EMPLOYEE_EMAIL <> ''
union all
select 2, C.CONTRACTOR_REPRESENTATIVE, C.CONTRACTOR_EMAIL, C.CONTRACTOR_TEL, cast(null as varchar(30)),
    C.CONTRACTOR_ID, C.CONTRACTOR_NAME
from CRM_CONTRACTORS C where C.CONTRACTOR_EMAIL <> '' and @reads_clients()
union all
select 3, E.EMPLOYEE_NAME, E.EMPLOYEE_EMAIL, E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE, E.EMPLOYEE_ID, C.CONTRACTOR_NAME
from CRM_CONTRACTOR_EMPLOYEES E join CRM_CONTRACTORS C on C.CONTRACTOR_ID = E.CONTRACTOR_ID
where E.EMPLOYEE_EMAIL <> '' and @reads_clients()
union all
select 4, O.OFFICE_NAME, O.ADDRESS_EMAIL, O.ADDRESS_PHONE, cast(null as varchar(30)), O.OFFICE_ID, C.CONTRACTOR_NAME
from CRM_CONTRACTOR_OFFICES O join CRM_CONTRACTORS C on C.CONTRACTOR_ID = O.CONTRACTOR_ID
where O.ADDRESS_EMAIL <> '' and @reads_clients();
