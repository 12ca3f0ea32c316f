-- Tickmarks: a symbol of the catalogue with a free text that a member puts on a working paper, with its own folder of
-- attached files and links to other papers of the engagement. A tickmark is reached through the paper it was made on:
-- it shows to the members who may read that paper, and changes as what is written in that paper does
-- (CHECK_CAN_CHANGE_ITEM_CONTENT), and as what is written in the papers it is linked to does where a change shows
-- there (CHECK_CAN_CHANGE_TICKMARK_LINKS). A catalogue symbol that a tickmark uses cannot be deleted, and a change of it is
-- carried into the tickmarks.

@rights none @key
create table AD_TICKMARKS (
    TICKMARK_ID      DOM_ID,
    AUDIT_ID         DOM_ID not null references AUDIT_AUDITS on delete cascade,
    TICKMARK_SYMBOLS varchar(3) not null references NOM_TICKMARKS,
    TICKMARK_TEXT    varchar(4096),
    CREATED_BY       DOM_ID,
    FOLDER_ID        DOM_ID references AD_ATTACHMENT_FOLDERS on delete set null,
    primary key (TICKMARK_ID, AUDIT_ID)
);

-- A new tickmark gets its author and a folder of its own; the folder goes with it.
create trigger AD_TICKMARKS_NEW for AD_TICKMARKS before insert position 10
as
begin
    new.CREATED_BY = coalesce(new.CREATED_BY, CURRENT_EMPLOYEE_ID());
    if (new.FOLDER_ID is null) then
        insert into AD_ATTACHMENT_FOLDERS (OBJECT_TYPE) values ('Tickmark') returning FOLDER_ID into new.FOLDER_ID;
end

create trigger AD_TICKMARKS_FOLDER for AD_TICKMARKS after delete position 10
as
begin
    delete from AD_ATTACHMENT_FOLDERS where FOLDER_ID = old.FOLDER_ID;
end

@guard_engagement_rows(AD_TICKMARKS_GUARD, AD_TICKMARKS)

