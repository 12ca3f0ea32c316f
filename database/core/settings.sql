-- Settings documents, gzip-compressed. Each workstation's cache follows them by their stamps.

@macro settings_document()
    PROPERTIES_APPLICATION varchar(60),
    PROPERTIES_CLASSNAME   varchar(100),
    PROPERTIES_DATA        DOM_DATA
@end

@rights none @stamps always @log none
create table CORE_PROPERTIES (
    EMPLOYEE_ID DOM_ID references EMPLOYEE on delete cascade,
    @settings_document(),
    primary key (EMPLOYEE_ID, PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME)
);

@rights Administration @stamps always @log none
create table CORE_COMMON_PROPERTIES (
    @settings_document(),
    primary key (PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME)
);

@rights all read
create view VIEW_CORE_PROPERTIES as
select P.PROPERTIES_APPLICATION, P.PROPERTIES_CLASSNAME, P.PROPERTIES_DATA, P.CREATEDON, P.MODIFIEDON
from VIEW_CURRENT_EMPLOYEE E
join CORE_PROPERTIES P on P.EMPLOYEE_ID = E.EMPLOYEE_ID;

@rights all read
create view VIEW_CORE_COMMON_PROPERTIES as
select PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME, PROPERTIES_DATA, CREATEDON, MODIFIEDON
from CORE_COMMON_PROPERTIES;

-- A login without an employee stores nothing and gets null.
@rights all
create procedure CORE_UPDATE_PROPERTIES_DATA (@settings_document())
returns (LAST_UPDATE timestamp)
as
declare EMPLOYEE_ID DOM_ID;
begin
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (EMPLOYEE_ID is not null) then
        update or insert into CORE_PROPERTIES
            (EMPLOYEE_ID, PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME, PROPERTIES_DATA)
        values (:EMPLOYEE_ID, :PROPERTIES_APPLICATION, :PROPERTIES_CLASSNAME, :PROPERTIES_DATA)
        returning coalesce(MODIFIEDON, CREATEDON) into :LAST_UPDATE;
    suspend;
end

-- Open to all, as the map and the product list keep their settings here for whoever works with them.
@rights all
create procedure CORE_UPDATE_COMMON_PROPERTIES (@settings_document())
returns (LAST_UPDATE timestamp)
as
begin
    update or insert into CORE_COMMON_PROPERTIES (PROPERTIES_APPLICATION, PROPERTIES_CLASSNAME, PROPERTIES_DATA)
    values (:PROPERTIES_APPLICATION, :PROPERTIES_CLASSNAME, :PROPERTIES_DATA)
    returning coalesce(MODIFIEDON, CREATEDON) into :LAST_UPDATE;
    suspend;
end

-- Null clears the current employee's documents of every application.
@rights all
create procedure CORE_CLEAR_PROPERTIES_DATA (PROPERTIES_APPLICATION varchar(60))
as
begin
    delete from CORE_PROPERTIES
    where EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()
        and PROPERTIES_APPLICATION = coalesce(:PROPERTIES_APPLICATION, PROPERTIES_APPLICATION);
end
