-- The risks that engagements start from, and the control activities that address them. Unlike the other lists they
-- become ordinary rows of the engagement's own register, with new keys.

create domain DOM_RISK_RATING as smallint default 0 check (value between 0 and 5);
create domain DOM_CONTROL_COMPONENT as smallint default 0 check (value between 0 and 7);
create domain DOM_CONTROL_TYPE as smallint default 0 check (value between 0 and 4);

@macro risk_definitions()
    RISK_CODE           DOM_CODE,
    RISK_NAME           varchar(1024) not null,
    RISK_DESCRIPTION    varchar(4096),
    RISK_LIKELIHOOD     DOM_RISK_RATING not null,
    RISK_IMPACT         DOM_RISK_RATING not null,
    RISK_SCORE          bigint computed by (RISK_LIKELIHOOD * RISK_IMPACT),
    RISK_LIKELIHOOD_CAI DOM_RISK_RATING, -- with the controls as they are
    RISK_IMPACT_CAI     DOM_RISK_RATING,
    RISK_SCORE_CAI      bigint computed by (RISK_LIKELIHOOD_CAI * RISK_IMPACT_CAI),
    IS_SIGNIFICANT      DOM_BOOLEAN,
    IS_FRAUD_RISK       DOM_BOOLEAN,
    AFFECT_STATEMENTS   DOM_BOOLEAN,
    AFFECT_MATERIALITY  DOM_BOOLEAN,
    RISK_CATEGORY       DOM_ID references RISK_CATEGORIES,
    RISK_TYPE           DOM_ID references RISK_CATEGORY_TYPES
@end

@macro risk_columns()
RISK_CODE, RISK_NAME, RISK_DESCRIPTION, RISK_LIKELIHOOD, RISK_IMPACT, RISK_LIKELIHOOD_CAI, RISK_IMPACT_CAI,
IS_SIGNIFICANT, IS_FRAUD_RISK, AFFECT_STATEMENTS, AFFECT_MATERIALITY, RISK_CATEGORY, RISK_TYPE
@end

@macro control_definitions()
    ACTION_CODE              DOM_CODE,
    ACTION_NAME              varchar(1024) not null,
    ACTION_DESCRIPTION       varchar(4096),
    ACTION_CONTROL_COMPONENT DOM_CONTROL_COMPONENT not null,
    ACTION_TYPE              DOM_CONTROL_TYPE not null,
    AFFECT_STATEMENTS        DOM_BOOLEAN not null,
    AFFECTS_IMPACT           DOM_BOOLEAN not null,
    AFFECTS_LIKELIHOOD       DOM_BOOLEAN not null,
    ACTION_COMPONENT         DOM_ID references CONTROL_COMPONENTS,
    ACTION_PRINCIPLE         DOM_ID references CONTROL_PRINCIPLES,
    ACTION_FOCUS             DOM_ID references CONTROL_FOCUS
@end

@macro control_columns()
ACTION_CODE, ACTION_NAME, ACTION_DESCRIPTION, ACTION_CONTROL_COMPONENT, ACTION_TYPE, AFFECT_STATEMENTS, AFFECTS_IMPACT,
AFFECTS_LIKELIHOOD, ACTION_COMPONENT, ACTION_PRINCIPLE, ACTION_FOCUS
@end

@macro control_answers()
IS_APPROPRIATELY_PLANNED, IS_PERSON_SUITABLE, IS_EMBEDDED, IS_PERFORMED_IN_SERIES, IS_EFFECTIVE
@end

@macro control_answer_definitions()
    IS_APPROPRIATELY_PLANNED DOM_BOOLEAN,
    IS_PERSON_SUITABLE       DOM_BOOLEAN,
    IS_EMBEDDED              DOM_BOOLEAN,
    IS_PERFORMED_IN_SERIES   DOM_BOOLEAN,
    IS_EFFECTIVE             DOM_BOOLEAN
@end

-- Of the assessment S, which may be missing.
@macro control_answers_or_no()
    coalesce(S.IS_APPROPRIATELY_PLANNED, 0) as IS_APPROPRIATELY_PLANNED,
    coalesce(S.IS_PERSON_SUITABLE, 0) as IS_PERSON_SUITABLE,
    coalesce(S.IS_EMBEDDED, 0) as IS_EMBEDDED,
    coalesce(S.IS_PERFORMED_IN_SERIES, 0) as IS_PERFORMED_IN_SERIES,
    coalesce(S.IS_EFFECTIVE, 0) as IS_EFFECTIVE
@end

@rights Methods @key @catch_up @view
create table METHOD_RISK_REGISTER (
    RISK_ID DOM_ID,
    @list_section(),
    @risk_definitions()
);

@rights Methods @key @catch_up @view
create table METHOD_CONTROL_ACTIONS (
    ACTION_ID DOM_ID,
    @list_section(),
    @control_definitions()
);

