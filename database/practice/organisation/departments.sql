@rights Organisation @key @view VIEW_ORGANISATION_STRUCTURE_FLT
create table ORGANISATION_STRUCTURE (
    DEPARTMENT_ID       DOM_ID,
    DEPARTMENT_CODE     DOM_CODE,
    DEPARTMENT_NAME     DOM_SHORTSTRING not null,
    PARENT_ID           DOM_ID references ORGANISATION_STRUCTURE on delete cascade,
    DEPARTMENT_ORDER    integer,
    DEPARTMENT_TYPE     smallint,
    DEPARTMENT_OBSOLATE DOM_BOOLEAN
);

-- Departments in a ring would be reached from no root, and so drop out of every list.
create trigger ORGANISATION_STRUCTURE_NO_RING for ORGANISATION_STRUCTURE before update position 1
as
    declare variable ABOVE DOM_ID;
begin
    if (new.PARENT_ID is distinct from old.PARENT_ID) then
        ABOVE = new.PARENT_ID;
    while (ABOVE is not null) do
    begin
        if (ABOVE = old.DEPARTMENT_ID) then
            exception ERRINCORRECTOPERATION;
        ABOVE = (select PARENT_ID from ORGANISATION_STRUCTURE where DEPARTMENT_ID = :ABOVE);
    end
end

@rights Organisation @writes ORGANISATION_STRUCTURE
create view VIEW_ORGANISATION_STRUCTURE as
with recursive LEVELS as (
    select DEPARTMENT_ID, 0 as NODE_LEVEL from ORGANISATION_STRUCTURE where PARENT_ID is null
    union all
    select CHILD.DEPARTMENT_ID, ABOVE.NODE_LEVEL + 1
    from LEVELS ABOVE
    join ORGANISATION_STRUCTURE CHILD on CHILD.PARENT_ID = ABOVE.DEPARTMENT_ID)
select D.DEPARTMENT_ID, D.DEPARTMENT_CODE, D.DEPARTMENT_NAME, D.PARENT_ID, D.DEPARTMENT_ORDER, D.DEPARTMENT_TYPE,
    L.NODE_LEVEL, cast(lpad('', 2 * L.NODE_LEVEL) as varchar(255)) as NODE_PREFIX
from LEVELS L
join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = L.DEPARTMENT_ID;
