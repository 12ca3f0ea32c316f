-- Findings and recommendations that the team records against a working paper. Each has rows of detail (state,
-- criterion, cause, effect), a folder of attached files and a discussion of its own. They are what is written in the
-- paper, so they change as its content does (CHECK_CAN_CHANGE_ITEM_CONTENT), and only through the procedures below:
-- the tables are closed to every login.

create exception ERRFINDINGDEADLINEBEFOREDATE 'FindingDeadlineBeforeIdentified';

-- What a finding holds, the live one and the archived one alike: its texts, states and dates, from its code to the day
-- it was closed (finding_texts), and whom and what it concerns, with its folder and discussion (finding_parties). The
-- column lists name them in the same order.
@macro finding_texts()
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
    CLOSED_DATE                  date
@end

@macro finding_parties()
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
    DISCUSSION_THREAD_ID         DOM_ID references DISCUSSION_THREADS on delete set null
@end

@macro finding_text_columns()
ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT,
CONTROLLER_COMMENT_IN_REPORT, CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT,
AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT, CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL,
FINDING_STATE, DEADLINE_DATE, REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY
@end

@macro finding_party_columns()
PROCESS_ID, AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, AREA_MANAGER_ID, SHOW_IN_TRACKING_SYSTEM,
FINDING_RESOLUTION, FINDING_TYPE_ID, RESPONSIBLE_EMPLOYEE_ID
@end

