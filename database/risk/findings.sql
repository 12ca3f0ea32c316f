-- Findings and recommendations that the team records against a working paper. Each has rows of detail (state,
-- criterion, cause, effect), a folder of attached files and a discussion of its own.

@rights none @key GEN_AD_DOCUMENT_ASCRTS_ID
create table AD_DOCUMENT_ASCERTAINMENTS (
    ASCERTAINMENT_ID             DOM_ID,
    ITEM_ID                      DOM_ID not null,
    AUDIT_ID                     DOM_ID not null references AUDIT_AUDITS on delete cascade,
    ASCERTAINMENT_CODE           varchar(40),
    ASCERTAINMENT_TITLE          varchar(255),
    ASCERTAINMENT                DOM_MEMO,
    ASCERTAINMENT_IN_REPORT      DOM_BOOLEAN,
    CONTROLLER_COMMENT           DOM_MEMO,
    CONTROLLER_COMMENT_IN_REPORT DOM_BOOLEAN,
    CONCLUSION                   DOM_MEMO,
    CONCLUSION_IN_REPORT         DOM_BOOLEAN,
    RECOMMENDATIONS              DOM_MEMO,
    RECOMMENDATIONS_IN_REPORT    DOM_BOOLEAN,
    AUDITEE_COMMENT              DOM_MEMO,
    AUDITEE_COMMENT_IN_REPORT    DOM_BOOLEAN,
    CORRECTIVE_MEASURES          DOM_MEMO,
    AREA_MANAGER_RESPONSE        DOM_MEMO,
    ASCERTAINMENT_RISK_LEVEL     smallint default null, -- 1 low, 2 medium, 3 high
    FINDING_STATE                smallint default 0,    -- 0 identified ... 5 reviewed, 6 closed, 7 expired
    DEADLINE_DATE                date,
    REQUESTED_NEW_DEADLINE       date,
    IDENTIFIED_ON                date,
    IDENTIFIED_BY                DOM_ID,
    REVIEWED_DATE                date,
    CLOSED_DATE                  date,
    PROCESS_ID                   DOM_ID,
    AUDITEE_STRUCTURE_ID         DOM_ID,
    SUBSIDARY_ID                 DOM_ID,
    RESPONSIBLE_PERSON_ID        DOM_ID,
    AREA_MANAGER_ID              DOM_ID,
    SHOW_IN_TRACKING_SYSTEM      DOM_BOOLEAN default 1,
    FINDING_RESOLUTION           smallint,
    FINDING_TYPE_ID              DOM_ID,
    RESPONSIBLE_EMPLOYEE_ID      DOM_ID,
    FOLDER_ID                    DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    DISCUSSION_THREAD_ID         DOM_ID references DISCUSSION_THREADS on delete set null,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

create trigger AD_DOCUMENT_ASCRTS_NEW for AD_DOCUMENT_ASCERTAINMENTS before insert position 10
as
begin
    if (new.FOLDER_ID is null) then
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Finding') returning FOLDER_ID into new.FOLDER_ID;
    if (new.DISCUSSION_THREAD_ID is null) then
        insert into DISCUSSION_THREADS (OBJECT_TYPE) values ('Finding') returning THREAD_ID into new.DISCUSSION_THREAD_ID;
end

-- Empty texts are stored as none; reaching "reviewed" or "closed" dates the finding.
create trigger AD_DOCUMENT_ASCRTS_RULES for AD_DOCUMENT_ASCERTAINMENTS before insert or update position 20
as
begin
    if (new.ASCERTAINMENT = '') then
        new.ASCERTAINMENT = null;
    if (new.CONTROLLER_COMMENT = '') then
        new.CONTROLLER_COMMENT = null;
    if (new.AUDITEE_COMMENT = '') then
        new.AUDITEE_COMMENT = null;
    if (new.CONCLUSION = '') then
        new.CONCLUSION = null;
    if (new.ASCERTAINMENT_TITLE = '') then
        new.ASCERTAINMENT_TITLE = null;
    if (new.RECOMMENDATIONS = '') then
        new.RECOMMENDATIONS = null;
    if (inserting or new.FINDING_STATE is distinct from old.FINDING_STATE) then
    begin
        if (new.FINDING_STATE = 5) then
            new.REVIEWED_DATE = current_date;
        else if (new.FINDING_STATE = 6) then
            new.CLOSED_DATE = current_date;
    end
end

create trigger AD_DOCUMENT_ASCRTS_TAKE_ALONG for AD_DOCUMENT_ASCERTAINMENTS after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
    delete from DISCUSSION_THREADS where THREAD_ID = old.DISCUSSION_THREAD_ID;
end

@rights none @key GEN_AD_DOCUMENT_ASCR_DATA_ID
create table AD_DOCUMENT_ASCERTAINMENTS_DATA (
    DATA_ID          DOM_ID,
    ASCERTAINMENT_ID DOM_ID not null references AD_DOCUMENT_ASCERTAINMENTS on delete cascade,
    ASCERT_STATE     DOM_MEMO,
    ASCERT_CRITERION DOM_MEMO,
    ASCERT_REASON    DOM_MEMO,
    ASCERT_EFFECT    DOM_MEMO
);

-- The findings of the engagements on whose team the current employee is, with the names that lists show and the
-- state of the deadline: 0 unknown, 1 closed, 2 in time, 3 expiring within a week, 4 overdue, 5 completed.
@rights Audits read
create view VIEW_ENGAGEMENT_ASCERTAINMENTS as
select A.ASCERTAINMENT_ID, A.ITEM_ID, A.AUDIT_ID, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.ASCERTAINMENT,
    A.ASCERTAINMENT_IN_REPORT, A.CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT, A.CONCLUSION,
    A.CONCLUSION_IN_REPORT, A.RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT, A.AUDITEE_COMMENT,
    A.AUDITEE_COMMENT_IN_REPORT, A.CORRECTIVE_MEASURES, A.AREA_MANAGER_RESPONSE, A.ASCERTAINMENT_RISK_LEVEL,
    A.FINDING_STATE, A.DEADLINE_DATE, A.REQUESTED_NEW_DEADLINE, A.IDENTIFIED_ON, A.IDENTIFIED_BY, A.REVIEWED_DATE,
    A.CLOSED_DATE, A.PROCESS_ID, A.AUDITEE_STRUCTURE_ID, A.SUBSIDARY_ID, A.RESPONSIBLE_PERSON_ID, A.AREA_MANAGER_ID,
    A.SHOW_IN_TRACKING_SYSTEM, A.FINDING_RESOLUTION, A.FINDING_TYPE_ID, A.RESPONSIBLE_EMPLOYEE_ID, A.FOLDER_ID,
    A.DISCUSSION_THREAD_ID, A.CREATEDBY, A.CREATEDON, A.MODIFIEDBY, A.MODIFIEDON,
    EI.EMPLOYEE_NAME as IDENTIFIED_BY_NAME, ER.EMPLOYEE_NAME as RESPONSIBLE_EMPLOYEE_NAME,
    iif(exists (select 1 from AD_ATTACHMENT_FILES F where F.FOLDER_ID = A.FOLDER_ID), 1, 0) as HAS_ATTACHMENTS,
    case
        when A.DEADLINE_DATE is null then 0
        when A.FINDING_STATE = 6 then 1
        when A.FINDING_STATE in (3, 4, 5) then 5
        when A.DEADLINE_DATE < current_date then 4
        when A.DEADLINE_DATE < current_date + 7 then 3
        else 2
    end as EXPIRATION_STATUS
from AD_DOCUMENT_ASCERTAINMENTS A
left join EMPLOYEE EI on EI.EMPLOYEE_ID = A.IDENTIFIED_BY
left join EMPLOYEE ER on ER.EMPLOYEE_ID = A.RESPONSIBLE_EMPLOYEE_ID
where @is_team_member(A.AUDIT_ID);

@rights Audits read
create view VIEW_ENGAGEMENT_ASCRT_DATA as
select D.DATA_ID, D.ASCERTAINMENT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON, D.ASCERT_EFFECT
from AD_DOCUMENT_ASCERTAINMENTS_DATA D
join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
where @is_team_member(A.AUDIT_ID);
