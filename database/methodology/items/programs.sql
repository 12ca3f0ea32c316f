-- The content of audit program items: a tree of procedures under one root line, the program's objectives, which
-- objectives each procedure serves, and the items that a procedure refers to.

@rights {method: Methods}{audit: none} @twin
create table IT_PROGRAM_DETAILS (
    ITEM_ID      DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    PROGRAM_ITEM DOM_ID -- the root procedure
);

@guard_paper_method_rows(AS_IT_PROGRAM_DETAILS_GUARD, AS_IT_PROGRAM_DETAILS, TM_IT_PROGRAM_DETAILS, ITEM_ID)

@rights {method: Methods}{audit: none} @key @catch_up @twin @index (STEPITEM_ID, PARENT_ID, ITEM_NO)
create table IT_PROGRAM_ITEMS (
    @line_columns(IT_PROGRAM_ITEMS),
    ITEM_UID          bigint
    {audit: , ITEM_ACTIVE DOM_BOOLEAN default 1}
);

@guard_paper_method_rows(AS_IT_PROGRAM_ITEMS_GUARD, AS_IT_PROGRAM_ITEMS, TM_IT_PROGRAM_ITEMS, STEPITEM_ID)

@guard_signed_lines(AS_IT_PROGRAM_ITEMS_SIGNED, AS_IT_PROGRAM_ITEMS, 4, @line_content_changed(), 1 = 0)

@line_rule_trigger(IT_PROGRAM_ITEMS, 4)

@rights {method: Methods}{audit: none} @key GEN_IT_PROGTAM_TARGETS_ID @catch_up @twin
create table IT_PROGRAM_TARGETS (
    TARGET_ID   DOM_ID,
    ITEM_ID     DOM_ID not null references AUDIT_STEP_ITEMS on delete cascade,
    TARGET_NO   integer,
    TARGET_DESC DOM_DESCRIPTION
);

@guard_paper_method_rows(AS_IT_PROGRAM_TARGETS_GUARD, AS_IT_PROGRAM_TARGETS, TM_IT_PROGRAM_TARGETS, ITEM_ID)

@rights {method: Methods}{audit: none} @twin AS_IT_PROGRAM_ITEM_TARGETS
create table IT_PROGRAM_ITEM_TARGETS (
    ITEM_ID   DOM_ID references IT_PROGRAM_ITEMS on delete cascade,
    TARGET_ID DOM_ID references IT_PROGRAM_TARGETS on delete cascade,
    primary key (ITEM_ID, TARGET_ID)
);

@guard_line_method_rows(AS_IT_PROG_ITEM_TARGETS_GUARD, AS_IT_PROGRAM_ITEM_TARGETS, TM_IT_PROGRAM_ITEM_TARGETS,
    AS_IT_PROGRAM_ITEMS)

@guard_signed_line_rows(AS_IT_PROG_ITEM_TARGETS_SIGNED, AS_IT_PROGRAM_ITEM_TARGETS, 4,
    new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID
    or new.TARGET_ID is distinct from old.TARGET_ID)

@rights {method: Methods}{audit: none} @twin AS_IT_PROGRAM_REF_ITEMS
create table IT_PROGRAM_REF_ITEMS (
    @line_ref_columns(IT_PROGRAM_ITEMS),
    primary key (ITEM_ID, STEPITEM_ID)
);

@guard_line_method_rows(AS_IT_PROGRAM_REF_ITEMS_GUARD, AS_IT_PROGRAM_REF_ITEMS, TM_IT_PROGRAM_REF_ITEMS,
    AS_IT_PROGRAM_ITEMS)

@guard_signed_line_rows(AS_IT_PROGRAM_REF_ITEMS_SIGNED, AS_IT_PROGRAM_REF_ITEMS, 4, @reference_changed())

@guard_structure_references(AS_IT_PROGRAM_REF_ITEMS_PLACED, AS_IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_ITEMS,
    @reference_changed() or new.ITEM_NO is distinct from old.ITEM_NO)

-- The team's work on each procedure of an engagement's programs: a note, the attachment folder and the marks. A row
-- is made by the first write.
@rights none
create table AD_IT_PROGRAM_ITEMS (
    ITEM_ID   DOM_ID,
    AUDIT_ID  DOM_ID,
    ITEM_NOTE DOM_MEMO,
    FOLDER_ID DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    @review_marks(),
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_IT_PROGRAM_ITEMS on delete cascade
);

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

    @copy_method_lines(IT_PROGRAM_ITEMS, ITEM_UID)

    insert into AS_IT_PROGRAM_ITEM_TARGETS (AUDIT_ID, ITEM_ID, TARGET_ID)
    select :AAUDIT_ID, L.ITEM_ID, L.TARGET_ID
    from VIEW_AUDIT_STEP_ITEMS_MT I
    join IT_PROGRAM_ITEMS P on P.STEPITEM_ID = I.ITEM_ID
    join IT_PROGRAM_ITEM_TARGETS L on L.ITEM_ID = P.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;

    @copy_method_line_refs(IT_PROGRAM_ITEMS, IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_REF_ITEMS, ITEM_READONLY)
end

-- A copy of an engagement takes its programs as they are in the old one. The team's notes and marks on the
-- procedures stay behind; with "ATTACHMENTS;" each procedure's files come along in a folder of its own, and the
-- engagement that follows a completed one keeps only the pinned files.
@rights none
create procedure COPY_AUDIT_PROGRAMS (@copy_step_arguments())
as
declare FOLDER_ID DOM_ID;
begin
    @copy_audit_rows(AS_IT_PROGRAM_DETAILS, ITEM_ID, PROGRAM_ITEM)
    @copy_audit_rows(AS_IT_PROGRAM_TARGETS, TARGET_ID, ITEM_ID, TARGET_NO, TARGET_DESC)
    @copy_audit_tree(AS_IT_PROGRAM_ITEMS, ITEM_ID, PARENT_ID, STEPITEM_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME,
        ITEM_DESCRIPTION, ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_UID,
        ITEM_ACTIVE)
    @copy_audit_rows(AS_IT_PROGRAM_ITEM_TARGETS, ITEM_ID, TARGET_ID)
    @copy_audit_rows(AS_IT_PROGRAM_REF_ITEMS, ITEM_ID, STEPITEM_ID, ITEM_NO, ITEM_READONLY)

    @copy_attachment_folders(AD_IT_PROGRAM_ITEMS, 'ProgramStep')
end
