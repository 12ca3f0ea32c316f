-- The preliminary assessment of an engagement's control activities: five yes/no answers per activity, scored by the
-- engagement's weights, and the papers that test it, scored by what was written in them. Each score is ranked by the
-- row of its level table with the greatest MIN_SCORE not above it; a score below every row, or none, has no level.

-- A level table of scores: each row ranks the scores from its MIN_SCORE up, with whether that level is accepted.
@macro score_level_table(TABLE, ACCEPTED)
@rights all read
create table ${TABLE} (
    MIN_SCORE      smallint not null primary key,
    MAX_SCORE      smallint not null,
    SCORE_RESULT   smallint not null,
    ${ACCEPTED}    DOM_BOOLEAN not null,
    RESULT_CAPTION varchar(40) not null
);
@end

@macro score_level_row(TABLE, ACCEPTED, MIN_SCORE, MAX_SCORE, RESULT, IS_ACCEPTED, CAPTION)
insert into ${TABLE} (MIN_SCORE, MAX_SCORE, SCORE_RESULT, ${ACCEPTED}, RESULT_CAPTION)
values (${MIN_SCORE}, ${MAX_SCORE}, ${RESULT}, ${IS_ACCEPTED}, ${CAPTION});
@end

@score_level_table(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED)
@score_level_table(CONTROL_TEST_SCORE_TABLE, TEST_ACCEPTED)

@score_level_row(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED, 0, 40, 1, 0, 'No control')
@score_level_row(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED, 41, 59, 2, 0, 'Poor control')
@score_level_row(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED, 60, 75, 3, 0, 'Needs improvement')
@score_level_row(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED, 76, 90, 4, 1, 'Acceptable')
@score_level_row(CONTROL_SCORE_TABLE, CONTROL_ACCEPTED, 91, 100, 5, 1, 'Satisfying')

@score_level_row(CONTROL_TEST_SCORE_TABLE, TEST_ACCEPTED, 0, 59, 1, 0, 'Do not comply')
@score_level_row(CONTROL_TEST_SCORE_TABLE, TEST_ACCEPTED, 60, 74, 3, 0, 'Partially comply')
@score_level_row(CONTROL_TEST_SCORE_TABLE, TEST_ACCEPTED, 75, 100, 5, 1, 'Complete')

-- The points of one answer of the assessment S by the weights W of its question; a missing weight counts 0.
@macro answer_points(ANSWER, QUESTION)
iif(S.${ANSWER} = 1, coalesce(W.${QUESTION}_Y, 0), coalesce(W.${QUESTION}_N, 0))
@end

-- The five answers in the order of the questions, given as the columns that hold them.
@macro answers_points(PLANNED, SUITABLE, EMBEDDED, IN_SERIES, EFFECTIVE)
@answer_points(${PLANNED}, IS_APPROPRIATELY_PLANNED)
    + @answer_points(${SUITABLE}, IS_PERSON_SUITABLE)
    + @answer_points(${EMBEDDED}, IS_EMBEDDED)
    + @answer_points(${IN_SERIES}, IS_PERFORMED_IN_SERIES)
    + @answer_points(${EFFECTIVE}, IS_EFFECTIVE)
@end

-- The score of a paper I (ITEM_TYPE, AUDIT_ID, ITEM_ID) that tests a control activity: a checklist scores its points,
-- a questionnaire its score, any other paper its document score; none when it has none, a checklist without questions
-- too.
@macro control_test_score(I)
cast(case ${I}.ITEM_TYPE
    when 'sitChecklist' then
        (select cast(sum(@checklist_answer_points(CQ, CA)) as bigint)
        from AS_IT_CHECKLIST_ITEMS CQ
        left join AD_IT_CHECKLIST_ITEMS CA on CA.ITEM_ID = CQ.ITEM_ID and CA.AUDIT_ID = CQ.AUDIT_ID
        where CQ.AUDIT_ID = ${I}.AUDIT_ID and CQ.STEPITEM_ID = ${I}.ITEM_ID)
    when 'sitQuestionnaire' then
        (select Q.QUESTIONNAIRE_SCORE from AD_IT_QUESTIONNAIRE_DETAILS Q
        where Q.AUDIT_ID = ${I}.AUDIT_ID and Q.ITEM_ID = ${I}.ITEM_ID)
    else
        (select D.DOCUMENT_SCORE from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = ${I}.AUDIT_ID and D.ITEM_ID = ${I}.ITEM_ID)
end as integer)
@end

