-- Named layouts of the pivot windows. A layout type is a category and a name, such as "Timesheet.ReportAllRecords";
-- every user sees and stores the layouts of every type, and the last save of a layout wins.

@rights all read @key GEN_PIVOTGRID_TYPE_ID @log none
create table PIVOTGRID_TYPES (
    TYPE_ID   DOM_ID,
    TYPE_NAME varchar(255) not null unique
);

@rights all write @key GEN_PIVOTGRID_ITEM_ID @drawn_key @log none
create table PIVOTGRID_ITEMS (
    ITEM_ID     DOM_ID,
    TYPE_ID     DOM_ID not null references PIVOTGRID_TYPES on delete cascade,
    ITEM_NAME   DOM_SHORTSTRING not null,
    -- The layout, gzip-compressed.
    ITEM_DATA   DOM_DATA,
    -- Who first stored it; set by the server.
    EMPLOYEE_ID DOM_ID references EMPLOYEE on delete set null
);

create trigger PIVOTGRID_ITEMS_OWNER for PIVOTGRID_ITEMS before insert or update position 10
as
begin
    if (inserting) then
        new.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    -- The owner's delete clears him, as his key says.
    else if (new.EMPLOYEE_ID is not null or exists (select 1 from EMPLOYEE where EMPLOYEE_ID = old.EMPLOYEE_ID)) then
        new.EMPLOYEE_ID = old.EMPLOYEE_ID;
end

-- The type of that name, made when there is none. Null for a null name.
@rights all
create procedure PIVOTGRID_GET_TYPE (ITEM_NAME varchar(255))
returns (TYPE_ID DOM_ID, TYPE_NAME varchar(255))
as
begin
    if (ITEM_NAME is null) then
    begin
        suspend;
        exit;
    end
    TYPE_NAME = ITEM_NAME;
    @find_or_add_named(PIVOTGRID_TYPES, TYPE_ID, TYPE_NAME, :ITEM_NAME, :TYPE_ID)
    suspend;
end

@rights all
create procedure PIVOTGRID_ADD_TYPE (TYPE_NAME varchar(255))
as
declare TYPE_ID DOM_ID;
begin
    if (TYPE_NAME is not null) then
    begin
        @find_or_add_named(PIVOTGRID_TYPES, TYPE_ID, TYPE_NAME, :TYPE_NAME, :TYPE_ID)
    end
end

-- Renaming or deleting a type concerns the layouts of every user.
@rights Administration
create procedure PIVOTGRID_UPDATE_TYPE (OLD_NAME varchar(255), NEW_NAME varchar(255))
as
begin
    update PIVOTGRID_TYPES set TYPE_NAME = :NEW_NAME where TYPE_NAME = :OLD_NAME;
end

@rights Administration
create procedure PIVOTGRID_DELETE_TYPE (TYPE_NAME varchar(255))
as
begin
    delete from PIVOTGRID_TYPES T where T.TYPE_NAME = :TYPE_NAME;
end