-- A paper's findings are listed in the order they were recorded, read along the index as they are shown.
@rights none @key GEN_AD_DOCUMENT_ASCRTS_ID @index (AUDIT_ID, ITEM_ID, ASCERTAINMENT_ID) @index (SUBSIDARY_ID)
create table AD_DOCUMENT_ASCERTAINMENTS (
    ASCERTAINMENT_ID             DOM_ID,
    ITEM_ID                      DOM_ID not null,
    AUDIT_ID                     DOM_ID not null references AUDIT_AUDITS on delete cascade,
    @finding_texts(),
    @finding_parties(),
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

-- A finding, live or archived, takes its folder and discussion along when it goes.
@macro finding_takes_along(TRIGGER, TABLE)
create trigger ${TRIGGER} for ${TABLE} after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
    delete from DISCUSSION_THREADS where THREAD_ID = old.DISCUSSION_THREAD_ID;
end
@end

@finding_takes_along(AD_DOCUMENT_ASCRTS_TAKE_ALONG, AD_DOCUMENT_ASCERTAINMENTS)

-- What a detail of a finding says, live or archived.
@macro finding_detail_texts()
    ASCERT_STATE     DOM_MEMO,
    ASCERT_CRITERION DOM_MEMO,
    ASCERT_REASON    DOM_MEMO,
    ASCERT_EFFECT    DOM_MEMO
@end

@rights none @key GEN_AD_DOCUMENT_ASCR_DATA_ID
create table AD_DOCUMENT_ASCERTAINMENTS_DATA (
    DATA_ID          DOM_ID,
    ASCERTAINMENT_ID DOM_ID not null references AD_DOCUMENT_ASCERTAINMENTS on delete cascade,
    @finding_detail_texts()
);

-- Whether a finding (A) has files, and the state of its deadline: 0 unknown, 1 closed, 2 in time, 3 expiring within a
-- week, 4 overdue, 5 completed. The lists of findings show them, with the names that finding_name_joins brings.
@macro finding_deadline_columns()
    iif(exists (select 1 from AD_ATTACHMENT_FILES F where F.FOLDER_ID = A.FOLDER_ID), 1, 0) as HAS_ATTACHMENTS,
    @finding_deadline_state(A) as EXPIRATION_STATUS
@end

-- The state of a finding's deadline, as above; every list and report of findings reads it so.
@macro finding_deadline_state(A)
    case
        when ${A}.DEADLINE_DATE is null then 0
        when ${A}.FINDING_STATE = 6 then 1
        when ${A}.FINDING_STATE in (3, 4, 5) then 5
        when ${A}.DEADLINE_DATE < current_date then 4
        when ${A}.DEADLINE_DATE < current_date + 7 then 3
        else 2
    end
@end

-- The process (P), the subsidiary (S), the auditee's structure (U) and the responsible person (RP) of a finding (A).
@macro finding_party_joins()
left join NOM_AUDITEE_PROCESS_ITEMS P on P.PROCESS_ID = A.PROCESS_ID
left join CRM_CONTRACTORS S on S.CONTRACTOR_ID = A.SUBSIDARY_ID
left join NOM_AUDITEES U on U.AUDITEE_ID = A.AUDITEE_STRUCTURE_ID
left join CRM_CONTRACTOR_EMPLOYEES RP on RP.EMPLOYEE_ID = A.RESPONSIBLE_PERSON_ID
@end

-- Those, and who identified a finding (EI), the auditor who answers for it (ER) and its area manager (AM).
@macro finding_name_joins()
left join EMPLOYEE EI on EI.EMPLOYEE_ID = A.IDENTIFIED_BY
left join EMPLOYEE ER on ER.EMPLOYEE_ID = A.RESPONSIBLE_EMPLOYEE_ID
@finding_party_joins()
left join CRM_CONTRACTOR_EMPLOYEES AM on AM.EMPLOYEE_ID = A.AREA_MANAGER_ID
@end

-- The findings of the papers that the current employee may read, with the names that lists show and the state of the
-- deadline: 0 unknown, 1 closed, 2 in time, 3 expiring within a week, 4 overdue, 5 completed.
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
    P.PROCESS_CODE, P.PROCESS_NAME, S.CONTRACTOR_CODE as SUBSIDIARY_CODE, S.CONTRACTOR_NAME as SUBSIDIARY_NAME,
    U.AUDITEE_NAME as AUDITEE_STRUCTURE_NAME, RP.EMPLOYEE_NAME as RESPONSIBLE_PERSON_NAME,
    RP.EMPLOYEE_POSITION as RESPONSIBLE_PERSON_POSITION, AM.EMPLOYEE_NAME as AREA_MANAGER_NAME,
    @finding_deadline_columns()
from AD_DOCUMENT_ASCERTAINMENTS A
@finding_name_joins()
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

@rights Audits read
create view VIEW_ENGAGEMENT_ASCRT_DATA as
select D.DATA_ID, D.ASCERTAINMENT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON, D.ASCERT_EFFECT
from AD_DOCUMENT_ASCERTAINMENTS_DATA D
join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

-- The engagement's client and its subsidiaries, the units a finding may concern.
@rights Audits read
create view VIEW_USER_AUDIT_SUBSIDIARIES as
select A.AUDIT_ID, C.CONTRACTOR_ID, C.CONTRACTOR_CODE, C.CONTRACTOR_NAME
from AUDIT_AUDITS A
join CRM_CONTRACTORS C on C.CONTRACTOR_ID = A.CONTRACTOR_ID or C.PARENT_ID = A.CONTRACTOR_ID
where @is_team_member(A.AUDIT_ID);

@macro finding_arguments()
ASCERTAINMENT_CODE varchar(40), ASCERTAINMENT_TITLE varchar(255), ASCERTAINMENT DOM_MEMO,
ASCERTAINMENT_IN_REPORT smallint, CONTROLLER_COMMENT DOM_MEMO, CONTROLLER_COMMENT_IN_REPORT smallint,
CONCLUSION DOM_MEMO, CONCLUSION_IN_REPORT smallint, RECOMMENDATIONS DOM_MEMO, RECOMMENDATIONS_IN_REPORT smallint,
AUDITEE_COMMENT DOM_MEMO, AUDITEE_COMMENT_IN_REPORT smallint, CORRECTIVE_MEASURES DOM_MEMO,
AREA_MANAGER_RESPONSE DOM_MEMO, ASCERTAINMENT_RISK_LEVEL smallint, FINDING_STATE smallint, DEADLINE_DATE date,
REQUESTED_NEW_DEADLINE date, IDENTIFIED_ON date, PROCESS_ID DOM_ID, AUDITEE_STRUCTURE_ID DOM_ID,
SUBSIDARY_ID DOM_ID, RESPONSIBLE_PERSON_ID DOM_ID, AREA_MANAGER_ID DOM_ID, SHOW_IN_TRACKING_SYSTEM smallint
@end

-- What a finding may hold: a risk level of 1 to 3 or none, one of the eight statuses, and no deadline before the day
-- it was identified.
@macro check_finding()
    if (ASCERTAINMENT_RISK_LEVEL is not null and ASCERTAINMENT_RISK_LEVEL not between 1 and 3
        or coalesce(FINDING_STATE, 0) not between 0 and 7) then
        exception ERRINCORRECTOPERATION;
    if (DEADLINE_DATE < IDENTIFIED_ON or REQUESTED_NEW_DEADLINE < IDENTIFIED_ON) then
        exception ERRFINDINGDEADLINEBEFOREDATE;
@end

-- A new finding of the paper. Its key is drawn here and returned, and whoever records it is the one who identified it.
@rights Audits
create procedure ADD_AD_DOC_ASCERTAINMENT (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, @finding_arguments())
returns (NEW_ASCERTAINMENT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    @check_finding()
    NEW_ASCERTAINMENT_ID = gen_id(GEN_AD_DOCUMENT_ASCRTS_ID, 1);
    insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT_CODE,
        ASCERTAINMENT_TITLE, ASCERTAINMENT, ASCERTAINMENT_IN_REPORT, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT,
        CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT,
        AUDITEE_COMMENT_IN_REPORT, CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, ASCERTAINMENT_RISK_LEVEL, FINDING_STATE,
        DEADLINE_DATE, REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY, PROCESS_ID, AUDITEE_STRUCTURE_ID,
        SUBSIDARY_ID, RESPONSIBLE_PERSON_ID, AREA_MANAGER_ID, SHOW_IN_TRACKING_SYSTEM)
    values (:NEW_ASCERTAINMENT_ID, :ITEM_ID, :AUDIT_ID, :ASCERTAINMENT_CODE, :ASCERTAINMENT_TITLE, :ASCERTAINMENT,
        coalesce(:ASCERTAINMENT_IN_REPORT, 0), :CONTROLLER_COMMENT, coalesce(:CONTROLLER_COMMENT_IN_REPORT, 0),
        :CONCLUSION, coalesce(:CONCLUSION_IN_REPORT, 0), :RECOMMENDATIONS, coalesce(:RECOMMENDATIONS_IN_REPORT, 0),
        :AUDITEE_COMMENT, coalesce(:AUDITEE_COMMENT_IN_REPORT, 0), :CORRECTIVE_MEASURES, :AREA_MANAGER_RESPONSE,
        :ASCERTAINMENT_RISK_LEVEL, coalesce(:FINDING_STATE, 0), :DEADLINE_DATE, :REQUESTED_NEW_DEADLINE,
        coalesce(:IDENTIFIED_ON, current_date), CURRENT_EMPLOYEE_ID(), :PROCESS_ID, :AUDITEE_STRUCTURE_ID,
        :SUBSIDARY_ID, :RESPONSIBLE_PERSON_ID, :AREA_MANAGER_ID, coalesce(:SHOW_IN_TRACKING_SYSTEM, 1));
    suspend;
end

-- In a save that names the columns its editor changed, a column not named keeps what is stored: a colleague may have
-- changed it since the editor read the finding, and the value the editor read would put it back.
@macro finding_kept(COLUMN)
@changed_or_stored(${COLUMN}, F.${COLUMN})
@end

-- A finding stays with the paper that raised it, and keeps who identified it, its folder and its discussion.
-- CHANGED_COLUMNS, where given, holds each column the editor changed between commas (",CONCLUSION,"; blank for none),
-- and only those are written; without it every column is.
@rights Audits
create procedure UPDATE_AD_DOC_ASCERTAINMENT (ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID, @finding_arguments(),
    CHANGED_COLUMNS varchar(1000) = null)
as
declare STANDS smallint;
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    -- The row is held from here, so that what a colleague stored is read, and checked with the rest, and no other save
    -- lands before this one.
    if (CHANGED_COLUMNS is not null) then
        select @finding_kept(ASCERTAINMENT_CODE), @finding_kept(ASCERTAINMENT_TITLE), @finding_kept(ASCERTAINMENT),
            @finding_kept(ASCERTAINMENT_IN_REPORT), @finding_kept(CONTROLLER_COMMENT),
            @finding_kept(CONTROLLER_COMMENT_IN_REPORT), @finding_kept(CONCLUSION), @finding_kept(CONCLUSION_IN_REPORT),
            @finding_kept(RECOMMENDATIONS), @finding_kept(RECOMMENDATIONS_IN_REPORT), @finding_kept(AUDITEE_COMMENT),
            @finding_kept(AUDITEE_COMMENT_IN_REPORT), @finding_kept(CORRECTIVE_MEASURES),
            @finding_kept(AREA_MANAGER_RESPONSE), @finding_kept(ASCERTAINMENT_RISK_LEVEL), @finding_kept(FINDING_STATE),
            @finding_kept(DEADLINE_DATE), @finding_kept(REQUESTED_NEW_DEADLINE), @finding_kept(IDENTIFIED_ON),
            @finding_kept(PROCESS_ID), @finding_kept(AUDITEE_STRUCTURE_ID), @finding_kept(SUBSIDARY_ID),
            @finding_kept(RESPONSIBLE_PERSON_ID), @finding_kept(AREA_MANAGER_ID), @finding_kept(SHOW_IN_TRACKING_SYSTEM)
        from AD_DOCUMENT_ASCERTAINMENTS F where F.ASCERTAINMENT_ID = :ASCERTAINMENT_ID and F.AUDIT_ID = :AUDIT_ID
        with lock
        into :ASCERTAINMENT_CODE, :ASCERTAINMENT_TITLE, :ASCERTAINMENT, :ASCERTAINMENT_IN_REPORT, :CONTROLLER_COMMENT,
            :CONTROLLER_COMMENT_IN_REPORT, :CONCLUSION, :CONCLUSION_IN_REPORT, :RECOMMENDATIONS,
            :RECOMMENDATIONS_IN_REPORT, :AUDITEE_COMMENT, :AUDITEE_COMMENT_IN_REPORT, :CORRECTIVE_MEASURES,
            :AREA_MANAGER_RESPONSE, :ASCERTAINMENT_RISK_LEVEL, :FINDING_STATE, :DEADLINE_DATE, :REQUESTED_NEW_DEADLINE,
            :IDENTIFIED_ON, :PROCESS_ID, :AUDITEE_STRUCTURE_ID, :SUBSIDARY_ID, :RESPONSIBLE_PERSON_ID, :AREA_MANAGER_ID,
            :SHOW_IN_TRACKING_SYSTEM;
    @check_finding()
    -- A save that sends every column holds no row before it, and meets a colleague's delete that it waited on in its
    -- update, which the engine answers with its own "cannot update erased record": the finding is gone. Any other
    -- such error stands as it came.
    begin
        update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_CODE = :ASCERTAINMENT_CODE,
            ASCERTAINMENT_TITLE = :ASCERTAINMENT_TITLE, ASCERTAINMENT = :ASCERTAINMENT,
            ASCERTAINMENT_IN_REPORT = coalesce(:ASCERTAINMENT_IN_REPORT, 0), CONTROLLER_COMMENT = :CONTROLLER_COMMENT,
            CONTROLLER_COMMENT_IN_REPORT = coalesce(:CONTROLLER_COMMENT_IN_REPORT, 0), CONCLUSION = :CONCLUSION,
            CONCLUSION_IN_REPORT = coalesce(:CONCLUSION_IN_REPORT, 0), RECOMMENDATIONS = :RECOMMENDATIONS,
            RECOMMENDATIONS_IN_REPORT = coalesce(:RECOMMENDATIONS_IN_REPORT, 0), AUDITEE_COMMENT = :AUDITEE_COMMENT,
            AUDITEE_COMMENT_IN_REPORT = coalesce(:AUDITEE_COMMENT_IN_REPORT, 0),
            CORRECTIVE_MEASURES = :CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE = :AREA_MANAGER_RESPONSE,
            ASCERTAINMENT_RISK_LEVEL = :ASCERTAINMENT_RISK_LEVEL, FINDING_STATE = coalesce(:FINDING_STATE, 0),
            DEADLINE_DATE = :DEADLINE_DATE, REQUESTED_NEW_DEADLINE = :REQUESTED_NEW_DEADLINE,
            IDENTIFIED_ON = coalesce(:IDENTIFIED_ON, IDENTIFIED_ON), PROCESS_ID = :PROCESS_ID,
            AUDITEE_STRUCTURE_ID = :AUDITEE_STRUCTURE_ID, SUBSIDARY_ID = :SUBSIDARY_ID,
            RESPONSIBLE_PERSON_ID = :RESPONSIBLE_PERSON_ID, AREA_MANAGER_ID = :AREA_MANAGER_ID,
            SHOW_IN_TRACKING_SYSTEM = coalesce(:SHOW_IN_TRACKING_SYSTEM, 1)
        where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID;
        @gone_if_erased(AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID)
    end
    -- A colleague's delete that the save waited on, committed after the check found the finding, leaves it nothing to
    -- store.
    if (row_count = 0) then
        @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID)
