-- The default record is the firm as it is; each engagement keeps a copy of it as it was.
@rights Organisation @key @view
create table ORGANISATIONS (
    ORGANISATION_ID             DOM_ID,
    ORGANISATION_NAME           varchar(150) not null,
    ORGANIZATION_TYPE_NAME      varchar(40),
    ORGANISATION_BULSTAT        varchar(13),
    ORGANIZATION_CITY           DOM_SHORTSTRING,
    ORGANIZATION_ZIP            DOM_CODE,
    REGISTRATION_ADDRESS        varchar(255),
    REGISTRATION_DATA           varchar(255),
    ORGANISATION_LOGO           DOM_DATA,
    ORGANISATION_LOGO_MIME_TYPE varchar(255),
    ORGANIZATION_REPRESENTATIVE DOM_SHORTSTRING,
    ORGANIZATION_VAT            varchar(13),
    ORGANISATION_COUNTRY_CODE   char(2) references NOM_COUNTRIES on delete set null,
    ORGANISATION_REGION_NAME    DOM_SHORTSTRING,
    DEFAULT_ACCOUNTING_TYPE     smallint, -- 0 six columns, 1 one column
    DEFAULT_ACC_USE_CONTROLTB   DOM_BOOLEAN,
    ORGANISATION_LANGUAGE       DOM_LANGUAGE,
    DEFAULT_RECORD              DOM_BOOLEAN
);

create trigger ORGANISATIONS_ONE_DEFAULT for ORGANISATIONS before insert position 1
as
begin
    if (new.DEFAULT_RECORD = 1) then
        update ORGANISATIONS set DEFAULT_RECORD = 0 where DEFAULT_RECORD = 1;
end

@rights Organisation @key
create table ORGANISATION_STRUCTURE (
    DEPARTMENT_ID       DOM_ID,
    DEPARTMENT_CODE     DOM_CODE,
    DEPARTMENT_NAME     DOM_SHORTSTRING not null,
    PARENT_ID           DOM_ID references ORGANISATION_STRUCTURE on delete cascade,
    DEPARTMENT_ORDER    integer,
    DEPARTMENT_TYPE     smallint,
    DEPARTMENT_OBSOLATE DOM_BOOLEAN
);

@rights Organisation @key
create table ORGANISATION_OFFICES (
    OFFICE_ID             DOM_ID,
    OFFICE_NAME           varchar(40),
    HEAD_OFFICE           DOM_BOOLEAN,
    OFFICE_CONTACT_PERSON DOM_SHORTSTRING,
    OFFICE_PHONE2         DOM_PHONE,
    OFFICE_FAX            DOM_PHONE,
    OFFICE_WEB            DOM_URL,
    VISIBLE_FOR_CLIENT    DOM_BOOLEAN default 1,
    OFFICE_OBSOLATE       DOM_BOOLEAN,
    @address_columns(),
    ADDRESS_PHONE         DOM_PHONE,
    ADDRESS_EMAIL         DOM_EMAIL
);

create trigger ORGANISATION_OFFICES_ONE_HEAD for ORGANISATION_OFFICES before insert position 1
as
begin
    if (new.HEAD_OFFICE = 1) then
        update ORGANISATION_OFFICES set HEAD_OFFICE = 0 where HEAD_OFFICE = 1;
end
