#include "core/updates/offline_copy_schema.h"

#include "platform/data/connection.h"
#include "platform/data/errors.h"

namespace quenley {
namespace {

const Sql kRevisionParam{"select PARAM_VALUE from CORE_PARAMETERS where PARAM_TYPE = 'SYSTEM' and PARAM_NAME = "
                         "'OFFLINE_SCHEMA'"};
const Sql kRecordRevision{"update or insert into CORE_PARAMETERS (PARAM_TYPE, PARAM_NAME, PARAM_CAPTION, PARAM_VALUE)"
                          " values ('SYSTEM', 'OFFLINE_SCHEMA', 'Offline copy schema', :PARAM_VALUE)"};
const Sql kRelationExists{"select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :NAME"};
const Sql kColumnExists{"select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = :NAME and "
                        "RDB$FIELD_NAME = :FIELD"};

// Revision 1: the copy records the returns it prepares, and a change that a return the server took carried is
// marked in the prepared log and not sent again. The definitions are those that the empty database of revision 1
// holds, as the schema tool made them.
const QString kPreparedReturns = R"sql(CREATE TABLE CORE_OFFLINE_PREPARED_RETURNS (RETURN_ID VARCHAR(40) NOT NULL,
        AUDIT_ID DOM_ID NOT NULL,
        LOG_ID BIGINT NOT NULL,
        ACCEPTED SMALLINT default 0 NOT NULL,
CONSTRAINT PK_CORE_OFFLINE_PREPARED_R_0A98 PRIMARY KEY (AUDIT_ID, RETURN_ID)))sql";
const QString kPreparedReturnsDefaults =
    R"sql(CREATE TRIGGER CORE_OFFLINE_PREP_0A98_DEFAULTS FOR CORE_OFFLINE_PREPARED_RETURNS
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
as begin if (new.ACCEPTED is null) then new.ACCEPTED = 0; end)sql";
const QString kReturnedColumn = "ALTER TABLE GTT_OFFLINE_CHANGE_TBL ADD RETURNED SMALLINT default 0 NOT NULL";
const QString kChangeDefaults = R"sql(CREATE OR ALTER TRIGGER GTT_OFFLINE_CHANGE_TBL_DEFAULTS FOR GTT_OFFLINE_CHANGE_TBL
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
as begin if (new.RETURNED is null) then new.RETURNED = 0; end)sql";
const QString kPrepareAudit = R"sql(CREATE OR ALTER PROCEDURE CORE_OFFLINE_PREPARE_AUDIT (AUDIT_ID DOM_ID)
AS 
declare RETURNED_UNTIL bigint;
 begin
    select coalesce(max(R.LOG_ID), 0) from CORE_OFFLINE_PREPARED_RETURNS R
    where R.AUDIT_ID = :AUDIT_ID and R.ACCEPTED = 1
    into :RETURNED_UNTIL;
    update GTT_OFFLINE_CHANGE_TBL set RETURNED = iif(ID <= :RETURNED_UNTIL, 1, 0)
    where RETURNED is distinct from iif(ID <= :RETURNED_UNTIL, 1, 0);
 end)sql";

