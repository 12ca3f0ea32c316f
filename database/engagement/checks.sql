-- The checks that stand before every change inside an engagement.

-- A change that met another member's change of the same row before that one was committed, and could not go on top
-- of it: the member is asked to try again.
create exception ERRCHANGEDBYANOTHERUSER 'ChangedByAnotherUser';

@rights all read
create view VIEW_CURRENT_EMPLOYEE_TEAMS as
select T.AUDIT_ID, T.EMPLOYEE_ID, T.EDIT_METHOD
from AUDIT_TEAMS T
where T.EMPLOYEE_ID = (select EMPLOYEE_ID from EMPLOYEE_ACCOUNTS where EMPLOYEE_ACCOUNT = current_user and ACCOUNT_TYPE < 2);

-- The condition that keeps a view to the engagements on whose team the user is.
@macro is_team_member(AUDIT_ID)
exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS OWN_TEAM where OWN_TEAM.AUDIT_ID = ${AUDIT_ID})
@end

-- Refuses one who is not on the engagement's team, as the caller's transaction reads the team.
@rights all
create procedure CHECK_IS_TEAM_MEMBER_OF (AUDIT_ID DOM_ID)
as
begin
    if (not @is_team_member(:AUDIT_ID)) then
        exception ERRNOTATEAMMEMBER;
end

-- Whether a row found by a key that the caller gave, of this engagement (null when no row has the key), is within his
-- reach: 1 when he is on its team and not denied the whole engagement, else 0. A procedure answers a row out of his
-- reach as it answers a key that no row has, so that its answers tell nobody off a team, or denied all of it, which
-- keys that team's engagement has. One who is on no team at all is refused first, whatever the key.
@rights none
create function USER_REACHES_AUDIT_ROW (AUDIT_ID DOM_ID) returns smallint
as
begin
    if (not exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS)) then
        exception ERRNOTATEAMMEMBER;
    return iif(@is_team_member(:AUDIT_ID) and USER_IS_DENIED_AUDIT(AUDIT_ID) = 0, 1, 0);
end

-- A right read as it stands now: in the caller's transaction when that sees what is committed, which costs nothing
-- more, else in a transaction of its own, so that one that reads the database as it was when it started is judged by
-- what stands now and not by what stood then. A function returns EXPRESSION through its variable VALUE; a procedure
-- executes PROCEDURE with the arguments that follow it.
@macro return_as_it_stands(VALUE, EXPRESSION)
if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
    return ${EXPRESSION};
in autonomous transaction do
    ${VALUE} = ${EXPRESSION};
return ${VALUE};
@end

@macro execute_as_it_stands(PROCEDURE, COLUMNS)
if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
    execute procedure ${PROCEDURE}(${COLUMNS});
else
    in autonomous transaction do
        execute procedure ${PROCEDURE}(${COLUMNS});
@end

-- The engagements that this transaction fills as a copy or deletes, entered by the procedures that do so once they have
-- checked their caller. No login has a right on this table, so none can claim a whole engagement for himself, as he
-- could with a context variable.
@rights none @stamps none @log none
create global temporary table GTT_WHOLE_AUDITS (
    AUDIT_ID DOM_ID primary key
) on commit delete rows;

@macro begin_whole_audit(AUDIT_ID)
    update or insert into GTT_WHOLE_AUDITS (AUDIT_ID) values (${AUDIT_ID}) matching (AUDIT_ID);
@end

@macro end_whole_audit(AUDIT_ID)
    delete from GTT_WHOLE_AUDITS where AUDIT_ID = ${AUDIT_ID};
@end

-- The handler that closes a procedure filling or deleting a whole engagement: a failure part way ends the claim before
-- it goes on to the caller, as the claim would otherwise outlive the failed work inside a caller that goes on.
@macro end_whole_audit_on_failure(AUDIT_ID)
    when any do
    begin
        @end_whole_audit(${AUDIT_ID})
        exception;
    end
@end

-- 1 while this transaction fills the engagement as a copy or deletes it, which no rule for single rows may hinder.
@rights none
create function AUDIT_IS_COPIED_OR_DELETED (AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(exists (select 1 from GTT_WHOLE_AUDITS W where W.AUDIT_ID = :AUDIT_ID), 1, 0);
end

-- The engagements into which this transaction writes holding its member's team row and his access row of the
-- engagement's root (HOLD_AUDIT_MEMBERSHIP). The key names the transaction, as a commit that retains the transaction's
-- context keeps these rows and ends its locks.
@rights none @stamps none @log none
create global temporary table GTT_HELD_AUDITS (
    AUDIT_ID       DOM_ID,
    TRANSACTION_ID bigint,
    primary key (AUDIT_ID, TRANSACTION_ID)
) on commit delete rows;

-- 1 when another transaction has completed the engagement and committed since this one started to see the database
-- as it was then. Such a transaction still sees the engagement open, and would go on writing into it: the guards ask
-- here as well, which reads the engagement as it is committed now. A transaction that sees all that is committed, as
-- the program's do, need not ask and gets 0, and so does one that holds the engagement's membership, which no
-- completion passes.
@rights none
create function AUDIT_COMPLETED_SINCE_START (AUDIT_ID DOM_ID) returns smallint
as
declare COMPLETED smallint = 0;
begin
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED' or exists (select 1 from GTT_HELD_AUDITS H
        where H.AUDIT_ID = :AUDIT_ID and H.TRANSACTION_ID = current_transaction)) then
        return 0;
    in autonomous transaction do
        if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is not null)) then
            COMPLETED = 1;
    return COMPLETED;
end

-- Before a procedure looks up the key of a row of the engagement that the caller names: a member denied the whole
-- engagement reaches none of its rows, and is refused as he is for any of them, so that the answer does not tell him
-- which keys it has.
@macro check_reaches_audit_rows(AUDIT_ID)
if (USER_IS_DENIED_AUDIT(${AUDIT_ID}) = 1) then
    exception ERRNOPERMISSIONS;
@end

