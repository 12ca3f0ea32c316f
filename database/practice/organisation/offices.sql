@rights Organisation @key @drawn_key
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

-- One office at most is the head office: the one marked last.
create trigger ORGANISATION_OFFICES_ONE_HEAD for ORGANISATION_OFFICES before insert or update position 1
as
begin
    if (new.HEAD_OFFICE = 1 and (inserting or old.HEAD_OFFICE = 0)) then
        update ORGANISATION_OFFICES set HEAD_OFFICE = 0 where HEAD_OFFICE = 1 and OFFICE_ID is distinct from new.OFFICE_ID;
end

@rights Organisation @writes ORGANISATION_OFFICES
create view VIEW_ORGANISATION_OFFICES as
select O.OFFICE_ID, O.OFFICE_NAME, O.HEAD_OFFICE, O.OFFICE_CONTACT_PERSON, O.OFFICE_PHONE2, O.OFFICE_FAX, O.OFFICE_WEB,
    O.VISIBLE_FOR_CLIENT, O.OFFICE_OBSOLATE, O.ADDRESS_PHONE, O.ADDRESS_EMAIL, @address_view_columns(O)
from ORGANISATION_OFFICES O
@address_joins(O);