-- Per assessed activity: how many papers test it, and the average (truncated), least and greatest score of those the
-- member may read that are active in the engagement (none when none of them has a score); the points of its answers
-- and of its answers by design.
@rights Audits read
create view VIEW_AUDIT_CONTROL_SCORES as
select S.ACTION_ID, S.AUDIT_ID,
    (select count(*) from AD_CA_CONTROL_TESTS T where T.AUDIT_ID = S.AUDIT_ID and T.ACTION_ID = S.ACTION_ID)
        as TEST_COUNT,
    V.AVG_TEST_SCORE, V.MIN_TEST_SCORE, V.MAX_TEST_SCORE,
    @answers_points(@control_answers()) as CONTROL_SCORE,
    @answers_points(IS_APPROPRIATELY_PLANNED_BD, IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD,
        IS_EFFECTIVE_BD) as CONTROL_SCORE_BD
from AUDIT_CONTROL_ACTIONS_ASSESS S
left join AUDIT_CONTROL_ACTIONS_AS_WEI W on W.AUDIT_ID = S.AUDIT_ID
left join (select P.AUDIT_ID, P.ACTION_ID, cast(trunc(avg(P.SCORE)) as integer) as AVG_TEST_SCORE,
        min(P.SCORE) as MIN_TEST_SCORE, max(P.SCORE) as MAX_TEST_SCORE
    from (select T.AUDIT_ID, T.ACTION_ID, @control_test_score(I) as SCORE
        from AD_CA_CONTROL_TESTS T
        join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.AUDIT_ID = T.AUDIT_ID and I.ITEM_ID = T.ITEM_ID
        where I.ITEM_ACTIVE = 1 and I.ACT_IS_ACTIVE = 1 and I.ACTUAL_ACCESS_LEVEL > 1) P
    group by P.AUDIT_ID, P.ACTION_ID) V on V.AUDIT_ID = S.AUDIT_ID and V.ACTION_ID = S.ACTION_ID
where @ca_readable(S.AUDIT_ID);

-- The level row of SCORE in TABLE, as ALIAS.
@macro score_level(TABLE, ALIAS, SCORE)
left join ${TABLE} ${ALIAS}
    on ${ALIAS}.MIN_SCORE = (select max(L.MIN_SCORE) from ${TABLE} L where L.MIN_SCORE <= ${SCORE})
@end

-- The level of a score, joined as ALIAS: whether it is accepted, its result and its caption, named with PREFIX and the
-- suffixes ACCEPT, RESULT and CAPTION.
@macro score_level_columns(ALIAS, ACCEPTED, PREFIX, ACCEPT)
${ALIAS}.${ACCEPTED} as ${PREFIX}_${ACCEPT}, ${ALIAS}.SCORE_RESULT as ${PREFIX}_RESULT,
    ${ALIAS}.RESULT_CAPTION as ${PREFIX}_CAPTION
@end

-- A column of the scores C of an assessment S: the server computes the expressions of a view that is joined outside
-- before it knows whether the row is there, so the scores of a missing assessment are emptied here.
@macro assessed(COLUMN)
iif(S.ACTION_ID is null, null, C.${COLUMN})
@end

