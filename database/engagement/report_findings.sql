-- What the engagement's findings report reads, and the views through which an offline copy's findings come back. The
-- report belongs to the whole engagement: a member reads it with read access to the engagement's root section, and sees
-- in it only the findings of the papers that he may read himself.

-- Each finding with its paper and section, the names of its people, its process, structure and subsidiary, and the
-- state of its deadline: 0 unknown, 1 closed, 2 in time, 3 expiring within a week, 4 overdue, 5 completed.
@rights Audits read
create view VIEW_REPORT_ASCERTAINMENTS as
select A.ASCERTAINMENT_ID, A.ITEM_ID, A.AUDIT_ID, iif(E.AUDIT_FINISHED is null, 0, 1) as AUDIT_IS_COMPLETED,
    E.AUDIT_NAME, E.AUDIT_SHIF, A.FOLDER_ID, A.DISCUSSION_THREAD_ID, I.STEP_ID, ST.STEP_SHIF, ST.STEP_NAME,
    I.ITEM_SHIF as WP_CODE, I.ITEM_NAME as WP_NAME, I.ITEM_TYPE as WP_TYPE, I.ITEM_NO as WP_NO,
    A.ASCERTAINMENT, A.ASCERTAINMENT_IN_REPORT, A.RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT, A.CONCLUSION,
    A.CONCLUSION_IN_REPORT, A.CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT, A.AUDITEE_COMMENT,
    A.AUDITEE_COMMENT_IN_REPORT, A.CORRECTIVE_MEASURES, A.AREA_MANAGER_RESPONSE, A.ASCERTAINMENT_CODE,
    A.ASCERTAINMENT_TITLE, A.ASCERTAINMENT_RISK_LEVEL, A.FINDING_STATE, A.FINDING_RESOLUTION, A.FINDING_TYPE_ID,
    cast(null as varchar(150)) as FINDING_TYPE_NAME, @finding_deadline_state(A) as EXPIRATION_STATUS,
    A.SHOW_IN_TRACKING_SYSTEM, A.IDENTIFIED_ON, A.DEADLINE_DATE, A.REQUESTED_NEW_DEADLINE, A.REVIEWED_DATE,
    A.CLOSED_DATE, A.IDENTIFIED_BY, EI.EMPLOYEE_NAME as IDENTIFIED_BY_NAME, A.RESPONSIBLE_EMPLOYEE_ID,
    ER.EMPLOYEE_NAME as RESPONSIBLE_EMPLOYEE_NAME, A.RESPONSIBLE_PERSON_ID, RP.EMPLOYEE_NAME as RESPONSIBLE_PERSON_NAME,
    RP.EMPLOYEE_POSITION as RESPONSIBLE_PERSON_POSITION, A.AREA_MANAGER_ID, AM.EMPLOYEE_NAME as AREA_MANAGER_NAME,
    A.PROCESS_ID, P.PROCESS_CODE, P.PROCESS_NAME, A.AUDITEE_STRUCTURE_ID, U.AUDITEE_CODE, U.AUDITEE_NAME,
    NS.STRUCTURE_CODE, NS.STRUCTURE_NAME, E.AUDITED_ENTITY_ID, N.ENTITY_CODE as AUDITED_ENTITY_CODE,
    N.ENTITY_NAME as AUDITED_ENTITY_NAME, A.SUBSIDARY_ID, S.CONTRACTOR_CODE as SUBSIDIARY_CODE,
    S.CONTRACTOR_NAME as SUBSIDIARY_NAME, S.CONTRACTOR_ID, S.CONTRACTOR_CODE, S.CONTRACTOR_NAME, S.CONTRACTOR_VATID,
    S.CONTRACTOR_BULSTAT as CONTRACTOR_UIC, S.CONTRACTOR_TEL, S.CONTRACTOR_EMAIL, S.CONTRACTOR_REPRESENTATIVE,
    S.CONTRACTOR_CHIEFACCOUNTANT
