-- The views through which the return of an offline copy writes the rows of the kinds of papers: checklist questions,
-- program procedures and their files, the engagement's own documents, workbooks, questionnaire answers, lead schedules
-- with the tickmarks on their cells, and file items' documents. Each shows the rows of the papers that the member may
-- read. A row of a paper that he may not change now, as CHECK_CAN_CHANGE_ITEM_CONTENT judges it (the engagement open,
-- full access, nobody's review mark, nobody else's completion), is skipped without an error, so that a return applies
-- what it still may and a return made up by hand writes nothing that the member could not write himself; so is a
-- change that names another paper or engagement than the row's, and either is counted. Deleting through them does
-- nothing: a row that a copy deletes of these stays on the server.

-- The writing trigger of such a view of a paper's own row, PAPER being the paper's key as new names it; COLUMNS is
-- the statement that stores new. A row of a paper that the member may not change now is skipped as
-- OFFLINE_MERGE_SKIPPED does with the arguments SKIP, which name the copy's row, so that it goes again with the next
-- return; so is a row of a question or procedure that the engagement lacks, for a member who may not read some paper
-- of it (USER_DENIED_SOME_PAPER).
@macro paper_sync_writer(TRIGGER, VIEW, PAPER, SKIP, COLUMNS)
create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
declare PAPER_ID DOM_ID;
begin
    if (deleting) then
        exit;
    PAPER_ID = ${PAPER};
    if (updating and (new.ITEM_ID is distinct from old.ITEM_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
        exit;
    end
    if (PAPER_ID is null) then
    begin
        if (@named_as_unreadable(new.AUDIT_ID, PAPER_ID)) then
            execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
        else
            execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
        exit;
    end
    if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, PAPER_ID) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
        exit;
    end
    ${COLUMNS}
end
@end

-- The skip of a paper's own row of the copy's TABLE through VIEW, or of only the columns LEFT (",NAME,NAME,", null for
-- all of them) of a question's or a procedure's working row.
@macro paper_skip(VIEW, TABLE, LEFT)
('${VIEW}', @paper_row(${TABLE}), ${LEFT})
@end

-- A paper's own document that the methodology keeps read-only (the copy of the methodology, AS_IT_${DETAILS}, says so
-- by ${PREFIX}_READONLY) is changed by nobody, as the member's own view keeps it: a return that brings another one,
-- which a copy that freed it in its own copy of the methodology may, is skipped and counted, and not sent again, for
-- the server never takes it. A document written back as it stands is no change.
@macro read_only_document_skip(VIEW, DETAILS, PREFIX)
    if (exists (select 1 from AS_IT_${DETAILS} S
        left join AD_IT_${DETAILS} D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID
        where S.ITEM_ID = new.ITEM_ID and S.AUDIT_ID = new.AUDIT_ID and S.${PREFIX}_READONLY = 1
            and coalesce(D.${PREFIX}_DATA, S.${PREFIX}_DATA) is distinct from new.${PREFIX}_DATA)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('${VIEW}');
        exit;
    end
@end

@macro detail_sync_view(VIEW, TRIGGER, DETAILS, PREFIX)
@rights Audits
create view ${VIEW} as
select T.ITEM_ID, T.AUDIT_ID, T.${PREFIX}_DATA
from AD_IT_${DETAILS} T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_sync_writer(${TRIGGER}, ${VIEW}, new.ITEM_ID, @paper_skip(${VIEW}, AD_IT_${DETAILS}, null),
    @read_only_document_skip(${VIEW}, ${DETAILS}, ${PREFIX})
    update or insert into AD_IT_${DETAILS} (ITEM_ID, AUDIT_ID, ${PREFIX}_DATA)
    values (new.ITEM_ID, new.AUDIT_ID, new.${PREFIX}_DATA) matching (ITEM_ID, AUDIT_ID);)
@end

@detail_sync_view(VIEW_USER_AD_IT_DOC_DETAILS_S, AD_IT_DOC_DETAILS_SYNC, DOCUMENT_DETAILS, DOCUMENT)
@detail_sync_view(VIEW_USER_AD_IT_HTML_DETAILS_S, AD_IT_HTML_DETAILS_SYNC, HTML_DETAILS, HTML)

@rights Audits
create view VIEW_USER_AD_IT_SPREADSH_DET_S as
select T.ITEM_ID, T.AUDIT_ID, T.SPREADSHEET_DATA, T.SPREADSHEET_SIZE
from AD_IT_SPREADSHEET_DETAILS T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_sync_writer(AD_IT_SPREADSH_DET_SYNC, VIEW_USER_AD_IT_SPREADSH_DET_S, new.ITEM_ID,
    @paper_skip(VIEW_USER_AD_IT_SPREADSH_DET_S, AD_IT_SPREADSHEET_DETAILS, null),
    @read_only_document_skip(VIEW_USER_AD_IT_SPREADSH_DET_S, SPREADSHEET_DETAILS, SPREADSHEET)
    update or insert into AD_IT_SPREADSHEET_DETAILS (ITEM_ID, AUDIT_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE)
    values (new.ITEM_ID, new.AUDIT_ID, new.SPREADSHEET_DATA, new.SPREADSHEET_SIZE) matching (ITEM_ID, AUDIT_ID);)

@rights Audits
create view VIEW_USER_AD_IT_QUESTNAIR_DET_S as
select T.ITEM_ID, T.AUDIT_ID, T.QUESTIONNAIRE_ANSWERS, T.QUESTIONNAIRE_SCORE
from AD_IT_QUESTIONNAIRE_DETAILS T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_sync_writer(AD_IT_QUESTNAIR_DET_SYNC, VIEW_USER_AD_IT_QUESTNAIR_DET_S, new.ITEM_ID,
    @paper_skip(VIEW_USER_AD_IT_QUESTNAIR_DET_S, AD_IT_QUESTIONNAIRE_DETAILS, null),
    update or insert into AD_IT_QUESTIONNAIRE_DETAILS (ITEM_ID, AUDIT_ID, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE)
    values (new.ITEM_ID, new.AUDIT_ID, new.QUESTIONNAIRE_ANSWERS, new.QUESTIONNAIRE_SCORE)
    matching (ITEM_ID, AUDIT_ID);)

@rights Audits
create view VIEW_USER_AD_IT_LS_DETAILS_S as
select T.ITEM_ID, T.AUDIT_ID, T.LS_DATA, T.LS_TYPE, T.LS_REPORT_LEVEL
from AD_IT_LEADSCHEDULE_DETAILS T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_sync_writer(AD_IT_LS_DETAILS_SYNC, VIEW_USER_AD_IT_LS_DETAILS_S, new.ITEM_ID,
    @paper_skip(VIEW_USER_AD_IT_LS_DETAILS_S, AD_IT_LEADSCHEDULE_DETAILS, null),
    update or insert into AD_IT_LEADSCHEDULE_DETAILS (ITEM_ID, AUDIT_ID, LS_DATA, LS_TYPE, LS_REPORT_LEVEL)
    values (new.ITEM_ID, new.AUDIT_ID, new.LS_DATA, new.LS_TYPE, new.LS_REPORT_LEVEL) matching (ITEM_ID, AUDIT_ID);)

-- A tickmark on a lead schedule's cell names the tickmark and the account by the keys they had on the copy; those that
-- the return made anew have their server keys among the pairs. The tickmark must be one made on the schedule itself,
-- as ADD_AD_IT_LEADSCHEDULE_TM makes it, whose paper the member may change, and a tickmark has one cell: a row naming
-- a tickmark of another paper, one that the server lacks, or another cell of one that has its cell, is skipped. So is
-- a cell of an account that the server no longer has, deleted by a colleague since the package was taken. The account
-- is held to the return's commit, as the tickmark's own procedure holds it, so that its deletion, which finds no
-- tickmark on it yet, cannot pass meanwhile.
@rights Audits
create view VIEW_USER_AD_IT_LS_TICKMARKS_S as
select T.TICKMARK_ID, T.ITEM_ID, T.AUDIT_ID, T.ACCOUNT_ID, T.ACCOUNT_VALUE
from AD_IT_LEADSCHEDULE_TICKMARKS T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

create trigger AD_IT_LS_TICKMARKS_SYNC for VIEW_USER_AD_IT_LS_TICKMARKS_S before insert or update or delete
position 100
as
declare TICKMARK_ID DOM_ID;
declare ACCOUNT_ID DOM_ID;
declare ACCOUNT_HELD smallint;
begin
    if (not inserting) then
        exit;
    if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_IT_LS_TICKMARKS_S', 'AD_IT_LEADSCHEDULE_TICKMARKS',
            'TICKMARK_ID', new.TICKMARK_ID, 'AUDIT_ID', new.AUDIT_ID);
        exit;
    end
    select NEW_ID from GET_GTT_ID_PAIR_DEF(new.TICKMARK_ID, 'AD_TICKMARKS', new.TICKMARK_ID) into :TICKMARK_ID;
    select NEW_ID from GET_GTT_ID_PAIR_DEF(new.ACCOUNT_ID, 'AS_AUDIT_ACCOUNTCHART', new.ACCOUNT_ID) into :ACCOUNT_ID;
    begin
        select 1 from AS_AUDIT_ACCOUNTCHART C where C.ACCOUNT_ID = :ACCOUNT_ID and C.AUDIT_ID = new.AUDIT_ID
        with lock into :ACCOUNT_HELD;
        -- Held by a colleague at this moment, by his tickmark on it, his change or his deletion not committed yet, an
        -- account that still stands refuses the return as a change at the same moment, for the member to merge it
        -- again, rather than leave out a cell whose account may well stay.
        when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
            in autonomous transaction do
                if (exists (select 1 from AS_AUDIT_ACCOUNTCHART C where C.ACCOUNT_ID = :ACCOUNT_ID
                    and C.AUDIT_ID = new.AUDIT_ID)) then
                    exception ERRCHANGEDBYANOTHERUSER;
    end
    if (ACCOUNT_HELD is null
        or not exists (select 1 from AD_AUDIT_STEP_ITEMS_TICKMARKS S where S.TICKMARK_ID = :TICKMARK_ID
            and S.AUDIT_ID = new.AUDIT_ID and S.ITEM_ID = new.ITEM_ID)
        or exists (select 1 from AD_IT_LEADSCHEDULE_TICKMARKS C where C.TICKMARK_ID = :TICKMARK_ID
            and C.AUDIT_ID = new.AUDIT_ID and (C.ITEM_ID <> new.ITEM_ID or C.ACCOUNT_ID is distinct from :ACCOUNT_ID
                or C.ACCOUNT_VALUE is distinct from new.ACCOUNT_VALUE))) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_IT_LS_TICKMARKS_S');
        exit;
    end
    update or insert into AD_IT_LEADSCHEDULE_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE)
    values (:TICKMARK_ID, new.AUDIT_ID, new.ITEM_ID, :ACCOUNT_ID, new.ACCOUNT_VALUE)
    matching (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE);
