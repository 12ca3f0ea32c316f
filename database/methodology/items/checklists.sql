-- The content of checklist items: a tree of questions under one root line, the items that a question refers to, and
-- the conclusions that a score leads to.

@rights {method: Methods}{audit: none} @twin
create table IT_CHECKLIST_DETAILS (
    ITEM_ID        DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    CHECKLIST_ITEM DOM_ID, -- the root line
    IS_HTML        DOM_BOOLEAN default null
);

@guard_paper_method_rows(AS_IT_CHECKLIST_DETAILS_GUARD, AS_IT_CHECKLIST_DETAILS, TM_IT_CHECKLIST_DETAILS, ITEM_ID)

-- Enumerations are stored by their value names, the default answer as -1 (not applicable), 0 (no) or 1 (yes).
@rights {method: Methods}{audit: none} @key @catch_up @twin @index (STEPITEM_ID, PARENT_ID, ITEM_NO)
create table IT_CHECKLIST_ITEMS (
    @line_columns(IT_CHECKLIST_ITEMS),
    ITEM_ACTIVATION_ON varchar(20),
    ITEM_WEIGHT_ON_Y   integer default 0,
    ITEM_WEIGHT_ON_N   integer default 0,
    ITEM_DEFAULT_VALUE smallint default -1,
    ITEM_UID           bigint
    {audit: , ITEM_ACTIVE DOM_BOOLEAN default 1}
);

@guard_paper_method_rows(AS_IT_CHECKLIST_ITEMS_GUARD, AS_IT_CHECKLIST_ITEMS, TM_IT_CHECKLIST_ITEMS, STEPITEM_ID)

@line_rule_trigger(IT_CHECKLIST_ITEMS, 3)

-- A question below another is asked only while that one is on and is a caption or answered as its activation asks: a
-- line's parent, caption and activation decide for the lines below it too.
@guard_signed_lines(AS_IT_CHECKLIST_ITEMS_SIGNED, AS_IT_CHECKLIST_ITEMS, 3, @line_content_changed()
    or new.ITEM_WEIGHT_ON_Y is distinct from old.ITEM_WEIGHT_ON_Y
    or new.ITEM_WEIGHT_ON_N is distinct from old.ITEM_WEIGHT_ON_N
    or new.ITEM_DEFAULT_VALUE is distinct from old.ITEM_DEFAULT_VALUE,
    new.PARENT_ID is distinct from old.PARENT_ID
    or new.ITEM_INFO_CAPTION is distinct from old.ITEM_INFO_CAPTION
    or new.ITEM_ACTIVATION_ON is distinct from old.ITEM_ACTIVATION_ON)

@rights {method: Methods}{audit: none} @twin AS_IT_CHKLIST_REF_ITEMS
create table IT_CHECKLIST_REF_ITEMS (
    @line_ref_columns(IT_CHECKLIST_ITEMS),
    ITEM_ACTIVATION_ON varchar(20),
    primary key (ITEM_ID, STEPITEM_ID)
);

@guard_line_method_rows(AS_IT_CHKLIST_REF_ITEMS_GUARD, AS_IT_CHKLIST_REF_ITEMS, TM_IT_CHKLIST_REF_ITEMS,
    AS_IT_CHECKLIST_ITEMS)

@guard_signed_line_rows(AS_IT_CHKLIST_REF_ITEMS_SIGNED, AS_IT_CHKLIST_REF_ITEMS, 3, @reference_changed()
    or coalesce(new.ITEM_ACTIVATION_ON, 'ciaBoth') is distinct from coalesce(old.ITEM_ACTIVATION_ON, 'ciaBoth'))

@guard_structure_references(AS_IT_CHKLIST_REF_ITEMS_PLACED, AS_IT_CHKLIST_REF_ITEMS, AS_IT_CHECKLIST_ITEMS,
    @reference_changed() or new.ITEM_NO is distinct from old.ITEM_NO
    or coalesce(new.ITEM_ACTIVATION_ON, 'ciaBoth') is distinct from coalesce(old.ITEM_ACTIVATION_ON, 'ciaBoth'))

@rights {method: Methods}{audit: none} @twin AS_IT_CHKLIST_CONCLUSIONS
create table IT_CHECKLIST_CONCLUSIONS (
    ITEM_ID           DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    CONCLUSION_POINTS integer not null,
    CONCLUSION_DESC   DOM_LINE_TEXT,
    primary key (ITEM_ID, CONCLUSION_POINTS)
);

@guard_paper_method_rows(AS_IT_CHKLIST_CONCLUSIONS_GUARD, AS_IT_CHKLIST_CONCLUSIONS, TM_IT_CHKLIST_CONCLUSIONS,
    ITEM_ID)