-- The paper a tickmark was made on.
@rights none
create table AD_AUDIT_STEP_ITEMS_TICKMARKS (
    TICKMARK_ID DOM_ID,
    AUDIT_ID    DOM_ID,
    ITEM_ID     DOM_ID,
    primary key (TICKMARK_ID, AUDIT_ID, ITEM_ID),
    foreign key (TICKMARK_ID, AUDIT_ID) references AD_TICKMARKS on delete cascade,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- The other papers a tickmark refers to.
@rights none
create table AD_TICKMARKS_ITEMS (
    TICKMARK_ID DOM_ID,
    AUDIT_ID    DOM_ID,
    ITEM_ID     DOM_ID,
    primary key (TICKMARK_ID, AUDIT_ID, ITEM_ID),
    foreign key (TICKMARK_ID, AUDIT_ID) references AD_TICKMARKS on delete cascade,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_engagement_rows(AD_TICKMARKS_ITEMS_GUARD, AD_TICKMARKS_ITEMS)

-- The cell of a lead schedule that a tickmark was made on: the paper, the account of the row and the number of the
-- value column. The tickmark is linked to the paper as well.
@rights none
create table AD_IT_LEADSCHEDULE_TICKMARKS (
    TICKMARK_ID   DOM_ID,
    AUDIT_ID      DOM_ID,
    ITEM_ID       DOM_ID not null,
    ACCOUNT_ID    DOM_ID not null,
    ACCOUNT_VALUE integer not null,
    primary key (TICKMARK_ID, AUDIT_ID),
    foreign key (TICKMARK_ID, AUDIT_ID) references AD_TICKMARKS on delete cascade,
    foreign key (AUDIT_ID, ITEM_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

@guard_engagement_rows(AD_IT_LS_TICKMARKS_GUARD, AD_IT_LEADSCHEDULE_TICKMARKS)

-- Raises unless the current employee may change the tickmark, its links and its files: its engagement is open, he is
-- on the team, and he may change what is written in the paper that it was made on. A tickmark that stands on no paper
-- any more (the paper was deleted, which takes only the link with it) belongs to the whole engagement, as its files
-- do: it changes for the members with full access at the engagement's root. A null key names none.
@rights none
create procedure CHECK_CAN_CHANGE_TICKMARK (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID)
as
declare ON_PAPER smallint = 0;
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    for select S.ITEM_ID from AD_AUDIT_STEP_ITEMS_TICKMARKS S where S.TICKMARK_ID = :TICKMARK_ID and S.AUDIT_ID = :AUDIT_ID
        as cursor P do
    begin
        ON_PAPER = 1;
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, P.ITEM_ID);
    end
    if (ON_PAPER = 0 and TICKMARK_ID is not null and USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

-- Raises unless the current employee may change every paper that the tickmark is linked to, as a link is taken off it
-- (CHECK_CAN_CHANGE_ITEM_CONTENT): a linked tickmark is among the evidence of those papers, so a deletion, which takes
-- its links with it, and a change of its symbols or text change what they hold. A tickmark linked to a checked paper
-- stays as it is until the mark is taken back; one linked to a paper that a colleague completed changes only for that
-- paper's controllers.
@rights none
create procedure CHECK_CAN_CHANGE_TICKMARK_LINKS (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    for select L.ITEM_ID from AD_TICKMARKS_ITEMS L where L.TICKMARK_ID = :TICKMARK_ID and L.AUDIT_ID = :AUDIT_ID
        as cursor P do
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, P.ITEM_ID);
end

-- 1 when the current employee may change every paper that the tickmark is linked to (none linked: 1), as
-- CHECK_CAN_CHANGE_TICKMARK_LINKS asks before a deletion or a change of its symbols or text.
@rights none
create function USER_CAN_CHANGE_TICKMARK_LINKS (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from AD_TICKMARKS_ITEMS L where L.TICKMARK_ID = :TICKMARK_ID and L.AUDIT_ID = :AUDIT_ID
        and USER_CAN_CHANGE_ITEM_CONTENT(L.AUDIT_ID, L.ITEM_ID) = 0), 0, 1);
end

-- A tickmark shows to the team, but not to a member who may not read the paper that it was made on; one that stands on
-- no paper any more, only to the members who may read the engagement's root, as its files.
@macro tickmark_is_readable(TICKMARK_ID, AUDIT_ID)
@is_team_member(${AUDIT_ID}) and not exists (select 1 from AD_AUDIT_STEP_ITEMS_TICKMARKS ON_PAPER
    where ON_PAPER.TICKMARK_ID = ${TICKMARK_ID} and ON_PAPER.AUDIT_ID = ${AUDIT_ID}
        and USER_ITEM_LEVEL(ON_PAPER.AUDIT_ID, ON_PAPER.ITEM_ID) < 2)
    and (exists (select 1 from AD_AUDIT_STEP_ITEMS_TICKMARKS ANY_PAPER
            where ANY_PAPER.TICKMARK_ID = ${TICKMARK_ID} and ANY_PAPER.AUDIT_ID = ${AUDIT_ID})
        or USER_AUDIT_LEVEL(${AUDIT_ID}) > 1)
@end

@macro tickmark_columns(T)
${T}.TICKMARK_ID, ${T}.AUDIT_ID, ${T}.TICKMARK_SYMBOLS, N.TICKMARK_CODE, N.TICKMARK_DESCRIPTION, ${T}.TICKMARK_TEXT,
    ${T}.CREATED_BY, ${T}.MODIFIEDBY as MODIFIED_BY, ${T}.FOLDER_ID
@end

-- The tickmarks of the engagements on whose team the user is, of the papers that he may read.
@rights all read
create view VIEW_USER_AUDIT_TICKMARKS as
select @tickmark_columns(T)
from AD_TICKMARKS T
left join NOM_TICKMARKS N on N.TICKMARK_SYMBOLS = T.TICKMARK_SYMBOLS
where @tickmark_is_readable(T.TICKMARK_ID, T.AUDIT_ID);

-- LINKS_CHANGEABLE is 1 where the member may change every paper that the tickmark is linked to, and so delete it or
-- change its symbols and text.
@rights all read
create view VIEW_USER_AUDIT_STEP_ITEM_TM as
select @tickmark_columns(T), S.ITEM_ID, USER_CAN_CHANGE_TICKMARK_LINKS(T.TICKMARK_ID, T.AUDIT_ID) as LINKS_CHANGEABLE
from AD_AUDIT_STEP_ITEMS_TICKMARKS S
join AD_TICKMARKS T on T.TICKMARK_ID = S.TICKMARK_ID and T.AUDIT_ID = S.AUDIT_ID
left join NOM_TICKMARKS N on N.TICKMARK_SYMBOLS = T.TICKMARK_SYMBOLS
where @is_team_member(S.AUDIT_ID) and USER_ITEM_LEVEL(S.AUDIT_ID, S.ITEM_ID) > 1;

-- The tickmarks of lead-schedule cells.
@rights all read
create view VIEW_USER_IT_LEADSCHEDULE_TM as
select @tickmark_columns(T), C.ITEM_ID, C.ACCOUNT_ID, C.ACCOUNT_VALUE,
    USER_CAN_CHANGE_TICKMARK_LINKS(T.TICKMARK_ID, T.AUDIT_ID) as LINKS_CHANGEABLE
from AD_IT_LEADSCHEDULE_TICKMARKS C
join AD_TICKMARKS T on T.TICKMARK_ID = C.TICKMARK_ID and T.AUDIT_ID = C.AUDIT_ID
left join NOM_TICKMARKS N on N.TICKMARK_SYMBOLS = T.TICKMARK_SYMBOLS
where @is_team_member(C.AUDIT_ID) and USER_ITEM_LEVEL(C.AUDIT_ID, C.ITEM_ID) > 1;

-- Symbols and text of a tickmark, changed only as CHECK_CAN_CHANGE_TICKMARK allows, and where they change, or the
-- tickmark is deleted, as CHECK_CAN_CHANGE_TICKMARK_LINKS does.
@rights all write @writes AD_TICKMARKS
create view VIEW_USER_AD_TICKMARKS_S as
select T.TICKMARK_ID, T.AUDIT_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT
from AD_TICKMARKS T
where @tickmark_is_readable(T.TICKMARK_ID, T.AUDIT_ID);

create trigger VIEW_USER_AD_TICKMARKS_S_GUARD for VIEW_USER_AD_TICKMARKS_S before insert or update or delete
position 10
as
begin
    if (not deleting) then
        if (inserting or new.TICKMARK_ID is distinct from old.TICKMARK_ID or new.AUDIT_ID is distinct from old.AUDIT_ID)
        then
            exception ERRINCORRECTOPERATION;
    execute procedure CHECK_CAN_CHANGE_TICKMARK(old.TICKMARK_ID, old.AUDIT_ID);
    if (deleting or new.TICKMARK_SYMBOLS is distinct from old.TICKMARK_SYMBOLS
        or new.TICKMARK_TEXT is distinct from old.TICKMARK_TEXT) then
        execute procedure CHECK_CAN_CHANGE_TICKMARK_LINKS(old.TICKMARK_ID, old.AUDIT_ID);
end

-- The links of tickmarks to papers, of the tickmarks that the member may read, written as CHECK_CAN_CHANGE_TICKMARK
-- allows, and only to and from a paper whose content the member may change now (CHECK_CAN_CHANGE_ITEM_CONTENT): a
-- linked tickmark is among that paper's evidence for the colleagues who read it, so a paper that bears a review mark,
-- one that a colleague completed and one that the member only reads take no link and lose none. MADE_BY_CALLER, read only, is 1 for a link that the caller's login made, which is
-- how an offline return tells its own from a colleague's link of the same tickmark and paper.
@rights all write
create view VIEW_USER_AD_TICKMARKS_ITEMS_S as
select L.TICKMARK_ID, L.AUDIT_ID, L.ITEM_ID, iif(L.CREATEDBY = current_user, 1, 0) as MADE_BY_CALLER
from AD_TICKMARKS_ITEMS L
where @tickmark_is_readable(L.TICKMARK_ID, L.AUDIT_ID);

create trigger VIEW_USER_AD_TM_ITEMS_S_GUARD for VIEW_USER_AD_TICKMARKS_ITEMS_S before insert or update or delete
position 10
as
begin
    if (not inserting) then
    begin
        execute procedure CHECK_CAN_CHANGE_TICKMARK(old.TICKMARK_ID, old.AUDIT_ID);
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID);
    end
    if (not deleting) then
    begin
        execute procedure CHECK_CAN_CHANGE_TICKMARK(new.TICKMARK_ID, new.AUDIT_ID);
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
    end
end

-- Two members who link one paper to one tickmark at the same moment make one link: a link that the other's committed
-- write made is the one asked for, and while that write is not committed the member is told to try again.
create trigger VIEW_USER_AD_TM_ITEMS_S_WRITE for VIEW_USER_AD_TICKMARKS_ITEMS_S before insert or update or delete
position 100
as
begin
    if (deleting) then
        delete from AD_TICKMARKS_ITEMS
        where TICKMARK_ID = old.TICKMARK_ID and AUDIT_ID = old.AUDIT_ID and ITEM_ID = old.ITEM_ID;
    else if (updating) then
        @update_working_row(update AD_TICKMARKS_ITEMS set TICKMARK_ID = new.TICKMARK_ID, AUDIT_ID = new.AUDIT_ID,
            ITEM_ID = new.ITEM_ID
            where TICKMARK_ID = old.TICKMARK_ID and AUDIT_ID = old.AUDIT_ID and ITEM_ID = old.ITEM_ID)
    else
    begin
        insert into AD_TICKMARKS_ITEMS (TICKMARK_ID, AUDIT_ID, ITEM_ID)
        values (new.TICKMARK_ID, new.AUDIT_ID, new.ITEM_ID);
        when gdscode unique_key_violation do
            if (not exists (select 1 from VIEW_USER_AD_TICKMARKS_ITEMS_S
                where TICKMARK_ID = new.TICKMARK_ID and AUDIT_ID = new.AUDIT_ID and ITEM_ID = new.ITEM_ID)) then
                exception ERRCHANGEDBYANOTHERUSER;
    end
end

-- The papers a tickmark refers to, with their working state, as the step-item lists show them, of the tickmarks that
-- the member may read.
@rights all read
create view VIEW_USER_AD_TM_ITEMS_DETAILS as
select @step_item_list_columns(I), L.TICKMARK_ID
from AD_TICKMARKS_ITEMS L
join VIEW_USER_AUDIT_STEP_ITEMS_NC I on I.ITEM_ID = L.ITEM_ID and I.AUDIT_ID = L.AUDIT_ID
where @tickmark_is_readable(L.TICKMARK_ID, L.AUDIT_ID);

-- A new tickmark on a paper; its ID is drawn when none is given. One given is one that the window drew from the
-- generator before it wrote the row; a key the generator has not handed out yet would be a colleague's next tickmark's,
-- whose save would then fail, and is refused.
@rights all
create procedure ADD_AD_AUDIT_STEP_ITEMS_TM (TICKMARK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID,
    TICKMARK_SYMBOLS varchar(3), TICKMARK_TEXT varchar(4096))
returns (NEW_TICKMARK_ID DOM_ID)
as
begin
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    @check_reaches_audit_rows(AUDIT_ID)
    if (not exists (select 1 from AS_AUDIT_STEP_ITEMS where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)) then
        @paper_not_there(:AUDIT_ID, :ITEM_ID, ERRINCORRECTOPERATION)
    execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID);
    if (TICKMARK_ID > gen_id(GEN_AD_TICKMARKS_ID, 0)) then
        exception ERRINCORRECTOPERATION;
    if (coalesce(TICKMARK_ID, 0) < 1) then
        TICKMARK_ID = gen_id(GEN_AD_TICKMARKS_ID, 1);
    insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT)
    values (:TICKMARK_ID, :AUDIT_ID, :TICKMARK_SYMBOLS, :TICKMARK_TEXT);
    insert into AD_AUDIT_STEP_ITEMS_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID) values (:TICKMARK_ID, :AUDIT_ID, :ITEM_ID);
    NEW_TICKMARK_ID = TICKMARK_ID;
    suspend;
