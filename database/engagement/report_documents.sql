-- What the engagement's documents reports read beside the papers' own views: the sections below one section, depth
-- first, and the points that each checklist paper scored. Both belong to the whole engagement: a member reads them
-- with read access to the engagement's root section.

-- Every section below PARENT_STEP_ID, each followed by those below it; the sections of one level by number, code and
-- name. DISTANCE is the depth, 0 for the sections right below; hidden and inactive sections are listed too. A section
-- the member may not read is left out with everything below it, as the engagement's tree and its file leave it.
@rights Audits read
create procedure REPORT_GET_STEPS_TREE (AUDIT_ID DOM_ID, PARENT_STEP_ID DOM_ID, START_DISTANCE integer)
returns (STEP_ID DOM_ID, STEP_NO integer, STEP_SHIF DOM_CODE, STEP_NAME DOM_ITEM_NAME, STEP_VISIBLE smallint,
    STEP_ACTIVE smallint, STEP_UID bigint, DISTANCE integer)
as
declare CHILD DOM_ID;
begin
    if (not @tb_readable(:AUDIT_ID)) then
        exit;
    DISTANCE = coalesce(START_DISTANCE, 0);
    for select S.STEP_ID, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_VISIBLE, S.STEP_ACTIVE, S.STEP_UID
        from AS_AUDIT_STEP_LINKS L
        join AS_AUDIT_STEPS S on S.STEP_ID = L.ID_FROM and S.AUDIT_ID = L.AUDIT_ID
        where L.AUDIT_ID = :AUDIT_ID and L.ID_TO = :PARENT_STEP_ID and L.DISTANCE = 1
        order by S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_ID
        into :STEP_ID, :STEP_NO, :STEP_SHIF, :STEP_NAME, :STEP_VISIBLE, :STEP_ACTIVE, :STEP_UID do
    begin
        if (USER_STEP_LEVEL(:AUDIT_ID, :STEP_ID) < 2) then
            continue;
        CHILD = STEP_ID;
        suspend;
        for select STEP_ID, STEP_NO, STEP_SHIF, STEP_NAME, STEP_VISIBLE, STEP_ACTIVE, STEP_UID, DISTANCE
            from REPORT_GET_STEPS_TREE(:AUDIT_ID, :CHILD, :DISTANCE + 1)
            into :STEP_ID, :STEP_NO, :STEP_SHIF, :STEP_NAME, :STEP_VISIBLE, :STEP_ACTIVE, :STEP_UID, :DISTANCE do
            suspend;
        DISTANCE = coalesce(START_DISTANCE, 0);
    end
end

-- The points of a checklist's question Q with its answer A: the Yes weight when answered 1 and the No weight when
-- answered 0; a question without an enabled answer counts with its default answer.
@macro checklist_answer_points(Q, A)
case coalesce(iif(${A}.ITEM_IS_ENABLED = 1, ${A}.ITEM_VALUE, null), ${Q}.ITEM_DEFAULT_VALUE)
    when 1 then coalesce(${Q}.ITEM_WEIGHT_ON_Y, 0)
    when 0 then coalesce(${Q}.ITEM_WEIGHT_ON_N, 0)
    else 0 end
@end

-- The points of each checklist paper, the sum of its questions' points, with the description of the highest
-- conclusion that the points reach, none when they reach none.
@rights Audits read
create view VIEW_AD_CHECKLIST_POINTS as
select P.AUDIT_ID, P.STEPITEM_ID, P.POINTS,
    (select first 1 C.CONCLUSION_DESC from AS_IT_CHKLIST_CONCLUSIONS C
        where C.AUDIT_ID = P.AUDIT_ID and C.ITEM_ID = P.STEPITEM_ID and C.CONCLUSION_POINTS <= P.POINTS
        order by C.CONCLUSION_POINTS desc) as CONCLUSION_DESC
from (select Q.AUDIT_ID, Q.STEPITEM_ID,
        cast(sum(@checklist_answer_points(Q, A)) as bigint) as POINTS
    from AS_IT_CHECKLIST_ITEMS Q
    left join AD_IT_CHECKLIST_ITEMS A on A.ITEM_ID = Q.ITEM_ID and A.AUDIT_ID = Q.AUDIT_ID
    where @tb_readable(Q.AUDIT_ID) and USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1
    group by Q.AUDIT_ID, Q.STEPITEM_ID) P;

