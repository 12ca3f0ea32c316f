-- Copying an engagement: into a new one, or into a planned one that has no methodology yet. The engagement's copy of
-- its methodology keeps the methodology's IDs, so the rows of most areas are the old ones under the new engagement.
-- Each area copies its own rows; an area that comes later adds its procedure to COPY_AUDIT.

-- The rows of one table of the old engagement, for the new one.
@macro copy_audit_rows(TABLE, COLUMNS)
insert into ${TABLE} (AUDIT_ID, ${COLUMNS}) select :NEW_AUDIT_ID, ${COLUMNS} from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID;
@end

-- With "ATTACHMENTS;" the elements of TABLE (ITEM_ID, AUDIT_ID) that have an attachment folder get a new one of
-- OBJECT_TYPE with copies of its files; the engagement that follows a completed one keeps only the pinned files, and
-- only elements that have any get a folder. The procedure declares FOLDER_ID.
@macro copy_attachment_folders(TABLE, OBJECT_TYPE)
    if (HAS_COPY_OPTION(OPTIONS, 'ATTACHMENTS') = 1) then
        for select D.ITEM_ID, D.FOLDER_ID from ${TABLE} D
            where D.AUDIT_ID = :OLD_AUDIT_ID and D.FOLDER_ID is not null
                and (:FOLLOWING = 0 or exists (select 1 from AD_ATTACHMENT_FILES F
                    where F.FOLDER_ID = D.FOLDER_ID and F.FILE_PINNED = 1))
            as cursor D do
        begin
            insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values (${OBJECT_TYPE}) returning FOLDER_ID into :FOLDER_ID;
            insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED)
            select :FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED from AD_ATTACHMENT_FILES
            where FOLDER_ID = :D.FOLDER_ID and (:FOLLOWING = 0 or FILE_PINNED = 1)
            order by FILE_ID;
            update or insert into ${TABLE} (ITEM_ID, AUDIT_ID, FOLDER_ID)
            values (:D.ITEM_ID, :NEW_AUDIT_ID, :FOLDER_ID)
            matching (ITEM_ID, AUDIT_ID);
        end
@end

-- The same for a tree, parents first.
@macro copy_audit_tree(TABLE, KEY, PARENT, COLUMNS)
insert into ${TABLE} (AUDIT_ID, ${KEY}, ${PARENT}, ${COLUMNS})
with recursive TREE (NODE_ID, NODE_DEPTH) as (
    select ${KEY}, 0 from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID and ${PARENT} is null
    union all
    select CHILD.${KEY}, TREE.NODE_DEPTH + 1
    from TREE join ${TABLE} CHILD on CHILD.${PARENT} = TREE.NODE_ID and CHILD.AUDIT_ID = :OLD_AUDIT_ID)
select :NEW_AUDIT_ID, ${KEY}, ${PARENT}, ${COLUMNS}
from TREE join ${TABLE} on ${KEY} = NODE_ID and AUDIT_ID = :OLD_AUDIT_ID
order by NODE_DEPTH;
@end

@macro copy_step_arguments()
OLD_AUDIT_ID DOM_ID, NEW_AUDIT_ID DOM_ID, ROOT_ID DOM_ID, FOLLOWING smallint, OPTIONS DOM_OPTIONS_STRING
@end

create domain DOM_OPTIONS_STRING as varchar(1024) default '';

-- 1 when the text of the chosen options holds the key.
@rights none
create function HAS_COPY_OPTION (OPTIONS DOM_OPTIONS_STRING, OPTION_KEY varchar(30)) returns smallint
as
begin
    return iif(position(OPTION_KEY || ';' in coalesce(OPTIONS, '')) > 0, 1, 0);
end

@rights Audits
create procedure COPY_AUDIT (OLD_AUDIT_ID DOM_ID, CONTRACTOR_ID DOM_ID = null, NEW_AUDIT_ID DOM_ID = null,
    OPTIONS DOM_OPTIONS_STRING = '')
