-- The engagement's own document of a rich-text or an HTML item; the workbook of a spreadsheet item has its table with
-- the methodology's. The methodology's copy is never changed: the first stored edit makes the engagement's row.

@macro engagement_document(TABLE, PREFIX)
@rights none
create table ${TABLE} (
    ITEM_ID        DOM_ID,
    AUDIT_ID       DOM_ID,
    ${PREFIX}_DATA DOM_DATA,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_paper_rows(${TABLE}_GUARD, ${TABLE})
@end

@engagement_document(AD_IT_DOCUMENT_DETAILS, DOCUMENT)
@engagement_document(AD_IT_HTML_DETAILS, HTML)

-- A built-in document as the current employee sees it: the engagement's own when there is one, else the copy of the
-- methodology's, with the employee's access. Only the members who may read the paper see it, and a new document is
-- stored only as CHECK_CAN_CHANGE_ITEM_CONTENT allows: by a member with full access while the engagement is open, and
-- into a completed or checked paper only as its sign-off allows; a read-only one by nobody.
@macro user_document_view(VIEW, WRITER, TABLE, PREFIX)
@rights all write
create view ${VIEW} as
select S.ITEM_ID, S.AUDIT_ID, S.${PREFIX}_READONLY, S.${PREFIX}_ISTEMPLATE,
    coalesce(D.${PREFIX}_DATA, S.${PREFIX}_DATA) as ${PREFIX}_DATA, iif(D.ITEM_ID is null, 0, 1) as IS_OWN,
    USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_IT_${TABLE} S
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = S.AUDIT_ID
left join AD_IT_${TABLE} D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = S.ITEM_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
where USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) > 1;

create trigger ${WRITER} for ${VIEW} before insert or update position 100
as
begin
    if (updating and (new.ITEM_ID is distinct from old.ITEM_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
    -- A document that the methodology makes read-only is stored only as it stands, as a paper saved after its document
    -- was viewed writes it back.
    if (exists (select 1 from AS_IT_${TABLE} S
        left join AD_IT_${TABLE} D on D.ITEM_ID = S.ITEM_ID and D.AUDIT_ID = S.AUDIT_ID
        where S.ITEM_ID = new.ITEM_ID and S.AUDIT_ID = new.AUDIT_ID and S.${PREFIX}_READONLY = 1
            and coalesce(D.${PREFIX}_DATA, S.${PREFIX}_DATA) is distinct from new.${PREFIX}_DATA)) then
        exception ERRNOPERMISSIONS;
    update or insert into AD_IT_${TABLE} (ITEM_ID, AUDIT_ID, ${PREFIX}_DATA)
    values (new.ITEM_ID, new.AUDIT_ID, new.${PREFIX}_DATA) matching (ITEM_ID, AUDIT_ID);
end
@end

@user_document_view(VIEW_USER_DOCUMENT_DETAILS, VIEW_USER_DOCUMENT_DETAILS_W, DOCUMENT_DETAILS, DOCUMENT)
@user_document_view(VIEW_USER_SPREADSHEET_DETAILS, VIEW_USER_SPREADSHEET_DETAILS_W, SPREADSHEET_DETAILS, SPREADSHEET)
@user_document_view(VIEW_USER_HTML_DETAILS, VIEW_USER_HTML_DETAILS_W, HTML_DETAILS, HTML)

-- The target of a link item as the team sees it; the engagement stores nothing of a link. A member who may not read the
-- paper gets his level and no address.
@rights all read
create view VIEW_USER_LINK_DETAILS as
select S.ITEM_ID, S.AUDIT_ID, iif(USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) > 1, S.LINK_URL, null) as LINK_URL,
    S.LINK_TYPE, USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_IT_LINK_DETAILS S
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = S.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = S.ITEM_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID;

-- A copy of an engagement keeps the documents that its team stored; the one that follows a completed engagement
-- starts from the methodology's.
@rights none
create procedure COPY_AUDIT_BUILT_IN_ITEMS (@copy_step_arguments())
as
begin
    if (FOLLOWING = 1) then
        exit;
    @copy_audit_rows(AD_IT_DOCUMENT_DETAILS, ITEM_ID, DOCUMENT_DATA)
    @copy_audit_rows(AD_IT_SPREADSHEET_DETAILS, ITEM_ID, SPREADSHEET_DATA, SPREADSHEET_SIZE)
    @copy_audit_rows(AD_IT_HTML_DETAILS, ITEM_ID, HTML_DATA)
end
