-- The records that the timesheet reports read, one view for each scope a user may choose: his own, his office
-- mates', the clients of his offices', all, and those of the engagements he leads. The table is closed to every
-- login, so each view keeps to its scope at the server, and each is granted only to the permission of its scope.
-- Every row carries the time rounded by its activity and the money of that time and of its billing time.

@macro report_record_columns(R)
${R}.EMPLOYEE_ID, E.EMPLOYEE_NAME, @work_record_columns(${R}),
    TIMESHEET_ROUNDED_TIME(${R}.DURATION_TIME, T.ACTIVITY_MIN_QTY, T.ACTIVITY_ROUND_QTY_TO) as ROUNDED_DURATION_TIME,
    TIMESHEET_TIME_SUM(TIMESHEET_ROUNDED_TIME(${R}.DURATION_TIME, T.ACTIVITY_MIN_QTY, T.ACTIVITY_ROUND_QTY_TO),
        T.ACTIVITY_PRICE, T.ACTIVITY_PRICE_FORMATION) as RECORD_SUM,
    TIMESHEET_TIME_SUM(${R}.BILLING_TIME, T.ACTIVITY_PRICE, T.ACTIVITY_PRICE_FORMATION) as BILLING_SUM,
    C.OFFICE_ID, C.OFFICE_NAME
@end

@macro engagement_record_columns()
C.CONTRACTOR_UIC, C.CONTRACTOR_VATID, G.GROUP_NAME as CONTRACTOR_GROUP_NAME, L.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME,
    A.AUDIT_PERIOD
@end

@macro report_record_joins(R)
join EMPLOYEE E on E.EMPLOYEE_ID = ${R}.EMPLOYEE_ID
@work_record_joins(${R})
@end

@macro engagement_record_joins(R)
left join CRM_CONTRACTOR_GROUPS G on G.GROUP_ID = C.GROUP_ID
left join AD_AUDIT_TIMESHEET_RECORDS L on L.RECORD_ID = ${R}.RECORD_ID
left join AUDIT_AUDITS A on A.AUDIT_ID = L.AUDIT_ID
@end

-- The employees who share an office with the current one, himself among them.
@macro office_mate(EMPLOYEE_ID)
exists (select 1 from EMPLOYEE_OFFICES MINE join EMPLOYEE_OFFICES MATE on MATE.OFFICE_ID = MINE.OFFICE_ID
        where MINE.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and MATE.EMPLOYEE_ID = ${EMPLOYEE_ID})
@end

-- A client without an office, or in one of the current employee's.
@macro office_client(OFFICE_ID)
(${OFFICE_ID} is null or exists (select 1 from EMPLOYEE_OFFICES MINE
        where MINE.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and MINE.OFFICE_ID = ${OFFICE_ID}))
@end

@rights TimesheetReports read
create view VIEW_TIMESHEET_ALLRECORDS as
select @report_record_columns(R)
from TIMESHEET_WORKRECORDS R
@report_record_joins(R);

@rights Timesheet read
create view VIEW_TIMESHEET_ALLUSERRECORDS as
select @report_record_columns(R)
from @own_work_records(R)
@report_record_joins(R)
where @own_work_records_filter();

@rights TSOfficeMateReps read
create view VIEW_TIMESHEET_OFFICE_EMPL_RECS as
select @report_record_columns(R)
from TIMESHEET_WORKRECORDS R
@report_record_joins(R)
where @office_mate(R.EMPLOYEE_ID);

@rights TSOfficeContrReps read
create view VIEW_TIMESHEET_ALL_OFFICERECS as
select @report_record_columns(R)
from TIMESHEET_WORKRECORDS R
@report_record_joins(R)
where @office_client(C.OFFICE_ID);

@rights TimesheetReports read
create view VIEW_TIMESHEET_PRJ_ALLRECS as
select @report_record_columns(R), @engagement_record_columns()
from TIMESHEET_WORKRECORDS R
@report_record_joins(R)
@engagement_record_joins(R);

@rights Timesheet read
create view VIEW_TIMESHEET_PRJ_ALLUSERRECS as
select @report_record_columns(R), @engagement_record_columns()
from @own_work_records(R)
@report_record_joins(R)
@engagement_record_joins(R)
where @own_work_records_filter();

@rights TSOfficeMateReps read
create view VIEW_TIMESHEET_PRJ_OFCEMPL_RCS as
select @report_record_columns(R), @engagement_record_columns()
from TIMESHEET_WORKRECORDS R
@report_record_joins(R)
@engagement_record_joins(R)
where @office_mate(R.EMPLOYEE_ID);

@rights TSOfficeContrReps read
create view VIEW_TIMESHEET_PRJ_ALL_OFCRECS as
select @report_record_columns(R), @engagement_record_columns()
from TIMESHEET_WORKRECORDS R
@report_record_joins(R)
@engagement_record_joins(R)
where @office_client(C.OFFICE_ID);

-- The records spent on the engagements that the current employee leads.
@rights TSProjectReps read
create view VIEW_TIMESHEET_PRJ_MNGD_RECORDS as
select @report_record_columns(R), @engagement_record_columns()
from AUDIT_AUDITS A
join AD_AUDIT_TIMESHEET_RECORDS L on L.AUDIT_ID = A.AUDIT_ID
join TIMESHEET_WORKRECORDS R on R.RECORD_ID = L.RECORD_ID
@report_record_joins(R)
left join CRM_CONTRACTOR_GROUPS G on G.GROUP_ID = C.GROUP_ID
where A.AUDIT_TEAM_LEADER = CURRENT_EMPLOYEE_ID();

-- The reports read a period of all employees' records.
create index IDX_TIMESHEET_WORKRECORDS_DATE on TIMESHEET_WORKRECORDS (RECORD_DATE);
