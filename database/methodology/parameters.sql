@rights {method: Methods}{audit: none} @key @catch_up @twin
create table AUDIT_PARAMETERS (
    PARAMETER_ID       DOM_ID,
    STEP_ID            DOM_ID not null references AUDIT_STEPS on delete cascade,
    PARAMETER_NAME     varchar(40) not null,
    PARAMETER_TYPE     varchar(20) not null,
    PARAMETER_VALUE    varchar(255),
    PARAMETER_VARIABLE DOM_BOOLEAN,
    check (PARAMETER_TYPE in ('ptString', 'ptInteger', 'ptBoolean', 'ptFloat', 'ptCurrency', 'ptDate'))
);

@guard_structure_rows(AS_AUDIT_PARAMETERS_GUARD, AS_AUDIT_PARAMETERS, TM_AUDIT_PARAMETERS)
