-- The merge of what an offline copy returns into the server's engagement: the working papers' state rows, texts and
-- marks, their tickmarks with their links, and the files attached to papers and tickmarks. Everything goes through the
-- member's own views and procedures, which judge it as they judge his windows; where they refuse a row, the merge skips
-- it without an error and counts it, so that the one who merges is told what was not applied.

-- How a row of the copy that a merge left out is named: its table, up to three of its key columns with their values as
-- the copy's log names them (KEY2 and KEY3 null where fewer name it), and, where only some of its columns were left
-- out, those (",NAME,NAME,"). The merge keeps them for its receipt and the server for a receipt written again.
@macro left_row_columns()
    TABLE_NAME DOM_OBJECT_NAME not null,
    KEY1       DOM_OBJECT_NAME not null,
    VALUE1     varchar(255) not null,
    KEY2       DOM_OBJECT_NAME,
    VALUE2     varchar(255),
    KEY3       DOM_OBJECT_NAME,
    VALUE3     varchar(255),
    COLUMNS    varchar(4000)
@end

@macro left_row(ALIAS)
${ALIAS}.TABLE_NAME, ${ALIAS}.KEY1, ${ALIAS}.VALUE1, ${ALIAS}.KEY2, ${ALIAS}.VALUE2, ${ALIAS}.KEY3, ${ALIAS}.VALUE3,
    ${ALIAS}.COLUMNS
@end

-- The rows of the copy whose change a merge skipped because the member may not make it now, each named as above. The
-- merge names them in its receipt, and the copy sends them again with its next return, when the member may have his
-- access back. No login writes here.
@rights none @stamps none @log none
create global temporary table GTT_OFFLINE_MERGE_LEFT (
    @left_row_columns()
) on commit delete rows;

-- Counts a row that the merge skipped, by what it is, for the rest of the transaction: the context variable
-- "SKIPPED:" followed by OBJECT holds the count, and "SKIPPED" lists the objects, each followed by a semicolon. A context
-- variable holds 255 characters, so a list that outgrows it goes on in "SKIPPED+1", "SKIPPED+2" and so on. What a login
-- sets there itself only misleads its own summary.
-- A skip because the member may not make the change now names the copy's row (TABLE_NAME and its key, and COLUMNS
-- where only those were left out), which a merge keeps in GTT_OFFLINE_MERGE_LEFT for its receipt, so that the copy
-- sends the change again; a row that the server lacks, or can never take, names none, and goes no more. A row that
-- the package's return before left out in the same way, and that is left out again, is counted apart as still waiting
-- ("WAITING:" before OBJECT), so that the member is not told of it as if it were new at every return.
@rights none
create procedure OFFLINE_MERGE_SKIPPED (OBJECT DOM_OBJECT_NAME, TABLE_NAME DOM_OBJECT_NAME = null,
    KEY1 DOM_OBJECT_NAME = null, VALUE1 varchar(255) = null, KEY2 DOM_OBJECT_NAME = null, VALUE2 varchar(255) = null,
    KEY3 DOM_OBJECT_NAME = null, VALUE3 varchar(255) = null, COLUMNS varchar(4000) = null)
as
declare NAME varchar(80);
declare COUNTED integer;
declare LIST_NAME varchar(20);
declare PART integer = 0;
declare SET_RESULT integer;
declare COUNTED_AS varchar(80);
declare MERGED_AUDIT DOM_ID;
declare MERGED_RETURN varchar(40);
declare MERGED_PACKAGE DOM_ID;
declare LEFT_BEFORE varchar(4000);
declare REST varchar(4000);
declare COMMA integer;
declare AMONG smallint;
begin
    COUNTED_AS = OBJECT;
    if (TABLE_NAME is not null and KEY1 is not null and VALUE1 is not null) then
        select first 1 M.AUDIT_ID, M.RETURN_ID, M.PACKAGE_ID from GTT_OFFLINE_MERGES M
        into :MERGED_AUDIT, :MERGED_RETURN, :MERGED_PACKAGE;
    if (MERGED_AUDIT is not null) then
    begin
        insert into GTT_OFFLINE_MERGE_LEFT (TABLE_NAME, KEY1, VALUE1, KEY2, VALUE2, KEY3, VALUE3, COLUMNS)
        values (:TABLE_NAME, :KEY1, :VALUE1, :KEY2, :VALUE2, :KEY3, :VALUE3, :COLUMNS);
        -- Still waiting where the return before left out the whole row, or every column left out now: a row of which
        -- some of those columns went in meanwhile is the same change, and only one that leaves out a column more is new.
        for select L.COLUMNS from CORE_OFFLINE_RETURN_LEFT L
            join CORE_OFFLINE_RETURNS R on R.AUDIT_ID = L.AUDIT_ID and R.RETURN_ID = L.RETURN_ID
            where L.AUDIT_ID = :MERGED_AUDIT and L.TABLE_NAME = :TABLE_NAME and L.VALUE1 = :VALUE1
                and L.KEY1 = :KEY1 and L.KEY2 is not distinct from :KEY2
                and L.VALUE2 is not distinct from :VALUE2 and L.KEY3 is not distinct from :KEY3
                and L.VALUE3 is not distinct from :VALUE3
                and (L.COLUMNS is null or :COLUMNS is not null)
                and R.PACKAGE_ID = :MERGED_PACKAGE and L.RETURN_ID <> :MERGED_RETURN
            into :LEFT_BEFORE
        do
        begin
            AMONG = 1;
            REST = iif(LEFT_BEFORE is null, '', substring(COLUMNS from 2));
            while (AMONG = 1 and REST <> '') do
            begin
                COMMA = position(',' in REST);
                if (COMMA < 2) then
                    REST = substring(REST from COMMA + 1);
                else
                begin
                    if (position(',' || left(REST, COMMA - 1) || ',' in LEFT_BEFORE) = 0) then
                        AMONG = 0;
                    REST = substring(REST from COMMA + 1);
                end
                if (COMMA = 0) then
                    REST = '';
            end
            if (AMONG = 1) then
            begin
                COUNTED_AS = 'WAITING:' || OBJECT;
                leave;
            end
        end
    end
    NAME = 'SKIPPED:' || COUNTED_AS;
    COUNTED = cast(rdb$get_context('USER_TRANSACTION', NAME) as integer);
    if (COUNTED is null) then
    begin
        LIST_NAME = 'SKIPPED';
        while (char_length(coalesce(rdb$get_context('USER_TRANSACTION', LIST_NAME), ''))
            + char_length(COUNTED_AS) >= 255
            and PART < 1000) do
        begin
            PART = PART + 1;
            LIST_NAME = 'SKIPPED+' || PART;
        end
        SET_RESULT = rdb$set_context('USER_TRANSACTION', LIST_NAME,
            coalesce(rdb$get_context('USER_TRANSACTION', LIST_NAME), '') || COUNTED_AS || ';');
    end
    SET_RESULT = rdb$set_context('USER_TRANSACTION', NAME, coalesce(COUNTED, 0) + 1);
end

-- The copy's own value of the key column KEY_NAME of a row of TABLE_NAME that a merge writes, whose value KEY_VALUE is
-- the server's: the key that a merge of the package drew for a row that the copy made (GTT_ID_PAIRS of the table that
-- the column refers to by a foreign key, or of TABLE_NAME itself) goes back to the copy's, by which the copy's log
-- knows the row; any other, and any value outside a merge, stays as it is. The engagement's key is never drawn so.
@rights none
create function OFFLINE_MERGE_COPY_KEY (TABLE_NAME DOM_OBJECT_NAME, KEY_NAME DOM_OBJECT_NAME, KEY_VALUE varchar(255))
returns varchar(255)
as
declare OBJECT DOM_OBJECT_NAME;
declare OLD_ID DOM_ID;
begin
    if (coalesce(KEY_VALUE, '') = '' or KEY_NAME = 'AUDIT_ID' or char_length(KEY_VALUE) > 18
        or KEY_VALUE similar to '%[^0-9]%' or not exists (select 1 from GTT_OFFLINE_MERGES)) then
        return KEY_VALUE;
    select first 1 U.RDB$RELATION_NAME from RDB$RELATION_CONSTRAINTS C
    join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME and S.RDB$FIELD_NAME = :KEY_NAME
    join RDB$REF_CONSTRAINTS R on R.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME
    join RDB$RELATION_CONSTRAINTS U on U.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ
    where C.RDB$RELATION_NAME = :TABLE_NAME and C.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
    into :OBJECT;
    select first 1 P.OLD_ID from GTT_ID_PAIRS P
    where P.NEW_ID = cast(:KEY_VALUE as bigint) and P.OBJECT = trim(coalesce(:OBJECT, :TABLE_NAME))
    into :OLD_ID;
    return coalesce(cast(OLD_ID as varchar(255)), KEY_VALUE);
end

-- The rows of the copy that the merge of the package's return RETURN_ID into the engagement left for the copy to send
-- again, which its receipt names (CORE_OFFLINE_RETURN_LEFT): in the transaction of that merge, once it is finished,
-- or later, where the receipt is written again for a return merged before. Only for the package's member, as
-- OFFLINE_MERGE_START; a caller off the team, or an engagement that this database does not hold, gets no row.
@rights Audits
create procedure OFFLINE_MERGE_LEFT_ROWS (AUDIT_ID DOM_ID, RETURN_ID varchar(40), PACKAGE_ID DOM_ID)
returns (TABLE_NAME DOM_OBJECT_NAME, KEY1 DOM_OBJECT_NAME, VALUE1 varchar(255), KEY2 DOM_OBJECT_NAME,
    VALUE2 varchar(255), KEY3 DOM_OBJECT_NAME, VALUE3 varchar(255), COLUMNS varchar(4000))
as
begin
    @merging_member_only()
    for select @left_row(L)
        from CORE_OFFLINE_RETURN_LEFT L
        join CORE_OFFLINE_RETURNS R on R.AUDIT_ID = L.AUDIT_ID and R.RETURN_ID = L.RETURN_ID
        where L.AUDIT_ID = :AUDIT_ID and L.RETURN_ID = :RETURN_ID and R.PACKAGE_ID = :PACKAGE_ID and R.APPLIED = 1
        into :TABLE_NAME, :KEY1, :VALUE1, :KEY2, :VALUE2, :KEY3, :VALUE3, :COLUMNS
    do
        suspend;
