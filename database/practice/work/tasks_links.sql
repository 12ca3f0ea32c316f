-- What a task is linked to besides its engagement's papers and sections (engagement/plan.sql): calendar events,
-- products and services, quotes, resources and timesheet records. Workflows make most of these links; the task's
-- details list them all. The tables are closed; their names are read through the view below.

@macro task_link_table(TABLE, KEY, TARGET)
@rights none
create table ${TABLE} (
    TASK_ID DOM_ID references PM_TASKS on delete cascade,
    ${KEY}  DOM_ID references ${TARGET} on delete cascade,
    primary key (TASK_ID, ${KEY})
);
@end

@task_link_table(PM_TASK_LINK_PRODUCT, PRODUCT_ID, CRM_PRODUCTS)
@task_link_table(PM_TASK_LINK_QUOTE, QUOTE_ID, FDOCS_QUOTES)
@task_link_table(PM_TASK_LINK_TIMESHEET, RECORD_ID, TIMESHEET_WORKRECORDS)
@task_link_table(PM_TASK_LINK_RESOURCE, RESOURCE_ID, PM_RESOURCES)
@task_link_table(PM_TASK_LINK_EVENT, EVENT_ID, PM_EVENTS)

-- The objects of the tasks that the current employee sees, with the codes of the task link types. Another's private
-- event is not named; the engagement is named only to its team, and its sections and papers only to a member who may
-- read them: one denied them is on the team and may be given the task, but learns nothing of them from it.
@rights PMTasks read
create view VIEW_PM_TASK_LINKS_NAMES (TASK_ID, OBJECT_ID, OBJECT_EXT_ID, OBJECT_TYPE, OBJECT_CODE, OBJECT_NAME) as
select L.TASK_ID, L.PRODUCT_ID, cast(null as bigint), cast('PRODUCT' as varchar(20)), P.PRODUCT_CODE,
    cast(P.PRODUCT_NAME as varchar(255))
from PM_TASK_LINK_PRODUCT L join CRM_PRODUCTS P on P.PRODUCT_ID = L.PRODUCT_ID
where @task_visible(L.TASK_ID)
union all
select L.TASK_ID, L.QUOTE_ID, cast(null as bigint), 'QUOTE', cast(Q.QUOTE_ID as varchar(20)),
    cast(Q.QUOTE_DATE || coalesce(' ' || C.CONTRACTOR_NAME, '') as varchar(255))
from PM_TASK_LINK_QUOTE L join FDOCS_QUOTES Q on Q.QUOTE_ID = L.QUOTE_ID
left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = Q.CONTRACTOR_ID
where @task_visible(L.TASK_ID)
union all
select L.TASK_ID, L.RECORD_ID, cast(null as bigint), 'TIMESHEET', cast(R.RECORD_DATE as varchar(20)),
    cast(R.WORK_DESCRIPTION as varchar(255))
from PM_TASK_LINK_TIMESHEET L join TIMESHEET_WORKRECORDS R on R.RECORD_ID = L.RECORD_ID
where @task_visible(L.TASK_ID)
union all
select L.TASK_ID, L.EVENT_ID, cast(null as bigint), 'EVENT', cast(cast(E.EVENT_START as date) as varchar(20)),
    E.EVENT_CAPTION
from PM_TASK_LINK_EVENT L join PM_EVENTS E on E.EVENT_ID = L.EVENT_ID
where @task_visible(L.TASK_ID) and (E.EVENT_IS_PRIVATE = 0 or E.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())
union all
select L.TASK_ID, L.RESOURCE_ID, cast(null as bigint), 'RESOURCE', R.RESOURCE_CODE, cast(R.RESOURCE_NAME as varchar(255))
from PM_TASK_LINK_RESOURCE L join PM_RESOURCES R on R.RESOURCE_ID = L.RESOURCE_ID
where @task_visible(L.TASK_ID)
union all
select S.TASK_ID, S.AUDIT_ID, cast(null as bigint), 'ENGAGEMENT', A.AUDIT_SHIF, cast(A.AUDIT_NAME as varchar(255))
from AD_AUDIT_SCHEDULE_TASK S join AUDIT_AUDITS A on A.AUDIT_ID = S.AUDIT_ID
where @task_visible(S.TASK_ID) and @is_team_member(S.AUDIT_ID)
union all
select L.TASK_ID, L.STEP_ID, L.AUDIT_ID, 'ENGAGEMENT.SECTION', S.STEP_SHIF, S.STEP_NAME
from PM_TASK_LINK_AUDIT_STEP L join AS_AUDIT_STEPS S on S.AUDIT_ID = L.AUDIT_ID and S.STEP_ID = L.STEP_ID
where @task_visible(L.TASK_ID) and USER_STEP_LEVEL(L.AUDIT_ID, L.STEP_ID) > 1
union all
select L.TASK_ID, L.ITEM_ID, L.AUDIT_ID, 'ENGAGEMENT.ITEM', I.ITEM_SHIF, I.ITEM_NAME
from PM_TASK_LINK_AUDIT_STEPITEM L join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID
where @task_visible(L.TASK_ID) and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1;