end

-- A file item's document is the engagement's copy of the methodology's; the return only changes it, and not one that
-- the methodology keeps read-only, as the member's own view keeps it.
@rights Audits
create view VIEW_USER_AD_IT_FILE_DETAILS_S as
select T.ITEM_ID, T.AUDIT_ID, T.FILE_DATA
from AS_IT_FILE_DETAILS T
where USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@paper_sync_writer(AS_IT_FILE_DETAILS_SYNC, VIEW_USER_AD_IT_FILE_DETAILS_S, new.ITEM_ID,
    @paper_skip(VIEW_USER_AD_IT_FILE_DETAILS_S, AS_IT_FILE_DETAILS, null),
    if (exists (select 1 from AS_IT_FILE_DETAILS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID
        and FILE_READONLY = 1 and FILE_DATA is distinct from new.FILE_DATA)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('VIEW_USER_AD_IT_FILE_DETAILS_S');
        exit;
    end
    update AS_IT_FILE_DETAILS set FILE_DATA = new.FILE_DATA where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID;)

-- A question's or a procedure's answer and note. Its folder is the row's own, which OFFLINE_MAP_ELEMENT_FOLDER gives
-- it; its marks come back with the paper's. A row that is signed off for the member (completed by another, or
-- checked) is skipped as the paper's own rows are: one completed by another changes only by a controller of the
-- paper, and a checked one by nobody.
@macro element_sync_guard(WORKING, LEFT)
    if (exists (select 1 from ${WORKING} D where D.ITEM_ID = new.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID
        and @signed_off_for_caller(D, USER_ITEM_LEVEL(new.AUDIT_ID, :PAPER_ID)))) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('${WORKING}', @paper_row(${WORKING}), ${LEFT});
        exit;
    end