returns (NEW_ID DOM_ID)
as
declare ROOT_ID DOM_ID;
declare ORGANISATION_ID DOM_ID;
declare IS_PLANNED DOM_BOOLEAN;
begin
    select AUDIT_STEP_ID, ORGANISATION_ID from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID
    into :ROOT_ID, :ORGANISATION_ID;
    if (row_count = 0) then
        exception ERRINCORRECTOPERATION;
    -- A locked engagement is copied as it stands. The copy takes its papers' notes and answers along.
    execute procedure CHECK_CAN_ACT_ON_AUDIT(OLD_AUDIT_ID, 1);
    if (USER_READS_WHOLE_AUDIT(OLD_AUDIT_ID) = 0) then
        exception ERRNOPERMISSIONS;
    if (NEW_AUDIT_ID is not null) then
        execute procedure CHECK_CAN_ACT_ON_AUDIT(NEW_AUDIT_ID);

    if (NEW_AUDIT_ID is null) then
    begin
        if (ORGANISATION_ID is not null) then
            select NEW_ORGANISATION_ID from COPY_ORGANISATION(:ORGANISATION_ID) into :ORGANISATION_ID;
        insert into AUDIT_AUDITS (ORGANISATION_ID, CONTRACTOR_ID, AUDIT_SHIF, AUDIT_NAME, AUDIT_NOTE, ENGAGEMENT_TYPE,
            ENGAGEMENT_DIRECTION, AUDIT_TYPE, AUDIT_STAGE, AUDIT_IS_PLANNED, AUDIT_FINISHED, FINAL_REPORT_NUMBER,
            AUDIT_STEP_ID, AUDIT_TYPE_ID, SECTOR_ID, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, AUDIT_START_DATE,
            AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, AUDIT_PLANNED_FIELDWORK_START,
            AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID, AUDIT_PREVIOUS_ID, AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD,
            AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER, SMALL_TEAM, DEPARTMENT_ID, OFFICE_ID,
            AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, INCLUDES_SUBSIDIARIES, AUDIT_ACCOUNTING_TYPE,
            AUDIT_ACC_USE_CONTROLTB, AUDIT_REPORTING_CURRENCY, AUDIT_ANNUAL_PLAN_ID, AUDIT_PLANNED_HOURS,
            AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDITEE_PROCESSES_ID)
        select :ORGANISATION_ID, coalesce(:CONTRACTOR_ID, CONTRACTOR_ID), AUDIT_SHIF, AUDIT_NAME,
            '<--- Copy ' || current_timestamp || ' ---> ' || coalesce(AUDIT_NOTE, ''), ENGAGEMENT_TYPE,
            ENGAGEMENT_DIRECTION, AUDIT_TYPE, AUDIT_STAGE, AUDIT_IS_PLANNED, AUDIT_FINISHED, FINAL_REPORT_NUMBER,
            AUDIT_STEP_ID, AUDIT_TYPE_ID, SECTOR_ID, AUDIT_PERIOD, AUDIT_PERIOD_FROM, AUDIT_PERIOD_TO, AUDIT_START_DATE,
            AUDIT_PRELIMINARY_REPORT_DATE, AUDIT_PLANNED_END_DATE, AUDIT_PLANNED_FIELDWORK_START,
            AUDIT_PLANNED_FIELDWORK_END, CALENDAR_ID,
            iif(:CONTRACTOR_ID is distinct from CONTRACTOR_ID and :CONTRACTOR_ID is not null, null, AUDIT_PREVIOUS_ID),
            AUDIT_PREVIOUS_AUDITOR, AUDIT_PREVIOUS_PERIOD, AUDIT_TEAM_LEADER, AUDIT_MANAGER, AUDIT_PARTNER, SMALL_TEAM,
            DEPARTMENT_ID, OFFICE_ID, AUDIT_CONTRACTUAL_HOURS, AUDIT_CONTRACTUAL_AMOUNT, INCLUDES_SUBSIDIARIES,
            AUDIT_ACCOUNTING_TYPE, AUDIT_ACC_USE_CONTROLTB, AUDIT_REPORTING_CURRENCY, AUDIT_ANNUAL_PLAN_ID,
            AUDIT_PLANNED_HOURS, AUDITED_ENTITY_ID, AUDITEE_STRUCTURE_ID, AUDITEE_PROCESSES_ID
        from AUDIT_AUDITS where AUDIT_ID = :OLD_AUDIT_ID
        returning AUDIT_ID into :NEW_AUDIT_ID;
    end
    else
    begin
        -- Only a planned engagement that has no methodology yet can take the copy.
        if (not exists (select 1 from AUDIT_AUDITS A where A.AUDIT_ID = :NEW_AUDIT_ID and A.AUDIT_IS_PLANNED = 1)
            or exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = :NEW_AUDIT_ID)) then
            exception ERRINCORRECTOPERATION;
        update AUDIT_AUDITS set AUDIT_STEP_ID = :ROOT_ID, AUDIT_IS_PLANNED = 0 where AUDIT_ID = :NEW_AUDIT_ID;
    end
    NEW_ID = NEW_AUDIT_ID;

    execute procedure COPY_AUDIT_STEPS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, 0, OPTIONS);

    -- Still a part of filling the copy, which is locked when the old one is.
    select AUDIT_IS_PLANNED from AUDIT_AUDITS where AUDIT_ID = :NEW_AUDIT_ID into :IS_PLANNED;
    if (coalesce(IS_PLANNED, 0) = 0) then
    begin
        @begin_whole_audit(:NEW_AUDIT_ID)
        execute procedure UPDATE_AUDIT_MANAGEMENT(NEW_AUDIT_ID);
        @end_whole_audit(:NEW_AUDIT_ID)

        @end_whole_audit_on_failure(:NEW_AUDIT_ID)
    end
