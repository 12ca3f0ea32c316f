-- Sectors of the economy and engagement types: what an engagement is classified by, and activation rules ask for. An
-- engagement's lists change as its structure does (@check_structure_list_is_editable). The row that the engagement
-- itself is classified under (AUDIT_AUDITS.SECTOR_ID, AUDIT_TYPE_ID, which have no key to its copy) stays in the copy.

@macro classifier_parameters(PREFIX)
${PREFIX}_ID DOM_ID, {method: STEP_ID}{audit: AUDIT_ID} DOM_ID, ${PREFIX}_CODE DOM_CODE, ${PREFIX}_NAME DOM_SHORTSTRING,
${PREFIX}_DESCRIPTION varchar(4096)
@end

@macro classifier(TABLE, PREFIX, TWIN_VIEW, TWIN_UPDATE, TWIN_DELETE, USED_BY, IN_USE)
@checked_list_rights() @key @catch_up @twin replacing STEP_ID
create table ${TABLE} (
    ${PREFIX}_ID          DOM_ID,
    @list_section(),
    ${PREFIX}_CODE        DOM_CODE,
    ${PREFIX}_NAME        DOM_SHORTSTRING,
    ${PREFIX}_DESCRIPTION varchar(4096)
);

-- Whoever creates an engagement chooses from these.
@rights all read @twin ${TWIN_VIEW}
create view VIEW_${TABLE} as
select T.${PREFIX}_ID, T.@list_owner(), T.${PREFIX}_CODE, T.${PREFIX}_NAME, T.${PREFIX}_DESCRIPTION
from ${TABLE} T {audit: where @is_team_member(T.AUDIT_ID)};

@list_rights() @twin ADD_AS_${TABLE}
create procedure ADD_${TABLE} (@classifier_parameters(${PREFIX}))
as
begin
    @check_structure_list_is_editable()
    insert into ${TABLE} (${PREFIX}_ID, @list_owner(), ${PREFIX}_CODE, ${PREFIX}_NAME, ${PREFIX}_DESCRIPTION)
    values (:${PREFIX}_ID, {method: :STEP_ID}{audit: :AUDIT_ID}, :${PREFIX}_CODE, :${PREFIX}_NAME,
            :${PREFIX}_DESCRIPTION);
end

-- CHANGED_COLUMNS, where given, holds each column that the editor changed between commas (",${PREFIX}_NAME,"; blank for
-- none), and only those are written: a colleague may have changed another since the editor read the row, and the value
-- it read would put that back. Without it every column is written. A row that is not there, deleted by a colleague
-- meanwhile, is refused as gone (ERRROWGONE): the editor would otherwise say that it saved what nobody stored.
@list_rights() @twin ${TWIN_UPDATE}
create procedure UPDATE_${TABLE} (@classifier_parameters(${PREFIX}), CHANGED_COLUMNS varchar(100) = null)
as
begin
    @check_structure_list_is_editable()
    if (CHANGED_COLUMNS is not null) then
        select @changed_or_stored(${PREFIX}_CODE, T.${PREFIX}_CODE),
            @changed_or_stored(${PREFIX}_NAME, T.${PREFIX}_NAME),
            @changed_or_stored(${PREFIX}_DESCRIPTION, T.${PREFIX}_DESCRIPTION)
        from ${TABLE} T
        where T.${PREFIX}_ID = :${PREFIX}_ID and {method: T.STEP_ID = :STEP_ID}{audit: T.AUDIT_ID = :AUDIT_ID}
        with lock
        into :${PREFIX}_CODE, :${PREFIX}_NAME, :${PREFIX}_DESCRIPTION;
    update ${TABLE}
    set ${PREFIX}_CODE = :${PREFIX}_CODE, ${PREFIX}_NAME = :${PREFIX}_NAME,
        ${PREFIX}_DESCRIPTION = :${PREFIX}_DESCRIPTION
    where ${PREFIX}_ID = :${PREFIX}_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID};
    if (row_count = 0) then
        @row_gone_unless_there(${TABLE},
            ${PREFIX}_ID = :${PREFIX}_ID and {method: STEP_ID = :STEP_ID}{audit: AUDIT_ID = :AUDIT_ID})
end

-- The engagement's own row is held until the deletion ends: a save of the engagement that came first is seen here, and
-- one that comes meanwhile waits for the deletion and is refused as a change at the same moment (UPDATE_AUDIT).
@list_rights() @twin ${TWIN_DELETE}
create procedure DELETE_${TABLE} (${PREFIX}_ID DOM_ID {audit: , AUDIT_ID DOM_ID})
as
{audit: declare CLASSIFIED_UNDER DOM_ID;}
begin
    @check_structure_list_is_editable()
    {audit:
    select ${USED_BY} from AUDIT_AUDITS where AUDIT_ID = :AUDIT_ID with lock into :CLASSIFIED_UNDER;
    if (CLASSIFIED_UNDER = :${PREFIX}_ID) then
        exception ${IN_USE};
    }
    delete from ${TABLE} where ${PREFIX}_ID = :${PREFIX}_ID @and_audit(:AUDIT_ID);
end
@end

@classifier(AUDIT_METHOD_SECTOR_TYPE, SECTOR, VIEW_AS_AUDIT_METHOD_SECT_TYPE, UPDATE_AS_AUDIT_METHOD_SECT_TYP,
            DELETE_AS_AUDIT_METHOD_SECT_TYP, SECTOR_ID, ERRSECTORISUSEDINAUDIT)
@classifier(AUDIT_METHOD_AUDIT_TYPE, TYPE, VIEW_AS_AUDIT_METHOD_AUDIT_TYPE, UPDATE_AS_AUDIT_METHOD_AUDIT_T,
            DELETE_AS_AUDIT_METHOD_AUDIT_T, AUDIT_TYPE_ID, ERRAUDITTYPEISUSEDINAUDIT)

@rights none
create procedure COPY_METHOD_OPTIONS (ASTEP_ID DOM_ID, AAUDIT_ID DOM_ID)
as
begin
    @copy_list(AUDIT_METHOD_AUDIT_TYPE, AS_AUDIT_METHOD_AUDIT_TYPE, TYPE_ID, TYPE_CODE, TYPE_NAME, TYPE_DESCRIPTION)
    @copy_list(AUDIT_METHOD_SECTOR_TYPE, AS_AUDIT_METHOD_SECTOR_TYPE,
               SECTOR_ID, SECTOR_CODE, SECTOR_NAME, SECTOR_DESCRIPTION)
end