end

-- A new tickmark on a cell of a lead schedule, linked to its paper and its cell. The cell is one that the schedule
-- shows: an account of the engagement's chart (a heading or a total, whose key is its line's negated, takes none) and a
-- value column (a number above 0). An account that a colleague deleted since the window showed it is told as gone, so
-- that the tickmark is not stored on a cell that no schedule shows any more. The caller is checked before the cell is
-- looked at, so that the answer tells nobody else which accounts there are.
-- The account is held to the commit: the deletion of an account asks whether a tickmark stands on it
-- (AS_AUDIT_ACCOUNTCHART_ENTRIES), and a colleague's deletion that does not see this one yet waits for it and is then
-- refused as a change at the same moment, as this one, meeting his deletion not committed yet, waits for it and is
-- told the account gone, or a change where it stands after all. Without the hold both passed, and the tickmark stood
-- on a cell of an account that no schedule shows.
@rights all
create procedure ADD_AD_IT_LEADSCHEDULE_TM (TICKMARK_ID DOM_ID, ITEM_ID DOM_ID, AUDIT_ID DOM_ID, ACCOUNT_ID DOM_ID,
    ACCOUNT_VALUE integer, TICKMARK_SYMBOLS varchar(3), TICKMARK_TEXT varchar(4096))
returns (NEW_TICKMARK_ID DOM_ID)
as
declare FOUND smallint;
begin
    select NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(:TICKMARK_ID, :ITEM_ID, :AUDIT_ID, :TICKMARK_SYMBOLS,
        :TICKMARK_TEXT)
    into :NEW_TICKMARK_ID;
    if (coalesce(ACCOUNT_ID, 0) < 1 or coalesce(ACCOUNT_VALUE, 0) < 1 or not exists (select 1 from AS_AUDIT_STEP_ITEMS I
        where I.ITEM_ID = :ITEM_ID and I.AUDIT_ID = :AUDIT_ID and I.ITEM_TYPE = 'sitLeadSchedule')) then
        exception ERRINCORRECTOPERATION;
    begin
        select 1 from AS_AUDIT_ACCOUNTCHART C where C.ACCOUNT_ID = :ACCOUNT_ID and C.AUDIT_ID = :AUDIT_ID
        with lock into :FOUND;
        when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict do
            @missing_unless_there(AS_AUDIT_ACCOUNTCHART C, C.ACCOUNT_ID = :ACCOUNT_ID and C.AUDIT_ID = :AUDIT_ID,
                ERRREFERENCEGONE)
    end
    if (FOUND is null) then
        exception ERRREFERENCEGONE;
    insert into AD_IT_LEADSCHEDULE_TICKMARKS (TICKMARK_ID, AUDIT_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE)
    values (:NEW_TICKMARK_ID, :AUDIT_ID, :ITEM_ID, :ACCOUNT_ID, :ACCOUNT_VALUE);
    suspend;
