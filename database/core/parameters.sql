@rights Administration
create table CORE_PARAMETERS (
    PARAM_TYPE    varchar(20),
    PARAM_NAME    varchar(40),
    PARAM_CAPTION varchar(40),
    PARAM_VALUE   varchar(150),
    primary key (PARAM_TYPE, PARAM_NAME)
);

@rights all read
create view VIEW_CORE_PARAMETERS as
select PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE from CORE_PARAMETERS;

@rights Administration
create procedure CORE_UPDATE_PARAM (
    PARAM_TYPE varchar(20), PARAM_NAME varchar(40), PARAM_CAPTION varchar(40), PARAM_VALUE varchar(150))
as
begin
    if (coalesce(PARAM_NAME, '') = '') then
        exception ERRNONAME;
    update or insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)
    values (coalesce(nullif(:PARAM_TYPE, ''), 'CUSTOM'), :PARAM_NAME, :PARAM_CAPTION, :PARAM_VALUE);
end

-- The build adds DB_VERSION.
insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)
values ('SYSTEM', 'APPLICATION', 'Application', 'Quenley');

insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)
values ('SYSTEM', 'VEL_VERSION', 'Vel version', '1.0.0.0');

-- The program's installer, for the workstations to fetch after the database was updated.
@rights Administration, all read
create table CORE_UPDATES (
    FILE_NAME      varchar(255) primary key,
    FILE_VERSION   varchar(20),
    FILE_DATA      DOM_DATA,
    FILE_SIGNATURE DOM_DATA -- the publisher's, without which the file is never run
);
