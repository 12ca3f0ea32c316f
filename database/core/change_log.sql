-- The log of data changes. The build gives every table three triggers that write it; they start inactive.

@rights none @key GEN_LOG_TABLES_ID @stamps none @log none
create table IBE$LOG_TABLES (
    ID         DOM_ID,
    TABLE_NAME DOM_OBJECT_NAME not null,
    OPERATION  char(1) not null, -- I, U, D
    DATE_TIME  timestamp not null,
    USER_NAME  DOM_USER not null
);

@rights none @stamps none @log none
create table IBE$LOG_KEYS (
    LOG_TABLES_ID DOM_ID not null references IBE$LOG_TABLES on delete cascade,
    KEY_FIELD     DOM_OBJECT_NAME not null,
    KEY_VALUE     varchar(255)
);

@rights none @stamps none @log none
create table IBE$LOG_FIELDS (
    LOG_TABLES_ID DOM_ID not null references IBE$LOG_TABLES on delete cascade,
    FIELD_NAME    DOM_OBJECT_NAME not null,
    OLD_VALUE     varchar(255),
    NEW_VALUE     varchar(255)
);

@rights none
create procedure LOG_CHANGE (TABLE_NAME DOM_OBJECT_NAME, OPERATION char(1))
returns (ID DOM_ID)
as
begin
    insert into IBE$LOG_TABLES (TABLE_NAME, OPERATION, DATE_TIME, USER_NAME)
    values (:TABLE_NAME, :OPERATION, 'now', current_user)
    returning ID into :ID;
end

@rights none
create procedure LOG_KEY (ID DOM_ID, KEY_FIELD DOM_OBJECT_NAME, KEY_VALUE varchar(8000))
as
begin
    insert into IBE$LOG_KEYS (LOG_TABLES_ID, KEY_FIELD, KEY_VALUE) values (:ID, :KEY_FIELD, left(:KEY_VALUE, 255));
end

@rights none
create procedure LOG_FIELD (ID DOM_ID, FIELD_NAME DOM_OBJECT_NAME, OLD_VALUE varchar(8000), NEW_VALUE varchar(8000))
as
begin
    if (OLD_VALUE is distinct from NEW_VALUE) then
        insert into IBE$LOG_FIELDS (LOG_TABLES_ID, FIELD_NAME, OLD_VALUE, NEW_VALUE)
        values (:ID, :FIELD_NAME, left(:OLD_VALUE, 255), left(:NEW_VALUE, 255));
end

@rights Administration read
create view LOG_TRIGGERS as
select trim(RDB$TRIGGER_NAME) as TRIGGER_NAME, trim(RDB$RELATION_NAME) as TABLE_NAME,
    1 - coalesce(RDB$TRIGGER_INACTIVE, 0) as IS_ACTIVE
from RDB$TRIGGERS
where trim(RDB$TRIGGER_NAME) like 'IBE$%\_A_' escape '\';

@rights none
create procedure CORE_SET_TRIGGER_ACTIVE (TRIGGER_NAME DOM_OBJECT_NAME, SET_ACTIVE DOM_BOOLEAN)
as
begin
    if (exists (select 1 from RDB$TRIGGERS
                where RDB$TRIGGER_NAME = :TRIGGER_NAME and coalesce(RDB$TRIGGER_INACTIVE, 0) = :SET_ACTIVE)) then
        execute statement 'alter trigger ' || QUOTED_NAME(TRIGGER_NAME) || iif(SET_ACTIVE = 1, ' active', ' inactive');
end

@rights none
create procedure LOG_TABLES_ACTIVE (SET_ACTIVE DOM_BOOLEAN)
as
begin
    for select TRIGGER_NAME from LOG_TRIGGERS order by TRIGGER_NAME as cursor T do
        execute procedure CORE_SET_TRIGGER_ACTIVE(T.TRIGGER_NAME, SET_ACTIVE);
end
