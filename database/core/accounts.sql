-- Logins and the employee they stand for. Only the database's owner lists them all; an employee reads his own
-- (VIEW_USER_ACCOUNTS), and one who takes engagements offline those of his teams (VIEW_USER_AUDIT_TEAM_ACCOUNTS).

@rights none
create table EMPLOYEE_ACCOUNTS (
    EMPLOYEE_ACCOUNT varchar(255) primary key,
    EMPLOYEE_ID      DOM_ID not null references EMPLOYEE on delete cascade,
    ACCOUNT_TYPE     smallint default 0 check (ACCOUNT_TYPE between 0 and 2) -- Firebird, Windows, web client
);

-- Which employee a login stands for decides every check of the team, of a paper's access and of a sign-off, so only the
-- database's owner says it. An employee's accounts still go with him, by whoever may delete him.
create trigger EMPLOYEE_ACCOUNTS_OWNER for EMPLOYEE_ACCOUNTS before insert or update or delete position 1
as
begin
    if (USER_OWNS_DATABASE() = 0
        and (not deleting or exists (select 1 from EMPLOYEE where EMPLOYEE_ID = old.EMPLOYEE_ID))) then
        exception ERRNOPERMISSIONS;
end

@rights all read
create view VIEW_CURRENT_EMPLOYEE as
select E.EMPLOYEE_ID, E.EMPLOYEE_FIRSTNAME, E.EMPLOYEE_MIDDLENAME, E.EMPLOYEE_LASTNAME, E.EMPLOYEE_NAME,
    E.EMPLOYEE_SHIF as EMPLOYEE_CODE, E.EMPLOYEE_EMAIL, E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE, E.EMPLOYEE_MESSENGER
from EMPLOYEE_ACCOUNTS A
join EMPLOYEE E on E.EMPLOYEE_ID = A.EMPLOYEE_ID
where A.EMPLOYEE_ACCOUNT = current_user and A.ACCOUNT_TYPE < 2;

-- Null for a login without an employee. Not deterministic: the server would keep the first answer for as long as
-- the connection lives, and the answer changes when the administrator's employee is made.
-- A login stands for the employee that its account names: where the caller's transaction does not find the account,
-- as a reader of committed rows may miss it just as the administrator's save of it is taken back, or as one that reads
-- the database as it was when it started misses an account made since, it is looked for again as it stands now, so
-- that what he does is neither stamped as nobody's nor refused as not his, and a lock of his does not stand for nobody.
-- The administrator's logins and the embedded engine's mostly have no account: found without one, they are not asked
-- again while the attachment lasts, as each call would cost them a transaction, and an account made meanwhile is found
-- by the first read of every later transaction that reads what is committed. Only those logins take that mark, which
-- any login could set for its own attachment.
@rights all
create function CURRENT_EMPLOYEE_ID returns DOM_ID
as
declare EMPLOYEE_ID DOM_ID;
declare ADMINISTRATIVE smallint;
declare MARKED integer;
begin
    EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = current_user and ACCOUNT_TYPE < 2);
    if (EMPLOYEE_ID is not null) then
        return EMPLOYEE_ID;
    ADMINISTRATIVE = iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN'
        or rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is null, 1, 0);
    if (ADMINISTRATIVE = 1 and rdb$get_context('USER_SESSION', 'QUENLEY_NO_ACCOUNT') is not null) then
        return null;
    in autonomous transaction do
        EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS
            where EMPLOYEE_ACCOUNT = current_user and ACCOUNT_TYPE < 2);
    if (EMPLOYEE_ID is null and ADMINISTRATIVE = 1) then
        MARKED = rdb$set_context('USER_SESSION', 'QUENLEY_NO_ACCOUNT', '1');
    return EMPLOYEE_ID;
end

-- An employee with a login of the database goes only by an administrator's hand, and his logins lose their privileges
-- with him: left to the server, they would still reach all that his levels had granted, as a login that no employee
-- stands for and that no window shows. Runs after the other refusals, which would take the revoking back.
create trigger EMPLOYEE_KEEP_LOGINS for EMPLOYEE before delete position 60
as
begin
    if (exists (select 1 from EMPLOYEE_ACCOUNTS where EMPLOYEE_ID = old.EMPLOYEE_ID and ACCOUNT_TYPE < 2)) then
    begin
        if (USER_IS_DATABASE_ADMIN() = 0) then
            exception ERRNOTALLOWEDTOREMOVEUSER;
        execute procedure ACL_REMOVE_USER_PRIV(old.EMPLOYEE_ID);
    end
end

@rights all read
create view VIEW_CURRENT_EMPLOYEE_WP as
select * from VIEW_EMPLOYEE_WITH_POSITION
where EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE);

@rights none
create procedure EMPLOYEE_CHECK_ADMIN_ACCOUNT
returns (EMPLOYEE_ID DOM_ID)
as
begin
    select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = 'SYSDBA' into :EMPLOYEE_ID;
    if (EMPLOYEE_ID is null) then
    begin
        insert into EMPLOYEE (EMPLOYEE_FIRSTNAME) values ('Administrator') returning EMPLOYEE_ID into :EMPLOYEE_ID;
        insert into EMPLOYEE_ACCOUNTS (EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE) values ('SYSDBA', :EMPLOYEE_ID, 0);
    end
    suspend;
end
