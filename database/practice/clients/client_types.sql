-- The lists by which clients are classified.

@macro client_type_list(TABLE, PREFIX)
@rights Nomenclatures @key @view
create table ${TABLE} (
    ${PREFIX}_ID   DOM_ID,
    ${PREFIX}_CODE DOM_CODE,
    ${PREFIX}_NAME DOM_SHORTSTRING not null
);
@end

@client_type_list(CRM_ACTIVITY_TYPES, TYPE)
@client_type_list(CRM_SECTORS_OF_ECONOMY, SECTOR)
@client_type_list(CRM_OWNERSHIP_TYPE, OWNERSHIP)

@rights Contractors, all read @key
create table CRM_CONTRACTOR_GROUPS (
    GROUP_ID   DOM_ID,
    GROUP_CODE DOM_CODE,
    GROUP_NAME DOM_SHORTSTRING not null,
    PARENT_ID  DOM_ID references CRM_CONTRACTOR_GROUPS on delete cascade
);
