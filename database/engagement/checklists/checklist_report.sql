-- What a checklist's report prints: the paper with who completed and checked it, its questions in reading order as
-- the team answered them, their references and attachments. All of it only for the members who may read the paper,
-- and a reference only when they may read the paper it names.

@rights Audits read
create view VIEW_REP_CHECKLIST_DETAILS as
select I.AUDIT_ID, I.ITEM_ID,
    coalesce(C.CHECKLIST_ITEM, (select first 1 R.ITEM_ID from AS_IT_CHECKLIST_ITEMS R
        where R.AUDIT_ID = I.AUDIT_ID and R.STEPITEM_ID = I.ITEM_ID and R.PARENT_ID is null
        order by R.ITEM_NO, R.ITEM_ID)) as CHECKLIST_ITEM,
    I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_VISIBLE, I.ITEM_EXPECTED_DURATION, I.ITEM_ACTIVE,
    @review_mark_columns(D),
    @signer(COMPLETED_BY, EC), @signer(CHECKED_BY, EK),
    D.COMMENT, D.FOLDER_ID
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
left join AS_IT_CHECKLIST_DETAILS C on C.ITEM_ID = I.ITEM_ID and C.AUDIT_ID = I.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
@signer_join(COMPLETED_BY, EC)
@signer_join(CHECKED_BY, EK)
where USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;

-- The questions from AITEM_ID down in reading order, every one of them, for a member who may read their paper: each
-- question, then its children by ITEM_NO, DISTANCE the depth below AITEM_ID plus ADISTANCE. IS_SWITCHED_ON tells
-- whether the checklist's window shows the question: not when the answers above switch it off, nor when it is
-- inactive (by its own flag, or by the activation rules unless the engagement ignores them), nor when one above it is
-- off; the children of the root and of a caption line are switched on by any answer. ASWITCHED_ON is that of AITEM_ID.
@rights Audits read
create procedure REPORT_GET_AS_CHECKLIST_ITEMS (AAUDIT_ID DOM_ID, AITEM_ID DOM_ID, ADISTANCE integer,
    ASWITCHED_ON smallint = 1)
returns (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, PARENT_ID DOM_ID, ITEM_NO integer, @question_structure_outputs(),
    DISTANCE integer, IS_SWITCHED_ON smallint)
