create domain DOM_ID as bigint;
create domain DOM_BOOLEAN as smallint default 0 check (value in (0, 1));
create domain DOM_CODE as varchar(20);
create domain DOM_SHORTSTRING as varchar(60);
create domain DOM_PHONE as varchar(30);
create domain DOM_EMAIL as varchar(255);
create domain DOM_URL as varchar(2048);
create domain DOM_LANGUAGE as varchar(5);
create domain DOM_MONEY as numeric(18, 2);
create domain DOM_MEMO as blob sub_type text;
create domain DOM_DATA as blob sub_type binary;

-- A login, as the stamps hold it.
create domain DOM_USER as varchar(63);

-- The name of a table, column, procedure or other object of the database.
create domain DOM_OBJECT_NAME as varchar(63);

-- The name as a delimited identifier, for statements that are put together at run time.
@rights none
create function QUOTED_NAME (NAME varchar(255)) returns varchar(512)
as
begin
    return '"' || replace(trim(NAME), '"', '""') || '"';
end

-- An update through the view leaves that column as it is.
@macro keeps_column(VIEW, COLUMN)
create trigger ${VIEW}_KEEP for ${VIEW} before update position 0
as
begin
    new.${COLUMN} = old.${COLUMN};
end
@end
