-- What the reference lists share. A methodology's list hangs on its root section, an engagement's copy on the
-- engagement, and the rows of the copy keep their keys.

@macro list_section()
STEP_ID DOM_ID not null references AUDIT_STEPS on delete cascade
@end

@macro list_owner()
{method: STEP_ID}{audit: AUDIT_ID}
@end

-- For a table of a list. Its copy is read and written only through the team's views and through procedures that check
-- the engagement.
@macro checked_list_rights()
@rights {method: Methods}{audit: none}
@end

@macro list_rights()
@rights {method: Methods}{audit: Audits}
@end

-- A list of the engagement's copy belongs to the whole engagement (@check_whole_method_is_editable).
@macro check_list_is_editable()
{audit: @check_whole_method_is_editable(AUDIT_ID)}
@end

-- The same for a list that only the structure editor and the list's own editor change, which the engagement's windows
-- open only for a member who may change its structure (CHECK_CAN_UPDATE_STRUCTURE_OF).
@macro check_structure_list_is_editable()
{audit: @check_whole_method_is_editable_by(AUDIT_ID, STRUCTURE)}
@end

-- The rows of the engagements whose team the user is in.
@macro users_list_view(VIEW, TABLE)
@rights Audits read
create view ${VIEW} as select T.* from ${TABLE} T where @is_team_member(T.AUDIT_ID);
@end

-- For a procedure with the parameters ASTEP_ID and AAUDIT_ID.
@macro copy_list(TABLE, TWIN, COLUMNS)
insert into ${TWIN} (AUDIT_ID, ${COLUMNS}) select :AAUDIT_ID, ${COLUMNS} from ${TABLE} where STEP_ID = :ASTEP_ID;
@end

-- The same for a tree, parents first.
@macro copy_list_tree(TABLE, KEY, PARENT, COLUMNS)
insert into AS_${TABLE} (AUDIT_ID, ${KEY}, ${PARENT}, ${COLUMNS})
with recursive TREE (NODE_ID, NODE_DEPTH) as (
    select ${KEY}, 0 from ${TABLE} where STEP_ID = :ASTEP_ID and ${PARENT} is null
    union all
    select CHILD.${KEY}, TREE.NODE_DEPTH + 1 from TREE join ${TABLE} CHILD on CHILD.${PARENT} = TREE.NODE_ID)
select :AAUDIT_ID, ${KEY}, ${PARENT}, ${COLUMNS} from TREE left join ${TABLE} on ${KEY} = NODE_ID order by NODE_DEPTH;
@end

-- Runs before the root section or the engagement is deleted, once the activation rules are gone. The lists that it
-- does not name go with their owner.
@rights none @twin DELETE_AUDIT_LISTS
create procedure DELETE_METHOD_LISTS (OWNER_ID DOM_ID)
as
begin
    delete from AUDIT_ACCOUNTCHART where @list_owner() = :OWNER_ID;
    delete from AUDIT_ACCOUNT_ITEMS where @list_owner() = :OWNER_ID;
    delete from AUDIT_ACCOUNT_ISITEMS where @list_owner() = :OWNER_ID;
end
