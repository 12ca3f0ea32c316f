-- The findings register: the findings of every engagement in one list, live and archived. The database's administrator
-- archives and restores findings and shows or hides them in the web tracking system; the team changes their fields,
-- asks for notifications to the client's people and manages who follows a finding's discussion. Each command checks
-- its caller here, whatever the window offers.

-- The day a finding was opened, kept through archiving and restoring.
alter table AD_DOCUMENT_ASCERTAINMENTS add OPENED_ON date;

create trigger AD_DOCUMENT_ASCRTS_OPENED for AD_DOCUMENT_ASCERTAINMENTS before insert position 15
as
begin
    if (new.OPENED_ON is null) then
        new.OPENED_ON = current_date;
end

-- Who follows a discussion: an employee of the firm (IS_CLIENT_EMPLOYEE 0) or a contact person of the client (1).
-- The web tracking system reads it; the program writes it only through the procedures below.
@rights none @stamps none @log none
create table DISCUSSION_SUBSCRIPTIONS (
    THREAD_ID          DOM_ID not null references DISCUSSION_THREADS on delete cascade,
    EMPLOYEE_ID        DOM_ID not null,
    IS_CLIENT_EMPLOYEE DOM_BOOLEAN not null,
    primary key (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
);

-- Whoever identified a finding follows its discussion.
create trigger AD_DOCUMENT_ASCRTS_SUBSCRIBE for AD_DOCUMENT_ASCERTAINMENTS after insert position 10
as
begin
    if (new.IDENTIFIED_BY is not null and new.DISCUSSION_THREAD_ID is not null) then
        update or insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
        values (new.DISCUSSION_THREAD_ID, new.IDENTIFIED_BY, 0)
        matching (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE);
end

-- Archived findings keep their key, their folder with its files, their discussion, their stamps and their dates, so
-- that restoring one gives back what was archived.
@rights none @stamps none
create table AD_DOCUMENT_ASCERTAINMENTS_OLD (
    ASCERTAINMENT_ID             DOM_ID not null,
    ITEM_ID                      DOM_ID not null,
    AUDIT_ID                     DOM_ID not null references AUDIT_AUDITS on delete cascade,
    @finding_texts(),
    OPENED_ON                    date,
    @finding_parties(),
    CREATEDBY                    DOM_USER,
    CREATEDON                    timestamp,
    MODIFIEDBY                   DOM_USER,
    MODIFIEDON                   timestamp,
    primary key (ASCERTAINMENT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- An archived finding that goes with its engagement or paper takes its folder and discussion along.
@finding_takes_along(AD_DOCUMENT_ASCRTS_OLD_ALONG, AD_DOCUMENT_ASCERTAINMENTS_OLD)

@rights none @stamps none
create table AD_DOCUMENT_ASCERTAINM_DATA_OLD (
    DATA_ID          DOM_ID not null,
    ASCERTAINMENT_ID DOM_ID not null references AD_DOCUMENT_ASCERTAINMENTS_OLD on delete cascade,
    @finding_detail_texts(),
    CREATEDBY        DOM_USER,
    CREATEDON        timestamp,
    MODIFIEDBY       DOM_USER,
    MODIFIEDON       timestamp,
    primary key (DATA_ID)
);

-- One view of the register over the live or the archived findings. Only the papers that the current employee may
-- read show their findings; the database's administrator, who archives and restores, sees them all. With QUICK 1 the long texts stay empty, so that a large archive lists at once. Deadline
-- state: 0 unknown, 1 closed, 2 in time, 3 expiring within a week, 4 overdue, 5 completed.
@macro findings_register_view(NAME, TABLE, QUICK)
@rights Audits read
create view ${NAME} as
select A.ASCERTAINMENT_ID, A.ITEM_ID, A.AUDIT_ID, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE,
    iif(${QUICK} = 1, null, A.ASCERTAINMENT) as ASCERTAINMENT, A.ASCERTAINMENT_IN_REPORT,
    iif(${QUICK} = 1, null, A.CONTROLLER_COMMENT) as CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT,
    iif(${QUICK} = 1, null, A.CONCLUSION) as CONCLUSION, A.CONCLUSION_IN_REPORT,
    iif(${QUICK} = 1, null, A.RECOMMENDATIONS) as RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT,
    iif(${QUICK} = 1, null, A.AUDITEE_COMMENT) as AUDITEE_COMMENT, A.AUDITEE_COMMENT_IN_REPORT,
    iif(${QUICK} = 1, null, A.CORRECTIVE_MEASURES) as CORRECTIVE_MEASURES,
    iif(${QUICK} = 1, null, A.AREA_MANAGER_RESPONSE) as AREA_MANAGER_RESPONSE,
    A.ASCERTAINMENT_RISK_LEVEL, A.FINDING_STATE, A.FINDING_RESOLUTION, A.FINDING_TYPE_ID,
    cast(null as varchar(150)) as FINDING_TYPE_NAME, A.DEADLINE_DATE, A.REQUESTED_NEW_DEADLINE, A.IDENTIFIED_ON,
    A.REVIEWED_DATE, A.CLOSED_DATE, A.OPENED_ON, A.IDENTIFIED_BY, EI.EMPLOYEE_NAME as IDENTIFIED_BY_NAME,
    A.RESPONSIBLE_EMPLOYEE_ID, ER.EMPLOYEE_NAME as RESPONSIBLE_EMPLOYEE_NAME, A.AREA_MANAGER_ID,
    AM.EMPLOYEE_NAME as AREA_MANAGER_NAME, A.RESPONSIBLE_PERSON_ID, RP.EMPLOYEE_NAME as RESPONSIBLE_PERSON_NAME,
    RP.EMPLOYEE_POSITION as RESPONSIBLE_PERSON_POSITION, A.PROCESS_ID, P.PROCESS_CODE, P.PROCESS_NAME,
    A.AUDITEE_STRUCTURE_ID, U.AUDITEE_CODE, U.AUDITEE_NAME, A.SUBSIDARY_ID, S.CONTRACTOR_CODE as SUBSIDIARY_CODE,
    S.CONTRACTOR_NAME as SUBSIDIARY_NAME, E.AUDIT_SHIF, E.AUDIT_NAME,
    iif(E.AUDIT_FINISHED is null, 0, 1) as AUDIT_IS_COMPLETED, E.FINAL_REPORT_NUMBER as AUDIT_FINAL_REPORT_NUMBER,
    E.AUDITED_ENTITY_ID, N.ENTITY_CODE as AUDITED_ENTITY_CODE, N.ENTITY_NAME as AUDITED_ENTITY_NAME, E.CONTRACTOR_ID,
    C.CONTRACTOR_CODE, C.CONTRACTOR_NAME, C.CONTRACTOR_VATID, C.CONTRACTOR_BULSTAT as CONTRACTOR_UIC,
    I.ITEM_SHIF as WP_CODE, I.ITEM_NAME as WP_NAME, I.ITEM_TYPE as WP_TYPE, I.ITEM_NO as WP_NO, A.FOLDER_ID,
    A.DISCUSSION_THREAD_ID, A.SHOW_IN_TRACKING_SYSTEM,
    @finding_deadline_columns()
from ${TABLE} A
join AUDIT_AUDITS E on E.AUDIT_ID = A.AUDIT_ID
join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = A.AUDIT_ID and I.ITEM_ID = A.ITEM_ID
left join CRM_CONTRACTORS C on C.CONTRACTOR_ID = E.CONTRACTOR_ID
left join NOM_AUDITED_ENTITIES N on N.ENTITY_ID = E.AUDITED_ENTITY_ID
@finding_name_joins()
where USER_IS_DATABASE_ADMIN() = 1 or @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;
@end

@findings_register_view(VIEW_FINDINGS_REGISTER, AD_DOCUMENT_ASCERTAINMENTS, 0)
@findings_register_view(VIEW_ENGAGEMENT_ASCERTS_OLD, AD_DOCUMENT_ASCERTAINMENTS_OLD, 0)
@findings_register_view(VIEW_ENGAGEMENT_ASCERTS_OLD_QL, AD_DOCUMENT_ASCERTAINMENTS_OLD, 1)

-- The register's order, kept beside each finding, live or archived: what the register sorts by, copied from its
-- process and its paper, with the risk level turned so that one ascending index gives highest risk first and findings
-- without a level last. The register reads its findings along that index, so that its first screen waits neither for
-- every finding to be joined to its names nor for them all to be sorted. Kept by the triggers below whenever a
-- finding, its paper or its process changes, and gone with the finding.
@macro findings_register_order_table(NAME, FINDINGS)
@rights none @stamps none @log none
@index (PROCESS_CODE, PROCESS_NAME, RISK_ORDER, ITEM_SHIF, ITEM_NAME, ITEM_TYPE, ASCERTAINMENT_ID) @index (PROCESS_ID)
create table ${NAME} (
    ASCERTAINMENT_ID DOM_ID not null references ${FINDINGS} on delete cascade,
    AUDIT_ID         DOM_ID not null,
    ITEM_ID          DOM_ID not null,
    PROCESS_ID       DOM_ID,
    PROCESS_CODE     DOM_CODE,
    PROCESS_NAME     varchar(150),
    RISK_ORDER       integer,
    ITEM_SHIF        DOM_CODE,
    ITEM_NAME        DOM_ITEM_NAME,
    ITEM_TYPE        varchar(30),
    primary key (ASCERTAINMENT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

create trigger ${NAME}_KEEP for ${FINDINGS} after insert or update position 20
as
declare PROCESS_CODE DOM_CODE;
declare PROCESS_NAME varchar(150);
declare ITEM_SHIF DOM_CODE;
declare ITEM_NAME DOM_ITEM_NAME;
declare ITEM_TYPE varchar(30);
begin
    if (inserting or new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID
        or new.PROCESS_ID is distinct from old.PROCESS_ID
        or new.ASCERTAINMENT_RISK_LEVEL is distinct from old.ASCERTAINMENT_RISK_LEVEL) then
    begin
        select P.PROCESS_CODE, P.PROCESS_NAME from NOM_AUDITEE_PROCESS_ITEMS P where P.PROCESS_ID = new.PROCESS_ID
        into :PROCESS_CODE, :PROCESS_NAME;
        select I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_TYPE from AS_AUDIT_STEP_ITEMS I
        where I.AUDIT_ID = new.AUDIT_ID and I.ITEM_ID = new.ITEM_ID
        into :ITEM_SHIF, :ITEM_NAME, :ITEM_TYPE;
        -- The paper is there by its reference: missed as a colleague's save of it is taken back, the register would
        -- list the finding under no paper.
        if (row_count = 0) then
            exception ERRCHANGEDBYANOTHERUSER;
        update or insert into ${NAME} (ASCERTAINMENT_ID, AUDIT_ID, ITEM_ID, PROCESS_ID, PROCESS_CODE, PROCESS_NAME,
            RISK_ORDER, ITEM_SHIF, ITEM_NAME, ITEM_TYPE)
        values (new.ASCERTAINMENT_ID, new.AUDIT_ID, new.ITEM_ID, new.PROCESS_ID, :PROCESS_CODE, :PROCESS_NAME,
            coalesce(-cast(new.ASCERTAINMENT_RISK_LEVEL as integer), 100000), :ITEM_SHIF, :ITEM_NAME, :ITEM_TYPE)
        matching (ASCERTAINMENT_ID);
    end
end
@end

@findings_register_order_table(AD_ASCRTS_ORDER, AD_DOCUMENT_ASCERTAINMENTS)
@findings_register_order_table(AD_ASCRTS_OLD_ORDER, AD_DOCUMENT_ASCERTAINMENTS_OLD)

-- A paper renamed moves its findings in the register.
create trigger AS_AUDIT_STEP_ITEMS_FINDINGS for AS_AUDIT_STEP_ITEMS after update position 30
as
begin
    if (new.ITEM_SHIF is distinct from old.ITEM_SHIF or new.ITEM_NAME is distinct from old.ITEM_NAME
        or new.ITEM_TYPE is distinct from old.ITEM_TYPE) then
    begin
        update AD_ASCRTS_ORDER set ITEM_SHIF = new.ITEM_SHIF, ITEM_NAME = new.ITEM_NAME, ITEM_TYPE = new.ITEM_TYPE
        where AUDIT_ID = new.AUDIT_ID and ITEM_ID = new.ITEM_ID;
        update AD_ASCRTS_OLD_ORDER set ITEM_SHIF = new.ITEM_SHIF, ITEM_NAME = new.ITEM_NAME, ITEM_TYPE = new.ITEM_TYPE
        where AUDIT_ID = new.AUDIT_ID and ITEM_ID = new.ITEM_ID;
    end
end

-- So does a process renamed; a process deleted leaves its findings without one, as the register shows them.
create trigger NOM_AUDITEE_PROCESS_FINDINGS for NOM_AUDITEE_PROCESS_ITEMS after update or delete position 30
as
begin
    if (deleting) then
    begin
        update AD_ASCRTS_ORDER set PROCESS_CODE = null, PROCESS_NAME = null where PROCESS_ID = old.PROCESS_ID;
        update AD_ASCRTS_OLD_ORDER set PROCESS_CODE = null, PROCESS_NAME = null where PROCESS_ID = old.PROCESS_ID;
    end
    else if (new.PROCESS_CODE is distinct from old.PROCESS_CODE or new.PROCESS_NAME is distinct from old.PROCESS_NAME
        or new.PROCESS_ID is distinct from old.PROCESS_ID) then
    begin
        update AD_ASCRTS_ORDER set PROCESS_ID = new.PROCESS_ID, PROCESS_CODE = new.PROCESS_CODE,
            PROCESS_NAME = new.PROCESS_NAME
        where PROCESS_ID = old.PROCESS_ID;
        update AD_ASCRTS_OLD_ORDER set PROCESS_ID = new.PROCESS_ID, PROCESS_CODE = new.PROCESS_CODE,
            PROCESS_NAME = new.PROCESS_NAME
        where PROCESS_ID = old.PROCESS_ID;
    end
end

-- The register's order, narrow: the key of each finding that the register shows, with what it is sorted by, to the
-- readers of the register's rows. The register sorts by these columns in this order, which is its index's.
@macro findings_register_order(NAME, TABLE)
@rights Audits read
create view ${NAME} as
select O.ASCERTAINMENT_ID, O.PROCESS_CODE, O.PROCESS_NAME, O.RISK_ORDER, O.ITEM_SHIF, O.ITEM_NAME, O.ITEM_TYPE
from ${TABLE} O
where USER_IS_DATABASE_ADMIN() = 1 or @is_team_member(O.AUDIT_ID) and USER_ITEM_LEVEL(O.AUDIT_ID, O.ITEM_ID) > 1;
@end

@findings_register_order(VIEW_FINDINGS_REGISTER_ORDER, AD_ASCRTS_ORDER)
@findings_register_order(VIEW_FINDINGS_ARCHIVE_ORDER, AD_ASCRTS_OLD_ORDER)

-- 1 when the current employee may read the findings of the paper ITEM_ID. The register reads as of the moment it
-- opens, and reads the details of each finding when the user comes to it, which may be long after: a transaction that
-- sees the database as it was when it started asks in a transaction of its own, so that one denied the paper or taken
-- off the team since is given no more of them. The list itself is read as of that moment.
@rights none
create function USER_READS_FINDINGS_NOW (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns smallint
as
declare READS smallint = 1;
begin
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
        return 1;
    in autonomous transaction do
        if (USER_IS_DATABASE_ADMIN() = 0 and not (@is_team_member(:AUDIT_ID) and USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID) > 1))
        then
            READS = 0;
    return READS;
end

-- The details of a live or an archived finding, to the same readers.
@macro findings_register_details(NAME, TABLE, FINDINGS)
@rights Audits read
create view ${NAME} as
select D.DATA_ID, D.ASCERTAINMENT_ID, D.ASCERT_STATE, D.ASCERT_CRITERION, D.ASCERT_REASON, D.ASCERT_EFFECT
from ${TABLE} D
join ${FINDINGS} A on A.ASCERTAINMENT_ID = D.ASCERTAINMENT_ID
where (USER_IS_DATABASE_ADMIN() = 1 or @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1)
    and USER_READS_FINDINGS_NOW(A.AUDIT_ID, A.ITEM_ID) = 1;
@end

@findings_register_details(VIEW_FINDINGS_REGISTER_DATA, AD_DOCUMENT_ASCERTAINMENTS_DATA, AD_DOCUMENT_ASCERTAINMENTS)
@findings_register_details(VIEW_ENGAGEMENT_ASCRT_DATA_OLD, AD_DOCUMENT_ASCERTAINM_DATA_OLD,
    AD_DOCUMENT_ASCERTAINMENTS_OLD)

-- The live findings of the engagements on whose team the current employee is, for changing one field of several at
-- once. A finding changes as the content of its paper does (CHECK_CAN_CHANGE_ITEM_CONTENT): full access, an open
-- engagement and the paper's sign-off. Its paper, engagement, folder, discussion, who identified it and its dates of
-- review and closing are not the writer's to change.
@rights Audits
create view VIEW_USER_AD_DOC_ASCERTAINMENTS as
select A.ASCERTAINMENT_ID, A.ITEM_ID, A.AUDIT_ID, A.ASCERTAINMENT_CODE, A.ASCERTAINMENT_TITLE, A.ASCERTAINMENT,
    A.ASCERTAINMENT_IN_REPORT, A.CONTROLLER_COMMENT, A.CONTROLLER_COMMENT_IN_REPORT, A.CONCLUSION,
    A.CONCLUSION_IN_REPORT, A.RECOMMENDATIONS, A.RECOMMENDATIONS_IN_REPORT, A.AUDITEE_COMMENT,
    A.AUDITEE_COMMENT_IN_REPORT, A.CORRECTIVE_MEASURES, A.AREA_MANAGER_RESPONSE, A.ASCERTAINMENT_RISK_LEVEL,
    A.FINDING_STATE, A.DEADLINE_DATE, A.REQUESTED_NEW_DEADLINE, A.IDENTIFIED_ON, A.RESPONSIBLE_PERSON_ID,
    A.AREA_MANAGER_ID, A.FOLDER_ID, A.DISCUSSION_THREAD_ID
from AD_DOCUMENT_ASCERTAINMENTS A
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

-- What the current employee may do now with a live finding of an engagement on whose team he is, as the register asks
-- for the finding the user comes to: change its fields, as the content of its paper (USER_CAN_CHANGE_ITEM_CONTENT, the
-- rule of the update below), and ask for notifications or subscribe the client's people, with full access to its paper
-- (SEND_FINDING_NOTIFICATION, GET_FINDING_THREAD). The register offers those commands by it.
@rights Audits read
create view VIEW_FINDINGS_REGISTER_RIGHTS as
select A.ASCERTAINMENT_ID, USER_CAN_CHANGE_ITEM_CONTENT(A.AUDIT_ID, A.ITEM_ID) as MAY_CHANGE,
    iif(USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 2, 1, 0) as FULL_ACCESS
from AD_DOCUMENT_ASCERTAINMENTS A
where @is_team_member(A.AUDIT_ID) and USER_ITEM_LEVEL(A.AUDIT_ID, A.ITEM_ID) > 1;

-- Findings are made and deleted in their papers only.
create trigger VIEW_USER_AD_DOC_ASCRTS_ONLY for VIEW_USER_AD_DOC_ASCERTAINMENTS before insert or delete position 10
as
begin
    exception ERRNOPERMISSIONS;
end

create trigger VIEW_USER_AD_DOC_ASCRTS_WRITE for VIEW_USER_AD_DOC_ASCERTAINMENTS before update position 10
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID);
    if (new.ASCERTAINMENT_RISK_LEVEL is not null and new.ASCERTAINMENT_RISK_LEVEL not between 1 and 3
        or coalesce(new.FINDING_STATE, 0) not between 0 and 7) then
        exception ERRINCORRECTOPERATION;
    if (new.DEADLINE_DATE < new.IDENTIFIED_ON or new.REQUESTED_NEW_DEADLINE < new.IDENTIFIED_ON) then
        exception ERRFINDINGDEADLINEBEFOREDATE;
    -- A contact person is one of the engagement's client or of its subsidiaries.
    if (new.AREA_MANAGER_ID is distinct from old.AREA_MANAGER_ID and new.AREA_MANAGER_ID is not null
        and not exists (select 1 from CRM_CONTRACTOR_EMPLOYEES P where P.EMPLOYEE_ID = new.AREA_MANAGER_ID)
        or new.RESPONSIBLE_PERSON_ID is distinct from old.RESPONSIBLE_PERSON_ID and new.RESPONSIBLE_PERSON_ID is not null
        and not exists (select 1 from CRM_CONTRACTOR_EMPLOYEES P where P.EMPLOYEE_ID = new.RESPONSIBLE_PERSON_ID)) then
        exception ERRINCORRECTOPERATION;
    update AD_DOCUMENT_ASCERTAINMENTS set ASCERTAINMENT_CODE = new.ASCERTAINMENT_CODE,
        ASCERTAINMENT_TITLE = new.ASCERTAINMENT_TITLE, ASCERTAINMENT = new.ASCERTAINMENT,
        ASCERTAINMENT_IN_REPORT = coalesce(new.ASCERTAINMENT_IN_REPORT, 0), CONTROLLER_COMMENT = new.CONTROLLER_COMMENT,
        CONTROLLER_COMMENT_IN_REPORT = coalesce(new.CONTROLLER_COMMENT_IN_REPORT, 0), CONCLUSION = new.CONCLUSION,
        CONCLUSION_IN_REPORT = coalesce(new.CONCLUSION_IN_REPORT, 0), RECOMMENDATIONS = new.RECOMMENDATIONS,
        RECOMMENDATIONS_IN_REPORT = coalesce(new.RECOMMENDATIONS_IN_REPORT, 0), AUDITEE_COMMENT = new.AUDITEE_COMMENT,
        AUDITEE_COMMENT_IN_REPORT = coalesce(new.AUDITEE_COMMENT_IN_REPORT, 0),
        CORRECTIVE_MEASURES = new.CORRECTIVE_MEASURES, AREA_MANAGER_RESPONSE = new.AREA_MANAGER_RESPONSE,
        ASCERTAINMENT_RISK_LEVEL = new.ASCERTAINMENT_RISK_LEVEL, FINDING_STATE = coalesce(new.FINDING_STATE, 0),
        DEADLINE_DATE = new.DEADLINE_DATE, REQUESTED_NEW_DEADLINE = new.REQUESTED_NEW_DEADLINE,
        IDENTIFIED_ON = coalesce(new.IDENTIFIED_ON, old.IDENTIFIED_ON), RESPONSIBLE_PERSON_ID = new.RESPONSIBLE_PERSON_ID,
        AREA_MANAGER_ID = new.AREA_MANAGER_ID
    where ASCERTAINMENT_ID = old.ASCERTAINMENT_ID;
end

-- Raises unless the caller is the database's administrator, who alone archives, restores and publishes findings.
@rights none
create procedure CHECK_IS_FINDINGS_ADMIN
as
begin
    if (USER_IS_DATABASE_ADMIN() = 0) then
        exception ERRNOPERMISSIONS;
end

-- Moves a live finding with its details into the archive. The archived row keeps the key, the folder, the discussion,
-- the stamps and every date; the live row lets go of its folder and discussion first, so that deleting it leaves them.
@rights Audits
create procedure AUDIT_ARCHIVE_FINDING (FINDING_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_FINDINGS_ADMIN;
    insert into AD_DOCUMENT_ASCERTAINMENTS_OLD (ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, @finding_text_columns(),
        REVIEWED_DATE, CLOSED_DATE, OPENED_ON, @finding_party_columns(), FOLDER_ID, DISCUSSION_THREAD_ID, CREATEDBY,
        CREATEDON, MODIFIEDBY, MODIFIEDON)
    select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, @finding_text_columns(), REVIEWED_DATE, CLOSED_DATE, OPENED_ON,
        @finding_party_columns(), FOLDER_ID, DISCUSSION_THREAD_ID, CREATEDBY, CREATEDON, MODIFIEDBY, MODIFIEDON
    from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :FINDING_ID;
    if (row_count = 0) then
        exit;
    insert into AD_DOCUMENT_ASCERTAINM_DATA_OLD (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
        ASCERT_REASON, ASCERT_EFFECT, CREATEDBY, CREATEDON, MODIFIEDBY, MODIFIEDON)
    select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT, CREATEDBY,
        CREATEDON, MODIFIEDBY, MODIFIEDON
    from AD_DOCUMENT_ASCERTAINMENTS_DATA where ASCERTAINMENT_ID = :FINDING_ID;
    update AD_DOCUMENT_ASCERTAINMENTS set FOLDER_ID = null, DISCUSSION_THREAD_ID = null
    where ASCERTAINMENT_ID = :FINDING_ID;
    delete from AD_DOCUMENT_ASCERTAINMENTS where ASCERTAINMENT_ID = :FINDING_ID;
end

-- Brings an archived finding back with its details, folder, discussion and dates. Inserting it would date a reviewed
-- or closed finding today and stamp the administrator as the maker of it and of its details, so the archived dates
-- and creation stamps are written back after it.
@rights Audits
create procedure AUDIT_RESTORE_FINDING (FINDING_ID DOM_ID)
as
declare REVIEWED_DATE date;
declare CLOSED_DATE date;
declare CREATEDBY DOM_USER;
declare CREATEDON timestamp;
begin
    execute procedure CHECK_IS_FINDINGS_ADMIN;
    select REVIEWED_DATE, CLOSED_DATE, CREATEDBY, CREATEDON from AD_DOCUMENT_ASCERTAINMENTS_OLD
    where ASCERTAINMENT_ID = :FINDING_ID
    into :REVIEWED_DATE, :CLOSED_DATE, :CREATEDBY, :CREATEDON;
    if (row_count = 0) then
        exit;
    insert into AD_DOCUMENT_ASCERTAINMENTS (ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, @finding_text_columns(), OPENED_ON,
        @finding_party_columns(), FOLDER_ID, DISCUSSION_THREAD_ID)
    select ASCERTAINMENT_ID, ITEM_ID, AUDIT_ID, @finding_text_columns(), OPENED_ON, @finding_party_columns(),
        FOLDER_ID, DISCUSSION_THREAD_ID
    from AD_DOCUMENT_ASCERTAINMENTS_OLD where ASCERTAINMENT_ID = :FINDING_ID;
    insert into GTT_RESTORED_STAMPS (TABLE_NAME) values ('AD_DOCUMENT_ASCERTAINMENTS');
    insert into GTT_RESTORED_STAMPS (TABLE_NAME) values ('AD_DOCUMENT_ASCERTAINMENTS_DATA');
    update AD_DOCUMENT_ASCERTAINMENTS set REVIEWED_DATE = :REVIEWED_DATE, CLOSED_DATE = :CLOSED_DATE,
        CREATEDBY = :CREATEDBY, CREATEDON = :CREATEDON
    where ASCERTAINMENT_ID = :FINDING_ID;
    insert into AD_DOCUMENT_ASCERTAINMENTS_DATA (DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION,
        ASCERT_REASON, ASCERT_EFFECT)
    select DATA_ID, ASCERTAINMENT_ID, ASCERT_STATE, ASCERT_CRITERION, ASCERT_REASON, ASCERT_EFFECT
    from AD_DOCUMENT_ASCERTAINM_DATA_OLD where ASCERTAINMENT_ID = :FINDING_ID
    order by DATA_ID;
    update AD_DOCUMENT_ASCERTAINMENTS_DATA D set
        CREATEDBY = (select O.CREATEDBY from AD_DOCUMENT_ASCERTAINM_DATA_OLD O where O.DATA_ID = D.DATA_ID),
        CREATEDON = (select O.CREATEDON from AD_DOCUMENT_ASCERTAINM_DATA_OLD O where O.DATA_ID = D.DATA_ID)
    where D.ASCERTAINMENT_ID = :FINDING_ID;
    delete from GTT_RESTORED_STAMPS
    where TABLE_NAME in ('AD_DOCUMENT_ASCERTAINMENTS', 'AD_DOCUMENT_ASCERTAINMENTS_DATA');
    update AD_DOCUMENT_ASCERTAINMENTS_OLD set FOLDER_ID = null, DISCUSSION_THREAD_ID = null
    where ASCERTAINMENT_ID = :FINDING_ID;
    delete from AD_DOCUMENT_ASCERTAINMENTS_OLD where ASCERTAINMENT_ID = :FINDING_ID;
end

@rights Audits
create procedure UPDATE_FINDING_TRACKING (ASCERTAINMENT_ID DOM_ID, SHOW_IN_TRACKING_SYSTEM smallint)
as
begin
    execute procedure CHECK_IS_FINDINGS_ADMIN;
    update AD_DOCUMENT_ASCERTAINMENTS set SHOW_IN_TRACKING_SYSTEM = iif(:SHOW_IN_TRACKING_SYSTEM = 0, 0, 1)
    where ASCERTAINMENT_ID = :ASCERTAINMENT_ID;
    -- A finding deleted or archived by a colleague since the register read it takes nothing, and the register is told
    -- so rather than closing the command as done. A null key names none.
    if (ASCERTAINMENT_ID is not null and row_count = 0) then
        @row_gone_unless_there(AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID = :ASCERTAINMENT_ID)
end

-- Asks the outside service to tell the area managers and responsible persons of the findings listed. The list is read
-- for its keys and written again from them, so that nothing else reaches the service; every finding must be one that
-- the caller may change (full access to its paper on an engagement of his team, as it stands now), and there must be
-- one.
@rights Audits
create procedure SEND_FINDING_NOTIFICATION (FINDING_LIST DOM_MEMO)
as
declare REST DOM_MEMO;
declare AT_ integer;
declare DIGITS varchar(20);
declare C char(1);
declare FINDING_ID DOM_ID;
declare LIST DOM_MEMO = '<findings>';
begin
    REST = coalesce(FINDING_LIST, '');
    AT_ = position('ID="' in REST);
    while (AT_ > 0) do
    begin
        REST = substring(REST from AT_ + 4);
        DIGITS = '';
        C = substring(REST from 1 for 1);
        while (C between '0' and '9' and char_length(DIGITS) < 18) do
        begin
            DIGITS = DIGITS || C;
            REST = substring(REST from 2);
            C = substring(REST from 1 for 1);
        end
        if (DIGITS = '' or C <> '"') then
            exception ERRINCORRECTOPERATION;
        FINDING_ID = cast(DIGITS as bigint);
        if (not exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS A where A.ASCERTAINMENT_ID = :FINDING_ID
            and USER_ITEM_LEVEL_NOW(A.AUDIT_ID, A.ITEM_ID) > 2)) then
            exception ERRNOPERMISSIONS;
        LIST = LIST || '<finding ID="' || FINDING_ID || '"/>';
        AT_ = position('ID="' in REST);
    end
    -- A request without a finding names none that the caller may change.
    if (LIST = '<findings>') then
        exception ERRNOPERMISSIONS;
    LIST = LIST || '</findings>';
    insert into CORE_EVENT_BUS (EVENT_DATE, EVENT_TYPE, EVENT_OBJECT_ID, EVENT_DATA, EVENT_SCHEDULED,
        EVENT_IS_CRITICAL)
    values (current_timestamp, 'SpecificEngagementFindingsNotify', null, :LIST, null, 0);
end

-- The discussion of a live finding on an engagement of the caller's team, with the client's people named on it;
-- ERRNOTATEAMMEMBER when there is none. Subscribing the client's people needs full access to the finding's paper;
-- following it oneself needs only leave to read it. Both are judged by the access as it stands now: the register
-- reads as of the moment it opens, and one denied the paper since subscribes nobody to it.
@rights none
create procedure GET_FINDING_THREAD (ASCERTAINMENT_ID DOM_ID, CLIENT_EMPLOYEES smallint)
returns (THREAD_ID DOM_ID, AREA_MANAGER_ID DOM_ID, RESPONSIBLE_PERSON_ID DOM_ID)
as
declare AUDIT_ID DOM_ID;
declare ITEM_ID DOM_ID;
declare LEVEL smallint = 1;
begin
    select A.DISCUSSION_THREAD_ID, A.AREA_MANAGER_ID, A.RESPONSIBLE_PERSON_ID, A.AUDIT_ID, A.ITEM_ID
    from AD_DOCUMENT_ASCERTAINMENTS A
    where A.ASCERTAINMENT_ID = :ASCERTAINMENT_ID
    into :THREAD_ID, :AREA_MANAGER_ID, :RESPONSIBLE_PERSON_ID, :AUDIT_ID, :ITEM_ID;
    if (THREAD_ID is not null) then
        LEVEL = USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID);
    if (LEVEL < 2) then
        exception ERRNOTATEAMMEMBER;
    if (CLIENT_EMPLOYEES = 1 and LEVEL < 3) then
        exception ERRNOPERMISSIONS;
    suspend;
end

@rights Audits
create procedure UPDATE_FINDING_SUBSCRIPTION (ASCERTAINMENT_ID DOM_ID, SUBSCRIBE smallint = 1,
    CLIENT_EMPLOYEES smallint = 0)
as
declare THREAD_ID DOM_ID;
declare AREA_MANAGER_ID DOM_ID;
declare RESPONSIBLE_PERSON_ID DOM_ID;
declare EMPLOYEE_ID DOM_ID;
begin
    select THREAD_ID, AREA_MANAGER_ID, RESPONSIBLE_PERSON_ID
    from GET_FINDING_THREAD(:ASCERTAINMENT_ID, iif(:CLIENT_EMPLOYEES = 1, 1, 0))
    into :THREAD_ID, :AREA_MANAGER_ID, :RESPONSIBLE_PERSON_ID;
    if (CLIENT_EMPLOYEES = 1) then
    begin
        if (SUBSCRIBE = 1) then
        begin
            if (AREA_MANAGER_ID is not null) then
                update or insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
                values (:THREAD_ID, :AREA_MANAGER_ID, 1) matching (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE);
            if (RESPONSIBLE_PERSON_ID is not null) then
                update or insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
                values (:THREAD_ID, :RESPONSIBLE_PERSON_ID, 1) matching (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE);
            delete from DISCUSSION_SUBSCRIPTIONS S where S.THREAD_ID = :THREAD_ID and S.IS_CLIENT_EMPLOYEE = 1
                and S.EMPLOYEE_ID is distinct from :AREA_MANAGER_ID
                and S.EMPLOYEE_ID is distinct from :RESPONSIBLE_PERSON_ID;
        end
        else
            delete from DISCUSSION_SUBSCRIPTIONS S where S.THREAD_ID = :THREAD_ID and S.IS_CLIENT_EMPLOYEE = 1;
    end
    else
    begin
        EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
        if (EMPLOYEE_ID is null) then
            exception ERRNOTATEAMMEMBER;
        if (SUBSCRIBE = 1) then
            update or insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
            values (:THREAD_ID, :EMPLOYEE_ID, 0) matching (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE);
        else
            delete from DISCUSSION_SUBSCRIPTIONS S where S.THREAD_ID = :THREAD_ID and S.EMPLOYEE_ID = :EMPLOYEE_ID
                and S.IS_CLIENT_EMPLOYEE = 0;
    end
end

@rights Audits
create procedure UPDATE_AM_FINDING_SUBSCRIPTION (ASCERTAINMENT_ID DOM_ID, SUBSCRIBE smallint = 1)
as
declare THREAD_ID DOM_ID;
declare AREA_MANAGER_ID DOM_ID;
declare RESPONSIBLE_PERSON_ID DOM_ID;
begin
    select THREAD_ID, AREA_MANAGER_ID, RESPONSIBLE_PERSON_ID from GET_FINDING_THREAD(:ASCERTAINMENT_ID, 1)
    into :THREAD_ID, :AREA_MANAGER_ID, :RESPONSIBLE_PERSON_ID;
    if (AREA_MANAGER_ID is null) then
        exit;
    if (SUBSCRIBE = 1) then
        update or insert into DISCUSSION_SUBSCRIPTIONS (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE)
        values (:THREAD_ID, :AREA_MANAGER_ID, 1) matching (THREAD_ID, EMPLOYEE_ID, IS_CLIENT_EMPLOYEE);
    else
        delete from DISCUSSION_SUBSCRIPTIONS S where S.THREAD_ID = :THREAD_ID and S.EMPLOYEE_ID = :AREA_MANAGER_ID
            and S.IS_CLIENT_EMPLOYEE = 1;
end

-- Merged clients leave their archived findings of a subsidiary to the client that remains.
@merge_clients_in('AD_DOCUMENT_ASCERTAINMENTS_OLD', 'SUBSIDARY_ID')

-- An archived finding keeps the subsidiary that it concerns, as a live one does.
create trigger CRM_CONTRACTORS_KEEP_ARCHIVED for CRM_CONTRACTORS before delete position 13
as
begin
    if (exists (select 1 from AD_DOCUMENT_ASCERTAINMENTS_OLD where SUBSIDARY_ID = old.CONTRACTOR_ID)) then
        exception ERRCONTRACTORISUSEDINAUDIT;
end
