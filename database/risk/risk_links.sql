-- What a risk of the register bears on (AD_RISK_ASSERTS, AD_RISK_SFPITEMS and AD_RISK_ISITEMS, beside the statement
-- assessments), with the names of what the links point at, for the members who may read the engagement's root.

@rights Audits read
create view VIEW_USER_RISK_ASSERTIONS as
select L.RISK_ID, L.AUDIT_ID, L.ASSERTION_ID, A.ASSERTION_CODE, A.ASSERTION_NAME
from AD_RISK_ASSERTS L
join AS_AUDIT_RISK_ASSERTIONS A on A.ASSERTION_ID = L.ASSERTION_ID and A.AUDIT_ID = L.AUDIT_ID
where @tb_readable(L.AUDIT_ID);

@macro risk_lines_view(VIEW, TABLE, COLUMN, LINES)
@rights Audits read
create view ${VIEW} as
select L.RISK_ID, L.AUDIT_ID, L.${COLUMN} as ACCOUNTITEM_ID, S.ITEM_SHIF, S.ITEM_NAME
from ${TABLE} L
join ${LINES} S on S.ITEM_ID = L.${COLUMN} and S.AUDIT_ID = L.AUDIT_ID
where @tb_readable(L.AUDIT_ID);
@end

@risk_lines_view(VIEW_USER_RD_RISK_SFPITEMS, AD_RISK_SFPITEMS, ACCOUNTITEM_ID, AS_AUDIT_ACCOUNT_ITEMS)
@risk_lines_view(VIEW_USER_RD_RISK_ISITEMS, AD_RISK_ISITEMS, ACCOUNTISITEM_ID, AS_AUDIT_ACCOUNT_ISITEMS)
