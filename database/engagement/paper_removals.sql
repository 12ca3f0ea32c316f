-- What a member takes away from a paper leaves no stamp, as what he adds or changes does: a file of the paper, of one
-- of its questions or procedures or of a tickmark on it, a text, the document of its kind, a tickmark put on it, linked
-- to it or on a cell of it, a finding, an error or an adjustment raised from it, a risk or a control activity found in
-- it, its conclusions and objectives, a question or a procedure, and what a question or procedure holds, its
-- references and objectives too. Each such deletion leaves a row here instead,
-- stamped as any row is, naming the paper and, for what a question or a procedure held, that line (LINE_ID): the merge
-- of an offline return reads it beside the other stamps (OFFLINE_MERGE_START), so that a mark from the copy does not
-- sign a paper or a line that lost evidence on the server meanwhile. Rows that go with their paper, or with a whole
-- engagement that is copied or deleted, leave none.
@rights none @key @log none
create table AD_PAPER_REMOVALS (
    REMOVAL_ID DOM_ID,
    AUDIT_ID   DOM_ID not null,
    ITEM_ID    DOM_ID not null,
    LINE_ID    DOM_ID,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- Leaves the row of a removal from the paper (ITEM_ID) or its line (LINE_ID) of the engagement, unless the paper is
-- gone too or the whole engagement is being copied or deleted.
@rights none
create procedure PAPER_REMOVED (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, LINE_ID DOM_ID)
as
begin
    if (AUDIT_ID is null or ITEM_ID is null or AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1
        or exists (select 1 from GTT_DELETED_AUDITS D where D.AUDIT_ID = :AUDIT_ID)
        or not exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = :ITEM_ID and I.AUDIT_ID = :AUDIT_ID)) then
        exit;
    insert into AD_PAPER_REMOVALS (AUDIT_ID, ITEM_ID, LINE_ID) values (:AUDIT_ID, :ITEM_ID, :LINE_ID);
end

-- A deletion from TABLE, whose rows name their paper (PAPER) and line (LINE) as old gives them.
@macro paper_removal(TRIGGER, TABLE, PAPER, LINE)
create trigger ${TRIGGER} for ${TABLE} after delete position 50
as
begin
    execute procedure PAPER_REMOVED(old.AUDIT_ID, ${PAPER}, ${LINE});
end
@end