end

-- Its details, folder and discussion go with it. A finding that is not there, deleted by a colleague meanwhile, or on
-- a paper that the caller may not read, is refused as gone (CHECK_CAN_CHANGE_ASCERTAINMENT).
@rights Audits
create procedure DELETE_AD_DOC_ASCERTAINMENT (ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID)
end

-- The paper of a finding of the engagement, which rules its details. A finding that is not there, deleted by a
-- colleague meanwhile, is refused as gone, and so is one on a paper that the caller may not read, so that the answer
-- tells a member denied the paper nothing of which findings it has. The team is judged first, and the member's access
-- to the whole engagement, so that one off the team, or denied all of it, is refused alike whether the key is there or
-- not.
@rights none
create procedure CHECK_CAN_CHANGE_ASCERTAINMENT (ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
declare ITEM_ID DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (USER_IS_DENIED_AUDIT(AUDIT_ID) = 1) then
        exception ERRNOPERMISSIONS;
    select ITEM_ID from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID
    into :ITEM_ID;
    if (ITEM_ID is null or USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) <= 1) then
        @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS F, F.ASCERTAINMENT_ID = :ASCERTAINMENT_ID
            and F.AUDIT_ID = :AUDIT_ID and USER_ITEM_LEVEL_NOW(F.AUDIT_ID, F.ITEM_ID) > 1)
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
end

