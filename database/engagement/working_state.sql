-- The team's work on an engagement's sections and working papers: completion, the three review marks, and of a paper
-- its comment, number, score and attachment folder. A row is made by the first write.

@macro review_marks()
    COMPLETED             DOM_BOOLEAN,
    COMPLETED_ON          timestamp,
    COMPLETED_BY          DOM_ID,
    CHECKED               DOM_BOOLEAN,
    CHECKED_ON            timestamp,
    CHECKED_BY            DOM_ID,
    CHECKED_BY_MANAGER    DOM_BOOLEAN,
    CHECKED_BY_MANAGER_ON timestamp,
    CHECKED_BY_MANAGER_BY DOM_ID,
    CHECKED_BY_PARTNER    DOM_BOOLEAN,
    CHECKED_BY_PARTNER_ON timestamp,
    CHECKED_BY_PARTNER_BY DOM_ID
@end

@macro review_mark_columns(D)
    coalesce(${D}.COMPLETED, 0) as COMPLETED, ${D}.COMPLETED_ON, ${D}.COMPLETED_BY,
    coalesce(${D}.CHECKED, 0) as CHECKED, ${D}.CHECKED_ON, ${D}.CHECKED_BY,
    coalesce(${D}.CHECKED_BY_MANAGER, 0) as CHECKED_BY_MANAGER, ${D}.CHECKED_BY_MANAGER_ON, ${D}.CHECKED_BY_MANAGER_BY,
    coalesce(${D}.CHECKED_BY_PARTNER, 0) as CHECKED_BY_PARTNER, ${D}.CHECKED_BY_PARTNER_ON, ${D}.CHECKED_BY_PARTNER_BY
@end

@macro review_mark_names()
COMPLETED, COMPLETED_ON, COMPLETED_BY, CHECKED, CHECKED_ON, CHECKED_BY, CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON,
    CHECKED_BY_MANAGER_BY, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY
@end

@macro review_mark_values(D)
${D}.COMPLETED, ${D}.COMPLETED_ON, ${D}.COMPLETED_BY, ${D}.CHECKED, ${D}.CHECKED_ON, ${D}.CHECKED_BY,
    ${D}.CHECKED_BY_MANAGER, ${D}.CHECKED_BY_MANAGER_ON, ${D}.CHECKED_BY_MANAGER_BY,
    ${D}.CHECKED_BY_PARTNER, ${D}.CHECKED_BY_PARTNER_ON, ${D}.CHECKED_BY_PARTNER_BY
@end

@macro review_mark_assignments()
    COMPLETED = new.COMPLETED, COMPLETED_ON = new.COMPLETED_ON, COMPLETED_BY = new.COMPLETED_BY,
    CHECKED = new.CHECKED, CHECKED_ON = new.CHECKED_ON, CHECKED_BY = new.CHECKED_BY,
    CHECKED_BY_MANAGER = new.CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON = new.CHECKED_BY_MANAGER_ON,
    CHECKED_BY_MANAGER_BY = new.CHECKED_BY_MANAGER_BY, CHECKED_BY_PARTNER = new.CHECKED_BY_PARTNER,
    CHECKED_BY_PARTNER_ON = new.CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_BY = new.CHECKED_BY_PARTNER_BY
@end

-- The condition on which the writing trigger of a working view updates the row: it is still as the view's statement
-- read it, and so what the statement leaves as it read it puts back nothing that another member changed since.
@macro unchanged(COLUMN)
${COLUMN} is not distinct from old.${COLUMN}
@end

@macro unchanged_review_marks()
    @unchanged(COMPLETED) and @unchanged(COMPLETED_ON) and @unchanged(COMPLETED_BY)
    and @unchanged(CHECKED) and @unchanged(CHECKED_ON) and @unchanged(CHECKED_BY)
    and @unchanged(CHECKED_BY_MANAGER) and @unchanged(CHECKED_BY_MANAGER_ON) and @unchanged(CHECKED_BY_MANAGER_BY)
    and @unchanged(CHECKED_BY_PARTNER) and @unchanged(CHECKED_BY_PARTNER_ON) and @unchanged(CHECKED_BY_PARTNER_BY)
@end

-- The update of an element's working row by the writing trigger of its view, on the condition above; COLUMNS is the
-- statement. The trigger finds again the row that the view's statement read. When another member's transaction has
-- changed it since, the update finds nothing; when it changes it at that very moment, the server may miss the row, or
-- lose it between finding and writing ("no current record for fetch operation"). Either way both changed the same
-- data at once, and the member is told so, to try again. A text that the view's statement read and that another's
-- commit has since taken away with the row as it was fails the whole statement, which the program runs again.
@macro update_working_row(COLUMNS)
    begin
        ${COLUMNS};
        if (row_count = 0) then
            exception ERRCHANGEDBYANOTHERUSER;
        when gdscode no_cur_rec do
            exception ERRCHANGEDBYANOTHERUSER;
    end
@end

