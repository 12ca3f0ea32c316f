-- Permission codes and the levels that employees have for them. The build fills ACL and ACL_REL.

create domain DOM_ACL_TYPE as char(1) check (value in ('N', 'R', 'W'));

@rights Administration read @key @log none
create table ACL (
    ACL_ID          DOM_ID unique,
    ACL_SHIF        DOM_CODE primary key,
    ACL_N           DOM_BOOLEAN,
    ACL_R           DOM_BOOLEAN,
    ACL_W           DOM_BOOLEAN,
    FOR_CONTRACTORS DOM_BOOLEAN,
    AVAILABLE_IN    smallint default 3, -- 1 this program, 2 the web client, 3 both
    DEFAULT_TYPE    computed by
        (case when ACL_N = 1 then 'N' when ACL_R = 1 then 'R' when ACL_W = 1 then 'W' else 'N' end)
);

-- The code that governs each table, view and procedure.
@rights none @log none
create table ACL_REL (
    ACL_REL      DOM_OBJECT_NAME primary key,
    REL_TYPE     char(1) check (REL_TYPE in ('T', 'V', 'P')),
    ACL_SHIF     DOM_CODE references ACL on delete cascade,
    DEFAULT_SHIF DOM_ACL_TYPE,
    ACL_RW       DOM_BOOLEAN
);

@rights Administration
create table ACL_USERS (
    ACL_SHIF     DOM_CODE references ACL on delete cascade,
    EMPLOYEE_ID  DOM_ID references EMPLOYEE on delete cascade,
    USERACL_TYPE DOM_ACL_TYPE not null,
    primary key (EMPLOYEE_ID, ACL_SHIF)
);

-- The levels become grants, and the program's own checks read them: only the database's owner sets them, as only he
-- can grant. An employee's levels go with him, and a code's with the code.
create trigger ACL_USERS_OWNER for ACL_USERS before insert or update or delete position 1
as
begin
    if (USER_OWNS_DATABASE() = 0
        and (not deleting or exists (select 1 from EMPLOYEE E join ACL A on A.ACL_SHIF = old.ACL_SHIF
            where E.EMPLOYEE_ID = old.EMPLOYEE_ID))) then
        exception ERRNOPERMISSIONS;
end

-- The current employee's level for every code.
@rights all read
create view VIEW_ACL_USERS as
select A.ACL_SHIF, iif(current_user = 'SYSDBA', 'W', coalesce(U.USERACL_TYPE, A.DEFAULT_TYPE)) as ACL_TYPE
from VIEW_CURRENT_EMPLOYEE E
cross join ACL A
left join ACL_USERS U on U.EMPLOYEE_ID = E.EMPLOYEE_ID and U.ACL_SHIF = A.ACL_SHIF;

@rights Administration
create procedure ACL_UPDATE_ACL_USERS (ACL_SHIF DOM_CODE, EMPLOYEE_ID DOM_ID, USERACL_TYPE DOM_ACL_TYPE)
as
begin
    update or insert into ACL_USERS (ACL_SHIF, EMPLOYEE_ID, USERACL_TYPE)
    values (:ACL_SHIF, :EMPLOYEE_ID, :USERACL_TYPE);
end
