-- The client's ledgers kept with an engagement: the operations journal (one row per line of an accounting entry) and
-- the three VAT logs (purchases, sales and a combined list of VAT documents). Like the trial balance they belong to the
-- whole engagement: the team reads them with at least read access to the engagement's root section, and only a member
-- with full access there changes them, while the engagement is open. The tables are read and written through the
-- team's views.

-- The tables' guards ask for each row written. An answer kept for the rest of the transaction would outlive what it
-- was given for: a transaction that sees what others commit would go on writing after another member completed the
-- engagement, or took the writer's access away.
@rights none
create procedure CHECK_CAN_CHANGE_LEDGER (AUDIT_ID DOM_ID)
as
begin
    execute procedure CHECK_CAN_CHANGE_TB(AUDIT_ID);
end

@macro guard_ledger_rows(TRIGGER, TABLE)
@offline suspended
create trigger ${TRIGGER} for ${TABLE} before insert or update or delete position 5
as
begin
    if (not inserting) then
        execute procedure CHECK_CAN_CHANGE_LEDGER(old.AUDIT_ID);
    if (not deleting and new.AUDIT_ID is distinct from old.AUDIT_ID) then
        execute procedure CHECK_CAN_CHANGE_LEDGER(new.AUDIT_ID);
end
@end

-- The index gives the window its rows in its order, by date and document number, without sorting the whole journal
-- first.
@rights none @key @drawn_key @index (AUDIT_ID, DOC_DATE, DOC_NUMBER, TRANSACTION_NUM, DATA_ROW, DIARY_ID)
create table AD_DOC_DIARY (
    DIARY_ID             DOM_ID,
    AUDIT_ID             DOM_ID not null references AUDIT_AUDITS on delete cascade,
    DATA_ROW             bigint,
    TRANSACTION_NUM      bigint,
    DOC_NUMBER           varchar(60),
    DOC_DATE             date,
    DOC_DATE_ACCOUNT     date,
    DOC_DESC             varchar(255),
    DOC_CONTRACTOR       varchar(60),
    DOC_CONTRACTOR_VAT   varchar(20),
    DOC_TYPE             varchar(30),
    KONT_ROW             bigint,
    KONT_SMETKA          varchar(20),
    KONT_SMETKA_NAME     varchar(150),
    KONT_DT_SMETKA       varchar(20),
    KONT_DT_SMETKA_NAME  varchar(150),
    KONT_DT_PARTIDA_SHIF varchar(20),
    KONT_DT_PARTIDA      varchar(150),
    KONT_DT_PARTIDA_SHIF2 varchar(20),
    KONT_DT_PARTIDA2     varchar(150),
    KONT_SUM_DT          DOM_MONEY,
    KONT_KT_SMETKA       varchar(20),
    KONT_KT_SMETKA_NAME  varchar(150),
    KONT_KT_PARTIDA_SHIF varchar(20),
    KONT_KT_PARTIDA      varchar(150),
    KONT_KT_PARTIDA_SHIF2 varchar(20),
    KONT_KT_PARTIDA2     varchar(150),
    KONT_SUM_KT          DOM_MONEY,
    KONT_SUM             DOM_MONEY,
    KONT_QTY             numeric(18, 4),
    KONT_MEASURE         varchar(150),
    KONT_VPA             numeric(18, 4),
    FILE_NUMBER          varchar(20),
    POSITION_IN_FILE     integer,
    USER_FIELD_V1        varchar(255),
    USER_FIELD_V2        varchar(255),
    USER_FIELD_V3        varchar(255),
    USER_FIELD_N1        numeric(18, 4),
    USER_FIELD_N2        numeric(18, 4),
    USER_FIELD_N3        numeric(18, 4),
    USER_FIELD_I1        integer,
    USER_FIELD_I2        integer,
    USER_FIELD_I3        integer
);

@guard_ledger_rows(AD_DOC_DIARY_GUARD, AD_DOC_DIARY)

