create domain DOM_CONTRACTOR_STATUS as smallint default 0 check (value between 0 and 8);

@rights Contractors @key @drawn_key @index (CONTRACTOR_NAME)
create table CRM_CONTRACTORS (
    CONTRACTOR_ID                  DOM_ID,
    CONTRACTOR_CODE                DOM_CODE,
    CONTRACTOR_NAME                varchar(150),
    CONTRACTOR_SHORTNAME           DOM_SHORTSTRING,
    CONTRACTOR_VATID               varchar(13),
    CONTRACTOR_BULSTAT             varchar(13), -- the registration number
    CONTRACTOR_TEL                 DOM_PHONE,
    CONTRACTOR_FAX                 DOM_PHONE,
    CONTRACTOR_EMAIL               DOM_EMAIL,
    CONTRACTOR_WEB                 varchar(255),
    CONTRACTOR_CHIEFACCOUNTANT     DOM_SHORTSTRING,
    CONTRACTOR_REPRESENTATIVE      DOM_SHORTSTRING,
    CONTRACTOR_EXT_CODE            varchar(40),
    CONTRACTOR_EXT_CODE2           varchar(40),
    CONTRACTOR_IS_PARTNER          DOM_BOOLEAN,
    CONTRACTOR_IS_SUPPLIER         DOM_BOOLEAN,
    CONTRACTOR_STATUS              DOM_CONTRACTOR_STATUS,
    CONTRACTOR_ADDRESS_SAME_AS_REG DOM_BOOLEAN default 1,
    CONTRACTOR_LANGUAGE            DOM_LANGUAGE,
    CONTRACTOR_NOTE                varchar(1024),
    DATE_ADDED                     date,
    PARENT_ID                      DOM_ID references CRM_CONTRACTORS on delete set null,
    GROUP_ID                       DOM_ID references CRM_CONTRACTOR_GROUPS on delete set null,
    OFFICE_ID                      DOM_ID references ORGANISATION_OFFICES on delete set null,
    DEPARTMENT_ID                  DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    ACCOUNT_MANAGER_ID             DOM_ID references EMPLOYEE,
    PRICELIST_ID                   DOM_ID references CRM_PRICELISTS on delete set null,
    @folder_and_thread()
);

create trigger CRM_CONTRACTORS_BI5 for CRM_CONTRACTORS before insert position 5
as
begin
    @create_folder_and_thread('Contractor')
end

-- The client's folder of attached files and its discussion, once given, stay: no window changes them, and an update
-- that sends none would leave the files and the discussion to no client. The database's administrator repairs.
create trigger CRM_CONTRACTORS_KEEP_FOLDER for CRM_CONTRACTORS before update position 6
as
begin
    if (USER_IS_DATABASE_ADMIN() = 1) then
        exit;
    new.FOLDER_ID = coalesce(new.FOLDER_ID, old.FOLDER_ID);
    new.THREAD_ID = coalesce(old.THREAD_ID, new.THREAD_ID);
end

-- An open engagement shows these values of its client.
create trigger CRM_CONTRACTORS_ANNOUNCE for CRM_CONTRACTORS after update
as
begin
    if (new.CONTRACTOR_NAME is distinct from old.CONTRACTOR_NAME
        or new.CONTRACTOR_VATID is distinct from old.CONTRACTOR_VATID
        or new.CONTRACTOR_BULSTAT is distinct from old.CONTRACTOR_BULSTAT) then
        post_event 'CONTRACTOR_BRU_' || new.CONTRACTOR_ID;
end

create trigger EMPLOYEE_KEEP_ACCOUNT_MANAGER for EMPLOYEE before delete position 50
as
begin
    if (exists (select 1 from CRM_CONTRACTORS where ACCOUNT_MANAGER_ID = old.EMPLOYEE_ID)) then
        exception ERREMPLOYEEUSEDINCONTRACTORS;
end

@rights Contractors
create table CRM_CONTRACTORS_ANALYTIC (
    CONTRACTOR_ID         DOM_ID primary key references CRM_CONTRACTORS on delete cascade,
    SECTOR_ID             DOM_ID references CRM_SECTORS_OF_ECONOMY on delete set null,
    ACTIVITY_TYPE_ID      DOM_ID references CRM_ACTIVITY_TYPES on delete set null,
    OWNERSHIP_ID          DOM_ID references CRM_OWNERSHIP_TYPE on delete set null,
    FINANCIAL_INFORMATION bigint
);