@end

@rights Audits
create view VIEW_USER_AD_IT_CHECKLIST_IT_S as
select D.ITEM_ID, D.AUDIT_ID, D.ITEM_VALUE, D.ITEM_NOTE, D.FOLDER_ID
from AD_IT_CHECKLIST_ITEMS D
join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
where USER_ITEM_LEVEL(D.AUDIT_ID, Q.STEPITEM_ID) > 1;

@paper_sync_writer(AD_IT_CHECKLIST_IT_SYNC, VIEW_USER_AD_IT_CHECKLIST_IT_S,
    (select STEPITEM_ID from AS_IT_CHECKLIST_ITEMS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID),
    @paper_skip(VIEW_USER_AD_IT_CHECKLIST_IT_S, AD_IT_CHECKLIST_ITEMS, ',ITEM_VALUE,ITEM_NOTE,'),
    @element_sync_guard(AD_IT_CHECKLIST_ITEMS, ',ITEM_VALUE,ITEM_NOTE,')
    update or insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE)
    values (new.ITEM_ID, new.AUDIT_ID, new.ITEM_VALUE, new.ITEM_NOTE) matching (ITEM_ID, AUDIT_ID);)

@rights Audits
create view VIEW_USER_AD_IT_PROGRAM_ITEMS_S as
select D.ITEM_ID, D.AUDIT_ID, D.ITEM_NOTE, D.FOLDER_ID
from AD_IT_PROGRAM_ITEMS D
join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
where USER_ITEM_LEVEL(D.AUDIT_ID, Q.STEPITEM_ID) > 1;