from AD_DOCUMENT_ASCERTAINMENTS A
join AUDIT_AUDITS E on E.AUDIT_ID = A.AUDIT_ID
join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = A.AUDIT_ID and I.ITEM_ID = A.ITEM_ID
join AS_AUDIT_STEPS ST on ST.AUDIT_ID = I.AUDIT_ID and ST.STEP_ID = I.STEP_ID
@finding_name_joins()
left join NOM_AUDITEE_STRUCTURES NS on NS.STRUCTURE_ID = U.STRUCTURE_ID
left join NOM_AUDITED_ENTITIES N on N.ENTITY_ID = E.AUDITED_ENTITY_ID
where @tb_readable(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

@rights Audits read
create view VIEW_REPORT_ASCERTAINMENT_DATA as
select D.DATA_ID, D.ASCERTAINMENT_ID, A.AUDIT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON,
    D.ASCERT_EFFECT
from AD_DOCUMENT_ASCERTAINMENTS_DATA D
join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
where @tb_readable(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

-- The findings of an engagement as an offline copy carries them, and as its return writes them back: a finding
-- changes as the content of its paper does (USER_CAN_CHANGE_ITEM_CONTENT), and one that the member may no longer
-- change, or whose paper the engagement lacks, is skipped without an error. A finding keeps the key it is written
-- with, and never moves to another paper or engagement; its folder, its discussion and who identified it are the
-- server's own.
@rights Audits
create view VIEW_USER_AD_DOC_ASCERTAINMEN_S as
select A.ASCERTAINMENT_ID, A.ITEM_ID, A.AUDIT_ID, A.ASCERTAINMENT, A.ASCERTAINMENT_IN_REPORT,
    A.ASCERTAINMENT_RISK_LEVEL, A.CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT, A.CONCLUSION,
    A.CONCLUSION_IN_REPORT, A.RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT, A.AUDITEE_COMMENT,
    A.AUDITEE_COMMENT_IN_REPORT, A.PROCESS_ID, A.AUDITEE_STRUCTURE_ID, A.SUBSIDARY_ID, A.RESPONSIBLE_PERSON_ID,
    A.DEADLINE_DATE, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.FINDING_STATE, A.FINDING_RESOLUTION,
    A.FINDING_TYPE_ID, A.CORRECTIVE_MEASURES, A.AREA_MANAGER_RESPONSE, A.AREA_MANAGER_ID, A.RESPONSIBLE_EMPLOYEE_ID,
    A.SHOW_IN_TRACKING_SYSTEM, A.REQUESTED_NEW_DEADLINE, A.IDENTIFIED_ON, A.IDENTIFIED_BY, A.REVIEWED_DATE,
    A.CLOSED_DATE, A.OPENED_ON
from AD_DOCUMENT_ASCERTAINMENTS A
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

-- A new finding that the return of an offline copy brings has its key drawn from the generator before it is written;
-- one that the member may not write is skipped before its key is looked at.
@offline suspended
create trigger VIEW_USER_AD_DOC_ASCRT_S_KEY for VIEW_USER_AD_DOC_ASCERTAINMEN_S before insert position 10
as
begin
    if ((new.ASCERTAINMENT_ID is null or new.ASCERTAINMENT_ID > gen_id(GEN_AD_DOCUMENT_ASCRTS_ID, 0))
        and USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 1) then
        exception ERRINCORRECTOPERATION;
end

@merge_key_guard(VIEW_USER_AD_DOC_ASCRT_S_TAKEN, VIEW_USER_AD_DOC_ASCERTAINMEN_S, AD_DOCUMENT_ASCERTAINMENTS,
    ASCERTAINMENT_ID, USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID))

-- The dates of review and closing are written after the state, so that those of the copy stand rather than the day of
-- the return; a finding keeps its dates where the copy sends none. Who identified a new finding is the member who
-- returns it, but one that an offline copy installs keeps its own, as the server holds it. A change that names another key, paper or engagement
-- is skipped, so that nothing of it lands on a finding that the member was not judged for.
create trigger VIEW_USER_AD_DOC_ASCRT_S_WRITE for VIEW_USER_AD_DOC_ASCERTAINMEN_S
before insert or update or delete position 100
as
begin
    if (deleting) then
    begin
        if (USER_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID) = 1) then
            delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = old.ASCERTAINMENT_ID
                and AUDIT_ID = old.AUDIT_ID;
        else
            execute procedure OFFLINE_MERGE_SKIPPED
                @row_of(VIEW_USER_AD_DOC_ASCERTAINMEN_S, AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID);
        exit;
    end
    if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 0
        or updating and USER_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED
                @row_of(VIEW_USER_AD_DOC_ASCERTAINMEN_S, AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID);
        exit;
    end
    if (new.ASCERTAINMENT_RISK_LEVEL is not null and new.ASCERTAINMENT_RISK_LEVEL not between 1 and 3
        or coalesce(new.FINDING_STATE, 0) not between 0 and 7
        or updating and (new.ASCERTAINMENT_ID is distinct from old.ASCERTAINMENT_ID
            or new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_ASCERTAINMEN_S');
        exit;
    end
    if (inserting) then
    begin
        if (exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = new.ASCERTAINMENT_ID)) then
        begin
            execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_ASCERTAINMEN_S');
            exit;
        end
        insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, ASCERTAINMENT,
            ASCERTAINMENT_IN_REPORT, ASCERTAINMENT_RISK_LEVEL, CONTROLLER_COMMENT, CONTROLLER_COMMENT_IN_REPORT,
            CONCLUSION, CONCLUSION_IN_REPORT, RECOMMENDATIONS, RECOMMENDATIONS_IN_REPORT, AUDITEE_COMMENT,
            AUDITEE_COMMENT_IN_REPORT, PROCESS_ID, AUDITEE_STRUCTURE_ID, SUBSIDARY_ID, RESPONSIBLE_PERSON_ID,
            DEADLINE_DATE, ASCERTAINMENT_CODE, ASCERTAINMENT_TITLE, FINDING_STATE, FINDING_RESOLUTION, FINDING_TYPE_ID,
            CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE, AREA_MANAGER_ID, RESPONSIBLE_EMPLOYEE_ID,
            SHOW_IN_TRACKING_SYSTEM, REQUESTED_NEW_DEADLINE, IDENTIFIED_ON, IDENTIFIED_BY, OPENED_ON)
        values (new.ASCERTAINMENT_ID, new.ITEM_ID, new.AUDIT_ID, new.ASCERTAINMENT,
            coalesce(new.ASCERTAINMENT_IN_REPORT, 0), new.ASCERTAINMENT_RISK_LEVEL, new.CONTROLLER_COMMENT,
            coalesce(new.CONTROLLER_COMMENT_IN_REPORT, 0), new.CONCLUSION, coalesce(new.CONCLUSION_IN_REPORT, 0),
            new.RECOMMENDATIONS, coalesce(new.RECOMMENDATIONS_IN_REPORT, 0), new.AUDITEE_COMMENT,
            coalesce(new.AUDITEE_COMMENT_IN_REPORT, 0), new.PROCESS_ID, new.AUDITEE_STRUCTURE_ID, new.SUBSIDARY_ID,
            new.RESPONSIBLE_PERSON_ID, new.DEADLINE_DATE, new.ASCERTAINMENT_CODE, new.ASCERTAINMENT_TITLE,
            coalesce(new.FINDING_STATE, 0), new.FINDING_RESOLUTION, new.FINDING_TYPE_ID, new.CORRECTIVE_MEASURES,
            new.AREA_MANAGER_RESPONSE, new.AREA_MANAGER_ID, new.RESPONSIBLE_EMPLOYEE_ID,
            coalesce(new.SHOW_IN_TRACKING_SYSTEM, 1), new.REQUESTED_NEW_DEADLINE,
            coalesce(new.IDENTIFIED_ON, current_date),
            iif(AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1, new.IDENTIFIED_BY, CURRENT_EMPLOYEE_ID()), new.OPENED_ON);
    end
    else
    begin
        if (USER_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID) = 0) then
        begin
            execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_ASCERTAINMEN_S');
            exit;
        end
        update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT = new.ASCERTAINMENT,
            ASCERTAINMENT_IN_REPORT = coalesce(new.ASCERTAINMENT_IN_REPORT, 0),
            ASCERTAINMENT_RISK_LEVEL = new.ASCERTAINMENT_RISK_LEVEL, CONTROLLER_COMMENT = new.CONTROLLER_COMMENT,
            CONTROLLER_COMMENT_IN_REPORT = coalesce(new.CONTROLLER_COMMENT_IN_REPORT, 0), CONCLUSION = new.CONCLUSION,
            CONCLUSION_IN_REPORT = coalesce(new.CONCLUSION_IN_REPORT, 0), RECOMMENDATIONS = new.RECOMMENDATIONS,
            RECOMMENDATIONS_IN_REPORT = coalesce(new.RECOMMENDATIONS_IN_REPORT, 0),
            AUDITEE_COMMENT = new.AUDITEE_COMMENT, AUDITEE_COMMENT_IN_REPORT = coalesce(new.AUDITEE_COMMENT_IN_REPORT, 0),
            PROCESS_ID = new.PROCESS_ID, AUDITEE_STRUCTURE_ID = new.AUDITEE_STRUCTURE_ID,
            SUBSIDARY_ID = new.SUBSIDARY_ID, RESPONSIBLE_PERSON_ID = new.RESPONSIBLE_PERSON_ID,
            DEADLINE_DATE = new.DEADLINE_DATE, ASCERTAINMENT_CODE = new.ASCERTAINMENT_CODE,
            ASCERTAINMENT_TITLE = new.ASCERTAINMENT_TITLE, FINDING_STATE = coalesce(new.FINDING_STATE, 0),
            FINDING_RESOLUTION = new.FINDING_RESOLUTION, FINDING_TYPE_ID = new.FINDING_TYPE_ID,
            CORRECTIVE_MEASURES = new.CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE = new.AREA_MANAGER_RESPONSE,
            AREA_MANAGER_ID = new.AREA_MANAGER_ID, RESPONSIBLE_EMPLOYEE_ID = new.RESPONSIBLE_EMPLOYEE_ID,
            SHOW_IN_TRACKING_SYSTEM = coalesce(new.SHOW_IN_TRACKING_SYSTEM, 1),
            REQUESTED_NEW_DEADLINE = new.REQUESTED_NEW_DEADLINE,
            IDENTIFIED_ON = coalesce(new.IDENTIFIED_ON, IDENTIFIED_ON)
        where ASCERTAINMENT_ID = old.ASCERTAINMENT_ID and AUDIT_ID = old.AUDIT_ID;
    end
    update AD_DOCUMENT_ASCERTAINMENTS set REVIEWED_DATE = coalesce(new.REVIEWED_DATE, REVIEWED_DATE),
        CLOSED_DATE = coalesce(new.CLOSED_DATE, CLOSED_DATE), OPENED_ON = coalesce(new.OPENED_ON, OPENED_ON)
    where ASCERTAINMENT_ID = new.ASCERTAINMENT_ID and AUDIT_ID = new.AUDIT_ID;
