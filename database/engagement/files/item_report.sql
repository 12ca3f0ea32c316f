-- What a working paper's report prints of it: the paper with who completed and signed it, and its free texts. Both
-- show only the papers that the current employee may read.

@macro signer(MARK, ALIAS)
    ${ALIAS}.EMPLOYEE_NAME as ${MARK}_NAME, ${ALIAS}A.SIGN_INITIALS as ${MARK}_INITIALS
@end

@macro signer_join(MARK, ALIAS)
left join EMPLOYEE ${ALIAS} on ${ALIAS}.EMPLOYEE_ID = D.${MARK}
left join EMPLOYEE_AUDIT ${ALIAS}A on ${ALIAS}A.EMPLOYEE_ID = D.${MARK}
@end

@rights Audits read
create view VIEW_REP_AUDIT_DOCUMENTS as
select I.AUDIT_ID, I.ITEM_ID, I.ITEM_NO, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.ITEM_EXPECTED_DURATION,
    @review_mark_columns(D),
    @signer(COMPLETED_BY, EC), @signer(CHECKED_BY, EK), @signer(CHECKED_BY_MANAGER_BY, EM),
    @signer(CHECKED_BY_PARTNER_BY, EP),
    D.COMMENT, D.FOLDER_ID, S.STEP_ID, S.STEP_NAME, S.STEP_NO,
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE) as ACT_IS_ACTIVE, I.ITEM_UID, D.DOCUMENT_SCORE
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
join AS_AUDIT_STEPS S on S.STEP_ID = I.STEP_ID and S.AUDIT_ID = I.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
@signer_join(COMPLETED_BY, EC)
@signer_join(CHECKED_BY, EK)
@signer_join(CHECKED_BY_MANAGER_BY, EM)
@signer_join(CHECKED_BY_PARTNER_BY, EP)
left join VIEW_ACTIVATABLE_STEP_ITEMS A on A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID
where I.ITEM_ACTIVE = 1 and USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;

@macro document_text(TABLE, COLUMN)
    (select X.${COLUMN} from ${TABLE} X where X.ITEM_ID = I.ITEM_ID and X.AUDIT_ID = I.AUDIT_ID) as ${COLUMN}
@end

@macro document_questions(TABLE, PREFIX)
    (select X.QUESTIONS from ${TABLE} X where X.ITEM_ID = I.ITEM_ID and X.AUDIT_ID = I.AUDIT_ID) as ${PREFIX},
    coalesce((select X.QUESTIONS_DISCUSSED from ${TABLE} X where X.ITEM_ID = I.ITEM_ID and X.AUDIT_ID = I.AUDIT_ID),
        0) as ${PREFIX}_DISCUSSED
@end

-- A paper's free texts in one row, for the members who may read the paper.
@rights Audits read
create view VIEW_AD_DOCUMENT_DATA as
select I.ITEM_ID, I.AUDIT_ID,
    @document_text(AD_DOCUMENT_CONCLUSIONS, DOCUMENT_CONCLUSION),
    @document_text(AD_DOCUMENT_CONTROLLER_COMMENTS, CONTROLLER_COMMENT),
    @document_questions(AD_DOCUMENT_CUSTOMER_QUESTIONS, CUSTOMER_QUESTIONS),
    @document_text(AD_DOCUMENT_MORE_INFO, DOCUMENT_MORE_INFO),
    @document_text(AD_DOCUMENT_NEXTAUDIT_NOTES, NEXTAUDIT_NOTE),
    @document_text(AD_DOCUMENT_NOTES, DOCUMENT_NOTE),
    @document_questions(AD_DOCUMENT_PREVAUDIT_QUESTIONS, PREVAUDIT_QUESTIONS),
    @document_text(AD_DOCUMENT_REFERENCES, DOCUMENT_REFERENCES),
    @document_questions(AD_DOCUMENT_TEAM_QUESTIONS, TEAM_QUESTIONS),
    @document_text(AD_DOCUMENT_TYPE_INFO, DOCUMENT_TYPE_INFO),
    @document_text(AD_DOCUMENT_PROCEDURES, DOCUMENT_PROCEDURES),
    E.INFOERROR, coalesce(E.INFOERROR_FIXED, 0) as INFOERROR_FIXED, E.INFOERROR_FIXED_ON, E.INFOERROR_FIXED_BY
from AS_AUDIT_STEP_ITEMS I
left join AD_DOCUMENT_INFOERRORS E on E.ITEM_ID = I.ITEM_ID and E.AUDIT_ID = I.AUDIT_ID
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
where USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;
