-- The items that point outside the program: an address or path that the desktop opens, or a document of the legal
-- database.

create domain DOM_LINK_TYPE as varchar(15) default 'iltShell' check (value in ('iltShell', 'iltCiela'));

@rights {method: Methods}{audit: none} @twin
create table IT_LINK_DETAILS (
    ITEM_ID   DOM_ID primary key references AUDIT_STEP_ITEMS on delete cascade,
    LINK_URL  DOM_URL,
    LINK_TYPE DOM_LINK_TYPE
);

@guard_paper_method_rows(AS_IT_LINK_DETAILS_GUARD, AS_IT_LINK_DETAILS, TM_IT_LINK_DETAILS, ITEM_ID)

@rights none
create procedure COPY_METHOD_LINKS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    insert into AS_IT_LINK_DETAILS (AUDIT_ID, ITEM_ID, LINK_URL, LINK_TYPE)
    select :AAUDIT_ID, D.ITEM_ID, D.LINK_URL, D.LINK_TYPE
    from VIEW_AUDIT_STEP_ITEMS_MT I join IT_LINK_DETAILS D on D.ITEM_ID = I.ITEM_ID
    where I.METHOD_ID = :ASTEP_ID;
end

@rights none
create procedure COPY_AUDIT_LINKS (@copy_step_arguments())
as
begin
    @copy_audit_rows(AS_IT_LINK_DETAILS, ITEM_ID, LINK_URL, LINK_TYPE)
end