-- Before a procedure tells that the engagement, or its row, that the caller names is not there: refuses one off its
-- team, as nobody is on the team of an engagement that is not there, so that the answer tells him nothing of which
-- engagements there are. The administrator, who sees them all, is told.
@macro check_team_of_missing_audit(AUDIT_ID)
if (USER_IS_ADMIN_LOGIN() = 0) then
    execute procedure CHECK_IS_TEAM_MEMBER_OF(${AUDIT_ID});
@end

-- The caller is on the engagement's team and the engagement is not completed, as the transaction that asks reads them.
@macro check_on_team_of_open_audit(AUDIT_ID)
execute procedure CHECK_IS_TEAM_MEMBER_OF(${AUDIT_ID});
if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = ${AUDIT_ID} and AUDIT_FINISHED is not null)) then
    exception ERRAUDITISCOMPLETED;
@end

-- A transaction that sees the database as it was when it started, and writes, reads its member's team row, his access
-- to the engagement's root and the engagement's completion as they stood then. Before its first write into the
-- engagement it locks his team row and his access row of the root. One that another transaction has changed or deleted
-- since it began cannot be locked: the member is then judged by what stands now, and told ERRNOTATEAMMEMBER,
-- ERRAUDITISCOMPLETED or ERRNOPERMISSIONS, or else ERRCHANGEDBYANOTHERUSER. Once they are locked, a change of them waits
-- for this transaction to end, and so does a completion, which locks the team's rows (AUDIT_AUDITS_COMPLETION_WAITS):
-- what the transaction read of them stays true until it ends, and its later writes ask no more, where they would ask
-- in a transaction of their own for each row.
@rights none
create procedure HOLD_AUDIT_MEMBERSHIP (AUDIT_ID DOM_ID)
as
declare EMPLOYEE_ID DOM_ID;
declare ROOT_ID DOM_ID;
declare LEVEL_THEN smallint;
declare FOUND smallint;
begin
    if (exists (select 1 from GTT_HELD_AUDITS H where H.AUDIT_ID = :AUDIT_ID
        and H.TRANSACTION_ID = current_transaction)) then
        exit;
    EMPLOYEE_ID = CURRENT_EMPLOYEE_ID();
    select AUDIT_STEP_ID from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID into :ROOT_ID;
    begin
        select 1 from AUDIT_TEAMS where AUDIT_ID = :AUDIT_ID and EMPLOYEE_ID = :EMPLOYEE_ID with lock into :FOUND;
        select 1 from AS_ACL_STEPS where AUDIT_ID = :AUDIT_ID and STEP_ID = :ROOT_ID and EMPLOYEE_ID = :EMPLOYEE_ID
        with lock into :FOUND;
        when gdscode deadlock, gdscode update_conflict, gdscode lock_conflict, gdscode lock_timeout do
        begin
            LEVEL_THEN = USER_STEP_LEVEL(AUDIT_ID, ROOT_ID);
            in autonomous transaction do
            begin
                @check_on_team_of_open_audit(:AUDIT_ID)
                if (USER_STEP_LEVEL(AUDIT_ID, ROOT_ID) < LEVEL_THEN) then
                    exception ERRNOPERMISSIONS;
            end
            exception ERRCHANGEDBYANOTHERUSER;
        end
    end
    insert into GTT_HELD_AUDITS (AUDIT_ID, TRANSACTION_ID) values (:AUDIT_ID, current_transaction);
end

-- A completion locks the rows of the engagement's team: it waits for the members who write in it holding their
-- membership, and the next write of one whose transaction began before it finds his row changed.
create trigger AUDIT_AUDITS_COMPLETION_WAITS for AUDIT_AUDITS before update position 50
as
declare EMPLOYEE_ID DOM_ID;
begin
    if (new.AUDIT_FINISHED is not null and old.AUDIT_FINISHED is null) then
        for select EMPLOYEE_ID from AUDIT_TEAMS where AUDIT_ID = new.AUDIT_ID with lock into :EMPLOYEE_ID do
        begin
        end
end

@rights all
create procedure CHECK_IS_AUDIT_COMPLETED (AUDIT_ID DOM_ID)
as
begin
    if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is not null)
        or AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1) then
        exception ERRAUDITISCOMPLETED;
end

-- The engagements whose row this transaction deleted, entered by the row's own deletion whichever way it comes, so that
-- the rows that follow it find it gone. A login has no right on this table.
@rights none @stamps none @log none
create global temporary table GTT_DELETED_AUDITS (
    AUDIT_ID DOM_ID primary key
) on commit delete rows;

-- First of the deletion's triggers, so that every row that goes with the engagement finds it entered; a deletion
-- refused after it takes the entry back with it.
create trigger AUDIT_AUDITS_DELETED for AUDIT_AUDITS before delete position 0
as
begin
    update or insert into GTT_DELETED_AUDITS (AUDIT_ID) values (old.AUDIT_ID) matching (AUDIT_ID);
end

-- An engagement that is gone passes, so that its rows can follow it: one that this transaction deleted, or one that
-- stands nowhere, this one only for the administrator: anybody else is on no team of it and is refused as one off the
-- team, as for an engagement that stands, so that the answer tells nobody which engagements there are. One that this
-- transaction does not see but that stands, as a reader of committed rows may miss it just as a colleague's save of it
-- is taken back, or as one that reads the database as it was when it started misses it when it was made since, is
-- judged as it stands, and then refused as a change at the same moment: passed, it would let anybody off its team write
-- into it, or into it completed.
-- In a transaction that reads as of its start and writes, only a member with full access to the engagement's root
-- holds his place (HOLD_AUDIT_MEMBERSHIP). Any member may call this, and one with less, who never writes the whole
-- engagement's rows, would otherwise keep the partner from completing it, denying him or taking him off the team for as
-- long as he kept his transaction open; he is judged by what stands now at each call instead.
@rights all
create procedure CHECK_IS_AUDIT_EDITABLE (AUDIT_ID DOM_ID)
as
declare FOUND smallint = 0;
begin
    for select AUDIT_FINISHED from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID as cursor A do
    begin
        FOUND = 1;
        execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
        if (A.AUDIT_FINISHED is not null) then
            exception ERRAUDITISCOMPLETED;
        if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED'
            or rdb$get_context('SYSTEM', 'READ_ONLY') = 'TRUE') then
        begin
            if (AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1) then
                exception ERRAUDITISCOMPLETED;
        end
        else if (USER_AUDIT_LEVEL(AUDIT_ID) >= 3) then
            execute procedure HOLD_AUDIT_MEMBERSHIP(AUDIT_ID);
        else
            in autonomous transaction do
            begin
                @check_on_team_of_open_audit(:AUDIT_ID)
            end
    end
    if (FOUND = 0 and AUDIT_ID is not null and AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 0
        and not exists (select 1 from GTT_DELETED_AUDITS D where D.AUDIT_ID = :AUDIT_ID)) then
    begin
        in autonomous transaction do
            if (exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)) then
            begin
                @check_on_team_of_open_audit(:AUDIT_ID)
                exception ERRCHANGEDBYANOTHERUSER;
            end
        @check_team_of_missing_audit(:AUDIT_ID)
    end