const QString kChangedMarks = R"sql(ALTER PROCEDURE OFFLINE_CHANGED_MARKS (AUDIT_ID DOM_ID,
TABLE_NAME DOM_OBJECT_NAME)
RETURNS (ITEM_ID DOM_ID,
COMPLETED SMALLINT,
COMPLETED_ON TIMESTAMP,
COMPLETED_FOUND SMALLINT,
CHECKED SMALLINT,
CHECKED_ON TIMESTAMP,
CHECKED_FOUND SMALLINT,
CHECKED_BY_MANAGER SMALLINT,
CHECKED_BY_MANAGER_ON TIMESTAMP,
CHECKED_BY_MANAGER_FOUND SMALLINT,
CHECKED_BY_PARTNER SMALLINT,
CHECKED_BY_PARTNER_ON TIMESTAMP,
CHECKED_BY_PARTNER_FOUND SMALLINT)
AS 
declare AUDIT_TEXT varchar(30);
 declare COMPLETED_ON_FOUND smallint;
 declare CHECKED_ON_FOUND smallint;
 declare MANAGER_ON_FOUND smallint;
 declare PARTNER_ON_FOUND smallint;
 begin
    AUDIT_TEXT = cast(AUDIT_ID as varchar(30));
    ITEM_ID = null;
    for select cast(KI.FIELD_VALUE as bigint) as ITEM_ID, T.ID
        from GTT_OFFLINE_CHANGE_TBL T
        join GTT_OFFLINE_CHANGE_KEY KA on KA.ID = T.ID and KA.FIELD_NAME = 'AUDIT_ID'
        join GTT_OFFLINE_CHANGE_KEY KI on KI.ID = T.ID and KI.FIELD_NAME = 'ITEM_ID'
        where T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'U') and T.RETURNED = 0
            and KA.FIELD_VALUE = :AUDIT_TEXT
        order by 1, T.ID desc
        as cursor C
    do
    begin
        if (C.ITEM_ID is distinct from ITEM_ID) then
        begin
    if (ITEM_ID is not null and (COMPLETED_FOUND + COMPLETED_ON_FOUND + CHECKED_FOUND + CHECKED_ON_FOUND
        + CHECKED_BY_MANAGER_FOUND + MANAGER_ON_FOUND + CHECKED_BY_PARTNER_FOUND + PARTNER_ON_FOUND > 0)) then
    begin
        COMPLETED_FOUND = maxvalue(COMPLETED_FOUND, COMPLETED_ON_FOUND);
        CHECKED_FOUND = maxvalue(CHECKED_FOUND, CHECKED_ON_FOUND);
        CHECKED_BY_MANAGER_FOUND = maxvalue(CHECKED_BY_MANAGER_FOUND, MANAGER_ON_FOUND);
        CHECKED_BY_PARTNER_FOUND = maxvalue(CHECKED_BY_PARTNER_FOUND, PARTNER_ON_FOUND);
        suspend;
    end
            ITEM_ID = C.ITEM_ID;
            COMPLETED = null; COMPLETED_ON = null; COMPLETED_FOUND = 0; COMPLETED_ON_FOUND = 0;
            CHECKED = null; CHECKED_ON = null; CHECKED_FOUND = 0; CHECKED_ON_FOUND = 0;
            CHECKED_BY_MANAGER = null; CHECKED_BY_MANAGER_ON = null; CHECKED_BY_MANAGER_FOUND = 0; MANAGER_ON_FOUND = 0;
            CHECKED_BY_PARTNER = null; CHECKED_BY_PARTNER_ON = null; CHECKED_BY_PARTNER_FOUND = 0; PARTNER_ON_FOUND = 0;
        end
        for select F.FIELD_NAME, F.NEW_VALUE from GTT_OFFLINE_CHANGE_FLD F where F.ID = C.ID as cursor F do
        begin
    if (F.FIELD_NAME = 'COMPLETED' and COMPLETED_FOUND = 0) then
    begin
        COMPLETED = cast(F.NEW_VALUE as smallint);
        COMPLETED_FOUND = 1;
    end
    if (F.FIELD_NAME = 'COMPLETED_ON' and COMPLETED_ON_FOUND = 0) then
    begin
        COMPLETED_ON = cast(F.NEW_VALUE as timestamp);
        COMPLETED_ON_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED' and CHECKED_FOUND = 0) then
    begin
        CHECKED = cast(F.NEW_VALUE as smallint);
        CHECKED_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED_ON' and CHECKED_ON_FOUND = 0) then
    begin
        CHECKED_ON = cast(F.NEW_VALUE as timestamp);
        CHECKED_ON_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED_BY_MANAGER' and CHECKED_BY_MANAGER_FOUND = 0) then
    begin
        CHECKED_BY_MANAGER = cast(F.NEW_VALUE as smallint);
        CHECKED_BY_MANAGER_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED_BY_MANAGER_ON' and MANAGER_ON_FOUND = 0) then
    begin
        CHECKED_BY_MANAGER_ON = cast(F.NEW_VALUE as timestamp);
        MANAGER_ON_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED_BY_PARTNER' and CHECKED_BY_PARTNER_FOUND = 0) then
    begin
        CHECKED_BY_PARTNER = cast(F.NEW_VALUE as smallint);
        CHECKED_BY_PARTNER_FOUND = 1;
    end
    if (F.FIELD_NAME = 'CHECKED_BY_PARTNER_ON' and PARTNER_ON_FOUND = 0) then
    begin
        CHECKED_BY_PARTNER_ON = cast(F.NEW_VALUE as timestamp);
        PARTNER_ON_FOUND = 1;
    end
        end
    end
    if (ITEM_ID is not null and (COMPLETED_FOUND + COMPLETED_ON_FOUND + CHECKED_FOUND + CHECKED_ON_FOUND
        + CHECKED_BY_MANAGER_FOUND + MANAGER_ON_FOUND + CHECKED_BY_PARTNER_FOUND + PARTNER_ON_FOUND > 0)) then
    begin
        COMPLETED_FOUND = maxvalue(COMPLETED_FOUND, COMPLETED_ON_FOUND);
        CHECKED_FOUND = maxvalue(CHECKED_FOUND, CHECKED_ON_FOUND);
        CHECKED_BY_MANAGER_FOUND = maxvalue(CHECKED_BY_MANAGER_FOUND, MANAGER_ON_FOUND);
        CHECKED_BY_PARTNER_FOUND = maxvalue(CHECKED_BY_PARTNER_FOUND, PARTNER_ON_FOUND);
        suspend;
    end
 end)sql";