-- What an insert into a working view gives of the marks, as the assignments of an update of the view: a mark whose
-- flag it gives takes the flag, date and employee as given, the others stay as they are.
@macro given_review_marks()
    @given_mark(COMPLETED), @given_mark(CHECKED), @given_mark(CHECKED_BY_MANAGER), @given_mark(CHECKED_BY_PARTNER)
@end

@macro given_mark(MARK)
    ${MARK} = iif(new.${MARK} is null, ${MARK}, new.${MARK}),
    ${MARK}_ON = iif(new.${MARK} is null, ${MARK}_ON, new.${MARK}_ON),
    ${MARK}_BY = iif(new.${MARK} is null, ${MARK}_BY, new.${MARK}_BY)
@end

-- The insert branch of the writing trigger of a working view, once the writer's rights are known: the element's row
-- (KEY, AUDIT_ID) in TABLE is made bare, or is found made by another member's first write of the same moment, and the
-- insert then writes as an update of VIEW does, by the view's rules and stamps. COLUMNS are the assignments of what
-- the insert gives: it goes on top of the other member's write. While the other member's row is not committed,
-- nothing can go on top of it, and the member is told that someone else changed the same data, to try again.
@macro first_write_as_update(TABLE, VIEW, KEY, COLUMNS)
    begin
        insert into ${TABLE} (${KEY}, AUDIT_ID) values (new.${KEY}, new.AUDIT_ID);
        when gdscode unique_key_violation do
        begin
        end
    end
    update ${VIEW} set ${COLUMNS} where ${KEY} = new.${KEY} and AUDIT_ID = new.AUDIT_ID;
    if (row_count = 0) then
        exception ERRCHANGEDBYANOTHERUSER;
    exit;
@end

-- The variables of the sign-off rules below, declared by each trigger that applies them.
@macro sign_off_variables()
declare EMPLOYEE_ID DOM_ID;
declare MANAGER_ID DOM_ID;
declare PARTNER_ID DOM_ID;
declare LEVEL smallint;
declare ROLE smallint;
declare WRITES_COMPLETED smallint;
declare WRITES_CHECKED smallint;
declare WRITES_CHECKED_BY_MANAGER smallint;
declare WRITES_CHECKED_BY_PARTNER smallint;
@end

-- 1 when an update of an element's working row through its view writes the mark: it sets or clears it, or sets it
-- again with another date or employee.
@macro writes_mark(MARK)
iif(coalesce(new.${MARK}, 0) <> coalesce(old.${MARK}, 0) or coalesce(new.${MARK}, 0) = 1
    and (new.${MARK}_ON is distinct from old.${MARK}_ON or new.${MARK}_BY is distinct from old.${MARK}_BY), 1, 0)
@end

