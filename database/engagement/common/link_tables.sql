-- A table of an engagement that links each row of one of its lists (OWNER, a row of OWNER_TABLE, which it goes with)
-- to a row of the engagement's TARGET_TABLE (TARGET), which it goes with too; COLUMNS make its primary key. It is
-- closed to every login: the views and procedures of its feature read and write it.
@macro engagement_link_table(TABLE, OWNER, OWNER_TABLE, TARGET, TARGET_TABLE, COLUMNS)
@rights none
create table ${TABLE} (
    ${OWNER} DOM_ID references ${OWNER_TABLE} on delete cascade,
    ${TARGET} DOM_ID,
    AUDIT_ID DOM_ID,
    primary key (${COLUMNS}),
    foreign key (AUDIT_ID, ${TARGET}) references ${TARGET_TABLE} on delete cascade
);
@end
