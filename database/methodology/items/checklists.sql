-- The content of checklist items: a tree of questions under one root line, the items that a question refers to, and
-- the conclusions that a score leads to.

create domain DOM_LINE_TEXT as varchar(1024);

@rights {method: Methods}{audit: Audits} @twin
create table IT_CHECKLIST_DETAILS (
    ITEM_ID        DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    CHECKLIST_ITEM DOM_ID, -- the root line
    IS_HTML        DOM_BOOLEAN default null
);

@guard_engagement_rows(AS_IT_CHECKLIST_DETAILS_GUARD, AS_IT_CHECKLIST_DETAILS)

-- Enumerations are stored by their value names, the default answer as -1 (not applicable), 0 (no) or 1 (yes).
@rights {method: Methods}{audit: Audits} @key @twin @index (STEPITEM_ID, PARENT_ID, ITEM_NO)
create table IT_CHECKLIST_ITEMS (
    ITEM_ID            DOM_ID,
    STEPITEM_ID        DOM_ID not null references AUDIT_STEP_ITEMS on delete cascade,
    PARENT_ID          DOM_ID references IT_CHECKLIST_ITEMS on delete cascade,
    ITEM_NO            integer,
    ITEM_SHIF          DOM_CODE,
    ITEM_NAME          DOM_LINE_TEXT,
    ITEM_DESCRIPTION   DOM_DESCRIPTION,
    ITEM_INFO_CAPTION  DOM_BOOLEAN,
    ITEM_ORDER_TYPE    varchar(20),
    ITEM_NUMBERING     varchar(20),
    ITEM_BULLET        varchar(1),
    ITEM_REF_TYPE      varchar(20),
    ITEM_ACTIVATION_ON varchar(20),
    ITEM_WEIGHT_ON_Y   integer default 0,
    ITEM_WEIGHT_ON_N   integer default 0,
    ITEM_DEFAULT_VALUE smallint default -1,
    ITEM_UID           bigint
    {audit: , ITEM_ACTIVE DOM_BOOLEAN default 1}
);

@guard_engagement_rows(AS_IT_CHECKLIST_ITEMS_GUARD, AS_IT_CHECKLIST_ITEMS)

@twin
create trigger IT_CHECKLIST_ITEMS_TAKE_RULE for IT_CHECKLIST_ITEMS after delete
as
begin
    execute procedure DELETE_OBJECT_ACTIVATOR(old.ITEM_ID, 3 {audit: , old.AUDIT_ID});
end

@rights {method: Methods}{audit: Audits} @twin AS_IT_CHKLIST_REF_ITEMS
create table IT_CHECKLIST_REF_ITEMS (
    ITEM_ID            DOM_ID references IT_CHECKLIST_ITEMS on delete cascade,
    STEPITEM_ID        DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    ITEM_NO            integer,
    ITEM_READONLY      DOM_BOOLEAN,
    ITEM_ACTIVATION_ON varchar(20),
    primary key (ITEM_ID, STEPITEM_ID)
);

@guard_engagement_rows(AS_IT_CHKLIST_REF_ITEMS_GUARD, AS_IT_CHKLIST_REF_ITEMS)

@rights {method: Methods}{audit: Audits} @twin AS_IT_CHKLIST_CONCLUSIONS
create table IT_CHECKLIST_CONCLUSIONS (
    ITEM_ID           DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    CONCLUSION_POINTS integer not null,
    CONCLUSION_DESC   DOM_LINE_TEXT,
    primary key (ITEM_ID, CONCLUSION_POINTS)
);

@guard_engagement_rows(AS_IT_CHKLIST_CONCLUSIONS_GUARD, AS_IT_CHKLIST_CONCLUSIONS)

-- The lines of the methodology's checklists, parents before children, as the engagement's copy takes them.
@rights none
create procedure COPY_METHOD_CHECKLISTS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_CHECKLIST_DETAILS (AUDIT_ID, ITEM_ID, CHECKLIST_ITEM, IS_HTML)
    select :AAUDIT_ID, D.ITEM_ID, D.CHECKLIST_ITEM, D.IS_HTML
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    -- Without parents first, then linked, so the order of the rows does not matter.
    insert into AS_IT_CHECKLIST_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
        ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE,
        ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_UID, ITEM_ACTIVE)
    select :AAUDIT_ID, C.ITEM_ID, C.STEPITEM_ID, null, C.ITEM_NO, C.ITEM_SHIF, C.ITEM_NAME, C.ITEM_DESCRIPTION,
        C.ITEM_INFO_CAPTION, C.ITEM_ORDER_TYPE, C.ITEM_NUMBERING, C.ITEM_BULLET, C.ITEM_REF_TYPE, C.ITEM_ACTIVATION_ON,
        C.ITEM_WEIGHT_ON_Y, C.ITEM_WEIGHT_ON_N, C.ITEM_DEFAULT_VALUE, C.ITEM_UID, 1
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_ITEMS C on C.STEPITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    for select C.ITEM_ID, C.PARENT_ID
        from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_ITEMS C on C.STEPITEM_ID = I.ITEM_ID
        where I.METHOD_ID = :ASTEP_ID and C.PARENT_ID is not null as cursor L do
        update AS_IT_CHECKLIST_ITEMS set PARENT_ID = :L.PARENT_ID where ITEM_ID = :L.ITEM_ID and AUDIT_ID = :AAUDIT_ID;

    insert into AS_IT_CHKLIST_REF_ITEMS (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY, ITEM_ACTIVATION_ON)
    select :AAUDIT_ID, R.ITEM_ID, R.STEPITEM_ID, R.ITEM_NO, R.ITEM_READONLY, R.ITEM_ACTIVATION_ON
    from VIEW_AUDIT_STEP_ITEMS_MT I
    join IT_CHECKLIST_ITEMS C on C.STEPITEM_ID = I.ITEM_ID
    join IT_CHECKLIST_REF_ITEMS R on R.ITEM_ID = C.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID
        and exists (select 1 from AS_AUDIT_STEP_ITEMS S where S.ITEM_ID = R.STEPITEM_ID and S.AUDIT_ID = :AAUDIT_ID);

    insert into AS_IT_CHKLIST_CONCLUSIONS (AUDIT_ID, ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC)
    select :AAUDIT_ID, K.ITEM_ID, K.CONCLUSION_POINTS, K.CONCLUSION_DESC
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_CONCLUSIONS K on K.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
end