-- The sign-off rules of an update of an element's working row through its view, old being the row as stored and
-- LEVEL the writer's level on the element (for a question or a procedure, on its paper). LOCKED holds when the
-- element, or the paper it belongs to, is signed off for the writer (signed_off_for_caller), and CONTENT when the
-- update changes what is written in it. An update that breaks a rule runs REFUSE.
-- - Writing needs full access.
-- - What is written, and the completion, change only while the element is not signed off for the writer: a
--   completed element is its completer's and its controllers', and one that bears a review mark nobody's until the
--   mark is taken back.
-- - Each review mark goes with a role on the engagement: its partner sets and clears the partner's mark, its manager
--   the manager's, and any other member who is a controller the reviewer's. The partner or the manager setting his
--   mark may set the reviewer's as well while it is not set, and clears it again only while it bears his own name,
--   so that one who checked a paper that nobody had reviewed can take the whole review back.
-- - A later review stands over an earlier one: the completion does not change while a review mark is set, the
--   reviewer's mark is not cleared while the manager's or the partner's stays set, nor the manager's while the
--   partner's does; and a review mark that bears another's name is cleared, never written over in the writer's.
-- - A mark is written in the writer's own name: one sent in another's is refused. The server stamps the writer and
--   the date that was sent, or else the time; a cleared mark loses both; a mark that the update does not write stays
--   as it was stored, whatever the update sent for it.
@macro check_sign_off(LOCKED, CONTENT, REFUSE)
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    WRITES_COMPLETED = @writes_mark(COMPLETED);
    WRITES_CHECKED = @writes_mark(CHECKED);
    WRITES_CHECKED_BY_MANAGER = @writes_mark(CHECKED_BY_MANAGER);
    WRITES_CHECKED_BY_PARTNER = @writes_mark(CHECKED_BY_PARTNER);
    -- The roles as they stand now: a transaction that sees the database as it was when it started reads them in a
    -- transaction of its own before it writes a review mark, so that a partner or a manager replaced since marks
    -- nothing more in his role.
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED'
        or WRITES_CHECKED + WRITES_CHECKED_BY_MANAGER + WRITES_CHECKED_BY_PARTNER = 0) then
        select AUDIT_MANAGER, AUDIT_PARTNER from AUDIT_AUDITS where AUDIT_ID = new.AUDIT_ID into :MANAGER_ID, :PARTNER_ID;
    else
        in autonomous transaction do
            select AUDIT_MANAGER, AUDIT_PARTNER from AUDIT_AUDITS where AUDIT_ID = new.AUDIT_ID
            into :MANAGER_ID, :PARTNER_ID;
    ROLE = iif(EMPLOYEE_ID = PARTNER_ID, 3, iif(EMPLOYEE_ID = MANAGER_ID, 2, 1));
    if (LEVEL < 3
        or (WRITES_COMPLETED = 1 or (${CONTENT})) and (${LOCKED})
        or WRITES_CHECKED = 1 and not (ROLE = 1 and LEVEL = 4
            or ROLE > 1 and coalesce(old.CHECKED, 0) = 0 and new.CHECKED = 1
            or ROLE > 1 and coalesce(old.CHECKED, 0) = 1 and coalesce(new.CHECKED, 0) = 0
                and old.CHECKED_BY = EMPLOYEE_ID)
        or WRITES_CHECKED_BY_MANAGER = 1 and ROLE <> 2
        or WRITES_CHECKED_BY_PARTNER = 1 and ROLE <> 3
        or WRITES_COMPLETED = 1 and (coalesce(old.CHECKED, 0) = 1 or coalesce(old.CHECKED_BY_MANAGER, 0) = 1
            or coalesce(old.CHECKED_BY_PARTNER, 0) = 1)
        or WRITES_CHECKED = 1 and coalesce(new.CHECKED, 0) = 0
            and (@stays_set(CHECKED_BY_MANAGER) or @stays_set(CHECKED_BY_PARTNER))
        or WRITES_CHECKED_BY_MANAGER = 1 and coalesce(new.CHECKED_BY_MANAGER, 0) = 0
            and @stays_set(CHECKED_BY_PARTNER)
        or @written_over_another(CHECKED) or @written_over_another(CHECKED_BY_MANAGER)
        or @written_over_another(CHECKED_BY_PARTNER)
        or EMPLOYEE_ID is null and (WRITES_COMPLETED = 1 or WRITES_CHECKED = 1 or WRITES_CHECKED_BY_MANAGER = 1
            or WRITES_CHECKED_BY_PARTNER = 1)
        or @sent_in_another_name(COMPLETED) or @sent_in_another_name(CHECKED)
        or @sent_in_another_name(CHECKED_BY_MANAGER) or @sent_in_another_name(CHECKED_BY_PARTNER)) then
        ${REFUSE};
    @stamp_mark(COMPLETED)
    @stamp_mark(CHECKED)
    @stamp_mark(CHECKED_BY_MANAGER)
    @stamp_mark(CHECKED_BY_PARTNER)
    if ((WRITES_CHECKED_BY_MANAGER = 1 and new.CHECKED_BY_MANAGER = 1
            or WRITES_CHECKED_BY_PARTNER = 1 and new.CHECKED_BY_PARTNER = 1) and new.CHECKED_BY is null) then
    begin
        new.CHECKED_ON = iif(WRITES_CHECKED_BY_PARTNER = 1, new.CHECKED_BY_PARTNER_ON, new.CHECKED_BY_MANAGER_ON);
        new.CHECKED_BY = EMPLOYEE_ID;
    end
@end

-- A mark that is set once the update is written: one that the update writes as set, or one it leaves as stored.
@macro stays_set(MARK)
iif(WRITES_${MARK} = 1, coalesce(new.${MARK}, 0), coalesce(old.${MARK}, 0)) = 1
@end

-- A name that the update puts in the place of the stored one; a name left as stored is not sent, and is stamped over.
@macro sent_in_another_name(MARK)
WRITES_${MARK} = 1 and coalesce(new.${MARK}, 0) = 1 and new.${MARK}_BY is not null
    and new.${MARK}_BY is distinct from EMPLOYEE_ID and new.${MARK}_BY is distinct from old.${MARK}_BY
@end

-- A set mark that the update sets again in the writer's name, which bore another's.
@macro written_over_another(MARK)
WRITES_${MARK} = 1 and coalesce(old.${MARK}, 0) = 1 and coalesce(new.${MARK}, 0) = 1
    and old.${MARK}_BY is not null and old.${MARK}_BY is distinct from EMPLOYEE_ID
@end

@macro stamp_mark(MARK)
    if (WRITES_${MARK} = 0) then
    begin
        new.${MARK} = old.${MARK};
        new.${MARK}_ON = old.${MARK}_ON;
        new.${MARK}_BY = old.${MARK}_BY;
    end
    else if (new.${MARK} = 1) then
    begin
        new.${MARK}_ON = coalesce(new.${MARK}_ON, current_timestamp);
        new.${MARK}_BY = EMPLOYEE_ID;
    end
    else
    begin
        new.${MARK} = 0;
        new.${MARK}_ON = null;
        new.${MARK}_BY = null;
    end
@end

