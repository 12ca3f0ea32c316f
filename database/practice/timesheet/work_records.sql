-- The activities that work is recorded on. Everybody who keeps a timesheet reads them; only who may change the
-- nomenclatures changes their prices and rounding, since every bill follows them.
@rights Timesheet @key @drawn_key @view
create table TIMESHEET_ACTIVITIES (
    ACTIVITY_ID              DOM_ID,
    ACTIVITY_CODE            DOM_CODE,
    ACTIVITY_NAME            varchar(150),
    ACTIVITY_DESCRIPTION     varchar(4096),
    ACTIVITY_PRICE           DOM_MONEY,
    ACTIVITY_MIN_QTY         integer,
    ACTIVITY_ROUND_QTY_TO    integer,
    ACTIVITY_PRICE_FORMATION smallint, -- 0 no price, 1 from the rounded time, 2 a fixed price (3 in older data)
    ACTIVITY_USE_IN_PLAN     DOM_BOOLEAN,
    PRODUCT_ID               DOM_ID references CRM_PRODUCTS on delete set null
);

-- Who keeps a timesheet reads the activities; only who may change the nomenclatures changes them.
@macro activities_guard(TRIGGER, TABLE)
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('Nomenclatures') <> 'W') then
        exception ERRNOPERMISSIONS;
end
@end

-- A product that an activity bills as may be deleted by who keeps the products: the activity then stays without it, and
-- that is all the delete changes of it. Its product is gone only while that delete runs.
create trigger TIMESHEET_ACTIVITIES_GUARD for TIMESHEET_ACTIVITIES before insert or update or delete position 5
as
begin
    if (updating and old.PRODUCT_ID is not null and new.PRODUCT_ID is null
        and not exists (select 1 from CRM_PRODUCTS where PRODUCT_ID = old.PRODUCT_ID)
        and new.ACTIVITY_ID is not distinct from old.ACTIVITY_ID
        and new.ACTIVITY_CODE is not distinct from old.ACTIVITY_CODE
        and new.ACTIVITY_NAME is not distinct from old.ACTIVITY_NAME
        and new.ACTIVITY_DESCRIPTION is not distinct from old.ACTIVITY_DESCRIPTION
        and new.ACTIVITY_PRICE is not distinct from old.ACTIVITY_PRICE
        and new.ACTIVITY_MIN_QTY is not distinct from old.ACTIVITY_MIN_QTY
        and new.ACTIVITY_ROUND_QTY_TO is not distinct from old.ACTIVITY_ROUND_QTY_TO
        and new.ACTIVITY_PRICE_FORMATION is not distinct from old.ACTIVITY_PRICE_FORMATION
        and new.ACTIVITY_USE_IN_PLAN is not distinct from old.ACTIVITY_USE_IN_PLAN) then
        exit;
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('Nomenclatures') <> 'W') then
        exception ERRNOPERMISSIONS;
end

-- What the editors read of the activities: the rounding and the price under the names that billing uses.
@rights Timesheet read
create view VIEW_DEF_TIMESHEET_ACTIVITIES as
select ACTIVITY_ID, ACTIVITY_CODE, ACTIVITY_NAME, ACTIVITY_DESCRIPTION, ACTIVITY_PRICE, ACTIVITY_MIN_QTY,
    ACTIVITY_ROUND_QTY_TO as ACTIVITY_ROUND_TO, ACTIVITY_PRICE_FORMATION as ACTIVITY_PRICE_CALC
from TIMESHEET_ACTIVITIES;

-- The time to bill for a duration: the activity's minimum, else the duration rounded up to its step. A missing
-- minimum counts as 0 and a missing step, or one below 1, as 1; a duration without a minimum or step stays.
@rights all
create function TIMESHEET_ROUNDED_TIME (DURATION bigint, MIN_QTY integer, STEP integer) returns bigint deterministic
as
begin
    DURATION = coalesce(DURATION, 0);
    MIN_QTY = coalesce(MIN_QTY, 0);
    STEP = coalesce(STEP, 1);
    if (MIN_QTY <= 0 and STEP <= 1) then
        return DURATION;
    if (DURATION < MIN_QTY) then
        return MIN_QTY;
    if (STEP < 1) then
        STEP = 1;
    return ((DURATION + STEP - 1) / STEP) * STEP;