@rights Audits @writes AD_DOC_DIARY
create view VIEW_USER_AD_DOC_DIARY as
select D.DIARY_ID, D.AUDIT_ID, D.DATA_ROW, D.TRANSACTION_NUM, D.DOC_NUMBER, D.DOC_DATE, D.DOC_DATE_ACCOUNT, D.DOC_DESC,
    D.DOC_CONTRACTOR, D.DOC_CONTRACTOR_VAT, D.DOC_TYPE, D.KONT_ROW, D.KONT_SMETKA, D.KONT_SMETKA_NAME,
    D.KONT_DT_SMETKA, D.KONT_DT_SMETKA_NAME, D.KONT_DT_PARTIDA_SHIF, D.KONT_DT_PARTIDA, D.KONT_DT_PARTIDA_SHIF2,
    D.KONT_DT_PARTIDA2, D.KONT_SUM_DT, D.KONT_KT_SMETKA, D.KONT_KT_SMETKA_NAME, D.KONT_KT_PARTIDA_SHIF,
    D.KONT_KT_PARTIDA, D.KONT_KT_PARTIDA_SHIF2, D.KONT_KT_PARTIDA2, D.KONT_SUM_KT, D.KONT_SUM, D.KONT_QTY,
    D.KONT_MEASURE, D.KONT_VPA, D.FILE_NUMBER, D.POSITION_IN_FILE, D.USER_FIELD_V1, D.USER_FIELD_V2,
    D.USER_FIELD_V3, D.USER_FIELD_N1, D.USER_FIELD_N2, D.USER_FIELD_N3, D.USER_FIELD_I1, D.USER_FIELD_I2,
    D.USER_FIELD_I3
from AD_DOC_DIARY D
where @tb_readable(D.AUDIT_ID);

-- The columns that the three VAT logs share.
@macro vat_head_columns(DESC_SIZE)
    ROW_ID           DOM_ID,
    AUDIT_ID         DOM_ID not null references AUDIT_AUDITS on delete cascade,
    VATID            varchar(15),
    PERIOD           varchar(6),
    DIVISION_CODE    smallint,
    SEQUENTAL_NUMBER bigint,
    DOCUMENT_TYPE    varchar(2),
    DOCUMENT_NUMBER  varchar(20),
    DOCUMENT_DATE    date,
    CONTRACTOR_VATID varchar(15),
    CONTRACTOR_NAME  varchar(50),
    ITEMS_DESC       varchar(${DESC_SIZE})
@end

@macro vat_head_names()
VATID, PERIOD, DIVISION_CODE, SEQUENTAL_NUMBER, DOCUMENT_TYPE, DOCUMENT_NUMBER, DOCUMENT_DATE, CONTRACTOR_VATID,
CONTRACTOR_NAME, ITEMS_DESC
@end

@macro vat_amount(NAME)
${NAME} DOM_MONEY default 0
@end

@rights none @key @drawn_key @index (AUDIT_ID, PERIOD, SEQUENTAL_NUMBER, ROW_ID)
create table AD_RD_DDS_POKUPKI (
    @vat_head_columns(30),
    @vat_amount(FIELD_03_30), @vat_amount(FIELD_03_31), @vat_amount(FIELD_03_41), @vat_amount(FIELD_03_32),
    @vat_amount(FIELD_03_42), @vat_amount(FIELD_03_43), @vat_amount(FIELD_03_44),
    FIELD_03_45 varchar(2)
);

@rights none @key @drawn_key @index (AUDIT_ID, PERIOD, SEQUENTAL_NUMBER, ROW_ID)
create table AD_RD_DDS_PRODAGBI (
    @vat_head_columns(30),
    @vat_amount(FIELD_02_10), @vat_amount(FIELD_02_20), @vat_amount(FIELD_02_11), @vat_amount(FIELD_02_21),
    @vat_amount(FIELD_02_12), @vat_amount(FIELD_02_26), @vat_amount(FIELD_02_22), @vat_amount(FIELD_02_23),
    @vat_amount(FIELD_02_13), @vat_amount(FIELD_02_24), @vat_amount(FIELD_02_14), @vat_amount(FIELD_02_15),
    @vat_amount(FIELD_02_16), @vat_amount(FIELD_02_17), @vat_amount(FIELD_02_18), @vat_amount(FIELD_02_19),
    @vat_amount(FIELD_02_25),
    FIELD_02_27 varchar(2)
);

@rights none @key @drawn_key @index (AUDIT_ID, PERIOD, SEQUENTAL_NUMBER, ROW_ID)
create table AD_RD_VAT_DOCUMENTS (
    @vat_head_columns(255),
    DOCUMENT_KIND     varchar(30),
    DOCUMENT_SUM_BASE DOM_MONEY,
    DOCUMENT_SUM_TAX  DOM_MONEY,
    DOCUMENT_SUM      DOM_MONEY
);