@paper_sync_writer(AD_IT_PROGRAM_ITEMS_SYNC, VIEW_USER_AD_IT_PROGRAM_ITEMS_S,
    (select STEPITEM_ID from AS_IT_PROGRAM_ITEMS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID),
    @paper_skip(VIEW_USER_AD_IT_PROGRAM_ITEMS_S, AD_IT_PROGRAM_ITEMS, ',ITEM_NOTE,'),
    @element_sync_guard(AD_IT_PROGRAM_ITEMS, ',ITEM_NOTE,')
    update or insert into AD_IT_PROGRAM_ITEMS (ITEM_ID, AUDIT_ID, ITEM_NOTE)
    values (new.ITEM_ID, new.AUDIT_ID, new.ITEM_NOTE) matching (ITEM_ID, AUDIT_ID);)

-- The server's folder of a question's (sitChecklist) or a procedure's (sitProgram) row to which a copy attached
-- files in its folder OFFLINE_FOLDER_ID: the row's own, made now when it has none, also for a row that the server
-- does not have yet; the pair of the two keys is recorded for the files that follow. Nothing when the copy's row
-- has no folder, or when the member may not change the row's paper now. Refused outside a merge of the engagement.
@rights all
create procedure OFFLINE_MAP_ELEMENT_FOLDER (KIND DOM_OBJECT_NAME, ITEM_ID DOM_ID, AUDIT_ID DOM_ID,
    OFFLINE_FOLDER_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
declare PAPER_ID DOM_ID;
begin
    execute procedure OFFLINE_MERGE_CHECK_OPEN(coalesce(AUDIT_ID, -1));
    FOLDER_ID = null;
    if (KIND = 'sitChecklist') then
        select STEPITEM_ID from AS_IT_CHECKLIST_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
        into :PAPER_ID;
    else if (KIND = 'sitProgram') then
        select STEPITEM_ID from AS_IT_PROGRAM_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
        into :PAPER_ID;
    if (OFFLINE_FOLDER_ID is null or PAPER_ID is null or USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, PAPER_ID) = 0) then
        exit;
    if (KIND = 'sitChecklist') then
        select FOLDER_ID from GET_FOLDER_ID_CHECKLIST_ITEM(:ITEM_ID, :AUDIT_ID) into :FOLDER_ID;
    else
        select FOLDER_ID from GET_FOLDER_ID_PROGRAM_ITEM(:ITEM_ID, :AUDIT_ID) into :FOLDER_ID;
    select NEW_ID from ADD_GTT_ID_PAIR(:OFFLINE_FOLDER_ID, :FOLDER_ID, 'AD_ATTACHMENT_FOLDERS') into :FOLDER_ID;
end

-- The files of the questions' or the procedures' folders, with the row that owns each. A new file gets a key of the
-- server's, recorded as the pair of the copy's key, and goes only into its row's own folder; a changed one stays in
-- the folder it is in, and keeps what the server held as its earlier version, as every change of a file does. Either
-- names the member who returns it as the one who last changed it. The files are a part of their row, and a row that
-- is signed off for the member on the server takes none of them, as it takes no answer or note.
@macro element_files_sync(VIEW, TRIGGER, WORKING, STRUCTURE)
@rights Audits
create view ${VIEW} as
select D.ITEM_ID, D.AUDIT_ID, F.FILE_ID, F.FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED
from ${WORKING} D
join ${STRUCTURE} Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
join AD_ATTACHMENT_FILES F on F.FOLDER_ID = D.FOLDER_ID
where USER_ITEM_LEVEL(D.AUDIT_ID, Q.STEPITEM_ID) > 1;

