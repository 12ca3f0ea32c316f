-- The SWD columns are the percentages of the working day that are not spent on engagements.
@rights HR, all read @key @drawn_key @view
create table HR_POSITIONS (
    POSITION_ID      DOM_ID,
    POSITION_CODE    DOM_CODE,
    POSITION_NAME    DOM_SHORTSTRING not null,
    POSITION_DESC    varchar(4096),
    SWD_UNPLANNED    smallint default 0,
    SWD_EDUCATION    smallint default 0,
    SWD_SICKANDLEAVE smallint default 0,
    SWD_MISC         smallint default 0
);

@rights HR @key @drawn_key
create table EMPLOYEE_POSITIONS (
    EMPPOSITION_ID     DOM_ID,
    EMPLOYEE_ID        DOM_ID not null references EMPLOYEE on delete cascade,
    POSITION_ID        DOM_ID references HR_POSITIONS,
    APPOINTED          date,
    RELEASED           date,
    WORK_HOURS         integer default 8,
    WORK_HOURS_FROM    time,
    WORK_HOURS_TO      time,
    CALENDAR_ID        DOM_ID default 0 references HR_WORKCALENDAR,
    DEPARTMENT_ID      DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    HEAD_OF_DEPARTMENT DOM_BOOLEAN,
    OFFICE_ID          DOM_ID references ORGANISATION_OFFICES on delete set null,
    OFFICE_MANAGER     DOM_BOOLEAN
);

@rights HR @writes EMPLOYEE_POSITIONS
create view VIEW_EMPLOYEE_POSITIONS as
select EP.EMPPOSITION_ID, EP.EMPLOYEE_ID, EP.POSITION_ID, P.POSITION_CODE, P.POSITION_NAME, P.POSITION_DESC,
    EP.APPOINTED, EP.RELEASED, EP.WORK_HOURS, EP.WORK_HOURS_FROM, EP.WORK_HOURS_TO, EP.CALENDAR_ID, C.CALENDAR_NAME,
    EP.DEPARTMENT_ID, EP.HEAD_OF_DEPARTMENT, EP.OFFICE_ID, EP.OFFICE_MANAGER
from EMPLOYEE_POSITIONS EP
join HR_WORKCALENDAR C on C.CALENDAR_ID = EP.CALENDAR_ID
left join HR_POSITIONS P on P.POSITION_ID = EP.POSITION_ID;

@rights all read
create view VIEW_USER_POSITIONS as
select EP.*, D.DEPARTMENT_NAME, O.OFFICE_NAME
from VIEW_EMPLOYEE_POSITIONS EP
left join ORGANISATION_STRUCTURE D on D.DEPARTMENT_ID = EP.DEPARTMENT_ID
left join ORGANISATION_OFFICES O on O.OFFICE_ID = EP.OFFICE_ID
where EP.EMPLOYEE_ID = (select EMPLOYEE_ID from VIEW_CURRENT_EMPLOYEE);
