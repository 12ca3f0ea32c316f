-- What the engagement's reports list of its working papers. A report belongs to the whole engagement: a member reads
-- it with read access to the engagement's root section, and sees in it only the papers that he may read himself, so
-- that a paper denied to him never appears in a report, nor in its printout or the engagement file he writes.

-- The papers with their stored flags, the methodology's "to be done" and "to be checked", the result of their
-- activation rules (1 where none applies) and their review marks.
@rights Audits read
create view VIEW_REPORT_PAPERS as
select I.ITEM_ID, I.AUDIT_ID, I.STEP_ID, I.ITEM_TYPE, I.ITEM_SHIF, I.ITEM_NAME, I.ITEM_ACTIVE, I.ITEM_TBD, I.ITEM_TBC,
    @review_mark_columns(D),
    iif(A.AUDIT_ID is null, 1, A.IS_ACTIVE) as ACT_IS_ACTIVE
from AS_AUDIT_STEP_ITEMS I
left join AD_AUDIT_STEP_ITEMS D on D.ITEM_ID = I.ITEM_ID and D.AUDIT_ID = I.AUDIT_ID
left join VIEW_ACTIVATABLE_STEP_ITEMS A on A.ITEM_ID = I.ITEM_ID and A.AUDIT_ID = I.AUDIT_ID
where @tb_readable(I.AUDIT_ID) and USER_ITEM_LEVEL(I.AUDIT_ID, I.ITEM_ID) > 1;