end

-- 1 when the caller may not read some paper of the engagement: a section of it, or the whole. A merge of his answers a
-- row of a paper, a question, a procedure or a tickmark that he may not read as it answers one that the engagement
-- lacks, and names both for the copy to send again, so that it tells him nothing of which of those keys it holds.
@rights none
create function USER_DENIED_SOME_PAPER (AUDIT_ID DOM_ID) returns smallint
as
begin
    return iif(USER_AUDIT_LEVEL(AUDIT_ID) < 2 or exists (select 1 from AS_AUDIT_STEP_ITEMS I
        left join AS_ACL_STEP_ITEMS L on L.ITEM_ID = I.ITEM_ID and L.AUDIT_ID = I.AUDIT_ID
            and L.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID()
        where I.AUDIT_ID = :AUDIT_ID and coalesce(L.ACTUAL_ACCESS_LEVEL, 1) < 2), 1, 0);
end

-- Whether a merge answers a row of the paper PAPER_ID (null where the row's question or procedure is not there) as one
-- that the member may not read, naming it whether it is there or not (USER_DENIED_SOME_PAPER).
@macro named_as_unreadable(AUDIT_ID, PAPER_ID)
(USER_ITEM_LEVEL_NOW(${AUDIT_ID}, coalesce(${PAPER_ID}, -1)) < 2 and USER_DENIED_SOME_PAPER(${AUDIT_ID}) = 1)
@end

-- The same for a row that the merge's own code leaves out, such as the change of one that a colleague deleted on the
-- server meanwhile. It only counts: the login's own summary and receipt are all it touches, and only in a merge. A row
-- of a paper that the engagement has and the member may not read now, which he may be let read again, is named as the
-- copy's row (TABLE_NAME and its key, by the server's values), so that the copy sends it again; one of a paper gone
-- goes no more. The paper is ITEM_ID, or with LINES (AS_IT_CHECKLIST_ITEMS or AS_IT_PROGRAM_ITEMS) the paper of that
-- line. A member denied any paper of the engagement, a section or the whole of it, is told nothing of which papers it
-- has that he may not read: his rows are named whether the paper or line is there or not, and those of one gone go
-- no more once he may read every paper.
-- Without a paper, a row is named only for such a member, whom the views that keep to who may read the engagement
-- show none of its rows (the change of a risk, a trial balance's row, the materiality), by up to three key columns.
@rights Audits
create procedure OFFLINE_MERGE_NOT_APPLIED (OBJECT DOM_OBJECT_NAME, TABLE_NAME DOM_OBJECT_NAME = null,
    KEY1 DOM_OBJECT_NAME = null, VALUE1 varchar(255) = null, KEY2 DOM_OBJECT_NAME = null, VALUE2 varchar(255) = null,
    ITEM_ID DOM_ID = null, LINES DOM_OBJECT_NAME = null, KEY3 DOM_OBJECT_NAME = null, VALUE3 varchar(255) = null)
as
declare AUDIT_ID DOM_ID;
declare PAPER_ID DOM_ID;
begin
    execute procedure OFFLINE_MERGE_CHECK_OPEN(null);
    if (coalesce(OBJECT, '') = '') then
        exit;
    select first 1 M.AUDIT_ID from GTT_OFFLINE_MERGES M into :AUDIT_ID;
    if (LINES is null) then
        PAPER_ID = ITEM_ID;
    else if (LINES = 'AS_IT_CHECKLIST_ITEMS') then
        select Q.STEPITEM_ID from AS_IT_CHECKLIST_ITEMS Q where Q.ITEM_ID = :ITEM_ID and Q.AUDIT_ID = :AUDIT_ID
        into :PAPER_ID;
    else if (LINES = 'AS_IT_PROGRAM_ITEMS') then
        select Q.STEPITEM_ID from AS_IT_PROGRAM_ITEMS Q where Q.ITEM_ID = :ITEM_ID and Q.AUDIT_ID = :AUDIT_ID
        into :PAPER_ID;
    if (ITEM_ID is not null and USER_ITEM_LEVEL_NOW(AUDIT_ID, coalesce(PAPER_ID, -1)) < 2
        and (exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.AUDIT_ID = :AUDIT_ID and I.ITEM_ID = :PAPER_ID)
            or USER_DENIED_SOME_PAPER(AUDIT_ID) = 1)) then
        execute procedure OFFLINE_MERGE_SKIPPED(OBJECT, TABLE_NAME, KEY1,
            OFFLINE_MERGE_COPY_KEY(TABLE_NAME, KEY1, VALUE1), KEY2, OFFLINE_MERGE_COPY_KEY(TABLE_NAME, KEY2, VALUE2));
    else if (ITEM_ID is null and TABLE_NAME is not null and USER_AUDIT_LEVEL(AUDIT_ID) < 2) then
        execute procedure OFFLINE_MERGE_SKIPPED(OBJECT, TABLE_NAME, KEY1,
            OFFLINE_MERGE_COPY_KEY(TABLE_NAME, KEY1, VALUE1), KEY2, OFFLINE_MERGE_COPY_KEY(TABLE_NAME, KEY2, VALUE2),
            KEY3, OFFLINE_MERGE_COPY_KEY(TABLE_NAME, KEY3, VALUE3));
    else
        execute procedure OFFLINE_MERGE_SKIPPED(OBJECT);
end

-- The skip's naming of a paper's or line's row of the copy's TABLE, keyed by the row's ITEM_ID and AUDIT_ID; the
-- columns left out, where a skip names them, follow.
@macro paper_row(TABLE)
'${TABLE}', 'ITEM_ID', new.ITEM_ID, 'AUDIT_ID', new.AUDIT_ID, null, null
@end

-- The columns of a paper's or line's completion and review marks, which a skip of them leaves for the next return.
@macro mark_columns()
',COMPLETED,COMPLETED_ON,CHECKED,CHECKED_ON,CHECKED_BY_MANAGER,CHECKED_BY_MANAGER_ON,'
    || 'CHECKED_BY_PARTNER,CHECKED_BY_PARTNER_ON,'
@end

-- Runs the statements as the member's views and procedures would; a refusal of theirs skips them, undone, and counts
-- them as OFFLINE_MERGE_SKIPPED does with the arguments SKIP, "(object, table, key, value, …)", which name the copy's
-- row to send again.
@macro merge_or_skip(SKIP, COLUMNS)
    begin
        ${COLUMNS}
        when exception ERRNOPERMISSIONS, exception ERRAUDITISCOMPLETED, exception ERRNOTATEAMMEMBER,
            exception ERRINCORRECTOPERATION do
            execute procedure OFFLINE_MERGE_SKIPPED ${SKIP};
    end
@end

-- Whether the copy changed COLUMN of the row it returns, as the row's CHANGED_COLUMNS (",NAME,NAME,") names it; true
-- where that names none, for a row whose log cannot tell, or of an older copy, is written whole.
@macro copy_changed(COLUMN)
    coalesce(position(',${COLUMN},' in :CHANGED_COLUMNS), 1) > 0
@end

-- The returns merged into an engagement, each once: a return is one preparation on an offline copy, named by the
-- copy, and comes from the package (PACKAGE_ID) that the copy was installed from. The row is written in the
-- transaction of the engagement's merge (MERGED_IN), so it stands exactly when the merge does. APPLIED is 0 for a
-- return into an engagement that took no changes any more, of which nothing was applied.
@rights none
create table CORE_OFFLINE_RETURNS (
    AUDIT_ID   DOM_ID not null references AUDIT_AUDITS on delete cascade,
    RETURN_ID  varchar(40) not null,
    PACKAGE_ID DOM_ID,
    MERGED_BY  DOM_ID,
    MERGED_ON  timestamp,
    MERGED_IN  bigint,
    APPLIED    smallint default 1 not null,
    primary key (AUDIT_ID, RETURN_ID)
);

-- The rows of the copy that the newest return of a package applied into the engagement left out, as its merge kept
-- them (GTT_OFFLINE_MERGE_LEFT): its receipt names them, and so does a receipt written again, for that return offered
-- once more or for a later one that carries it again, so that the copy sends them again in any case; and the
-- package's next return tells the rows that it leaves out once more as still waiting. Only the newest applied return's
-- are kept: the copy asks for no receipt of an older one.
@rights none @stamps none @log none @index (AUDIT_ID, TABLE_NAME, VALUE1)
create table CORE_OFFLINE_RETURN_LEFT (
    AUDIT_ID   DOM_ID not null,
    RETURN_ID  varchar(40) not null,
    @left_row_columns(),
    foreign key (AUDIT_ID, RETURN_ID) references CORE_OFFLINE_RETURNS on delete cascade
);

-- Of OFFLINE_MERGE_START and the procedures beside it that answer the package's member only: a caller off the team,
-- or an engagement that this database does not hold, leaves with no row; one without "Offline data" at write level,
-- and one whose package (PACKAGE_ID) is not his or does not hold the engagement, is refused.
@macro merging_member_only()
    if (coalesce(RETURN_ID, '') = '' or not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID)
        or not @is_team_member(:AUDIT_ID)) then
        exit;
    execute procedure CORE_OFFLINE_DATA_CHECK_RIGHTS;
    if (not exists (select 1 from CORE_OFFLINE_DATA D
                    join CORE_OFFLINE_DATA_AUDITS A on A.DATA_ID = D.DATA_ID and A.AUDIT_ID = :AUDIT_ID
                    where D.DATA_ID = :PACKAGE_ID and D.EMPLOYEE_ID = CURRENT_EMPLOYEE_ID())) then
        exception ERRNOPERMISSIONS;
@end

-- The server's keys that the merges of a package's returns gave to the rows its copy made, by the copy's key and the
-- object: a copy returns what it made at every preparation, and a later return of it brings those rows to the keys
-- the first one gave them, which it then changes rather than adding them again.
@rights none
create table CORE_OFFLINE_ID_PAIRS (
    AUDIT_ID   DOM_ID not null references AUDIT_AUDITS on delete cascade,
    PACKAGE_ID DOM_ID not null,
    OBJECT     DOM_OBJECT_NAME not null,
    OLD_ID     DOM_ID not null,
    NEW_ID     DOM_ID not null,
    primary key (AUDIT_ID, PACKAGE_ID, OBJECT, OLD_ID)
);

