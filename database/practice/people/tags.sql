@rights Nomenclatures @key @drawn_key @view
create table NOM_TAGS (
    TAG_ID   DOM_ID,
    TAG_NAME DOM_SHORTSTRING
);
