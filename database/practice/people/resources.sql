-- The working days and hours of an employee in a period, less the leave that counts, and the shares of those hours
-- that the positions held set aside.
@rights HR
create procedure HR_GET_EMPLOYEE_RESOURCES (EMPLOYEE_ID DOM_ID, FROM_DATE date, TO_DATE date)
returns (RESOURCE_WORKDAYS integer, RESOURCE_HOURS integer, RESOURCE_HOURS_UNPLANNED integer,
    RESOURCE_HOURS_EDUCATION integer, RESOURCE_HOURS_SICKANDLEAVE integer, RESOURCE_HOURS_MISC integer)
as
begin
    select coalesce(sum(DAYS), 0), coalesce(sum(DAYS * WORK_HOURS), 0),
        coalesce(sum(DAYS * WORK_HOURS * SWD_UNPLANNED), 0) / 100.00,
        coalesce(sum(DAYS * WORK_HOURS * SWD_EDUCATION), 0) / 100.00,
        coalesce(sum(DAYS * WORK_HOURS * SWD_SICKANDLEAVE), 0) / 100.00,
        coalesce(sum(DAYS * WORK_HOURS * SWD_MISC), 0) / 100.00
    from EMPLOYEE_POSITIONS EP
    left join HR_POSITIONS P on P.POSITION_ID = EP.POSITION_ID
    left join HR_EMPLOYEE_DAYS_PRESENT(EP.EMPLOYEE_ID, EP.CALENDAR_ID,
        maxvalue(coalesce(EP.APPOINTED, :FROM_DATE), :FROM_DATE),
        minvalue(coalesce(EP.RELEASED, :TO_DATE), :TO_DATE)) on 1 = 1
    where EP.EMPLOYEE_ID = :EMPLOYEE_ID
        and (EP.APPOINTED is null or EP.APPOINTED <= :TO_DATE) and (EP.RELEASED is null or EP.RELEASED >= :FROM_DATE)
    into :RESOURCE_WORKDAYS, :RESOURCE_HOURS, :RESOURCE_HOURS_UNPLANNED, :RESOURCE_HOURS_EDUCATION,
        :RESOURCE_HOURS_SICKANDLEAVE, :RESOURCE_HOURS_MISC;
    suspend;
end

-- Leave counts once it is approved, or at once when its type needs no approval. A day that two rows of leave cover is
-- one day off: the rows are taken in the order they begin, each from the day after the last one covered so far.
@rights none
create procedure HR_EMPLOYEE_DAYS_PRESENT (EMPLOYEE_ID DOM_ID, CALENDAR_ID DOM_ID, FROM_DATE date, TO_DATE date)
returns (DAYS integer)
as
    declare variable LEAVE_BEGIN date;
    declare variable LEAVE_END date;
    declare variable COVERED date;
begin
    DAYS = (select maxvalue(WORKDAYS, 0) from WORKCALENDAR_WORKDAYS_BETWEEN(:CALENDAR_ID, :FROM_DATE, :TO_DATE));
    for select maxvalue(L.LEAVE_BEGIN, :FROM_DATE), minvalue(L.LEAVE_END, :TO_DATE)
        from VIEW_EMPLOYEE_LEAVE L
        where L.EMPLOYEE_ID = :EMPLOYEE_ID and L.LEAVE_BEGIN <= :TO_DATE and L.LEAVE_END >= :FROM_DATE
            and (L.APPROVEMENT_STATUS = 3 or L.REQUIRES_APPROVAL = 0)
        order by 1
        into :LEAVE_BEGIN, :LEAVE_END
    do begin
        if (COVERED is not null and LEAVE_BEGIN <= COVERED) then
            LEAVE_BEGIN = COVERED + 1;
        if (LEAVE_BEGIN <= LEAVE_END) then
        begin
            DAYS = DAYS - (select maxvalue(WORKDAYS, 0)
                from WORKCALENDAR_WORKDAYS_BETWEEN(:CALENDAR_ID, :LEAVE_BEGIN, :LEAVE_END));
            COVERED = LEAVE_END;
        end
    end
    DAYS = maxvalue(DAYS, 0);
    suspend;
end

-- What can be booked for a task beside people: rooms, cars, projectors. Kept in a tree of groups.
@work_group_tree(PM_RESOURCE_GROUPS)

@rights PMTasks, all read @key @drawn_key @view
create table PM_RESOURCES (
    RESOURCE_ID         DOM_ID,
    RESOURCE_CODE       DOM_CODE,
    RESOURCE_NAME       DOM_SHORTSTRING not null,
    GROUP_ID            DOM_ID references PM_RESOURCE_GROUPS on delete set null,
    RESOURCE_INTRODUCED date,
    RESOURCE_REMOVED    date,
    DEPARTMENT_ID       DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    OFFICE_ID           DOM_ID references ORGANISATION_OFFICES on delete set null
);

-- A task's booking goes with the resource.
create trigger PM_RESOURCES_TASK_LINKS for PM_RESOURCES after delete
as
begin
    delete from PM_TASK_LINK_RESOURCE where RESOURCE_ID = old.RESOURCE_ID;
end
