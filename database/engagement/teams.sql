@rights AuditEdit
create table AUDIT_TEAMS (
    AUDIT_ID    DOM_ID references AUDIT_AUDITS on delete cascade,
    EMPLOYEE_ID DOM_ID references EMPLOYEE,
    EDIT_METHOD DOM_BOOLEAN,
    primary key (AUDIT_ID, EMPLOYEE_ID)
);

-- A member of a team, or the leader, manager or partner that an engagement names, stays.
create trigger EMPLOYEE_KEEP_TEAM_MEMBER for EMPLOYEE before delete position 10
as
begin
    if (exists (select 1 from AUDIT_TEAMS where EMPLOYEE_ID = old.EMPLOYEE_ID)
        or exists (select 1 from AUDIT_AUDITS where AUDIT_TEAM_LEADER = old.EMPLOYEE_ID)
        or exists (select 1 from AUDIT_AUDITS where AUDIT_MANAGER = old.EMPLOYEE_ID)
        or exists (select 1 from AUDIT_AUDITS where AUDIT_PARTNER = old.EMPLOYEE_ID)) then
        exception ERREMPLOYEEISUSEDINAUDIT;
end

-- Who joins or leaves a team gains or loses the engagement in his own list.
create trigger AUDIT_TEAMS_ANNOUNCE for AUDIT_TEAMS after insert or update or delete
as
begin
    post_event 'TEAM_CHANGED_' || coalesce(new.AUDIT_ID, old.AUDIT_ID);
    post_event 'AUDITS_OF_' || coalesce(new.EMPLOYEE_ID, old.EMPLOYEE_ID);
    if (updating and new.EMPLOYEE_ID is distinct from old.EMPLOYEE_ID) then
        post_event 'AUDITS_OF_' || old.EMPLOYEE_ID;
end