end

-- The steps that copying and completion share, in their order. FOLLOWING is 1 for the engagement that follows a
-- completed one, 0 for a copy.
@rights none
create procedure COPY_AUDIT_STEPS (@copy_step_arguments())
as
begin
    @begin_whole_audit(:NEW_AUDIT_ID)

    execute procedure COPY_AUDIT_AUDITEES(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_OPTIONS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_CONTRACT(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_SECTIONS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_PARAMETERS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_ACCOUNT_TABLES(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_RISK_TABLES(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_DOCUMENTS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_INFO_TEXTS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_LEAD_SCHEDULES(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_FILE_ITEMS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_LINKS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_BUILT_IN_ITEMS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_TICKMARKS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_CHECKLISTS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_PROGRAMS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_QUESTIONNAIRES(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_QNAIRE_ANSWERS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_ACTIVATORS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    if (FOLLOWING = 0 or HAS_COPY_OPTION(OPTIONS, 'COPY_TEAM') = 1) then
        execute procedure COPY_AUDIT_TEAM(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_MATERIALITY(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_PLAN(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_TRIAL_BALANCE(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_STATEMENTS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_LEDGERS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_ERRORS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_FINDINGS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_RISKS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_CONTROL_ACTIONS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_RD_SFP(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);
    execute procedure COPY_AUDIT_RD_IS(OLD_AUDIT_ID, NEW_AUDIT_ID, ROOT_ID, FOLLOWING, OPTIONS);

    @end_whole_audit(:NEW_AUDIT_ID)

    @end_whole_audit_on_failure(:NEW_AUDIT_ID)
end

-- The options row and the copy's own engagement types and sectors.
@rights none
create procedure COPY_AUDIT_OPTIONS (@copy_step_arguments())
as
begin
    -- A planned engagement that was saved in its dialog may have its row already: an option it set stands, and so do
    -- both when its dialog wrote them, "Disable dependencies" set off again included.
    merge into AUDIT_AUDITS_OPTIONS T
    using (select DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION, OPTIONS_CHOSEN from AUDIT_AUDITS_OPTIONS
        where AUDIT_ID = :OLD_AUDIT_ID) S
    on T.AUDIT_ID = :NEW_AUDIT_ID
    when matched and coalesce(T.OPTIONS_CHOSEN, 0) = 0 and coalesce(T.DISABLE_DEPENDENCIES, 0) = 0
        and coalesce(T.DISABLE_STATEMENT_CALCULATION, 0) = 0 then
        update set DISABLE_DEPENDENCIES = S.DISABLE_DEPENDENCIES,
        DISABLE_STATEMENT_CALCULATION = S.DISABLE_STATEMENT_CALCULATION, OPTIONS_CHOSEN = S.OPTIONS_CHOSEN
    when not matched then insert (AUDIT_ID, DISABLE_DEPENDENCIES, DISABLE_STATEMENT_CALCULATION, OPTIONS_CHOSEN)
        values (:NEW_AUDIT_ID, S.DISABLE_DEPENDENCIES, S.DISABLE_STATEMENT_CALCULATION, S.OPTIONS_CHOSEN);
    @copy_audit_rows(AS_AUDIT_METHOD_AUDIT_TYPE, TYPE_ID, TYPE_CODE, TYPE_NAME, TYPE_DESCRIPTION)
    @copy_audit_rows(AS_AUDIT_METHOD_SECTOR_TYPE, SECTOR_ID, SECTOR_CODE, SECTOR_NAME, SECTOR_DESCRIPTION)
end

-- Every section below the root, parents first, as adding it would.
@rights none
create procedure COPY_AUDIT_SECTIONS (@copy_step_arguments())
as
begin
    for select S.* from AS_AUDIT_STEP_LINKS L
        join VIEW_AS_AUDIT_STEPS S on S.STEP_ID = L.ID_FROM and S.AUDIT_ID = L.AUDIT_ID
        where L.ID_TO = :ROOT_ID and L.AUDIT_ID = :OLD_AUDIT_ID
        order by L.DISTANCE as cursor S do
        execute procedure ADD_AS_STEP(NEW_AUDIT_ID, S.STEP_ID, S.STEP_SHIF, S.STEP_NAME, S.STEP_NO, S.PARENT_ID,
            S.STEP_VISIBLE, S.STEP_ACTIVE, S.STEP_DESC, S.NAMESPACE_ID, S.STEP_UID, S.STEP_REV);
    update AS_AUDIT_STEPS set METHOD_DESCRIPTION = (select METHOD_DESCRIPTION from AS_AUDIT_STEPS
        where STEP_ID = :ROOT_ID and AUDIT_ID = :OLD_AUDIT_ID)
    where STEP_ID = :ROOT_ID and AUDIT_ID = :NEW_AUDIT_ID;
end

@rights none
create procedure COPY_AUDIT_PARAMETERS (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_AUDIT_PARAMETERS, PARAMETER_ID, STEP_ID, PARAMETER_NAME, PARAMETER_TYPE, PARAMETER_VALUE,
                     PARAMETER_VARIABLE)
end

-- The statements' lines, their formulas, the trial-balance groups and the indicators; the chart of accounts only
-- when it is chosen.
@rights none
create procedure COPY_AUDIT_ACCOUNT_TABLES (@copy_step_arguments())
as
begin
    @copy_audit_tree(AS_AUDIT_ACCOUNT_ITEMS, ITEM_ID, PARENT_ID, @statement_line_columns())
    @copy_audit_tree(AS_AUDIT_ACCOUNT_ISITEMS, ITEM_ID, PARENT_ID, @statement_line_columns())
    @copy_audit_rows(AS_AUDIT_ACCOUNT_ITEMS_FORMULAS, ACCOUNTITEM_ID, @statement_formula_columns())
    @copy_audit_rows(AS_AUDIT_ACCOUNT_ISITEMS_FORML, ACCOUNTISITEM_ID, @statement_formula_columns())
    @copy_audit_tree(AS_AUDIT_TB_REPORTS, ITEM_ID, PARENT_ID, ITEM_NO, ITEM_NAME, CHILD_TYPE)
    @copy_audit_rows(AS_AUDIT_FINANCIAL_INDICATORS, @indicator_columns(), FORMULA_ALL_PERIODS, ALERT_VALUE,
                     ALERT_WHEN_ABOVE, ALERT_MESSAGE)
    if (HAS_COPY_OPTION(OPTIONS, 'ACCCHART') = 1) then
        @copy_audit_rows(AS_AUDIT_ACCOUNTCHART, ACCOUNT_ID, ACCOUNT_SHIF, ACCOUNT_NAME, ACCOUNTITEM_ID, ACCOUNTISITEM_ID,
                         ACCOUNTFSITEM_ID, ACCOUNTITEM_SIGN_CHANGE, ACCOUNTISITEM_SIGN_CHANGE)
end

@rights none
create procedure COPY_AUDIT_RISK_TABLES (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_AUDIT_RISK_ASSERTIONS, ASSERTION_ID, ASSERTION_CODE, ASSERTION_NAME)
    @copy_audit_rows(AUDIT_CONTROL_ACTIONS_AS_WEI, @each_weight())
end

-- The working papers of the copy; with "RSTACT;" every one of them is active again. A copy takes the team's work on
-- them along, and with "ATTACHMENTS;" their files; the engagement that follows a completed one starts its work afresh
-- and keeps only the pinned files.
@rights none
create procedure COPY_AUDIT_DOCUMENTS (@copy_step_arguments())
as
declare RESTORE_ACTIVE smallint;
declare FOLDER_ID DOM_ID;
begin
    RESTORE_ACTIVE = HAS_COPY_OPTION(OPTIONS, 'RSTACT');
    insert into AS_AUDIT_STEP_ITEMS (AUDIT_ID, ITEM_ID, STEP_ID, ITEM_NO, ITEM_TYPE, ITEM_SHIF, ITEM_NAME, ITEM_DESC,
        ITEM_VISIBLE, ITEM_ACTIVE, ITEM_EXPECTED_DURATION, ITEM_COPY_ON_NEXT, ITEM_TBD, ITEM_TBC, ITEM_HIDE_PARAMS,
        VISIBLE_FOR_CLIENT, NAMESPACE_ID, ITEM_UID, ITEM_REV)
    select :NEW_AUDIT_ID, I.ITEM_ID, I.STEP_ID, I.ITEM_NO, I.ITEM_TYPE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC,
        I.ITEM_VISIBLE, iif(:RESTORE_ACTIVE = 1, 1, I.ITEM_ACTIVE), I.ITEM_EXPECTED_DURATION, I.ITEM_COPY_ON_NEXT,
        I.ITEM_TBD, I.ITEM_TBC, I.ITEM_HIDE_PARAMS, I.VISIBLE_FOR_CLIENT, I.NAMESPACE_ID, I.ITEM_UID, I.ITEM_REV
    from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :OLD_AUDIT_ID;

    if (FOLLOWING = 0) then
    begin
        @copy_audit_rows(AD_AUDIT_STEPS, STEP_ID, @review_mark_names())
        @copy_audit_rows(AD_AUDIT_STEP_ITEMS, ITEM_ID, @review_mark_names(), COMMENT, DOCUMENT_NUMBER, DOCUMENT_SCORE)
    end

    @copy_attachment_folders(AD_AUDIT_STEP_ITEMS, 'WorkingPaper')
end

@rights none
create procedure COPY_AUDIT_ACTIVATORS (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_OBJECTS, OBJECT_ID, OBJECT_TYPE, IS_ACTIVE, IS_VISIBLE, @rule_columns())
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_OBJ_ENG_TYP, OBJECT_ID, OBJECT_TYPE, TYPE_ID, SET_VISIBLE, SET_ACTIVE)
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_OBJ_SECTORS, OBJECT_ID, OBJECT_TYPE, SECTOR_ID, SET_VISIBLE, SET_ACTIVE)
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_SFPITEMS, OBJECT_ID, OBJECT_TYPE, ITEM_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT)
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_ISITEMS, OBJECT_ID, OBJECT_TYPE, ITEM_ID, IS_MATERIAL, IS_RISK_SIGNIFICANT)
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_SFPITEMS_ATS, OBJECT_ID, OBJECT_TYPE, ITEM_ID, ASSERTION_ID, IS_MATERIAL,
                     IS_RISK_SIGNIFICANT)
    @copy_audit_rows(AS_AUDIT_ACTIVATOR_ISITEMS_ATS, OBJECT_ID, OBJECT_TYPE, ITEM_ID, ASSERTION_ID, IS_MATERIAL,
                     IS_RISK_SIGNIFICANT)
end

-- The team joins the new engagement with the levels it had on the old one.
@rights none
create procedure COPY_AUDIT_TEAM (@copy_step_arguments())
as
begin
    merge into AUDIT_TEAMS T
    using (select EMPLOYEE_ID, EDIT_METHOD from AUDIT_TEAMS where AUDIT_ID = :OLD_AUDIT_ID) S
    on T.AUDIT_ID = :NEW_AUDIT_ID and T.EMPLOYEE_ID = S.EMPLOYEE_ID
    when matched then update set EDIT_METHOD = S.EDIT_METHOD
    when not matched then insert (AUDIT_ID, EMPLOYEE_ID, EDIT_METHOD) values (:NEW_AUDIT_ID, S.EMPLOYEE_ID, S.EDIT_METHOD);

    update AS_ACL_STEPS set ACCESS_LEVEL = 0, CAN_SAVE = 0, ACTUAL_ACCESS_LEVEL = null where AUDIT_ID = :NEW_AUDIT_ID;
    update AS_ACL_STEP_ITEMS set ACCESS_LEVEL = 0, CAN_SAVE = 0, ACTUAL_ACCESS_LEVEL = null
    where AUDIT_ID = :NEW_AUDIT_ID;
    -- Sections nearest the root first, so that an inherited level finds the one above already set.
    for select A.STEP_ID, A.EMPLOYEE_ID, A.ACCESS_LEVEL, A.CAN_SAVE, A.ACTUAL_ACCESS_LEVEL
        from AS_ACL_STEPS A
        join AS_AUDIT_STEP_LINKS L on L.ID_FROM = A.STEP_ID and L.AUDIT_ID = A.AUDIT_ID and L.ID_TO = :ROOT_ID
        where A.AUDIT_ID = :OLD_AUDIT_ID
        order by L.DISTANCE as cursor A do
        update or insert into AS_ACL_STEPS (STEP_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
        values (:A.STEP_ID, :NEW_AUDIT_ID, :A.EMPLOYEE_ID, :A.ACCESS_LEVEL, :A.CAN_SAVE, :A.ACTUAL_ACCESS_LEVEL)
        matching (STEP_ID, AUDIT_ID, EMPLOYEE_ID);
    merge into AS_ACL_STEP_ITEMS T
    using (select ITEM_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS
        where AUDIT_ID = :OLD_AUDIT_ID) S
    on T.ITEM_ID = S.ITEM_ID and T.AUDIT_ID = :NEW_AUDIT_ID and T.EMPLOYEE_ID = S.EMPLOYEE_ID
    when matched then update set ACCESS_LEVEL = S.ACCESS_LEVEL, CAN_SAVE = S.CAN_SAVE,
        ACTUAL_ACCESS_LEVEL = S.ACTUAL_ACCESS_LEVEL
    when not matched then insert (ITEM_ID, AUDIT_ID, EMPLOYEE_ID, ACCESS_LEVEL, CAN_SAVE, ACTUAL_ACCESS_LEVEL)
        values (S.ITEM_ID, :NEW_AUDIT_ID, S.EMPLOYEE_ID, S.ACCESS_LEVEL, S.CAN_SAVE, S.ACTUAL_ACCESS_LEVEL);
end

-- The plan's structure: its tasks with their sections, papers and tags; with "PMTASKS;" its tasks too.
@rights none
create procedure COPY_AUDIT_PLAN (@copy_step_arguments())
as
begin
    @copy_audit_tree(AS_AUDIT_SCHEDULE_TASK, TASK_ID, PARENT_TASK_ID, @plan_task_columns())
    @copy_audit_rows(AS_AUDIT_SCHEDULE_TASK_STEP, TASK_ID, STEP_ID, IMPACT_ON_CHILDREN)
    @copy_audit_rows(AS_AUDIT_SCHEDULE_TASK_ITEM, TASK_ID, ITEM_ID)
    @copy_audit_rows(AS_AUDIT_SCHEDULE_TASK_TAG, TASK_ID, TAG_ID)
    execute procedure COPY_AUDIT_PLAN_TASKS(OLD_AUDIT_ID, NEW_AUDIT_ID, FOLLOWING, OPTIONS);
end
