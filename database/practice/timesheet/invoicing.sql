-- The invoice of each invoiced record; a record is invoiced exactly when it has a row. Who may invoice writes them,
-- through the view or in one run through TIMESHEET_INVOICE_RECORDS; nobody else changes them.
@rights none
create table TIMESHEET_INVOICED_RECORDS (
    RECORD_ID           DOM_ID primary key references TIMESHEET_WORKRECORDS on delete cascade,
    INVOICE_NUMBER      varchar(30),
    INVOICE_DATE        date,
    INVOICE_DESCRIPTION varchar(1024),
    INVOICE_CREATED_BY  DOM_ID references EMPLOYEE on delete set null
);

create trigger TIMESHEET_INVOICED_GUARD for TIMESHEET_INVOICED_RECORDS
before insert or update or delete position 5
as
begin
    -- The delete of the employee named as the invoicer clears him, whoever may delete employees.
    if (updating and old.INVOICE_CREATED_BY is not null and new.INVOICE_CREATED_BY is null
        and not exists (select 1 from EMPLOYEE where EMPLOYEE_ID = old.INVOICE_CREATED_BY)
        and new.RECORD_ID = old.RECORD_ID and new.INVOICE_NUMBER is not distinct from old.INVOICE_NUMBER
        and new.INVOICE_DATE is not distinct from old.INVOICE_DATE
        and new.INVOICE_DESCRIPTION is not distinct from old.INVOICE_DESCRIPTION) then
        exit;
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('TimesheetInvoicing') <> 'W') then
        exception ERRNOPERMISSIONS;
    if (not deleting and new.INVOICE_NUMBER is not null and not new.INVOICE_NUMBER similar to '[0-9]+') then
        exception ERRINCORRECTOPERATION;
end

@rights TimesheetInvoicing @writes TIMESHEET_INVOICED_RECORDS
create view VIEW_TIMESHEET_INVOICED_RECS as
select RECORD_ID, INVOICE_NUMBER, INVOICE_DATE, INVOICE_DESCRIPTION, INVOICE_CREATED_BY
from TIMESHEET_INVOICED_RECORDS;

-- Invoices the records that the caller put into GTT_ID under 'TIMESHEET_INVOICE' with one invoice, replacing what
-- an invoiced one had. It returns the records that it refuses, those that are not there (any longer); when it
-- refuses one it stores nothing of the run. An empty number is none.
@rights TimesheetInvoicing
create procedure TIMESHEET_INVOICE_RECORDS (INVOICE_NUMBER varchar(30), INVOICE_DATE date,
    INVOICE_DESCRIPTION varchar(1024), INVOICE_CREATED_BY DOM_ID)
returns (RECORD_ID DOM_ID)
as
declare REFUSED smallint = 0;
begin
    if (USER_IS_DATABASE_ADMIN() = 0 and USER_PERMISSION('TimesheetInvoicing') <> 'W') then
        exception ERRNOPERMISSIONS;
    INVOICE_NUMBER = nullif(trim(INVOICE_NUMBER), '');
    if (INVOICE_CREATED_BY is not null and not exists (select 1 from EMPLOYEE
        where EMPLOYEE_ID = :INVOICE_CREATED_BY)) then
        exception ERRINCORRECTOPERATION;
    for select G.ID from GTT_ID G
        where G.OBJECT = 'TIMESHEET_INVOICE'
        and not exists (select 1 from TIMESHEET_WORKRECORDS R where R.RECORD_ID = G.ID)
        order by G.ID
        into :RECORD_ID
    do
    begin
        REFUSED = 1;
        suspend;
    end
    if (REFUSED = 0) then
        merge into TIMESHEET_INVOICED_RECORDS I
        using (select ID from GTT_ID where OBJECT = 'TIMESHEET_INVOICE') G on I.RECORD_ID = G.ID
        when matched then update set INVOICE_NUMBER = :INVOICE_NUMBER, INVOICE_DATE = :INVOICE_DATE,
            INVOICE_DESCRIPTION = :INVOICE_DESCRIPTION, INVOICE_CREATED_BY = :INVOICE_CREATED_BY
        when not matched then insert (RECORD_ID, INVOICE_NUMBER, INVOICE_DATE, INVOICE_DESCRIPTION,
            INVOICE_CREATED_BY)
        values (G.ID, :INVOICE_NUMBER, :INVOICE_DATE, :INVOICE_DESCRIPTION, :INVOICE_CREATED_BY);
    delete from GTT_ID where OBJECT = 'TIMESHEET_INVOICE';
end