end

-- CHANGED_COLUMNS, where given, names between commas what the editor changed (",TICKMARK_TEXT,"; blank for neither),
-- and only that is written: a colleague may have changed the other since the editor read the tickmark, and the value
-- it read would put that back. Without it both are written.
@rights all
create procedure UPDATE_AD_TICKMARKS (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID, TICKMARK_SYMBOLS varchar(3),
    TICKMARK_TEXT varchar(4096), CHANGED_COLUMNS varchar(100) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_TICKMARK(TICKMARK_ID, AUDIT_ID);
    if (CHANGED_COLUMNS is not null) then
        select @changed_or_stored(TICKMARK_SYMBOLS, T.TICKMARK_SYMBOLS),
            @changed_or_stored(TICKMARK_TEXT, T.TICKMARK_TEXT)
        from AD_TICKMARKS T where T.TICKMARK_ID = :TICKMARK_ID and T.AUDIT_ID = :AUDIT_ID
        with lock
        into :TICKMARK_SYMBOLS, :TICKMARK_TEXT;
    -- A save that leaves both as they are, such as the edit window's after a change of links or files only, or a
    -- return that brings neither, asks nothing of the linked papers.
    if (exists (select 1 from AD_TICKMARKS T where T.TICKMARK_ID = :TICKMARK_ID and T.AUDIT_ID = :AUDIT_ID
        and (T.TICKMARK_SYMBOLS is distinct from :TICKMARK_SYMBOLS or T.TICKMARK_TEXT is distinct from :TICKMARK_TEXT)))
    then
        execute procedure CHECK_CAN_CHANGE_TICKMARK_LINKS(TICKMARK_ID, AUDIT_ID);
    update AD_TICKMARKS set TICKMARK_SYMBOLS = :TICKMARK_SYMBOLS, TICKMARK_TEXT = :TICKMARK_TEXT
    where TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID;
    -- Deleted by a colleague meanwhile, whose links the check then no longer finds, or missed as his save of it ended:
    -- nothing is stored, and the editor is told so rather than closing as saved. A null key names none.
    if (row_count = 0 and TICKMARK_ID is not null) then
        @row_gone_unless_there(AD_TICKMARKS, TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID)
end

@rights all
create procedure DELETE_AD_TICKMARKS (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_TICKMARK(TICKMARK_ID, AUDIT_ID);
    execute procedure CHECK_CAN_CHANGE_TICKMARK_LINKS(TICKMARK_ID, AUDIT_ID);
    delete from AD_TICKMARKS where TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID;
    -- Deleted by a colleague meanwhile: the list would otherwise take it off as deleted by this user.
    if (row_count = 0 and TICKMARK_ID is not null) then
        @row_gone_unless_there(AD_TICKMARKS, TICKMARK_ID = :TICKMARK_ID and AUDIT_ID = :AUDIT_ID)
end

-- A copy of an engagement takes its tickmarks with their IDs, symbols, texts, authors and links; their files only
-- with the option ATTACHMENTS, each tickmark in a folder of its own.
@rights none
create procedure COPY_AUDIT_TICKMARKS (@copy_step_arguments())
as
declare NEW_FOLDER_ID DOM_ID;
begin
    if (FOLLOWING = 1) then
        exit;
    for select T.TICKMARK_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT, T.CREATED_BY, T.FOLDER_ID from AD_TICKMARKS T
        where T.AUDIT_ID = :OLD_AUDIT_ID as cursor T do
    begin
        insert into AD_TICKMARKS (TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, CREATED_BY)
        values (T.TICKMARK_ID, :NEW_AUDIT_ID, T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT, T.CREATED_BY)
        returning FOLDER_ID into :NEW_FOLDER_ID;
        if (HAS_COPY_OPTION(OPTIONS, 'ATTACHMENTS') = 1 and T.FOLDER_ID is not null) then
            insert into AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED)
            select :NEW_FOLDER_ID, F.FILE_NAME, F.FILE_DESCRIPTION, F.FILE_DATA, F.FILE_PINNED
            from AD_ATTACHMENT_FILES F where F.FOLDER_ID = T.FOLDER_ID;
    end
    @copy_audit_rows(AD_AUDIT_STEP_ITEMS_TICKMARKS, TICKMARK_ID, ITEM_ID)
    @copy_audit_rows(AD_TICKMARKS_ITEMS, TICKMARK_ID, ITEM_ID)
    @copy_audit_rows(AD_IT_LEADSCHEDULE_TICKMARKS, TICKMARK_ID, ITEM_ID, ACCOUNT_ID, ACCOUNT_VALUE)
end
