-- The risks of an engagement or of one section laid out by their assessment: the register of a section, the risks
-- with their three rating pairs and how many control activities and substantive procedures answer them, the count of
-- risks per likelihood and impact, and how far effective control activities cover each assertion of a risk in its
-- statement lines. A section covers its papers and those of every section below it. Everything here is read by the
-- members who may read the engagement's root, as the register is.

-- The condition that keeps risk R to those identified in a paper of section STEP or of a section below it that the
-- current employee may read: that a paper he may not read names a risk is part of what is written in it.
@macro risk_in_section(R, STEP)
exists (select 1 from AD_DOCUMENT_RISK_IDENTIFIED IDENT
    join AS_AUDIT_STEP_ITEMS IDENT_ITEM on IDENT_ITEM.AUDIT_ID = IDENT.AUDIT_ID and IDENT_ITEM.ITEM_ID = IDENT.ITEM_ID
    join AS_AUDIT_STEP_LINKS IDENT_STEP on IDENT_STEP.AUDIT_ID = IDENT_ITEM.AUDIT_ID
        and IDENT_STEP.ID_FROM = IDENT_ITEM.STEP_ID
    where IDENT.AUDIT_ID = ${R}.AUDIT_ID and IDENT.RISK_ID = ${R}.RISK_ID and IDENT_STEP.ID_TO = ${STEP}
        and USER_ITEM_LEVEL(IDENT.AUDIT_ID, IDENT.ITEM_ID) > 1)
@end

