-- The lists by which clients are classified.

@macro client_type_list(TABLE, PREFIX)
@rights Nomenclatures, all read @key @drawn_key @view
create table ${TABLE} (
    ${PREFIX}_ID   DOM_ID,
    ${PREFIX}_CODE DOM_CODE,
    ${PREFIX}_NAME DOM_SHORTSTRING not null
);
@end

@client_type_list(CRM_ACTIVITY_TYPES, TYPE)
@client_type_list(CRM_SECTORS_OF_ECONOMY, SECTOR)
@client_type_list(CRM_OWNERSHIP_TYPE, OWNERSHIP)
@client_type_list(CRM_MARKET_TYPE, MARKET)

@rights Nomenclatures, all read @key GEN_CRM_CONTRACTOR_OFFICE_T_ID @drawn_key @view VIEW_CRM_CONTRACTOR_OFFICE_TYPE
create table CRM_CONTRACTOR_OFFICE_TYPES (
    TYPE_ID   DOM_ID,
    TYPE_NAME varchar(40) not null
);
