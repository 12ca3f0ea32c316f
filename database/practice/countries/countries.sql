@rights Nomenclatures @view
create table NOM_COUNTRIES (
    COUNTRY_CODE                 char(2) primary key,
    COUNTRY_NAME                 varchar(100) not null,
    COUNTRY_CODE3                varchar(3),
    COUNTRY_FIXED_SETTLEMENTS    DOM_BOOLEAN, -- addresses choose region, municipality and city from the lists
    COUNTRY_DETAILED_ADDRESS     DOM_BOOLEAN, -- the address line is built from its parts
    COUNTRY_DETAILED_ADDRESS_BL  varchar(10), -- the labels for block, entrance, floor and apartment in that line
    COUNTRY_DETAILED_ADDRESS_ENT varchar(10),
    COUNTRY_DETAILED_ADDRESS_FL  varchar(10),
    COUNTRY_DETAILED_ADDRESS_AP  varchar(10)
);

@rights Nomenclatures @key @view
create table NOM_COUNTRY_REGIONS (
    REGION_ID    DOM_ID,
    REGION_CODE  DOM_CODE,
    REGION_NAME  DOM_SHORTSTRING not null,
    COUNTRY_CODE char(2) not null references NOM_COUNTRIES on delete cascade
);

@rights Nomenclatures @key GEN_NOM_COUNTRY_MUNICIPALIT_ID @view
create table NOM_COUNTRY_MUNICIPALITIES (
    MUNICIPALITY_ID   DOM_ID,
    MUNICIPALITY_CODE DOM_CODE,
    MUNICIPALITY_NAME DOM_SHORTSTRING not null,
    REGION_ID         DOM_ID references NOM_COUNTRY_REGIONS on delete cascade
);

@rights Nomenclatures @key @view
create table NOM_COUNTRY_SETTLEMENTS (
    SETTLEMENT_ID       DOM_ID,
    SETTLEMENT_NAME     DOM_SHORTSTRING not null,
    MUNICIPALITY_ID     DOM_ID references NOM_COUNTRY_MUNICIPALITIES on delete cascade,
    DEFAULT_POSTAL_CODE DOM_CODE
);

-- A postal address, as offices and clients store it.
@macro address_columns()
    ADDRESS_COUNTRY_CODE    char(2) references NOM_COUNTRIES on delete set null,
    ADDRESS_REGION_ID       DOM_ID references NOM_COUNTRY_REGIONS on delete set null,
    ADDRESS_REGION_NAME     DOM_SHORTSTRING,
    ADDRESS_MUNICIPALITY_ID DOM_ID references NOM_COUNTRY_MUNICIPALITIES on delete set null,
    ADDRESS_MUNICIPALITY    DOM_SHORTSTRING,
    ADDRESS_CITY_ID         DOM_ID references NOM_COUNTRY_SETTLEMENTS on delete set null,
    ADDRESS_CITY_NAME       DOM_SHORTSTRING,
    ADDRESS_POSTAL_CODE     DOM_CODE,
    ADDRESS_AREA            DOM_SHORTSTRING,
    ADDRESS_LINE            varchar(363),
    ADDRESS_HOUSING_ESTATE  DOM_SHORTSTRING,
    ADDRESS_STREET          varchar(150),
    ADDRESS_STREET_NUMBER   DOM_CODE,
    ADDRESS_BLOCK           DOM_CODE,
    ADDRESS_ENTRANCE        DOM_CODE,
    ADDRESS_FLOOR           DOM_CODE,
    ADDRESS_APPARTMENT      DOM_CODE,
    ADDRESS_GPS_LON         double precision,
    ADDRESS_GPS_LAT         double precision
@end