@rights none
create table AD_AUDIT_STEPS (
    STEP_ID  DOM_ID,
    AUDIT_ID DOM_ID,
    @review_marks(),
    primary key (STEP_ID, AUDIT_ID),
    foreign key (AUDIT_ID, STEP_ID) references AS_AUDIT_STEPS on delete cascade
);

@rights none
create table AD_AUDIT_STEP_ITEMS (
    ITEM_ID         DOM_ID,
    AUDIT_ID        DOM_ID,
    @review_marks(),
    COMMENT         DOM_MEMO, -- null rather than empty
    DOCUMENT_NUMBER DOM_SHORTSTRING,
    DOCUMENT_SCORE  integer,
    FOLDER_ID       DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- The files of an attachment folder.
@rights none @key @drawn_key
create table AD_ATTACHMENT_FILES (
    FILE_ID          DOM_ID,
    FOLDER_ID        DOM_ID not null references AD_ATTACHMENT_FOLDERS on delete cascade,
    FILE_NAME        varchar(255),
    FILE_DESCRIPTION varchar(1024),
    FILE_DATA        DOM_DATA,
    FILE_PINNED      DOM_BOOLEAN
);

-- 1 on a database of the embedded engine that is no offline copy: that engine keeps no rights and the program checks
-- none there, so every member is a controller. An offline copy, once its package is installed (its CORE_OFFLINE_DATA
-- row, status 0), keeps the levels and the leave to save that its member has on the server: what he may only read
-- there he may only read on the copy, and he does no work there that the return would have to leave out.
@rights none
create function ACCESS_UNCHECKED returns smallint
as
begin
    if (rdb$get_context('SYSTEM', 'NETWORK_PROTOCOL') is not null) then
        return 0;
    return iif(exists (select 1 from CORE_OFFLINE_DATA where DATA_STATUS = 0), 0, 1);
end

-- The current employee's access to a section or a paper, on the scale of DOM_ACCESS_LEVEL: 1 outside the team or
-- without a row of their own, 4 where access goes unchecked (ACCESS_UNCHECKED).
@rights none
create function USER_STEP_LEVEL (AUDIT_ID DOM_ID, STEP_ID DOM_ID) returns smallint
as
begin
    if (not @is_team_member(:AUDIT_ID)) then
        return 1;
    if (ACCESS_UNCHECKED() = 1) then
        return 4;
    return coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEPS
        where STEP_ID = :STEP_ID and AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()), 1);
end

