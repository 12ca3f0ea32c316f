-- Turns the employees' levels into privileges of their logins, so that the server enforces what the windows offer.
-- The statements run with the caller's own privileges: only a database administrator can grant.

-- The embedded engine must keep away from the machine's security database: it is a server's, and often locked.
@rights none
create function IS_EMBEDDED returns boolean
as
begin
    return rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is null;
end

-- The employee's logins whose privileges follow the levels.
@rights none
create procedure ACL_MANAGED_ACCOUNTS (EMPLOYEE_ID DOM_ID)
returns (EMPLOYEE_ACCOUNT varchar(255))
as
begin
    for select EMPLOYEE_ACCOUNT from EMPLOYEE_ACCOUNTS
        where EMPLOYEE_ID = :EMPLOYEE_ID and ACCOUNT_TYPE < 2 and EMPLOYEE_ACCOUNT not in (current_user, 'SYSDBA')
        into :EMPLOYEE_ACCOUNT
    do
        if (IS_EMBEDDED()) then
            suspend;
        else if (not exists (select 1 from SEC$USERS where SEC$USER_NAME = :EMPLOYEE_ACCOUNT and SEC$ADMIN)) then
            suspend;
end

@rights Administration
create procedure ACL_REVOKE_ACCOUNT (EMPLOYEE_ACCOUNT varchar(255))
as
begin
    if (EMPLOYEE_ACCOUNT in (current_user, 'SYSDBA')) then
        exit;
    if (not IS_EMBEDDED()) then
        -- This reaches into the security database too, for the right to create databases.
        execute statement 'revoke all on all from user ' || QUOTED_NAME(EMPLOYEE_ACCOUNT);
    else
        for select distinct RDB$RELATION_NAME as NAME, RDB$OBJECT_TYPE as KIND from RDB$USER_PRIVILEGES
            where RDB$USER = :EMPLOYEE_ACCOUNT and RDB$USER_TYPE = 8 and RDB$OBJECT_TYPE in (0, 5) -- relation, procedure
            as cursor GRANTED_ON
        do
            execute statement iif(GRANTED_ON.KIND = 5, 'revoke execute on procedure ', 'revoke all on ')
                || QUOTED_NAME(GRANTED_ON.NAME) || ' from user ' || QUOTED_NAME(EMPLOYEE_ACCOUNT);
end

-- With USE_CODE_DEFAULT, an object's default 'N' gives way to the default of its code.
-- A procedure changes data with privileges of its own, so one that is marked ACL_RW is not granted for reading.
@rights none
create procedure ACL_GRANT_ACCOUNT (EMPLOYEE_ACCOUNT varchar(255), EMPLOYEE_ID DOM_ID, USE_CODE_DEFAULT boolean)
as
declare PRIVILEGE varchar(50);
begin
    for select R.ACL_REL, R.REL_TYPE, R.ACL_RW,
            coalesce(nullif(U.USERACL_TYPE, 'N'), nullif(R.DEFAULT_SHIF, iif(:USE_CODE_DEFAULT, 'N', null)),
                A.DEFAULT_TYPE) as ACL_TYPE
        from ACL_REL R
        left join ACL A on A.ACL_SHIF = R.ACL_SHIF
        left join ACL_USERS U on U.ACL_SHIF = R.ACL_SHIF and U.EMPLOYEE_ID = :EMPLOYEE_ID
        where R.REL_TYPE = 'P' and exists (select 1 from RDB$PROCEDURES where RDB$PROCEDURE_NAME = R.ACL_REL)
            or R.REL_TYPE <> 'P' and exists (select 1 from RDB$RELATIONS where RDB$RELATION_NAME = R.ACL_REL)
        as cursor OBJECT
    do
    begin
        PRIVILEGE = case
            when coalesce(OBJECT.ACL_TYPE, 'N') = 'N' then null
            when OBJECT.REL_TYPE = 'P'
                then iif(OBJECT.ACL_TYPE = 'W' or OBJECT.ACL_RW = 0, 'execute on procedure', null)
            when OBJECT.ACL_TYPE = 'W' and OBJECT.ACL_RW = 1 then 'select, insert, update, delete on'
            else 'select on'
        end;
        if (PRIVILEGE is not null) then
            execute statement 'grant ' || PRIVILEGE || ' ' || QUOTED_NAME(OBJECT.ACL_REL)
                || ' to user ' || QUOTED_NAME(EMPLOYEE_ACCOUNT);
    end
end

@rights Administration
create procedure ACL_REMOVE_USER_PRIV (EMPLOYEE_ID DOM_ID)
as
begin
    for select EMPLOYEE_ACCOUNT from ACL_MANAGED_ACCOUNTS(:EMPLOYEE_ID) as cursor ACCOUNT do
        execute procedure ACL_REVOKE_ACCOUNT(ACCOUNT.EMPLOYEE_ACCOUNT);
end

@rights Administration
create procedure ACL_UPDATE_USER (EMPLOYEE_ID DOM_ID)
as
begin
    execute procedure ACL_REMOVE_USER_PRIV(EMPLOYEE_ID);
    for select EMPLOYEE_ACCOUNT from ACL_MANAGED_ACCOUNTS(:EMPLOYEE_ID) as cursor ACCOUNT do
        execute procedure ACL_GRANT_ACCOUNT(ACCOUNT.EMPLOYEE_ACCOUNT, EMPLOYEE_ID, true);
end

@rights Administration
create procedure ACL_UPDATE_ACCOUNT (EMPLOYEE_ACCOUNT varchar(255))
as
declare EMPLOYEE_ID DOM_ID;
begin
    select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = :EMPLOYEE_ACCOUNT into :EMPLOYEE_ID;
    if (exists (select 1 from ACL_MANAGED_ACCOUNTS(:EMPLOYEE_ID) where EMPLOYEE_ACCOUNT = :EMPLOYEE_ACCOUNT)) then
    begin
        execute procedure ACL_REVOKE_ACCOUNT(EMPLOYEE_ACCOUNT);
        execute procedure ACL_GRANT_ACCOUNT(EMPLOYEE_ACCOUNT, EMPLOYEE_ID, false);
    end
end

@rights Administration
create procedure ACL_UPDATE_ALL_USERS
as
begin
    for select EMPLOYEE_ID from EMPLOYEE as cursor E do
        execute procedure ACL_UPDATE_USER(E.EMPLOYEE_ID);
end
