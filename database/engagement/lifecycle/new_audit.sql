-- Creating an engagement and changing its data. The engagement dialog inserts the row when it opens, in its own
-- transaction, so that the team and the contract terms can refer to it; saving copies the methodology and turns the
-- roles into team rows, and cancelling takes all of it back.

-- Every engagement with what the dialog shows of it. HAS_METHOD is 1 once the engagement holds its methodology copy.
@rights AuditEdit read
create view VIEW_AUDIT_AUDITS as
select A.AUDIT_ID, A.ORGANISATION_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_PERIOD_FROM, A.AUDIT_PERIOD_TO,
    A.AUDIT_CONTRACTUAL_HOURS, A.AUDIT_CONTRACTUAL_AMOUNT, A.AUDIT_PREVIOUS_AUDITOR, A.AUDIT_PREVIOUS_PERIOD,
    A.AUDIT_START_DATE, A.AUDIT_NOTE, A.CONTRACTOR_ID, A.AUDIT_STEP_ID, A.AUDIT_FINISHED, A.AUDIT_PREVIOUS_ID,
    A.ENGAGEMENT_TYPE, A.AUDIT_TYPE, A.AUDITED_ENTITY_ID, A.AUDITEE_STRUCTURE_ID, A.AUDIT_TEAM_LEADER,
    A.AUDIT_ANNUAL_PLAN_ID, A.AUDIT_PLANNED_HOURS, A.AUDIT_IS_PLANNED, A.AUDIT_IS_PROJECT,
    A.AUDIT_PRELIMINARY_REPORT_DATE, A.AUDIT_PLANNED_END_DATE, A.AUDITEE_PROCESSES_ID, A.AUDIT_ACCOUNTING_TYPE,
    A.AUDIT_REPORTING_CURRENCY, A.AUDIT_PLANNED_FIELDWORK_START, A.AUDIT_PLANNED_FIELDWORK_END, A.CALENDAR_ID,
    A.AUDIT_TYPE_ID, A.SECTOR_ID, A.AUDIT_MANAGER, A.AUDIT_PARTNER, A.AUDIT_ACC_USE_CONTROLTB, A.AUDIT_STAGE,
    A.DEPARTMENT_ID, A.OFFICE_ID, A.FOLDER_ID, A.INCLUDES_SUBSIDIARIES, A.SMALL_TEAM, A.FINAL_REPORT_NUMBER,
    iif(exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = A.AUDIT_ID), 1, 0) as HAS_METHOD
from AUDIT_AUDITS A;

