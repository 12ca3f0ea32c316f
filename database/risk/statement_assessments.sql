-- What the team has decided about the lines of the two statements, and which risks concern them.

@macro statement_assessments(LINES, LINE_ID, MATERIALITY, ASSESSMENTS, RISK_LINKS)
-- A line without a row is not material.
@rights none
create table ${MATERIALITY} (
    ${LINE_ID}              DOM_ID,
    AUDIT_ID                DOM_ID,
    IS_MATERIAL             DOM_BOOLEAN,
    IN_DISTRIBUTION         DOM_BOOLEAN,
    USED_MATERIALITY        bigint,
    CHANGING_REASON         DOM_MEMO,
    NOTE                    DOM_MEMO,
    DO_ANALYTICAL_PROCEDURE DOM_BOOLEAN,
    DO_CONTROL_TESTING      DOM_BOOLEAN,
    primary key (AUDIT_ID, ${LINE_ID}),
    foreign key (AUDIT_ID, ${LINE_ID}) references ${LINES} on delete cascade
);

@rights none
create table ${ASSESSMENTS} (
    ITEM_ID                 DOM_ID,
    ASSERTION_ID            DOM_ID,
    AUDIT_ID                DOM_ID,
    DO_ANALYTICAL_PROCEDURE DOM_BOOLEAN,
    DO_CONTROL_TESTING      DOM_BOOLEAN,
    primary key (AUDIT_ID, ITEM_ID, ASSERTION_ID),
    foreign key (AUDIT_ID, ITEM_ID) references ${LINES} on delete cascade,
    foreign key (AUDIT_ID, ASSERTION_ID) references AS_AUDIT_RISK_ASSERTIONS on delete cascade
);

@risk_link(${RISK_LINKS}, ${LINE_ID}, ${LINES})
@end

@macro risk_link(TABLE, KEY, TARGET)
@rights none
create table ${TABLE} (
    RISK_ID  DOM_ID references AUDIT_RISK_REGISTER on delete cascade,
    AUDIT_ID DOM_ID,
    ${KEY}   DOM_ID,
    primary key (AUDIT_ID, RISK_ID, ${KEY}),
    foreign key (AUDIT_ID, ${KEY}) references ${TARGET} on delete cascade
);
@end

@statement_assessments(AS_AUDIT_ACCOUNT_ITEMS, ACCOUNTITEM_ID, AD_ACCOUNTITEMS_MATERIALITY, AD_AUDIT_RISK_ASSERT_SFP,
    AD_RISK_SFPITEMS)
@statement_assessments(AS_AUDIT_ACCOUNT_ISITEMS, ACCOUNTISITEM_ID, AD_INCOMESTATEMENT_MATERIALITY, AD_AUDIT_RISK_ASSERT_IS,
    AD_RISK_ISITEMS)
@risk_link(AD_RISK_ASSERTS, ASSERTION_ID, AS_AUDIT_RISK_ASSERTIONS)