@guard_ledger_rows(AD_RD_DDS_POKUPKI_GUARD, AD_RD_DDS_POKUPKI)
@guard_ledger_rows(AD_RD_DDS_PRODAGBI_GUARD, AD_RD_DDS_PRODAGBI)
@guard_ledger_rows(AD_RD_VAT_DOCUMENTS_GUARD, AD_RD_VAT_DOCUMENTS)

@rights Audits @writes AD_RD_DDS_POKUPKI
create view VIEW_USER_AD_RD_DDS_POKUPKI as
select V.ROW_ID, V.AUDIT_ID, V.VATID, V.PERIOD, V.DIVISION_CODE, V.SEQUENTAL_NUMBER, V.DOCUMENT_TYPE,
    V.DOCUMENT_NUMBER, V.DOCUMENT_DATE, V.CONTRACTOR_VATID, V.CONTRACTOR_NAME, V.ITEMS_DESC,
    V.FIELD_03_30, V.FIELD_03_31, V.FIELD_03_41, V.FIELD_03_32, V.FIELD_03_42, V.FIELD_03_43,
    V.FIELD_03_44, V.FIELD_03_45
from AD_RD_DDS_POKUPKI V
where @tb_readable(V.AUDIT_ID);

@rights Audits @writes AD_RD_DDS_PRODAGBI
create view VIEW_USER_AD_RD_DDS_PRODAGBI as
select V.ROW_ID, V.AUDIT_ID, V.VATID, V.PERIOD, V.DIVISION_CODE, V.SEQUENTAL_NUMBER, V.DOCUMENT_TYPE,
    V.DOCUMENT_NUMBER, V.DOCUMENT_DATE, V.CONTRACTOR_VATID, V.CONTRACTOR_NAME, V.ITEMS_DESC,
    V.FIELD_02_10, V.FIELD_02_20, V.FIELD_02_11, V.FIELD_02_21, V.FIELD_02_12, V.FIELD_02_26,
    V.FIELD_02_22, V.FIELD_02_23, V.FIELD_02_13, V.FIELD_02_24, V.FIELD_02_14, V.FIELD_02_15, V.FIELD_02_16,
    V.FIELD_02_17, V.FIELD_02_18, V.FIELD_02_19, V.FIELD_02_25, V.FIELD_02_27
from AD_RD_DDS_PRODAGBI V
where @tb_readable(V.AUDIT_ID);

@rights Audits @writes AD_RD_VAT_DOCUMENTS
create view VIEW_USER_AD_RD_VAT_DOCUMENTS as
select V.ROW_ID, V.AUDIT_ID, V.VATID, V.PERIOD, V.DIVISION_CODE, V.SEQUENTAL_NUMBER, V.DOCUMENT_TYPE,
    V.DOCUMENT_NUMBER, V.DOCUMENT_DATE, V.CONTRACTOR_VATID, V.CONTRACTOR_NAME, V.ITEMS_DESC,
    V.DOCUMENT_KIND, V.DOCUMENT_SUM_BASE, V.DOCUMENT_SUM_TAX, V.DOCUMENT_SUM
from AD_RD_VAT_DOCUMENTS V
where @tb_readable(V.AUDIT_ID);

-- The new keys of the ledger rows that an engagement's copy made, for the copies of their sample marks.
@rights none @stamps none @log none
create global temporary table GTT_LEDGER_ROW_PAIRS (
    TABLE_NAME varchar(31) not null,
    OLD_ID     DOM_ID not null,
    NEW_ID     DOM_ID not null,
    primary key (TABLE_NAME, OLD_ID)
) on commit delete rows;