@rights none
create function USER_ITEM_LEVEL (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns smallint
as
begin
    if (not @is_team_member(:AUDIT_ID)) then
        return 1;
    if (ACCESS_UNCHECKED() = 1) then
        return 4;
    return coalesce((select ACTUAL_ACCESS_LEVEL from AS_ACL_STEP_ITEMS
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()), 1);
end

-- USER_STEP_LEVEL and USER_ITEM_LEVEL as they stand now, for the checks before a write. A transaction that sees the
-- database as it was when it started reads them in a transaction of its own, as a member's access to a section or a
-- paper is not held (HOLD_AUDIT_MEMBERSHIP holds only his team row and his access at the root): one denied the section
-- or the paper since, or taken off the team, writes nothing more in it. One that sees what is committed reads them
-- in its own.
@macro level_now(LEVEL_FUNCTION, KEY)
@rights none
create function ${LEVEL_FUNCTION}_NOW (AUDIT_ID DOM_ID, ${KEY} DOM_ID) returns smallint
as
declare LEVEL smallint;
begin
    @return_as_it_stands(LEVEL, ${LEVEL_FUNCTION}(AUDIT_ID, ${KEY}))
end
@end

@level_now(USER_STEP_LEVEL, STEP_ID)

@level_now(USER_ITEM_LEVEL, ITEM_ID)

@rights all
create procedure GET_USER_ACL_STEP_ITEM (ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
returns (ACTUAL_ACCESS_LEVEL smallint)
as
begin
    ACTUAL_ACCESS_LEVEL = USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID);
    suspend;
end

-- A paper's, question's or procedure's working row takes its attachment folder once, one that no record of an
-- engagement owns yet, and keeps it: a write that sends none leaves the folder, and one that sends another is refused,
-- so that nobody takes another record's files into a paper of his or takes a paper's files away from it.
@macro keep_folder()
    if (new.FOLDER_ID is null) then
        new.FOLDER_ID = old.FOLDER_ID;
    else if (new.FOLDER_ID is distinct from old.FOLDER_ID and (old.FOLDER_ID is not null
        or exists (select 1 from VIEW_AD_FOLDER_OWNERS O where O.FOLDER_ID = new.FOLDER_ID))) then
        exception ERRINCORRECTOPERATION;
@end

-- What a member may write of the work on an element, the same for sections and papers: the sign-off rules above,
-- CONTENT being the change of what else the element's row holds. A new row is made bare by the writing trigger and
-- then written as an update, which these rules judge. Deleting a row takes a controller, and one that no reviewer has
-- marked.
@macro guard_working_state(TRIGGER, VIEW, KEY, LEVEL_FUNCTION, CONTENT)
create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 10
as
declare AUDIT_ID DOM_ID;
declare ELEMENT_ID DOM_ID;
@sign_off_variables()
begin
    AUDIT_ID = iif(deleting, old.AUDIT_ID, new.AUDIT_ID);
    ELEMENT_ID = iif(deleting, old.${KEY}, new.${KEY});
    if (updating and (new.AUDIT_ID is distinct from old.AUDIT_ID or new.${KEY} is distinct from old.${KEY})) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    -- A transaction that reads as of its start would find the member's access of then, which no hold keeps below the
    -- root: he is judged by what stands now.
    LEVEL = ${LEVEL_FUNCTION}_NOW(AUDIT_ID, ELEMENT_ID);
    if (LEVEL < 3) then
        exception ERRNOPERMISSIONS;
    if (inserting) then
        exit;
    if (deleting) then
    begin
        if (LEVEL < 4 or old.CHECKED = 1 or old.CHECKED_BY_MANAGER = 1 or old.CHECKED_BY_PARTNER = 1) then
            exception ERRNOPERMISSIONS;
        exit;
    end
    @check_sign_off(@signed_off_for_caller(old, LEVEL), ${CONTENT}, exception ERRNOPERMISSIONS)
end
@end

@rights all write
create view VIEW_USER_AD_AUDIT_STEPS as
select D.STEP_ID, D.AUDIT_ID, @review_mark_values(D)
from AD_AUDIT_STEPS D
where @is_team_member(D.AUDIT_ID);

@guard_working_state(VIEW_USER_AD_STEPS_GUARD, VIEW_USER_AD_AUDIT_STEPS, STEP_ID, USER_STEP_LEVEL, false)

-- The working views write their tables themselves, so that of two members' writes of one element at the same moment
-- neither fails on the other's new row nor puts back what the other changed.
create trigger VIEW_USER_AD_STEPS_WRITE for VIEW_USER_AD_AUDIT_STEPS before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from AD_AUDIT_STEPS where STEP_ID = old.STEP_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
        @update_working_row(update AD_AUDIT_STEPS set @review_mark_assignments()
            where STEP_ID = old.STEP_ID and AUDIT_ID = old.AUDIT_ID and @unchanged_review_marks())
    else
    begin
        @first_write_as_update(AD_AUDIT_STEPS, VIEW_USER_AD_AUDIT_STEPS, STEP_ID, @given_review_marks())
    end
end

-- A paper's work only for the members who may read the paper: its comment and marks are its content.
@rights all write
create view VIEW_USER_AD_AUDIT_STEP_ITEMS as
select D.ITEM_ID, D.AUDIT_ID, @review_mark_values(D), D.COMMENT, D.DOCUMENT_NUMBER, D.DOCUMENT_SCORE, D.FOLDER_ID
from AD_AUDIT_STEP_ITEMS D
where @is_team_member(D.AUDIT_ID) and USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID) > 1;

@guard_working_state(VIEW_USER_AD_ITEMS_GUARD, VIEW_USER_AD_AUDIT_STEP_ITEMS, ITEM_ID, USER_ITEM_LEVEL,
    new.DOCUMENT_NUMBER is distinct from old.DOCUMENT_NUMBER or new.DOCUMENT_SCORE is distinct from old.DOCUMENT_SCORE)

-- Of a row that another member's first write made at the same moment, the folder stays: its files are in it.
create trigger VIEW_USER_AD_ITEMS_WRITE for VIEW_USER_AD_AUDIT_STEP_ITEMS before insert or update or delete position 100
as
begin
    if (deleting) then
        delete from AD_AUDIT_STEP_ITEMS where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID;
    else if (updating) then
    begin
        @keep_folder()
        @update_working_row(update AD_AUDIT_STEP_ITEMS set @review_mark_assignments(), COMMENT = new.COMMENT,
            DOCUMENT_NUMBER = new.DOCUMENT_NUMBER, DOCUMENT_SCORE = new.DOCUMENT_SCORE, FOLDER_ID = new.FOLDER_ID
            where ITEM_ID = old.ITEM_ID and AUDIT_ID = old.AUDIT_ID and @unchanged_review_marks()
                and @unchanged(COMMENT) and @unchanged(DOCUMENT_NUMBER) and @unchanged(DOCUMENT_SCORE)
                and @unchanged(FOLDER_ID))
    end
    else
    begin
        @first_write_as_update(AD_AUDIT_STEP_ITEMS, VIEW_USER_AD_AUDIT_STEP_ITEMS, ITEM_ID, @given_review_marks(),
            COMMENT = coalesce(new.COMMENT, COMMENT), DOCUMENT_NUMBER = coalesce(new.DOCUMENT_NUMBER, DOCUMENT_NUMBER),
            DOCUMENT_SCORE = coalesce(new.DOCUMENT_SCORE, DOCUMENT_SCORE),
            FOLDER_ID = coalesce(FOLDER_ID, new.FOLDER_ID))
    end