-- The registration address and, where it differs, the contact address.
@rights Contractors
create table CRM_CONTRACTORS_EXT_ADDRESS (
    CONTRACTOR_ID  DOM_ID references CRM_CONTRACTORS on delete cascade,
    IS_REG_ADDRESS DOM_BOOLEAN,
    @address_columns(),
    primary key (CONTRACTOR_ID, IS_REG_ADDRESS)
);

@rights Contractors @writes CRM_CONTRACTORS
create view VIEW_CRM_CONTRACTORS as
select C.CONTRACTOR_ID, C.CONTRACTOR_CODE, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID,
    C.CONTRACTOR_BULSTAT as CONTRACTOR_UIC, C.CONTRACTOR_TEL, C.CONTRACTOR_FAX, C.CONTRACTOR_EMAIL, C.CONTRACTOR_WEB,
    C.CONTRACTOR_CHIEFACCOUNTANT, C.CONTRACTOR_REPRESENTATIVE, C.CONTRACTOR_SHORTNAME, C.OFFICE_ID, O.OFFICE_NAME,
    C.PARENT_ID, C.GROUP_ID, C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, C.CONTRACTOR_IS_PARTNER,
    C.CONTRACTOR_IS_SUPPLIER, C.CONTRACTOR_STATUS, A.SECTOR_ID, S.SECTOR_NAME, A.ACTIVITY_TYPE_ID,
    T.TYPE_NAME as ACTIVITY_TYPE_NAME, A.OWNERSHIP_ID, W.OWNERSHIP_NAME, A.FINANCIAL_INFORMATION,
    @named_address_columns(CONTACT, ADDRESS), C.CONTRACTOR_ADDRESS_SAME_AS_REG,
    @named_address_columns(REG, REG_ADDRESS),
    C.DEPARTMENT_ID, D.DEPARTMENT_NAME, C.ACCOUNT_MANAGER_ID, E.EMPLOYEE_NAME as ACCOUNT_MANAGER_NAME,
    C.CONTRACTOR_LANGUAGE, C.FOLDER_ID, C.THREAD_ID, C.CONTRACTOR_NOTE, C.PRICELIST_ID, P.PRICELIST_NAME, C.DATE_ADDED
from CRM_CONTRACTORS C
left join CRM_CONTRACTORS_ANALYTIC A on A.CONTRACTOR_ID = C.CONTRACTOR_ID
left join CRM_SECTORS_OF_ECONOMY S on S.SECTOR_ID = A.SECTOR_ID
left join CRM_ACTIVITY_TYPES T on T.TYPE_ID = A.ACTIVITY_TYPE_ID
left join CRM_OWNERSHIP_TYPE W on W.OWNERSHIP_ID = A.OWNERSHIP_ID
left join CRM_CONTRACTORS_EXT_ADDRESS REG on REG.CONTRACTOR_ID = C.CONTRACTOR_ID and REG.IS_REG_ADDRESS = 1
@address_joins(REG)
left join CRM_CONTRACTORS_EXT_ADDRESS CONTACT
    on CONTACT.CONTRACTOR_ID = C.CONTRACTOR_ID and CONTACT.IS_REG_ADDRESS = C.CONTRACTOR_ADDRESS_SAME_AS_REG
@address_joins(CONTACT)
left join ORGANISATION_OFFICES O on O.OFFICE_ID = C.OFFICE_ID
left join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = C.DEPARTMENT_ID
left join EMPLOYEE E on E.EMPLOYEE_ID = C.ACCOUNT_MANAGER_ID
left join CRM_PRICELISTS P on P.PRICELIST_ID = C.PRICELIST_ID;

@macro each_address_part(NAME)
${NAME}_COUNTRY_CODE, ${NAME}_REGION_ID, ${NAME}_REGION_NAME, ${NAME}_MUNICIPALITY_ID, ${NAME}_MUNICIPALITY,
${NAME}_CITY_ID, ${NAME}_CITY_NAME, ${NAME}_POSTAL_CODE, ${NAME}_AREA, ${NAME}_LINE, ${NAME}_HOUSING_ESTATE,
${NAME}_STREET, ${NAME}_STREET_NUMBER, ${NAME}_BLOCK, ${NAME}_ENTRANCE, ${NAME}_FLOOR, ${NAME}_APPARTMENT,
${NAME}_GPS_LON, ${NAME}_GPS_LAT
@end