-- The rows without a key of their own (a link, a row of a trial balance, a paper's difference, a sample's mark) that
-- the returns of a package brought into the engagement, each by the columns that name it on the server's keys
-- (ROW_KEY): a copy returns what it made at every preparation, and a row that an earlier return brought and that the
-- server no longer has was deleted there meanwhile, so it is not made again.
@rights none
create table CORE_OFFLINE_RETURNED_ROWS (
    AUDIT_ID   DOM_ID not null references AUDIT_AUDITS on delete cascade,
    PACKAGE_ID DOM_ID not null,
    OBJECT     DOM_OBJECT_NAME not null,
    ROW_KEY    varchar(120) not null,
    primary key (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY)
);

-- A row (R) stamped, made or changed, after the package was taken (TAKEN) under another login than the caller's.
@macro changed_by_another(R)
(${R}.CREATEDON > :TAKEN and ${R}.CREATEDBY is distinct from current_user
    or ${R}.MODIFIEDON > :TAKEN and ${R}.MODIFIEDBY is distinct from current_user)
@end

-- The papers (PAPER, a column of T, the row of TABLE) of the engagement that hold a row of TABLE stamped so.
@macro papers_changed_in(TABLE, PAPER)
        union all select ${PAPER} from ${TABLE} T where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
@end

-- The papers whose lines (LINES) hold a row of TABLE, keyed by the line, stamped so.
@macro papers_with_lines_changed_in(TABLE, LINES)
        union all select Q.STEPITEM_ID from ${TABLE} T
        join ${LINES} Q on Q.ITEM_ID = T.ITEM_ID and Q.AUDIT_ID = T.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
@end

-- The papers (PAPER) whose files, in the folder of the row O of OWNERS that JOINS lead to the paper, were stamped
-- so.
@macro papers_with_files_changed(OWNERS, JOINS, PAPER)
        union all select ${PAPER} from ${OWNERS} O ${JOINS}
        join AD_ATTACHMENT_FILES T on T.FOLDER_ID = O.FOLDER_ID
        where O.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
@end

-- The lines of the engagement (the working rows DATA of the lines LINES, with their references REFS) whose own marks
-- OBJECT would sign what a colleague changed since the package was taken: the line's working row, its text and
-- references, a file of its folder, or a removal of what it held (AD_PAPER_REMOVALS).
@macro lines_changed(DATA, LINES, REFS, OBJECT)
        select ${OBJECT} as OBJECT, T.ITEM_ID as LINE_ID from ${DATA} T
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select ${OBJECT}, T.ITEM_ID from ${REFS} T where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select ${OBJECT}, T.ITEM_ID from ${LINES} T where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select ${OBJECT}, O.ITEM_ID from ${DATA} O join AD_ATTACHMENT_FILES T on T.FOLDER_ID = O.FOLDER_ID
        where O.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select ${OBJECT}, T.LINE_ID from AD_PAPER_REMOVALS T
        join ${LINES} Q on Q.ITEM_ID = T.LINE_ID and Q.AUDIT_ID = T.AUDIT_ID and Q.STEPITEM_ID = T.ITEM_ID
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
@end

-- Opens the merge of one return into the engagement, for a member of its team; a caller off the team, or an
-- engagement that this database does not hold, gets no row. Only the member who took the package offline, holding
-- "Offline data" at write level, merges its returns, for the keys that they record steer his next ones: anyone else is
-- refused. MERGED_ON tells when the same return was merged before, and MAY_CHANGE then whether that merge applied it,
-- and nothing is recorded. A return that the copy prepared again before it had the receipts of its earlier ones
-- (EARLIER_RETURNS, ",ID,ID,", however many) carries again what they carried: where the server applied one of them,
-- APPLIED_BEFORE names it, nothing is recorded, and nothing of the return may be applied, for it would write those
-- changes again over what colleagues did since; the copy, given that receipt, prepares only what is newer. Else the
-- return is recorded as merged by the caller, the keys that earlier returns of the package gave are the transaction's
-- pairs, and MAY_CHANGE tells whether the engagement still takes changes at all.
@rights Audits
create procedure OFFLINE_MERGE_START (AUDIT_ID DOM_ID, RETURN_ID varchar(40), PACKAGE_ID DOM_ID,
    EARLIER_RETURNS DOM_MEMO = null)
