-- An engagement's control activities. Their keys are unique across engagements. They belong to the whole engagement:
-- the team reads them with at least read access to its root section, as it reads the trial balance and materiality,
-- whatever its level on a section or a paper.

-- The condition that keeps a view to the engagements whose control activities the user may read.
@macro ca_readable(AUDIT_ID)
@tb_readable(${AUDIT_ID})
@end

-- The rows of the engagements whose control activities the user may read.
@macro ca_list_view(VIEW, TABLE)
@rights Audits read
create view ${VIEW} as select T.* from ${TABLE} T where @ca_readable(T.AUDIT_ID);
@end

@rights none @key
create table AUDIT_CONTROL_ACTIONS (
    ACTION_ID DOM_ID,
    AUDIT_ID  DOM_ID not null references AUDIT_AUDITS on delete cascade,
    @control_definitions()
);

@rights none
create table AUDIT_CONTROL_ACTIONS_ASSESS (
    ACTION_ID                   DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID                    DOM_ID references AUDIT_AUDITS on delete cascade,
    @control_answer_definitions(),
    -- The same answers by design, as the methodology gave them.
    IS_APPROPRIATELY_PLANNED_BD DOM_BOOLEAN not null,
    IS_PERSON_SUITABLE_BD       DOM_BOOLEAN not null,
    IS_EMBEDDED_BD              DOM_BOOLEAN not null,
    IS_PERFORMED_IN_SERIES_BD   DOM_BOOLEAN not null,
    IS_EFFECTIVE_BD             DOM_BOOLEAN not null,
    TEST_CONTROL                DOM_BOOLEAN,
    primary key (ACTION_ID, AUDIT_ID)
);

@rights none
create table AD_RISK_CONTROL_ACTIONS (
    RISK_ID   DOM_ID references AUDIT_RISK_REGISTER on delete cascade,
    ACTION_ID DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID  DOM_ID references AUDIT_AUDITS on delete cascade,
    primary key (RISK_ID, ACTION_ID, AUDIT_ID)
);

@rights none
create table AD_CA_CONTROL_TESTS (
    ACTION_ID DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    ITEM_ID   DOM_ID,
    AUDIT_ID  DOM_ID references AUDIT_AUDITS on delete cascade,
    primary key (ACTION_ID, ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@ca_list_view(VIEW_USER_CONTROL_ACTIONS, AUDIT_CONTROL_ACTIONS)
@ca_list_view(VIEW_USER_RISK_CONTROL_ACTIONS, AD_RISK_CONTROL_ACTIONS)
-- The papers that test each activity, of those the member may read: that a paper tests an activity is written in the
-- paper, as the activity's list of tests and a return's view of them show it.
@rights Audits read
create view VIEW_USER_AD_CA_CONTROL_TESTS as
select T.* from AD_CA_CONTROL_TESTS T
where @ca_readable(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

-- The client's employees who are responsible for an activity. They are the client's contact persons
-- (CRM_CONTRACTOR_EMPLOYEES), the one table that holds the people of a client, so a person who leaves the client's list
-- leaves the activities too. No window of the program edits them; a copy for the same client takes them along, and one
-- for another client, whose people they are not, leaves them out.
@rights none
create table AD_CA_RESPONSIBLE_PERSONS (
    ACTION_ID   DOM_ID references AUDIT_CONTROL_ACTIONS on delete cascade,
    AUDIT_ID    DOM_ID references AUDIT_AUDITS on delete cascade,
    EMPLOYEE_ID DOM_ID references CRM_CONTRACTOR_EMPLOYEES on delete cascade,
    primary key (AUDIT_ID, ACTION_ID, EMPLOYEE_ID)
);
