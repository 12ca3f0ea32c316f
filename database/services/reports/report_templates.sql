-- A type is what a window prints, such as 'Audit.Checklist'. Its defaults hold the key of a built-in template or the
-- REPORT_ID of a stored one.
@rights ReportTemplates, all read @key GEN_REPORT_TYPE_ID @drawn_key
create table REPORT_TYPES (
    REPTYPE_ID        DOM_ID,
    REPTYPE_NAME      varchar(255) not null unique,
    DEFAULT_FOR_PRINT varchar(60),
    DEFAULT_FOR_SAVE  varchar(60)
);

-- The templates that users have made. REPORT_FILE is the template file, compressed with gzip.
@rights ReportTemplates, all read @key GEN_REPORT_REPORT_ID @drawn_key
create table REPORT_REPORTS (
    REPORT_ID     DOM_ID,
    REPTYPE_ID    DOM_ID not null references REPORT_TYPES on delete cascade,
    REPORT_NAME   varchar(150) not null,
    TEMPLATE_TYPE varchar(30) not null,
    REPORT_FILE   DOM_DATA
);

-- The type of that name, which is added when it is new.
@rights ReportTemplates
create procedure REPORT_GET_TYPE (REPORT_NAME type of column REPORT_TYPES.REPTYPE_NAME)
returns (REPTYPE_ID DOM_ID, REPTYPE_NAME type of column REPORT_TYPES.REPTYPE_NAME)
as
begin
    REPTYPE_NAME = REPORT_NAME;
    @find_or_add_named(REPORT_TYPES, REPTYPE_ID, REPTYPE_NAME, :REPORT_NAME, :REPTYPE_ID)
    suspend;
end
