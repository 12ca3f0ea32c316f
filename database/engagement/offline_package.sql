-- The packages of engagements taken offline. On the server a row stands for a package that an employee took (status
-- 1), on an offline copy for the package installed there (status 0). Taking engagements offline locks nothing: no
-- other object refers to these.

@rights none @key @log none
create table CORE_OFFLINE_DATA (
    DATA_ID       DOM_ID,
    EMPLOYEE_ID   DOM_ID references EMPLOYEE on delete set null,
    DATA_TAKEN    timestamp,
    DATA_RETURNED timestamp,
    DATA_STATUS   smallint default 1 not null, -- 0 installed, 1 taken, 2 return started, 3 returned, 4 cancelled
    DATA_NAME     varchar(30)
);

@rights none @log none
create table CORE_OFFLINE_DATA_AUDITS (
    DATA_ID  DOM_ID not null references CORE_OFFLINE_DATA on delete cascade,
    AUDIT_ID DOM_ID not null references AUDIT_AUDITS on delete cascade,
    primary key (DATA_ID, AUDIT_ID)
);

-- Only read: the procedures that take, return and cancel a package write these rows, each for its own employee.
@rights OfflineData read
create view VIEW_USER_CORE_OFFLINE_DATA as
select D.DATA_ID, D.EMPLOYEE_ID, D.DATA_TAKEN, D.DATA_RETURNED, D.DATA_STATUS, D.DATA_NAME
from CORE_OFFLINE_DATA D
where D.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();

-- The engagements of the caller's packages that he still sees.
@rights OfflineData
create view VIEW_USER_CORE_OFFLINE_DATA_AU as
select A.DATA_ID, A.AUDIT_ID
from CORE_OFFLINE_DATA_AUDITS A
join CORE_OFFLINE_DATA D on D.DATA_ID = A.DATA_ID
where D.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and @is_team_member(A.AUDIT_ID);

-- The database logins of the members of the teams that the caller is on, by engagement, which a package carries so
-- that its copy knows whose each of them is: the login names of the rest of the firm are the database owner's to list.
@rights OfflineData read
create view VIEW_USER_AUDIT_TEAM_ACCOUNTS as
select T.AUDIT_ID, A.EMPLOYEE_ID, A.EMPLOYEE_ACCOUNT, A.ACCOUNT_TYPE
from AUDIT_TEAMS T
join EMPLOYEE_ACCOUNTS A on A.EMPLOYEE_ID = T.EMPLOYEE_ID
where @is_team_member(T.AUDIT_ID);

-- Taking offline needs "Offline data" at write level; the package belongs to the caller, stamped here.
@rights none
create procedure CORE_OFFLINE_DATA_CHECK_RIGHTS
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('OfflineData') <> 'W') then
        exception ERRNOPERMISSIONS;
end

-- A new package of the caller's, or a null DATA_ID for a login without an employee.
@rights OfflineData
create procedure CORE_OFFLINE_DATA_TAKE (DATA_NAME varchar(30))
returns (DATA_ID DOM_ID, DATA_TAKEN timestamp)
as
declare EMPLOYEE_ID DOM_ID;
begin
    execute procedure CORE_OFFLINE_DATA_CHECK_RIGHTS;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    DATA_ID = null;
    DATA_TAKEN = null;
    if (EMPLOYEE_ID is not null) then
        insert into CORE_OFFLINE_DATA (EMPLOYEE_ID, DATA_TAKEN, DATA_STATUS, DATA_NAME)
        values (:EMPLOYEE_ID, cast('now' as timestamp), 1, :DATA_NAME)
        returning DATA_ID, DATA_TAKEN into :DATA_ID, :DATA_TAKEN;
    suspend;
end

-- Records that the caller's package carries an engagement of his team. A package takes only open engagements that
-- have their copy of the methodology, as the run that takes them offline skips the others: a completed one takes no
-- work back, and a planned one has nothing to work on yet.
@rights OfflineData
create procedure CORE_OFFLINE_DATA_ADD_AUDIT (DATA_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CORE_OFFLINE_DATA_CHECK_RIGHTS;
    if (not exists (select 1 from CORE_OFFLINE_DATA D
                    where D.DATA_ID = :DATA_ID and D.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and D.DATA_STATUS = 1)) then
        exception ERRNODATA;
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
    execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
    if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_IS_PLANNED = 1)) then
        exception ERRINCORRECTOPERATION;
    update or insert into CORE_OFFLINE_DATA_AUDITS (DATA_ID, AUDIT_ID) values (:DATA_ID, :AUDIT_ID)
    matching (DATA_ID, AUDIT_ID);
end

@rights none
create procedure CORE_OFFLINE_DATA_SET_STATUS (DATA_ID DOM_ID, DATA_STATUS smallint)
as
begin
    execute procedure CORE_OFFLINE_DATA_CHECK_RIGHTS;
    update CORE_OFFLINE_DATA D
    set D.DATA_STATUS = :DATA_STATUS,
        D.DATA_RETURNED = iif(:DATA_STATUS = 3, cast('now' as timestamp), D.DATA_RETURNED)
    where D.DATA_ID = :DATA_ID and D.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (row_count = 0) then
        exception ERRNODATA;
end

@rights OfflineData
create procedure CORE_OFFLINE_DATA_RETURN_START (DATA_ID DOM_ID)
as
begin
    execute procedure CORE_OFFLINE_DATA_SET_STATUS(DATA_ID, 2);
end

@rights OfflineData
create procedure CORE_OFFLINE_DATA_RETURN (DATA_ID DOM_ID)
as
begin
    execute procedure CORE_OFFLINE_DATA_SET_STATUS(DATA_ID, 3);
end

@rights OfflineData
create procedure CORE_OFFLINE_DATA_CANCEL (DATA_ID DOM_ID)
as
begin
    execute procedure CORE_OFFLINE_DATA_SET_STATUS(DATA_ID, 4);
end