@paper_removal(AD_DOC_CONCLUSIONS_REMOVED, AD_DOCUMENT_CONCLUSIONS, old.ITEM_ID, null)
@paper_removal(AD_DOC_CONT_COMMENTS_REMOVED, AD_DOCUMENT_CONTROLLER_COMMENTS, old.ITEM_ID, null)
@paper_removal(AD_DOC_CUST_QUESTIONS_REMOVED, AD_DOCUMENT_CUSTOMER_QUESTIONS, old.ITEM_ID, null)
@paper_removal(AD_DOC_MORE_INFO_REMOVED, AD_DOCUMENT_MORE_INFO, old.ITEM_ID, null)
@paper_removal(AD_DOC_NEXTAUDIT_NOTES_REMOVED, AD_DOCUMENT_NEXTAUDIT_NOTES, old.ITEM_ID, null)
@paper_removal(AD_DOC_NOTES_REMOVED, AD_DOCUMENT_NOTES, old.ITEM_ID, null)
@paper_removal(AD_DOC_PREV_QUESTIONS_REMOVED, AD_DOCUMENT_PREVAUDIT_QUESTIONS, old.ITEM_ID, null)
@paper_removal(AD_DOC_PROCEDURES_REMOVED, AD_DOCUMENT_PROCEDURES, old.ITEM_ID, null)
@paper_removal(AD_DOC_REFERENCES_REMOVED, AD_DOCUMENT_REFERENCES, old.ITEM_ID, null)
@paper_removal(AD_DOC_TEAM_QUESTIONS_REMOVED, AD_DOCUMENT_TEAM_QUESTIONS, old.ITEM_ID, null)
@paper_removal(AD_DOC_TYPE_INFO_REMOVED, AD_DOCUMENT_TYPE_INFO, old.ITEM_ID, null)
@paper_removal(AD_IT_DOC_DETAILS_REMOVED, AD_IT_DOCUMENT_DETAILS, old.ITEM_ID, null)
@paper_removal(AD_IT_SPREADSHEET_DET_REMOVED, AD_IT_SPREADSHEET_DETAILS, old.ITEM_ID, null)
@paper_removal(AD_IT_HTML_DETAILS_REMOVED, AD_IT_HTML_DETAILS, old.ITEM_ID, null)
@paper_removal(AD_IT_QUESTIONNAIRE_REMOVED, AD_IT_QUESTIONNAIRE_DETAILS, old.ITEM_ID, null)
@paper_removal(AD_IT_LS_DETAILS_REMOVED, AD_IT_LEADSCHEDULE_DETAILS, old.ITEM_ID, null)
@paper_removal(AD_IT_LS_TICKMARKS_REMOVED, AD_IT_LEADSCHEDULE_TICKMARKS, old.ITEM_ID, null)
@paper_removal(AD_STEP_ITEM_TICKMARK_REMOVED, AD_AUDIT_STEP_ITEMS_TICKMARKS, old.ITEM_ID, null)
@paper_removal(AD_TICKMARK_LINK_REMOVED, AD_TICKMARKS_ITEMS, old.ITEM_ID, null)
@paper_removal(AD_FINDING_REMOVED, AD_DOCUMENT_ASCERTAINMENTS, old.ITEM_ID, null)
@paper_removal(AD_INFOERROR_REMOVED, AD_DOCUMENT_INFOERRORS, old.ITEM_ID, null)
@paper_removal(AD_SFP_ERROR_REMOVED, AD_ACCOUNTITEM_ERRORS, old.ITEM_ID, null)
@paper_removal(AD_IS_ERROR_REMOVED, AD_INCOMESTATEMENT_ERRORS, old.ITEM_ID, null)
@paper_removal(AD_ADJUSTMENT_REMOVED, AD_ADJUSTMENTS, old.ITEM_ID, null)
@paper_removal(AD_IDENTIFIED_RISK_REMOVED, AD_DOCUMENT_RISK_IDENTIFIED, old.ITEM_ID, null)
@paper_removal(AD_IDENTIFIED_CA_REMOVED, AD_DOCUMENT_CA_IDENTIFIED, old.ITEM_ID, null)
@paper_removal(AS_IT_CHECKLIST_ITEM_REMOVED, AS_IT_CHECKLIST_ITEMS, old.STEPITEM_ID, old.ITEM_ID)
@paper_removal(AS_IT_PROGRAM_ITEM_REMOVED, AS_IT_PROGRAM_ITEMS, old.STEPITEM_ID, old.ITEM_ID)
@paper_removal(AD_IT_CHECKLIST_ITEM_REMOVED, AD_IT_CHECKLIST_ITEMS,
    (select Q.STEPITEM_ID from AS_IT_CHECKLIST_ITEMS Q where Q.ITEM_ID = old.ITEM_ID and Q.AUDIT_ID = old.AUDIT_ID),
    old.ITEM_ID)
@paper_removal(AD_IT_PROGRAM_ITEM_REMOVED, AD_IT_PROGRAM_ITEMS,
    (select Q.STEPITEM_ID from AS_IT_PROGRAM_ITEMS Q where Q.ITEM_ID = old.ITEM_ID and Q.AUDIT_ID = old.AUDIT_ID),
    old.ITEM_ID)
@paper_removal(AS_IT_CHKLIST_CONCL_REMOVED, AS_IT_CHKLIST_CONCLUSIONS, old.ITEM_ID, null)
@paper_removal(AS_IT_PROGRAM_TARGET_REMOVED, AS_IT_PROGRAM_TARGETS, old.ITEM_ID, null)
@paper_removal(AS_IT_CHKLIST_REF_REMOVED, AS_IT_CHKLIST_REF_ITEMS,
    (select Q.STEPITEM_ID from AS_IT_CHECKLIST_ITEMS Q where Q.ITEM_ID = old.ITEM_ID and Q.AUDIT_ID = old.AUDIT_ID),
    old.ITEM_ID)
