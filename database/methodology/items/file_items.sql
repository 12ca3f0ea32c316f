-- The items that hold one stored document each: a file of any kind, a rich-text document, a workbook and an HTML
-- text. The content is kept gzip-compressed; NULL means the item has none.

create domain DOM_FILENAME as varchar(255);

-- The file type by its value name.
create domain DOM_FILE_TYPE as varchar(15) default 'aftCustom'
    check (value in ('aftAuto', 'aftCustom', 'aftSpreadsheet', 'aftDocument', 'aftPDF', 'aftWord2003'));

@rights {method: Methods}{audit: none} @twin
create table IT_FILE_DETAILS (
    ITEM_ID                DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    FILE_NAME              DOM_FILENAME,
    FILE_TYPE              DOM_FILE_TYPE,
    FILE_READONLY          DOM_BOOLEAN,
    FILE_ISTEMPLATE        DOM_BOOLEAN default 1,
    FILE_DATA              DOM_DATA,
    SHOW_PARAMS_DIALOG     DOM_BOOLEAN,
    FILE_OPEN_AS_TEMPLATE  DOM_BOOLEAN,
    FILE_ATTACH_SAVED_COPY DOM_BOOLEAN
);

-- The team's view of the file items, of those papers only that the member may read: the document is the paper's
-- content.
@rights Audits @writes AS_IT_FILE_DETAILS
create view TM_IT_FILE_DETAILS as
select C.* from AS_IT_FILE_DETAILS C where USER_ITEM_LEVEL(C.AUDIT_ID, C.ITEM_ID) > 1;

-- The document of a file item is also the engagement's work on the paper, which a member with full access to the paper
-- stores: a change of the document alone, or a new row that carries nothing else, is his, as the paper's sign-off
-- allows (CHECK_CAN_CHANGE_ITEM_CONTENT). Everything else of the row is the paper's approach, which its editor changes
-- (@check_can_update_structure); a write that changes both needs both rights, so that the document of a checked paper
-- does not change along with its settings.
@offline suspended
create trigger AS_IT_FILE_DETAILS_GUARD for AS_IT_FILE_DETAILS before insert or update or delete position 5
as
begin
    @structure_guard_head(new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID)
    if (USER_ITEM_LEVEL(new.AUDIT_ID, new.ITEM_ID) >= 3
        and (updating and new.FILE_NAME is not distinct from old.FILE_NAME
                and new.FILE_TYPE is not distinct from old.FILE_TYPE
                and new.FILE_READONLY is not distinct from old.FILE_READONLY
                and new.FILE_ISTEMPLATE is not distinct from old.FILE_ISTEMPLATE
                and new.SHOW_PARAMS_DIALOG is not distinct from old.SHOW_PARAMS_DIALOG
                and new.FILE_OPEN_AS_TEMPLATE is not distinct from old.FILE_OPEN_AS_TEMPLATE
                and new.FILE_ATTACH_SAVED_COPY is not distinct from old.FILE_ATTACH_SAVED_COPY
            or inserting and new.FILE_NAME is null and new.FILE_TYPE = 'aftCustom' and new.FILE_READONLY = 0
                and new.FILE_ISTEMPLATE = 1 and new.SHOW_PARAMS_DIALOG = 0 and new.FILE_OPEN_AS_TEMPLATE = 0
                and new.FILE_ATTACH_SAVED_COPY = 0)) then
    begin
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
        exit;
    end
    @check_can_update_structure(iif(deleting, old.AUDIT_ID, new.AUDIT_ID))
    execute procedure CHECK_CAN_CHANGE_PAPER_CONTENT(iif(deleting, old.AUDIT_ID, new.AUDIT_ID),
        iif(deleting, old.ITEM_ID, coalesce(new.ITEM_ID, -1)));
    if (updating and new.FILE_DATA is distinct from old.FILE_DATA or inserting and new.FILE_DATA is not null) then
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
end

@macro document_details(TABLE, PREFIX)
@rights {method: Methods}{audit: none} @twin
create table ${TABLE} (
    ITEM_ID              DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    ${PREFIX}_READONLY   DOM_BOOLEAN,
    ${PREFIX}_ISTEMPLATE DOM_BOOLEAN default 1,
    ${PREFIX}_DATA       DOM_DATA
);

@guard_paper_method_rows(AS_${TABLE}_GUARD, AS_${TABLE}, TM_${TABLE}, ITEM_ID)
@end