end

-- What CHECK_IS_AUDIT_EDITABLE says, without refusing: IS_EDITABLE 1 when the caller is on the engagement's team and
-- the engagement is not completed, else 0. It tells nobody more than the check does.
@rights all
create procedure GET_IS_AUDIT_EDITABLE (AUDIT_ID DOM_ID)
returns (IS_EDITABLE DOM_BOOLEAN)
as
begin
    IS_EDITABLE = iif(@is_team_member(:AUDIT_ID)
        and not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is not null)
        and AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 0, 1, 0);
    suspend;
end

-- 1 when the current employee may change the engagement's copy of its methodology: his team row allows it, or he leads
-- the team and may edit approaches ("AuditMethods" at write level), as the engagement's window offers its team leader.
@macro may_update_method_of(AUDIT_ID)
(exists (select 1 from VIEW_CURRENT_EMPLOYEE_TEAMS where AUDIT_ID = ${AUDIT_ID} and EDIT_METHOD = 1)
    or @is_team_member(${AUDIT_ID}) and USER_LEADS_AUDIT(${AUDIT_ID}) = 1 and USER_PERMISSION('AuditMethods') = 'W')
@end

-- The right to change the engagement's copy of its methodology (@may_update_method_of). A transaction that sees the
-- database as it was when it started asks in a transaction of its own, so that a team row that no longer allows it, a
-- team leader who no longer leads, or the right to edit approaches taken away since, changes nothing more. A reader
-- of committed rows may miss the engagement's row, which names the team's leader, just as a colleague's save of it is
-- taken back: where a look of its own then finds that he may, the change is refused as one at the same moment, for
-- him to try again, not as one he may not make.
@rights all
create procedure CHECK_CAN_UPDATE_METHOD_OF (AUDIT_ID DOM_ID)
as
declare MAY smallint = 0;
begin
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED') then
    begin
        if (@may_update_method_of(:AUDIT_ID)) then
            exit;
        in autonomous transaction do
            if (@may_update_method_of(:AUDIT_ID)) then
                exception ERRCHANGEDBYANOTHERUSER;
        exception ERRNOPERMISSIONS;
    end
    in autonomous transaction do
        if (@may_update_method_of(:AUDIT_ID)) then
            MAY = 1;
    if (MAY = 0) then
        exception ERRNOPERMISSIONS;
end

-- The right to change the engagement's structure: its sections and papers, their names, places and order, the
-- references of its questions and procedures to papers, and what a paper holds of the approach (its questions,
-- procedures, objectives, conclusions, details and the settings of its kind), which only the paper's editor changes.
-- Beside CHECK_CAN_UPDATE_METHOD_OF the member needs "AuditMethods" at write level, in both its cases, as the
-- engagement's windows ask of him before they offer any of that: the team row's right, which every leader, manager and
-- partner is given, does not do without it. The database's administrator holds every permission, as the windows treat
-- him. The same holds for the activation rules of sections, papers and lines, which only the dependencies pages of
-- those editors change, and for the engagement's reference lists that only the structure editor and the lists' own
-- editors change (its types, sectors, indicators, assertions and statement lines), which the windows open only through
-- that right too. What the windows let a member change without that permission (an import's new accounts, and with
-- them the chart of accounts, which an offline copy's return also brings back) keeps to CHECK_CAN_UPDATE_METHOD_OF
-- alone, and so does the work on a paper, which is no part of its approach.
@rights none
create procedure CHECK_CAN_UPDATE_STRUCTURE_OF (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_UPDATE_METHOD_OF(AUDIT_ID);
    if (USER_IS_ADMIN_LOGIN() = 0 and USER_PERMISSION('AuditMethods') <> 'W') then
        exception ERRNOPERMISSIONS;
end

-- Lets a row of a paper be written or deleted only as CHECK_CAN_CHANGE_ITEM_CONTENT allows: by a member with full
-- access while the engagement is open, and of a completed or checked paper only as its sign-off allows. A row goes with
-- its paper, and with a whole engagement that is copied or deleted.
@macro guard_paper_rows(TRIGGER, TABLE)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting) then
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(old.AUDIT_ID, old.ITEM_ID);
    if (inserting or updating and (new.ITEM_ID is distinct from old.ITEM_ID
        or new.AUDIT_ID is distinct from old.AUDIT_ID)) then
        execute procedure CHECK_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID);
end
@end

-- A paper's own rows as the program reads and writes them: only those of the papers that the member may at least read.
-- Each such view is written by a trigger of its own, as the working views of the papers are
-- (engagement/working_state.sql), so that two members writing one paper's row at the same moment neither fail on each
-- other's new row nor put back what the other wrote.
@macro paper_rows_view(VIEW, TABLE, COLUMNS)
@rights Audits
create view ${VIEW} as
select ITEM_ID, AUDIT_ID, ${COLUMNS} from ${TABLE}
where USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID) > 1;
@end