end

-- The details of those findings, by the same rule: a detail belongs to the engagement of its finding, and is written
-- only under a finding of the engagement named.
@rights Audits
create view VIEW_USER_AD_DOC_ASCERTS_DAT_S as
select D.DATA_ID, D.ASCERTAINMENT_ID, A.AUDIT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON,
    D.ASCERT_EFFECT
from AD_DOCUMENT_ASCERTAINMENTS_DATA D
join AD_DOCUMENT_ASCERTAINMENTS A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

@offline suspended
create trigger VIEW_USER_AD_DOC_ASCRT_D_KEY for VIEW_USER_AD_DOC_ASCERTS_DAT_S before insert position 10
as
begin
    if ((new.DATA_ID is null or new.DATA_ID > gen_id(GEN_AD_DOCUMENT_ASCR_DATA_ID, 0))
        and exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS A where A.ASCERTAINMENT_ID = new.ASCERTAINMENT_ID
            and A.AUDIT_ID = new.AUDIT_ID and USER_CAN_CHANGE_ITEM_CONTENT(A.AUDIT_ID, A.ITEM_ID) = 1)) then
        exception ERRINCORRECTOPERATION;
end

@merge_key_guard(VIEW_USER_AD_DOC_ASCRT_D_TAKEN, VIEW_USER_AD_DOC_ASCERTS_DAT_S, AD_DOCUMENT_ASCERTAINMENTS_DATA, DATA_ID,
    iif(exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS A where A.ASCERTAINMENT_ID = new.ASCERTAINMENT_ID
        and A.AUDIT_ID = new.AUDIT_ID and USER_CAN_CHANGE_ITEM_CONTENT(A.AUDIT_ID, A.ITEM_ID) = 1), 1, 0))