-- A column that an update left as the view read it keeps what is stored: another user may have committed a change of
-- it since, which the value read would put back. A contact address of its own, new since the view read the client,
-- takes the whole address given.
@macro kept_unless_changed(COLUMN, SHOWN)
${COLUMN} = iif(new.${SHOWN} is distinct from old.${SHOWN}, new.${SHOWN}, ${COLUMN})
@end

@macro kept_address_part(NAME, PART)
@kept_unless_changed(ADDRESS_${PART}, ${NAME}_${PART})
@end

@macro kept_address_parts(NAME)
@kept_address_part(${NAME}, COUNTRY_CODE), @kept_address_part(${NAME}, REGION_ID),
@kept_address_part(${NAME}, REGION_NAME), @kept_address_part(${NAME}, MUNICIPALITY_ID),
@kept_address_part(${NAME}, MUNICIPALITY), @kept_address_part(${NAME}, CITY_ID),
@kept_address_part(${NAME}, CITY_NAME), @kept_address_part(${NAME}, POSTAL_CODE), @kept_address_part(${NAME}, AREA),
@kept_address_part(${NAME}, LINE), @kept_address_part(${NAME}, HOUSING_ESTATE), @kept_address_part(${NAME}, STREET),
@kept_address_part(${NAME}, STREET_NUMBER), @kept_address_part(${NAME}, BLOCK),
@kept_address_part(${NAME}, ENTRANCE), @kept_address_part(${NAME}, FLOOR), @kept_address_part(${NAME}, APPARTMENT),
@kept_address_part(${NAME}, GPS_LON), @kept_address_part(${NAME}, GPS_LAT)
@end

create trigger VIEW_CRM_CONTRACTORS_PARTS for VIEW_CRM_CONTRACTORS before insert or update position 110
as
begin
    if (updating) then
        update CRM_CONTRACTORS_ANALYTIC set @kept_unless_changed(SECTOR_ID, SECTOR_ID),
            @kept_unless_changed(ACTIVITY_TYPE_ID, ACTIVITY_TYPE_ID), @kept_unless_changed(OWNERSHIP_ID, OWNERSHIP_ID),
            @kept_unless_changed(FINANCIAL_INFORMATION, FINANCIAL_INFORMATION)
        where CONTRACTOR_ID = new.CONTRACTOR_ID;
    if (inserting or row_count = 0) then
        update or insert into CRM_CONTRACTORS_ANALYTIC
            (CONTRACTOR_ID, SECTOR_ID, ACTIVITY_TYPE_ID, OWNERSHIP_ID, FINANCIAL_INFORMATION)
        values (new.CONTRACTOR_ID, new.SECTOR_ID, new.ACTIVITY_TYPE_ID, new.OWNERSHIP_ID, new.FINANCIAL_INFORMATION);

    if (updating) then
        update CRM_CONTRACTORS_EXT_ADDRESS set @kept_address_parts(REG_ADDRESS)
        where CONTRACTOR_ID = new.CONTRACTOR_ID and IS_REG_ADDRESS = 1;
    if (inserting or row_count = 0) then
        update or insert into CRM_CONTRACTORS_EXT_ADDRESS (CONTRACTOR_ID, IS_REG_ADDRESS, @each_address_part(ADDRESS))
        values (new.CONTRACTOR_ID, 1, @each_address_part(new.REG_ADDRESS));

    if (new.CONTRACTOR_ADDRESS_SAME_AS_REG = 0) then
    begin
        -- The view shows the contact address's own row only where the client had one when it was read.
        if (updating and old.CONTRACTOR_ADDRESS_SAME_AS_REG = 0) then
            update CRM_CONTRACTORS_EXT_ADDRESS set @kept_address_parts(ADDRESS)
            where CONTRACTOR_ID = new.CONTRACTOR_ID and IS_REG_ADDRESS = 0;
        if (not (updating and old.CONTRACTOR_ADDRESS_SAME_AS_REG = 0) or row_count = 0) then
            update or insert into CRM_CONTRACTORS_EXT_ADDRESS
                (CONTRACTOR_ID, IS_REG_ADDRESS, @each_address_part(ADDRESS))
            values (new.CONTRACTOR_ID, 0, @each_address_part(new.ADDRESS));
    end
end
