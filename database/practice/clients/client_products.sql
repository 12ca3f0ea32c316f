-- What the client windows show of a client's products, with the catalogue and the firm's departments, to a user who
-- may read clients but neither of those.

@rights Contractors read
create view VIEW_CRM_CONTR_PRODUCT_LIST as
select L.CONTRACTOR_ID, L.PRODUCT_ID, L.PRODUCT_NOTE, P.PRODUCT_NAME, P.PRODUCT_TYPE, D.DEPARTMENT_NAME
from CRM_CONTRACTOR_PRODUCTS L
join CRM_PRODUCTS P on P.PRODUCT_ID = L.PRODUCT_ID
left join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = P.DEPARTMENT_ID;

-- The catalogue as a tree to choose from, in the order of GET_CRM_PRODUCTS, with each row's department.
@rights Contractors read
create procedure GET_CRM_PRODUCT_CHOICES (ANO_GROUP_TEXT varchar(150))
returns (PRODUCT_ID DOM_ID, PRODUCT_CODE DOM_CODE, PRODUCT_NAME varchar(150), PRODUCT_TYPE smallint,
    DEPARTMENT_NAME DOM_SHORTSTRING, ITEM_LEVEL integer, ROW_NO integer)
as
declare DEPARTMENT_ID DOM_ID;
begin
    ROW_NO = 0;
    for select PRODUCT_ID, PRODUCT_CODE, PRODUCT_NAME, PRODUCT_TYPE, DEPARTMENT_ID, ITEM_LEVEL
        from GET_CRM_PRODUCTS(null, '', :ANO_GROUP_TEXT)
        into :PRODUCT_ID, :PRODUCT_CODE, :PRODUCT_NAME, :PRODUCT_TYPE, :DEPARTMENT_ID, :ITEM_LEVEL
    do
    begin
        DEPARTMENT_NAME = null;
        select DEPARTMENT_NAME from ORGANISATION_STRUCTURE where DEPARTMENT_ID = :DEPARTMENT_ID into :DEPARTMENT_NAME;
        ROW_NO = ROW_NO + 1;
        suspend;
    end
end