-- TM_<name>, the team's view of AS_<name>: the rows of the engagement's copy of a methodology table that belong to the
-- engagements on whose team the user is, as the program reads and writes them. The copy itself is closed to ordinary
-- logins, because a grant on a table shows the rows of every engagement.
@macro team_copy(VIEW, TABLE)
@rights Audits @writes ${TABLE}
create view ${VIEW} as select C.* from ${TABLE} C where @is_team_member(C.AUDIT_ID);
@end

-- The right to edit the engagement's copy of its methodology: a member's team row gives it, and the database's
-- administrator has it whatever his team row says, as the program lets him edit the method of an engagement he works
-- on and his service commands rewrite the copy's files.
@macro check_can_update_method(AUDIT_ID)
    if (USER_IS_ADMIN_LOGIN() = 0) then
        execute procedure CHECK_CAN_UPDATE_METHOD_OF(${AUDIT_ID});
@end

-- The same for the engagement's structure (CHECK_CAN_UPDATE_STRUCTURE_OF).
@macro check_can_update_structure(AUDIT_ID)
    if (USER_IS_ADMIN_LOGIN() = 0) then
        execute procedure CHECK_CAN_UPDATE_STRUCTURE_OF(${AUDIT_ID});
@end

-- The first rules of a guard on the engagement's copy of its structure: a copy or deletion of the whole engagement
-- passes, and so do the rows that follow an engagement this transaction deleted, whichever of its lists the server
-- takes first; a row never moves to another engagement or key (KEY_MOVED), and a completed engagement keeps its copy.
-- An engagement that the transaction does not find but did not delete is CHECK_IS_AUDIT_EDITABLE's to judge: a reader
-- of committed rows may miss it just as a colleague's save of it is taken back, and passing it then would skip every
-- check of the guard.
@macro structure_guard_head(KEY_MOVED)
    if (AUDIT_IS_COPIED_OR_DELETED(iif(deleting, old.AUDIT_ID, new.AUDIT_ID)) = 1) then
        exit;
    if (deleting and exists (select 1 from GTT_DELETED_AUDITS D where D.AUDIT_ID = old.AUDIT_ID)) then
        exit;
    if (updating and (${KEY_MOVED})) then
        exception ERRINCORRECTOPERATION;
    execute procedure CHECK_IS_AUDIT_EDITABLE(iif(deleting, old.AUDIT_ID, new.AUDIT_ID));
@end

-- Lets only a member whose team row allows editing the method change the engagement's copy of its methodology, and
-- only until the engagement is completed. A copy or deletion of the whole engagement passes.
@macro check_method_is_editable(AUDIT_ID)
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(${AUDIT_ID});
        @check_can_update_method(${AUDIT_ID})
    end
@end

-- The same for what only the structure editor and a paper's editor change (@check_can_update_structure).
@macro check_structure_is_editable(AUDIT_ID)
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(${AUDIT_ID});
        @check_can_update_structure(${AUDIT_ID})
    end
@end