const QString kRowChangedColumns = R"sql(ALTER PROCEDURE OFFLINE_ROW_CHANGED_COLUMNS (TABLE_NAME DOM_OBJECT_NAME,
KEY1 DOM_OBJECT_NAME,
VALUE1 VARCHAR(255) CHARACTER SET UTF8,
KEY2 DOM_OBJECT_NAME = null,
VALUE2 VARCHAR(255) CHARACTER SET UTF8 = null,
KEY3 DOM_OBJECT_NAME = null,
VALUE3 VARCHAR(255) CHARACTER SET UTF8 = null)
RETURNS (CHANGED_COLUMNS VARCHAR(4000) CHARACTER SET UTF8)
AS 
declare LOG_ID bigint;
 declare OPERATION char(1);
 declare MADE smallint;
 declare RETURNED smallint;
 declare RETURNED_BEFORE smallint;
 declare FIELD DOM_OBJECT_NAME;
 declare BLOBS_NAMED smallint;
 begin
    CHANGED_COLUMNS = null;
    MADE = 0;
    RETURNED_BEFORE = 0;
    for select T.ID, T.OPERATION, T.RETURNED from GTT_OFFLINE_CHANGE_KEY K1
        join GTT_OFFLINE_CHANGE_TBL T on T.ID = K1.ID
        where K1.FIELD_NAME = :KEY1 and K1.FIELD_VALUE = :VALUE1
            and T.TABLE_NAME = :TABLE_NAME and T.OPERATION in ('I', 'U')
            and (:KEY2 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                                          where K.ID = T.ID and K.FIELD_NAME = :KEY2 and K.FIELD_VALUE = :VALUE2))
            and (:KEY3 is null or exists (select 1 from GTT_OFFLINE_CHANGE_KEY K
                                          where K.ID = T.ID and K.FIELD_NAME = :KEY3 and K.FIELD_VALUE = :VALUE3))
        into :LOG_ID, :OPERATION, :RETURNED
    do
    if (OPERATION = 'I') then
        MADE = 1;
    else if (RETURNED = 1) then
        RETURNED_BEFORE = 1;
    else
    begin
        if (not exists (select 1 from GTT_OFFLINE_CHANGE_FLD F
                        where F.ID = :LOG_ID and F.FIELD_NAME <> 'IBE$BLOBS')) then
        begin
            CHANGED_COLUMNS = null;
            suspend;
            exit;
        end
        CHANGED_COLUMNS = coalesce(CHANGED_COLUMNS, ',');
        BLOBS_NAMED = 0;
        for select F.FIELD_NAME from GTT_OFFLINE_CHANGE_FLD F where F.ID = :LOG_ID into :FIELD do
        begin
            if (FIELD = 'IBE$BLOBS') then
                BLOBS_NAMED = 1;
            else if (position(',' || trim(FIELD) || ',' in CHANGED_COLUMNS) = 0) then
                CHANGED_COLUMNS = CHANGED_COLUMNS || trim(FIELD) || ',';
        end
        if (BLOBS_NAMED = 0) then
            for select trim(RF.RDB$FIELD_NAME) from RDB$RELATION_FIELDS RF
                join RDB$FIELDS B on B.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
                where RF.RDB$RELATION_NAME = :TABLE_NAME and B.RDB$FIELD_TYPE = 261
                into :FIELD
            do
                if (position(',' || FIELD || ',' in CHANGED_COLUMNS) = 0) then
                    CHANGED_COLUMNS = CHANGED_COLUMNS || FIELD || ',';
    end
    if (CHANGED_COLUMNS is null and (MADE = 1 or RETURNED_BEFORE = 1)) then
        CHANGED_COLUMNS = ',';
    suspend;
 end)sql";