end

-- The body of a procedure that gives an element (ITEM_ID, AUDIT_ID) its attachment folder, once: its working row in
-- TABLE is locked, and when it has no folder a new one of OBJECT_TYPE is written through WRITE_TO, which makes the row
-- when it is missing. FOLDER_ID is the element's folder either way. A row that another member's first write made at
-- the same moment keeps the folder that it has, and the new one goes again; MADE_ID is a variable for it.
@macro make_attachment_folder(TABLE, WRITE_TO, OBJECT_TYPE)
    select FOLDER_ID from ${TABLE} where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID with lock
    into :FOLDER_ID;
    if (FOLDER_ID is null) then
    begin
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values (${OBJECT_TYPE}) returning FOLDER_ID into :MADE_ID;
        update or insert into ${WRITE_TO} (ITEM_ID, AUDIT_ID, FOLDER_ID)
        values (:ITEM_ID, :AUDIT_ID, :MADE_ID) matching (ITEM_ID, AUDIT_ID);
        select FOLDER_ID from ${TABLE} where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID into :FOLDER_ID;
        if (FOLDER_ID is distinct from MADE_ID) then
            delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = :MADE_ID;
    end
@end

-- What a reference of a checklist question or a program procedure tells of the paper it names, as the member sees it
-- in VIEW_USER_AUDIT_STEP_ITEMS_NC.
@macro referenced_paper_columns(S)
${S}.ITEM_SHIF, ${S}.ITEM_NAME, ${S}.ITEM_DESC, ${S}.ITEM_TYPE, ${S}.ITEM_ACTIVE, ${S}.ITEM_VISIBLE,
    ${S}.ITEM_HIDE_PARAMS, ${S}.ACTUAL_ACCESS_LEVEL, ${S}.CAN_SAVE, ${S}.COMPLETED, ${S}.COMPLETED_ON,
    ${S}.COMPLETED_BY, ${S}.CHECKED, ${S}.CHECKED_ON, ${S}.CHECKED_BY, ${S}.CHECKED_BY_MANAGER,
    ${S}.CHECKED_BY_MANAGER_ON, ${S}.CHECKED_BY_MANAGER_BY, ${S}.CHECKED_BY_PARTNER, ${S}.CHECKED_BY_PARTNER_ON,
    ${S}.CHECKED_BY_PARTNER_BY, ${S}.HAS_COMMENT, ${S}.DOCUMENT_NUMBER, ${S}.ATTACHMENTS_COUNT, ${S}.ACT_IS_ACTIVE,
    ${S}.ACT_IS_VISIBLE
@end

-- The body of a question's or a procedure's folder procedure (ITEM_ID, AUDIT_ID in, FOLDER_ID out): a member with
-- full access to the paper of an open engagement, as it stands now, gets the element's folder, made once under a lock
-- of its row in WORKING and written through that table's VIEW.
@macro element_folder(STRUCTURE, WORKING, VIEW, OBJECT_TYPE)
declare STEPITEM_ID DOM_ID;
declare MADE_ID DOM_ID;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    select STEPITEM_ID from ${STRUCTURE} where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID
    into :STEPITEM_ID;
    if (STEPITEM_ID is null or USER_ITEM_LEVEL_NOW(AUDIT_ID, STEPITEM_ID) < 3) then
        exception ERRNOPERMISSIONS;
    @make_attachment_folder(${WORKING}, ${VIEW}, ${OBJECT_TYPE})
    suspend;
end
@end

-- The paper's attachment folder, made under a lock of its row when it has none. Only a member who may write the paper
-- of an open engagement takes it, so that nobody else holds a lock on the paper's row, not even one whose transaction
-- began before he was denied the paper; the database's administrator may as well.
@rights all
create procedure GET_FOLDER_ID_STEP_ITEM (ITEM_ID DOM_ID, AUDIT_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
declare MADE_ID DOM_ID;
begin
    if (USER_IS_ADMIN_LOGIN() = 0) then
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
        if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 3) then
            exception ERRNOPERMISSIONS;
    end
    @make_attachment_folder(AD_AUDIT_STEP_ITEMS, VIEW_USER_AD_AUDIT_STEP_ITEMS, 'WorkingPaper')
    suspend;
end

