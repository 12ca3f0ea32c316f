@rights Contractors, all read @key GEN_CRM_CONTRACTOR_GROUP_ID @drawn_key
create table CRM_CONTRACTOR_GROUPS (
    GROUP_ID   DOM_ID,
    GROUP_CODE DOM_CODE,
    GROUP_NAME DOM_SHORTSTRING not null,
    PARENT_ID  DOM_ID references CRM_CONTRACTOR_GROUPS on delete cascade
);

@refuses_ring(CRM_CONTRACTOR_GROUPS, GROUP_ID)

@rights Contractors, all read @writes CRM_CONTRACTOR_GROUPS
create view VIEW_CRM_CONTRACTOR_GROUPS as
with recursive LEVELS as (
    select GROUP_ID, 0 as NODE_LEVEL from CRM_CONTRACTOR_GROUPS where PARENT_ID is null
    union all
    select CHILD.GROUP_ID, ABOVE.NODE_LEVEL + 1
    from LEVELS ABOVE join CRM_CONTRACTOR_GROUPS CHILD on CHILD.PARENT_ID = ABOVE.GROUP_ID)
select G.GROUP_ID, G.GROUP_CODE, G.GROUP_NAME, G.PARENT_ID, L.NODE_LEVEL,
    cast(lpad('', 2 * L.NODE_LEVEL) as varchar(255)) as NODE_PREFIX
from LEVELS L
join CRM_CONTRACTOR_GROUPS G on G.GROUP_ID = L.GROUP_ID;

-- The groups under AROOT, depth first. Without a root, a row that stands for "no group" comes before them all.
@rights all
create procedure GET_CRM_CONTRACTOR_GROUPS (
    AROOT DOM_ID, APREFIX varchar(255), ANO_GROUP_TEXT DOM_SHORTSTRING, AROW_NO integer = 0, ALEVEL integer = 0)
returns (GROUP_ID DOM_ID, GROUP_CODE DOM_CODE, GROUP_NAME DOM_SHORTSTRING, PARENT_ID DOM_ID, PREFIX varchar(255),
         ROW_NO integer, ITEM_LEVEL integer)
as
begin
    ROW_NO = AROW_NO;
    if (AROOT is null) then
    begin
        GROUP_NAME = ANO_GROUP_TEXT;
        PARENT_ID = 0;
        PREFIX = APREFIX;
        ITEM_LEVEL = ALEVEL;
        suspend;
    end
    for select GROUP_ID, GROUP_CODE, GROUP_NAME, PARENT_ID, :APREFIX || '  ', :ALEVEL
        from CRM_CONTRACTOR_GROUPS where PARENT_ID is not distinct from :AROOT order by GROUP_NAME
        into :GROUP_ID, :GROUP_CODE, :GROUP_NAME, :PARENT_ID, :PREFIX, :ITEM_LEVEL
    do
    begin
        ROW_NO = ROW_NO + 1;
        suspend;
        for select * from GET_CRM_CONTRACTOR_GROUPS(:GROUP_ID, :PREFIX, null, :ROW_NO, :ALEVEL + 1)
            into :GROUP_ID, :GROUP_CODE, :GROUP_NAME, :PARENT_ID, :PREFIX, :ROW_NO, :ITEM_LEVEL
        do
            suspend;
    end
end
