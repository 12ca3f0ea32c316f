-- What the tables of checklist questions and audit program procedures share: a tree of lines under one root line
-- of each item, and the items that a line refers to. Each kind adds its own columns.

create domain DOM_LINE_TEXT as varchar(1024);

-- Enumerations are stored by their value names.
@macro line_columns(TABLE)
    ITEM_ID           DOM_ID,
    STEPITEM_ID       DOM_ID not null references AUDIT_STEP_ITEMS on delete cascade,
    PARENT_ID         DOM_ID references ${TABLE} on delete cascade,
    ITEM_NO           integer,
    ITEM_SHIF         DOM_CODE,
    ITEM_NAME         DOM_LINE_TEXT,
    ITEM_DESCRIPTION  DOM_DESCRIPTION,
    ITEM_INFO_CAPTION DOM_BOOLEAN,
    ITEM_ORDER_TYPE   varchar(20),
    ITEM_NUMBERING    varchar(20),
    ITEM_BULLET       varchar(1),
    ITEM_REF_TYPE     varchar(20)
@end

@macro line_ref_columns(TABLE)
    ITEM_ID       DOM_ID references ${TABLE} on delete cascade,
    STEPITEM_ID   DOM_ID references AUDIT_STEP_ITEMS on delete cascade,
    ITEM_NO       integer,
    ITEM_READONLY DOM_BOOLEAN
@end

-- A change of what a line of an engagement's copy says, or of whether it is active, which takes it and its answer out
-- of the paper's work, for the guard by its sign-off (@guard_signed_lines). Each kind adds its own columns.
@macro line_content_changed()
    new.ITEM_SHIF is distinct from old.ITEM_SHIF or new.ITEM_NAME is distinct from old.ITEM_NAME
    or new.ITEM_DESCRIPTION is distinct from old.ITEM_DESCRIPTION
    or new.ITEM_INFO_CAPTION is distinct from old.ITEM_INFO_CAPTION
    or new.ITEM_ORDER_TYPE is distinct from old.ITEM_ORDER_TYPE or new.ITEM_NUMBERING is distinct from old.ITEM_NUMBERING
    or new.ITEM_BULLET is distinct from old.ITEM_BULLET or new.ITEM_REF_TYPE is distinct from old.ITEM_REF_TYPE
    or new.ITEM_UID is distinct from old.ITEM_UID or new.ITEM_ACTIVE is distinct from old.ITEM_ACTIVE
@end

-- A change of what a line's reference says, for the guard by the line's sign-off (@guard_signed_line_rows): the paper it
-- names and whether that is only read. Its number follows its place in the line's list, which a save writes afresh.
@macro reference_changed()
    new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID
    or new.STEPITEM_ID is distinct from old.STEPITEM_ID
    or coalesce(new.ITEM_READONLY, 0) is distinct from coalesce(old.ITEM_READONLY, 0)
@end

-- The guard of a table of an engagement's references of lines to papers (LINES the lines' table), which are a part of
-- its structure (@check_can_update_structure): a reference that comes or goes, or whose CHANGED, a condition on the old
-- and new rows, holds. A row written again as it stands passes, and so does one that goes with its line or with the
-- whole engagement, whose own guards were asked.
@macro guard_structure_references(TRIGGER, TABLE, LINES, CHANGED)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 7
as
begin
    if (not inserting and (deleting or ${CHANGED}) and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0
        and not exists (select 1 from GTT_DELETED_AUDITS D where D.AUDIT_ID = old.AUDIT_ID)
        and exists (select 1 from ${LINES} L where L.ITEM_ID = old.ITEM_ID and L.AUDIT_ID = old.AUDIT_ID)) then
        @check_can_update_structure(old.AUDIT_ID)
    if (not deleting and (inserting or ${CHANGED}) and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
        @check_can_update_structure(new.AUDIT_ID)
end
@end

-- A line's rules go with it.
@macro line_rule_trigger(TABLE, OBJECT_TYPE)
@twin
create trigger ${TABLE}_TAKE_RULE for ${TABLE} after delete
as
begin
    execute procedure DELETE_OBJECT_ACTIVATOR(old.ITEM_ID, ${OBJECT_TYPE} {audit: , old.AUDIT_ID});
end
@end

-- Copies the lines of the methodology's items of a kind into the engagement, with their IDs: first without their
-- parents, which are linked afterwards, so the order of the rows does not matter. COLUMNS are the kind's own.
@macro copy_method_lines(TABLE, COLUMNS)
    insert into AS_${TABLE} (AUDIT_ID, ITEM_ID, STEPITEM_ID, PARENT_ID, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION,
        ITEM_INFO_CAPTION, ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, ITEM_ACTIVE, ${COLUMNS})
    select :AAUDIT_ID, ITEM_ID, STEPITEM_ID, null, ITEM_NO, ITEM_SHIF, ITEM_NAME, ITEM_DESCRIPTION, ITEM_INFO_CAPTION,
        ITEM_ORDER_TYPE, ITEM_NUMBERING, ITEM_BULLET, ITEM_REF_TYPE, 1, ${COLUMNS}
    from (select L.* from VIEW_AUDIT_STEP_ITEMS_MT I join ${TABLE} L on L.STEPITEM_ID = I.ITEM_ID
          where I.METHOD_ID = :ASTEP_ID) D;

    for select L.ITEM_ID, L.PARENT_ID
        from VIEW_AUDIT_STEP_ITEMS_MT I join ${TABLE} L on L.STEPITEM_ID = I.ITEM_ID
        where I.METHOD_ID = :ASTEP_ID and L.PARENT_ID is not null as cursor L do
        update AS_${TABLE} set PARENT_ID = :L.PARENT_ID where ITEM_ID = :L.ITEM_ID and AUDIT_ID = :AAUDIT_ID;
@end

-- The references of those lines; one to an item that the engagement's copy does not have is left out.
@macro copy_method_line_refs(TABLE, REFS, REFS_TWIN, COLUMNS)
    insert into ${REFS_TWIN} (AUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ${COLUMNS})
    select :AAUDIT_ID, ITEM_ID, STEPITEM_ID, ITEM_NO, ${COLUMNS}
    from (select R.* from VIEW_AUDIT_STEP_ITEMS_MT I
          join ${TABLE} L on L.STEPITEM_ID = I.ITEM_ID
          join ${REFS} R on R.ITEM_ID = L.ITEM_ID
          where I.METHOD_ID = :ASTEP_ID) D
    where exists (select 1 from AS_AUDIT_STEP_ITEMS S where S.ITEM_ID = D.STEPITEM_ID and S.AUDIT_ID = :AAUDIT_ID);
@end
