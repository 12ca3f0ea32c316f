-- Completing an engagement: its stage, its lock, its papers, the notices for the outside services and the engagement
-- that follows it. Uncompleting takes the lock away again.

-- Requests for an outside service, which reads them; the program only writes them.
@rights none @key
create table CORE_EVENT_BUS (
    EVENT_ID          DOM_ID,
    EVENT_DATE        timestamp,
    EVENT_TYPE        varchar(60),
    EVENT_OBJECT_ID   DOM_ID,
    EVENT_DATA        DOM_MEMO,
    EVENT_SCHEDULED   timestamp,
    EVENT_IS_CRITICAL DOM_BOOLEAN
);

-- 1 when the current employee leads, manages or is the partner of the engagement.
@rights none
create function USER_MANAGES_AUDIT (AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from VIEW_USER_AUDITS U where U.AUDIT_ID = :AUDIT_ID
        and (U.IS_TEAM_LEADER = 1 or U.IS_MANAGER = 1 or U.IS_PARTNER = 1)), 1, 0);
end

-- Only those who run the engagement lock it or take the lock away; the database's administrator may do anything.
create trigger AUDIT_AUDITS_LOCK for AUDIT_AUDITS before update position 20
as
begin
    if ((new.AUDIT_FINISHED is null) is distinct from (old.AUDIT_FINISHED is null)
        and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0 and USER_MANAGES_AUDIT(new.AUDIT_ID) = 0
        and USER_IS_ADMIN_LOGIN() = 0) then
        exception ERRNOPERMISSIONS;
end

