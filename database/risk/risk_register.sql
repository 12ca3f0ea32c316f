-- An engagement's risks. Their keys are unique across engagements.

@rights none @key
create table AUDIT_RISK_REGISTER (
    RISK_ID                  DOM_ID,
    AUDIT_ID                 DOM_ID not null references AUDIT_AUDITS on delete cascade,
    @risk_definitions(),
    RESIDUAL_RISK_LIKELIHOOD DOM_RISK_RATING,
    RESIDUAL_RISK_IMPACT     DOM_RISK_RATING,
    RESIDUAL_RISK_SCORE      bigint computed by (RESIDUAL_RISK_LIKELIHOOD * RESIDUAL_RISK_IMPACT)
);

@users_list_view(VIEW_RISK_REGISTER, AUDIT_RISK_REGISTER)

-- The papers that are a risk's substantive procedures.
@rights none
create table AD_RISK_SUBSTANTIVE_PROCEDURES (
    RISK_ID  DOM_ID references AUDIT_RISK_REGISTER on delete cascade,
    ITEM_ID  DOM_ID,
    AUDIT_ID DOM_ID references AUDIT_AUDITS on delete cascade,
    primary key (RISK_ID, ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);