-- A question's place in its checklist, read from the root down: for each question on the way, its number and key as
-- 29 digits, so that ordering by it lists the checklist depth first, the children of each question by number. A tree
-- that loops (no tree the program writes) ends after 32 levels.
@rights none
create function CHECKLIST_QUESTION_PATH (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns varchar(928) character set ascii
as
declare PATH varchar(928) character set ascii = '';
declare QUESTION DOM_ID;
declare PARENT DOM_ID;
declare QUESTION_NO integer;
declare LEVELS integer = 0;
begin
    QUESTION = ITEM_ID;
    while (QUESTION is not null and LEVELS < 32) do
    begin
        QUESTION_NO = null;
        PARENT = null;
        select ITEM_NO, PARENT_ID from AS_IT_CHECKLIST_ITEMS where ITEM_ID = :QUESTION and AUDIT_ID = :AUDIT_ID
        into :QUESTION_NO, :PARENT;
        if (row_count = 0) then
            leave;
        PATH = lpad(coalesce(QUESTION_NO, 0) + 1000000000, 10, '0') || lpad(QUESTION, 19, '0') || PATH;
        QUESTION = PARENT;
        LEVELS = LEVELS + 1;
    end
    return PATH;
end

-- The questions of each checklist paper with their answers, the default answer where none is given, each with the
-- text of the question above it and its depth (DISTANCE: 0 for the checklist's root line, 1 for the questions right
-- below it). ITEM_PATH orders a checklist depth first.
@rights Audits read
create view VIEW_REPORT_CHECKLIST_QUESTIONS as
select X.AUDIT_ID, X.STEPITEM_ID, X.ITEM_ID, X.PARENT_ID, X.ITEM_NO, X.ITEM_SHIF, X.ITEM_NAME, X.ITEM_WEIGHT_ON_Y,
    X.ITEM_WEIGHT_ON_N, X.ITEM_DEFAULT_VALUE, X.ITEM_ACTIVE, X.ITEM_DESCRIPTION, X.ITEM_INFO_CAPTION,
    X.ITEM_ORDER_TYPE, X.ITEM_NUMBERING, X.ITEM_BULLET, X.ITEM_REF_TYPE, X.ITEM_ACTIVATION_ON, X.ITEM_VALUE,
    X.ITEM_NOTE, X.COMPLETED, X.COMPLETED_ON, X.COMPLETED_BY, X.CHECKED, X.CHECKED_ON, X.CHECKED_BY,
    X.PARENT_ITEM_NAME, X.ITEM_PATH, cast(char_length(X.ITEM_PATH) / 29 - 1 as integer) as DISTANCE
from (select Q.AUDIT_ID, Q.STEPITEM_ID, Q.ITEM_ID, Q.PARENT_ID, Q.ITEM_NO, Q.ITEM_SHIF, Q.ITEM_NAME,
        Q.ITEM_WEIGHT_ON_Y, Q.ITEM_WEIGHT_ON_N, Q.ITEM_DEFAULT_VALUE, Q.ITEM_ACTIVE, Q.ITEM_DESCRIPTION,
        Q.ITEM_INFO_CAPTION, Q.ITEM_ORDER_TYPE, Q.ITEM_NUMBERING, Q.ITEM_BULLET, Q.ITEM_REF_TYPE, Q.ITEM_ACTIVATION_ON,
        coalesce(iif(A.ITEM_IS_ENABLED = 1, A.ITEM_VALUE, null), Q.ITEM_DEFAULT_VALUE) as ITEM_VALUE, A.ITEM_NOTE,
        coalesce(A.COMPLETED, 0) as COMPLETED, A.COMPLETED_ON, A.COMPLETED_BY, coalesce(A.CHECKED, 0) as CHECKED,
        A.CHECKED_ON, A.CHECKED_BY, U.ITEM_NAME as PARENT_ITEM_NAME,
        CHECKLIST_QUESTION_PATH(Q.AUDIT_ID, Q.ITEM_ID) as ITEM_PATH
    from AS_IT_CHECKLIST_ITEMS Q
    left join AD_IT_CHECKLIST_ITEMS A on A.ITEM_ID = Q.ITEM_ID and A.AUDIT_ID = Q.AUDIT_ID
    left join AS_IT_CHECKLIST_ITEMS U on U.ITEM_ID = Q.PARENT_ID and U.AUDIT_ID = Q.AUDIT_ID
    where @tb_readable(Q.AUDIT_ID) and USER_ITEM_LEVEL(Q.AUDIT_ID, Q.STEPITEM_ID) > 1) X;