@paper_removal(AS_IT_PROGRAM_REF_REMOVED, AS_IT_PROGRAM_REF_ITEMS,
    (select Q.STEPITEM_ID from AS_IT_PROGRAM_ITEMS Q where Q.ITEM_ID = old.ITEM_ID and Q.AUDIT_ID = old.AUDIT_ID),
    old.ITEM_ID)
@paper_removal(AS_IT_PROG_ITEM_TARGET_REMOVED, AS_IT_PROGRAM_ITEM_TARGETS,
    (select Q.STEPITEM_ID from AS_IT_PROGRAM_ITEMS Q where Q.ITEM_ID = old.ITEM_ID and Q.AUDIT_ID = old.AUDIT_ID),
    old.ITEM_ID)
@paper_removal(AD_ADJUSTMENT_ENTRY_REMOVED, AD_ADJUSTMENT_ENTRIES,
    (select A.ITEM_ID from AD_ADJUSTMENTS A where A.ADJUSTMENT_ID = old.ADJUSTMENT_ID and A.AUDIT_ID = old.AUDIT_ID),
    null)

-- A finding's detail names its engagement and paper through the finding.
create trigger AD_FINDING_DETAIL_REMOVED for AD_DOCUMENT_ASCERTAINMENTS_DATA after delete position 50
as
declare AUDIT_ID DOM_ID;
declare ITEM_ID DOM_ID;
begin
    select A.AUDIT_ID, A.ITEM_ID from AD_DOCUMENT_ASCERTAINMENTS A where A.ASCERTAINMENT_ID = old.ASCERTAINMENT_ID
    into :AUDIT_ID, :ITEM_ID;
    execute procedure PAPER_REMOVED(AUDIT_ID, ITEM_ID, null);
end

-- A file names its paper through its folder: the paper's own, a question's or a procedure's of the paper, or a
-- tickmark's, which stands for the paper it was made on and those it is linked to. The folder of anything else names
-- no paper.
create trigger AD_ATTACHMENT_FILE_REMOVED for AD_ATTACHMENT_FILES after delete position 50
as
begin
    for select D.AUDIT_ID, D.ITEM_ID, cast(null as bigint) as LINE_ID from AD_AUDIT_STEP_ITEMS D
        where D.FOLDER_ID = old.FOLDER_ID
        union all
        select Q.AUDIT_ID, Q.STEPITEM_ID, Q.ITEM_ID from AD_IT_CHECKLIST_ITEMS C
        join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = C.ITEM_ID and Q.AUDIT_ID = C.AUDIT_ID
        where C.FOLDER_ID = old.FOLDER_ID
        union all
        select Q.AUDIT_ID, Q.STEPITEM_ID, Q.ITEM_ID from AD_IT_PROGRAM_ITEMS C
        join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = C.ITEM_ID and Q.AUDIT_ID = C.AUDIT_ID
        where C.FOLDER_ID = old.FOLDER_ID
        union all
        select S.AUDIT_ID, S.ITEM_ID, cast(null as bigint) from AD_TICKMARKS T
        join AD_AUDIT_STEP_ITEMS_TICKMARKS S on S.TICKMARK_ID = T.TICKMARK_ID and S.AUDIT_ID = T.AUDIT_ID
        where T.FOLDER_ID = old.FOLDER_ID
        union all
        select L.AUDIT_ID, L.ITEM_ID, cast(null as bigint) from AD_TICKMARKS T
        join AD_TICKMARKS_ITEMS L on L.TICKMARK_ID = T.TICKMARK_ID and L.AUDIT_ID = T.AUDIT_ID
        where T.FOLDER_ID = old.FOLDER_ID
        as cursor P
    do
        execute procedure PAPER_REMOVED(P.AUDIT_ID, P.ITEM_ID, P.LINE_ID);
end
