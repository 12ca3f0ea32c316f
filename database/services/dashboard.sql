-- Each employee's start window: the arrangement of its tiles and the tiles' settings, both gzip-compressed. An
-- employee reads and writes only his own row; the server decides whose it is.

@rights none @log none
create table CORE_DASHBOARD (
    EMPLOYEE_ID    DOM_ID references EMPLOYEE on delete cascade,
    USER_DASHBOARD DOM_DATA,
    USER_CONFIG    DOM_DATA,
    primary key (EMPLOYEE_ID)
);

@rights all read
create view VIEW_CORE_DASHBOARD as
select USER_DASHBOARD, USER_CONFIG
from CORE_DASHBOARD
where EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

-- Stores the current employee's dashboard; a login that is no employee has none.
@rights all
create procedure CORE_UPDATE_DASHBOARD (DASHBOARD DOM_DATA, CONFIG DOM_DATA)
as
    declare variable EMPLOYEE_ID DOM_ID;
begin
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (EMPLOYEE_ID is null) then
        exception ERRNOPERMISSIONS;
    update or insert into CORE_DASHBOARD (EMPLOYEE_ID, USER_DASHBOARD, USER_CONFIG)
    values (:EMPLOYEE_ID, :DASHBOARD, :CONFIG)
    matching (EMPLOYEE_ID);
end