-- The right to change what the engagement's copy of its methodology holds for the whole engagement rather than for
-- one section or paper: its types of engagement and sectors, parameters, indicators, assertions, statement lines and
-- their formulas, chart of accounts, trial balance groups, the weights of its control assessment, the tasks of its plan
-- and a section that is not placed under another. Beside the rules of @check_method_is_editable, the member needs full
-- access to the engagement's root section, as for its trial balance. The database's administrator passes, as he does
-- those. The program asks it before it offers those parts to be changed.
@rights all
create procedure CHECK_CAN_CHANGE_AUDIT_METHOD (AUDIT_ID DOM_ID)
as
begin
    if (USER_IS_ADMIN_LOGIN() = 1) then
        exit;
    if (USER_AUDIT_LEVEL(AUDIT_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

-- @check_method_is_editable for a part of the copy that belongs to the whole engagement, asking the right RIGHT: METHOD
-- (CHECK_CAN_UPDATE_METHOD_OF), or STRUCTURE (CHECK_CAN_UPDATE_STRUCTURE_OF) for a part that only the structure editor
-- changes.
@macro check_whole_method_is_editable_by(AUDIT_ID, RIGHT)
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(${AUDIT_ID});
        if (USER_IS_ADMIN_LOGIN() = 0) then
            execute procedure CHECK_CAN_UPDATE_${RIGHT}_OF(${AUDIT_ID});
        execute procedure CHECK_CAN_CHANGE_AUDIT_METHOD(${AUDIT_ID});
    end
@end

@macro check_whole_method_is_editable(AUDIT_ID)
@check_whole_method_is_editable_by(${AUDIT_ID}, METHOD)
@end

-- The guard of a table of the copy that belongs to the whole engagement, whose rows change only where
-- @check_whole_method_is_editable_by passes with RIGHT for their engagement, old and new.
@macro guard_method_rows_by(TRIGGER, TABLE, VIEW, RIGHT)
@team_copy(${VIEW}, ${TABLE})

@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
        @check_whole_method_is_editable_by(old.AUDIT_ID, ${RIGHT})
    if (not deleting and new.AUDIT_ID is distinct from old.AUDIT_ID and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
        @check_whole_method_is_editable_by(new.AUDIT_ID, ${RIGHT})
end
@end

-- The guard of a table of the copy that belongs to the whole engagement.
@macro guard_method_rows(TRIGGER, TABLE, VIEW)
@guard_method_rows_by(${TRIGGER}, ${TABLE}, ${VIEW}, METHOD)
@end

-- The same for a table of the whole engagement that only the structure editor and the lists' own editors write (its
-- parameters, assertions, indicators and statement lines).
@macro guard_structure_rows(TRIGGER, TABLE, VIEW)
@guard_method_rows_by(${TRIGGER}, ${TABLE}, ${VIEW}, STRUCTURE)
@end

-- The right to change a paper in the engagement's copy of its methodology: full access to the paper (ITEM_ID), beside
-- the rules of @guard_method_rows. The database's administrator passes, as he does those. A row without a paper passes,
-- and so does one of a paper that this transaction deleted: such a row follows its question or paper, whose own guard
-- was asked.
@rights none
create procedure CHECK_CAN_CHANGE_PAPER_METHOD (AUDIT_ID DOM_ID, ITEM_ID DOM_ID)
as
begin
    if (ITEM_ID is null or USER_IS_ADMIN_LOGIN() = 1) then
        exit;
    if (exists (select 1 from GTT_DELETED_PAPERS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
        exit;
    if (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 3) then
        exception ERRNOPERMISSIONS;
end

-- The right to change a paper's content in that copy (its questions, procedures, their references and rules,
-- objectives, conclusions and details): CHECK_CAN_CHANGE_PAPER_METHOD, and the paper not signed off for the caller, by
-- the rule that the engagement's windows keep for its work: a checked paper keeps the approach that was reviewed, for
-- everybody, and one that another member completed keeps what he prepared for all but the paper's controllers. Its
-- questions, weights and conclusions make its score, and a question removed would take its answer. A transaction that
-- sees the database as it was when it started also finds the marks that others have committed since. The paper's own
-- row, its place and name, keeps to CHECK_CAN_CHANGE_PAPER_METHOD.
@rights none
create procedure CHECK_CAN_CHANGE_PAPER_CONTENT (AUDIT_ID DOM_ID, ITEM_ID DOM_ID)
as
declare LEVEL smallint;
declare CHECKED_SINCE smallint = 0;
begin
    execute procedure CHECK_CAN_CHANGE_PAPER_METHOD(AUDIT_ID, ITEM_ID);
    if (ITEM_ID is null or USER_IS_ADMIN_LOGIN() = 1
        or exists (select 1 from GTT_DELETED_PAPERS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
        exit;
    LEVEL = USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID);
    if (exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = :AUDIT_ID and D.ITEM_ID = :ITEM_ID
        and @signed_off_for_caller(D, :LEVEL))) then
        exception ERRNOPERMISSIONS;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
        in autonomous transaction do
            if (exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.AUDIT_ID = :AUDIT_ID and D.ITEM_ID = :ITEM_ID
                and @signed_off_for_caller(D, :LEVEL))) then
                CHECKED_SINCE = 1;
    if (CHECKED_SINCE = 1) then
        exception ERRNOPERMISSIONS;
end

-- The lines of LINES from the line ITEM_ID, and with BRANCH 1 those below it, that are signed off for the caller in
-- MARKS at his LEVEL on their paper: SIGNED becomes 1 when there is one.
@macro find_signed_lines(LINES, MARKS)
    with recursive B as (
        select L.ITEM_ID from ${LINES} L where L.AUDIT_ID = :AUDIT_ID and L.ITEM_ID = :ITEM_ID
        union all
        select L.ITEM_ID from ${LINES} L join B on L.PARENT_ID = B.ITEM_ID where L.AUDIT_ID = :AUDIT_ID and :BRANCH = 1)
    select first 1 1 from B join ${MARKS} D on D.ITEM_ID = B.ITEM_ID and D.AUDIT_ID = :AUDIT_ID
    where @signed_off_for_caller(D, :LEVEL)
    into :SIGNED;
@end

-- The right to change a line of a paper in the engagement's copy, a checklist's question (LINE_TYPE 3) or a program's
-- procedure (4), with BRANCH 1 to delete it and the lines below it: none of them is signed off for the caller, by the
-- rule that the engagement's windows keep for the line's answer and note. A line that bears a review mark keeps the
-- text, weights, rules, references and objectives that were reviewed, for everybody; one that another member
-- completed keeps what he prepared for all but the paper's controllers. Either stays with its answer and marks, also
-- on a paper that is itself open. The database's administrator passes, as he does there, and so do a line that does
-- not exist and one of a paper that this transaction deleted, whose own guard was asked.
@rights none
create procedure CHECK_CAN_CHANGE_LINE_CONTENT (AUDIT_ID DOM_ID, LINE_TYPE smallint, ITEM_ID DOM_ID, BRANCH smallint)
as
declare PAPER_ID DOM_ID;
declare LEVEL smallint;
declare SIGNED smallint = 0;
declare SIGNED_SINCE smallint = 0;
begin
    if (ITEM_ID is null or USER_IS_ADMIN_LOGIN() = 1) then
        exit;
    PAPER_ID = case LINE_TYPE
        when 3 then (select STEPITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)
        when 4 then (select STEPITEM_ID from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)
    end;
    if (PAPER_ID is null
        or exists (select 1 from GTT_DELETED_PAPERS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :PAPER_ID)) then
        exit;
    LEVEL = USER_ITEM_LEVEL_NOW(AUDIT_ID, PAPER_ID);
    if (LINE_TYPE = 3) then
        @find_signed_lines(AS_IT_CHECKLIST_ITEMS, AD_IT_CHECKLIST_ITEMS)
    else
        @find_signed_lines(AS_IT_PROGRAM_ITEMS, AD_IT_PROGRAM_ITEMS)
    if (SIGNED = 1) then
        exception ERRNOPERMISSIONS;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
        in autonomous transaction do
        begin
            if (LINE_TYPE = 3) then
                @find_signed_lines(AS_IT_CHECKLIST_ITEMS, AD_IT_CHECKLIST_ITEMS)
            else
                @find_signed_lines(AS_IT_PROGRAM_ITEMS, AD_IT_PROGRAM_ITEMS)
            SIGNED_SINCE = SIGNED;
        end
    if (SIGNED_SINCE = 1) then
        exception ERRNOPERMISSIONS;
end

-- The guard of a table of lines (LINE_TYPE as for CHECK_CAN_CHANGE_LINE_CONTENT) by the lines' own sign-off: a
-- deletion asks for the branch it takes, and so does a change of BRANCH, a condition on the old and new rows that
-- decides whether the lines below are on; a change of CONTENT asks for the line. The line's number moves as the
-- paper's place does, and its rules keep to their own guard.
@macro guard_signed_lines(TRIGGER, TABLE, LINE_TYPE, CONTENT, BRANCH)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before update or delete position 6
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 1) then
        exit;
    if (deleting or ${BRANCH}) then
        execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(old.AUDIT_ID, ${LINE_TYPE}, old.ITEM_ID, 1);
    else if (new.AUDIT_ID is distinct from old.AUDIT_ID or new.ITEM_ID is distinct from old.ITEM_ID
        or new.STEPITEM_ID is distinct from old.STEPITEM_ID or ${CONTENT}) then
        execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(old.AUDIT_ID, ${LINE_TYPE}, old.ITEM_ID, 0);
end
@end

-- The guard by a line's own sign-off of a table of what hangs from the line (ITEM_ID, of LINE_TYPE as for
-- CHECK_CAN_CHANGE_LINE_CONTENT): its references and a procedure's links to the objectives it serves. A row that comes
-- or goes asks for its line, and so does one whose CHANGED, a condition on the old and new rows, holds; a row written
-- again as it stands, as the structure editor's save writes every reference, passes.
@macro guard_signed_line_rows(TRIGGER, TABLE, LINE_TYPE, CHANGED)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 6
as
begin
    if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0 and (deleting or ${CHANGED})) then
        execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(old.AUDIT_ID, ${LINE_TYPE}, old.ITEM_ID, 0);
    if (not deleting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0 and (inserting or ${CHANGED})) then
        execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(new.AUDIT_ID, ${LINE_TYPE}, new.ITEM_ID, 0);