-- An engagement's answers to its checklists' questions and the team's work on each: the answer (-1, 0 or 1, as the
-- default answer), a note, the attachment folder and the marks. The copy of the methodology makes a row with the default
-- answer for every question; a question added later gets its row with the first answer.
@rights none
create table AD_IT_CHECKLIST_ITEMS (
    ITEM_ID         DOM_ID,
    AUDIT_ID        DOM_ID,
    ITEM_VALUE      smallint default null,
    ITEM_NOTE       DOM_MEMO,
    FOLDER_ID       DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    ITEM_IS_ENABLED DOM_BOOLEAN default 1,
    @review_marks(),
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_IT_CHECKLIST_ITEMS on delete cascade
);

-- The lines of the methodology's checklists as the engagement's copy takes them, each with its default answer.
@rights none
create procedure COPY_METHOD_CHECKLISTS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_CHECKLIST_DETAILS (AUDIT_ID, ITEM_ID, CHECKLIST_ITEM, IS_HTML)
    select :AAUDIT_ID, D.ITEM_ID, D.CHECKLIST_ITEM, D.IS_HTML
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    @copy_method_lines(IT_CHECKLIST_ITEMS, ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE,
        ITEM_UID)
    @copy_method_line_refs(IT_CHECKLIST_ITEMS, IT_CHECKLIST_REF_ITEMS, AS_IT_CHKLIST_REF_ITEMS, ITEM_READONLY,
        ITEM_ACTIVATION_ON)

    insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE)
    select C.ITEM_ID, :AAUDIT_ID, C.ITEM_DEFAULT_VALUE
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_ITEMS C on C.STEPITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    insert into AS_IT_CHKLIST_CONCLUSIONS (AUDIT_ID, ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC)
    select :AAUDIT_ID, K.ITEM_ID, K.CONCLUSION_POINTS, K.CONCLUSION_DESC
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_CHECKLIST_CONCLUSIONS K on K.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
end

-- A copy of an engagement takes its checklists as they are in the old one. With "CHKLSTIT;" a copy takes the answers,
-- notes and marks of the questions along, and the engagement that follows a completed one the answers and notes of
-- the checklists marked to go on to the next engagement; every other question starts from its default answer. With
-- "ATTACHMENTS;" the questions' files go along as the papers' do.
@rights none
create procedure COPY_AUDIT_CHECKLISTS (@copy_step_arguments())
as
declare FOLDER_ID DOM_ID;
begin
    @copy_audit_rows(AS_IT_CHECKLIST_DETAILS, ITEM_ID, CHECKLIST_ITEM, IS_HTML)
    @copy_audit_tree(AS_IT_CHECKLIST_ITEMS, ITEM_ID, PARENT_ID, STEPITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
        ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE,
        ITEM_ACTIVATION_ON, ITEM_WEIGHT_ON_Y, ITEM_WEIGHT_ON_N, ITEM_DEFAULT_VALUE, ITEM_UID, ITEM_ACTIVE)
    @copy_audit_rows(AS_IT_CHKLIST_REF_ITEMS, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY, ITEM_ACTIVATION_ON)
    @copy_audit_rows(AS_IT_CHKLIST_CONCLUSIONS, ITEM_ID, CONCLUSION_POINTS, CONCLUSION_DESC)

    if (FOLLOWING = 0 and HAS_COPY_OPTION(OPTIONS, 'CHKLSTIT') = 1) then
        @copy_audit_rows(AD_IT_CHECKLIST_ITEMS, ITEM_ID, ITEM_VALUE, ITEM_NOTE, ITEM_IS_ENABLED, @review_mark_names())
    else if (FOLLOWING = 1 and HAS_COPY_OPTION(OPTIONS, 'CHKLSTIT') = 1) then
        insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE, ITEM_NOTE)
        select Q.ITEM_ID, :NEW_AUDIT_ID, iif(P.ITEM_COPY_ON_NEXT = 1, D.ITEM_VALUE, Q.ITEM_DEFAULT_VALUE),
            iif(P.ITEM_COPY_ON_NEXT = 1, D.ITEM_NOTE, null)
        from AS_IT_CHECKLIST_ITEMS Q
        join AS_AUDIT_STEP_ITEMS P on P.ITEM_ID = Q.STEPITEM_ID and P.AUDIT_ID = :OLD_AUDIT_ID
        left join AD_IT_CHECKLIST_ITEMS D on D.ITEM_ID = Q.ITEM_ID and D.AUDIT_ID = :OLD_AUDIT_ID
        where Q.AUDIT_ID = :NEW_AUDIT_ID;
    else
        insert into AD_IT_CHECKLIST_ITEMS (ITEM_ID, AUDIT_ID, ITEM_VALUE)
        select ITEM_ID, :NEW_AUDIT_ID, ITEM_DEFAULT_VALUE from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :NEW_AUDIT_ID;

    @copy_attachment_folders(AD_IT_CHECKLIST_ITEMS, 'ChecklistQuestion')
end
