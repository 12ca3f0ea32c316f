-- A firm connects its telephone exchange by giving bodies to DIAL_NUMBER and GET_CURRENT_CALLER.

@rights none
create procedure DIAL_NUMBER (EMPLOYEE_PHONE DOM_PHONE, NUMBER DOM_SHORTSTRING)
as
begin
end

@rights none
create procedure GET_CURRENT_CALLER (EMPLOYEE_PHONE DOM_PHONE)
returns (NUMBER DOM_SHORTSTRING)
as
begin
    suspend;
end

@rights all
create procedure CALL_NUMBER (NUMBER DOM_SHORTSTRING)
as
declare EMPLOYEE_PHONE DOM_PHONE;
begin
    NUMBER = replace(replace(replace(replace(replace(NUMBER, ' ', ''), '(', ''), ')', ''), '-', ''), '/', '');
    select EMPLOYEE_PHONE from VIEW_CURRENT_EMPLOYEE into :EMPLOYEE_PHONE;
    if (NUMBER <> '' and EMPLOYEE_PHONE <> '') then
        execute procedure DIAL_NUMBER(EMPLOYEE_PHONE, NUMBER);
end

@rights all
create procedure GET_CURRENT_CALLER_CONTRACTOR
returns (CONTRACTOR_ID DOM_ID)
as
declare NUMBER DOM_SHORTSTRING;
begin
    execute procedure GET_CURRENT_CALLER((select EMPLOYEE_PHONE from VIEW_CURRENT_EMPLOYEE)) returning_values NUMBER;
    CONTRACTOR_ID = coalesce(
        (select min(CONTRACTOR_ID) from CRM_CONTRACTORS where CONTRACTOR_TEL = :NUMBER),
        (select first 1 CONTRACTOR_ID from CRM_CONTRACTOR_EMPLOYEES
         where :NUMBER in (EMPLOYEE_PHONE, EMPLOYEE_MOBILE) order by EMPLOYEE_ID));
    suspend;
end
