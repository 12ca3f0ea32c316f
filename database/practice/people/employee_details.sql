-- What an employee has beside the own record: offices, the details that engagements print, and logins.

@rights HR, all read
create table EMPLOYEE_OFFICES (
    EMPLOYEE_ID DOM_ID references EMPLOYEE on delete cascade,
    OFFICE_ID   DOM_ID references ORGANISATION_OFFICES on delete cascade,
    primary key (EMPLOYEE_ID, OFFICE_ID)
);

@rights HR
create procedure EMPLOYEE_GET_OFFICES (EMPLOYEE_ID DOM_ID)
returns (OFFICE_ID DOM_ID, OFFICE_NAME varchar(40), HEAD_OFFICE DOM_BOOLEAN, IN_OFFICE DOM_BOOLEAN)
as
begin
    for select O.OFFICE_ID, O.OFFICE_NAME, O.HEAD_OFFICE, iif(M.OFFICE_ID is null, 0, 1)
        from ORGANISATION_OFFICES O
        left join EMPLOYEE_OFFICES M on M.OFFICE_ID = O.OFFICE_ID and M.EMPLOYEE_ID = :EMPLOYEE_ID
        into :OFFICE_ID, :OFFICE_NAME, :HEAD_OFFICE, :IN_OFFICE
    do
        suspend;
end

@rights HR
create procedure EMPLOYEE_SET_OFFICE (EMPLOYEE_ID DOM_ID, OFFICE_ID DOM_ID, IN_OFFICE DOM_BOOLEAN)
as
begin
    if (IN_OFFICE = 1) then
        update or insert into EMPLOYEE_OFFICES (EMPLOYEE_ID, OFFICE_ID) values (:EMPLOYEE_ID, :OFFICE_ID);
    else
        delete from EMPLOYEE_OFFICES where EMPLOYEE_ID = :EMPLOYEE_ID and OFFICE_ID = :OFFICE_ID;
end

@rights HR
create table EMPLOYEE_AUDIT (
    EMPLOYEE_ID            DOM_ID primary key references EMPLOYEE on delete cascade,
    EMPLOYEE_SPECIALITY    DOM_SHORTSTRING,
    EMPLOYEE_QUALIFICATION varchar(120),
    EMPLOYEE_EDUCATION     DOM_SHORTSTRING,
    DIPLOMA_NUMBER         varchar(10),
    SIGN_INITIALS          DOM_CODE
);

-- Open to all, because working papers print who signed them. It has a row for every employee.
@rights HR, all read
create view VIEW_EMPLOYEE_AUDIT as
select E.EMPLOYEE_ID, A.EMPLOYEE_SPECIALITY, A.EMPLOYEE_QUALIFICATION, A.EMPLOYEE_EDUCATION, A.DIPLOMA_NUMBER,
    A.SIGN_INITIALS, E.EMPLOYEE_FIRSTNAME, E.EMPLOYEE_MIDDLENAME, E.EMPLOYEE_LASTNAME, E.EMPLOYEE_NAME,
    E.EMPLOYEE_SHIF as EMPLOYEE_CODE, E.EMPLOYEE_EMAIL, E.EMPLOYEE_PHONE, E.EMPLOYEE_MOBILE, E.EMPLOYEE_MESSENGER
from EMPLOYEE E
left join EMPLOYEE_AUDIT A on A.EMPLOYEE_ID = E.EMPLOYEE_ID;

create trigger VIEW_EMPLOYEE_AUDIT_WRITE for VIEW_EMPLOYEE_AUDIT before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from EMPLOYEE_AUDIT where EMPLOYEE_ID = old.EMPLOYEE_ID;
    else
        update or insert into EMPLOYEE_AUDIT (EMPLOYEE_ID, EMPLOYEE_SPECIALITY, EMPLOYEE_QUALIFICATION,
            EMPLOYEE_EDUCATION, DIPLOMA_NUMBER, SIGN_INITIALS)
        values (new.EMPLOYEE_ID, new.EMPLOYEE_SPECIALITY, new.EMPLOYEE_QUALIFICATION, new.EMPLOYEE_EDUCATION,
            new.DIPLOMA_NUMBER, new.SIGN_INITIALS);
end

@rights all read
create view VIEW_USER_ACCOUNTS as
select EMPLOYEE_ACCOUNT, EMPLOYEE_ID, ACCOUNT_TYPE
from EMPLOYEE_ACCOUNTS
where EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE);
