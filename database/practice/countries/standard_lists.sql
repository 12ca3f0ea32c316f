-- The lists that the program fills from the standards, the countries of ISO 3166 and the currencies of ISO 4217, named
-- in the interface language of whoever starts it first. A new database names both; the program takes a name away as it
-- fills that list, so each is filled once, and a firm's database that had its lists before is left alone.
@rights Nomenclatures @stamps none @log none
create table NOM_STANDARD_LISTS (
    LIST_NAME varchar(31) not null primary key
);

insert into NOM_STANDARD_LISTS (LIST_NAME) values ('COUNTRIES');
insert into NOM_STANDARD_LISTS (LIST_NAME) values ('CURRENCIES');
