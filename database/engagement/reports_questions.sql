-- The "discussed" mark of a working paper's issues of one kind: to discuss with the team, with the client, and those
-- brought over from the previous engagement. The mark is written in the paper as its issues are, so it changes as the
-- paper's content does (CHECK_CAN_CHANGE_ITEM_CONTENT): by a member with full access while the engagement is open, and
-- of a completed or checked paper only as its sign-off allows. A paper without issues of the kind has no mark to set.

@macro discuss_questions(PROCEDURE, TABLE)
@rights Audits
create procedure ${PROCEDURE} (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, DISCUSSED smallint)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    update ${TABLE} set QUESTIONS_DISCUSSED = iif(:DISCUSSED = 1, 1, 0)
    where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID;
end
@end

@discuss_questions(DISCUSS_TEAM_QUESTIONS, AD_DOCUMENT_TEAM_QUESTIONS)
@discuss_questions(DISCUSS_CUSTOMER_QUESTIONS, AD_DOCUMENT_CUSTOMER_QUESTIONS)
@discuss_questions(DISCUSS_PREVAUDIT_QUESTIONS, AD_DOCUMENT_PREVAUDIT_QUESTIONS)

-- The issues of one kind as the questions report lists them, of the papers that the member may read, each with whether
-- he may mark it now (MAY_MARK 1), as the procedure above judges it, so that the report offers the mark only there.
@macro report_questions(VIEW, TABLE)
@rights Audits read
create view ${VIEW} as
select Q.ITEM_ID, Q.AUDIT_ID, Q.QUESTIONS, Q.QUESTIONS_DISCUSSED,
    USER_CAN_CHANGE_ITEM_CONTENT(Q.AUDIT_ID, Q.ITEM_ID) as MAY_MARK
from ${TABLE} Q
where USER_ITEM_LEVEL(Q.AUDIT_ID, Q.ITEM_ID) > 1;
@end

@report_questions(VIEW_REPORT_TEAM_QUESTIONS, AD_DOCUMENT_TEAM_QUESTIONS)
@report_questions(VIEW_REPORT_CUSTOMER_QUESTIONS, AD_DOCUMENT_CUSTOMER_QUESTIONS)
@report_questions(VIEW_REPORT_PREVAUDIT_QUESTIONS, AD_DOCUMENT_PREVAUDIT_QUESTIONS)