const QStringList kGrants{
    "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON CORE_OFFLINE_PREPARED_RETURNS TO PROCEDURE "
    "CORE_OFFLINE_PREPARE_AUDIT",
    "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON CORE_OFFLINE_PREPARED_RETURNS TO TRIGGER "
    "CORE_OFFLINE_PREP_0A98_DEFAULTS",
    "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON GTT_OFFLINE_CHANGE_TBL TO PROCEDURE CORE_OFFLINE_PREPARE_AUDIT",
    "GRANT DELETE, INSERT, SELECT, UPDATE, REFERENCES ON GTT_OFFLINE_CHANGE_TBL TO TRIGGER "
    "GTT_OFFLINE_CHANGE_TBL_DEFAULTS",
};

/// What revision 1 adds, leaving out what a copy has already.
QStringList RevisionOne(Transaction& reading)
{
    QStringList statements;
    if (reading.scalar(kRelationExists, {{"NAME", "CORE_OFFLINE_PREPARED_RETURNS"}}).toInt() == 0)
        statements << kPreparedReturns << kPreparedReturnsDefaults;
    if (reading.scalar(kColumnExists, {{"NAME", "GTT_OFFLINE_CHANGE_TBL"}, {"FIELD", "RETURNED"}}).toInt() == 0)
        statements << kReturnedColumn;
    return statements << kChangeDefaults << kPrepareAudit << kChangedMarks << kRowChangedColumns << kGrants;
}

} // namespace

int TOfflineCopySchema::Revision(Connection& connection)
{
    return Transaction(connection, Transaction::ReadOnly).scalar(kRevisionParam).toString().toInt();
}

void TOfflineCopySchema::BringUp(Connection& connection)
{
    const int revision = Revision(connection);
    if (revision > kRevision) {
        throw Error(tr("This offline copy was made by a newer version of the program, which it needs to open it.\n"
                       "Install that version: the copy and its work are left as they are."));
    }
    if (revision == kRevision)
        return;

    // Each revision's objects and the revision reached are committed together, so a copy is either as it was or
    // brought up whole.
    Transaction transaction(connection);
    for (const QString& statement : RevisionOne(transaction))
        transaction.executeVerbatim(statement);
    transaction.execute(kRecordRevision, {{"PARAM_VALUE", QString::number(kRevision)}});
    transaction.commit();
    // The server keeps the definitions that a connection has used, and the program must meet the new ones.
    connection.reconnect();
}

} // namespace quenley