@rights Audits
create procedure ADD_AD_DOC_ASCRT_DATA (ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID, ASCERT_STATE DOM_MEMO,
    ASCERT_CRITERION DOM_MEMO, ASCERT_REASON DOM_MEMO, ASCERT_EFFECT DOM_MEMO)
returns (NEW_DATA_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    NEW_DATA_ID = gen_id(GEN_AD_DOCUMENT_ASCR_DATA_ID, 1);
    insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
        ASCERT_REASON, ASCERT_EFFECT)
    values (:NEW_DATA_ID, :ASCERTAINMENT_ID, :ASCERT_STATE, :ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT);
    suspend;
end

@macro detail_kept(COLUMN)
@changed_or_stored(${COLUMN}, D.${COLUMN})
@end

-- A detail is found by its key within the finding named, and never moves to another. CHANGED_COLUMNS, where given, names
-- the texts the editor changed, as for the finding itself, and a colleague's change of another text is kept; a detail
-- that a colleague deleted meanwhile is refused as gone (ERRROWGONE), not passed over without a word.
@rights Audits
create procedure UPDATE_AD_DOC_ASCRT_DATA (DATA_ID DOM_ID, ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID,
    ASCERT_STATE DOM_MEMO, ASCERT_CRITERION DOM_MEMO, ASCERT_REASON DOM_MEMO, ASCERT_EFFECT DOM_MEMO,
    CHANGED_COLUMNS varchar(1000) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
    begin
        select @detail_kept(ASCERT_STATE), @detail_kept(ASCERT_CRITERION), @detail_kept(ASCERT_REASON),
            @detail_kept(ASCERT_EFFECT)
        from AD_DOCUMENT_ASCERTAINMENTS_DATA D where D.DATA_ID = :DATA_ID and D.ASCERTAINMENT_ID = :ASCERTAINMENT_ID
        with lock
        into :ASCERT_STATE, :ASCERT_CRITERION, :ASCERT_REASON, :ASCERT_EFFECT;
        if (row_count = 0) then
            @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS_DATA,
                DATA_ID = :DATA_ID and ASCERTAINMENT_ID = :ASCERTAINMENT_ID)
    end
    update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_STATE = :ASCERT_STATE, ASCERT_CRITERION = :ASCERT_CRITERION,
        ASCERT_REASON = :ASCERT_REASON, ASCERT_EFFECT = :ASCERT_EFFECT
    where DATA_ID = :DATA_ID and ASCERTAINMENT_ID = :ASCERTAINMENT_ID;
    if (row_count = 0 and DATA_ID is not null) then
        @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS_DATA,
            DATA_ID = :DATA_ID and ASCERTAINMENT_ID = :ASCERTAINMENT_ID)