-- An engagement keeps the methodology it holds a copy of, and is planned no more: its tree is found under that root,
-- and a colleague's dialog opened before the copy was made, which still offers another approach or the planned mark,
-- would otherwise leave the tree unreachable.
create trigger AUDIT_AUDITS_KEEP_METHOD for AUDIT_AUDITS before update position 17
as
begin
    if ((new.AUDIT_STEP_ID is distinct from old.AUDIT_STEP_ID
            or new.AUDIT_IS_PLANNED = 1 and old.AUDIT_IS_PLANNED is distinct from 1)
        and USER_IS_DATABASE_ADMIN() = 0
        and exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = old.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
end

-- A copy of a firm's record for an engagement, which keeps the firm as it was then.
@rights none
create procedure COPY_ORGANISATION (ORGANISATION_ID DOM_ID)
returns (NEW_ORGANISATION_ID DOM_ID)
as
begin
    insert into ORGANISATIONS (ORGANISATION_NAME, ORGANIZATION_TYPE_NAME, ORGANISATION_BULSTAT, ORGANIZATION_CITY,
        ORGANIZATION_ZIP, REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANISATION_LOGO, ORGANISATION_LOGO_MIME_TYPE,
        ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, ORGANISATION_REGION_NAME,
        DEFAULT_ACCOUNTING_TYPE, DEFAULT_ACC_USE_CONTROLTB, ORGANISATION_LANGUAGE, DEFAULT_RECORD)
    select ORGANISATION_NAME, ORGANIZATION_TYPE_NAME, ORGANISATION_BULSTAT, ORGANIZATION_CITY, ORGANIZATION_ZIP,
        REGISTRATION_ADDRESS, REGISTRATION_DATA, ORGANISATION_LOGO, ORGANISATION_LOGO_MIME_TYPE,
        ORGANIZATION_REPRESENTATIVE, ORGANIZATION_VAT, ORGANISATION_COUNTRY_CODE, ORGANISATION_REGION_NAME,
        DEFAULT_ACCOUNTING_TYPE, DEFAULT_ACC_USE_CONTROLTB, ORGANISATION_LANGUAGE, 0
    from ORGANISATIONS where ORGANISATION_ID = :ORGANISATION_ID
    returning ORGANISATION_ID into :NEW_ORGANISATION_ID;
    suspend;
end

-- The snapshot of the firm's default record that a new engagement keeps; empty when the firm has none.
@rights AuditEdit
create procedure ORGANISATIONS_COPY
returns (ORGANISATION_ID DOM_ID)
as
declare DEFAULT_ID DOM_ID;
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    select first 1 ORGANISATION_ID from ORGANISATIONS where DEFAULT_RECORD = 1 into :DEFAULT_ID;
    if (DEFAULT_ID is not null) then
        select NEW_ORGANISATION_ID from COPY_ORGANISATION(:DEFAULT_ID) into :ORGANISATION_ID;
    suspend;
end

@macro audit_row_arguments()
ORGANISATION_ID DOM_ID, AUDIT_SHIF DOM_CODE, AUDIT_NAME varchar(150), AUDIT_PERIOD integer,
    AUDIT_PERIOD_FROM date, AUDIT_PERIOD_TO date, AUDIT_CONTRACTUAL_HOURS numeric(18, 2),
    AUDIT_CONTRACTUAL_AMOUNT DOM_MONEY, AUDIT_PREVIOUS_AUDITOR DOM_SHORTSTRING, AUDIT_PREVIOUS_PERIOD integer,
    AUDIT_START_DATE date, AUDIT_NOTE DOM_MEMO, CONTRACTOR_ID DOM_ID, AUDIT_STEP_ID DOM_ID, AUDIT_FINISHED date,
    AUDIT_PREVIOUS_ID DOM_ID, ENGAGEMENT_TYPE smallint, AUDIT_TYPE smallint, AUDITED_ENTITY_ID DOM_ID,
    AUDITEE_STRUCTURE_ID DOM_ID, AUDIT_TEAM_LEADER DOM_ID, AUDIT_ANNUAL_PLAN_ID DOM_ID, AUDIT_PLANNED_HOURS integer,
    AUDIT_IS_PLANNED DOM_BOOLEAN, AUDIT_PRELIMINARY_REPORT_DATE date, AUDIT_PLANNED_END_DATE date,
    AUDITEE_PROCESSES_ID DOM_ID, AUDIT_ACCOUNTING_TYPE smallint, AUDIT_REPORTING_CURRENCY varchar(3),
    AUDIT_PLANNED_FIELDWORK_START date, AUDIT_PLANNED_FIELDWORK_END date, CALENDAR_ID DOM_ID, AUDIT_TYPE_ID DOM_ID,
    SECTOR_ID DOM_ID, AUDIT_MANAGER DOM_ID, AUDIT_PARTNER DOM_ID, AUDIT_ACC_USE_CONTROLTB DOM_BOOLEAN,
    AUDIT_STAGE smallint, DEPARTMENT_ID DOM_ID, OFFICE_ID DOM_ID
@end

@macro audit_row_columns()
ORGANISATION_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, AUDIT_CONTRACTUAL_HOURS,
    AUDIT_CONTRACTUAL_AMOUNT, AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD, AUDIT_START_DATE, AUDIT_NOTE,
    CONTRACTOR_ID, AUDIT_STEP_ID, AUDIT_FINISHED, AUDIT_PREVIOUS_ID, ENGAGEMENT_TYPE, AUDIT_TYPE, AUDITED_ENTITY_ID,
    AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER, AUDIT_ANNUAL_PLAN_ID, AUDIT_PLANNED_HOURS, AUDIT_IS_PLANNED,
    AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, AUDITEE_PROCESSES_ID, AUDIT_ACCOUNTING_TYPE,
    AUDIT_REPORTING_CURRENCY, AUDIT_PLANNED_FIELDWORK_START, AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID, AUDIT_TYPE_ID,
    SECTOR_ID, AUDIT_MANAGER, AUDIT_PARTNER, AUDIT_ACC_USE_CONTROLTB, AUDIT_STAGE, DEPARTMENT_ID, OFFICE_ID
@end

@macro audit_row_values()
:ORGANISATION_ID, :AUDIT_SHIF, :AUDIT_NAME, :AUDIT_PERIOD, :AUDIT_PERIOD_FROM, :AUDIT_PERIOD_TO,
    :AUDIT_CONTRACTUAL_HOURS, :AUDIT_CONTRACTUAL_AMOUNT, :AUDIT_PREVIOUS_AUDITOR, :AUDIT_PREVIOUS_PERIOD,
    :AUDIT_START_DATE, :AUDIT_NOTE, :CONTRACTOR_ID, :AUDIT_STEP_ID, :AUDIT_FINISHED, :AUDIT_PREVIOUS_ID,
    :ENGAGEMENT_TYPE, :AUDIT_TYPE, :AUDITED_ENTITY_ID, :AUDITEE_STRUCTURE_ID, :AUDIT_TEAM_LEADER, :AUDIT_ANNUAL_PLAN_ID,
    :AUDIT_PLANNED_HOURS, :AUDIT_IS_PLANNED, :AUDIT_PRELIMINARY_REPORT_DATE, :AUDIT_PLANNED_END_DATE,
    :AUDITEE_PROCESSES_ID, :AUDIT_ACCOUNTING_TYPE, :AUDIT_REPORTING_CURRENCY, :AUDIT_PLANNED_FIELDWORK_START,
    :AUDIT_PLANNED_FIELDWORK_END, :CALENDAR_ID, :AUDIT_TYPE_ID, :SECTOR_ID, :AUDIT_MANAGER, :AUDIT_PARTNER,
    :AUDIT_ACC_USE_CONTROLTB, :AUDIT_STAGE, :DEPARTMENT_ID, :OFFICE_ID
@end

@rights AuditEdit
create procedure ADD_AUDIT (AUDIT_ID DOM_ID, @audit_row_arguments(), INCLUDES_SUBSIDIARIES DOM_BOOLEAN = 0,
    SMALL_TEAM DOM_BOOLEAN = 0, FINAL_REPORT_NUMBER DOM_SHORTSTRING = '')
as
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    -- A new engagement is open: only its completion locks it, by those who run it.
    AUDIT_FINISHED = null;
    insert into AUDIT_AUDITS (AUDIT_ID, @audit_row_columns(), INCLUDES_SUBSIDIARIES, SMALL_TEAM, FINAL_REPORT_NUMBER)
    values (:AUDIT_ID, @audit_row_values(), coalesce(:INCLUDES_SUBSIDIARIES, 0), coalesce(:SMALL_TEAM, 0),
        :FINAL_REPORT_NUMBER);
end

-- In a save that names the columns its dialog changed, a column not named keeps what is stored: a colleague may have
-- changed it since the dialog read the engagement, and the value the dialog read would put it back.
@macro audit_kept(COLUMN)
@changed_or_stored(${COLUMN}, A.${COLUMN})
@end

-- A change of what activation asks for (the kind, the audit type, the engagement type or the sector) evaluates the
-- papers' activation again; a planned engagement has nothing to evaluate yet. CHANGED_COLUMNS, where given, holds
-- each column the dialog changed between commas (",AUDIT_NAME,"; blank for none), and only those are written; without
-- it every column is.
@rights AuditEdit
create procedure UPDATE_AUDIT (OLD_AUDIT_ID DOM_ID, @audit_row_arguments(), FOLDER_ID DOM_ID,
    INCLUDES_SUBSIDIARIES DOM_BOOLEAN = 0, SMALL_TEAM DOM_BOOLEAN = 0, FINAL_REPORT_NUMBER DOM_SHORTSTRING = '',
    CHANGED_COLUMNS varchar(2000) = null)
as
declare REEVALUATE smallint = 0;
declare OLD_TYPE_ID DOM_ID;
declare OLD_SECTOR_ID DOM_ID;
declare HAS_COPY smallint;
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(OLD_AUDIT_ID);
    -- The row is held from here, so that what a colleague stored is read and no other save lands before this one.
    if (CHANGED_COLUMNS is not null) then
        select @audit_kept(ORGANISATION_ID), @audit_kept(AUDIT_SHIF), @audit_kept(AUDIT_NAME),
            @audit_kept(AUDIT_PERIOD), @audit_kept(AUDIT_PERIOD_FROM), @audit_kept(AUDIT_PERIOD_TO),
            @audit_kept(AUDIT_CONTRACTUAL_HOURS), @audit_kept(AUDIT_CONTRACTUAL_AMOUNT),
            @audit_kept(AUDIT_PREVIOUS_AUDITOR), @audit_kept(AUDIT_PREVIOUS_PERIOD), @audit_kept(AUDIT_START_DATE),
            @audit_kept(AUDIT_NOTE), @audit_kept(CONTRACTOR_ID), @audit_kept(AUDIT_STEP_ID), @audit_kept(AUDIT_FINISHED),
            @audit_kept(AUDIT_PREVIOUS_ID), @audit_kept(ENGAGEMENT_TYPE), @audit_kept(AUDIT_TYPE),
            @audit_kept(AUDITED_ENTITY_ID), @audit_kept(AUDITEE_STRUCTURE_ID), @audit_kept(AUDIT_TEAM_LEADER),
            @audit_kept(AUDIT_ANNUAL_PLAN_ID), @audit_kept(AUDIT_PLANNED_HOURS), @audit_kept(AUDIT_IS_PLANNED),
            @audit_kept(AUDIT_PRELIMINARY_REPORT_DATE), @audit_kept(AUDIT_PLANNED_END_DATE),
            @audit_kept(AUDITEE_PROCESSES_ID), @audit_kept(AUDIT_ACCOUNTING_TYPE), @audit_kept(AUDIT_REPORTING_CURRENCY),
            @audit_kept(AUDIT_PLANNED_FIELDWORK_START), @audit_kept(AUDIT_PLANNED_FIELDWORK_END), @audit_kept(CALENDAR_ID),
            @audit_kept(AUDIT_TYPE_ID), @audit_kept(SECTOR_ID), @audit_kept(AUDIT_MANAGER), @audit_kept(AUDIT_PARTNER),
            @audit_kept(AUDIT_ACC_USE_CONTROLTB), @audit_kept(AUDIT_STAGE), @audit_kept(DEPARTMENT_ID),
            @audit_kept(OFFICE_ID), @audit_kept(FOLDER_ID), @audit_kept(INCLUDES_SUBSIDIARIES), @audit_kept(SMALL_TEAM),
            @audit_kept(FINAL_REPORT_NUMBER)
        from AUDIT_AUDITS A where A.AUDIT_ID = :OLD_AUDIT_ID
        with lock
        into :ORGANISATION_ID, :AUDIT_SHIF, :AUDIT_NAME, :AUDIT_PERIOD, :AUDIT_PERIOD_FROM, :AUDIT_PERIOD_TO,
            :AUDIT_CONTRACTUAL_HOURS, :AUDIT_CONTRACTUAL_AMOUNT, :AUDIT_PREVIOUS_AUDITOR, :AUDIT_PREVIOUS_PERIOD,
            :AUDIT_START_DATE, :AUDIT_NOTE, :CONTRACTOR_ID, :AUDIT_STEP_ID, :AUDIT_FINISHED, :AUDIT_PREVIOUS_ID,
            :ENGAGEMENT_TYPE, :AUDIT_TYPE, :AUDITED_ENTITY_ID, :AUDITEE_STRUCTURE_ID, :AUDIT_TEAM_LEADER,
            :AUDIT_ANNUAL_PLAN_ID, :AUDIT_PLANNED_HOURS, :AUDIT_IS_PLANNED, :AUDIT_PRELIMINARY_REPORT_DATE,
            :AUDIT_PLANNED_END_DATE, :AUDITEE_PROCESSES_ID, :AUDIT_ACCOUNTING_TYPE, :AUDIT_REPORTING_CURRENCY,
            :AUDIT_PLANNED_FIELDWORK_START, :AUDIT_PLANNED_FIELDWORK_END, :CALENDAR_ID, :AUDIT_TYPE_ID, :SECTOR_ID,
            :AUDIT_MANAGER, :AUDIT_PARTNER, :AUDIT_ACC_USE_CONTROLTB, :AUDIT_STAGE, :DEPARTMENT_ID, :OFFICE_ID, :FOLDER_ID,
            :INCLUDES_SUBSIDIARIES, :SMALL_TEAM, :FINAL_REPORT_NUMBER;
    select A.AUDIT_TYPE_ID, A.SECTOR_ID from AUDIT_AUDITS A where A.AUDIT_ID = :OLD_AUDIT_ID
    into :OLD_TYPE_ID, :OLD_SECTOR_ID;
    if (coalesce(AUDIT_IS_PLANNED, 0) = 0) then
        select iif(A.ENGAGEMENT_TYPE is distinct from :ENGAGEMENT_TYPE or A.AUDIT_TYPE is distinct from :AUDIT_TYPE
            or A.AUDIT_TYPE_ID is distinct from :AUDIT_TYPE_ID or A.SECTOR_ID is distinct from :SECTOR_ID, 1, 0)
        from AUDIT_AUDITS A where A.AUDIT_ID = :OLD_AUDIT_ID
        into :REEVALUATE;
    -- Missed as a colleague's save of the engagement is taken back, a new type or sector would leave what the rules
    -- made active as it was.
    if (coalesce(AUDIT_IS_PLANNED, 0) = 0 and row_count = 0) then
        @row_gone_unless_there(AUDIT_AUDITS, AUDIT_ID = :OLD_AUDIT_ID)

    update AUDIT_AUDITS set ORGANISATION_ID = :ORGANISATION_ID, AUDIT_SHIF = :AUDIT_SHIF, AUDIT_NAME = :AUDIT_NAME,
        AUDIT_PERIOD = :AUDIT_PERIOD, AUDIT_PERIOD_FROM = :AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO = :AUDIT_PERIOD_TO,
        AUDIT_CONTRACTUAL_HOURS = :AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT = :AUDIT_CONTRACTUAL_AMOUNT,
        AUDIT_PREVIOUS_AUDITOR = :AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD = :AUDIT_PREVIOUS_PERIOD,
        AUDIT_START_DATE = :AUDIT_START_DATE, AUDIT_NOTE = :AUDIT_NOTE, CONTRACTOR_ID = :CONTRACTOR_ID,
        AUDIT_STEP_ID = :AUDIT_STEP_ID, AUDIT_FINISHED = :AUDIT_FINISHED, AUDIT_PREVIOUS_ID = :AUDIT_PREVIOUS_ID,
        ENGAGEMENT_TYPE = :ENGAGEMENT_TYPE, AUDIT_TYPE = :AUDIT_TYPE, AUDITED_ENTITY_ID = :AUDITED_ENTITY_ID,
        AUDITEE_STRUCTURE_ID = :AUDITEE_STRUCTURE_ID, AUDIT_TEAM_LEADER = :AUDIT_TEAM_LEADER,
        AUDIT_ANNUAL_PLAN_ID = :AUDIT_ANNUAL_PLAN_ID, AUDIT_PLANNED_HOURS = :AUDIT_PLANNED_HOURS,
        AUDIT_IS_PLANNED = :AUDIT_IS_PLANNED, AUDIT_PRELIMINARY_REPORT_DATE = :AUDIT_PRELIMINARY_REPORT_DATE,
        AUDIT_PLANNED_END_DATE = :AUDIT_PLANNED_END_DATE, AUDITEE_PROCESSES_ID = :AUDITEE_PROCESSES_ID,
        AUDIT_ACCOUNTING_TYPE = :AUDIT_ACCOUNTING_TYPE, AUDIT_REPORTING_CURRENCY = :AUDIT_REPORTING_CURRENCY,
        AUDIT_PLANNED_FIELDWORK_START = :AUDIT_PLANNED_FIELDWORK_START,
        AUDIT_PLANNED_FIELDWORK_END = :AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID = :CALENDAR_ID,
        AUDIT_TYPE_ID = :AUDIT_TYPE_ID, SECTOR_ID = :SECTOR_ID, AUDIT_MANAGER = :AUDIT_MANAGER,
        AUDIT_PARTNER = :AUDIT_PARTNER, AUDIT_ACC_USE_CONTROLTB = :AUDIT_ACC_USE_CONTROLTB, AUDIT_STAGE = :AUDIT_STAGE,
        DEPARTMENT_ID = :DEPARTMENT_ID, OFFICE_ID = :OFFICE_ID, FOLDER_ID = coalesce(:FOLDER_ID, FOLDER_ID),
        INCLUDES_SUBSIDIARIES = coalesce(:INCLUDES_SUBSIDIARIES, 0), SMALL_TEAM = coalesce(:SMALL_TEAM, 0),
        FINAL_REPORT_NUMBER = :FINAL_REPORT_NUMBER
    where AUDIT_ID = :OLD_AUDIT_ID;

    -- A type or a sector newly named is one of the engagement's own lists once it holds its copy of the methodology,
    -- before that one of the methodology's, which the copy then brings. Asked once the row is written and held, so
    -- that a colleague's deletion of it from the engagement's list either ended before and is seen, or waits for this
    -- save and then finds it named (DELETE_AS_AUDIT_METHOD_SECT_TYP, DELETE_AS_AUDIT_METHOD_AUDIT_T); one deleted is
    -- refused. One that the methodology's list loses meanwhile is still copied: its deletion is not seen yet.
    HAS_COPY = iif(exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = :OLD_AUDIT_ID), 1, 0);
    if (SECTOR_ID is distinct from OLD_SECTOR_ID and SECTOR_ID is not null
        and not exists (select 1 from AS_AUDIT_METHOD_SECTOR_TYPE S
            where :HAS_COPY = 1 and S.AUDIT_ID = :OLD_AUDIT_ID and S.SECTOR_ID = :SECTOR_ID)
        and not exists (select 1 from AUDIT_METHOD_SECTOR_TYPE M
            where :HAS_COPY = 0 and M.STEP_ID = :AUDIT_STEP_ID and M.SECTOR_ID = :SECTOR_ID)
        or AUDIT_TYPE_ID is distinct from OLD_TYPE_ID and AUDIT_TYPE_ID is not null
        and not exists (select 1 from AS_AUDIT_METHOD_AUDIT_TYPE T
            where :HAS_COPY = 1 and T.AUDIT_ID = :OLD_AUDIT_ID and T.TYPE_ID = :AUDIT_TYPE_ID)
        and not exists (select 1 from AUDIT_METHOD_AUDIT_TYPE M
            where :HAS_COPY = 0 and M.STEP_ID = :AUDIT_STEP_ID and M.TYPE_ID = :AUDIT_TYPE_ID)) then
        exception ERRCHANGEDBYANOTHERUSER;

    if (REEVALUATE = 1) then
        execute procedure EVALUATE_AUDIT_ACTIVATION(OLD_AUDIT_ID);