-- A change keeps the detail's key, its finding and its engagement: the finding judged is the one it is written under.
create trigger VIEW_USER_AD_DOC_ASCRT_D_WRITE for VIEW_USER_AD_DOC_ASCERTS_DAT_S
before insert or update or delete position 100
as
declare ITEM_ID DOM_ID;
begin
    select ITEM_ID from AD_DOCUMENT_ASCERTAINMENTS
    where ASCERTAINMENT_ID = iif(deleting, old.ASCERTAINMENT_ID, new.ASCERTAINMENT_ID)
        and AUDIT_ID = iif(deleting, old.AUDIT_ID, new.AUDIT_ID)
    into :ITEM_ID;
    if (ITEM_ID is not null and USER_CAN_CHANGE_ITEM_CONTENT(iif(deleting, old.AUDIT_ID, new.AUDIT_ID), ITEM_ID) = 0)
    then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED
            @row_of(VIEW_USER_AD_DOC_ASCERTS_DAT_S, AD_DOCUMENT_ASCERTAINMENTS_DATA, DATA_ID);
        exit;
    end
    if (ITEM_ID is null or updating and (new.DATA_ID is distinct from old.DATA_ID
            or new.ASCERTAINMENT_ID is distinct from old.ASCERTAINMENT_ID or new.AUDIT_ID is distinct from old.AUDIT_ID))
    then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_ASCERTS_DAT_S');
        exit;
    end
    if (deleting) then
        delete from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = old.DATA_ID
            and ASCERTAINMENT_ID = old.ASCERTAINMENT_ID;
    else if (inserting) then
    begin
        if (not exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS_DATA where DATA_ID = new.DATA_ID)) then
            insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
                ASCERT_REASON, ASCERT_EFFECT)
            values (new.DATA_ID, new.ASCERTAINMENT_ID, new.ASCERT_STATE, new.ASCERT_CRITERION, new.ASCERT_REASON,
                new.ASCERT_EFFECT);
        else
            execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_DOC_ASCERTS_DAT_S');
    end
    else
        update AD_DOCUMENT_ASCERTAINMENTS_DATA set ASCERT_STATE = new.ASCERT_STATE,
            ASCERT_CRITERION = new.ASCERT_CRITERION, ASCERT_REASON = new.ASCERT_REASON,
            ASCERT_EFFECT = new.ASCERT_EFFECT
        where DATA_ID = old.DATA_ID and ASCERTAINMENT_ID = old.ASCERTAINMENT_ID;
end
