-- The default record is the firm as it is; each engagement keeps a copy of it as it was.
@rights Organisation @key @drawn_key @view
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

create trigger VIEW_ORGANISATIONS_LOGO_TYPE for VIEW_ORGANISATIONS before insert or update position 0
as
    declare variable SIGNATURE varchar(2) character set octets;
begin
    -- The type that an update carries over belongs to the former logo.
    if (updating and new.ORGANISATION_LOGO_MIME_TYPE = old.ORGANISATION_LOGO_MIME_TYPE
        and new.ORGANISATION_LOGO is distinct from old.ORGANISATION_LOGO) then
        new.ORGANISATION_LOGO_MIME_TYPE = null;
    if (new.ORGANISATION_LOGO is null) then
        new.ORGANISATION_LOGO_MIME_TYPE = null;
    else if (new.ORGANISATION_LOGO_MIME_TYPE is null) then
    begin
        SIGNATURE = substring(new.ORGANISATION_LOGO from 1 for 2);
        new.ORGANISATION_LOGO_MIME_TYPE = trim(decode(SIGNATURE,
            x'424D', 'image/bmp', x'4749', 'image/gif', x'8950', 'image/png', 'application/octet-stream'));
    end
end

insert into ORGANISATIONS (ORGANISATION_NAME, DEFAULT_RECORD) values ('My organisation', 1);