-- The sections as the current employee sees them; the views with _ACT also leave out of what is displayable what the
-- activation rules hide. The CHILD views list the subsections of one section: they start from its links, and their
-- AUDIT_ID is the link's, so that a condition on PARENT_ID and AUDIT_ID reads only those rows and not every section
-- of the engagement. A tree needs to know only whether a section has something to show, which the HAS_ flags tell
-- at the cost of one row each, where the counts read every child. Children are tested by their keys, and "+ 0" keeps
-- the optimizer from reading the sections before the links, which it would do while the indexes have no statistics.
@macro user_steps_view(NAME, KEYS, SOURCE, CHILD_ACTIVATION, ITEM_ACTIVATION)
@rights Audits read
create view ${NAME} as
select S.STEP_ID, ${KEYS}.AUDIT_ID, P.ID_TO as PARENT_ID, S.STEP_NO, S.STEP_SHIF, S.STEP_NAME, S.STEP_DESC, S.STEP_ACTIVE,
    S.STEP_VISIBLE, S.NAMESPACE_ID, S.STEP_UID, S.STEP_REV,
    (select count(*) from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1) as CHILD_COUNT,
    (select count(*) from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = S.AUDIT_ID and I.STEP_ID = S.STEP_ID) as ITEMS_COUNT,
    (select count(*) from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
            and exists (select 1 from AS_AUDIT_STEPS CS where CS.STEP_ID = C.ID_FROM and CS.AUDIT_ID = C.AUDIT_ID
                and CS.STEP_VISIBLE = 1 and CS.STEP_ACTIVE = 1 ${CHILD_ACTIVATION})) as DISPLAYABLE_CHILDREN,
    (select count(*) from AS_AUDIT_STEP_ITEMS I
        where I.AUDIT_ID = S.AUDIT_ID and I.STEP_ID = S.STEP_ID
            and I.ITEM_VISIBLE = 1 and I.ITEM_ACTIVE = 1 ${ITEM_ACTIVATION}) as DISPLAYABLE_ITEMS,
    iif(exists (select 1 from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1), 1, 0) as HAS_CHILDREN,
    iif(exists (select 1 from AS_AUDIT_STEP_ITEMS I
        where I.AUDIT_ID = S.AUDIT_ID and I.STEP_ID = S.STEP_ID), 1, 0) as HAS_ITEMS,
    iif(exists (select 1 from AS_AUDIT_STEP_LINKS C
        where C.AUDIT_ID = S.AUDIT_ID and C.ID_TO = S.STEP_ID and C.DISTANCE = 1
            and exists (select 1 from AS_AUDIT_STEPS CS where CS.STEP_ID = C.ID_FROM and CS.AUDIT_ID = C.AUDIT_ID
                and CS.STEP_VISIBLE = 1 and CS.STEP_ACTIVE = 1 ${CHILD_ACTIVATION})), 1, 0) as HAS_DISPLAYABLE_CHILDREN,
    iif(exists (select 1 from AS_AUDIT_STEP_ITEMS I
        where I.AUDIT_ID = S.AUDIT_ID and I.STEP_ID = S.STEP_ID
            and I.ITEM_VISIBLE = 1 and I.ITEM_ACTIVE = 1 ${ITEM_ACTIVATION}), 1, 0) as HAS_DISPLAYABLE_ITEMS,
    @review_mark_columns(D),
    coalesce(L.ACCESS_LEVEL, 0) as ACCESS_LEVEL, coalesce(L.ACTUAL_ACCESS_LEVEL, 1) as ACTUAL_ACCESS_LEVEL,
    coalesce(L.CAN_SAVE, 0) as CAN_SAVE,
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE) as ACT_IS_ACTIVE, iif(A.AUDIT_ID is null, 1, A.IS_VISIBLE) as ACT_IS_VISIBLE
${SOURCE}
left join AD_AUDIT_STEPS D on D.STEP_ID = S.STEP_ID and D.AUDIT_ID = S.AUDIT_ID
left join AS_ACL_STEPS L on L.STEP_ID = S.STEP_ID and L.AUDIT_ID = S.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
left join VIEW_ACTIVATABLE_STEPS A on A.STEP_ID = S.STEP_ID and A.AUDIT_ID = S.AUDIT_ID;
@end

@macro any_step()
from AS_AUDIT_STEPS S
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = S.AUDIT_ID
left join AS_AUDIT_STEP_LINKS P on P.ID_FROM = S.STEP_ID and P.AUDIT_ID = S.AUDIT_ID and P.DISTANCE = 1
@end

@macro child_step()
from AS_AUDIT_STEP_LINKS P
join AS_AUDIT_STEPS S on S.STEP_ID = P.ID_FROM + 0 and S.AUDIT_ID = P.AUDIT_ID + 0 and P.DISTANCE = 1
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = P.AUDIT_ID
@end

@macro step_activation()
and not exists (select 1 from VIEW_ACTIVATABLE_STEPS CA
    where CA.STEP_ID = CS.STEP_ID and CA.AUDIT_ID = CS.AUDIT_ID and (CA.IS_ACTIVE = 0 or CA.IS_VISIBLE = 0))
@end

@macro item_activation()
and not exists (select 1 from VIEW_ACTIVATABLE_STEP_ITEMS IA
    where IA.ITEM_ID = I.ITEM_ID and IA.AUDIT_ID = I.AUDIT_ID and (IA.IS_ACTIVE = 0 or IA.IS_VISIBLE = 0))
@end

