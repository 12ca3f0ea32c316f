@rights AuditEdit @key @drawn_key
create table AUDIT_AUDITS (
    AUDIT_ID                      DOM_ID,
    ORGANISATION_ID               DOM_ID references ORGANISATIONS, -- the firm as it was when the engagement began
    CONTRACTOR_ID                 DOM_ID references CRM_CONTRACTORS,
    AUDIT_SHIF                    DOM_CODE,
    AUDIT_NAME                    varchar(150),
    AUDIT_NOTE                    DOM_MEMO,
    ENGAGEMENT_TYPE               smallint default 0,
    ENGAGEMENT_DIRECTION          smallint default 0,
    AUDIT_TYPE                    smallint, -- initial, subsequent, intermediate, follow-up, other
    AUDIT_STAGE                   smallint default 0,
    AUDIT_IS_PLANNED              DOM_BOOLEAN, -- it has no copy of a methodology yet
    AUDIT_IS_PROJECT              DOM_BOOLEAN,
    AUDIT_FINISHED                date, -- set while completion locks it
    FINAL_REPORT_NUMBER           DOM_SHORTSTRING,

    AUDIT_STEP_ID                 DOM_ID, -- the root section of the methodology
    AUDIT_TYPE_ID                 DOM_ID, -- an engagement type and a sector of the methodology
    SECTOR_ID                     DOM_ID,

    AUDIT_PERIOD                  integer,
    AUDIT_PERIOD_FROM             date,
    AUDIT_PERIOD_TO               date,
    AUDIT_START_DATE              date,
    AUDIT_PRELIMINARY_REPORT_DATE date,
    AUDIT_PLANNED_END_DATE        date,
    AUDIT_PLANNED_FIELDWORK_START date,
    AUDIT_PLANNED_FIELDWORK_END   date,
    CALENDAR_ID                   DOM_ID default 0,

    AUDIT_PREVIOUS_ID             DOM_ID references AUDIT_AUDITS on delete set null,
    AUDIT_PREVIOUS_AUDITOR        DOM_SHORTSTRING,
    AUDIT_PREVIOUS_PERIOD         integer,

    AUDIT_TEAM_LEADER             DOM_ID references EMPLOYEE,
    AUDIT_MANAGER                 DOM_ID references EMPLOYEE,
    AUDIT_PARTNER                 DOM_ID references EMPLOYEE,
    SMALL_TEAM                    DOM_BOOLEAN,
    DEPARTMENT_ID                 DOM_ID references ORGANISATION_STRUCTURE on delete set null,
    OFFICE_ID                     DOM_ID references ORGANISATION_OFFICES on delete set null,

    AUDIT_CONTRACTUAL_HOURS       numeric(18, 2),
    AUDIT_CONTRACTUAL_AMOUNT      DOM_MONEY,
    INCLUDES_SUBSIDIARIES         DOM_BOOLEAN,

    AUDIT_ACCOUNTING_TYPE         smallint, -- 0 six columns, 1 one column
    AUDIT_ACC_USE_CONTROLTB       DOM_BOOLEAN,
    AUDIT_REPORTING_CURRENCY      varchar(3),

    AUDIT_ANNUAL_PLAN_ID          DOM_ID,
    AUDIT_PLANNED_HOURS           integer,
    AUDITED_ENTITY_ID             DOM_ID,
    AUDITEE_STRUCTURE_ID          DOM_ID,
    AUDITEE_PROCESSES_ID          DOM_ID,
    @folder_and_thread()
);

create trigger AUDIT_AUDITS_BI5 for AUDIT_AUDITS before insert position 5
as
begin
    @create_folder_and_thread('Engagement')
end

create trigger AUDIT_AUDITS_DERIVE for AUDIT_AUDITS before insert or update position 10
as
begin
    if (char_length(new.AUDIT_NOTE) = 0) then
        new.AUDIT_NOTE = null;
    new.AUDIT_IS_PROJECT = iif(new.ENGAGEMENT_TYPE in (0, 2, 3), 0, 1);