returns (MAY_CHANGE smallint, MERGED_ON timestamp, APPLIED_BEFORE varchar(40))
as
declare TAKEN timestamp;
begin
    @merging_member_only()
    MAY_CHANGE = 0;
    select R.MERGED_ON, R.APPLIED from CORE_OFFLINE_RETURNS R
    where R.AUDIT_ID = :AUDIT_ID and R.RETURN_ID = :RETURN_ID
    into :MERGED_ON, :MAY_CHANGE;
    if (MERGED_ON is not null) then
    begin
        suspend;
        exit;
    end
    if (coalesce(EARLIER_RETURNS, '') <> '') then
        select first 1 R.RETURN_ID from CORE_OFFLINE_RETURNS R
        where R.AUDIT_ID = :AUDIT_ID and R.PACKAGE_ID = :PACKAGE_ID and R.APPLIED = 1
            and position(',' || R.RETURN_ID || ',' in :EARLIER_RETURNS) > 0
        order by R.MERGED_ON desc
        into :APPLIED_BEFORE;
    if (APPLIED_BEFORE is not null) then
    begin
        MAY_CHANGE = 0;
        suspend;
        exit;
    end
    MAY_CHANGE = 1;
    begin
        execute procedure CHECK_IS_AUDIT_EDITABLE(AUDIT_ID);
        when exception ERRAUDITISCOMPLETED do
            MAY_CHANGE = 0;
    end
    insert into CORE_OFFLINE_RETURNS (AUDIT_ID, RETURN_ID, PACKAGE_ID, MERGED_BY, MERGED_ON, MERGED_IN, APPLIED)
    values (:AUDIT_ID, :RETURN_ID, :PACKAGE_ID, CURRENT_EMPLOYEE_ID(), current_timestamp, current_transaction,
        :MAY_CHANGE);
    insert into GTT_OFFLINE_MERGES (AUDIT_ID, RETURN_ID, PACKAGE_ID) values (:AUDIT_ID, :RETURN_ID, :PACKAGE_ID);
    -- The papers that a colleague worked on since the package was taken, read before the merge writes anything: what
    -- a paper holds, as the reviewer signs it, stamped since then under another login than the caller's, made, changed
    -- or taken away (AD_PAPER_REMOVALS). That is its state row (a completion taken back, a mark, the comment), its
    -- texts, the document of its kind, its conclusions and objectives, its questions and procedures with their text,
    -- answers, notes, marks, references and objectives, the tickmarks put on it, on its cells or linked to it, its
    -- findings, errors and adjustments, the risks and control activities found in it, and the files of the paper, of
    -- its lines and of its tickmarks. A completion or review mark from the copy signs what the copy saw, so it is not
    -- set on them; once found, a paper stays so for the package's later returns.
    select D.DATA_TAKEN from CORE_OFFLINE_DATA D where D.DATA_ID = :PACKAGE_ID into :TAKEN;
    insert into CORE_OFFLINE_RETURNED_ROWS (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY)
    select distinct :AUDIT_ID, :PACKAGE_ID, 'AD_AUDIT_STEP_ITEMS_MARKS', cast(C.ITEM_ID as varchar(20))
    from (
        select T.ITEM_ID from AD_AUDIT_STEP_ITEMS T where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        @papers_changed_in(AD_DOCUMENT_CONCLUSIONS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_CONTROLLER_COMMENTS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_CUSTOMER_QUESTIONS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_MORE_INFO, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_NEXTAUDIT_NOTES, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_NOTES, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_PREVAUDIT_QUESTIONS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_PROCEDURES, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_REFERENCES, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_TEAM_QUESTIONS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_TYPE_INFO, T.ITEM_ID)
        @papers_changed_in(AD_IT_DOCUMENT_DETAILS, T.ITEM_ID)
        @papers_changed_in(AD_IT_SPREADSHEET_DETAILS, T.ITEM_ID)
        @papers_changed_in(AD_IT_HTML_DETAILS, T.ITEM_ID)
        @papers_changed_in(AD_IT_QUESTIONNAIRE_DETAILS, T.ITEM_ID)
        @papers_changed_in(AD_IT_LEADSCHEDULE_DETAILS, T.ITEM_ID)
        @papers_changed_in(AS_IT_FILE_DETAILS, T.ITEM_ID)
        @papers_changed_in(AS_IT_CHECKLIST_ITEMS, T.STEPITEM_ID)
        @papers_changed_in(AS_IT_PROGRAM_ITEMS, T.STEPITEM_ID)
        @papers_changed_in(AS_IT_CHKLIST_CONCLUSIONS, T.ITEM_ID)
        @papers_changed_in(AS_IT_PROGRAM_TARGETS, T.ITEM_ID)
        @papers_with_lines_changed_in(AS_IT_CHKLIST_REF_ITEMS, AS_IT_CHECKLIST_ITEMS)
        @papers_with_lines_changed_in(AS_IT_PROGRAM_REF_ITEMS, AS_IT_PROGRAM_ITEMS)
        @papers_with_lines_changed_in(AS_IT_PROGRAM_ITEM_TARGETS, AS_IT_PROGRAM_ITEMS)
        @papers_changed_in(AD_AUDIT_STEP_ITEMS_TICKMARKS, T.ITEM_ID)
        @papers_changed_in(AD_TICKMARKS_ITEMS, T.ITEM_ID)
        @papers_changed_in(AD_IT_LEADSCHEDULE_TICKMARKS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_ASCERTAINMENTS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_INFOERRORS, T.ITEM_ID)
        @papers_changed_in(AD_ACCOUNTITEM_ERRORS, T.ITEM_ID)
        @papers_changed_in(AD_INCOMESTATEMENT_ERRORS, T.ITEM_ID)
        @papers_changed_in(AD_ADJUSTMENTS, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_RISK_IDENTIFIED, T.ITEM_ID)
        @papers_changed_in(AD_DOCUMENT_CA_IDENTIFIED, T.ITEM_ID)
        @papers_changed_in(AD_PAPER_REMOVALS, T.ITEM_ID)
        @papers_with_lines_changed_in(AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS)
        @papers_with_lines_changed_in(AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS)
        union all select A.ITEM_ID from AD_ADJUSTMENT_ENTRIES T
        join AD_ADJUSTMENTS A on A.ADJUSTMENT_ID = T.ADJUSTMENT_ID and A.AUDIT_ID = T.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select A.ITEM_ID from AD_DOCUMENT_ASCERTAINMENTS A
        join AD_DOCUMENT_ASCERTAINMENTS_DATA T on T.ASCERTAINMENT_ID = A.ASCERTAINMENT_ID
        where A.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select L.ITEM_ID from AD_TICKMARKS T
        join AD_AUDIT_STEP_ITEMS_TICKMARKS L on L.TICKMARK_ID = T.TICKMARK_ID and L.AUDIT_ID = T.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select L.ITEM_ID from AD_TICKMARKS T
        join AD_TICKMARKS_ITEMS L on L.TICKMARK_ID = T.TICKMARK_ID and L.AUDIT_ID = T.AUDIT_ID
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        union all select O.ITEM_ID from AD_AUDIT_STEP_ITEMS O join AD_ATTACHMENT_FILES T on T.FOLDER_ID = O.FOLDER_ID
        where O.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
        @papers_with_files_changed(AD_IT_CHECKLIST_ITEMS,
            join AS_IT_CHECKLIST_ITEMS Q on Q.ITEM_ID = O.ITEM_ID and Q.AUDIT_ID = O.AUDIT_ID, Q.STEPITEM_ID)
        @papers_with_files_changed(AD_IT_PROGRAM_ITEMS,
            join AS_IT_PROGRAM_ITEMS Q on Q.ITEM_ID = O.ITEM_ID and Q.AUDIT_ID = O.AUDIT_ID, Q.STEPITEM_ID)
        @papers_with_files_changed(AD_TICKMARKS,
            join AD_AUDIT_STEP_ITEMS_TICKMARKS L on L.TICKMARK_ID = O.TICKMARK_ID and L.AUDIT_ID = O.AUDIT_ID,
            L.ITEM_ID)
        @papers_with_files_changed(AD_TICKMARKS,
            join AD_TICKMARKS_ITEMS L on L.TICKMARK_ID = O.TICKMARK_ID and L.AUDIT_ID = O.AUDIT_ID, L.ITEM_ID)
    ) C
    where :TAKEN is not null
        and not exists (select 1 from CORE_OFFLINE_RETURNED_ROWS B where B.AUDIT_ID = :AUDIT_ID
            and B.PACKAGE_ID = :PACKAGE_ID and B.OBJECT = 'AD_AUDIT_STEP_ITEMS_MARKS'
            and B.ROW_KEY = cast(C.ITEM_ID as varchar(20)));
    -- The same for the questions and procedures, whose own marks sign what the line holds: its answer, note and
    -- marks, its text, and its files, made, changed or taken away.
    insert into CORE_OFFLINE_RETURNED_ROWS (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY)
    select distinct :AUDIT_ID, :PACKAGE_ID, C.OBJECT, cast(C.LINE_ID as varchar(20))
    from (
        @lines_changed(AD_IT_CHECKLIST_ITEMS, AS_IT_CHECKLIST_ITEMS, AS_IT_CHKLIST_REF_ITEMS,
            'AD_IT_CHECKLIST_ITEMS_MARKS')
        union all
        @lines_changed(AD_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_ITEMS, AS_IT_PROGRAM_REF_ITEMS, 'AD_IT_PROGRAM_ITEMS_MARKS')
        union all select 'AD_IT_PROGRAM_ITEMS_MARKS', T.ITEM_ID from AS_IT_PROGRAM_ITEM_TARGETS T
        where T.AUDIT_ID = :AUDIT_ID and @changed_by_another(T)
    ) C
    where :TAKEN is not null
        and not exists (select 1 from CORE_OFFLINE_RETURNED_ROWS B where B.AUDIT_ID = :AUDIT_ID
            and B.PACKAGE_ID = :PACKAGE_ID and B.OBJECT = C.OBJECT and B.ROW_KEY = cast(C.LINE_ID as varchar(20)));
    merge into GTT_ID_PAIRS G
    using (select P.OLD_ID, P.NEW_ID, P.OBJECT from CORE_OFFLINE_ID_PAIRS P
        where P.AUDIT_ID = :AUDIT_ID and P.PACKAGE_ID = :PACKAGE_ID) P
    on G.OLD_ID = P.OLD_ID and G.OBJECT = P.OBJECT
    when matched then update set NEW_ID = P.NEW_ID
    when not matched then insert (OLD_ID, NEW_ID, OBJECT) values (P.OLD_ID, P.NEW_ID, P.OBJECT);
    merge into GTT_OFFLINE_MERGE_KEYS K
    using (select distinct P.OBJECT, P.NEW_ID from CORE_OFFLINE_ID_PAIRS P
        where P.AUDIT_ID = :AUDIT_ID and P.PACKAGE_ID = :PACKAGE_ID) P
    on K.OBJECT = P.OBJECT and K.NEW_ID = P.NEW_ID
    when not matched then insert (OBJECT, NEW_ID) values (P.OBJECT, P.NEW_ID);
    suspend;
end

-- The package whose return this transaction merges into the engagement, opened by OFFLINE_MERGE_START; null outside a
-- merge.
@rights none
create function OFFLINE_MERGE_PACKAGE (AUDIT_ID DOM_ID) returns DOM_ID
as
declare PACKAGE_ID DOM_ID;
begin
    select first 1 M.PACKAGE_ID from GTT_OFFLINE_MERGES M where M.AUDIT_ID = :AUDIT_ID into :PACKAGE_ID;
    return PACKAGE_ID;
end

-- On a view through which a merge writes the new rows of TABLE under keys that the server drew for them
-- (OFFLINE_MERGE_NEW_KEY): a server restarted without its last generator steps on disk gives out again keys that stored
-- rows have, and the view's writing would then put the new row over the one that has the key, a colleague's. Such a
-- row is refused, so that the merge fails whole and writes over nothing; the generators are first moved on past the
-- stored keys (OFFLINE_MERGE_PASS_TAKEN_KEYS), which no rollback undoes, so that the next merge draws keys that no row
-- has. A row that the view would skip anyway (MAY_CHANGE is not 1) is skipped as before, and outside a merge nothing
-- changes. A table whose view carries this guard has its line in OFFLINE_MERGE_PASS_TAKEN_KEYS.
@macro merge_key_guard(TRIGGER, VIEW, TABLE, KEY, MAY_CHANGE)
@offline suspended
create trigger ${TRIGGER} for ${VIEW} before insert position 11
as
begin
    if (OFFLINE_MERGE_PACKAGE(new.AUDIT_ID) is not null and ${MAY_CHANGE} = 1
        and exists (select 1 from ${TABLE} T where T.${KEY} = new.${KEY})) then
    begin
        execute procedure OFFLINE_MERGE_PASS_TAKEN_KEYS;
        exception ERRKEYGIVENOUTAGAIN;
    end
end
@end

@macro pass_taken_keys(TABLE, KEY, GENERATOR)
    LIFTED = gen_id(${GENERATOR}, maxvalue(0, (select max(T.${KEY}) from ${TABLE} T) - gen_id(${GENERATOR}, 0)));
@end

-- Moves each generator from which a merge draws the keys of the new rows of a table with @merge_key_guard on, forward
-- only, past the table's highest key: once a merge has met a key given out again in one of them, the next meets none
-- in any.
@rights none
create procedure OFFLINE_MERGE_PASS_TAKEN_KEYS
as
declare LIFTED bigint;
begin
    @pass_taken_keys(AUDIT_RISK_REGISTER, RISK_ID, GEN_AUDIT_RISK_REGISTER_ID)
    @pass_taken_keys(AUDIT_CONTROL_ACTIONS, ACTION_ID, GEN_AUDIT_CONTROL_ACTIONS_ID)
    @pass_taken_keys(AD_ADJUSTMENTS, ADJUSTMENT_ID, GEN_AD_ADJUSTMENTS_ID)
    @pass_taken_keys(AD_ADJUSTMENT_ENTRIES, ENTRY_ID, GEN_AD_ADJUSTMENT_ENTRIES_ID)
    @pass_taken_keys(AD_ACCOUNTITEM_ERRORS, ERROR_ID, GEN_AD_ACCOUNTITEM_ERRORS_ID)
    @pass_taken_keys(AD_INCOMESTATEMENT_ERRORS, ERROR_ID, GEN_AD_INCOMESTATEMENT_ERRS_ID)
    @pass_taken_keys(PM_TASKS, TASK_ID, GEN_PM_TASKS_TASK_ID)
    @pass_taken_keys(AD_DOCUMENT_ASCERTAINMENTS, ASCERTAINMENT_ID, GEN_AD_DOCUMENT_ASCRTS_ID)
    @pass_taken_keys(AD_DOCUMENT_ASCERTAINMENTS_DATA, DATA_ID, GEN_AD_DOCUMENT_ASCR_DATA_ID)
end