-- The register of a section: each risk once, however many of its papers name it.
@rights Audits read
create procedure GET_USER_STEP_RISK_REGISTER (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
returns (RISK_ID DOM_ID, AUDIT_ID DOM_ID, RISK_NAME varchar(1024), RISK_LIKELIHOOD smallint, RISK_IMPACT smallint,
    RISK_DESCRIPTION varchar(4096), RISK_SCORE bigint, IS_FRAUD_RISK smallint, AFFECT_STATEMENTS smallint,
    AFFECT_MATERIALITY smallint, RISK_LEVEL integer, IS_SIGNIFICANT smallint, RISK_CODE varchar(20))
as
begin
    for select R.RISK_ID, R.AUDIT_ID, R.RISK_NAME, R.RISK_LIKELIHOOD, R.RISK_IMPACT, R.RISK_DESCRIPTION, R.RISK_SCORE,
            R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.RISK_LEVEL, R.IS_SIGNIFICANT, R.RISK_CODE
        from VIEW_USER_RISK_REGISTER R
        where R.AUDIT_ID = :AAUDIT_ID and @risk_in_section(R, :ASTEP_ID)
        order by R.RISK_NAME
        into :RISK_ID, :AUDIT_ID, :RISK_NAME, :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_DESCRIPTION, :RISK_SCORE,
            :IS_FRAUD_RISK, :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :RISK_LEVEL, :IS_SIGNIFICANT, :RISK_CODE
    do
        suspend;
end

-- Every risk with the levels of its three scores, its control activities, how many of them are assessed effective,
-- and its substantive procedures among the active papers that the member may read; a count of none is null.
@rights Audits read
create view VIEW_USER_RISK_REGISTER_MATRIX as
select R.RISK_ID, R.AUDIT_ID, R.RISK_CODE, R.RISK_NAME, R.RISK_DESCRIPTION, R.RISK_LIKELIHOOD, R.RISK_IMPACT,
    R.RISK_SCORE, T.RISK_LEVEL, R.RISK_LIKELIHOOD_CAI, R.RISK_IMPACT_CAI, R.RISK_SCORE_CAI,
    TC.RISK_LEVEL as RISK_LEVEL_CAI, R.RESIDUAL_RISK_LIKELIHOOD, R.RESIDUAL_RISK_IMPACT, R.RESIDUAL_RISK_SCORE,
    TR.RISK_LEVEL as RESIDUAL_RISK_LEVEL, R.IS_FRAUD_RISK, R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.IS_SIGNIFICANT,
    R.RISK_TYPE, R.RISK_CATEGORY,
    nullif((select count(*) from AD_RISK_CONTROL_ACTIONS C where C.RISK_ID = R.RISK_ID and C.AUDIT_ID = R.AUDIT_ID), 0)
        as CA_COUNT,
    nullif((select count(*) from AD_RISK_CONTROL_ACTIONS C
        join AUDIT_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = C.ACTION_ID and S.AUDIT_ID = C.AUDIT_ID
        where C.RISK_ID = R.RISK_ID and C.AUDIT_ID = R.AUDIT_ID and S.IS_EFFECTIVE = 1), 0) as CA_EFFECTIVE_COUNT,
    nullif((select count(*) from AD_RISK_SUBSTANTIVE_PROCEDURES P
        join AS_AUDIT_STEP_ITEMS I on I.AUDIT_ID = P.AUDIT_ID and I.ITEM_ID = P.ITEM_ID
        where P.RISK_ID = R.RISK_ID and P.AUDIT_ID = R.AUDIT_ID and I.ITEM_ACTIVE = 1
            and USER_ITEM_LEVEL(P.AUDIT_ID, P.ITEM_ID) > 1), 0) as SP_COUNT
from AUDIT_RISK_REGISTER R
join AUDIT_RISK_SCORE_TABLE T on T.RISK_SCORE = R.RISK_SCORE
left join AUDIT_RISK_SCORE_TABLE TC on TC.RISK_SCORE = R.RISK_SCORE_CAI
left join AUDIT_RISK_SCORE_TABLE TR on TR.RISK_SCORE = R.RESIDUAL_RISK_SCORE
where @tb_readable(R.AUDIT_ID);

@macro risk_matrix_outputs()
RISK_ID DOM_ID, AUDIT_ID DOM_ID, RISK_CODE varchar(20), RISK_NAME varchar(1024), RISK_DESCRIPTION varchar(4096),
    RISK_LIKELIHOOD smallint, RISK_IMPACT smallint, RISK_SCORE bigint, RISK_LEVEL integer,
    RISK_LIKELIHOOD_CAI smallint, RISK_IMPACT_CAI smallint, RISK_SCORE_CAI bigint, RISK_LEVEL_CAI integer,
    RESIDUAL_RISK_LIKELIHOOD smallint, RESIDUAL_RISK_IMPACT smallint, RESIDUAL_RISK_SCORE bigint,
    RESIDUAL_RISK_LEVEL integer, IS_FRAUD_RISK smallint, AFFECT_STATEMENTS smallint, AFFECT_MATERIALITY smallint,
    IS_SIGNIFICANT smallint, RISK_TYPE DOM_ID, RISK_CATEGORY DOM_ID, CA_COUNT integer, CA_EFFECTIVE_COUNT integer,
    SP_COUNT integer
@end

-- The same for the risks of a section, each once.
@rights Audits read
create procedure GET_USER_STEP_RISK_REGISTER_MX (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
returns (@risk_matrix_outputs())
as
begin
    for select M.RISK_ID, M.AUDIT_ID, M.RISK_CODE, M.RISK_NAME, M.RISK_DESCRIPTION, M.RISK_LIKELIHOOD, M.RISK_IMPACT,
            M.RISK_SCORE, M.RISK_LEVEL, M.RISK_LIKELIHOOD_CAI, M.RISK_IMPACT_CAI, M.RISK_SCORE_CAI, M.RISK_LEVEL_CAI,
            M.RESIDUAL_RISK_LIKELIHOOD, M.RESIDUAL_RISK_IMPACT, M.RESIDUAL_RISK_SCORE, M.RESIDUAL_RISK_LEVEL,
            M.IS_FRAUD_RISK, M.AFFECT_STATEMENTS, M.AFFECT_MATERIALITY, M.IS_SIGNIFICANT, M.RISK_TYPE, M.RISK_CATEGORY,
            M.CA_COUNT, M.CA_EFFECTIVE_COUNT, M.SP_COUNT
        from VIEW_USER_RISK_REGISTER_MATRIX M
        where M.AUDIT_ID = :AAUDIT_ID and @risk_in_section(M, :ASTEP_ID)
        into :RISK_ID, :AUDIT_ID, :RISK_CODE, :RISK_NAME, :RISK_DESCRIPTION, :RISK_LIKELIHOOD, :RISK_IMPACT,
            :RISK_SCORE, :RISK_LEVEL, :RISK_LIKELIHOOD_CAI, :RISK_IMPACT_CAI, :RISK_SCORE_CAI, :RISK_LEVEL_CAI,
            :RESIDUAL_RISK_LIKELIHOOD, :RESIDUAL_RISK_IMPACT, :RESIDUAL_RISK_SCORE, :RESIDUAL_RISK_LEVEL,
            :IS_FRAUD_RISK, :AFFECT_STATEMENTS, :AFFECT_MATERIALITY, :IS_SIGNIFICANT, :RISK_TYPE, :RISK_CATEGORY,
            :CA_COUNT, :CA_EFFECTIVE_COUNT, :SP_COUNT
    do
        suspend;
end

-- How many risks of the engagement stand at each likelihood and impact.
@rights Audits read
create view VIEW_USER_RISKS_MATRIX as
select R.AUDIT_ID, R.RISK_LIKELIHOOD, R.RISK_IMPACT, count(*) as RISK_COUNT
from VIEW_USER_RISK_REGISTER R
group by R.AUDIT_ID, R.RISK_LIKELIHOOD, R.RISK_IMPACT;

-- The same over the risks of a section, each counted once.
@rights Audits read
create procedure GET_USER_STEP_RISKS_MATRIX (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
returns (RISK_LIKELIHOOD smallint, RISK_IMPACT smallint, RISK_COUNT integer)
as
begin
    for select R.RISK_LIKELIHOOD, R.RISK_IMPACT, count(*)
        from VIEW_USER_RISK_REGISTER R
        where R.AUDIT_ID = :AAUDIT_ID and @risk_in_section(R, :ASTEP_ID)
        group by R.RISK_LIKELIHOOD, R.RISK_IMPACT
        into :RISK_LIKELIHOOD, :RISK_IMPACT, :RISK_COUNT
    do
        suspend;
end

-- How a statement line's coverage stands: 0 the risk has no such lines, 1 every line is covered, 2 some are, 3 none.
@rights none
create function RISK_COVERAGE_STATUS (LINES integer, COVERED integer) returns smallint
as
begin
    if (LINES = 0) then
        return 0;
    if (COVERED >= LINES) then
        return 1;
    if (COVERED = 0) then
        return 3;
    return 2;
end

-- The lines of statement LINES (AD_RISK_SFPITEMS or AD_RISK_ISITEMS, with key KEY) of the risk of link A that an
-- effective control activity of that risk covers for the link's assertion (the activity's lines in CA_LINES).
@macro covered_risk_lines(LINKS, KEY, CA_LINES, CA_KEY)
(select count(*) from ${LINKS} L
    where L.AUDIT_ID = A.AUDIT_ID and L.RISK_ID = A.RISK_ID and exists (select 1 from AD_RISK_CONTROL_ACTIONS RC
        join AUDIT_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = RC.ACTION_ID and S.AUDIT_ID = RC.AUDIT_ID
        join AD_CA_ASSERTS CA on CA.AUDIT_ID = RC.AUDIT_ID and CA.ACTION_ID = RC.ACTION_ID
            and CA.ASSERTION_ID = A.ASSERTION_ID
        join ${CA_LINES} CL on CL.AUDIT_ID = RC.AUDIT_ID and CL.ACTION_ID = RC.ACTION_ID and CL.${CA_KEY} = L.${KEY}
        where RC.RISK_ID = A.RISK_ID and RC.AUDIT_ID = A.AUDIT_ID and S.IS_EFFECTIVE = 1))
@end

-- For every assertion of every risk of the engagement, or of the risks of a section when ASTEP_ID is given, the
-- coverage of the risk's lines of either statement. It answers the team's members who may read the engagement's
-- root, and refuses anyone else.
@rights Audits read
create procedure GET_RISK_MATRIX_ASSERTS (AAUDIT_ID DOM_ID, ASTEP_ID DOM_ID)
returns (RISK_ID DOM_ID, ASSERTION_ID DOM_ID, RISK_STATUS_IS smallint, RISK_STATUS_SFP smallint)
as
declare SFP_LINES integer;
declare SFP_COVERED integer;
declare IS_LINES integer;
declare IS_COVERED integer;
begin
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AAUDIT_ID);
    if (USER_AUDIT_LEVEL(AAUDIT_ID) < 2) then
        exception ERRNOPERMISSIONS;
    for select A.RISK_ID, A.ASSERTION_ID,
            (select count(*) from AD_RISK_SFPITEMS L where L.AUDIT_ID = A.AUDIT_ID and L.RISK_ID = A.RISK_ID),
            @covered_risk_lines(AD_RISK_SFPITEMS, ACCOUNTITEM_ID, AD_CA_SFPITEMS, ACCOUNTITEM_ID),
            (select count(*) from AD_RISK_ISITEMS L where L.AUDIT_ID = A.AUDIT_ID and L.RISK_ID = A.RISK_ID),
            @covered_risk_lines(AD_RISK_ISITEMS, ACCOUNTISITEM_ID, AD_CA_ISITEMS, ACCOUNTISITEM_ID)
        from AD_RISK_ASSERTS A
        where A.AUDIT_ID = :AAUDIT_ID and (:ASTEP_ID is null or @risk_in_section(A, :ASTEP_ID))
        into :RISK_ID, :ASSERTION_ID, :SFP_LINES, :SFP_COVERED, :IS_LINES, :IS_COVERED
    do
    begin
        RISK_STATUS_SFP = RISK_COVERAGE_STATUS(SFP_LINES, SFP_COVERED);
        RISK_STATUS_IS = RISK_COVERAGE_STATUS(IS_LINES, IS_COVERED);
        suspend;
    end
end

-- The control activities of each risk with their assessment, its scores and their levels, as the assessment shows
-- them: an activity not assessed yet answers no to every question and has no scores.
@rights Audits read
create view VIEW_USER_RISK_CA_ASSESSMENTS as
select L.RISK_ID, C.*
from AD_RISK_CONTROL_ACTIONS L
join VIEW_AUDIT_CONTROL_ACTION_ASSE C on C.ACTION_ID = L.ACTION_ID and C.AUDIT_ID = L.AUDIT_ID
where @tb_readable(L.AUDIT_ID);

-- A paper is made or unmade a substantive procedure of a risk by a member who may change the register and read the
-- paper, while the engagement is open; his access to the paper as it stands now, which no hold keeps.
@rights none
create procedure CHECK_CAN_LINK_RISK_PAPER (RISK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_RISKS(AUDIT_ID);
    if (not exists (select 1 from AUDIT_RISK_REGISTER where RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID)) then
        @missing_unless_there(AUDIT_RISK_REGISTER, RISK_ID = :RISK_ID and AUDIT_ID = :AUDIT_ID, ERRINCORRECTOPERATION)
    if (not exists (select 1 from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
        @missing_unless_there(AS_AUDIT_STEP_ITEMS, AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID,
            ERRRISKLINKTARGETMISSING)
    if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2) then
        exception ERRNOPERMISSIONS;
end

-- Two members who make a paper a risk's substantive procedure at the same moment make the same link: the second
-- finds the first's. One that another member takes away meanwhile, as a removal that another's meets, is told as a
-- change at the same moment, to try again.
@rights Audits
create procedure ADD_AD_RISK_SUBSTANTIVEPROC (RISK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_LINK_RISK_PAPER(RISK_ID, ITEM_ID, AUDIT_ID);
    @link_made_once(AD_RISK_SUBSTANTIVE_PROCEDURES, RISK_ID, ITEM_ID)
end

@rights Audits
create procedure DELETE_AD_CA_RISK_SUBSTANTPROC (RISK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_LINK_RISK_PAPER(RISK_ID, ITEM_ID, AUDIT_ID);
    @link_taken_away(AD_RISK_SUBSTANTIVE_PROCEDURES, RISK_ID, ITEM_ID)
end
