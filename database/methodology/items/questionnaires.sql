-- The content of questionnaire items: the questions, as the XML text of one "Questions" element, and the border value
-- with which an engagement's total score is compared.

@rights {method: Methods}{audit: none} @twin
create table IT_QUESTIONNAIRE_DETAILS (
    ITEM_ID            DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    QUESTIONNAIRE_DATA DOM_MEMO,
    BORDER_VALUE       integer default 0
);

@guard_paper_method_rows(AS_IT_QUESTIONNAIRE_DET_GUARD, AS_IT_QUESTIONNAIRE_DETAILS, TM_IT_QUESTIONNAIRE_DETAILS,
    ITEM_ID)

@rights none
create procedure COPY_METHOD_STEP_ITEMS_QNAIRE (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_QUESTIONNAIRE_DETAILS (AUDIT_ID, ITEM_ID, QUESTIONNAIRE_DATA, BORDER_VALUE)
    select :AAUDIT_ID, D.ITEM_ID, D.QUESTIONNAIRE_DATA, D.BORDER_VALUE
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_QUESTIONNAIRE_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
end

-- A copy of an engagement takes its questions and border values as they are in the old one.
@rights none
create procedure COPY_AUDIT_QUESTIONNAIRES (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_IT_QUESTIONNAIRE_DETAILS, ITEM_ID, QUESTIONNAIRE_DATA, BORDER_VALUE)
end