end

-- The engagement's options, with both off for an engagement that has no row yet.
@rights AuditEdit read
create view VIEW_AUDIT_AUDITS_OPTS as
select A.AUDIT_ID, coalesce(O.DISABLE_DEPENDENCIES, 0) as DISABLE_DEPENDENCIES,
    coalesce(O.DISABLE_STATEMENT_CALCULATION, 0) as DISABLE_STATEMENT_CALCULATION,
    coalesce(O.OPTIONS_CHOSEN, 0) as OPTIONS_CHOSEN
from AUDIT_AUDITS A
left join AUDIT_AUDITS_OPTIONS O on O.AUDIT_ID = A.AUDIT_ID;

@rights AuditEdit
create procedure UPDATE_AUDIT_AUDITS_OPTIONS (AUDIT_ID DOM_ID, DISABLE_DEPENDENCIES integer,
    DISABLE_STATEMENT_CALCULATION integer)
as
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    execute procedure CHECK_IS_AUDIT_COMPLETED(AUDIT_ID);
    -- The dialog writes the options only when its user set them, even back to what they were.
    update or insert into AUDIT_AUDITS_OPTIONS (AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION,
        OPTIONS_CHOSEN)
    values (:AUDIT_ID, coalesce(:DISABLE_DEPENDENCIES, 0), coalesce(:DISABLE_STATEMENT_CALCULATION, 0), 1)
    matching (AUDIT_ID);
end

-- A folder for an engagement that has none, made in the engagement dialog's transaction.
@rights AuditEdit
create procedure NEW_ENGAGEMENT_FOLDER
returns (FOLDER_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_MANAGE_AUDITS;
    insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Engagement') returning FOLDER_ID into :FOLDER_ID;
    suspend;
end