@rights Methods @view VIEW_METHOD_RISK_CONTROL_ACTION
create table METHOD_RISK_CONTROL_ACTIONS (
    RISK_ID   DOM_ID references METHOD_RISK_REGISTER on delete cascade,
    ACTION_ID DOM_ID references METHOD_CONTROL_ACTIONS on delete cascade,
    @list_section(),
    primary key (RISK_ID, ACTION_ID)
);

@rights Methods @view
create table METHOD_CA_CONTROL_TESTS (
    ACTION_ID DOM_ID references METHOD_CONTROL_ACTIONS on delete cascade,
    ITEM_ID   DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    @list_section(),
    primary key (ACTION_ID, ITEM_ID)
);

@rights Methods
create table METHOD_CONTROL_ACTIONS_ASSESS (
    ACTION_ID DOM_ID primary key references METHOD_CONTROL_ACTIONS on delete cascade,
    @control_answer_definitions()
);

-- One row for every control activity, assessed or not.
@rights Methods
create view VIEW_METHOD_CONTROL_ACTION_ASSE as
select A.ACTION_ID, A.STEP_ID, @control_answers_or_no()
from METHOD_CONTROL_ACTIONS A
left join METHOD_CONTROL_ACTIONS_ASSESS S on S.ACTION_ID = A.ACTION_ID;

create trigger METHOD_CONTROL_ACTION_ASSE_SET for VIEW_METHOD_CONTROL_ACTION_ASSE before update
as
begin
    update or insert into METHOD_CONTROL_ACTIONS_ASSESS (ACTION_ID, @control_answers())
    values (old.ACTION_ID, new.IS_APPROPRIATELY_PLANNED, new.IS_PERSON_SUITABLE, new.IS_EMBEDDED,
            new.IS_PERFORMED_IN_SERIES, new.IS_EFFECTIVE);
end

-- While COPY_METHOD_RISKS runs, the engagement's key for each risk of the methodology.
@rights none
create global temporary table GTT_COPIED_RISKS (
    METHOD_RISK_ID DOM_ID primary key,
    AUDIT_RISK_ID  DOM_ID
) on commit delete rows;

-- After the items, which the control tests refer to.
@rights none
create procedure COPY_METHOD_RISKS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
declare OLD_ID DOM_ID;
declare NEW_ID DOM_ID;
begin
    delete from GTT_COPIED_RISKS;
    insert into GTT_COPIED_RISKS (METHOD_RISK_ID, AUDIT_RISK_ID)
    select RISK_ID, next value for GEN_AUDIT_RISK_REGISTER_ID from METHOD_RISK_REGISTER where STEP_ID = :ASTEP_ID;

    insert into AUDIT_RISK_REGISTER (RISK_ID, AUDIT_ID, @risk_columns())
    select AUDIT_RISK_ID, :AAUDIT_ID, @risk_columns()
    from GTT_COPIED_RISKS
    join METHOD_RISK_REGISTER on RISK_ID = METHOD_RISK_ID;

    for select ACTION_ID from METHOD_CONTROL_ACTIONS where STEP_ID = :ASTEP_ID into :OLD_ID do
    begin
        NEW_ID = next value for GEN_AUDIT_CONTROL_ACTIONS_ID;
        insert into AUDIT_CONTROL_ACTIONS (ACTION_ID, AUDIT_ID, @control_columns())
        select :NEW_ID, :AAUDIT_ID, @control_columns() from METHOD_CONTROL_ACTIONS where ACTION_ID = :OLD_ID;

        insert into AUDIT_CONTROL_ACTIONS_ASSESS (ACTION_ID, AUDIT_ID, @control_answers(), IS_APPROPRIATELY_PLANNED_BD,
            IS_PERSON_SUITABLE_BD, IS_EMBEDDED_BD, IS_PERFORMED_IN_SERIES_BD, IS_EFFECTIVE_BD)
        select :NEW_ID, :AAUDIT_ID, @control_answers(), @control_answers()
        from METHOD_CONTROL_ACTIONS_ASSESS where ACTION_ID = :OLD_ID;

        insert into AD_CA_CONTROL_TESTS (ACTION_ID, ITEM_ID, AUDIT_ID)
        select :NEW_ID, T.ITEM_ID, :AAUDIT_ID
        from METHOD_CA_CONTROL_TESTS T
        where T.ACTION_ID = :OLD_ID
            and exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = T.ITEM_ID and I.AUDIT_ID = :AAUDIT_ID);

        insert into AD_RISK_CONTROL_ACTIONS (RISK_ID, ACTION_ID, AUDIT_ID)
        select C.AUDIT_RISK_ID, :NEW_ID, :AAUDIT_ID
        from METHOD_RISK_CONTROL_ACTIONS L
        join GTT_COPIED_RISKS C on C.METHOD_RISK_ID = L.RISK_ID
        where L.ACTION_ID = :OLD_ID;
    end
end
