-- An import type is what a window fills from outside files, such as 'Data.TrialBalance'.
@rights SMISpecifications, all read @key GEN_SMI_TYPES_ID @drawn_key
create table SMI_TYPES (
    TYPE_ID   DOM_ID,
    TYPE_NAME varchar(256) not null unique
);

-- The import specifications that users have made. SPECIFICATION_TYPE names the engine that runs one, and
-- SPECIFICATION_FILE holds its settings, compressed with gzip.
@rights SMISpecifications, all read @key GEN_SMI_SPECIFICATIONS_ID @drawn_key
create table SMI_SPECIFICATIONS (
    SPECIFICATION_ID   DOM_ID,
    TYPE_ID            DOM_ID not null references SMI_TYPES on delete cascade,
    SPECIFICATION_NAME varchar(150) not null,
    SPECIFICATION_TYPE varchar(30) not null,
    SPECIFICATION_FILE DOM_DATA
);

-- The type of that name, which is added when it is new.
@rights SMISpecifications
create procedure SMI_GET_TYPE_ID (TYPE_NAME type of column SMI_TYPES.TYPE_NAME)
returns (TYPE_ID DOM_ID)
as
begin
    @find_or_add_named(SMI_TYPES, TYPE_ID, TYPE_NAME, :TYPE_NAME, :TYPE_ID)
    suspend;
end
