-- Characteristics come in groups, and are assigned to products and to their options.

@rights Contractors, all read @key @drawn_key @view
create table CRM_NOM_PRODUCT_CHARACT (
    CHARACTERISTICS_ID   DOM_ID,
    CHARACTERISTICS_CODE DOM_CODE,
    CHARACTERISTICS_NAME DOM_SHORTSTRING
);

@rights Contractors, all read @key GEN_CRM_NOM_PRODUCT_CH_IT_ID @drawn_key @view VIEW_CRM_NOM_PRODUCT_CHARAC_IT
create table CRM_NOM_PRODUCT_CHARACT_IT (
    CHARACTERISTIC_ID   DOM_ID,
    CHARACTERISTICS_ID  DOM_ID not null references CRM_NOM_PRODUCT_CHARACT on delete cascade,
    CHARACTERISTIC_CODE DOM_CODE,
    CHARACTERISTIC_NAME varchar(150)
);

@rights Contractors, all read
create table CRM_PRODUCT_CHARACTERISTICS (
    PRODUCT_ID         DOM_ID references CRM_PRODUCTS on delete cascade,
    CHARACTERISTICS_ID DOM_ID references CRM_NOM_PRODUCT_CHARACT on delete cascade,
    primary key (PRODUCT_ID, CHARACTERISTICS_ID)
);

@macro assigned_characteristics(TABLE, VIEW, OWNER_TABLE, OWNER_KEY)
@rights Contractors, all read
create table ${TABLE} (
    ${OWNER_KEY}      DOM_ID references ${OWNER_TABLE} on delete cascade,
    CHARACTERISTIC_ID DOM_ID references CRM_NOM_PRODUCT_CHARACT_IT on delete cascade,
    primary key (${OWNER_KEY}, CHARACTERISTIC_ID)
);

@rights Contractors, all read @writes ${TABLE}
create view ${VIEW} as
select L.${OWNER_KEY}, L.CHARACTERISTIC_ID, I.CHARACTERISTIC_CODE, I.CHARACTERISTIC_NAME, G.CHARACTERISTICS_ID,
    G.CHARACTERISTICS_CODE, G.CHARACTERISTICS_NAME
from ${TABLE} L
join CRM_NOM_PRODUCT_CHARACT_IT I on I.CHARACTERISTIC_ID = L.CHARACTERISTIC_ID
join CRM_NOM_PRODUCT_CHARACT G on G.CHARACTERISTICS_ID = I.CHARACTERISTICS_ID;
@end

@assigned_characteristics(CRM_PRODUCT_CHARACTERISTIC, VIEW_CRM_PRODUCT_CHARACTERISTC, CRM_PRODUCTS, PRODUCT_ID)
@assigned_characteristics(CRM_PRODUCT_OPTION_CHARACTS, VIEW_CRM_PRODUCT_OPTION_CH, CRM_PRODUCT_OPTIONS, OPTION_ID)
