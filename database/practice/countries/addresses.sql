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

-- How a view shows it:
--
--     select T.OFFICE_ID, @address_view_columns(T) from ORGANISATION_OFFICES T @address_joins(T)

@macro address_joins(T)
left join NOM_COUNTRIES ${T}_LAND on ${T}_LAND.COUNTRY_CODE = ${T}.ADDRESS_COUNTRY_CODE
left join NOM_COUNTRY_REGIONS ${T}_REGION on ${T}_REGION.REGION_ID = ${T}.ADDRESS_REGION_ID
left join NOM_COUNTRY_MUNICIPALITIES ${T}_MUNIC on ${T}_MUNIC.MUNICIPALITY_ID = ${T}.ADDRESS_MUNICIPALITY_ID
left join NOM_COUNTRY_SETTLEMENTS ${T}_CITY on ${T}_CITY.SETTLEMENT_ID = ${T}.ADDRESS_CITY_ID
@end

@macro labelled_address_part(T, LABEL, PART)
coalesce(', ' || coalesce(${T}_LAND.COUNTRY_DETAILED_ADDRESS_${LABEL}, '') || nullif(${T}.ADDRESS_${PART}, ''), '')
@end

-- The country decides whether the names come from its lists, and whether the line is put together from its parts.
@macro named_address_columns(T, NAME)
${T}.ADDRESS_COUNTRY_CODE as ${NAME}_COUNTRY_CODE,
${T}_LAND.COUNTRY_NAME as ${NAME}_COUNTRY_NAME,
${T}.ADDRESS_REGION_ID as ${NAME}_REGION_ID,
iif(${T}_LAND.COUNTRY_FIXED_SETTLEMENTS = 1, ${T}_REGION.REGION_NAME, ${T}.ADDRESS_REGION_NAME) as ${NAME}_REGION_NAME,
${T}.ADDRESS_MUNICIPALITY_ID as ${NAME}_MUNICIPALITY_ID,
iif(${T}_LAND.COUNTRY_FIXED_SETTLEMENTS = 1, ${T}_MUNIC.MUNICIPALITY_NAME, ${T}.ADDRESS_MUNICIPALITY)
    as ${NAME}_MUNICIPALITY,
${T}.ADDRESS_CITY_ID as ${NAME}_CITY_ID,
iif(${T}_LAND.COUNTRY_FIXED_SETTLEMENTS = 1, ${T}_CITY.SETTLEMENT_NAME, ${T}.ADDRESS_CITY_NAME) as ${NAME}_CITY_NAME,
${T}.ADDRESS_POSTAL_CODE as ${NAME}_POSTAL_CODE,
${T}.ADDRESS_AREA as ${NAME}_AREA,
cast(iif(${T}_LAND.COUNTRY_DETAILED_ADDRESS = 1,
    substring(coalesce('  ' || nullif(${T}.ADDRESS_HOUSING_ESTATE, ''), '')
        || coalesce(', ' || nullif(${T}.ADDRESS_STREET, '')
            || coalesce(' ' || nullif(${T}.ADDRESS_STREET_NUMBER, ''), ''), '')
        || @labelled_address_part(${T}, BL, BLOCK) || @labelled_address_part(${T}, ENT, ENTRANCE)
        || @labelled_address_part(${T}, FL, FLOOR) || @labelled_address_part(${T}, AP, APPARTMENT) from 3),
    ${T}.ADDRESS_LINE) as varchar(363)) as ${NAME}_LINE,
${T}.ADDRESS_HOUSING_ESTATE as ${NAME}_HOUSING_ESTATE,
${T}.ADDRESS_STREET as ${NAME}_STREET,
${T}.ADDRESS_STREET_NUMBER as ${NAME}_STREET_NUMBER,
${T}.ADDRESS_BLOCK as ${NAME}_BLOCK,
${T}.ADDRESS_ENTRANCE as ${NAME}_ENTRANCE,
${T}.ADDRESS_FLOOR as ${NAME}_FLOOR,
${T}.ADDRESS_APPARTMENT as ${NAME}_APPARTMENT,
${T}.ADDRESS_GPS_LON as ${NAME}_GPS_LON,
${T}.ADDRESS_GPS_LAT as ${NAME}_GPS_LAT
@end

@macro address_view_columns(T)
@named_address_columns(${T}, ADDRESS)
@end
