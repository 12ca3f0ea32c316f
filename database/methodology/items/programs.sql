-- The content of audit program items: a tree of procedures under one root line, the program's objectives, which
-- objectives each procedure serves, and the items that a procedure refers to.

@rights {method: Methods}{audit: Audits} @twin
create table IT_PROGRAM_DETAILS (
    ITEM_ID      DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    PROGRAM_ITEM DOM_ID -- the root procedure
);

@guard_engagement_rows(AS_IT_PROGRAM_DETAILS_GUARD, AS_IT_PROGRAM_DETAILS)

@rights {method: Methods}{audit: Audits} @key @twin @index (STEPITEM_ID, PARENT_ID, ITEM_NO)
create table IT_PROGRAM_ITEMS (
    ITEM_ID           DOM_ID,
    STEPITEM_ID       DOM_ID not null references AUDIT_STEP_ITEMS on delete cascade,
    PARENT_ID         DOM_ID references IT_PROGRAM_ITEMS on delete cascade,
    ITEM_NO           integer,
    ITEM_SHIF         DOM_CODE,
    ITEM_NAME         DOM_LINE_TEXT,
    ITEM_DESCRIPTION  DOM_DESCRIPTION,
    ITEM_INFO_CAPTION DOM_BOOLEAN,
    ITEM_ORDER_TYPE   varchar(20),
    ITEM_NUMBERING    varchar(20),
    ITEM_BULLET       varchar(1),
    ITEM_REF_TYPE     varchar(20),
    ITEM_UID          bigint
    {audit: , ITEM_ACTIVE DOM_BOOLEAN default 1}
);

@guard_engagement_rows(AS_IT_PROGRAM_ITEMS_GUARD, AS_IT_PROGRAM_ITEMS)

@twin
create trigger IT_PROGRAM_ITEMS_TAKE_RULE for IT_PROGRAM_ITEMS after delete
as
begin
    execute procedure DELETE_OBJECT_ACTIVATOR(old.ITEM_ID, 4 {audit: , old.AUDIT_ID});
end

@rights {method: Methods}{audit: Audits} @key GEN_IT_PROGTAM_TARGETS_ID @twin
create table IT_PROGRAM_TARGETS (
    TARGET_ID   DOM_ID,
    ITEM_ID     DOM_ID not null references AUDIT_STEP_ITEMS on delete cascade,
    TARGET_NO   integer,
    TARGET_DESC DOM_DESCRIPTION
);

@guard_engagement_rows(AS_IT_PROGRAM_TARGETS_GUARD, AS_IT_PROGRAM_TARGETS)

@rights {method: Methods}{audit: Audits} @twin AS_IT_PROGRAM_ITEM_TARGETS
create table IT_PROGRAM_ITEM_TARGETS (
    ITEM_ID   DOM_ID references IT_PROGRAM_ITEMS on delete cascade,
    TARGET_ID DOM_ID references IT_PROGRAM_TARGETS on delete cascade,
    primary key (ITEM_ID, TARGET_ID)
);

@guard_engagement_rows(AS_IT_PROG_ITEM_TARGETS_GUARD, AS_IT_PROGRAM_ITEM_TARGETS)

@rights {method: Methods}{audit: Audits} @twin AS_IT_PROGRAM_REF_ITEMS
create table IT_PROGRAM_REF_ITEMS (
    ITEM_ID       DOM_ID references IT_PROGRAM_ITEMS on delete cascade,
    STEPITEM_ID   DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    ITEM_NO       integer,
    ITEM_READONLY DOM_BOOLEAN,
    primary key (ITEM_ID, STEPITEM_ID)
);

@guard_engagement_rows(AS_IT_PROGRAM_REF_ITEMS_GUARD, AS_IT_PROGRAM_REF_ITEMS)

-- The methodology's programs as the engagement's copy takes them, with their IDs.
@rights none
create procedure COPY_METHOD_PROGRAMS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_PROGRAM_DETAILS (AUDIT_ID, ITEM_ID, PROGRAM_ITEM)
    select :AAUDIT_ID, D.ITEM_ID, D.PROGRAM_ITEM
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_PROGRAM_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    insert into AS_IT_PROGRAM_TARGETS (AUDIT_ID, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC)
    select :AAUDIT_ID, T.TARGET_ID, T.ITEM_ID, T.TARGET_NO, T.TARGET_DESC
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_PROGRAM_TARGETS T on T.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    -- Without parents first, then linked, so the order of the rows does not matter.
    insert into AS_IT_PROGRAM_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
        ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_UID,
        ITEM_ACTIVE)
    select :AAUDIT_ID, P.ITEM_ID, P.STEPITEM_ID, null, P.ITEM_NO, P.ITEM_SHIF, P.ITEM_NAME, P.ITEM_DESCRIPTION,
        P.ITEM_INFO_CAPTION, P.ITEM_ORDER_TYPE, P.ITEM_NUMBERING, P.ITEM_BULLET, P.ITEM_REF_TYPE, P.ITEM_UID, 1
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_PROGRAM_ITEMS P on P.STEPITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    for select P.ITEM_ID, P.PARENT_ID
        from VIEW_AUDIT_STEP_ITEMS_MT I join IT_PROGRAM_ITEMS P on P.STEPITEM_ID = I.ITEM_ID
        where I.METHOD_ID = :ASTEP_ID and P.PARENT_ID is not null as cursor L do
        update AS_IT_PROGRAM_ITEMS set PARENT_ID = :L.PARENT_ID where ITEM_ID = :L.ITEM_ID and AUDIT_ID = :AAUDIT_ID;

    insert into AS_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID)
    select :AAUDIT_ID, L.ITEM_ID, L.TARGET_ID
    from VIEW_AUDIT_STEP_ITEMS_MT I
    join IT_PROGRAM_ITEMS P on P.STEPITEM_ID = I.ITEM_ID
    join IT_PROGRAM_ITEM_TARGETS L on L.ITEM_ID = P.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    insert into AS_IT_PROGRAM_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY)
    select :AAUDIT_ID, R.ITEM_ID, R.STEPITEM_ID, R.ITEM_NO, R.ITEM_READONLY
    from VIEW_AUDIT_STEP_ITEMS_MT I
    join IT_PROGRAM_ITEMS P on P.STEPITEM_ID = I.ITEM_ID
    join IT_PROGRAM_REF_ITEMS R on R.ITEM_ID = P.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID
        and exists (select 1 from AS_AUDIT_STEP_ITEMS S where S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = :AAUDIT_ID);
end
