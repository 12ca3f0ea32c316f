-- The risks of the engagement's register that were identified in a working paper.

@rights none
create table AD_DOCUMENT_RISK_IDENTIFIED (
    RISK_ID  DOM_ID not null references AUDIT_RISK_REGISTER on delete cascade,
    ITEM_ID  DOM_ID not null,
    AUDIT_ID DOM_ID not null,
    primary key (RISK_ID, ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- Each paper's identified risks with the register's columns and the level of the inherent score, for the members who
-- may read both the register (read access to the engagement's root) and the paper. A risk whose score has no level is
-- left out, as the register leaves it out.
@rights Audits read
create view VIEW_USER_AUDIT_STEPITEM_RISKS as
select L.ITEM_ID, L.AUDIT_ID, R.RISK_ID, R.RISK_CODE, R.RISK_NAME, R.RISK_DESCRIPTION, R.RISK_LIKELIHOOD,
    R.RISK_IMPACT, R.RISK_SCORE, T.RISK_LEVEL, R.RISK_LIKELIHOOD_CAI, R.RISK_IMPACT_CAI, R.RISK_SCORE_CAI,
    R.RESIDUAL_RISK_LIKELIHOOD, R.RESIDUAL_RISK_IMPACT, R.RESIDUAL_RISK_SCORE, R.IS_SIGNIFICANT, R.IS_FRAUD_RISK,
    R.AFFECT_STATEMENTS, R.AFFECT_MATERIALITY, R.RISK_CATEGORY, R.RISK_TYPE
from AD_DOCUMENT_RISK_IDENTIFIED L
join AUDIT_RISK_REGISTER R on R.RISK_ID = L.RISK_ID and R.AUDIT_ID = L.AUDIT_ID
join AUDIT_RISK_SCORE_TABLE T on T.RISK_SCORE = R.RISK_SCORE
where @tb_readable(L.AUDIT_ID) and USER_ITEM_LEVEL(L.AUDIT_ID, L.ITEM_ID) > 1;

-- A new risk of the register, identified at once in the paper given, in one call; its key is drawn as the register's
-- are, and returned. Naming it in the paper is writing in the paper, which its sign-off rules govern beside the
-- register's.
@rights Audits
create procedure ADD_AD_STEPITEM_RISK_IDENT (@risk_arguments(), ITEM_ID DOM_ID)
returns (NEW_RISK_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    execute procedure ADD_AUDIT_RISK_REGISTER(RISK_ID, AUDIT_ID, RISK_CODE, RISK_NAME, RISK_DESCRIPTION,
        RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI, RESIDUAL_RISK_LIKELIHOOD,
        RESIDUAL_RISK_IMPACT, IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY,
        RISK_TYPE)
    returning_values :NEW_RISK_ID;
    insert into AD_DOCUMENT_RISK_IDENTIFIED (RISK_ID, ITEM_ID, AUDIT_ID) values (:NEW_RISK_ID, :ITEM_ID, :AUDIT_ID);
    suspend;
end

-- The papers that each risk was identified in, with what the lists show of them, of those that the current employee
-- may read.
@rights Audits read
create view VIEW_USER_AUDIT_STEP_ITEMS_RI as
select L.RISK_ID, L.AUDIT_ID, I.ITEM_ID, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_TYPE, I.DOCUMENT_NUMBER,
    I.ITEM_ACTIVE, I.ACT_IS_ACTIVE
from AD_DOCUMENT_RISK_IDENTIFIED L
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.AUDIT_ID = L.AUDIT_ID and I.ITEM_ID = L.ITEM_ID
where I.ACTUAL_ACCESS_LEVEL > 1 and @tb_readable(L.AUDIT_ID);