-- Keeps the pairs of the return that this transaction merges into the engagement for the package's later returns:
-- only those whose server key the return's own code drew or found, or an earlier return gave; and what it left out
-- for the copy to send again. Nothing for a return that was not opened in this transaction.
@rights Audits
create procedure OFFLINE_MERGE_FINISH (AUDIT_ID DOM_ID, RETURN_ID varchar(40))
as
declare PACKAGE_ID DOM_ID;
begin
    select M.PACKAGE_ID from GTT_OFFLINE_MERGES M where M.AUDIT_ID = :AUDIT_ID and M.RETURN_ID = :RETURN_ID
    into :PACKAGE_ID;
    if (PACKAGE_ID is null or not @is_team_member(:AUDIT_ID)) then
        exit;
    merge into CORE_OFFLINE_ID_PAIRS P
    using (select G.OLD_ID, G.NEW_ID, G.OBJECT from GTT_ID_PAIRS G
        where exists (select 1 from GTT_OFFLINE_MERGE_KEYS K where K.OBJECT = G.OBJECT and K.NEW_ID = G.NEW_ID)) G
    on P.AUDIT_ID = :AUDIT_ID and P.PACKAGE_ID = :PACKAGE_ID and P.OBJECT = G.OBJECT and P.OLD_ID = G.OLD_ID
    when matched then update set NEW_ID = G.NEW_ID
    when not matched then insert (AUDIT_ID, PACKAGE_ID, OBJECT, OLD_ID, NEW_ID)
        values (:AUDIT_ID, :PACKAGE_ID, G.OBJECT, G.OLD_ID, G.NEW_ID);
    -- What the return left out, for its receipt, in place of what the package's return before left.
    delete from CORE_OFFLINE_RETURN_LEFT L where L.AUDIT_ID = :AUDIT_ID
        and exists (select 1 from CORE_OFFLINE_RETURNS R where R.AUDIT_ID = L.AUDIT_ID and R.RETURN_ID = L.RETURN_ID
                    and R.PACKAGE_ID = :PACKAGE_ID);
    insert into CORE_OFFLINE_RETURN_LEFT (AUDIT_ID, RETURN_ID, TABLE_NAME, KEY1, VALUE1, KEY2, VALUE2, KEY3, VALUE3,
        COLUMNS)
    select distinct :AUDIT_ID, :RETURN_ID, @left_row(L)
    from GTT_OFFLINE_MERGE_LEFT L;
end

-- 1 when a return of the package that this transaction merges brought the row of OBJECT named ROW_KEY before: one that
-- the server does not have now was deleted there since, and is not made again. Refused outside a merge.
@rights all
create procedure OFFLINE_MERGE_BROUGHT_BEFORE (AUDIT_ID DOM_ID, OBJECT DOM_OBJECT_NAME, ROW_KEY varchar(120))
returns (BROUGHT smallint)
as
declare PACKAGE_ID DOM_ID;
begin
    PACKAGE_ID = OFFLINE_MERGE_PACKAGE(AUDIT_ID);
    if (PACKAGE_ID is null) then
        exception ERRNOPERMISSIONS;
    BROUGHT = iif(exists (select 1 from CORE_OFFLINE_RETURNED_ROWS B where B.AUDIT_ID = :AUDIT_ID
        and B.PACKAGE_ID = :PACKAGE_ID and B.OBJECT = :OBJECT and B.ROW_KEY = :ROW_KEY), 1, 0);
    suspend;
end

-- Records that the return that this transaction merges brought the row of OBJECT named ROW_KEY, which the server has
-- now; refused outside a merge. It stands exactly when the merge does.
@rights all
create procedure OFFLINE_MERGE_BROUGHT (AUDIT_ID DOM_ID, OBJECT DOM_OBJECT_NAME, ROW_KEY varchar(120))
as
declare PACKAGE_ID DOM_ID;
begin
    PACKAGE_ID = OFFLINE_MERGE_PACKAGE(AUDIT_ID);
    if (PACKAGE_ID is null) then
        exception ERRNOPERMISSIONS;
    if (coalesce(OBJECT, '') = '' or coalesce(ROW_KEY, '') = '') then
        exit;
    update or insert into CORE_OFFLINE_RETURNED_ROWS (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY)
    values (:AUDIT_ID, :PACKAGE_ID, :OBJECT, :ROW_KEY)
    matching (AUDIT_ID, PACKAGE_ID, OBJECT, ROW_KEY);
end

-- 1 when the member may still write the paper's comment and number: the engagement is open and he has full access to
-- the paper; the sign-off rules on the number are the member's view's.
@rights none
create function OFFLINE_MAY_WRITE_PAPER (AUDIT_ID DOM_ID, ITEM_ID DOM_ID) returns smallint
as
begin
    if (not exists (select 1 from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID and AUDIT_FINISHED is null)
        or AUDIT_COMPLETED_SINCE_START(AUDIT_ID) = 1 or USER_ITEM_LEVEL(AUDIT_ID, ITEM_ID) < 3) then
        return 0;
    return 1;
end

-- A paper's state row as a return writes it: its comment and number, which replace the server's. A return only
-- inserts into these views; an update or a deletion through them does nothing.
@rights Audits
create view VIEW_USER_AD_AUDIT_STEP_ITEMS_S as
select D.ITEM_ID, D.AUDIT_ID, D.FOLDER_ID, D.COMMENT, D.DOCUMENT_NUMBER
from AD_AUDIT_STEP_ITEMS D
where @is_team_member(D.AUDIT_ID) and USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID) > 1;

create trigger OFFLINE_MERGE_STATE for VIEW_USER_AD_AUDIT_STEP_ITEMS_S before insert or update or delete position 100
as
begin
    if (not inserting) then
        exit;
    if (OFFLINE_MAY_WRITE_PAPER(new.AUDIT_ID, new.ITEM_ID) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_AUDIT_STEP_ITEMS', @paper_row(AD_AUDIT_STEP_ITEMS),
            ',COMMENT,DOCUMENT_NUMBER,');
        exit;
    end
    -- The member's view judges each column as the sign-off rules do: a paper signed off takes no new number, while
    -- its comment stays open to full access, so the one is written without the other.
    if (exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.ITEM_ID = new.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID)) then
    begin
        @merge_or_skip(('AD_AUDIT_STEP_ITEMS', @paper_row(AD_AUDIT_STEP_ITEMS), ',COMMENT,'),
            update VIEW_USER_AD_AUDIT_STEP_ITEMS set COMMENT = new.COMMENT
            where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID and COMMENT is distinct from new.COMMENT;)
        @merge_or_skip(('AD_AUDIT_STEP_ITEMS', @paper_row(AD_AUDIT_STEP_ITEMS), ',DOCUMENT_NUMBER,'),
            update VIEW_USER_AD_AUDIT_STEP_ITEMS set DOCUMENT_NUMBER = new.DOCUMENT_NUMBER
            where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID
                and DOCUMENT_NUMBER is distinct from new.DOCUMENT_NUMBER;)
    end
    else
        @merge_or_skip(('AD_AUDIT_STEP_ITEMS', @paper_row(AD_AUDIT_STEP_ITEMS), ',COMMENT,DOCUMENT_NUMBER,'),
            insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMMENT, DOCUMENT_NUMBER)
            values (new.ITEM_ID, new.AUDIT_ID, new.COMMENT, new.DOCUMENT_NUMBER);)
end

-- The four marks that a returned row sets (C, R, M, P: completed, checked, by the manager, by the partner), each 1
-- where the row gives 1; a row that sets none, and one that is not inserted, is passed over.
@macro returned_marks_declared()
declare C smallint;
declare R smallint;
declare M smallint;
declare P smallint;
@end

@macro returned_marks_read()
    if (not inserting) then
        exit;
    C = iif(new.COMPLETED = 1, 1, 0);
    R = iif(new.CHECKED = 1, 1, 0);
    M = iif(new.CHECKED_BY_MANAGER = 1, 1, 0);
    P = iif(new.CHECKED_BY_PARTNER = 1, 1, 0);
    if (C + R + M + P = 0) then
        exit;
@end

