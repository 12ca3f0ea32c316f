create domain DOM_CONTRACTOR_STATUS as smallint default 0 check (value between 0 and 8);

@rights Contractors @key @index (CONTRACTOR_NAME)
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
    PRICELIST_ID                   DOM_ID,
    @folder_and_thread()
);

create trigger CRM_CONTRACTORS_BI5 for CRM_CONTRACTORS before insert position 5
as
begin
    @create_folder_and_thread('Contractor')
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

-- The client's contact persons.
@rights Contractors @key GEN_CRM_CONTRACTOR_EMPLOYEE_ID @view
create table CRM_CONTRACTOR_EMPLOYEES (
    EMPLOYEE_ID       DOM_ID,
    CONTRACTOR_ID     DOM_ID not null references CRM_CONTRACTORS on delete cascade,
    OFFICE_ID         DOM_ID, -- one of the client's premises
    EMPLOYEE_NAME     varchar(92),
    EMPLOYEE_POSITION DOM_SHORTSTRING,
    EMPLOYEE_EMAIL    DOM_EMAIL,
    EMPLOYEE_PHONE    DOM_PHONE,
    EMPLOYEE_MOBILE   DOM_PHONE,
    EMPLOYEE_DESC     varchar(4096),
    EMPLOYEE_PERSONAL DOM_SHORTSTRING
);