as
declare ANSWER smallint;
declare IS_CAPTION smallint;
declare IS_ROOT smallint;
declare RULES_OFF smallint;
declare CHILD_ID DOM_ID;
declare CHILD_ON smallint;
declare SELF_ON smallint;
begin
    select Q.AUDIT_ID, Q.ITEM_ID, Q.PARENT_ID, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME, Q.ITEM_DESCRIPTION,
        coalesce(Q.ITEM_INFO_CAPTION, 0), Q.ITEM_ORDER_TYPE, Q.ITEM_NUMBERING, Q.ITEM_BULLET, Q.ITEM_REF_TYPE,
        Q.ITEM_ACTIVATION_ON, Q.ITEM_WEIGHT_ON_Y, Q.ITEM_WEIGHT_ON_N, Q.ITEM_DEFAULT_VALUE, Q.ITEM_ACTIVE,
        coalesce(D.ITEM_VALUE, Q.ITEM_DEFAULT_VALUE)
    from AS_IT_CHECKLIST_ITEMS Q
    left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = Q.AUDIT_ID
    where Q.ITEM_ID = :AITEM_ID and Q.AUDIT_ID = :AAUDIT_ID and USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1
    into :AUDIT_ID, :ITEM_ID, :PARENT_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION, :ITEM_INFO_CAPTION,
        :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE, :ITEM_ACTIVATION_ON, :ITEM_WEIGHT_ON_Y,
        :ITEM_WEIGHT_ON_N, :ITEM_DEFAULT_VALUE, :ITEM_ACTIVE, :ANSWER;
    if (ITEM_ID is null) then
        exit;
    DISTANCE = ADISTANCE;
    SELF_ON = coalesce(ASWITCHED_ON, 1);
    IS_SWITCHED_ON = SELF_ON;
    IS_ROOT = iif(PARENT_ID is null, 1, 0);
    IS_CAPTION = ITEM_INFO_CAPTION;
    suspend;

    select coalesce(max(DISABLE_DEPENDENCIES), 0) from AUDIT_AUDITS_OPTIONS where AUDIT_ID = :AAUDIT_ID
    into :RULES_OFF;
    for select C.ITEM_ID,
            iif(:SELF_ON = 1 and coalesce(C.ITEM_ACTIVE, 1) = 1
                and (:RULES_OFF = 1 or A.AUDIT_ID is null or A.IS_ACTIVE = 1)
                and (:IS_ROOT = 1 or :IS_CAPTION = 1 or coalesce(C.ITEM_ACTIVATION_ON, 'ciaBoth') = 'ciaBoth'
                    or (C.ITEM_ACTIVATION_ON = 'ciaYes' and :ANSWER = 1)
                    or (C.ITEM_ACTIVATION_ON = 'ciaNo' and :ANSWER = 0)), 1, 0)
        from AS_IT_CHECKLIST_ITEMS C
        left join VIEW_ACTIVATABLE_CHCKLIST_ITEMS A on A.ITEM_ID = C.ITEM_ID and A.AUDIT_ID = C.AUDIT_ID
        where C.PARENT_ID = :AITEM_ID and C.AUDIT_ID = :AAUDIT_ID
        order by C.ITEM_NO, C.ITEM_ID
        into :CHILD_ID, :CHILD_ON
    do
        for select AUDIT_ID, ITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,
                ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y,
                ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_ACTIVE, DISTANCE, IS_SWITCHED_ON
            from REPORT_GET_AS_CHECKLIST_ITEMS(:AAUDIT_ID, :CHILD_ID, :ADISTANCE + 1, :CHILD_ON)
            into :AUDIT_ID, :ITEM_ID, :PARENT_ID, :ITEM_NO, :ITEM_SHIF, :ITEM_NAME, :ITEM_DESCRIPTION,
                :ITEM_INFO_CAPTION, :ITEM_ORDER_TYPE, :ITEM_NUMBERING, :ITEM_BULLET, :ITEM_REF_TYPE,
                :ITEM_ACTIVATION_ON, :ITEM_WEIGHT_ON_Y, :ITEM_WEIGHT_ON_N, :ITEM_DEFAULT_VALUE, :ITEM_ACTIVE,
                :DISTANCE, :IS_SWITCHED_ON
        do
            suspend;
end

-- The references of the questions with the papers they name, and who completed and checked those. IS_SWITCHED_ON
-- tells whether the question's answer switches the reference on, as it does in the checklist's window.
@rights Audits read
create view VIEW_REP_CHECKLIST_REFS as
select R.AUDIT_ID, R.ITEM_ID, R.STEPITEM_ID, R.ITEM_NO, R.ITEM_ACTIVATION_ON as ITEM_ACTIVATED_ON,
    I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_VISIBLE, I.ITEM_EXPECTED_DURATION, I.ITEM_ACTIVE,
    @review_mark_columns(D),
    @signer(COMPLETED_BY, EC), @signer(CHECKED_BY, EK),
    D.COMMENT,
    iif(coalesce(Q.ITEM_INFO_CAPTION, 0) = 1 or coalesce(R.ITEM_ACTIVATION_ON, 'ciaBoth') = 'ciaBoth'
        or (R.ITEM_ACTIVATION_ON = 'ciaYes' and coalesce(A.ITEM_VALUE, Q.ITEM_DEFAULT_VALUE) = 1)
        or (R.ITEM_ACTIVATION_ON = 'ciaNo' and coalesce(A.ITEM_VALUE, Q.ITEM_DEFAULT_VALUE) = 0), 1, 0)
        as IS_SWITCHED_ON
from AS_IT_CHKLIST_REF_ITEMS R
join AS_AUDIT_STEP_ITEMS I on I.ITEM_ID = R.STEPITEM_ID and I.AUDIT_ID = R.AUDIT_ID
join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = R.ITEM_ID and Q.AUDIT_ID = R.AUDIT_ID
left join AD_IT_CHECKLIST_ITEMS A on A.ITEM_ID = R.ITEM_ID and A.AUDIT_ID = R.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
@signer_join(COMPLETED_BY, EC)
@signer_join(CHECKED_BY, EK)
-- The team is asked about the engagement of each reference, not joined: joined, the server may start from the user's
-- teams in every engagement.
where @is_team_member(R.AUDIT_ID) and USER_ITEM_LEVEL(R.AUDIT_ID, Q.STEPITEM_ID) > 1
    and USER_ITEM_LEVEL(R.AUDIT_ID, R.STEPITEM_ID) > 1;