end

@rights Audits
create procedure DELETE_AD_DOC_ASCRT_DATA (DATA_ID DOM_ID, ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    delete from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = :DATA_ID and ASCERTAINMENT_ID = :ASCERTAINMENT_ID;
end

-- The finding's attachment folder: the one it has, or one made now under a lock of its row. A finding keeps its folder;
-- nothing the caller sends replaces it.
@rights Audits
create procedure GET_FOLDER_ID_ASCERTAINMENT (ASCERTAINMENT_ID DOM_ID, AUDIT_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ASCERTAINMENT(ASCERTAINMENT_ID, AUDIT_ID);
    select FOLDER_ID from AD_DOCUMENT_ASCERTAINMENTS
    where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID
    with lock
    into :FOLDER_ID;
    if (FOLDER_ID is null) then
    begin
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Finding') returning FOLDER_ID into :FOLDER_ID;
        update AD_DOCUMENT_ASCERTAINMENTS set FOLDER_ID = :FOLDER_ID
        where ASCERTAINMENT_ID = :ASCERTAINMENT_ID and AUDIT_ID = :AUDIT_ID;
    end
    suspend;
end

-- With "DOCASC;" a copy of the same period takes every finding along with its details, under new keys and with a new
-- folder and discussion; reaching "reviewed" or "closed" dates a copied finding on the copy's day. The engagement that
-- follows a completed one starts without findings.
@rights none
create procedure COPY_AUDIT_FINDINGS (OLD_AUDIT_ID DOM_ID, NEW_AUDIT_ID DOM_ID, ROOT_ID DOM_ID, FOLLOWING smallint,
    OPTIONS DOM_OPTIONS_STRING)
as
declare NEW_ID DOM_ID;
begin
    if (FOLLOWING = 1 or HAS_COPY_OPTION(OPTIONS, 'DOCASC') = 0) then
        exit;
    for select A.ASCERTAINMENT_ID from AD_DOCUMENT_ASCERTAINMENTS A
        join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = :NEW_AUDIT_ID
        where A.AUDIT_ID = :OLD_AUDIT_ID
        as cursor A do
    begin
        insert into AD_DOCUMENT_ASCERTAINMENTS (ITEM_ID, AUDIT_ID, @finding_text_columns(), REVIEWED_DATE, CLOSED_DATE,
            @finding_party_columns())
        select ITEM_ID, :NEW_AUDIT_ID, @finding_text_columns(), REVIEWED_DATE, CLOSED_DATE, @finding_party_columns()
        from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :A.ASCERTAINMENT_ID
        returning ASCERTAINMENT_ID into :NEW_ID;
        insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON,
            ASCERT_EFFECT)
        select :NEW_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT
        from AD_DOCUMENT_ASCERTAINMENTS_DATA where ASCERTAINMENT_ID = :A.ASCERTAINMENT_ID
        order by DATA_ID;
    end
end

-- Merged clients leave their findings of a subsidiary to the client that remains.
@merge_clients_in('AD_DOCUMENT_ASCERTAINMENTS', 'SUBSIDARY_ID')

-- A finding keeps the subsidiary that it concerns, as an engagement keeps its client.
create trigger CRM_CONTRACTORS_KEEP_FINDINGS for CRM_CONTRACTORS before delete position 12
as
begin
    if (exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS where SUBSIDARY_ID = old.CONTRACTOR_ID)) then
        exception ERRCONTRACTORISUSEDINAUDIT;
end
