@rights Nomenclatures, all read @view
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

@keeps_column(VIEW_NOM_COUNTRIES, COUNTRY_CODE)

@rights Nomenclatures
create table NOM_COUNTRIES_ML (
    COUNTRY_CODE  char(2) not null references NOM_COUNTRIES on delete cascade,
    LANGUAGE_CODE DOM_LANGUAGE not null,
    COUNTRY_NAME  varchar(100),
    primary key (COUNTRY_CODE, LANGUAGE_CODE)
);

@rights Nomenclatures, all read @key @drawn_key @view
create table NOM_COUNTRY_REGIONS (
    REGION_ID    DOM_ID,
    REGION_CODE  DOM_CODE,
    REGION_NAME  DOM_SHORTSTRING not null,
    COUNTRY_CODE char(2) not null references NOM_COUNTRIES on delete cascade
);

@rights Nomenclatures, all read @key GEN_NOM_COUNTRY_MUNICIPALIT_ID @drawn_key @view
create table NOM_COUNTRY_MUNICIPALITIES (
    MUNICIPALITY_ID   DOM_ID,
    MUNICIPALITY_CODE DOM_CODE,
    MUNICIPALITY_NAME DOM_SHORTSTRING not null,
    REGION_ID         DOM_ID references NOM_COUNTRY_REGIONS on delete cascade
);

@rights Nomenclatures, all read @key @drawn_key @view
create table NOM_COUNTRY_SETTLEMENTS (
    SETTLEMENT_ID       DOM_ID,
    SETTLEMENT_NAME     DOM_SHORTSTRING not null,
    MUNICIPALITY_ID     DOM_ID references NOM_COUNTRY_MUNICIPALITIES on delete cascade,
    DEFAULT_POSTAL_CODE DOM_CODE
);
