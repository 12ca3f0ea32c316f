-- Every engagement, for those who work with engagements as a whole: to copy, delete or list them.
@rights Audits read
create view VIEW_AUDITS as
select A.AUDIT_ID, A.AUDIT_SHIF, A.AUDIT_NAME, A.AUDIT_PERIOD, A.AUDIT_TYPE, A.ENGAGEMENT_TYPE, A.AUDIT_STAGE,
    A.CONTRACTOR_ID, A.AUDITED_ENTITY_ID, A.AUDIT_STEP_ID, A.AUDIT_IS_PLANNED, A.AUDIT_FINISHED,
    iif(exists (select 1 from AS_AUDIT_STEPS S where S.AUDIT_ID = A.AUDIT_ID), 1, 0) as AUDIT_HAS_METHOD
from AUDIT_AUDITS A;
