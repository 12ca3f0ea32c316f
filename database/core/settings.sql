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

-- Who may change a shared document. Shared documents are the firm's customisation, which an employee who may
-- administer the program ("Administration" at write level) keeps for everybody: the map's settings
-- ("TCoreMap-Settings"), the product list's ("TCRMProducts-Settings"), and the arrangements of forms and toolbars, named
-- by the window's store name with ":" and the layout's name, or with "-BM". A window's column captions, named by its
-- class name with "GridCaptions" and no ":", are the one kind that every employee writes, as each window stores its own
-- for whoever works in it; they hold captions and nothing else. Any other name, of this program or of another that
-- shares the database, needs the right too, so that a new kind of document is closed until it is named here. Clearing a
-- document, by storing null or deleting its row, is a change like any other; reading is open to all.
@rights none
create function CORE_MAY_WRITE_COMMON_PROPERTY (PROPERTIES_CLASSNAME varchar(100)) returns boolean
as
begin
    if (USER_IS_DATABASE_ADMIN() = 1 or USER_PERMISSION('Administration') = 'W') then
        return true;
    return CURRENT_EMPLOYEE_ID() is not null
        and coalesce(PROPERTIES_CLASSNAME similar to '[^:]*GridCaptions', false);
end

-- The rule holds for every statement, the procedure's and those of a login that the table is granted to.
create trigger CORE_COMMON_PROPERTIES_WRITERS for CORE_COMMON_PROPERTIES before insert or update or delete
as
begin
    if ((not deleting and CORE_MAY_WRITE_COMMON_PROPERTY(new.PROPERTIES_CLASSNAME) is not true)
        or (not inserting and CORE_MAY_WRITE_COMMON_PROPERTY(old.PROPERTIES_CLASSNAME) is not true)) then
        exception ERRNOPERMISSIONS;
end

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