-- The rows of one ledger of the old engagement under new keys, drawn from the ledger's generator in one step, in the
-- order of the old keys; with "SAMPLES;" also the samples of that ledger with the marks of the copied rows. The
-- procedure declares ROW_COUNT_ and FIRST_ID.
@macro copy_ledger(TABLE, KEY, COLUMNS)
    select count(*) from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID into :ROW_COUNT_;
    if (ROW_COUNT_ > 0) then
    begin
        FIRST_ID = gen_id(GEN_${TABLE}_ID, ROW_COUNT_) - ROW_COUNT_;
        insert into ${TABLE} (${KEY}, AUDIT_ID, ${COLUMNS})
        select :FIRST_ID + row_number() over (order by ${KEY}), :NEW_AUDIT_ID, ${COLUMNS}
        from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID;
        if (HAS_COPY_OPTION(OPTIONS, 'SAMPLES') = 1 and exists (select 1 from AD_SAMPLES S
            where S.AUDIT_ID = :OLD_AUDIT_ID and S.BUILDIN_TABLE = '${TABLE}')) then
        begin
            delete from GTT_LEDGER_ROW_PAIRS where TABLE_NAME = '${TABLE}';
            insert into GTT_LEDGER_ROW_PAIRS (TABLE_NAME, OLD_ID, NEW_ID)
            select '${TABLE}', ${KEY}, :FIRST_ID + row_number() over (order by ${KEY})
            from ${TABLE} where AUDIT_ID = :OLD_AUDIT_ID;
            execute procedure COPY_AUDIT_LEDGER_SAMPLES(OLD_AUDIT_ID, NEW_AUDIT_ID, '${TABLE}');
        end
    end
@end

-- The ledgers of a copied engagement: the journal with "OPLOGS;", the three VAT logs with "VATLOGS;", each with its
-- samples when "SAMPLES;" is chosen too. The engagement that follows a completed one starts with empty ledgers.
@rights none
create procedure COPY_AUDIT_LEDGERS (@copy_step_arguments())
as
declare ROW_COUNT_ integer;
declare FIRST_ID DOM_ID;
begin
    if (FOLLOWING = 1) then
        exit;
    if (HAS_COPY_OPTION(OPTIONS, 'OPLOGS') = 1) then
    begin
        @copy_ledger(AD_DOC_DIARY, DIARY_ID, DATA_ROW, TRANSACTION_NUM, DOC_NUMBER, DOC_DATE, DOC_DATE_ACCOUNT, DOC_DESC,
            DOC_CONTRACTOR, DOC_CONTRACTOR_VAT, DOC_TYPE, KONT_ROW, KONT_SMETKA, KONT_SMETKA_NAME, KONT_DT_SMETKA,
            KONT_DT_SMETKA_NAME, KONT_DT_PARTIDA_SHIF, KONT_DT_PARTIDA, KONT_DT_PARTIDA_SHIF2, KONT_DT_PARTIDA2,
            KONT_SUM_DT, KONT_KT_SMETKA, KONT_KT_SMETKA_NAME, KONT_KT_PARTIDA_SHIF, KONT_KT_PARTIDA,
            KONT_KT_PARTIDA_SHIF2, KONT_KT_PARTIDA2, KONT_SUM_KT, KONT_SUM, KONT_QTY, KONT_MEASURE, KONT_VPA,
            FILE_NUMBER, POSITION_IN_FILE, USER_FIELD_V1, USER_FIELD_V2, USER_FIELD_V3, USER_FIELD_N1, USER_FIELD_N2,
            USER_FIELD_N3, USER_FIELD_I1, USER_FIELD_I2, USER_FIELD_I3)
    end
    if (HAS_COPY_OPTION(OPTIONS, 'VATLOGS') = 1) then
    begin
        @copy_ledger(AD_RD_DDS_POKUPKI, ROW_ID, @vat_head_names(), FIELD_03_30, FIELD_03_31, FIELD_03_41,
            FIELD_03_32, FIELD_03_42, FIELD_03_43, FIELD_03_44, FIELD_03_45)
        @copy_ledger(AD_RD_DDS_PRODAGBI, ROW_ID, @vat_head_names(), FIELD_02_10, FIELD_02_20, FIELD_02_11,
            FIELD_02_21, FIELD_02_12, FIELD_02_26, FIELD_02_22, FIELD_02_23, FIELD_02_13, FIELD_02_24, FIELD_02_14,
            FIELD_02_15, FIELD_02_16, FIELD_02_17, FIELD_02_18, FIELD_02_19, FIELD_02_25, FIELD_02_27)
        @copy_ledger(AD_RD_VAT_DOCUMENTS, ROW_ID, @vat_head_names(), DOCUMENT_KIND, DOCUMENT_SUM_BASE,
            DOCUMENT_SUM_TAX, DOCUMENT_SUM)
    end
end