@document_details(IT_DOCUMENT_DETAILS, DOCUMENT)
@document_details(IT_SPREADSHEET_DETAILS, SPREADSHEET)
@document_details(IT_HTML_DETAILS, HTML)

-- An engagement's own workbook of a spreadsheet item, which takes the place of the methodology's. The program reads and
-- writes it through its view.
@rights none
create table AD_IT_SPREADSHEET_DETAILS (
    ITEM_ID          DOM_ID,
    AUDIT_ID         DOM_ID,
    SPREADSHEET_DATA DOM_DATA,
    SPREADSHEET_SIZE integer,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(AD_IT_SPREADSHEET_DETAILS_GUARD, AD_IT_SPREADSHEET_DETAILS)
@paper_rows_view(VIEW_USER_AD_IT_SPREADSHEET_DET, AD_IT_SPREADSHEET_DETAILS, SPREADSHEET_DATA, SPREADSHEET_SIZE)

create trigger AD_IT_SPREADSHEET_DET_WRITE for VIEW_USER_AD_IT_SPREADSHEET_DET before insert or update or delete
position 100
as
begin
    if (deleting) then
        delete from AD_IT_SPREADSHEET_DETAILS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update AD_IT_SPREADSHEET_DETAILS set SPREADSHEET_DATA = new.SPREADSHEET_DATA,
            SPREADSHEET_SIZE = new.SPREADSHEET_SIZE
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged(SPREADSHEET_DATA)
                and @unchanged(SPREADSHEET_SIZE))
    else
    begin
        @first_write_as_update(AD_IT_SPREADSHEET_DETAILS, VIEW_USER_AD_IT_SPREADSHEET_DET, ITEM_ID,
            SPREADSHEET_DATA = coalesce(new.SPREADSHEET_DATA, SPREADSHEET_DATA),
            SPREADSHEET_SIZE = coalesce(new.SPREADSHEET_SIZE, SPREADSHEET_SIZE))
    end
end

@macro copy_document_details(TABLE, PREFIX)
    insert into AS_${TABLE} (AUDIT_ID, ITEM_ID, ${PREFIX}_READONLY, ${PREFIX}_ISTEMPLATE, ${PREFIX}_DATA)
    select :AAUDIT_ID, D.ITEM_ID, D.${PREFIX}_READONLY, D.${PREFIX}_ISTEMPLATE, D.${PREFIX}_DATA
    from VIEW_AUDIT_STEP_ITEMS_MT I join ${TABLE} D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
@end

@rights none
create procedure COPY_METHOD_FILE_ITEMS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_FILE_DETAILS (AUDIT_ID, ITEM_ID, FILE_NAME, FILE_TYPE, FILE_READONLY, FILE_ISTEMPLATE, FILE_DATA,
        SHOW_PARAMS_DIALOG, FILE_OPEN_AS_TEMPLATE, FILE_ATTACH_SAVED_COPY)
    select :AAUDIT_ID, D.ITEM_ID, D.FILE_NAME, D.FILE_TYPE, D.FILE_READONLY, D.FILE_ISTEMPLATE, D.FILE_DATA,
        D.SHOW_PARAMS_DIALOG, D.FILE_OPEN_AS_TEMPLATE, D.FILE_ATTACH_SAVED_COPY
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_FILE_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
    @copy_document_details(IT_DOCUMENT_DETAILS, DOCUMENT)
    @copy_document_details(IT_SPREADSHEET_DETAILS, SPREADSHEET)
    @copy_document_details(IT_HTML_DETAILS, HTML)
end

-- The copy of an engagement, and the one that follows it, start from the same documents.
@rights none
create procedure COPY_AUDIT_FILE_ITEMS (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_IT_FILE_DETAILS, ITEM_ID, FILE_NAME, FILE_TYPE, FILE_READONLY, FILE_ISTEMPLATE, FILE_DATA,
        SHOW_PARAMS_DIALOG, FILE_OPEN_AS_TEMPLATE, FILE_ATTACH_SAVED_COPY)
    @copy_audit_rows(AS_IT_DOCUMENT_DETAILS, ITEM_ID, DOCUMENT_READONLY, DOCUMENT_ISTEMPLATE, DOCUMENT_DATA)
    @copy_audit_rows(AS_IT_SPREADSHEET_DETAILS, ITEM_ID, SPREADSHEET_READONLY, SPREADSHEET_ISTEMPLATE, SPREADSHEET_DATA)
    @copy_audit_rows(AS_IT_HTML_DETAILS, ITEM_ID, HTML_READONLY, HTML_ISTEMPLATE, HTML_DATA)
end