@user_steps_view(VIEW_USER_AUDIT_STEPS, S, @any_step(), and true, and true)
@user_steps_view(VIEW_USER_AUDIT_STEPS_ACT, S, @any_step(), @step_activation(), @item_activation())
@user_steps_view(VIEW_USER_AUDIT_CHILD_STEPS, P, @child_step(), and true, and true)
@user_steps_view(VIEW_USER_AUDIT_CHILD_STEPS_ACT, P, @child_step(), @step_activation(), @item_activation())

-- Every paper of the engagements of the current employee's teams, with its working state and the employee's access. A
-- paper's number, score, whether it has a comment and how many files it holds are its content: only who may read the
-- paper sees them.
@rights Audits read
create view VIEW_USER_AUDIT_STEP_ITEMS_NC as
select I.ITEM_ID, I.AUDIT_ID, I.STEP_ID, I.ITEM_NO, I.ITEM_TYPE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_DESC, I.ITEM_VISIBLE,
    I.ITEM_ACTIVE, I.ITEM_TBD, I.ITEM_TBC, I.ITEM_HIDE_PARAMS, I.NAMESPACE_ID, I.ITEM_UID, I.ITEM_EXPECTED_DURATION,
    I.VISIBLE_FOR_CLIENT,
    @review_mark_columns(D),
    iif(coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1 and D.COMMENT is not null, 1, 0) as HAS_COMMENT,
    iif(coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1, D.DOCUMENT_NUMBER, null) as DOCUMENT_NUMBER,
    iif(coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1, coalesce(Q.QUESTIONNAIRE_SCORE, D.DOCUMENT_SCORE, 0), null)
        as DOCUMENT_SCORE,
    D.FOLDER_ID,
    iif(coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1,
        (select count(*) from AD_ATTACHMENT_FILES F where F.FOLDER_ID = D.FOLDER_ID), 0) as ATTACHMENTS_COUNT,
    coalesce(L.ACCESS_LEVEL, 0) as ACCESS_LEVEL, coalesce(L.ACTUAL_ACCESS_LEVEL, 1) as ACTUAL_ACCESS_LEVEL,
    coalesce(L.CAN_SAVE, 0) as CAN_SAVE,
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE) as ACT_IS_ACTIVE, iif(A.AUDIT_ID is null, 1, A.IS_VISIBLE) as ACT_IS_VISIBLE
from AS_AUDIT_STEP_ITEMS I
join VIEW_CURRENT_EMPLOYEE_TEAMS T on T.AUDIT_ID = I.AUDIT_ID
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
left join AD_IT_QUESTIONNAIRE_DETAILS Q on Q.ITEM_ID = I.ITEM_ID and Q.AUDIT_ID = I.AUDIT_ID
left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID and L.EMPLOYEE_ID = T.EMPLOYEE_ID
left join VIEW_ACTIVATABLE_STEP_ITEMS A on A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID;

-- Returns the marked lines of one kind, WORK the lines' work and LINES their places in the papers, in the papers that
-- EMPLOYEE_ID may read unless access goes unchecked (UNCHECKED).
@macro marked_lines_of(WORK, LINES)
for select Q.STEPITEM_ID, D.COMPLETED, D.COMPLETED_BY, D.CHECKED, D.CHECKED_BY_MANAGER, D.CHECKED_BY_PARTNER
    from ${WORK} D
    join ${LINES} Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
    left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = Q.STEPITEM_ID and L.AUDIT_ID = Q.AUDIT_ID
        and L.EMPLOYEE_ID = :EMPLOYEE_ID
    where D.AUDIT_ID = :AUDIT_ID
        and (D.COMPLETED = 1 or D.CHECKED = 1 or D.CHECKED_BY_MANAGER = 1 or D.CHECKED_BY_PARTNER = 1)
        and (:UNCHECKED = 1 or coalesce(L.ACTUAL_ACCESS_LEVEL, 1) > 1)
    into :PAPER_ID, :COMPLETED, :COMPLETED_BY, :CHECKED, :CHECKED_BY_MANAGER, :CHECKED_BY_PARTNER do
    suspend;
@end

-- The marks of the questions and the procedures of an engagement that bear any, each with its paper, in the papers
-- that the current employee may read: what keeps a paper's approach as it was signed. Nothing for one who is not on
-- the team. His level on each paper is that of USER_ITEM_LEVEL, joined by the paper rather than asked line by line as
-- the views of the lines' work ask it: on an engagement of 20,000 questions those took half a second.
@rights Audits read
create procedure GET_USER_MARKED_LINES (AUDIT_ID DOM_ID)
returns (PAPER_ID DOM_ID, COMPLETED DOM_BOOLEAN, COMPLETED_BY DOM_ID, CHECKED DOM_BOOLEAN,
    CHECKED_BY_MANAGER DOM_BOOLEAN, CHECKED_BY_PARTNER DOM_BOOLEAN)
as
declare EMPLOYEE_ID DOM_ID;
declare UNCHECKED smallint;
begin
    @team_member_or_exit()
    @marked_lines_of(AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS)
    @marked_lines_of(AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS)
end
