-- The engagement, and the working paper, that a work record was spent on. Only the team links its time to an open
-- engagement, and to a paper only who may change what is written in it; the links go with the engagement and the
-- paper.
@rights none
create table AD_AUDIT_TIMESHEET_RECORDS (
    RECORD_ID DOM_ID primary key references TIMESHEET_WORKRECORDS on delete cascade,
    AUDIT_ID  DOM_ID not null references AUDIT_AUDITS on delete cascade
);

@guard_engagement_rows(AD_AUDIT_TIMESHEET_REC_GUARD, AD_AUDIT_TIMESHEET_RECORDS)

@rights none
create table AD_ITEM_TIMESHEET_RECORDS (
    RECORD_ID DOM_ID primary key references TIMESHEET_WORKRECORDS on delete cascade,
    AUDIT_ID  DOM_ID not null,
    ITEM_ID   DOM_ID not null,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(AD_ITEM_TIMESHEET_REC_GUARD, AD_ITEM_TIMESHEET_RECORDS)

-- A paper's link stands beside the link to its engagement.
create trigger AD_ITEM_TIMESHEET_RECORDS_BIU for AD_ITEM_TIMESHEET_RECORDS before insert or update position 10
as
begin
    if (not exists (select 1 from AD_AUDIT_TIMESHEET_RECORDS L
        where L.RECORD_ID = new.RECORD_ID and L.AUDIT_ID = new.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
end

-- Sets the engagement of a record: none removes the link and the paper's with it; another engagement drops the
-- link to a paper of the one before. An invoiced record stays on the engagement it was invoiced with, as its billed
-- time does (TIMESHEET_WORKRECORDS_KEEP).
@rights none
create procedure TIMESHEET_SET_RECORD_AUDIT (RECORD_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0
        and exists (select 1 from TIMESHEET_INVOICED_RECORDS I where I.RECORD_ID = :RECORD_ID)
        and AUDIT_ID is distinct from (select L.AUDIT_ID from AD_AUDIT_TIMESHEET_RECORDS L
            where L.RECORD_ID = :RECORD_ID)) then
        exception ERRTIMESHEETRECORDINVOICED;
    if (AUDIT_ID is null) then
    begin
        delete from AD_ITEM_TIMESHEET_RECORDS where RECORD_ID = :RECORD_ID;
        delete from AD_AUDIT_TIMESHEET_RECORDS where RECORD_ID = :RECORD_ID;
        exit;
    end
    if (exists (select 1 from AD_AUDIT_TIMESHEET_RECORDS where RECORD_ID = :RECORD_ID and AUDIT_ID = :AUDIT_ID)) then
        exit;
    delete from AD_ITEM_TIMESHEET_RECORDS where RECORD_ID = :RECORD_ID;
    update or insert into AD_AUDIT_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID) values (:RECORD_ID, :AUDIT_ID)
    matching (RECORD_ID);
end

@rights none
create procedure TIMESHEET_SET_RECORD_ITEM (RECORD_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ID DOM_ID)
as
begin
    execute procedure TIMESHEET_SET_RECORD_AUDIT(RECORD_ID, AUDIT_ID);
    if (ITEM_ID is null) then
        delete from AD_ITEM_TIMESHEET_RECORDS where RECORD_ID = :RECORD_ID;
    else if (not exists (select 1 from AD_ITEM_TIMESHEET_RECORDS
        where RECORD_ID = :RECORD_ID and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
        update or insert into AD_ITEM_TIMESHEET_RECORDS (RECORD_ID, AUDIT_ID, ITEM_ID)
        values (:RECORD_ID, :AUDIT_ID, :ITEM_ID) matching (RECORD_ID);
end

-- The engagement's label: its code, then its name and period.
@macro engagement_label(A)
cast(trim(coalesce(nullif(${A}.AUDIT_SHIF, '') || ' ', '') || coalesce(${A}.AUDIT_NAME, '')
    || coalesce(' (' || ${A}.AUDIT_PERIOD || ')', '')) as varchar(185))
@end

-- The current employee's records with the engagement of each. Writing stamps him as the employee; a record of
-- another employee is never reached. IS_LOCKED is 1 for a record of a locked engagement, which stays as it was
-- recorded (TIMESHEET_WORKRECORDS_KEEP): only the database's administrator changes or deletes it.
@rights Timesheet
create view VIEW_TIMESHEET_ENG_USER_RECS as
select @work_record_columns(R), L.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD,
    @engagement_label(A) as ENGAGEMENT_NAME,
    cast(iif(A.AUDIT_FINISHED is not null and USER_IS_DATABASE_ADMIN() = 0, 1, 0) as smallint) as IS_LOCKED
from @own_work_records(R)
@work_record_joins(R)
left join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = R.RECORD_ID
left join AUDIT_AUDITS A on A.AUDIT_ID = L.AUDIT_ID
where @own_work_records_filter();

create trigger VIEW_TIMESHEET_ENG_USER_RECS_BI for VIEW_TIMESHEET_ENG_USER_RECS before insert position 100
as
declare EMPLOYEE_ID DOM_ID;
declare NEW_RECORD_ID DOM_ID;
declare RECORD_ID DOM_ID;
begin
    RECORD_ID = new.RECORD_ID;
    @new_work_record_key()
    insert into TIMESHEET_WORKRECORDS (RECORD_ID, EMPLOYEE_ID, RECORD_DATE, START_TIME, END_TIME, DURATION_TIME,
        CONTRACTOR_ID, ACTIVITY_ID, WORK_DESCRIPTION, WORK_NOTES, TO_BE_INVOICED, BILLING_TIME)
    values (:NEW_RECORD_ID, :EMPLOYEE_ID, new.RECORD_DATE, new.START_TIME, new.END_TIME, new.DURATION_TIME,
        new.CONTRACTOR_ID, new.ACTIVITY_ID, new.WORK_DESCRIPTION, new.WORK_NOTES, coalesce(new.TO_BE_INVOICED, 0),
        new.BILLING_TIME);
    new.RECORD_ID = NEW_RECORD_ID;
    if (new.AUDIT_ID is not null) then
        execute procedure TIMESHEET_SET_RECORD_AUDIT(NEW_RECORD_ID, new.AUDIT_ID);
end

create trigger VIEW_TIMESHEET_ENG_USER_RECS_BU for VIEW_TIMESHEET_ENG_USER_RECS before update position 100
as
begin
    if (new.RECORD_ID is distinct from old.RECORD_ID) then
        exception ERRINCORRECTOPERATION;
    update TIMESHEET_WORKRECORDS set RECORD_DATE = new.RECORD_DATE, START_TIME = new.START_TIME,
        END_TIME = new.END_TIME, DURATION_TIME = new.DURATION_TIME, CONTRACTOR_ID = new.CONTRACTOR_ID,
        ACTIVITY_ID = new.ACTIVITY_ID, WORK_DESCRIPTION = new.WORK_DESCRIPTION, WORK_NOTES = new.WORK_NOTES,
        TO_BE_INVOICED = coalesce(new.TO_BE_INVOICED, 0), BILLING_TIME = new.BILLING_TIME
    where RECORD_ID = old.RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    if (row_count > 0 and new.AUDIT_ID is distinct from old.AUDIT_ID) then
        execute procedure TIMESHEET_SET_RECORD_AUDIT(old.RECORD_ID, new.AUDIT_ID);
end

create trigger VIEW_TIMESHEET_ENG_USER_RECS_BD for VIEW_TIMESHEET_ENG_USER_RECS before delete position 100
as
begin
    delete from TIMESHEET_WORKRECORDS where RECORD_ID = old.RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
end

-- The current employee's records of the engagements, with the paper that each was spent on, if any.
@rights Timesheet read
create view VIEW_AD_AUDIT_TIMESHEET_USER as
select R.RECORD_ID, L.AUDIT_ID, IL.ITEM_ID, R.CONTRACTOR_ID, R.ACTIVITY_ID, T.ACTIVITY_NAME, I.ITEM_SHIF, I.ITEM_NAME,
    I.ITEM_TYPE, cast(trim(coalesce(nullif(I.ITEM_SHIF, '') || ' ', '') || coalesce(I.ITEM_NAME, '')) as varchar(300))
        as ITEM_CAPTION,
    R.RECORD_DATE, R.START_TIME, R.END_TIME, R.DURATION_TIME, R.BILLING_TIME, R.WORK_DESCRIPTION, R.WORK_NOTES,
    R.TO_BE_INVOICED, iif(INV.RECORD_ID is null, 0, 1) as IS_INVOICED
from @own_work_records(R)
join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = R.RECORD_ID
left join AD_ITEM_TIMESHEET_RECORDS IL on IL.RECORD_ID = R.RECORD_ID
left join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = IL.AUDIT_ID and I.ITEM_ID = IL.ITEM_ID
left join TIMESHEET_ACTIVITIES T on T.ACTIVITY_ID = R.ACTIVITY_ID
left join TIMESHEET_INVOICED_RECORDS INV on INV.RECORD_ID = R.RECORD_ID
where @own_work_records_filter();

-- The current employee's records of the papers of engagements.
@rights Timesheet read
create view VIEW_AD_ITEM_TIMESHEET_USER as
select R.RECORD_ID, IL.ITEM_ID, IL.AUDIT_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE, I.STEP_ID, R.CONTRACTOR_ID,
    R.ACTIVITY_ID, T.ACTIVITY_NAME, R.RECORD_DATE, R.START_TIME, R.END_TIME, R.DURATION_TIME, R.BILLING_TIME,
    R.WORK_DESCRIPTION, R.WORK_NOTES, R.TO_BE_INVOICED, iif(INV.RECORD_ID is null, 0, 1) as IS_INVOICED
from @own_work_records(R)
join AD_ITEM_TIMESHEET_RECORDS IL on IL.RECORD_ID = R.RECORD_ID
join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = IL.AUDIT_ID and I.ITEM_ID = IL.ITEM_ID
left join TIMESHEET_ACTIVITIES T on T.ACTIVITY_ID = R.ACTIVITY_ID
left join TIMESHEET_INVOICED_RECORDS INV on INV.RECORD_ID = R.RECORD_ID
where @own_work_records_filter();

@macro engagement_record_arguments()
RECORD_ID DOM_ID, AUDIT_ID DOM_ID, RECORD_DATE date, START_TIME time, END_TIME time, DURATION_TIME bigint,
    CONTRACTOR_ID DOM_ID, ACTIVITY_ID DOM_ID, WORK_DESCRIPTION varchar(1024), WORK_NOTES DOM_MEMO,
    TO_BE_INVOICED smallint = 0, BILLING_TIME bigint = null
@end

@macro engagement_record_arguments_tail()
AUDIT_ID DOM_ID, RECORD_DATE date, START_TIME time, END_TIME time, DURATION_TIME bigint,
    CONTRACTOR_ID DOM_ID, ACTIVITY_ID DOM_ID, WORK_DESCRIPTION varchar(1024), WORK_NOTES DOM_MEMO,
    TO_BE_INVOICED smallint = 0, BILLING_TIME bigint = null
@end

-- An update that passes no time to bill keeps the one stored, which the employee may have set in his timesheet. A
-- record gone, or another employee's, is refused as the timesheet's own update refuses it.
@macro update_engagement_record()
    update TIMESHEET_WORKRECORDS set RECORD_DATE = :RECORD_DATE, START_TIME = :START_TIME, END_TIME = :END_TIME,
        DURATION_TIME = :DURATION_TIME, CONTRACTOR_ID = :CONTRACTOR_ID, ACTIVITY_ID = :ACTIVITY_ID,
        WORK_DESCRIPTION = :WORK_DESCRIPTION, WORK_NOTES = :WORK_NOTES, TO_BE_INVOICED = coalesce(:TO_BE_INVOICED, 0),
        BILLING_TIME = coalesce(:BILLING_TIME, BILLING_TIME)
    where RECORD_ID = :RECORD_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    @own_work_record_gone()
@end

-- The engagement's client stands for the record's client when none is given. An engagement missed as a colleague's
-- save of it is taken back is refused as a change at the same moment: the record would be stored without a client,
-- and left out of the client's invoice.
@macro engagement_client()
    if (CONTRACTOR_ID is null and AUDIT_ID is not null) then
    begin
        select CONTRACTOR_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID into :CONTRACTOR_ID;
        if (row_count = 0) then
            exception ERRCHANGEDBYANOTHERUSER;
    end
@end

@rights Timesheet
create procedure TIMESHEET_ADD_AD_AUDIT_REC (@engagement_record_arguments())
returns (NEW_RECORD_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    if (AUDIT_ID is null) then
        exception ERRINCORRECTOPERATION;
    @new_work_record_key()
    @engagement_client()
    @insert_work_record(:NEW_RECORD_ID)
    execute procedure TIMESHEET_SET_RECORD_AUDIT(NEW_RECORD_ID, AUDIT_ID);
    suspend;
end

@rights Timesheet
create procedure TIMESHEET_UPDATE_AD_AUDIT_REC (@engagement_record_arguments())
as
begin
    @engagement_client()
    @update_engagement_record()
    if (row_count > 0) then
        execute procedure TIMESHEET_SET_RECORD_AUDIT(RECORD_ID, AUDIT_ID);
end

@rights Timesheet
create procedure TIMESHEET_ADD_AD_ITEM_REC (RECORD_ID DOM_ID, ITEM_ID DOM_ID, @engagement_record_arguments_tail())
returns (NEW_RECORD_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
begin
    if (AUDIT_ID is null or ITEM_ID is null) then
        exception ERRINCORRECTOPERATION;
    @new_work_record_key()
    @engagement_client()
    @insert_work_record(:NEW_RECORD_ID)
    execute procedure TIMESHEET_SET_RECORD_ITEM(NEW_RECORD_ID, AUDIT_ID, ITEM_ID);
    suspend;
end

@rights Timesheet
create procedure TIMESHEET_UPDATE_AD_ITEM_REC (RECORD_ID DOM_ID, ITEM_ID DOM_ID, @engagement_record_arguments_tail())
as
begin
    if (AUDIT_ID is null or ITEM_ID is null) then
        exception ERRINCORRECTOPERATION;
    @engagement_client()
    @update_engagement_record()
    if (row_count > 0) then
        execute procedure TIMESHEET_SET_RECORD_ITEM(RECORD_ID, AUDIT_ID, ITEM_ID);
end

-- The open engagements on whose team the current employee stands, which his records may be spent on.
@rights Timesheet read
create view VIEW_TIMESHEET_USER_AUDITS as
select A.AUDIT_ID, A.CONTRACTOR_ID, @engagement_label(A) as AUDIT_NAME, A.AUDIT_STAGE, A.AUDIT_SHIF, A.AUDIT_PERIOD
from VIEW_CURRENT_EMPLOYEE_TEAMS T
join AUDIT_AUDITS A on A.AUDIT_ID = T.AUDIT_ID
where A.AUDIT_FINISHED is null;
