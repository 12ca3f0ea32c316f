-- Audit samples over the rows of an engagement's ledgers. A sample has a kind and its settings as an XML text; for
-- each ledger row it ever marked it keeps a record that says whether the row is in the sample, whether it was reviewed
-- (by whom and when, stamped here) and whether an error was found. The team reads them with read access to the
-- engagement; they change as the ledgers do: by a member with full access while the engagement is open. Both tables
-- keep the change log, from which the return of an offline copy learns what was deleted there.

@rights none @key
create table AD_SAMPLES (
    SAMPLE_ID          DOM_ID,
    AUDIT_ID           DOM_ID not null references AUDIT_AUDITS on delete cascade,
    TABLE_ID           DOM_ID,
    SAMPLE_DATA        DOM_MEMO,
    SAMPLE_NAME        varchar(60) not null,
    SAMPLE_DESCRIPTION varchar(255),
    BUILDIN_TABLE      varchar(31),
    SAMPLE_TYPE        varchar(100) not null,
    unique (AUDIT_ID, BUILDIN_TABLE, SAMPLE_NAME)
);

@rights none @index (AUDIT_ID, TABLE_NAME, RECORD_ID)
create table AD_SAMPLES_RECORDS (
    SAMPLE_ID   DOM_ID not null references AD_SAMPLES on delete cascade,
    AUDIT_ID    DOM_ID not null references AUDIT_AUDITS on delete cascade,
    TABLE_NAME  varchar(31) not null,
    RECORD_ID   DOM_ID not null,
    IN_SAMPLE   DOM_BOOLEAN,
    REVIEWED    DOM_BOOLEAN,
    ERROR_FOUND DOM_BOOLEAN,
    REVIEWED_BY DOM_ID,
    REVIEWED_ON timestamp,
    ERROR_DESC  DOM_MEMO,
    primary key (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID)
);

-- The reviewer and the time are the server's: set when the mark becomes 1, kept when it is cleared, and never taken
-- from what a client sends. A copied engagement keeps those of its original, and so does an offline copy while it is
-- installed.
@offline suspended
create trigger AD_SAMPLES_RECORDS_REVIEWED for AD_SAMPLES_RECORDS before insert or update position 10
as
begin
    if (AUDIT_IS_COPIED_OR_DELETED(new.AUDIT_ID) = 1) then
        exit;
    if (new.REVIEWED = 1 and (inserting or old.REVIEWED is distinct from 1)) then
    begin
        new.REVIEWED_BY = CURRENT_EMPLOYEE_ID();
        new.REVIEWED_ON = current_timestamp;
    end
    else if (inserting) then
    begin
        new.REVIEWED_BY = null;
        new.REVIEWED_ON = null;
    end
    else
    begin
        new.REVIEWED_BY = old.REVIEWED_BY;
        new.REVIEWED_ON = old.REVIEWED_ON;
    end
end

-- A sample keeps to the engagement and the ledger it was made on.
create trigger AD_SAMPLES_RECORDS_OWNER for AD_SAMPLES_RECORDS before insert or update position 5
as
begin
    if (not exists (select 1 from AD_SAMPLES S where S.SAMPLE_ID = new.SAMPLE_ID and S.AUDIT_ID = new.AUDIT_ID
        and S.BUILDIN_TABLE = new.TABLE_NAME)) then
        exception ERRINCORRECTOPERATION;
end

@macro delete_row_marks(TRIGGER, TABLE, KEY)
create trigger ${TRIGGER} for ${TABLE} after delete position 20
as
begin
    delete from AD_SAMPLES_RECORDS R
    where R.AUDIT_ID = old.AUDIT_ID and R.TABLE_NAME = '${TABLE}' and R.RECORD_ID = old.${KEY};
end
@end

