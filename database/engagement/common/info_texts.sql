-- The free texts that go with a working paper of an engagement, one table for each. A row is there once its text has
-- been written; they are written as what else is written in the paper (CHECK_CAN_CHANGE_ITEM_CONTENT): by the members
-- with full access until the engagement is completed, and in a completed or checked paper only as its sign-off allows.
-- The program reads and writes them through their views, which show the texts of the papers that the member may at
-- least read.

@macro info_text(TABLE, GUARD, WRITER, VIEW, COLUMN)
@rights none
create table ${TABLE} (
    ITEM_ID   DOM_ID,
    AUDIT_ID  DOM_ID,
    ${COLUMN} DOM_MEMO,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(${GUARD}, ${TABLE})
@paper_rows_view(${VIEW}, ${TABLE}, ${COLUMN})

create trigger ${WRITER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from ${TABLE} where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update ${TABLE} set ${COLUMN} = new.${COLUMN}
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged(${COLUMN}))
    else
    begin
        @first_write_as_update(${TABLE}, ${VIEW}, ITEM_ID, ${COLUMN} = coalesce(new.${COLUMN}, ${COLUMN}))
    end
end
@end

@macro info_questions(TABLE, GUARD, WRITER, VIEW)
@rights none
create table ${TABLE} (
    ITEM_ID             DOM_ID,
    AUDIT_ID            DOM_ID,
    QUESTIONS           DOM_MEMO,
    QUESTIONS_DISCUSSED DOM_BOOLEAN,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(${GUARD}, ${TABLE})
@paper_rows_view(${VIEW}, ${TABLE}, QUESTIONS, QUESTIONS_DISCUSSED)

create trigger ${WRITER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from ${TABLE} where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update ${TABLE} set QUESTIONS = new.QUESTIONS, QUESTIONS_DISCUSSED = new.QUESTIONS_DISCUSSED
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged(QUESTIONS)
                and @unchanged(QUESTIONS_DISCUSSED))
    else
    begin
        @first_write_as_update(${TABLE}, ${VIEW}, ITEM_ID, QUESTIONS = coalesce(new.QUESTIONS, QUESTIONS),
            QUESTIONS_DISCUSSED = coalesce(new.QUESTIONS_DISCUSSED, QUESTIONS_DISCUSSED))
    end
end

create trigger ${GUARD}_NEW for ${TABLE} before insert position 20
as
begin
    new.QUESTIONS_DISCUSSED = coalesce(new.QUESTIONS_DISCUSSED, 0);
end
@end

@info_text(AD_DOCUMENT_CONCLUSIONS, AD_DOC_CONCLUSIONS_GUARD, AD_DOC_CONCLUSIONS_WRITE, VIEW_DOC_CONCLUSIONS,
    DOCUMENT_CONCLUSION)
@info_text(AD_DOCUMENT_CONTROLLER_COMMENTS, AD_DOC_CONTROLLER_GUARD, AD_DOC_CONTROLLER_WRITE,
    VIEW_DOC_CONTROLLER_COMMENTS, CONTROLLER_COMMENT)
@info_text(AD_DOCUMENT_NEXTAUDIT_NOTES, AD_DOC_NEXTAUDIT_GUARD, AD_DOC_NEXTAUDIT_WRITE, VIEW_DOC_NEXTAUDIT_NOTES,
    NEXTAUDIT_NOTE)
@info_text(AD_DOCUMENT_NOTES, AD_DOC_NOTES_GUARD, AD_DOC_NOTES_WRITE, VIEW_DOC_NOTES, DOCUMENT_NOTE)
@info_text(AD_DOCUMENT_TYPE_INFO, AD_DOC_TYPE_INFO_GUARD, AD_DOC_TYPE_INFO_WRITE, VIEW_DOC_TYPE_INFO,
    DOCUMENT_TYPE_INFO)
@info_text(AD_DOCUMENT_MORE_INFO, AD_DOC_MORE_INFO_GUARD, AD_DOC_MORE_INFO_WRITE, VIEW_DOC_MORE_INFO,
    DOCUMENT_MORE_INFO)
@info_text(AD_DOCUMENT_REFERENCES, AD_DOC_REFERENCES_GUARD, AD_DOC_REFERENCES_WRITE, VIEW_DOC_REFERENCES,
    DOCUMENT_REFERENCES)
@info_text(AD_DOCUMENT_PROCEDURES, AD_DOC_PROCEDURES_GUARD, AD_DOC_PROCEDURES_WRITE, VIEW_DOC_PROCEDURES,
    DOCUMENT_PROCEDURES)
@info_questions(AD_DOCUMENT_TEAM_QUESTIONS, AD_DOC_TEAM_QNS_GUARD, AD_DOC_TEAM_QNS_WRITE, VIEW_DOC_TEAM_QUESTIONS)
@info_questions(AD_DOCUMENT_CUSTOMER_QUESTIONS, AD_DOC_CUSTOMER_QNS_GUARD, AD_DOC_CUSTOMER_QNS_WRITE,
    VIEW_DOC_CUSTOMER_QUESTIONS)
@info_questions(AD_DOCUMENT_PREVAUDIT_QUESTIONS, AD_DOC_PREVAUDIT_QNS_GUARD, AD_DOC_PREVAUDIT_QNS_WRITE,
    VIEW_DOC_PREVAUDIT_QUESTIONS)

-- Two texts have a writer of their own beside the rule of the paper: the reviewer's comment is a controller's of the
-- paper, the issues brought over from the previous engagement are the team leader's, each as it stands now. Their
-- discussed mark is the team's, as that of the other issue lists is. A copy of the engagement and the paper's own
-- deletion write them freely.
@macro info_text_writer(TRIGGER, TABLE, COLUMN, MAY_WRITE)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 6
as
declare AUDIT_ID DOM_ID;
declare ITEM_ID DOM_ID;
begin
    if (inserting and new.${COLUMN} is null or updating and new.${COLUMN} is not distinct from old.${COLUMN}
        or deleting and old.${COLUMN} is null) then
        exit;
    AUDIT_ID = iif(deleting, old.AUDIT_ID, new.AUDIT_ID);
    ITEM_ID = iif(deleting, old.ITEM_ID, new.ITEM_ID);
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1 or ACCESS_UNCHECKED() = 1
        or not exists (select 1 from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)) then
        exit;
    if (not (${MAY_WRITE})) then
        exception ERRNOPERMISSIONS;
end
@end

@info_text_writer(AD_DOC_CONTROLLER_WRITER, AD_DOCUMENT_CONTROLLER_COMMENTS, CONTROLLER_COMMENT,
    USER_ITEM_LEVEL_NOW(:AUDIT_ID, :ITEM_ID) = 4)
@info_text_writer(AD_DOC_PREVAUDIT_QNS_WRITER, AD_DOCUMENT_PREVAUDIT_QUESTIONS, QUESTIONS,
    USER_LEADS_AUDIT(:AUDIT_ID) = 1)

-- What a copy takes of the free texts: "DOCCONCL;" the conclusions, "DOCINF;" the other single texts, "DOCQTNS;" the
-- issue lists with their marks. The engagement that follows a completed one takes none of them, as its year's
-- conclusions, comments and notes are still to be written: it only finds the notes left for it among the issues
-- brought over from the previous engagement, not yet discussed.
@rights none
create procedure COPY_AUDIT_INFO_TEXTS (@copy_step_arguments())
as
begin
    if (HAS_COPY_OPTION(OPTIONS, 'DOCCONCL') = 1 and FOLLOWING = 0) then
        @copy_audit_rows(AD_DOCUMENT_CONCLUSIONS, ITEM_ID, DOCUMENT_CONCLUSION)
    if (HAS_COPY_OPTION(OPTIONS, 'DOCINF') = 1 and FOLLOWING = 0) then
    begin
        @copy_audit_rows(AD_DOCUMENT_CONTROLLER_COMMENTS, ITEM_ID, CONTROLLER_COMMENT)
        @copy_audit_rows(AD_DOCUMENT_NEXTAUDIT_NOTES, ITEM_ID, NEXTAUDIT_NOTE)
        @copy_audit_rows(AD_DOCUMENT_NOTES, ITEM_ID, DOCUMENT_NOTE)
        @copy_audit_rows(AD_DOCUMENT_TYPE_INFO, ITEM_ID, DOCUMENT_TYPE_INFO)
        @copy_audit_rows(AD_DOCUMENT_MORE_INFO, ITEM_ID, DOCUMENT_MORE_INFO)
        @copy_audit_rows(AD_DOCUMENT_REFERENCES, ITEM_ID, DOCUMENT_REFERENCES)
        @copy_audit_rows(AD_DOCUMENT_PROCEDURES, ITEM_ID, DOCUMENT_PROCEDURES)
    end
    if (HAS_COPY_OPTION(OPTIONS, 'DOCQTNS') = 1 and FOLLOWING = 0) then
    begin
        @copy_audit_rows(AD_DOCUMENT_TEAM_QUESTIONS, ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED)
        @copy_audit_rows(AD_DOCUMENT_CUSTOMER_QUESTIONS, ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED)
        @copy_audit_rows(AD_DOCUMENT_PREVAUDIT_QUESTIONS, ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED)
    end
    else if (HAS_COPY_OPTION(OPTIONS, 'DOCQTNS') = 1) then
        insert into AD_DOCUMENT_PREVAUDIT_QUESTIONS (AUDIT_ID, ITEM_ID, QUESTIONS, QUESTIONS_DISCUSSED)
        select :NEW_AUDIT_ID, ITEM_ID, NEXTAUDIT_NOTE, 0 from AD_DOCUMENT_NEXTAUDIT_NOTES
        where AUDIT_ID = :OLD_AUDIT_ID and NEXTAUDIT_NOTE is not null;
end