-- The returned marks of a row (OBJECT, of the copy's TABLE) of the paper PAPER are counted as not applied, and passed
-- over, where the paper is gone or the member may no longer write it, and sent again in the latter case, and in the
-- former too for a member who may not read some paper of the engagement (USER_DENIED_SOME_PAPER); or apart where a
-- colleague changed on the server what they sign since the package was taken (OFFLINE_MERGE_START).
@macro returned_marks_kept_off(PAPER, OBJECT, TABLE)
    if (${PAPER} is null) then
    begin
        if (@named_as_unreadable(new.AUDIT_ID, ${PAPER})) then
            execute procedure OFFLINE_MERGE_SKIPPED('${OBJECT}', @paper_row(${TABLE}), @mark_columns());
        else
            execute procedure OFFLINE_MERGE_SKIPPED('${OBJECT}');
        exit;
    end
    if (OFFLINE_MAY_WRITE_PAPER(new.AUDIT_ID, ${PAPER}) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('${OBJECT}', @paper_row(${TABLE}), @mark_columns());
        exit;
    end
    if (exists (select 1 from CORE_OFFLINE_RETURNED_ROWS B where B.AUDIT_ID = new.AUDIT_ID
        and B.PACKAGE_ID = OFFLINE_MERGE_PACKAGE(new.AUDIT_ID) and B.OBJECT = '${OBJECT}'
        and B.ROW_KEY = cast(new.ITEM_ID as varchar(20)))) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('CHANGED:${OBJECT}');
        exit;
    end
@end

-- The completion and review marks that a return sets: a mark given as 1 is set in the name of the member who merges,
-- on the date it came with, as his own view sets it and by its rules; any other mark stays as stored. A paper that a
-- colleague worked on since the package was taken (OFFLINE_MERGE_START) takes none: the mark would sign work that
-- the copy never saw. It is counted apart, under "CHANGED:", for the summary tells it apart from what the member may
-- no longer change.
@rights Audits
create view VIEW_USER_AD_AUDIT_ITEM_MARKS_S as
select D.ITEM_ID, D.AUDIT_ID, D.COMPLETED, D.COMPLETED_ON, D.CHECKED, D.CHECKED_ON, D.CHECKED_BY_MANAGER,
    D.CHECKED_BY_MANAGER_ON, D.CHECKED_BY_PARTNER, D.CHECKED_BY_PARTNER_ON
from AD_AUDIT_STEP_ITEMS D
where @is_team_member(D.AUDIT_ID) and USER_ITEM_LEVEL(D.AUDIT_ID, D.ITEM_ID) > 1;

create trigger OFFLINE_MERGE_MARKS for VIEW_USER_AD_AUDIT_ITEM_MARKS_S before insert or update or delete position 100
as
@returned_marks_declared()
begin
    @returned_marks_read()
    @returned_marks_kept_off(new.ITEM_ID, AD_AUDIT_STEP_ITEMS_MARKS, AD_AUDIT_STEP_ITEMS)
    @merge_or_skip(('AD_AUDIT_STEP_ITEMS_MARKS', @paper_row(AD_AUDIT_STEP_ITEMS), @mark_columns()),
        if (exists (select 1 from AD_AUDIT_STEP_ITEMS D where D.ITEM_ID = new.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID))
        then
            update VIEW_USER_AD_AUDIT_STEP_ITEMS set
                COMPLETED = iif(:C = 1, 1, COMPLETED), COMPLETED_ON = iif(:C = 1, new.COMPLETED_ON, COMPLETED_ON),
                CHECKED = iif(:R = 1, 1, CHECKED), CHECKED_ON = iif(:R = 1, new.CHECKED_ON, CHECKED_ON),
                CHECKED_BY_MANAGER = iif(:M = 1, 1, CHECKED_BY_MANAGER),
                CHECKED_BY_MANAGER_ON = iif(:M = 1, new.CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_ON),
                CHECKED_BY_PARTNER = iif(:P = 1, 1, CHECKED_BY_PARTNER),
                CHECKED_BY_PARTNER_ON = iif(:P = 1, new.CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_ON)
            where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID;
        else
            insert into VIEW_USER_AD_AUDIT_STEP_ITEMS (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, CHECKED, CHECKED_ON,
                CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON)
            values (new.ITEM_ID, new.AUDIT_ID, :C, iif(:C = 1, new.COMPLETED_ON, null), :R,
                iif(:R = 1, new.CHECKED_ON, null), :M, iif(:M = 1, new.CHECKED_BY_MANAGER_ON, null), :P,
                iif(:P = 1, new.CHECKED_BY_PARTNER_ON, null));)
end

-- The completion and review marks that a return sets on a paper's questions or procedures (DATA, the lines' working
-- rows, of the lines LINES), as those of the papers: a mark given as 1 is set in the name of the member who merges,
-- on the date it came with, through his own view of the lines (USER_VIEW) and by its rules; any other mark stays as
-- stored. A line of a paper that he may no longer write takes none, and neither does one that a colleague worked on
-- since the package was taken (OFFLINE_MERGE_START), which is counted apart.
@macro merge_line_marks(VIEW, TRIGGER, DATA, LINES, USER_VIEW, OBJECT)
@rights Audits
create view ${VIEW} as
select D.ITEM_ID, D.AUDIT_ID, D.COMPLETED, D.COMPLETED_ON, D.CHECKED, D.CHECKED_ON, D.CHECKED_BY_MANAGER,
    D.CHECKED_BY_MANAGER_ON, D.CHECKED_BY_PARTNER, D.CHECKED_BY_PARTNER_ON
from ${DATA} D
join ${LINES} Q on Q.ITEM_ID = D.ITEM_ID and Q.AUDIT_ID = D.AUDIT_ID
where @is_team_member(D.AUDIT_ID) and USER_ITEM_LEVEL(D.AUDIT_ID, Q.STEPITEM_ID) > 1;

create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
@returned_marks_declared()
declare PAPER_ID DOM_ID;
begin
    @returned_marks_read()
    select Q.STEPITEM_ID from ${LINES} Q where Q.ITEM_ID = new.ITEM_ID and Q.AUDIT_ID = new.AUDIT_ID into :PAPER_ID;
    @returned_marks_kept_off(PAPER_ID, ${OBJECT}, ${DATA})
    @merge_or_skip(('${OBJECT}', @paper_row(${DATA}), @mark_columns()),
        if (exists (select 1 from ${DATA} D where D.ITEM_ID = new.ITEM_ID and D.AUDIT_ID = new.AUDIT_ID)) then
            update ${USER_VIEW} set
                COMPLETED = iif(:C = 1, 1, COMPLETED), COMPLETED_ON = iif(:C = 1, new.COMPLETED_ON, COMPLETED_ON),
                CHECKED = iif(:R = 1, 1, CHECKED), CHECKED_ON = iif(:R = 1, new.CHECKED_ON, CHECKED_ON),
                CHECKED_BY_MANAGER = iif(:M = 1, 1, CHECKED_BY_MANAGER),
                CHECKED_BY_MANAGER_ON = iif(:M = 1, new.CHECKED_BY_MANAGER_ON, CHECKED_BY_MANAGER_ON),
                CHECKED_BY_PARTNER = iif(:P = 1, 1, CHECKED_BY_PARTNER),
                CHECKED_BY_PARTNER_ON = iif(:P = 1, new.CHECKED_BY_PARTNER_ON, CHECKED_BY_PARTNER_ON)
            where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID;
        else
            insert into ${USER_VIEW} (ITEM_ID, AUDIT_ID, COMPLETED, COMPLETED_ON, CHECKED, CHECKED_ON,
                CHECKED_BY_MANAGER, CHECKED_BY_MANAGER_ON, CHECKED_BY_PARTNER, CHECKED_BY_PARTNER_ON)
            values (new.ITEM_ID, new.AUDIT_ID, iif(:C = 1, 1, null), iif(:C = 1, new.COMPLETED_ON, null),
                iif(:R = 1, 1, null), iif(:R = 1, new.CHECKED_ON, null), iif(:M = 1, 1, null),
                iif(:M = 1, new.CHECKED_BY_MANAGER_ON, null), iif(:P = 1, 1, null),
                iif(:P = 1, new.CHECKED_BY_PARTNER_ON, null));)
end
@end

@merge_line_marks(VIEW_USER_AD_IT_CHKLIST_MARKS_S, OFFLINE_MERGE_CHECKLIST_MARKS, AD_IT_CHECKLIST_ITEMS,
    AS_IT_CHECKLIST_ITEMS, VIEW_USER_AD_IT_CHECKLIST_ITEMS, AD_IT_CHECKLIST_ITEMS_MARKS)
@merge_line_marks(VIEW_USER_AD_IT_PROGRAM_MARKS_S, OFFLINE_MERGE_PROGRAM_MARKS, AD_IT_PROGRAM_ITEMS,
    AS_IT_PROGRAM_ITEMS, VIEW_USER_AD_IT_PROGRAM_ITEMS, AD_IT_PROGRAM_ITEMS_MARKS)

-- The writing trigger of a view of a paper's text as a return writes it: the statements (COLUMNS) write the text
-- through the member's own view of it; a text of a paper that he may no longer change is skipped.
@macro merge_text_trigger(TRIGGER, VIEW, TABLE, COLUMNS)
create trigger ${TRIGGER} for ${VIEW} before insert or update or delete position 100
as
begin
    if (not inserting) then
        exit;
    if (USER_CAN_CHANGE_ITEM_CONTENT(new.AUDIT_ID, new.ITEM_ID) = 0) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('${TABLE}', @paper_row(${TABLE}));
        exit;
    end
    @merge_or_skip(('${TABLE}', @paper_row(${TABLE})), ${COLUMNS})
end
@end

-- A paper's text as a return writes it, through the member's view of the text (USER_VIEW).
@macro merge_text_view(VIEW, TRIGGER, TABLE, USER_VIEW, COLUMN)
@rights Audits
create view ${VIEW} as
select T.ITEM_ID, T.AUDIT_ID, T.${COLUMN}
from ${TABLE} T
where @is_team_member(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@merge_text_trigger(${TRIGGER}, ${VIEW}, ${TABLE},
    if (exists (select 1 from ${TABLE} T where T.ITEM_ID = new.ITEM_ID and T.AUDIT_ID = new.AUDIT_ID)) then
        update ${USER_VIEW} set ${COLUMN} = new.${COLUMN} where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID;
    else
        insert into ${USER_VIEW} (ITEM_ID, AUDIT_ID, ${COLUMN}) values (new.ITEM_ID, new.AUDIT_ID, new.${COLUMN});)
@end

-- The same for questions, whose mark of having been discussed stays as the server has it when the copy gives none.
@macro merge_questions_view(VIEW, TRIGGER, TABLE, USER_VIEW)
@rights Audits
create view ${VIEW} as
select T.ITEM_ID, T.AUDIT_ID, T.QUESTIONS, T.QUESTIONS_DISCUSSED
from ${TABLE} T
where @is_team_member(T.AUDIT_ID) and USER_ITEM_LEVEL(T.AUDIT_ID, T.ITEM_ID) > 1;

@merge_text_trigger(${TRIGGER}, ${VIEW}, ${TABLE},
    if (exists (select 1 from ${TABLE} T where T.ITEM_ID = new.ITEM_ID and T.AUDIT_ID = new.AUDIT_ID)) then
        update ${USER_VIEW} set QUESTIONS = new.QUESTIONS,
            QUESTIONS_DISCUSSED = coalesce(new.QUESTIONS_DISCUSSED, QUESTIONS_DISCUSSED)
        where ITEM_ID = new.ITEM_ID and AUDIT_ID = new.AUDIT_ID;
    else
        insert into ${USER_VIEW} (ITEM_ID, AUDIT_ID, QUESTIONS, QUESTIONS_DISCUSSED)
        values (new.ITEM_ID, new.AUDIT_ID, new.QUESTIONS, coalesce(new.QUESTIONS_DISCUSSED, 0));)
@end

@merge_text_view(VIEW_USER_AD_DOC_CONCLUSIONS_S, OFFLINE_MERGE_CONCLUSIONS, AD_DOCUMENT_CONCLUSIONS,
    VIEW_DOC_CONCLUSIONS, DOCUMENT_CONCLUSION)
@merge_text_view(VIEW_USER_AD_DOC_CONT_COMMENT_S, OFFLINE_MERGE_CONT_COMMENT, AD_DOCUMENT_CONTROLLER_COMMENTS,
    VIEW_DOC_CONTROLLER_COMMENTS, CONTROLLER_COMMENT)
@merge_questions_view(VIEW_USER_AD_DOC_CUST_QUESTIO_S, OFFLINE_MERGE_CUST_QUESTIONS, AD_DOCUMENT_CUSTOMER_QUESTIONS,
    VIEW_DOC_CUSTOMER_QUESTIONS)
@merge_text_view(VIEW_USER_AD_DOC_MORE_INFO_S, OFFLINE_MERGE_MORE_INFO, AD_DOCUMENT_MORE_INFO, VIEW_DOC_MORE_INFO,
    DOCUMENT_MORE_INFO)
@merge_text_view(VIEW_USER_AD_DOC_NEXTAU_NOTES_S, OFFLINE_MERGE_NEXTAUDIT, AD_DOCUMENT_NEXTAUDIT_NOTES,
    VIEW_DOC_NEXTAUDIT_NOTES, NEXTAUDIT_NOTE)
@merge_text_view(VIEW_USER_AD_DOC_NOTES_S, OFFLINE_MERGE_NOTES, AD_DOCUMENT_NOTES, VIEW_DOC_NOTES, DOCUMENT_NOTE)
@merge_questions_view(VIEW_USER_AD_DOC_PREVAUDIT_QU_S, OFFLINE_MERGE_PREV_QUESTIONS, AD_DOCUMENT_PREVAUDIT_QUESTIONS,
    VIEW_DOC_PREVAUDIT_QUESTIONS)
@merge_text_view(VIEW_USER_AD_DOC_PROCEDURES_S, OFFLINE_MERGE_PROCEDURES, AD_DOCUMENT_PROCEDURES,
    VIEW_DOC_PROCEDURES, DOCUMENT_PROCEDURES)
@merge_text_view(VIEW_USER_AD_DOC_REFERENCES_S, OFFLINE_MERGE_REFERENCES, AD_DOCUMENT_REFERENCES,
    VIEW_DOC_REFERENCES, DOCUMENT_REFERENCES)
@merge_questions_view(VIEW_USER_AD_DOC_TEAM_QUES_S, OFFLINE_MERGE_TEAM_QUESTIONS, AD_DOCUMENT_TEAM_QUESTIONS,
    VIEW_DOC_TEAM_QUESTIONS)
@merge_text_view(VIEW_USER_AD_DOC_TYPE_INFO_S, OFFLINE_MERGE_TYPE_INFO, AD_DOCUMENT_TYPE_INFO, VIEW_DOC_TYPE_INFO,
    DOCUMENT_TYPE_INFO)

-- The server's folder of the paper, made when it has none, for a member who may change what the paper holds; no row
-- otherwise. The copy's folder of the paper, when it had one, is paired with it.
@rights Audits
create procedure OFFLINE_MERGE_PAPER_FOLDER (ITEM_ID DOM_ID, AUDIT_ID DOM_ID, OFFLINE_FOLDER_ID DOM_ID)
returns (FOLDER_ID DOM_ID)
as
declare PAIRED DOM_ID;
begin
    if (USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID) = 0) then
        exit;
    begin
        select G.FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:ITEM_ID, :AUDIT_ID) G into :FOLDER_ID;
        when exception ERRNOPERMISSIONS, exception ERRAUDITISCOMPLETED, exception ERRNOTATEAMMEMBER do
            FOLDER_ID = null;
    end
    if (FOLDER_ID is null) then
        exit;
    if (OFFLINE_FOLDER_ID is not null) then
        select P.NEW_ID from ADD_GTT_ID_PAIR(:OFFLINE_FOLDER_ID, :FOLDER_ID, 'AD_ATTACHMENT_FOLDERS') P into :PAIRED;
    suspend;