@delete_row_marks(AD_DOC_DIARY_MARKS, AD_DOC_DIARY, DIARY_ID)
@delete_row_marks(AD_RD_DDS_POKUPKI_MARKS, AD_RD_DDS_POKUPKI, ROW_ID)
@delete_row_marks(AD_RD_DDS_PRODAGBI_MARKS, AD_RD_DDS_PRODAGBI, ROW_ID)
@delete_row_marks(AD_RD_VAT_DOCUMENTS_MARKS, AD_RD_VAT_DOCUMENTS, ROW_ID)

@rights Audits read
create view VIEW_USER_AD_SAMPLES as
select S.SAMPLE_ID, S.AUDIT_ID, S.TABLE_ID, S.SAMPLE_DATA, S.SAMPLE_NAME, S.SAMPLE_DESCRIPTION, S.BUILDIN_TABLE,
    S.SAMPLE_TYPE
from AD_SAMPLES S
where @tb_readable(S.AUDIT_ID);

@rights Audits read
create view VIEW_USER_AD_SAMPLES_RECORDS as
select R.SAMPLE_ID, R.AUDIT_ID, R.TABLE_NAME, R.RECORD_ID, R.IN_SAMPLE, R.REVIEWED, R.ERROR_FOUND, R.REVIEWED_BY,
    R.REVIEWED_ON, R.ERROR_DESC
from AD_SAMPLES_RECORDS R
where @tb_readable(R.AUDIT_ID);

@macro known_ledger(TABLE)
${TABLE} in ('AD_DOC_DIARY', 'AD_RD_DDS_POKUPKI', 'AD_RD_DDS_PRODAGBI', 'AD_RD_VAT_DOCUMENTS')
@end

@macro sample_kept(COLUMN)
@changed_or_stored(${COLUMN}, S.${COLUMN})
@end

-- Stores a sample's name, description, kind and settings, and returns its key. Without a key it makes a new sample,
-- whose key is drawn here: a key that the caller chose could be one that the generator hands out later, and another
-- member's sample would then fail, so a key names a sample that is there. A sample stays with its engagement and
-- ledger. A key that names none of the engagement's samples, deleted by a colleague meanwhile, is refused as gone, and
-- one of another of its ledgers as an incorrect operation. CHANGED_COLUMNS, where given, holds each column that the
-- window changed between commas (",SAMPLE_NAME,"), and only those are written: the others are read from the sample,
-- held until the write, so that what a colleague stored meanwhile stays. Without it every column is written.
@rights Audits
create procedure UPDATE_AD_SAMPLES (SAMPLE_ID DOM_ID, AUDIT_ID DOM_ID, TABLE_ID DOM_ID, SAMPLE_DATA DOM_MEMO,
    SAMPLE_NAME varchar(60), SAMPLE_DESCRIPTION varchar(255), BUILDIN_TABLE varchar(31), SAMPLE_TYPE varchar(100),
    CHANGED_COLUMNS varchar(1000) = null)
returns (NEW_SAMPLE_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_LEDGER(AUDIT_ID);
    if (not @known_ledger(:BUILDIN_TABLE)) then
        exception ERRINCORRECTOPERATION;
    if (SAMPLE_ID is null or SAMPLE_ID < 1) then
    begin
        insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION,
            BUILDIN_TABLE, SAMPLE_TYPE)
        values (gen_id(GEN_AD_SAMPLES_ID, 1), :AUDIT_ID, null, :SAMPLE_DATA, :SAMPLE_NAME, :SAMPLE_DESCRIPTION,
            :BUILDIN_TABLE, :SAMPLE_TYPE)
        returning SAMPLE_ID into :NEW_SAMPLE_ID;
    end
    else
    begin
        if (CHANGED_COLUMNS is not null) then
            select @sample_kept(SAMPLE_DATA), @sample_kept(SAMPLE_NAME), @sample_kept(SAMPLE_DESCRIPTION),
                @sample_kept(SAMPLE_TYPE)
            from AD_SAMPLES S
            where S.SAMPLE_ID = :SAMPLE_ID and S.AUDIT_ID = :AUDIT_ID and S.BUILDIN_TABLE = :BUILDIN_TABLE
            with lock
            into :SAMPLE_DATA, :SAMPLE_NAME, :SAMPLE_DESCRIPTION, :SAMPLE_TYPE;
        update AD_SAMPLES set SAMPLE_DATA = :SAMPLE_DATA, SAMPLE_NAME = :SAMPLE_NAME,
            SAMPLE_DESCRIPTION = :SAMPLE_DESCRIPTION, SAMPLE_TYPE = :SAMPLE_TYPE
        where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID and BUILDIN_TABLE = :BUILDIN_TABLE;
        if (row_count = 0) then
        begin
            if (exists (select 1 from AD_SAMPLES S where S.SAMPLE_ID = :SAMPLE_ID and S.AUDIT_ID = :AUDIT_ID)) then
                exception ERRINCORRECTOPERATION;
            exception ERRROWGONE;
        end
        NEW_SAMPLE_ID = SAMPLE_ID;
    end
    suspend;