-- Every activity of the engagements whose activities the member may read, with its assessment: the answers are 0 and
-- the counts and scores empty until the first answer is stored, even when papers test it.
@rights Audits read
create view VIEW_AUDIT_CONTROL_ACTION_ASSE as
select A.ACTION_ID, A.AUDIT_ID, A.ACTION_CODE, A.ACTION_NAME, A.ACTION_DESCRIPTION, A.ACTION_CONTROL_COMPONENT,
    A.ACTION_TYPE, A.AFFECT_STATEMENTS, A.AFFECTS_IMPACT, A.AFFECTS_LIKELIHOOD,
    @control_answers_or_no(),
    coalesce(S.IS_APPROPRIATELY_PLANNED_BD, 0) as IS_APPROPRIATELY_PLANNED_BD,
    coalesce(S.IS_PERSON_SUITABLE_BD, 0) as IS_PERSON_SUITABLE_BD,
    coalesce(S.IS_EMBEDDED_BD, 0) as IS_EMBEDDED_BD,
    coalesce(S.IS_PERFORMED_IN_SERIES_BD, 0) as IS_PERFORMED_IN_SERIES_BD,
    coalesce(S.IS_EFFECTIVE_BD, 0) as IS_EFFECTIVE_BD,
    coalesce(S.TEST_CONTROL, 0) as TEST_CONTROL,
    @assessed(TEST_COUNT) as CONTROL_TESTS_COUNT,
    @assessed(AVG_TEST_SCORE) as CONTROL_TESTS_AVG,
    @score_level_columns(TA, TEST_ACCEPTED, CONTROL_TESTS_AVG_SCORE, ACCEPT),
    @assessed(MIN_TEST_SCORE) as CONTROL_TESTS_MIN,
    @score_level_columns(TN, TEST_ACCEPTED, CONTROL_TESTS_MIN_SCORE, ACCEPT),
    @assessed(MAX_TEST_SCORE) as CONTROL_TESTS_MAX,
    @score_level_columns(TX, TEST_ACCEPTED, CONTROL_TESTS_MAX_SCORE, ACCEPT),
    @assessed(CONTROL_SCORE) as CONTROL_SCORE, @score_level_columns(CS, CONTROL_ACCEPTED, CONTROL_SCORE, ACCEPTED),
    @assessed(CONTROL_SCORE_BD) as CONTROL_SCORE_BD,
    @score_level_columns(CB, CONTROL_ACCEPTED, CONTROL_SCORE_BD, ACCEPTED)
from VIEW_USER_CONTROL_ACTIONS A
left join AUDIT_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = A.ACTION_ID and S.AUDIT_ID = A.AUDIT_ID
left join VIEW_AUDIT_CONTROL_SCORES C on C.ACTION_ID = A.ACTION_ID and C.AUDIT_ID = A.AUDIT_ID
@score_level(CONTROL_TEST_SCORE_TABLE, TA, @assessed(AVG_TEST_SCORE))
@score_level(CONTROL_TEST_SCORE_TABLE, TN, @assessed(MIN_TEST_SCORE))
@score_level(CONTROL_TEST_SCORE_TABLE, TX, @assessed(MAX_TEST_SCORE))
@score_level(CONTROL_SCORE_TABLE, CS, @assessed(CONTROL_SCORE))
@score_level(CONTROL_SCORE_TABLE, CB, @assessed(CONTROL_SCORE_BD));

-- The name the assessment's report and scripts know it by.
@rights Audits read
create view VIEW_CONTROL_ACTIONS_ASSESSMENT as
select A.* from VIEW_AUDIT_CONTROL_ACTION_ASSE A;

