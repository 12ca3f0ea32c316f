-- What the installation of an offline copy switches off and lifts. The build fills both tables.

@rights none @log none
create table CORE_OFFLINE_TRIGGERS (
    TRIGGER_NAME DOM_OBJECT_NAME primary key,
    TRIGGER_TYPE smallint not null -- 0 adds or derives rows, 1 stamps them
);

-- Each table whose key a generator draws. A generator that a table declares `@catch_up` for is moved on past the
-- stored keys of those tables by NEXT_FREE_KEY, for whoever holds CATCH_UP_PERMISSION at write. A methodology's every
-- new key reads it by its generator.
@rights none @log none @index (GENERATOR_NAME)
create table CORE_TABLE_GENERATORS (
    TABLE_NAME          DOM_OBJECT_NAME primary key,
    GENERATOR_NAME      DOM_OBJECT_NAME not null,
    FIELD_NAME          DOM_OBJECT_NAME not null,
    CATCH_UP_PERMISSION DOM_CODE
);

@rights none
create procedure CORE_OFFLINE_TRIGGERS_ACTIVE (SET_ACTIVE DOM_BOOLEAN, TRIGGER_TYPE smallint)
as
begin
    for select TRIGGER_NAME from CORE_OFFLINE_TRIGGERS where TRIGGER_TYPE = :TRIGGER_TYPE as cursor T do
        execute procedure CORE_SET_TRIGGER_ACTIVE(T.TRIGGER_NAME, iif(SET_ACTIVE = 1, 1, 0));
end

-- Lifts each generator to the highest key of the tables that share it; with ALWAYS_UPDATE it is also lowered to it.
@rights none @generators any
create procedure CORE_UPDATE_TABLE_GENERATORS (ALWAYS_UPDATE DOM_BOOLEAN)
as
declare HIGHEST bigint;
declare TABLE_HIGHEST bigint;
declare GENERATED bigint;
begin
    for select distinct QUOTED_NAME(GENERATOR_NAME) as QUOTED, GENERATOR_NAME from CORE_TABLE_GENERATORS as cursor G do
    begin
        HIGHEST = 0;
        for select TABLE_NAME, FIELD_NAME from CORE_TABLE_GENERATORS where GENERATOR_NAME = :G.GENERATOR_NAME
            as cursor T do
        begin
            execute statement 'select max(' || QUOTED_NAME(T.FIELD_NAME) || ') from ' || QUOTED_NAME(T.TABLE_NAME)
                into :TABLE_HIGHEST;
            HIGHEST = maxvalue(HIGHEST, coalesce(TABLE_HIGHEST, 0));
        end
        execute statement 'select gen_id(' || G.QUOTED || ', 0) from RDB$DATABASE' with caller privileges
            into :GENERATED;
        if (HIGHEST > GENERATED or ALWAYS_UPDATE = 1) then
            execute statement 'select gen_id(' || G.QUOTED || ', ' || (HIGHEST - GENERATED) || ') from RDB$DATABASE'
                with caller privileges into :GENERATED;
    end
end