end

-- A file that the copy attached to a paper (ITEM_ID) or to a tickmark (TICKMARK_ID, the copy's key), or changed there
-- (IS_UPDATE = 1): a new one goes into the server's folder of its paper or tickmark under a key of the server's,
-- paired with the copy's; a changed one is written where it is in that folder, only in the columns that the copy
-- changed where CHANGED_COLUMNS names them (",NAME,NAME,"; null for all). A row is returned for each file written.
@rights Audits
create procedure OFFLINE_MERGE_FILE (AUDIT_ID DOM_ID, ITEM_ID DOM_ID, TICKMARK_ID DOM_ID, FILE_ID DOM_ID,
    FILE_NAME varchar(255), FILE_DESCRIPTION varchar(1024), FILE_DATA DOM_DATA, FILE_PINNED smallint,
    IS_UPDATE smallint, CHANGED_COLUMNS varchar(4000) = null)
returns (NEW_FILE_ID DOM_ID)
as
declare FOLDER_ID DOM_ID;
declare OWNER_ID DOM_ID;
declare PAIRED DOM_ID;
declare MAY smallint = 0;
begin
    if (TICKMARK_ID is null) then
    begin
        if (USER_CAN_CHANGE_ITEM_CONTENT(AUDIT_ID, ITEM_ID) = 1) then
        begin
            select G.FOLDER_ID from GET_FOLDER_ID_STEP_ITEM(:ITEM_ID, :AUDIT_ID) G into :FOLDER_ID;
            when exception ERRNOPERMISSIONS, exception ERRAUDITISCOMPLETED, exception ERRNOTATEAMMEMBER do
                FOLDER_ID = null;
        end
    end
    else
    begin
        select P.NEW_ID from GET_GTT_ID_PAIR_DEF(:TICKMARK_ID, 'AD_TICKMARKS', :TICKMARK_ID) P into :OWNER_ID;
        begin
            execute procedure CHECK_CAN_CHANGE_TICKMARK(OWNER_ID, AUDIT_ID);
            MAY = 1;
            when exception ERRNOPERMISSIONS, exception ERRAUDITISCOMPLETED, exception ERRNOTATEAMMEMBER do
                MAY = 0;
        end
        if (MAY = 1) then
            select T.FOLDER_ID from AD_TICKMARKS T where T.TICKMARK_ID = :OWNER_ID and T.AUDIT_ID = :AUDIT_ID
            into :FOLDER_ID;
    end
    if (FOLDER_ID is null) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES', 'AD_ATTACHMENT_FILES', 'FILE_ID', FILE_ID);
        exit;
    end
    -- A file that an earlier return of the copy brought is where that return put it.
    if (IS_UPDATE = 0 and exists (select 1 from GTT_ID_PAIRS P where P.OLD_ID = :FILE_ID
        and P.OBJECT = 'AD_ATTACHMENT_FILES')) then
        IS_UPDATE = 1;
    if (IS_UPDATE = 1) then
    begin
        select P.NEW_ID from GET_GTT_ID_PAIR_DEF(:FILE_ID, 'AD_ATTACHMENT_FILES', :FILE_ID) P into :NEW_FILE_ID;
        -- Gone from the server, or never there: not made again.
        if (not exists (select 1 from AD_ATTACHMENT_FILES F where F.FILE_ID = :NEW_FILE_ID
            and F.FOLDER_ID = :FOLDER_ID)) then
        begin
            execute procedure OFFLINE_MERGE_SKIPPED('AD_ATTACHMENT_FILES');
            exit;
        end
        @merge_or_skip(('AD_ATTACHMENT_FILES', 'AD_ATTACHMENT_FILES', 'FILE_ID', FILE_ID),
            update VIEW_AD_ATTACHMENT_FILES
            set FILE_NAME = iif(@copy_changed(FILE_NAME), :FILE_NAME, FILE_NAME),
                FILE_DESCRIPTION = iif(@copy_changed(FILE_DESCRIPTION), :FILE_DESCRIPTION, FILE_DESCRIPTION),
                FILE_DATA = iif(@copy_changed(FILE_DATA), :FILE_DATA, FILE_DATA),
                FILE_PINNED = iif(@copy_changed(FILE_PINNED), coalesce(:FILE_PINNED, 0), FILE_PINNED)
            where FILE_ID = :NEW_FILE_ID and FOLDER_ID = :FOLDER_ID;
            suspend;)
        exit;
    end
    NEW_FILE_ID = null;
    @merge_or_skip(('AD_ATTACHMENT_FILES', 'AD_ATTACHMENT_FILES', 'FILE_ID', FILE_ID),
        insert into VIEW_AD_ATTACHMENT_FILES (FOLDER_ID, FILE_NAME, FILE_DESCRIPTION, FILE_DATA, FILE_PINNED)
        values (:FOLDER_ID, :FILE_NAME, :FILE_DESCRIPTION, :FILE_DATA, coalesce(:FILE_PINNED, 0))
        returning FILE_ID into :NEW_FILE_ID;)
    if (NEW_FILE_ID is null) then
        exit;
    if (FILE_ID is not null) then
        select P.NEW_ID from ADD_GTT_ID_PAIR(:FILE_ID, :NEW_FILE_ID, 'AD_ATTACHMENT_FILES') P into :PAIRED;
    suspend;
end

-- A tickmark that the copy made on a paper: made again on the server's paper under a key and a folder of the
-- server's, both paired with the copy's, as the member's own procedure makes one; none when it refuses. One that an
-- earlier return of the copy made is changed as the copy has it now, in the columns that the copy changed since it
-- made it where CHANGED_COLUMNS names them (as OFFLINE_MERGE_TICKMARK takes them), and is not made again.
@rights Audits
create procedure OFFLINE_MERGE_NEW_TICKMARK (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ID DOM_ID,
    TICKMARK_SYMBOLS varchar(3), TICKMARK_TEXT varchar(4096), FOLDER_ID DOM_ID, CHANGED_COLUMNS varchar(4000) = null)
returns (NEW_TICKMARK_ID DOM_ID)
as
declare NEW_FOLDER_ID DOM_ID;
declare PAIRED DOM_ID;
begin
    NEW_TICKMARK_ID = null;
    if (exists (select 1 from GTT_ID_PAIRS P where P.OLD_ID = :TICKMARK_ID and P.OBJECT = 'AD_TICKMARKS')) then
    begin
        execute procedure OFFLINE_MERGE_TICKMARK(TICKMARK_ID, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT, 0,
            CHANGED_COLUMNS);
        exit;
    end
    if (not exists (select 1 from NOM_TICKMARKS N where N.TICKMARK_SYMBOLS = :TICKMARK_SYMBOLS)) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS');
        exit;
    end
    @merge_or_skip(('AD_TICKMARKS', 'AD_TICKMARKS', 'TICKMARK_ID', TICKMARK_ID),
        select T.NEW_TICKMARK_ID from ADD_AD_AUDIT_STEP_ITEMS_TM(null, :ITEM_ID, :AUDIT_ID, :TICKMARK_SYMBOLS,
            :TICKMARK_TEXT) T
        into :NEW_TICKMARK_ID;)
    if (NEW_TICKMARK_ID is null) then
        exit;
    if (TICKMARK_ID is not null) then
        select P.NEW_ID from ADD_GTT_ID_PAIR(:TICKMARK_ID, :NEW_TICKMARK_ID, 'AD_TICKMARKS') P into :PAIRED;
    select T.FOLDER_ID from AD_TICKMARKS T where T.TICKMARK_ID = :NEW_TICKMARK_ID and T.AUDIT_ID = :AUDIT_ID
    into :NEW_FOLDER_ID;
    if (FOLDER_ID is not null and NEW_FOLDER_ID is not null) then
        select P.NEW_ID from ADD_GTT_ID_PAIR(:FOLDER_ID, :NEW_FOLDER_ID, 'AD_ATTACHMENT_FOLDERS') P into :PAIRED;
    suspend;
end

-- A tickmark that the copy changed (IS_DELETE = 0) or deleted (1), by the copy's key, as the member's own procedures
-- change and delete one; a change writes only the symbols or the text that the copy changed where CHANGED_COLUMNS
-- names them (",NAME,NAME,"; null for both). A change or a deletion of one that the server no longer has is not
-- applied, and counted; the caller gives the key of one that the copy made only once an earlier return paired it.
@rights Audits
create procedure OFFLINE_MERGE_TICKMARK (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID, TICKMARK_SYMBOLS varchar(3),
    TICKMARK_TEXT varchar(4096), IS_DELETE smallint, CHANGED_COLUMNS varchar(4000) = null)
as
declare MAPPED DOM_ID;
declare SERVER_SYMBOLS varchar(3);
declare SERVER_TEXT varchar(4096);
begin
    select P.NEW_ID from GET_GTT_ID_PAIR_DEF(:TICKMARK_ID, 'AD_TICKMARKS', :TICKMARK_ID) P into :MAPPED;
    select T.TICKMARK_SYMBOLS, T.TICKMARK_TEXT from AD_TICKMARKS T
    where T.TICKMARK_ID = :MAPPED and T.AUDIT_ID = :AUDIT_ID
    into :SERVER_SYMBOLS, :SERVER_TEXT;
    -- A deletion that an earlier return of the package made comes again with every later one.
    if (SERVER_SYMBOLS is null and IS_DELETE = 1 and OFFLINE_MERGE_PACKAGE(AUDIT_ID) is not null
        and exists (select 1 from OFFLINE_MERGE_BROUGHT_BEFORE(:AUDIT_ID, 'D:AD_TICKMARKS', :MAPPED) B
                    where B.BROUGHT = 1)) then
        exit;
    -- To a member who may not read some paper of the engagement, one that he may not read and one that is not there
    -- are alike: named, for the copy to send again.
    if (USER_DENIED_SOME_PAPER(AUDIT_ID) = 1 and not exists (select 1 from AD_TICKMARKS T
        where T.TICKMARK_ID = :MAPPED and T.AUDIT_ID = :AUDIT_ID and @tickmark_is_readable(T.TICKMARK_ID, T.AUDIT_ID)))
    then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS', 'AD_TICKMARKS', 'TICKMARK_ID', TICKMARK_ID);
        exit;
    end
    if (SERVER_SYMBOLS is null) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS');
        exit;
    end
    if (IS_DELETE = 1) then
    begin
        @merge_or_skip(('AD_TICKMARKS', 'AD_TICKMARKS', 'TICKMARK_ID', TICKMARK_ID),
            execute procedure DELETE_AD_TICKMARKS(MAPPED, AUDIT_ID);)
        if (OFFLINE_MERGE_PACKAGE(AUDIT_ID) is not null
            and not exists (select 1 from AD_TICKMARKS T where T.TICKMARK_ID = :MAPPED and T.AUDIT_ID = :AUDIT_ID)) then
            execute procedure OFFLINE_MERGE_BROUGHT(AUDIT_ID, 'D:AD_TICKMARKS', MAPPED);
        exit;
    end
    if (not @copy_changed(TICKMARK_SYMBOLS)) then
        TICKMARK_SYMBOLS = SERVER_SYMBOLS;
    if (not @copy_changed(TICKMARK_TEXT)) then
        TICKMARK_TEXT = SERVER_TEXT;
    if (exists (select 1 from NOM_TICKMARKS N where N.TICKMARK_SYMBOLS = :TICKMARK_SYMBOLS)) then
    begin
        @merge_or_skip(('AD_TICKMARKS', 'AD_TICKMARKS', 'TICKMARK_ID', TICKMARK_ID),
            execute procedure UPDATE_AD_TICKMARKS(MAPPED, AUDIT_ID, TICKMARK_SYMBOLS, TICKMARK_TEXT);)
    end
end

-- A link of a tickmark (the copy's key) to a paper that the copy made (IS_DELETE = 0) or deleted (1), through the
-- member's view of the links. A link that an earlier return of the package brought and that the server no longer has
-- was deleted there meanwhile: it is not made again, and counted; so is a new one of a tickmark or to a paper that a
-- colleague deleted there meanwhile.
@rights Audits
create procedure OFFLINE_MERGE_TICKMARK_LINK (TICKMARK_ID DOM_ID, AUDIT_ID DOM_ID, ITEM_ID DOM_ID, IS_DELETE smallint)
as
declare MAPPED DOM_ID;
declare BROUGHT smallint = 0;
begin
    -- Off the team a return is refused before any key is looked at, so that it does not tell which the server has; a
    -- member denied the whole engagement has his links, made or taken off, skipped before any key is looked at too,
    -- and named, for he may be let in again. So has one who may not read some paper of it a link to a paper or of a
    -- tickmark that he may not read, whether it is there or not.
    execute procedure CHECK_IS_TEAM_MEMBER_OF(AUDIT_ID);
    select P.NEW_ID from GET_GTT_ID_PAIR_DEF(:TICKMARK_ID, 'AD_TICKMARKS', :TICKMARK_ID) P into :MAPPED;
    if (USER_IS_DENIED_AUDIT(AUDIT_ID) = 1 or USER_DENIED_SOME_PAPER(AUDIT_ID) = 1
        and (USER_ITEM_LEVEL_NOW(AUDIT_ID, ITEM_ID) < 2 or not exists (select 1 from AD_TICKMARKS T
            where T.TICKMARK_ID = :MAPPED and T.AUDIT_ID = :AUDIT_ID
                and @tickmark_is_readable(T.TICKMARK_ID, T.AUDIT_ID)))) then
    begin
        execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS_ITEMS', 'AD_TICKMARKS_ITEMS', 'TICKMARK_ID', TICKMARK_ID,
            'ITEM_ID', ITEM_ID);
        exit;
    end
    if (not exists (select 1 from AD_TICKMARKS T where T.TICKMARK_ID = :MAPPED and T.AUDIT_ID = :AUDIT_ID)
        or not exists (select 1 from AS_AUDIT_STEP_ITEMS I where I.ITEM_ID = :ITEM_ID and I.AUDIT_ID = :AUDIT_ID)) then
    begin
        if (IS_DELETE = 0) then
            execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS_ITEMS');
        exit;
    end
    if (IS_DELETE = 1) then
    begin
        -- One that went with its tickmark or its paper needs nothing; one that the server no longer shows the member
        -- (a colleague took it off, or the paper from him) is counted,
        -- unless an earlier return of the package took it off, for its deletion comes again with every later one.
        @merge_or_skip(('AD_TICKMARKS_ITEMS', 'AD_TICKMARKS_ITEMS', 'TICKMARK_ID', TICKMARK_ID, 'ITEM_ID', ITEM_ID),
            delete from VIEW_USER_AD_TICKMARKS_ITEMS_S
            where TICKMARK_ID = :MAPPED and AUDIT_ID = :AUDIT_ID and ITEM_ID = :ITEM_ID;
            if (row_count > 0) then
                execute procedure OFFLINE_MERGE_BROUGHT(AUDIT_ID, 'D:AD_TICKMARKS_ITEMS', MAPPED || '|' || ITEM_ID);
            else if (not exists (select 1 from OFFLINE_MERGE_BROUGHT_BEFORE(:AUDIT_ID, 'D:AD_TICKMARKS_ITEMS',
                                     :MAPPED || '|' || :ITEM_ID) B where B.BROUGHT = 1)) then
                execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS_ITEMS');)
    end
    else
    begin
        if (not exists (select 1 from AD_TICKMARKS_ITEMS L where L.TICKMARK_ID = :MAPPED and L.AUDIT_ID = :AUDIT_ID
            and L.ITEM_ID = :ITEM_ID)) then
        begin
            select B.BROUGHT
            from OFFLINE_MERGE_BROUGHT_BEFORE(:AUDIT_ID, 'AD_TICKMARKS_ITEMS', :MAPPED || '|' || :ITEM_ID) B
            into :BROUGHT;
            if (BROUGHT = 1) then
            begin
                execute procedure OFFLINE_MERGE_SKIPPED('AD_TICKMARKS_ITEMS');
                exit;
            end
            @merge_or_skip(('AD_TICKMARKS_ITEMS', 'AD_TICKMARKS_ITEMS', 'TICKMARK_ID', TICKMARK_ID, 'ITEM_ID',
                ITEM_ID),
                insert into VIEW_USER_AD_TICKMARKS_ITEMS_S (TICKMARK_ID, AUDIT_ID, ITEM_ID)
                values (:MAPPED, :AUDIT_ID, :ITEM_ID);)
        end
        if (exists (select 1 from AD_TICKMARKS_ITEMS L where L.TICKMARK_ID = :MAPPED and L.AUDIT_ID = :AUDIT_ID
            and L.ITEM_ID = :ITEM_ID)) then
            execute procedure OFFLINE_MERGE_BROUGHT(AUDIT_ID, 'AD_TICKMARKS_ITEMS', MAPPED || '|' || ITEM_ID);
    end
end