end

-- A list of all engagements follows every change. The programs of the engagement's team hear it under their own
-- employee's name, AUDITS_OF_<employee>, and the programs of everyone else need not hear it at all: the team is read by
-- the engagement's key. An open engagement follows its own row and its roles.
create trigger AUDIT_AUDITS_ANNOUNCE for AUDIT_AUDITS after insert or update or delete
as
declare EMPLOYEE_ID DOM_ID;
begin
    post_event 'AUDIT_CHANGED';
    post_event 'AUDIT_CHANGED_' || coalesce(new.AUDIT_ID, old.AUDIT_ID);
    for select EMPLOYEE_ID from AUDIT_TEAMS where AUDIT_ID = coalesce(new.AUDIT_ID, old.AUDIT_ID) into :EMPLOYEE_ID do
        post_event 'AUDITS_OF_' || EMPLOYEE_ID;
    if (updating) then
    begin
        post_event 'AUDIT_BRU_' || new.AUDIT_ID;
        if (new.AUDIT_TEAM_LEADER is distinct from old.AUDIT_TEAM_LEADER) then
            post_event 'TEAMLEADER_CHANGED_' || new.AUDIT_ID;
        if (new.AUDIT_MANAGER is distinct from old.AUDIT_MANAGER) then
            post_event 'MANAGER_CHANGED_' || new.AUDIT_ID;
        if (new.AUDIT_PARTNER is distinct from old.AUDIT_PARTNER) then
            post_event 'PARTNER_CHANGED_' || new.AUDIT_ID;
    end
end

create trigger CRM_CONTRACTORS_KEEP_AUDITED for CRM_CONTRACTORS before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where CONTRACTOR_ID = old.CONTRACTOR_ID)) then
        exception ERRCONTRACTORISUSEDINAUDIT;
end

-- OPTIONS_CHOSEN is 1 once the engagement's dialog has written the options, so that an option set off there stands
-- as chosen, where a row nobody wrote in the dialog, such as every row stored before the mark, says nothing yet.
@rights AuditEdit
create table AUDIT_AUDITS_OPTIONS (
    AUDIT_ID                      DOM_ID primary key references AUDIT_AUDITS on delete cascade,
    DISABLE_DEPENDENCIES          integer default 0,
    DISABLE_STATEMENT_CALCULATION integer default 0,
    OPTIONS_CHOSEN                DOM_BOOLEAN
);

create trigger AUDIT_AUDITS_OPTIONS_ANNOUNCE for AUDIT_AUDITS_OPTIONS after insert or update
as
begin
    post_event 'AUDIT_CHANGED';
    post_event 'AUDIT_CHANGED_' || new.AUDIT_ID;
    post_event 'AUDIT_BRU_' || new.AUDIT_ID;
end

-- A completed engagement keeps the department and the office it names: they are not deleted while it stands.
create trigger ORG_STRUCTURE_KEEP_AUDITS for ORGANISATION_STRUCTURE before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where DEPARTMENT_ID = old.DEPARTMENT_ID and AUDIT_FINISHED is not null)) then
        exception ERRRECORDINUSE;
end

create trigger ORG_OFFICES_KEEP_AUDITS for ORGANISATION_OFFICES before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where OFFICE_ID = old.OFFICE_ID and AUDIT_FINISHED is not null)) then
        exception ERRRECORDINUSE;
end

-- An engagement counts its working days by the calendar it names, so a calendar stays while any engagement names it.
create trigger HR_WORKCALENDAR_KEEP_AUDITS for HR_WORKCALENDAR before delete position 10
as
begin
    if (exists (select 1 from AUDIT_AUDITS where CALENDAR_ID = old.CALENDAR_ID)) then
        exception ERRRECORDINUSE;
end
