-- The engagement's document of a file item, with the current employee's access to it. Only the members who may read
-- the paper see it, and a new document is stored only as CHECK_CAN_CHANGE_ITEM_CONTENT allows: by a member with full
-- access while the engagement is open, and into a completed or checked paper only as its sign-off allows. A document
-- that the methodology keeps read-only is not changed in the engagement by anybody.

create exception ERRFILEREADONLY 'FileIsReadOnly';

@rights all write
create view VIEW_USER_FILE_DETAILS as
select D.ITEM_ID, D.AUDIT_ID, D.FILE_NAME, D.FILE_TYPE, D.FILE_READONLY, D.FILE_DATA, D.FILE_ISTEMPLATE,
    D.SHOW_PARAMS_DIALOG, USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID) as ACTUAL_ACCESS_LEVEL,
    iif(ACCESS_UNCHECKED() = 1, 1, coalesce(L.CAN_SAVE, 0)) as CAN_SAVE
from AS_IT_FILE_DETAILS D
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = D.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = D.ITEM_ID and L.AUDIT_ID = D.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
where USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID) > 1;

create trigger VIEW_USER_FILE_DETAILS_WRITE for VIEW_USER_FILE_DETAILS before insert or update position 100
as
declare STANDS smallint;
begin
    if (updating and (new.ITEM_ID is distinct from old.ITEM_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
        exception ERRINCORRECTOPERATION;
    -- A paper that a colleague deleted meanwhile is told as gone, while the engagement is open, to a member of its team
    -- who may change papers of it, as the other writes into a paper tell it; one missed as a colleague's save of it is
    -- taken back, or added since this transaction began, as a change at the same moment (@paper_not_there).
    if (inserting and not exists (select 1 from AS_AUDIT_STEP_ITEMS S
        where S.ITEM_ID = new.ITEM_ID and S.AUDIT_ID = new.AUDIT_ID)) then
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(new.AUDIT_ID);
        @paper_not_there(new.AUDIT_ID, new.ITEM_ID, ERRROWGONE)
    end
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
    if (exists (select 1 from AS_IT_FILE_DETAILS where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID
        and FILE_READONLY = 1)) then
        exception ERRFILEREADONLY;
    -- The paper's first document may be a colleague's too, stored at the same moment: the later is told to try again.
    if (inserting) then
    begin
        insert into AS_IT_FILE_DETAILS (ITEM_ID, AUDIT_ID, FILE_DATA) values (new.ITEM_ID, new.AUDIT_ID, new.FILE_DATA);
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
    else
    begin
        -- A later document meets a colleague's delete of the paper, which takes the document with it: waited on, the
        -- engine answers with its own "cannot update erased record", and committed just before, the update changes
        -- nothing. Either way the paper is gone, unless its document stands after all; any other error stands as it came.
        begin
            update AS_IT_FILE_DETAILS set FILE_DATA = new.FILE_DATA
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
            @gone_if_erased(AS_IT_FILE_DETAILS, ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID)
        end
        if (row_count = 0) then
            @row_gone_unless_there(AS_IT_FILE_DETAILS, ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID)
    end
end