-- The assessment of the activities that GET_USER_STEP_CONTROL_ACTIONS finds in the papers of a section and of the
-- sections below it, each once, for the members who may read the engagement's activities: the columns of
-- VIEW_CONTROL_ACTIONS_ASSESSMENT.
@rights Audits read
create procedure GET_USER_STEP_CA_ASSESSMENT (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
returns (ACTION_ID DOM_ID, AUDIT_ID DOM_ID, ACTION_CODE varchar(20), ACTION_NAME varchar(1024),
    ACTION_DESCRIPTION varchar(4096), ACTION_CONTROL_COMPONENT smallint, ACTION_TYPE smallint,
    AFFECT_STATEMENTS smallint, AFFECTS_IMPACT smallint, AFFECTS_LIKELIHOOD smallint,
    IS_APPROPRIATELY_PLANNED integer, IS_PERSON_SUITABLE integer, IS_EMBEDDED integer,
    IS_PERFORMED_IN_SERIES integer, IS_EFFECTIVE integer, IS_APPROPRIATELY_PLANNED_BD integer,
    IS_PERSON_SUITABLE_BD integer, IS_EMBEDDED_BD integer, IS_PERFORMED_IN_SERIES_BD integer,
    IS_EFFECTIVE_BD integer, TEST_CONTROL integer, CONTROL_TESTS_COUNT bigint, CONTROL_TESTS_AVG integer,
    CONTROL_TESTS_AVG_SCORE_ACCEPT smallint, CONTROL_TESTS_AVG_SCORE_RESULT smallint,
    CONTROL_TESTS_AVG_SCORE_CAPTION varchar(40), CONTROL_TESTS_MIN integer, CONTROL_TESTS_MIN_SCORE_ACCEPT smallint,
    CONTROL_TESTS_MIN_SCORE_RESULT smallint, CONTROL_TESTS_MIN_SCORE_CAPTION varchar(40), CONTROL_TESTS_MAX integer,
    CONTROL_TESTS_MAX_SCORE_ACCEPT smallint, CONTROL_TESTS_MAX_SCORE_RESULT smallint,
    CONTROL_TESTS_MAX_SCORE_CAPTION varchar(40), CONTROL_SCORE bigint, CONTROL_SCORE_ACCEPTED smallint,
    CONTROL_SCORE_RESULT smallint, CONTROL_SCORE_CAPTION varchar(40), CONTROL_SCORE_BD bigint,
    CONTROL_SCORE_BD_ACCEPTED smallint, CONTROL_SCORE_BD_RESULT smallint, CONTROL_SCORE_BD_CAPTION varchar(40))
as
begin
    for select A.ACTION_ID, A.AUDIT_ID, A.ACTION_CODE, A.ACTION_NAME, A.ACTION_DESCRIPTION, A.ACTION_CONTROL_COMPONENT,
        A.ACTION_TYPE, A.AFFECT_STATEMENTS, A.AFFECTS_IMPACT, A.AFFECTS_LIKELIHOOD, A.IS_APPROPRIATELY_PLANNED,
        A.IS_PERSON_SUITABLE, A.IS_EMBEDDED, A.IS_PERFORMED_IN_SERIES, A.IS_EFFECTIVE,
        A.IS_APPROPRIATELY_PLANNED_BD, A.IS_PERSON_SUITABLE_BD, A.IS_EMBEDDED_BD, A.IS_PERFORMED_IN_SERIES_BD,
        A.IS_EFFECTIVE_BD, A.TEST_CONTROL, A.CONTROL_TESTS_COUNT, A.CONTROL_TESTS_AVG,
        A.CONTROL_TESTS_AVG_SCORE_ACCEPT, A.CONTROL_TESTS_AVG_SCORE_RESULT, A.CONTROL_TESTS_AVG_SCORE_CAPTION,
        A.CONTROL_TESTS_MIN, A.CONTROL_TESTS_MIN_SCORE_ACCEPT, A.CONTROL_TESTS_MIN_SCORE_RESULT,
        A.CONTROL_TESTS_MIN_SCORE_CAPTION, A.CONTROL_TESTS_MAX, A.CONTROL_TESTS_MAX_SCORE_ACCEPT,
        A.CONTROL_TESTS_MAX_SCORE_RESULT, A.CONTROL_TESTS_MAX_SCORE_CAPTION, A.CONTROL_SCORE,
        A.CONTROL_SCORE_ACCEPTED, A.CONTROL_SCORE_RESULT, A.CONTROL_SCORE_CAPTION, A.CONTROL_SCORE_BD,
        A.CONTROL_SCORE_BD_ACCEPTED, A.CONTROL_SCORE_BD_RESULT, A.CONTROL_SCORE_BD_CAPTION
        from GET_USER_STEP_CONTROL_ACTIONS(:ASTEP_ID, :AAUDIT_ID) P
        join VIEW_AUDIT_CONTROL_ACTION_ASSE A on A.AUDIT_ID = P.AUDIT_ID_OUT and A.ACTION_ID = P.ACTION_ID
        order by A.ACTION_NAME
        into :ACTION_ID, :AUDIT_ID, :ACTION_CODE, :ACTION_NAME, :ACTION_DESCRIPTION, :ACTION_CONTROL_COMPONENT,
            :ACTION_TYPE, :AFFECT_STATEMENTS, :AFFECTS_IMPACT, :AFFECTS_LIKELIHOOD, :IS_APPROPRIATELY_PLANNED,
            :IS_PERSON_SUITABLE, :IS_EMBEDDED, :IS_PERFORMED_IN_SERIES, :IS_EFFECTIVE, :IS_APPROPRIATELY_PLANNED_BD,
            :IS_PERSON_SUITABLE_BD, :IS_EMBEDDED_BD, :IS_PERFORMED_IN_SERIES_BD, :IS_EFFECTIVE_BD, :TEST_CONTROL,
            :CONTROL_TESTS_COUNT, :CONTROL_TESTS_AVG, :CONTROL_TESTS_AVG_SCORE_ACCEPT,
            :CONTROL_TESTS_AVG_SCORE_RESULT, :CONTROL_TESTS_AVG_SCORE_CAPTION, :CONTROL_TESTS_MIN,
            :CONTROL_TESTS_MIN_SCORE_ACCEPT, :CONTROL_TESTS_MIN_SCORE_RESULT, :CONTROL_TESTS_MIN_SCORE_CAPTION,
            :CONTROL_TESTS_MAX, :CONTROL_TESTS_MAX_SCORE_ACCEPT, :CONTROL_TESTS_MAX_SCORE_RESULT,
            :CONTROL_TESTS_MAX_SCORE_CAPTION, :CONTROL_SCORE, :CONTROL_SCORE_ACCEPTED, :CONTROL_SCORE_RESULT,
            :CONTROL_SCORE_CAPTION, :CONTROL_SCORE_BD, :CONTROL_SCORE_BD_ACCEPTED, :CONTROL_SCORE_BD_RESULT,
            :CONTROL_SCORE_BD_CAPTION do
        suspend;
end

@macro answer_kept(COLUMN)
@changed_or_stored(${COLUMN}, A.${COLUMN})
@end

-- Stores the five answers and whether the activity is to be tested; a first answer makes the row, whose answers by
-- design, which only the methodology gives, are then 0.
@rights Audits
create procedure UPDATE_AUDIT_CA_ASSESSMENT (ACTION_ID DOM_ID, AUDIT_ID DOM_ID, IS_APPROPRIATELY_PLANNED smallint,
    IS_PERSON_SUITABLE smallint, IS_EMBEDDED smallint, IS_PERFORMED_IN_SERIES smallint, IS_EFFECTIVE smallint,
    TEST_CONTROL smallint, CHANGED_COLUMNS varchar(200) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    execute procedure CHECK_CONTROL_OF_AUDIT(ACTION_ID, AUDIT_ID);
    -- CHANGED_COLUMNS, where given, names between commas the answers that the window changed (",IS_EFFECTIVE,"), and
    -- only those are written: a colleague may have given another answer since the window read the activity, and the
    -- answer it read would put his back. Without it every answer is written.
    if (CHANGED_COLUMNS is not null) then
        select @answer_kept(IS_APPROPRIATELY_PLANNED), @answer_kept(IS_PERSON_SUITABLE), @answer_kept(IS_EMBEDDED),
            @answer_kept(IS_PERFORMED_IN_SERIES), @answer_kept(IS_EFFECTIVE), @answer_kept(TEST_CONTROL)
        from AUDIT_CONTROL_ACTIONS_ASSESS A where A.ACTION_ID = :ACTION_ID and A.AUDIT_ID = :AUDIT_ID
        with lock
        into :IS_APPROPRIATELY_PLANNED, :IS_PERSON_SUITABLE, :IS_EMBEDDED, :IS_PERFORMED_IN_SERIES, :IS_EFFECTIVE,
            :TEST_CONTROL;
    -- The activity's first answer may be a colleague's too, given at the same moment: the later one is told so.
    begin
        update or insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, @control_answers(), TEST_CONTROL)
        values (:ACTION_ID, :AUDIT_ID, coalesce(:IS_APPROPRIATELY_PLANNED, 0), coalesce(:IS_PERSON_SUITABLE, 0),
            coalesce(:IS_EMBEDDED, 0), coalesce(:IS_PERFORMED_IN_SERIES, 0), coalesce(:IS_EFFECTIVE, 0),
            coalesce(:TEST_CONTROL, 0))
        matching (ACTION_ID, AUDIT_ID);
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
end

-- A paper that tests the activity: one of the engagement's that the member may read.
@rights Audits
create procedure ADD_AD_CA_CONTROL_TESTS (ACTION_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    execute procedure CHECK_CONTROL_OF_AUDIT(ACTION_ID, AUDIT_ID);
    if (not exists (select 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
        @missing_unless_there(AS_AUDIT_STEP_ITEMS, AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID, ERRNOPERMISSIONS)
    if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRNOPERMISSIONS;
    @link_made_once(AD_CA_CONTROL_TESTS, ACTION_ID, ITEM_ID)
end

-- A paper is taken off the activity's tests by a member who may read it, as it was linked: one he may not read stays a
-- test, counted and scored for those who may. He is refused such a paper whether it tests the activity or not, so
-- that the answer tells him nothing of its links; a paper gone meanwhile took its links with it.
@rights Audits
create procedure DELETE_AD_CA_CONTROL_TESTS (ACTION_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_CONTROLS(AUDIT_ID);
    if (exists (select 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)
        and USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRNOPERMISSIONS;
    @link_taken_away(AD_CA_CONTROL_TESTS, ACTION_ID, ITEM_ID)
end
