@rights HR, all read @key @drawn_key @view
create table HR_PLANNED_LEAVE (
    LEAVE_ID              DOM_ID,
    LEAVE_CODE            DOM_CODE,
    LEAVE_NAME            DOM_SHORTSTRING not null,
    LEAVE_DESCRIPTION     varchar(4096),
    AVAILABLE_TO_EMPLOYEE DOM_BOOLEAN,
    REQUIRES_APPROVAL     DOM_BOOLEAN,
    EXTENDS_ACTIVE_LEAVE  DOM_BOOLEAN,
    REQUIRES_REVIEW       DOM_BOOLEAN
);

@rights HR @key @drawn_key
create table EMPLOYEE_LEAVE (
    EMPLLEAVE_ID       DOM_ID,
    EMPLOYEE_ID        DOM_ID not null references EMPLOYEE on delete cascade,
    LEAVE_ID           DOM_ID not null references HR_PLANNED_LEAVE,
    LEAVE_BEGIN        date,
    LEAVE_END          date,
    -- Awaiting approval, returned, reviewed, approved, denied, terminated.
    APPROVEMENT_STATUS smallint check (APPROVEMENT_STATUS between 0 and 5),
    LEAVE_NOTE         varchar(1024),
    APPROVED_BY        DOM_ID references EMPLOYEE on delete set null,
    APPROVED_ON        timestamp,
    APPROVEMENT_NOTE   varchar(1024),
    APPROVAL_NUMBER    DOM_CODE,
    REVIEWED_BY        DOM_ID references EMPLOYEE on delete set null,
    REVIEWED_ON        timestamp,
    LEAVE_CREATED_BY   DOM_ID references EMPLOYEE on delete set null,
    FOLDER_ID          DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null
);

create trigger EMPLOYEE_LEAVE_BI5 for EMPLOYEE_LEAVE before insert position 5
as
begin
    if (new.FOLDER_ID is null) then
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('EmployeeLeave') returning FOLDER_ID into new.FOLDER_ID;
    new.LEAVE_CREATED_BY = coalesce(new.LEAVE_CREATED_BY, CURRENT_EMPLOYEE_ID());
end

@rights HR @writes EMPLOYEE_LEAVE
create view VIEW_EMPLOYEE_LEAVE as
select L.EMPLLEAVE_ID, L.EMPLOYEE_ID, L.LEAVE_ID, T.LEAVE_CODE, T.LEAVE_NAME, T.AVAILABLE_TO_EMPLOYEE,
    T.REQUIRES_APPROVAL, L.LEAVE_BEGIN, L.LEAVE_END, L.APPROVEMENT_STATUS, L.LEAVE_NOTE, L.APPROVED_BY, L.APPROVED_ON,
    L.APPROVEMENT_NOTE, L.APPROVAL_NUMBER, L.REVIEWED_BY, L.REVIEWED_ON, L.FOLDER_ID, L.LEAVE_CREATED_BY
from EMPLOYEE_LEAVE L
join HR_PLANNED_LEAVE T on T.LEAVE_ID = L.LEAVE_ID;

@rights all read
create view VIEW_USER_LEAVE as
select * from VIEW_EMPLOYEE_LEAVE
where EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE);