end

-- Deletes a sample of the engagement with its marks. A sample that is not there, deleted by a colleague meanwhile or
-- one of another engagement, is refused as gone, once the engagement's ledgers are the caller's to change.
@rights Audits
create procedure DELETE_AD_SAMPLES (SAMPLE_ID DOM_ID, AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_LEDGER(AUDIT_ID);
    delete from AD_SAMPLES where SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID;
    if (row_count = 0) then
        @row_gone_unless_there(AD_SAMPLES, SAMPLE_ID = :SAMPLE_ID and AUDIT_ID = :AUDIT_ID)
end

-- 1 when RECORD_ID is a row of the ledger TABLE_NAME of the engagement. The ledger is one of the four by name, never
-- put into a statement from the caller's text.
@rights none
create function LEDGER_HAS_ROW (AUDIT_ID DOM_ID, TABLE_NAME varchar(31), RECORD_ID DOM_ID) returns smallint
as
begin
    return iif(TABLE_NAME = 'AD_DOC_DIARY' and exists (select 1 from AD_DOC_DIARY L
            where L.AUDIT_ID = :AUDIT_ID and L.DIARY_ID = :RECORD_ID)
        or TABLE_NAME = 'AD_RD_DDS_POKUPKI' and exists (select 1 from AD_RD_DDS_POKUPKI L
            where L.AUDIT_ID = :AUDIT_ID and L.ROW_ID = :RECORD_ID)
        or TABLE_NAME = 'AD_RD_DDS_PRODAGBI' and exists (select 1 from AD_RD_DDS_PRODAGBI L
            where L.AUDIT_ID = :AUDIT_ID and L.ROW_ID = :RECORD_ID)
        or TABLE_NAME = 'AD_RD_VAT_DOCUMENTS' and exists (select 1 from AD_RD_VAT_DOCUMENTS L
            where L.AUDIT_ID = :AUDIT_ID and L.ROW_ID = :RECORD_ID), 1, 0);
end

-- Stores the marks of one ledger row in a sample of that ledger of the engagement: a sample or a row that is not there,
-- deleted by a colleague since the window read them, is answered as a reference gone, and the row's marks go with it.
-- Where both stand after all, missed as a colleague's save of one is taken back or added since this transaction began,
-- the marks are refused as a change at the same moment, for the window to keep them and try again.
-- The reviewer and the time come from the server. CHANGED_COLUMNS, where given, names between commas the marks that the window changed
-- (",REVIEWED,"; blank for none), and the others are taken as stored, none where the row has no marks yet: a colleague
-- may have marked the row otherwise since the window read the sample, and the marks it read would take his back.
-- Without it every mark is written.
@macro sample_mark_kept(COLUMN, STORED)
@changed_or_stored(${COLUMN}, ${STORED})
@end

@rights Audits
create procedure UPDATE_SAMPLE_RECORD (SAMPLE_ID DOM_ID, AUDIT_ID DOM_ID, TABLE_NAME varchar(31), RECORD_ID DOM_ID,
    IN_SAMPLE DOM_BOOLEAN, REVIEWED DOM_BOOLEAN, ERROR_FOUND DOM_BOOLEAN, ERROR_DESC DOM_MEMO,
    CHANGED_COLUMNS varchar(100) = null)
as
begin
    execute procedure CHECK_CAN_CHANGE_LEDGER(AUDIT_ID);
    if (not exists (select 1 from AD_SAMPLES S where S.SAMPLE_ID = :SAMPLE_ID and S.AUDIT_ID = :AUDIT_ID
        and S.BUILDIN_TABLE = :TABLE_NAME) or LEDGER_HAS_ROW(AUDIT_ID, TABLE_NAME, RECORD_ID) = 0) then
    begin
        in autonomous transaction do
            if (exists (select 1 from AD_SAMPLES S where S.SAMPLE_ID = :SAMPLE_ID and S.AUDIT_ID = :AUDIT_ID
                and S.BUILDIN_TABLE = :TABLE_NAME) and LEDGER_HAS_ROW(AUDIT_ID, TABLE_NAME, RECORD_ID) = 1) then
                exception ERRCHANGEDBYANOTHERUSER;
        exception ERRREFERENCEGONE;
    end
    if (CHANGED_COLUMNS is not null) then
    begin
        select @sample_mark_kept(IN_SAMPLE, R.IN_SAMPLE), @sample_mark_kept(REVIEWED, R.REVIEWED),
            @sample_mark_kept(ERROR_FOUND, R.ERROR_FOUND), @sample_mark_kept(ERROR_DESC, R.ERROR_DESC)
        from AD_SAMPLES_RECORDS R
        where R.SAMPLE_ID = :SAMPLE_ID and R.AUDIT_ID = :AUDIT_ID and R.TABLE_NAME = :TABLE_NAME
            and R.RECORD_ID = :RECORD_ID
        with lock
        into :IN_SAMPLE, :REVIEWED, :ERROR_FOUND, :ERROR_DESC;
        if (row_count = 0) then
        begin
            IN_SAMPLE = @sample_mark_kept(IN_SAMPLE, 0);
            REVIEWED = @sample_mark_kept(REVIEWED, 0);
            ERROR_FOUND = @sample_mark_kept(ERROR_FOUND, 0);
            ERROR_DESC = @sample_mark_kept(ERROR_DESC, null);
        end
    end
    begin
        update or insert into AD_SAMPLES_RECORDS (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED,
            ERROR_FOUND, ERROR_DESC)
        values (:SAMPLE_ID, :AUDIT_ID, :TABLE_NAME, :RECORD_ID, coalesce(:IN_SAMPLE, 0), coalesce(:REVIEWED, 0),
            coalesce(:ERROR_FOUND, 0), :ERROR_DESC)
        matching (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID);
        -- Two who mark a row of the sample for the first time at the same moment both add its marks; the later one is
        -- told.
        when gdscode unique_key_violation do
            exception ERRCHANGEDBYANOTHERUSER;
    end
end

-- The samples of a copied engagement, with "SAMPLES;", for a ledger whose rows the copy took: each sample anew, with the
-- marks of the copied rows, whose new keys GTT_LEDGER_ROW_PAIRS holds. Reviewer and review time go along.
@rights none
create procedure COPY_AUDIT_LEDGER_SAMPLES (OLD_AUDIT_ID DOM_ID, NEW_AUDIT_ID DOM_ID, TABLE_NAME varchar(31))
as
declare NEW_SAMPLE_ID DOM_ID;
begin
    for select S.SAMPLE_ID, S.SAMPLE_DATA, S.SAMPLE_NAME, S.SAMPLE_DESCRIPTION, S.SAMPLE_TYPE from AD_SAMPLES S
        where S.AUDIT_ID = :OLD_AUDIT_ID and S.BUILDIN_TABLE = :TABLE_NAME
        as cursor S do
    begin
        insert into AD_SAMPLES (AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION, BUILDIN_TABLE,
            SAMPLE_TYPE)
        values (:NEW_AUDIT_ID, null, :S.SAMPLE_DATA, :S.SAMPLE_NAME, :S.SAMPLE_DESCRIPTION, :TABLE_NAME,
            :S.SAMPLE_TYPE)
        returning SAMPLE_ID into :NEW_SAMPLE_ID;
        insert into AD_SAMPLES_RECORDS (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED, ERROR_FOUND,
            REVIEWED_BY, REVIEWED_ON, ERROR_DESC)
        select :NEW_SAMPLE_ID, :NEW_AUDIT_ID, R.TABLE_NAME, P.NEW_ID, R.IN_SAMPLE, R.REVIEWED, R.ERROR_FOUND,
            R.REVIEWED_BY, R.REVIEWED_ON, R.ERROR_DESC
        from AD_SAMPLES_RECORDS R
        join GTT_LEDGER_ROW_PAIRS P on P.TABLE_NAME = R.TABLE_NAME and P.OLD_ID = R.RECORD_ID
        where R.SAMPLE_ID = :S.SAMPLE_ID and R.AUDIT_ID = :OLD_AUDIT_ID and R.TABLE_NAME = :TABLE_NAME;
    end
end

-- The views through which the return of an offline copy and an engagement transfer write the samples and their marks.
-- A row of an engagement whose ledgers the user may no longer change is skipped without an error, and so is a mark of
-- a sample that the engagement does not have on that ledger. A sample stays with its engagement and ledger.
@sync_view(VIEW_USER_AD_SAMPLES_S, AD_SAMPLES, T.SAMPLE_ID, T.AUDIT_ID, T.TABLE_ID, T.SAMPLE_DATA, T.SAMPLE_NAME,
    T.SAMPLE_DESCRIPTION, T.BUILDIN_TABLE, T.SAMPLE_TYPE)

-- A new sample that the return of an offline copy brings has a key drawn from the generator before it is written, so
-- a key that the generator has not handed out yet is refused: it would make another member's next sample fail. A row
-- that would be skipped anyway is skipped as before. A copy being installed keeps the keys of the engagement's own
-- database.
@offline suspended
create trigger VIEW_USER_AD_SAMPLES_S_KEY for VIEW_USER_AD_SAMPLES_S before insert position 10
as
begin
    if ((new.SAMPLE_ID is null or new.SAMPLE_ID > gen_id(GEN_AD_SAMPLES_ID, 0))
        and USER_MAY_CHANGE_TB(new.AUDIT_ID) = 1) then
        exception ERRINCORRECTOPERATION;
end

@sync_writer(VIEW_USER_AD_SAMPLES_S_W, VIEW_USER_AD_SAMPLES_S, USER_MAY_CHANGE_TB,
    @row_of(VIEW_USER_AD_SAMPLES_S, AD_SAMPLES, SAMPLE_ID),
    delete from AD_SAMPLES where SAMPLE_ID = old.SAMPLE_ID and AUDIT_ID = old.AUDIT_ID;,
    @known_ledger(new.BUILDIN_TABLE),
    begin
        if (inserting) then
            insert into AD_SAMPLES (SAMPLE_ID, AUDIT_ID, TABLE_ID, SAMPLE_DATA, SAMPLE_NAME, SAMPLE_DESCRIPTION,
                BUILDIN_TABLE, SAMPLE_TYPE)
            values (new.SAMPLE_ID, new.AUDIT_ID, null, new.SAMPLE_DATA, new.SAMPLE_NAME, new.SAMPLE_DESCRIPTION,
                new.BUILDIN_TABLE, new.SAMPLE_TYPE);
        else if (old.SAMPLE_ID = new.SAMPLE_ID and old.AUDIT_ID = new.AUDIT_ID
            and old.BUILDIN_TABLE = new.BUILDIN_TABLE) then
            update AD_SAMPLES set SAMPLE_DATA = new.SAMPLE_DATA, SAMPLE_NAME = new.SAMPLE_NAME,
                SAMPLE_DESCRIPTION = new.SAMPLE_DESCRIPTION, SAMPLE_TYPE = new.SAMPLE_TYPE
            where SAMPLE_ID = old.SAMPLE_ID and AUDIT_ID = old.AUDIT_ID;
    end)

-- The reviewer and the review time that a row brings stand only where the server does not stamp them itself: in a copy
-- being installed offline. A mark of a row that is not in that ledger of the engagement is skipped, as one of a sample
-- that the engagement lacks is.
@sync_view(VIEW_USER_AD_SAMPLES_RECS_S, AD_SAMPLES_RECORDS, T.SAMPLE_ID, T.AUDIT_ID, T.TABLE_NAME, T.RECORD_ID,
    T.IN_SAMPLE, T.REVIEWED, T.REVIEWED_BY, T.REVIEWED_ON, T.ERROR_FOUND, T.ERROR_DESC)

@sync_writer(VIEW_USER_AD_SAMPLES_RECS_S_W, VIEW_USER_AD_SAMPLES_RECS_S, USER_MAY_CHANGE_TB,
    @row_of3(VIEW_USER_AD_SAMPLES_RECS_S, AD_SAMPLES_RECORDS, SAMPLE_ID, TABLE_NAME, RECORD_ID),
    delete from AD_SAMPLES_RECORDS where SAMPLE_ID = old.SAMPLE_ID and AUDIT_ID = old.AUDIT_ID
        and TABLE_NAME = old.TABLE_NAME and RECORD_ID = old.RECORD_ID;,
    exists (select 1 from AD_SAMPLES S
        where S.SAMPLE_ID = new.SAMPLE_ID and S.AUDIT_ID = new.AUDIT_ID and S.BUILDIN_TABLE = new.TABLE_NAME),
    begin
        if (inserting and LEDGER_HAS_ROW(new.AUDIT_ID, new.TABLE_NAME, new.RECORD_ID) = 0) then
            exit;
        if (inserting) then
            update or insert into AD_SAMPLES_RECORDS (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID, IN_SAMPLE, REVIEWED,
                REVIEWED_BY, REVIEWED_ON, ERROR_FOUND, ERROR_DESC)
            values (new.SAMPLE_ID, new.AUDIT_ID, new.TABLE_NAME, new.RECORD_ID, coalesce(new.IN_SAMPLE, 0),
                coalesce(new.REVIEWED, 0), new.REVIEWED_BY, new.REVIEWED_ON, coalesce(new.ERROR_FOUND, 0),
                new.ERROR_DESC)
            matching (SAMPLE_ID, AUDIT_ID, TABLE_NAME, RECORD_ID);
        else if (old.SAMPLE_ID = new.SAMPLE_ID and old.AUDIT_ID = new.AUDIT_ID and old.TABLE_NAME = new.TABLE_NAME
            and old.RECORD_ID = new.RECORD_ID) then
            update AD_SAMPLES_RECORDS set IN_SAMPLE = coalesce(new.IN_SAMPLE, 0), REVIEWED = coalesce(new.REVIEWED, 0),
                REVIEWED_BY = new.REVIEWED_BY, REVIEWED_ON = new.REVIEWED_ON,
                ERROR_FOUND = coalesce(new.ERROR_FOUND, 0), ERROR_DESC = new.ERROR_DESC
            where SAMPLE_ID = old.SAMPLE_ID and AUDIT_ID = old.AUDIT_ID and TABLE_NAME = old.TABLE_NAME
                and RECORD_ID = old.RECORD_ID;
    end)
