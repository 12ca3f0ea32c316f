-- The SWD columns are the percentages of the working day that are not spent on engagements.
@rights HR, all read @key @view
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

@rights HR @key
create table EMPLOYEE_POSITIONS (
    EMPPOSITION_ID     DOM_ID,
    EMPLOYEE_ID        DOM_ID not null references EMPLOYEE on delete cascade,
    POSITION_ID        DOM_ID references HR_POSITIONS,
    APPOINTED          date,
    RELEASED           date,
    WORK_HOURS         integer default 8,
    WORK_HOURS_FROM    time,
    WORK_HOURS_TO      time,
    CALENDAR_ID        DOM_ID default 0,
    DEPARTMENT_ID      DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    HEAD_OF_DEPARTMENT DOM_BOOLEAN,
    OFFICE_ID          DOM_ID references ORGANISATION_OFFICES on delete set null,
    OFFICE_MANAGER     DOM_BOOLEAN
);