end
@end

-- The right to change a rule of the engagement's copy that belongs to one of its objects: a section (OBJECT_TYPE 1), a
-- paper (2), a checklist's question (3) or a program's procedure (4). The member needs full access to the section or
-- to the object's paper, beside the rules of @check_structure_is_editable, as for the object itself. A rule that stays
-- (IS_NEW 0) of an object that is gone passes: it follows the object, whose own guard was asked. A new rule must name
-- an object that exists.
@rights none
create procedure CHECK_CAN_CHANGE_OBJECT_METHOD (AUDIT_ID DOM_ID, OBJECT_ID DOM_ID, OBJECT_TYPE smallint,
    IS_NEW smallint)
as
declare PAPER_ID DOM_ID;
begin
    if (USER_IS_ADMIN_LOGIN() = 1) then
        exit;
    if (OBJECT_TYPE = 1) then
    begin
        if (not exists (select 1 from AS_AUDIT_STEPS where AUDIT_ID = :AUDIT_ID and STEP_ID = :OBJECT_ID)) then
        begin
            if (IS_NEW = 0) then
                exit;
            exception ERRNOPERMISSIONS;
        end
        if (USER_STEP_LEVEL_NOW(AUDIT_ID, OBJECT_ID) < 3) then
            exception ERRNOPERMISSIONS;
        exit;
    end
    PAPER_ID = case OBJECT_TYPE
        when 2 then (select ITEM_ID from AS_AUDIT_STEP_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :OBJECT_ID)
        when 3 then (select STEPITEM_ID from AS_IT_CHECKLIST_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :OBJECT_ID)
        when 4 then (select STEPITEM_ID from AS_IT_PROGRAM_ITEMS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :OBJECT_ID)
    end;
    if (PAPER_ID is null and IS_NEW = 0) then
        exit;
    if (OBJECT_TYPE = 2) then
        execute procedure CHECK_CAN_CHANGE_PAPER_METHOD(AUDIT_ID, coalesce(PAPER_ID, -1));
    else
        execute procedure CHECK_CAN_CHANGE_PAPER_CONTENT(AUDIT_ID, coalesce(PAPER_ID, -1));
    if (OBJECT_TYPE in (3, 4)) then
        execute procedure CHECK_CAN_CHANGE_LINE_CONTENT(AUDIT_ID, OBJECT_TYPE, OBJECT_ID, 0);
end

-- The guard of a table of rules of the copy's objects (OBJECT_ID, OBJECT_TYPE), which change by the structure's right
-- (@check_structure_is_editable) as the objects do. A rule that stays passes where GONE, a condition on its old row,
-- finds deleted what else it hangs on: it goes with that, whose guard was asked.
@macro guard_object_method_rows(TRIGGER, TABLE, VIEW, GONE)
@team_copy(${VIEW}, ${TABLE})