-- 1 when the caller may complete every paper of the engagement that is not completed yet, as COMPLETE_AUDIT does
-- with "Complete documents". The papers are completed in his name, which only one who may change each of them signs;
-- and as the sign-off has it, a paper's completion stays while a review mark stands on it, also for its controller.
@rights none
create function USER_MAY_COMPLETE_PAPERS (AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(USER_IS_DATABASE_ADMIN() = 1 or not exists (select 1 from AS_AUDIT_STEP_ITEMS I
            left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
            where I.AUDIT_ID = :AUDIT_ID and coalesce(D.COMPLETED, 0) = 0
                and (USER_CAN_CHANGE_ITEM_CONTENT(I.AUDIT_ID, I.ITEM_ID) = 0 or D.CHECKED = 1
                    or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1)), 1, 0);
end

-- What the caller may choose in completing the engagement, as COMPLETE_AUDIT judges him now: a row when he may
-- complete it at all, saying whether he may also complete its papers (PAPERS) and give its work to a planned
-- engagement (INTO_PLANNED), which takes read access to every paper of it; none when he may not complete it. The
-- completion dialog greys by it what the completion would refuse.
@rights Audits
create procedure GET_MAY_COMPLETE_AUDIT (AUDIT_ID DOM_ID)
returns (PAPERS smallint, INTO_PLANNED smallint)
as
begin
    begin
        execute procedure CHECK_CAN_ACT_ON_AUDIT(AUDIT_ID);
        when exception ERRNOPERMISSIONS, exception ERRNOTATEAMMEMBER, exception ERRAUDITISCOMPLETED do
            exit;
    end
    PAPERS = USER_MAY_COMPLETE_PAPERS(AUDIT_ID);
    INTO_PLANNED = USER_READS_WHOLE_AUDIT(AUDIT_ID);
    suspend;
end

@rights Audits
create procedure COMPLETE_AUDIT (OLD_AUDIT_ID DOM_ID, LOCK_AUDIT DOM_BOOLEAN, COMPLETE_DOCUMENTS DOM_BOOLEAN = 0,
    CREATE_NEW DOM_BOOLEAN = 1, NAME_FROM_ORG DOM_BOOLEAN = 1, COPY_TEAM DOM_BOOLEAN = 1, AUDIT_TYPE smallint = 1,
    USE_AUDIT_ID DOM_ID = null, OPTIONS DOM_OPTIONS_STRING = '', FINDING_NOTIFICATION smallint = 0,
    OPEN_FINDINGS smallint = 0, FINAL_REPORT_NUMBER DOM_SHORTSTRING = null)
returns (NEW_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
declare PREVIOUS_AUDITOR varchar(60);
declare ORGANISATION_ID DOM_ID;
declare ROOT_ID DOM_ID;
begin
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    select ORGANISATION_ID, AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID
    into :ORGANISATION_ID, :ROOT_ID;
    if (row_count = 0) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_CAN_ACT_ON_AUDIT(OLD_AUDIT_ID);
    -- A planned engagement that takes the following one gives its own team control of what the old one holds.
    if (CREATE_NEW = 1 and USE_AUDIT_ID is not null) then
    begin
        execute procedure CHECK_CAN_ACT_ON_AUDIT(USE_AUDIT_ID);
        if (USER_READS_WHOLE_AUDIT(OLD_AUDIT_ID) = 0) then
            exception ERRNOPERMISSIONS;
    end
    if (COMPLETE_DOCUMENTS = 1 and USER_MAY_COMPLETE_PAPERS(OLD_AUDIT_ID) = 0) then
        exception ERRNOPERMISSIONS;

    update AUDIT_AUDITS
    set AUDIT_STAGE = 4,
        FINAL_REPORT_NUMBER = iif(coalesce(:FINAL_REPORT_NUMBER, '') = '', FINAL_REPORT_NUMBER, :FINAL_REPORT_NUMBER)
    where AUDIT_ID = :OLD_AUDIT_ID;
    if (LOCK_AUDIT = 1) then
        update AUDIT_AUDITS set AUDIT_FINISHED = current_date where AUDIT_ID = :OLD_AUDIT_ID;

    if (COMPLETE_DOCUMENTS = 1) then
    begin
        update AD_AUDIT_STEP_ITEMS set COMPLETED = 1, COMPLETED_ON = current_timestamp, COMPLETED_BY = :EMPLOYEE_ID
        where AUDIT_ID = :OLD_AUDIT_ID and coalesce(COMPLETED, 0) = 0;
        insert into AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, COMPLETED_BY)
        select I.ITEM_ID, I.AUDIT_ID, 1, current_timestamp, :EMPLOYEE_ID
        from AS_AUDIT_STEP_ITEMS I
        where I.AUDIT_ID = :OLD_AUDIT_ID and not exists (select 1 from AD_AUDIT_STEP_ITEMS D
            where D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID);
    end

    if (FINDING_NOTIFICATION = 1) then
        insert into CORE_EVENT_BUS (EVENT_DATE, EVENT_TYPE, EVENT_OBJECT_ID, EVENT_IS_CRITICAL)
        values (current_timestamp, 'CompletedEngagementFindingsNotify', :OLD_AUDIT_ID, 0);
    if (OPEN_FINDINGS = 1) then
        insert into CORE_EVENT_BUS (EVENT_DATE, EVENT_TYPE, EVENT_OBJECT_ID, EVENT_IS_CRITICAL)
        values (current_timestamp, 'CompletedEngagementFindingsOpenNotify', :OLD_AUDIT_ID, 0);

    if (CREATE_NEW = 0) then
        exit;

    -- Both names may hold more than the column takes.
    if (NAME_FROM_ORG = 1) then
        select substring(ORGANISATION_NAME from 1 for 60) from ORGANISATIONS where ORGANISATION_ID = :ORGANISATION_ID
        into :PREVIOUS_AUDITOR;
    else
        select substring(trim(coalesce(E.EMPLOYEE_FIRSTNAME, '')
            || iif(coalesce(E.EMPLOYEE_MIDDLENAME, '') = '', '', ' ' || E.EMPLOYEE_MIDDLENAME)
            || iif(coalesce(E.EMPLOYEE_LASTNAME, '') = '', '', ' ' || E.EMPLOYEE_LASTNAME)) from 1 for 60)
        from AUDIT_AUDITS A join EMPLOYEE E on E.EMPLOYEE_ID = A.AUDIT_TEAM_LEADER
        where A.AUDIT_ID = :OLD_AUDIT_ID
        into :PREVIOUS_AUDITOR;

    if (USE_AUDIT_ID is null) then
    begin
        if (ORGANISATION_ID is not null) then
            select NEW_ORGANISATION_ID from COPY_ORGANISATION(:ORGANISATION_ID) into :ORGANISATION_ID;
        insert into AUDIT_AUDITS (ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_CONTRACTUAL_HOURS,
            AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD, AUDIT_START_DATE, AUDIT_NOTE,
            CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_PREVIOUS_ID, AUDIT_TYPE, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID,
            AUDIT_TEAM_LEADER, AUDIT_PLANNED_HOURS, ENGAGEMENT_TYPE, AUDIT_IS_PLANNED, AUDIT_ACCOUNTING_TYPE,
            AUDIT_REPORTING_CURRENCY, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID,
            SECTOR_ID, AUDIT_TYPE_ID, AUDIT_PARTNER, AUDIT_MANAGER, AUDIT_ACC_USE_CONTROLTB, INCLUDES_SUBSIDIARIES)
        select :ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD + 1, AUDIT_CONTRACTUAL_HOURS,
            AUDIT_CONTRACTUAL_AMOUNT, :PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD + 1, current_date, AUDIT_NOTE,
            CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_ID, iif(AUDIT_TYPE = 0, 1, :AUDIT_TYPE), AUDITED_ENTITY_ID,
            AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER, AUDIT_PLANNED_HOURS, ENGAGEMENT_TYPE, AUDIT_IS_PLANNED,
            AUDIT_ACCOUNTING_TYPE, AUDIT_REPORTING_CURRENCY, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END,
            CALENDAR_ID, SECTOR_ID, AUDIT_TYPE_ID, AUDIT_PARTNER, AUDIT_MANAGER, AUDIT_ACC_USE_CONTROLTB,
            INCLUDES_SUBSIDIARIES
        from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID
        returning AUDIT_ID into :NEW_ID;
    end
    else
    begin
        if (not exists (select 1 from AUDIT_AUDITS A where A.AUDIT_ID = :USE_AUDIT_ID and A.AUDIT_IS_PLANNED = 1)
            or exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = :USE_AUDIT_ID)) then
            exception ERRINCORRECTOPERATION;
        update AUDIT_AUDITS set AUDIT_STEP_ID = :ROOT_ID, AUDIT_IS_PLANNED = 0, AUDIT_TYPE = :AUDIT_TYPE,
            AUDIT_PREVIOUS_AUDITOR = :PREVIOUS_AUDITOR
        where AUDIT_ID = :USE_AUDIT_ID;
        NEW_ID = USE_AUDIT_ID;
    end

    execute procedure COPY_AUDIT_STEPS(OLD_AUDIT_ID, NEW_ID, ROOT_ID, 1,
        coalesce(OPTIONS, '') || iif(COPY_TEAM = 1, 'COPY_TEAM;', ''));
    if (USE_AUDIT_ID is not null or COPY_TEAM = 0) then
        execute procedure UPDATE_AUDIT_MANAGEMENT(NEW_ID);
end

@rights Audits
create procedure UNCOMPLETE_AUDIT (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_ACT_ON_AUDIT(AUDIT_ID, 1);
    if (USER_MANAGES_AUDIT(AUDIT_ID) = 0 and USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
    update AUDIT_AUDITS set AUDIT_FINISHED = null where AUDIT_ID = :AUDIT_ID;
end