create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
declare PAPER_ID DOM_ID;
declare FILE_ID DOM_ID;
declare OLD_FILE_ID DOM_ID;
begin
    if (deleting) then
        exit;
    select STEPITEM_ID from ${STRUCTURE} where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID into :PAPER_ID;
    if (@named_as_unreadable(new.AUDIT_ID, PAPER_ID)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES', 'AD_ATTACHMENT_FILES', 'FILE_ID',
            iif(inserting, new.FILE_ID, OFFLINE_MERGE_COPY_KEY('AD_ATTACHMENT_FILES', 'FILE_ID', new.FILE_ID)));
        exit;
    end
    if (PAPER_ID is null or not exists (select 1 from ${WORKING} where ITEM_ID = new.ITEM_ID
        and AUDIT_ID = new.AUDIT_ID and FOLDER_ID = new.FOLDER_ID)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES');
        exit;
    end
    if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, PAPER_ID) = 0
        or exists (select 1 from ${WORKING} D where D.ITEM_ID = new.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID
            and @signed_off_for_caller(D, USER_ITEM_LEVEL(new.AUDIT_ID, :PAPER_ID)))) then
    begin
        -- A change comes under the server's key, which may be one that a merge drew for a file that the copy made.
        execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES', 'AD_ATTACHMENT_FILES', 'FILE_ID',
            iif(inserting, new.FILE_ID, OFFLINE_MERGE_COPY_KEY('AD_ATTACHMENT_FILES', 'FILE_ID', new.FILE_ID)));
        exit;
    end
    -- A file that an earlier return of the copy brought is changed where that return put it.
    OLD_FILE_ID = iif(inserting, null, old.FILE_ID);
    if (inserting) then
        select P.NEW_ID from GTT_ID_PAIRS P where P.OLD_ID = new.FILE_ID and P.OBJECT = 'AD_ATTACHMENT_FILES'
        into :OLD_FILE_ID;
    if (OLD_FILE_ID is null) then
    begin
        select NEW_ID from ADD_GTT_ID_PAIR(new.FILE_ID, next value for GEN_AD_ATTACHMENT_FILES_ID,
            'AD_ATTACHMENT_FILES') into :FILE_ID;
        insert into AD_ATTACHMENT_FILES (FILE_ID, FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED,
            LAST_UPDATED_BY, IS_CLIENT_EMPLOYEE)
        values (:FILE_ID, new.FOLDER_ID, new.FILE_NAME, new.FILE_DESCRIPTION, new.FILE_DATA, new.FILE_PINNED,
            CURRENT_EMPLOYEE_ID(), 0);
    end
    else
    begin
        -- One that a colleague deleted on the server meanwhile is not made again.
        if (not exists (select 1 from AD_ATTACHMENT_FILES F where F.FILE_ID = :OLD_FILE_ID
            and F.FOLDER_ID = new.FOLDER_ID)) then
        begin
            execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES');
            exit;
        end
        insert into AD_ATTACHMENT_FILES_VER (FILE_ID, FILE_DATA, VERSION_DATE, UPDATED_BY, IS_CLIENT_EMPLOYEE)
        select F.FILE_ID, F.FILE_DATA, current_timestamp, F.LAST_UPDATED_BY, F.IS_CLIENT_EMPLOYEE
        from AD_ATTACHMENT_FILES F
        where F.FILE_ID = :OLD_FILE_ID and F.FOLDER_ID = new.FOLDER_ID and F.FILE_DATA is not null
            and F.FILE_DATA is distinct from new.FILE_DATA;
        update AD_ATTACHMENT_FILES set FILE_NAME = new.FILE_NAME, FILE_DESCRIPTION = new.FILE_DESCRIPTION,
            FILE_DATA = new.FILE_DATA, FILE_PINNED = new.FILE_PINNED, LAST_UPDATED_BY = CURRENT_EMPLOYEE_ID(),
            IS_CLIENT_EMPLOYEE = 0
        where FILE_ID = :OLD_FILE_ID and FOLDER_ID = new.FOLDER_ID;
    end
end
@end

@element_files_sync(VIEW_USER_AD_ATT_FILES_CI_S, AD_ATT_FILES_CI_SYNC, AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS)
@element_files_sync(VIEW_USER_AD_ATT_FILES_PI_S, AD_ATT_FILES_PI_SYNC, AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS)