@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
    begin
        @check_structure_is_editable(old.AUDIT_ID)
        if (not (${GONE})) then
            execute procedure CHECK_CAN_CHANGE_OBJECT_METHOD(old.AUDIT_ID, old.OBJECT_ID, old.OBJECT_TYPE, 0);
    end
    if (not deleting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
    begin
        if (new.AUDIT_ID is distinct from old.AUDIT_ID) then
            @check_structure_is_editable(new.AUDIT_ID)
        execute procedure CHECK_CAN_CHANGE_OBJECT_METHOD(new.AUDIT_ID, new.OBJECT_ID, new.OBJECT_TYPE, 1);
    end
end
@end

-- The team's view of a table of a paper's content in the engagement's copy, whose paper is PAPER of its row (C): only
-- the rows of the papers that the member may read, as the paper's content is his to read only then.
@macro paper_team_copy(VIEW, TABLE, PAPER)
@rights Audits @writes ${TABLE}
create view ${VIEW} as select C.* from ${TABLE} C where USER_ITEM_LEVEL(C.AUDIT_ID, ${PAPER}) > 1;
@end

-- The guard of a table of a paper's content, whose paper is OLD_PAPER of the old row, NEW_PAPER of the new one and
-- PAPER of a row of its team view (C): a member reads it only where he may read the paper, and changes it only where
-- he may change the engagement's structure (@check_structure_is_editable), as the paper's editor asks, and has full
-- access to the paper. A new row must name a paper that exists.
@macro guard_paper_method_rows_by(TRIGGER, TABLE, VIEW, OLD_PAPER, NEW_PAPER, PAPER)
@paper_team_copy(${VIEW}, ${TABLE}, ${PAPER})

@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
    begin
        @check_structure_is_editable(old.AUDIT_ID)
        execute procedure CHECK_CAN_CHANGE_PAPER_CONTENT(old.AUDIT_ID, ${OLD_PAPER});
    end
    if (not deleting and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
    begin
        if (new.AUDIT_ID is distinct from old.AUDIT_ID) then
            @check_structure_is_editable(new.AUDIT_ID)
        execute procedure CHECK_CAN_CHANGE_PAPER_CONTENT(new.AUDIT_ID, coalesce(${NEW_PAPER}, -1));
    end
end
@end

-- A table whose rows name their paper in COLUMN.
@macro guard_paper_method_rows(TRIGGER, TABLE, VIEW, COLUMN)
@guard_paper_method_rows_by(${TRIGGER}, ${TABLE}, ${VIEW}, old.${COLUMN}, new.${COLUMN}, C.${COLUMN})
@end

-- A table whose rows belong to a line (ITEM_ID) of a paper, a question or a procedure of LINES.
@macro guard_line_method_rows(TRIGGER, TABLE, VIEW, LINES)
@guard_paper_method_rows_by(${TRIGGER}, ${TABLE}, ${VIEW},
    (select L.STEPITEM_ID from ${LINES} L where L.ITEM_ID = old.ITEM_ID and L.AUDIT_ID = old.AUDIT_ID),
    (select L.STEPITEM_ID from ${LINES} L where L.ITEM_ID = new.ITEM_ID and L.AUDIT_ID = new.AUDIT_ID),
    (select L.STEPITEM_ID from ${LINES} L where L.ITEM_ID = C.ITEM_ID and L.AUDIT_ID = C.AUDIT_ID))
@end

-- 1 when the current employee leads the engagement's team, who sets what the team sees of its sections and papers. A
-- transaction that sees the database as it was when it started asks in a transaction of its own, so that one who
-- no longer leads the team sets nothing more as its leader.
@rights none
create function USER_LEADS_AUDIT (AUDIT_ID DOM_ID) returns smallint
as
declare LEADS smallint = 0;
begin
    @return_as_it_stands(LEADS, iif(exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID
        and AUDIT_TEAM_LEADER = CURRENT_EMPLOYEE_ID()), 1, 0))
end

-- Lets a table's rows be changed only where the procedure CHECK passes for their engagement, old and new; a copy or
-- deletion of the whole engagement passes.
@macro guard_engagement_rows_by(TRIGGER, TABLE, CHECK)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting and AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
        execute procedure ${CHECK}(old.AUDIT_ID);
    if (not deleting and new.AUDIT_ID is distinct from old.AUDIT_ID and AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 0) then
        execute procedure ${CHECK}(new.AUDIT_ID);
end
@end

-- Lets only the team change a table's rows, and only until the engagement is completed.
@macro guard_engagement_rows(TRIGGER, TABLE)
@guard_engagement_rows_by(${TRIGGER}, ${TABLE}, CHECK_IS_AUDIT_EDITABLE)
@end

-- Of an element's working row D (a section, a paper, a question or a procedure), LEVEL being the writer's level on
-- it: it bears a review mark, which leaves it read-only for everybody, controllers included, until the mark is taken
-- back; or another member completed it, which leaves it to the controllers.
@macro signed_off_for_caller(D, LEVEL)
@signed_off_for(${D}, ${LEVEL}, CURRENT_EMPLOYEE_ID())
@end

-- The same for the employee EMPLOYEE_ID, where a statement over many rows has read the caller's employee once.
@macro signed_off_for(D, LEVEL, EMPLOYEE_ID)
(${D}.CHECKED = 1 or ${D}.CHECKED_BY_MANAGER = 1 or ${D}.CHECKED_BY_PARTNER = 1
    or ${LEVEL} < 4 and ${D}.COMPLETED = 1 and ${D}.COMPLETED_BY is distinct from ${EMPLOYEE_ID})
@end

-- 1 when the current employee may change what is written in the paper ITEM_ID: the engagement is open, he is on its
-- team with full access to the paper, and nobody has checked the paper and nobody else has completed it. A controller
-- of the paper may change it when another completed it, but not while it bears a review mark. A transaction that sees
-- the database as it was when it started also finds the marks and the access that others have committed since (see
-- AUDIT_COMPLETED_SINCE_START).
@rights none
create function USER_CAN_CHANGE_ITEM_CONTENT (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns smallint
as
declare LEVEL smallint;
declare SIGNED_SINCE smallint = 0;
begin
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is null)
        or AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1) then
        return 0;
    LEVEL = USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID);
    if (LEVEL < 3 or exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.ITEM_ID = :ITEM_ID and D.AUDIT_ID = :AUDIT_ID
        and @signed_off_for_caller(D, :LEVEL))) then
        return 0;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
        in autonomous transaction do
        begin
            LEVEL = USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID);
            if (LEVEL < 3 or exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.ITEM_ID = :ITEM_ID
                and D.AUDIT_ID = :AUDIT_ID and @signed_off_for_caller(D, :LEVEL))) then
                SIGNED_SINCE = 1;
        end
    return 1 - SIGNED_SINCE;
end

-- The check before a section or a paper is put under the section STEP_ID, new, copied, imported or moved there: the
-- member needs full access to it as its marks leave it, as the engagement's windows ask before they add to it. A section
-- that bears a review mark takes nothing more, for everybody, until the mark is taken back; one that another member
-- completed takes more only from its controllers. A transaction that sees the database as it was when it started also
-- finds the marks and the access that others have committed since. A copy or deletion of the whole engagement passes.
@rights none
create procedure CHECK_CAN_ADD_TO_STEP (AUDIT_ID DOM_ID, STEP_ID DOM_ID)
as
declare LEVEL smallint;
declare SIGNED_SINCE smallint = 0;
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1) then
        exit;
    LEVEL = USER_STEP_LEVEL(AUDIT_ID, STEP_ID);
    if (LEVEL < 3 or exists (select 1 from AD_AUDIT_STEPS D where D.STEP_ID = :STEP_ID and D.AUDIT_ID = :AUDIT_ID
        and @signed_off_for_caller(D, :LEVEL))) then
        exception ERRNOPERMISSIONS;
    if (rdb$get_context('SYSTEM', 'ISOLATION_LEVEL') <> 'READ COMMITTED') then
        in autonomous transaction do
        begin
            LEVEL = USER_STEP_LEVEL(AUDIT_ID, STEP_ID);
            if (LEVEL < 3 or exists (select 1 from AD_AUDIT_STEPS D where D.STEP_ID = :STEP_ID
                and D.AUDIT_ID = :AUDIT_ID and @signed_off_for_caller(D, :LEVEL))) then
                SIGNED_SINCE = 1;
        end
    if (SIGNED_SINCE = 1) then
        exception ERRNOPERMISSIONS;