end

-- The money of a time: by the hour for a price from the quantity (1), to the nearest cent as a bill is (a division
-- at the cents' scale would cut 66.666 to 66.66), the price itself for a fixed price (2, and the 3 of older data),
-- none without a price.
@rights all
create function TIMESHEET_TIME_SUM (MINUTES bigint, PRICE numeric(18, 2), PRICE_CALC smallint)
returns numeric(18, 2) deterministic
as
begin
    if (PRICE_CALC = 1) then
        return cast(round(MINUTES * PRICE / 60.0000, 2) as numeric(18, 2));
    if (PRICE_CALC in (2, 3)) then
        return PRICE;
    return null;
end

-- The work records of the employees' timesheets; minutes are whole numbers. Neither the client nor the employee
-- of a record can be deleted while it exists. Nobody reads or writes the table itself: each employee reaches his
-- own records through the views and procedures below, which stamp him as their employee, and the reports reach
-- what their permissions show.
@rights none @key @index (EMPLOYEE_ID, RECORD_DATE)
create table TIMESHEET_WORKRECORDS (
    RECORD_ID            DOM_ID,
    EMPLOYEE_ID          DOM_ID not null references EMPLOYEE,
    RECORD_DATE          date not null,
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

-- Start and end give the duration; an end before the start is refused.
create trigger TIMESHEET_WORKRECORDS_BIU1 for TIMESHEET_WORKRECORDS before insert or update position 1
as
begin
    if (new.START_TIME is not null and new.END_TIME is not null) then
    begin
        if (new.START_TIME > new.END_TIME) then
            exception ERRTIMESHEETENDBEFORESTART;
        new.DURATION_TIME = datediff(minute from new.START_TIME to new.END_TIME);
    end
    else if (new.DURATION_TIME is null) then
        new.DURATION_TIME = 0;
    if (new.DURATION_TIME < 0 or new.BILLING_TIME < 0) then
        exception ERRINCORRECTOPERATION;
    if (new.DURATION_TIME > 1440) then
        exception ERRTIMESHEETDAYOVER24HOURS;
end

-- No day of an employee holds more than 24 hours.
create trigger TIMESHEET_WORKRECORDS_DAY for TIMESHEET_WORKRECORDS after insert or update position 1
as
begin
    if ((select sum(DURATION_TIME) from TIMESHEET_WORKRECORDS
        where EMPLOYEE_ID = new.EMPLOYEE_ID and RECORD_DATE = new.RECORD_DATE) > 1440) then
        exception ERRTIMESHEETDAYOVER24HOURS;
end

-- The time of a locked engagement stays as it was recorded, and an invoiced record stays with its invoice: it is
-- not deleted, and what the invoice billed (the date, start, end and duration, the activity that prices it, the
-- time to bill, the mark to invoice and the client billed) stays as it was invoiced. Only a merge of duplicate
-- clients moves it to the client that remains of them (MERGE_IS_MOVING), the locked engagement's time too. Its
-- description and notes and its other columns may still change. The database's administrator repairs.
create trigger TIMESHEET_WORKRECORDS_KEEP for TIMESHEET_WORKRECORDS before update or delete position 5
as
begin
    if (USER_IS_DATABASE_ADMIN() = 1) then
        exit;
    -- The merge's statement sets the client alone.
    if (updating and new.CONTRACTOR_ID is distinct from old.CONTRACTOR_ID
        and MERGE_IS_MOVING('CRM_CONTRACTORS', old.CONTRACTOR_ID, new.CONTRACTOR_ID) = 1) then
        exit;
    if (exists (select 1 from AD_AUDIT_TIMESHEET_RECORDS L join AUDIT_AUDITS A on A.AUDIT_ID = L.AUDIT_ID
        where L.RECORD_ID = old.RECORD_ID and A.AUDIT_FINISHED is not null
        and AUDIT_IS_COPIED_OR_DELETED(A.AUDIT_ID) = 0)) then
        exception ERRAUDITISCOMPLETED;
    if (exists (select 1 from TIMESHEET_INVOICED_RECORDS I where I.RECORD_ID = old.RECORD_ID)) then
    begin
        if (deleting) then
            exception ERRRECORDINUSE;
        if (new.RECORD_DATE is distinct from old.RECORD_DATE or new.START_TIME is distinct from old.START_TIME
            or new.END_TIME is distinct from old.END_TIME or new.DURATION_TIME is distinct from old.DURATION_TIME
            or new.ACTIVITY_ID is distinct from old.ACTIVITY_ID or new.BILLING_TIME is distinct from old.BILLING_TIME
            or coalesce(new.TO_BE_INVOICED, 0) <> coalesce(old.TO_BE_INVOICED, 0)
            or new.CONTRACTOR_ID is distinct from old.CONTRACTOR_ID
            and MERGE_IS_MOVING('CRM_CONTRACTORS', old.CONTRACTOR_ID, new.CONTRACTOR_ID) = 0) then
            exception ERRTIMESHEETRECORDINVOICED;
    end
end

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

-- The records of the current employee.
@macro own_work_records(R)
EMPLOYEE_ACCOUNTS OWN join TIMESHEET_WORKRECORDS ${R} on ${R}.EMPLOYEE_ID = OWN.EMPLOYEE_ID
@end

@macro own_work_records_filter()
OWN.EMPLOYEE_ACCOUNT = current_user and OWN.ACCOUNT_TYPE < 2
@end

-- The columns that every list of records shows of a record R, its client C, activity T, invoice I, premise P and
-- client's employee CE, joined by @work_record_joins.
@macro work_record_columns(R)
${R}.RECORD_ID, ${R}.RECORD_DATE, ${R}.START_TIME, ${R}.END_TIME, ${R}.DURATION_TIME, ${R}.BILLING_TIME,
    ${R}.CONTRACTOR_ID, C.CONTRACTOR_CODE, C.CONTRACTOR_EXT_CODE, C.CONTRACTOR_EXT_CODE2, C.CONTRACTOR_EMAIL,
    C.CONTRACTOR_NAME, coalesce(nullif(C.CONTRACTOR_SHORTNAME, ''), C.CONTRACTOR_NAME) as CONTRACTOR_SHORTNAME,
    C.ADDRESS_CITY_NAME, C.REG_ADDRESS_CITY_NAME, ${R}.ACTIVITY_ID, T.ACTIVITY_CODE, T.ACTIVITY_NAME,
    ${R}.WORK_DESCRIPTION, ${R}.WORK_NOTES, ${R}.TO_BE_INVOICED, iif(I.RECORD_ID is null, 0, 1) as IS_INVOICED,
    I.INVOICE_NUMBER, I.INVOICE_DATE, I.INVOICE_DESCRIPTION, I.INVOICE_CREATED_BY, ${R}.VISIBLE_FOR_CLIENT,
    P.OFFICE_NAME as CONTRACTOR_PREMISE_NAME, CE.EMPLOYEE_NAME as CONTRACTOR_EMPLOYEE_NAME
@end

@macro work_record_joins(R)
left join VIEW_CRM_CONTRACTORS C on C.CONTRACTOR_ID = ${R}.CONTRACTOR_ID
left join TIMESHEET_ACTIVITIES T on T.ACTIVITY_ID = ${R}.ACTIVITY_ID
left join TIMESHEET_INVOICED_RECORDS I on I.RECORD_ID = ${R}.RECORD_ID
left join CRM_CONTRACTOR_OFFICES P on P.OFFICE_ID = ${R}.CLIENT_PREMISE_ID
left join CRM_CONTRACTOR_EMPLOYEES CE on CE.EMPLOYEE_ID = ${R}.CLIENT_EMPLOYEE_ID
@end

-- IS_LOCKED is 1 for a record of a locked engagement, which stays as it was recorded (TIMESHEET_WORKRECORDS_KEEP):
-- only the database's administrator changes or deletes it.
@rights Timesheet read
create view VIEW_TIMESHEET_USER_RECORDS as
select @work_record_columns(R),
    cast(iif(USER_IS_DATABASE_ADMIN() = 0 and exists (select 1 from AD_AUDIT_TIMESHEET_RECORDS L
        join AUDIT_AUDITS A on A.AUDIT_ID = L.AUDIT_ID where L.RECORD_ID = R.RECORD_ID and A.AUDIT_FINISHED is not null),
        1, 0) as smallint) as IS_LOCKED
from @own_work_records(R)
@work_record_joins(R)
where @own_work_records_filter();

-- The clients that a timesheet names, with the texts that its display settings choose from.
@rights Timesheet read
create view VIEW_TIMESHEET_CONTRACTORS as
select CONTRACTOR_ID, CONTRACTOR_CODE, CONTRACTOR_EXT_CODE, CONTRACTOR_EXT_CODE2, CONTRACTOR_EMAIL, CONTRACTOR_NAME,
    coalesce(nullif(CONTRACTOR_SHORTNAME, ''), CONTRACTOR_NAME) as CONTRACTOR_SHORTNAME, ADDRESS_CITY_NAME,
    REG_ADDRESS_CITY_NAME
from VIEW_CRM_CONTRACTORS;

-- A new record's key is drawn here: a key that the caller chose could be one that the generator hands out later,
-- and another employee's record would then fail, so a caller's key is refused.
@macro new_work_record_key()
    if (RECORD_ID >= 1) then
        exception ERRINCORRECTOPERATION;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (EMPLOYEE_ID is null) then
        exception ERRNOPERMISSIONS;
    NEW_RECORD_ID = gen_id(GEN_TIMESHEET_WORKRECORDS_ID, 1);
@end

@macro work_record_arguments()
RECORD_ID DOM_ID, RECORD_DATE date, START_TIME time, END_TIME time, DURATION_TIME bigint, CONTRACTOR_ID DOM_ID,
    ACTIVITY_ID DOM_ID, WORK_DESCRIPTION varchar(1024), WORK_NOTES DOM_MEMO, TO_BE_INVOICED smallint = 0,
    BILLING_TIME bigint = null
@end

@macro insert_work_record(KEY)
    insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME,
        CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, BILLING_TIME)
    values (${KEY}, :EMPLOYEE_ID, :RECORD_DATE, :START_TIME, :END_TIME, :DURATION_TIME, :CONTRACTOR_ID, :ACTIVITY_ID,
        :WORK_DESCRIPTION, :WORK_NOTES, coalesce(:TO_BE_INVOICED, 0), :BILLING_TIME);
@end

@rights Timesheet
create procedure TIMESHEET_ADD_RECORD (@work_record_arguments())
returns (NEW_RECORD_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    @new_work_record_key()
    @insert_work_record(:NEW_RECORD_ID)
    suspend;
end

-- A change or delete of a record that is not there, deleted meanwhile, is refused as gone, and so is one of another
-- employee's, which is left as it is: the answer is the same for every key that is not the caller's.
@macro own_work_record_gone()
    if (row_count = 0 and RECORD_ID is not null) then
        @row_gone_unless_there(TIMESHEET_WORKRECORDS, RECORD_ID = :RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())
@end

@rights Timesheet
create procedure TIMESHEET_UPDATE_RECORD (@work_record_arguments())
as
begin
    update TIMESHEET_WORKRECORDS set RECORD_DATE = :RECORD_DATE, START_TIME = :START_TIME, END_TIME = :END_TIME,
        DURATION_TIME = :DURATION_TIME, CONTRACTOR_ID = :CONTRACTOR_ID, ACTIVITY_ID = :ACTIVITY_ID,
        WORK_DESCRIPTION = :WORK_DESCRIPTION, WORK_NOTES = :WORK_NOTES, TO_BE_INVOICED = coalesce(:TO_BE_INVOICED, 0),
        BILLING_TIME = :BILLING_TIME
    where RECORD_ID = :RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    @own_work_record_gone()
end

@rights Timesheet
create procedure TIMESHEET_DELETE_RECORD (RECORD_ID DOM_ID)
as
begin
    delete from TIMESHEET_WORKRECORDS where RECORD_ID = :RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    @own_work_record_gone()
end
