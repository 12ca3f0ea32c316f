-- The papers linked to one record of another kind, with their working state, as the step-item lists show them:
-- those that a risk or a line of the statements activates, the substantive procedures of a risk and the control
-- tests of a control activity. Each view reads the papers through VIEW_USER_AUDIT_STEP_ITEMS_NC, so that a user sees
-- only the papers of the engagements on whose team he is.

@macro step_item_list_columns(I)
${I}.ITEM_ID, ${I}.AUDIT_ID, ${I}.ITEM_NO, ${I}.ITEM_SHIF, ${I}.ITEM_NAME, ${I}.ITEM_DESC, ${I}.ITEM_TYPE,
    ${I}.STEP_ID, ${I}.ITEM_EXPECTED_DURATION, ${I}.COMPLETED, ${I}.COMPLETED_ON, ${I}.COMPLETED_BY, ${I}.CHECKED,
    ${I}.CHECKED_ON, ${I}.CHECKED_BY, ${I}.CHECKED_BY_MANAGER, ${I}.CHECKED_BY_MANAGER_ON, ${I}.CHECKED_BY_MANAGER_BY,
    ${I}.CHECKED_BY_PARTNER, ${I}.CHECKED_BY_PARTNER_ON, ${I}.CHECKED_BY_PARTNER_BY, ${I}.HAS_COMMENT,
    ${I}.ATTACHMENTS_COUNT, ${I}.FOLDER_ID, ${I}.DOCUMENT_NUMBER, ${I}.ITEM_TBD, ${I}.ITEM_TBC
@end

-- The papers whose rule is to be active on risk (OBJECT_TYPE 2) and that a risk activates: through a line of the
-- rule that the risk concerns (a line of the statement of financial position only for a significant risk), or through
-- a line and an assertion of the rule that the risk concerns both.
@rights Audits read
create view VIEW_USER_RISK_ACTIVATED_ITEMS as
select @step_item_list_columns(I), A.RISK_ID
from (
    select R.OBJECT_ID as ITEM_ID, R.AUDIT_ID, L.RISK_ID
    from AS_AUDIT_ACTIVATOR_SFPITEMS R
    join AD_RISK_SFPITEMS L on L.ACCOUNTITEM_ID = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
    join AUDIT_RISK_REGISTER K on K.RISK_ID = L.RISK_ID and K.IS_SIGNIFICANT = 1
    where R.OBJECT_TYPE = 2 and R.IS_RISK_SIGNIFICANT = 1
    union
    select R.OBJECT_ID, R.AUDIT_ID, L.RISK_ID
    from AS_AUDIT_ACTIVATOR_ISITEMS R
    join AD_RISK_ISITEMS L on L.ACCOUNTISITEM_ID = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
    where R.OBJECT_TYPE = 2 and R.IS_RISK_SIGNIFICANT = 1
    union
    select R.OBJECT_ID, R.AUDIT_ID, L.RISK_ID
    from AS_AUDIT_ACTIVATOR_SFPITEMS_ATS R
    join AD_RISK_SFPITEMS L on L.ACCOUNTITEM_ID = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
    join AD_RISK_ASSERTS S on S.RISK_ID = L.RISK_ID and S.ASSERTION_ID = R.ASSERTION_ID and S.AUDIT_ID = R.AUDIT_ID
    where R.OBJECT_TYPE = 2 and R.IS_RISK_SIGNIFICANT = 1
    union
    select R.OBJECT_ID, R.AUDIT_ID, L.RISK_ID
    from AS_AUDIT_ACTIVATOR_ISITEMS_ATS R
    join AD_RISK_ISITEMS L on L.ACCOUNTISITEM_ID = R.ITEM_ID and L.AUDIT_ID = R.AUDIT_ID
    join AD_RISK_ASSERTS S on S.RISK_ID = L.RISK_ID and S.ASSERTION_ID = R.ASSERTION_ID and S.AUDIT_ID = R.AUDIT_ID
    where R.OBJECT_TYPE = 2 and R.IS_RISK_SIGNIFICANT = 1) A
join AS_AUDIT_ACTIVATOR_OBJECTS O
    on O.OBJECT_ID = A.ITEM_ID and O.OBJECT_TYPE = 2 and O.AUDIT_ID = A.AUDIT_ID and O.ACTIVATED_ON_RISK = 1
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID;

-- The papers whose rule names a line of one statement, by itself or with an assertion, while the rule is to be active
-- on tests, on substantive procedures or on risk.
@macro line_activated_items(VIEW, LINES, LINE_ID)
@rights Audits read
create view ${VIEW} as
select @step_item_list_columns(I), A.${LINE_ID}
from (
    select R.OBJECT_ID as ITEM_ID, R.AUDIT_ID, R.ITEM_ID as ${LINE_ID}
    from AS_AUDIT_ACTIVATOR_${LINES} R where R.OBJECT_TYPE = 2
    union
    select R.OBJECT_ID, R.AUDIT_ID, R.ITEM_ID
    from AS_AUDIT_ACTIVATOR_${LINES}_ATS R where R.OBJECT_TYPE = 2) A
join AS_AUDIT_ACTIVATOR_OBJECTS O on O.OBJECT_ID = A.ITEM_ID and O.OBJECT_TYPE = 2 and O.AUDIT_ID = A.AUDIT_ID
    and (O.ACTIVATED_ON_TEST = 1 or O.ACTIVATED_ON_SP = 1 or O.ACTIVATED_ON_RISK = 1)
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = A.ITEM_ID and I.AUDIT_ID = A.AUDIT_ID;
@end

@line_activated_items(VIEW_USER_SFP_R_ACTIVATED_ITS, SFPITEMS, ACCOUNTITEM_ID)
@line_activated_items(VIEW_USER_IS_R_ACTIVATED_ITS, ISITEMS, ACCOUNTISITEM_ID)

-- That a paper is a risk's substantive procedure or tests a control activity is written in the paper, so these two
-- lists name only the papers that the member may read, as a return's views of those links do
-- (VIEW_USER_AD_RISK_SP_S, VIEW_USER_AD_CA_SP_S). A test he may not read still counts in the activity's number of
-- tests.

-- The papers that are a risk's substantive procedures.
@rights Audits read
create view VIEW_USER_RISK_SUBSTANTIVEPROC as
select @step_item_list_columns(I), P.RISK_ID
from AD_RISK_SUBSTANTIVE_PROCEDURES P
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = P.ITEM_ID and I.AUDIT_ID = P.AUDIT_ID
where I.ACTUAL_ACCESS_LEVEL > 1;

-- The papers that test a control activity, while they are active in the engagement, with the score that the
-- activity's assessment counts of each: none for a paper that has none.
@rights Audits read
create view VIEW_USER_CA_CONTROLTESTS as
select @step_item_list_columns(I), T.ACTION_ID, @control_test_score(I) as DOCUMENT_SCORE
from AD_CA_CONTROL_TESTS T
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = T.AUDIT_ID
where I.ITEM_ACTIVE = 1 and I.ACT_IS_ACTIVE = 1 and I.ACTUAL_ACCESS_LEVEL > 1;