end

-- The papers that this transaction deleted, each by a deletion that its guard let through, so that their rows may
-- follow them. A login has no right on this table.
@rights none @stamps none @log none
create global temporary table GTT_DELETED_PAPERS (
    AUDIT_ID DOM_ID,
    ITEM_ID  DOM_ID,
    primary key (AUDIT_ID, ITEM_ID)
) on commit delete rows;

-- A paper of an engagement that is copied or deleted whole needs no row: its rows pass for the whole engagement.
create trigger AS_AUDIT_STEP_ITEMS_DELETED for AS_AUDIT_STEP_ITEMS before delete position 20
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(old.AUDIT_ID) = 0) then
        update or insert into GTT_DELETED_PAPERS (AUDIT_ID, ITEM_ID) values (old.AUDIT_ID, old.ITEM_ID)
        matching (AUDIT_ID, ITEM_ID);
end

-- A paper of the engagement that the caller's transaction misses, and that it did not delete itself, once the
-- engagement is judged as it stands (CHECK_IS_AUDIT_EDITABLE): the paper is looked for again as it stands now, in a
-- transaction of its own. Missed as a colleague's save of it is taken back, or added since a transaction that reads as
-- of its start began, a paper that stands and that the member may change is refused as a change at the same moment, for
-- him to try again; every other caller, and a paper that is not there, as one he may not change, so that nobody learns
-- from the answer which keys exist.
@macro refuse_missed_paper(AUDIT_ID, ITEM_ID)
    @missing_unless_there(AS_AUDIT_STEP_ITEMS, ITEM_ID = ${ITEM_ID} and AUDIT_ID = ${AUDIT_ID}
        and USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID) = 1, ERRNOPERMISSIONS)
@end

-- 1 when the current employee may change some section or paper of the engagement: he is on its team with full access
-- to one of them, as it stands now, or access goes unchecked, or he is the database's administrator. One who may not,
-- as a member who may only read the engagement or is denied all of it, could change no paper or section whose key he
-- names, were it there.
@rights none
create function USER_MAY_CHANGE_SOME_ELEMENT (AUDIT_ID DOM_ID) returns smallint
as
declare MAY smallint;
begin
    if (USER_IS_DATABASE_ADMIN() = 1 or ACCESS_UNCHECKED() = 1) then
        return 1;
    @return_as_it_stands(MAY, iif(@is_team_member(:AUDIT_ID) and (exists (select 1 from AS_ACL_STEPS L
            where L.AUDIT_ID = :AUDIT_ID and L.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and L.ACTUAL_ACCESS_LEVEL >= 3)
        or exists (select 1 from AS_ACL_STEP_ITEMS L
            where L.AUDIT_ID = :AUDIT_ID and L.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID() and L.ACTUAL_ACCESS_LEVEL >= 3)), 1, 0))
end

-- A change that names a paper or a section of the engagement (the row of TABLE that WHERE finds) which its transaction
-- does not find, once the engagement is judged (CHECK_IS_AUDIT_EDITABLE): ERROR, as for one that a colleague deleted,
-- only to a member who may change some section or paper of it (USER_MAY_CHANGE_SOME_ELEMENT), whom such a deletion
-- concerns. Anybody else could not change it were it there, and is refused as for one that stands (ERRNOPERMISSIONS),
-- so that the answer tells him nothing of which keys there are. One missed as a colleague's save of it is taken back,
-- or added since a transaction that reads as of its start began, is a change at the same moment
-- (@missing_unless_there).
@macro element_not_there(AUDIT_ID, TABLE, WHERE, ERROR)
    begin
        if (USER_MAY_CHANGE_SOME_ELEMENT(${AUDIT_ID}) = 0) then
            exception ERRNOPERMISSIONS;
        @missing_unless_there(${TABLE}, ${WHERE}, ${ERROR})
    end
@end

-- The same for a paper (ITEM_ID) that the change names.
@macro paper_not_there(AUDIT_ID, ITEM_ID, ERROR)
    @element_not_there(${AUDIT_ID}, AS_AUDIT_STEP_ITEMS, ITEM_ID = ${ITEM_ID} and AUDIT_ID = ${AUDIT_ID}, ${ERROR})
@end

-- The check before any change of what is written in a paper of an engagement (ITEM_ID the paper): ERRNOTATEAMMEMBER
-- for an employee off the team, ERRAUDITISCOMPLETED for a completed engagement, ERRNOPERMISSIONS unless the member has
-- full access to the paper and nobody has checked it, nor completed it but him or a controller of it. A paper
-- that does not exist is refused as one he may not change, so that nobody learns from the answer which keys exist.
-- A paper missed as a colleague's save of it is taken back, or added since this transaction began, is judged as it
-- stands now (@refuse_missed_paper).
-- A copy or deletion of the whole engagement passes, and so does a paper that this transaction deleted, so that its
-- rows can follow it.
@rights all
create procedure CHECK_CAN_CHANGE_ITEM_CONTENT (AUDIT_ID DOM_ID, ITEM_ID DOM_ID)
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(AUDIT_ID) = 1) then
        exit;
    if (ITEM_ID is not null and not exists (select 1 from AS_AUDIT_STEP_ITEMS
        where ITEM_ID = :ITEM_ID and AUDIT_ID = :AUDIT_ID)) then
    begin
        if (exists (select 1 from GTT_DELETED_PAPERS where AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID)) then
            exit;
        execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
        @refuse_missed_paper(:AUDIT_ID, :ITEM_ID)
    end
    execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
    if (USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID) = 0) then
        exception ERRNOPERMISSIONS;
end
