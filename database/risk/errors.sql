-- A working paper's informational error: a difference in what the statements disclose, with its "adjusted" mark.

@rights none
create table AD_DOCUMENT_INFOERRORS (
    ITEM_ID            DOM_ID,
    AUDIT_ID           DOM_ID,
    INFOERROR          DOM_MEMO,
    INFOERROR_FIXED    DOM_BOOLEAN,
    INFOERROR_FIXED_ON timestamp,
    INFOERROR_FIXED_BY DOM_ID,
    primary key (ITEM_ID, AUDIT_ID),
    foreign key (ITEM_ID, AUDIT_ID) references AS_AUDIT_STEP_ITEMS on delete cascade
);

-- A changed text is no longer adjusted; every save as adjusted says who and when.
create trigger AD_DOCUMENT_INFOERRORS_FIXED for AD_DOCUMENT_INFOERRORS before insert or update position 10
as
begin
    if (updating and new.INFOERROR is distinct from old.INFOERROR) then
        new.INFOERROR_FIXED = 0;
    if (new.INFOERROR_FIXED = 1) then
    begin
        new.INFOERROR_FIXED_ON = current_timestamp;
        new.INFOERROR_FIXED_BY = CURRENT_EMPLOYEE_ID();
    end
end

-- The informational errors that say something, for the engagements on whose team the current employee is.
@rights Audits read
create view VIEW_REP_ALL_INFOERRORS as
select E.ITEM_ID, E.AUDIT_ID, E.INFOERROR, E.INFOERROR_FIXED, E.INFOERROR_FIXED_ON, E.INFOERROR_FIXED_BY,
    F.EMPLOYEE_NAME as INFOERROR_FIXED_BY_NAME
from AD_DOCUMENT_INFOERRORS E
left join EMPLOYEE F on F.EMPLOYEE_ID = E.INFOERROR_FIXED_BY
where trim(coalesce(E.INFOERROR, '')) <> '' and @is_team_member(E.AUDIT_ID);
