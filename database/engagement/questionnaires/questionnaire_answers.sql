-- The team's answers to an engagement's questionnaires: one row per questionnaire with the text of its "Answers"
-- element and the total score. The paper writes the row itself, with "update or insert" on its key, through its view,
-- whose trigger lets a write that meets another member's write of the same moment go on top of it, or asks the user to
-- try again; the table's guard lets it be written only as CHECK_CAN_CHANGE_ITEM_CONTENT allows, and a copy of the
-- engagement fills it without asking.

@rights none
create table AD_IT_QUESTIONNAIRE_DETAILS (
    ITEM_ID               DOM_ID,
    AUDIT_ID              DOM_ID,
    QUESTIONNAIRE_ANSWERS DOM_MEMO,
    QUESTIONNAIRE_SCORE   integer default 0,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(AD_IT_QUESTIONNAIRE_DET_GUARD, AD_IT_QUESTIONNAIRE_DETAILS)

@paper_rows_view(VIEW_USER_AD_IT_QUESTNAIRE_DET, AD_IT_QUESTIONNAIRE_DETAILS, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE)

create trigger AD_IT_QUESTIONNAIRE_DET_WRITE for VIEW_USER_AD_IT_QUESTNAIRE_DET before insert or update or delete
position 100
as
begin
    if (deleting) then
        delete from AD_IT_QUESTIONNAIRE_DETAILS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update AD_IT_QUESTIONNAIRE_DETAILS set QUESTIONNAIRE_ANSWERS = new.QUESTIONNAIRE_ANSWERS,
            QUESTIONNAIRE_SCORE = new.QUESTIONNAIRE_SCORE
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged(QUESTIONNAIRE_ANSWERS)
                and @unchanged(QUESTIONNAIRE_SCORE))
    else
    begin
        @first_write_as_update(AD_IT_QUESTIONNAIRE_DETAILS, VIEW_USER_AD_IT_QUESTNAIRE_DET, ITEM_ID,
            QUESTIONNAIRE_ANSWERS = coalesce(new.QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_ANSWERS),
            QUESTIONNAIRE_SCORE = coalesce(new.QUESTIONNAIRE_SCORE, QUESTIONNAIRE_SCORE))
    end
end

-- A questionnaire as the current member sees it: the engagement's copy of the questions and the border value, the
-- team's answers and score, the paper's review state and the member's access. Only the members who may read the
-- paper see it; the tree tells the others' access.
@rights Audits read
create view VIEW_USER_QUESTIONNAIRE_DETAILS as
select S.ITEM_ID, S.AUDIT_ID, S.QUESTIONNAIRE_DATA, D.QUESTIONNAIRE_ANSWERS,
    coalesce(D.QUESTIONNAIRE_SCORE, 0) as QUESTIONNAIRE_SCORE, coalesce(S.BORDER_VALUE, 0) as BORDER_VALUE,
    @review_mark_columns(R), R.FOLDER_ID,
    coalesce(L.ACCESS_LEVEL, 0) as ACCESS_LEVEL, USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_IT_QUESTIONNAIRE_DETAILS S
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = S.AUDIT_ID
left join AD_IT_QUESTIONNAIRE_DETAILS D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS R on R.ITEM_ID = S.ITEM_ID and R.AUDIT_ID = S.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = S.ITEM_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
where USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) > 1;

-- A copy of an engagement keeps the answers that its team gave; the one that follows a completed engagement starts
-- without answers.
@rights none
create procedure COPY_AUDIT_QNAIRE_ANSWERS (@copy_step_arguments())
as
begin
    if (FOLLOWING = 1) then
        exit;
    @copy_audit_rows(AD_IT_QUESTIONNAIRE_DETAILS, ITEM_ID, QUESTIONNAIRE_ANSWERS, QUESTIONNAIRE_SCORE)
end
