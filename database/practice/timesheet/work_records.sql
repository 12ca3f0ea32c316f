-- The activities that work is recorded on.
@rights Timesheet @key @view
create table TIMESHEET_ACTIVITIES (
    ACTIVITY_ID              DOM_ID,
    ACTIVITY_CODE            DOM_CODE,
    ACTIVITY_NAME            varchar(150),
    ACTIVITY_DESCRIPTION     varchar(4096),
    ACTIVITY_PRICE           DOM_MONEY,
    ACTIVITY_MIN_QTY         integer,
    ACTIVITY_ROUND_QTY_TO    integer,
    ACTIVITY_PRICE_FORMATION smallint,
    ACTIVITY_USE_IN_PLAN     DOM_BOOLEAN,
    PRODUCT_ID               DOM_ID references CRM_PRODUCTS on delete set null
);

-- The work records of the employees' timesheets; minutes are whole numbers. Neither the client nor the employee
-- of a record can be deleted while it exists.
@rights Timesheet @key
create table TIMESHEET_WORKRECORDS (
    RECORD_ID            DOM_ID,
    EMPLOYEE_ID          DOM_ID not null references EMPLOYEE,
    RECORD_DATE          date,
    START_TIME           time,
    END_TIME             time,
    DURATION_TIME        bigint,
    BILLING_TIME         bigint default null,
    WORK_DESCRIPTION     varchar(1024),
    WORK_NOTES           DOM_MEMO,
    TO_BE_INVOICED       DOM_BOOLEAN,
    VISIBLE_FOR_CLIENT   DOM_BOOLEAN,
    NOTIFICATION_SEND_ON timestamp,
    CLIENT_PREMISE_ID    DOM_ID references CRM_CONTRACTOR_OFFICES on delete set null,
    CLIENT_EMPLOYEE_ID   DOM_ID references CRM_CONTRACTOR_EMPLOYEES on delete set null,
    CONTRACTOR_ID        DOM_ID not null references CRM_CONTRACTORS,
    ACTIVITY_ID          DOM_ID not null references TIMESHEET_ACTIVITIES
);

create trigger CRM_CONTRACTORS_KEEP_TIMESHEETS for CRM_CONTRACTORS before delete position 11
as
begin
    if (exists (select 1 from TIMESHEET_WORKRECORDS where CONTRACTOR_ID = old.CONTRACTOR_ID)) then
        exception ERRCONTRACTORISUSEDINTIMESHEET;
end

create trigger EMPLOYEE_KEEP_TIMESHEETS for EMPLOYEE before delete position 20
as
begin
    if (exists (select 1 from TIMESHEET_WORKRECORDS where EMPLOYEE_ID = old.EMPLOYEE_ID)) then
        exception ERREMPLOYEEHASTIMESHEETS;
end

@merge_clients_in('TIMESHEET_WORKRECORDS', 'CONTRACTOR_ID')
